// The mouse track (see mouse_track.h).
#include "app/mouse_track.h"

#include "app/pointer_select.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/masks.h"
#include "xdevice/pointer_tools.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/screen_window.h"

#include <X11/Intrinsic.h>
#include <Xm/Text.h>

#include <cmath>
#include <cstdio>

namespace {

// The copy context of the final lines, made once.
GC DrawGC;
Display *draw_gc_display;

GC draw_gc(Window xwin)
{
    if (DrawGC && draw_gc_display == display)
        return DrawGC;
    XGCValues v;
    v.foreground = RGB[0].pixel;
    v.background = WhitePixel(display, DefaultScreen(display));
    if (int w = get_windownumNofind(xwin); w > 0 && mainplotwindow[w].drawing_area) {
        Pixel bg = v.background;
        XtVaGetValues(mainplotwindow[w].drawing_area, XmNbackground, &bg, nullptr);
        v.background = bg;
    }
    v.function = GXcopy;
    DrawGC = XCreateGC(display, xwin, GCForeground | GCBackground | GCFunction, &v);
    draw_gc_display = display;
    return DrawGC;
}

}  // namespace

void Ard_track_values(int w, int px, int py, double *x, double *y)
{
    const LocalWindow *T = Ard_window_target(w);
    if (!T || !Ard_valid_window(w))
        return;
    *x = (px - T->left) * static_cast<double>(T->x_units) + T->ps_low_x;
    *y = T->ps_high_y - (py - T->top) * static_cast<double>(T->y_units);
    if (GRAPH[w].axis[AXIS_X].type != AXIS_LINEAR)
        *x = std::pow(10.0, *x);
    if (GRAPH[w].axis[AXIS_Y].type != AXIS_LINEAR)
        *y = std::pow(10.0, *y);
}

void xplot_gettrack(int w, float *table, int size, Widget text, int line_mode)
{
    if (!display || !Ard_valid_window(w) || w < 1 || !xplot_windows[w])
        return;
    LocalWindow *T = Ard_window_target(w);
    if (!T)
        return;
    gra_win_info = T;
    const Window xwin = xplot_windows[w];
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
    if (XGrabPointer(display, xwin, True, mask, GrabModeAsync, GrabModeAsync, xwin, zoomCursor, CurrentTime) !=
        GrabSuccess) {
        XBell(display, 0);
        return;
    }
    shell_hooks.pointer_grab_seen(0, xwin, nullptr);
    init_cursors();
    GC copy = draw_gc(xwin);

    int px = 0, py = 0;
    unsigned state = 0;
    auto query = [&] {
        Window root, child;
        int rx, ry;
        QUERYPointer(xwin, &root, &child, &rx, &ry, &px, &py, &state, 1);
        double x = 0, y = 0;
        Ard_track_values(w, px, py, &x, &y);
        if (text) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "x= %.0f y= %.0f   ", x, y);
            XmTextSetString(text, buf);
        }
    };
    auto line = [&](GC gc, int x0, int y0, int x1, int y1) {
        if (gc)
            XDrawLine(display, xwin, gc, x0, y0, x1, y1);
        XFlush(display);
    };
    auto load = [&](int x0, int y0, int x1, int y1) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        Ard_track_values(w, x0, y0, &ax, &ay);
        Ard_track_values(w, x1, y1, &bx, &by);
        xplot_loadvec(ax, ay, bx, by, table, size);
    };

    // A press already released by the time the pointer is read (a quick
    // click) counts with its own button.
    auto press_state = [&](const XEvent &e) {
        if (!state && e.type == ButtonPress && e.xbutton.button >= 1 && e.xbutton.button <= 5)
            state = 1u << (e.xbutton.button + 7);
    };
    XEvent ev;
    do {
        Ard_next_grab_event(&ev);
        query();
        press_state(ev);
    } while (!state);
    int ax = px, ay = py;   // anchor
    int cx = px, cy = py;   // current (free mode: previous) position
    bool rubber = false;    // line mode: the rubber line is on the screen
    auto erase_rubber = [&] {
        if (rubber)
            line(echoGC, ax, ay, cx, cy);
        rubber = false;
    };
    for (;;) {
        Ard_next_grab_event(&ev);
        if (ev.type == MotionNotify) {
            query();
            if (!ISRIGHTHANDBUTTON(state))
                continue;
            if (line_mode) {
                erase_rubber();
                cx = px;
                cy = py;
                line(echoGC, ax, ay, cx, cy);
                rubber = true;
            } else {
                line(echoGC, cx, cy, px, py);
                load(cx, cy, px, py);
                cx = px;
                cy = py;
            }
        } else if (ev.type == ButtonPress) {
            query();
            press_state(ev);
            erase_rubber();
            ax = cx = px;
            ay = cy = py;
            if (!ISRIGHTHANDBUTTON(state))
                break;
        } else if (ev.type == ButtonRelease && line_mode) {
            erase_rubber();
            line(copy, ax, ay, cx, cy);
            load(ax, ay, cx, cy);
            ax = cx;
            ay = cy;
        }
    }
    erase_rubber();
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}
