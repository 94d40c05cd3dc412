// Pointer selection tools (see pointer_select.h).
#include "app/pointer_select.h"

#include "app/colour_setup.h"
#include "app/startup.h"
#include "app/window_services.h"
#include "base/hooks.h"
#include "xdevice/pointer_tools.h"
#include "draw/stack_colors.h"
#include "xdevice/xdefaults.h"

#include <X11/Intrinsic.h>
#include <X11/cursorfont.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

GC echoGC;
const uint32_t DRAW_MASK[8] = {0x01010101u, 0x02020203u, 0x04040405u, 0x08080809u,
                               0x10101011u, 0x20202021u, 0x40404041u, 0x80808081u};
int MASK_NO;

namespace {

// The display echoGC was made on.
Display *echo_display;

constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

struct PointerState {
    int x = 0, y = 0;
    unsigned buttons = kButtons;  // "down" until the first reading
};

void read_pointer(Window window, PointerState &p, _WidgetRec *text)
{
    Window root_ret, child_ret;
    int root_x, root_y;
    unsigned mask = 0;
    // The button state is valid even when the pointer is on another screen.
    XQueryPointer(display, window, &root_ret, &child_ret, &root_x, &root_y, &p.x, &p.y, &mask);
    p.buttons = mask & kButtons;
    draw_values(text, p.x, p.y);
}

bool is_pointer_event(int type) { return type == ButtonPress || type == ButtonRelease || type == MotionNotify; }

// The common loop: kind 1 a rectangle echo, kind 0 a line. Fills the press
// point and the last pointer position.
int select_with_pointer(int kind, Window window, int *x0, int *y0, int *x1, int *y1, _WidgetRec *text)
{
    if (!display)
        return 0;
    init_cursors();
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
    if (XGrabPointer(display, window, True, mask, GrabModeAsync, GrabModeAsync, window, zoomCursor, CurrentTime) !=
        GrabSuccess) {
        XBell(display, 0);
        return 0;
    }
    shell_hooks.pointer_grab_seen(0, window, nullptr);
    const PointerToolLoop tool;
    PointerState p;
    XEvent ev;
    // Every button up first; other events stay served meanwhile. A press
    // seen here is a new press: it starts the selection at once, since its
    // button may be up again by the time the pointer is read (a quick
    // click whose press and release arrive together).
    bool pressed = false;
    while (p.buttons && !pressed) {
        Ard_next_grab_event(&ev);
        if (is_pointer_event(ev.type)) {
            read_pointer(window, p, text);
            pressed = ev.type == ButtonPress;
        } else {
            XPutBackEvent(display, &ev);
            just_a_look_one();
        }
    }
    // The press that starts the selection: a press event, or a button seen
    // held when the pointer is read.
    while (!pressed && !p.buttons) {
        Ard_next_grab_event(&ev);
        read_pointer(window, p, text);
        pressed = ev.type == ButtonPress;
    }
    const int ax = p.x, ay = p.y;
    int bx = ax, by = ay;
    drawmarkers(kind, 1, window, echoGC, ax, ay, bx, by);
    for (;;) {
        Ard_next_grab_event(&ev);
        if (ev.type == ButtonRelease)
            break;
        if (ev.type != MotionNotify)
            continue;
        read_pointer(window, p, text);
        drawmarkers(kind, 0, window, echoGC, ax, ay, bx, by);
        bx = p.x;
        by = p.y;
        drawmarkers(kind, 1, window, echoGC, ax, ay, bx, by);
        if (!p.buttons)
            break;
    }
    drawmarkers(kind, 0, window, echoGC, ax, ay, bx, by);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    *x0 = ax;
    *y0 = ay;
    *x1 = bx;
    *y1 = by;
    return 1;
}

}  // namespace

void init_cursors()
{
    if (!display)
        return;
    if (!zoomCursor)
        zoomCursor = XCreateFontCursor(display, XC_crosshair);
    if (echoGC && echo_display == display)
        return;
    const int scr = DefaultScreen(display);
    XGCValues v;
    v.function = GXxor;
    v.foreground = DefaultVisual(display, scr)->c_class == TrueColor ? 0xffffffffUL : 255UL;
    v.line_width = 2;
    v.line_style = LineSolid;
    v.cap_style = CapButt;
    v.join_style = JoinMiter;
    echoGC = XCreateGC(display, RootWindow(display, scr),
                       GCFunction | GCForeground | GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle, &v);
    echo_display = display;
}

void create_echoGC(GC *gc)
{
    init_cursors();
    *gc = display ? echoGC : nullptr;
}

void drawmarkers(int kind, int rotate, Drawable d, GC gc, int x0, int y0, int x1, int y1)
{
    if (!display)
        return;
    if (rotate) {
        MASK_NO = (MASK_NO + 1) % 8;
        XSetPlaneMask(display, gc, DRAW_MASK[MASK_NO]);
    }
    if (kind == 0)
        XDrawLine(display, d, gc, x0, y0, x1, y1);
    else if (kind == 1)
        XDrawRectangle(display, d, gc, std::min(x0, x1), std::min(y0, y1), static_cast<unsigned>(std::abs(x1 - x0)),
                       static_cast<unsigned>(std::abs(y1 - y0)));
    XFlush(display);
}

void draw_values(Widget text, int x, int y)
{
    if (!text)
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d  %5d\n", y, x);
    XmTextSetString(text, buf);
}

int ob_get_box(Window window, int *y_low, int *y_high, int *x_low, int *x_high, Widget text)
{
    int x0, y0, x1, y1;
    if (!select_with_pointer(1, window, &x0, &y0, &x1, &y1, text))
        return 0;
    *x_low = std::min(x0, x1);
    *x_high = std::max(x0, x1);
    *y_low = std::min(y0, y1);
    *y_high = std::max(y0, y1);
    return 1;
}

int ob_get_line(Window window, int *y_start, int *y_end, int *x_start, int *x_end, Widget text)
{
    return select_with_pointer(0, window, x_start, y_start, x_end, y_end, text);
}

void ob_draw_line(Drawable d, int x0, int y0, int x1, int y1, int colour, int width)
{
    if (!display || !graphG2 || colour < 0 || colour > 15)
        return;
    XSetForeground(display, graphG2, graphic_colors[colour].pixel);
    XSetLineAttributes(display, graphG2, static_cast<unsigned>(std::max(width, 0)), LineSolid, CapButt, JoinMiter);
    XDrawLine(display, d, graphG2, x0, y0, x1, y1);
    XFlush(display);
}

void draw_cross(Drawable d, int x, int y)
{
    ob_draw_line(d, x - 3, y - 3, x + 3, y + 3, 2, 2);
    ob_draw_line(d, x - 3, y + 3, x + 3, y - 3, 2, 2);
}
