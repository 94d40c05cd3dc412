// The curve animation of a 2-D window: its shown curves drawn one at a
// time over the title and frame, each left for a while and painted over in
// the background colour, until ANIM_STOP is set. The animation dialog and
// the socket server's animate request start it; the event pump runs
// between the curves, so menus, dialogs and client requests stay live.
#pragma once

struct LocalWindow;

// 1 asks the running animation to stop; it is tested after each full cycle
// through the curves, and after every event pump.
extern int ANIM_STOP;
// The pause after each curve, in passes of the event pump (each pass waits
// up to about 1 ms for input).
extern int ANIM_ELAPSE;
// 1 while an animation or a frame export started from the animation dialog
// runs.
extern int ANIMATION;

// The animation loop on the current window's curves, drawn through the
// target. Returns when ANIM_STOP is set, when the window has at most one
// drawable curve, or when the window is closed or one of its animated
// curves is cleared meanwhile. Each curve gets back its shown flag and its
// plotting step, unless its slot was cleared.
void AnimateDrawWindowX(LocalWindow *target, unsigned long background, int step);
