// Services of the plot windows' neighbours that start-up, the main loop
// and the resize handlers call: the background picture of empty windows
// and the wait for a resize to end.
#pragma once

#include <X11/Xlib.h>

union _XEvent;

// The animation state is the engine's (draw/animation.h), AnimatePlot the
// X device's (xdevice/screen_window.h).
#include "draw/animation.h"


// ---- Plot windows' neighbours --------------------------------------------
struct _WidgetRec;

// Background picture of empty plot windows (background_window.cpp):
// Plot_drop_image builds it once into MAIN_PIXMAP (the window is not used);
// Plot_drop_pixmap copies it to the top-left corner of a window, and
// Plot_show_background also clears the window right of and below it; both
// do nothing before the picture is built for the open display
// (Plot_background_built).
extern unsigned long MAIN_PIXMAP;
extern int MAIN_PIXMAP_DONE;
void Plot_drop_image(unsigned long xwin);
void Plot_drop_pixmap(unsigned long xwin);
void Plot_show_background(unsigned long xwin);
bool Plot_background_built();
// Waits until no pointer button is held while a window is resized
// (resize_wait.cpp), dispatching events meanwhile (IS_CHECK_RESIZE is 1
// then, so resize handlers started from inside ignore the event); width
// and height, when asked, are the widget's, read afterwards.
extern int IS_CHECK_RESIZE;
void CHECK_RESIZE(_WidgetRec *widget, unsigned long other_window, int *width, int *height);
// While a PointerToolLoop lives, a pointer tool's loop reads the events
// and hands those that are not its own to the toolkit: the buttons held
// then are the tool's, not those of a resize drag, and the events queued
// are the tool's to read, so CHECK_RESIZE neither waits nor reads events.
extern int POINTER_TOOL_LOOPS;
struct PointerToolLoop {
    PointerToolLoop() { ++POINTER_TOOL_LOOPS; }
    ~PointerToolLoop() { --POINTER_TOOL_LOOPS; }
    PointerToolLoop(const PointerToolLoop &) = delete;
    PointerToolLoop &operator=(const PointerToolLoop &) = delete;
};
