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

// One track drawn with the pointer grabbed in a plot window: the pointer's
// last reading, the anchor and the current point, and where the track goes
// (the vector table, the readout, the rubber line on the screen).
struct Track {
    int w;
    Window xwin;
    float *table;
    int size;
    Widget readout;
    GC copy;                // draws the final lines
    int px = 0, py = 0;     // the pointer's last position
    unsigned state = 0;     // and its buttons
    int ax = 0, ay = 0;     // anchor
    int cx = 0, cy = 0;     // current (free mode: previous) position
    bool rubber = false;    // line mode: the rubber line is on the screen

    // Reads the pointer and shows its values in the readout.
    void read_pointer()
    {
        Window root, child;
        int rx, ry;
        QUERYPointer(xwin, &root, &child, &rx, &ry, &px, &py, &state, 1);
        double x = 0, y = 0;
        Ard_track_values(w, px, py, &x, &y);
        if (readout) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "x= %.0f y= %.0f   ", x, y);
            XmTextSetString(readout, buf);
        }
    }
    void line(GC gc, int x0, int y0, int x1, int y1) const
    {
        if (gc)
            XDrawLine(display, xwin, gc, x0, y0, x1, y1);
        XFlush(display);
    }
    // Adds the segment between two window points to the vector table.
    void load(int x0, int y0, int x1, int y1) const
    {
        double ax0 = 0, ay0 = 0, bx = 0, by = 0;
        Ard_track_values(w, x0, y0, &ax0, &ay0);
        Ard_track_values(w, x1, y1, &bx, &by);
        xplot_loadvec(ax0, ay0, bx, by, table, size);
    }
    // A press already released by the time the pointer is read (a quick
    // click) counts with its own button.
    void press_state(const XEvent &e)
    {
        if (!state && e.type == ButtonPress && e.xbutton.button >= 1 && e.xbutton.button <= 5)
            state = 1u << (e.xbutton.button + 7);
    }
    void erase_rubber()
    {
        if (rubber)
            line(echoGC, ax, ay, cx, cy);
        rubber = false;
    }

    // Waits for a button; the track starts where it was pressed.
    void start()
    {
        XEvent ev;
        do {
            Ard_next_grab_event(&ev);
            read_pointer();
            press_state(ev);
        } while (!state);
        ax = cx = px;
        ay = cy = py;
    }

    // With the right-hand button down, the pointer draws: in line mode a
    // rubber line from the anchor, made final on release, otherwise a free
    // line loaded as it goes.
    void follow(bool line_mode)
    {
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
    }
    void finish_line()
    {
        erase_rubber();
        line(copy, ax, ay, cx, cy);
        load(ax, ay, cx, cy);
        ax = cx;
        ay = cy;
    }

    // Follows the pointer until a press of another button than the
    // right-hand one.
    void run(bool line_mode)
    {
        XEvent ev;
        for (;;) {
            Ard_next_grab_event(&ev);
            if (ev.type == MotionNotify) {
                read_pointer();
                if (ISRIGHTHANDBUTTON(state))
                    follow(line_mode);
            } else if (ev.type == ButtonPress) {
                read_pointer();
                press_state(ev);
                erase_rubber();
                ax = cx = px;
                ay = cy = py;
                if (!ISRIGHTHANDBUTTON(state))
                    break;
            } else if (ev.type == ButtonRelease && line_mode) {
                finish_line();
            }
        }
        erase_rubber();
    }
};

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
    Track track{w, xwin, table, size, text, draw_gc(xwin)};
    track.start();
    track.run(line_mode != 0);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}
