// The curve animation: AnimatePlot on a plot window and the loop that
// draws each shown curve alone and paints it over. Owns ANIM_STOP,
// ANIM_ELAPSE and ANIMATION.
//
// The loop runs the event pump between curves, and anything may happen
// there: the window may be closed (its target released) or cleared, or
// another window made current. After every pump the loop checks that the
// window still has the X window and target it started with and that each
// animated slot still holds the curve it held, and stops otherwise; each
// drawing step points GRWIN at the animated window for its duration.
#include "draw/animation.h"

#include "base/hooks.h"
#include "draw/axes_draw.h"
#include "draw/curves.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/titles.h"
#include "draw/windows.h"

#include <vector>

int ANIM_STOP;
int ANIM_ELAPSE;
int ANIMATION;

namespace {

// One animated curve: its slot, its own plotting step, and what identifies
// the curve the slot held when the animation started.
struct Frame {
    int slot;
    int step;
    const float *x;
    int held;
};

// What the animated window was when the loop started.
struct Animated {
    int window;
    unsigned long xwin;
    LocalWindow *attached;
    std::vector<Frame> frames;

    bool window_alive() const
    {
        return xplot_windows[window] == xwin && Ard_window_target(window) == attached;
    }
    bool curve_alive(const Frame &f) const
    {
        const GraphWindow &g = GRAPH[window];
        return g.exist[f.slot] && g.curves[f.slot].X == f.x && g.curves[f.slot].held == f.held;
    }
    bool alive() const
    {
        if (!window_alive())
            return false;
        for (const Frame &f : frames)
            if (!curve_alive(f))
                return false;
        return true;
    }
};

// One pass of the event pump. With a display it first waits up to about a
// millisecond for input, so that a count of passes is a pause.
void pump_once()
{
    if (shell_hooks.engine_display())
        shell_hooks.await_display_input();
    shell_hooks.pump_events();
}

// Draws the curves of the animated window through the target, with GRWIN
// on that window for the time of the drawing.
void draw_curves(LocalWindow *target, int window)
{
    GraphWindow *const current = GRWIN;
    GRWIN = &GRAPH[window];
    DrawData(target);
    GRWIN = current;
}

// Title, then grid and axes (or the circular grid) with ticks but no grid
// lines.
void draw_frame(LocalWindow *target, int window)
{
    GraphWindow *const current = GRWIN;
    GRWIN = &GRAPH[window];
    DrawTitle(target);
    AxisSettings *axis = GRWIN->axis;
    const int grid_x = axis[AXIS_X].grid, grid_y = axis[AXIS_Y].grid;
    axis[AXIS_X].grid = axis[AXIS_Y].grid = 12;
    if (GRWIN->polar.drawn)
        DrawGridCircular(target, 0);
    else
        DrawGridAndAxis(target);
    axis[AXIS_X].grid = grid_x;
    axis[AXIS_Y].grid = grid_y;
    GRWIN = current;
}

}  // namespace

void AnimateDrawWindowX(LocalWindow *target, unsigned long background, int step)
{
    if (!target || !Ard_valid_window(windownum))
        return;
    if (step < 1)
        step = 1;
    Animated a{windownum, xplot_windows[windownum], Ard_window_target(windownum), {}};
    {
        GraphWindow *const current = GRWIN;
        GRWIN = &GRAPH[a.window];
        const int ok = TransformCompute(target, 0);
        GRWIN = current;
        if (!ok)
            return;
    }
    draw_frame(target, a.window);
    GraphWindow &g = GRAPH[a.window];
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_a_curve(c, a.window))
            a.frames.push_back({c, g.point_step[c], g.curves[c].X, g.curves[c].held});
    if (a.frames.size() <= 1)
        return;
    for (const Frame &f : a.frames) {
        g.shown[f.slot] = 0;
        g.point_step[f.slot] = g.curves[f.slot].drawn / step >= 21 ? step : 1;
    }
    bool running = true;
    while (running) {
        for (const Frame &f : a.frames) {
            g.shown[f.slot] = 1;
            const int colour = g.color[f.slot];
            const int basic = colour >= 0 && colour < 18 ? pixcolor[colour] : 0;
            draw_curves(target, a.window);
            // A stop cuts the pause short (a pause may be very long); the
            // cycle still ends with every curve painted over.
            for (int pass = 0; pass <= ANIM_ELAPSE && running; ++pass) {
                pump_once();
                running = a.alive();
                if (ANIM_STOP)
                    break;
            }
            if (!running)
                break;
            const unsigned long kept = RGB[basic].pixel;
            RGB[basic].pixel = background;
            draw_curves(target, a.window);
            RGB[basic].pixel = kept;
            g.shown[f.slot] = 0;
        }
        if (!running)
            break;
        pump_once();
        running = a.alive() && !ANIM_STOP;
    }
    // A cleared slot is left as the clearing left it.
    for (const Frame &f : a.frames)
        if (a.curve_alive(f)) {
            g.shown[f.slot] = 1;
            g.point_step[f.slot] = f.step;
        }
}
