// Pointer input on the page view (see page_pointer.h).
#include "app/page_pointer.h"

#include "app/dialog_runtime.h"
#include "app/page_view.h"
#include "app/pointer_select.h"
#include "app/startup.h"
#include "app/window_services.h"
#include "base/hooks.h"
#include "draw/annot_geometry.h"
#include "draw/expose.h"
#include "xdevice/pointer_tools.h"
#include "draw/screen.h"
#include "xdevice/xdefaults.h"
#include "page/page_dialogs.h"
#include "xdevice/screen_window.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdlib>

// Runs modal pointer gestures on the page view, from the awaited click to a result in view pixels.
// Each gesture holds an EchoContext, lets ob_grab_cursor wait for the click and grab the pointer,
// then follows the motion. The echo is drawn a second time at its old place to erase it before it
// is drawn at the new one, so every draw needs its partner with the same coordinates. Events a
// loop does not want are put back and dispatched, and view_window is asked again afterwards
// because such an event may have closed the view.
BoxEchoRect BoxEcho;
Cursor cursorWatch;
Cursor defaultCursor;

namespace {

// Only the button bits of the pointer state count: a held Shift or Caps Lock must not keep the
// text box loop running.
constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

// The display the cursors were made on.
Display *cursor_display;

// The view's window while it is on the screen, else 0.
Window view_window()
{
    if (!display || !Page_area1_window || !W_plotstate[ARD_DLG_PAGE_VIEW].shown)
        return 0;
    XWindowAttributes a{};
    // IsViewable also requires every ancestor to be mapped, so a view inside an unmapped shell
    // counts as gone.
    if (!XGetWindowAttributes(display, Page_area1_window, &a) || a.map_state != IsViewable)
        return 0;
    return Page_area1_window;
}

Cursor make_cursor(unsigned shape, const char *colour)
{
    Cursor c = XCreateFontCursor(display, shape);
    const Colormap map = DefaultColormap(display, DefaultScreen(display));
    XColor fg{}, bg{}, exact{};
    // If either colour cannot be allocated, the cursor keeps the black on white that
    // XCreateFontCursor gives it.
    if (XAllocNamedColor(display, map, colour, &fg, &exact) && XAllocNamedColor(display, map, "white", &bg, &exact))
        XRecolorCursor(display, c, &fg, &bg);
    return c;
}

void make_cursors()
{
    // Cursor ids belong to one display connection. When display has changed, the old ids are
    // dropped so that both cursors are made again on the new one.
    if (cursor_display != display) {
        cursorWatch = 0;
        defaultCursor = 0;
        cursor_display = display;
    }
    if (!cursorWatch)
        cursorWatch = make_cursor(XC_right_ptr, "green");
    if (!defaultCursor)
        defaultCursor = make_cursor(XC_left_ptr, "red");
}

// The echo context with all planes for the time of a gesture; the plane
// mask other echoes left on it comes back afterwards.
class EchoContext {
public:
    EchoContext()
    {
        create_echoGC(&gc_);
        XGCValues v{};
        // If the values cannot be read, mask_ stays AllPlanes and the destructor sets that.
        if (gc_ && XGetGCValues(display, gc_, GCPlaneMask, &v))
            mask_ = v.plane_mask;
        if (gc_)
            XSetPlaneMask(display, gc_, AllPlanes);
    }
    // Runs on every return path of a gesture, so an early return also gives the shared context its
    // plane mask back.
    ~EchoContext()
    {
        if (gc_)
            XSetPlaneMask(display, gc_, mask_);
    }
    EchoContext(const EchoContext &) = delete;
    EchoContext &operator=(const EchoContext &) = delete;
    GC gc() const { return gc_; }

private:
    GC gc_ = nullptr;
    unsigned long mask_ = AllPlanes;
};

void draw_box(Window w, GC gc)
{
    XDrawRectangle(display, w, gc, BoxEcho.x, BoxEcho.y, BoxEcho.width, BoxEcho.height);
    XFlush(display);
}

// Turns two corners in any order into the smaller corner and a size, held within the 16-bit range
// of X coordinates. A drag from (50, 80) to (20, 100) gives x 20, y 80, width 30 and height 20.
void set_box(int x0, int y0, int x1, int y1)
{
    BoxEcho.x = static_cast<int16_t>(std::clamp(std::min(x0, x1), -32768, 32767));
    BoxEcho.y = static_cast<int16_t>(std::clamp(std::min(y0, y1), -32768, 32767));
    BoxEcho.width = static_cast<uint16_t>(std::min(std::abs(x1 - x0), 65535));
    BoxEcho.height = static_cast<uint16_t>(std::min(std::abs(y1 - y0), 65535));
}

void query(Window w, int *x, int *y, unsigned *state)
{
    Window root, child;
    int rx, ry;
    unsigned s = 0;
    // The position is asked for rather than taken from the event. The grab selects motion hints,
    // and with these the server may hold back further motion events until the pointer is queried.
    QUERYPointer(w, &root, &child, &rx, &ry, x, y, &s, 1);
    if (state)
        *state = s;
}

// The drag of a box (kind 1) or a line (kind 0) after the grab: the moving
// corner follows each motion until a release. False when the view went
// away meanwhile.
bool drag(int kind, GC gc, int sx, int sy, int *ex, int *ey)
{
    Window w = view_window();
    // Reads *ex and *ey at the time of the call, so the same lambda erases the old shape and, once
    // they are changed, draws the new one.
    auto draw = [&] {
        if (kind == 1) {
            set_box(sx, sy, *ex, *ey);
            draw_box(w, gc);
        } else {
            XDrawLine(display, w, gc, sx, sy, *ex, *ey);
            XFlush(display);
        }
    };
    draw();
    const PointerToolLoop tool;
    XEvent ev;
    for (;;) {
        Ard_next_grab_event(&ev);
        if (ev.type == MotionNotify) {
            int x = 0, y = 0;
            query(w, &x, &y, nullptr);
            // Erases the shape at the old corner; this has to come before *ex and *ey are
            // overwritten.
            draw();
            *ex = x;
            *ey = y;
            draw();
        } else if (ev.type == ButtonRelease) {
            // Erases the last echo. The release position itself is not read, so the corner stays
            // where the last motion put it.
            draw();
            XUngrabPointer(display, CurrentTime);
            XFlush(display);
            return true;
        } else {
            XPutBackEvent(display, &ev);
            just_a_look_one();
            // Without a view there is no echo left to erase, so only the grab is given up.
            if (!view_window()) {
                XUngrabPointer(display, CurrentTime);
                return false;
            }
        }
    }
}

}  // namespace

// A zero window never matches, even while Page_area1_window is 0. The negative answer is why
// callers test for > 0 and not for non-zero.
int is_the_cursor_in_a_drawing(Window window) { return window && window == Page_area1_window ? 1 : -1; }

void set_cursor_watch()
{
    if (!display || !Page_area1_window)
        return;
    make_cursors();
    XDefineCursor(display, Page_area1_window, cursorWatch);
    XFlush(display);
}

void set_cursor_normal()
{
    if (!display || !Page_area1_window)
        return;
    make_cursors();
    XDefineCursor(display, Page_area1_window, defaultCursor);
    XFlush(display);
}

int ob_grab_cursor(Window, int *x, int *y)
{
    if (!view_window())
        return -1;
    set_cursor_watch();
    const PointerToolLoop tool;
    XEvent ev;
    for (;;) {
        Ard_next_grab_event(&ev);
        // A release ends the wait as well as a press, but only one reported for the drawing area;
        // clicks on other windows are dispatched like any other event.
        if ((ev.type == ButtonPress || ev.type == ButtonRelease) && is_the_cursor_in_a_drawing(ev.xany.window) > 0)
            break;
        // Only the event put back goes to the toolkit: a press queued
        // behind it is this loop's.
        XPutBackEvent(display, &ev);
        just_a_look_one();
        if (!view_window())
            return -1;
    }
    const Window w = ev.xany.window;
    // x and y are written before the grab is tried, so they are also set when the result is 0.
    query(w, x, y, nullptr);
    set_cursor_normal();
    init_cursors();
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
    // The window is both grab window and confine-to window, which keeps the pointer inside the
    // view until it is ungrabbed.
    if (XGrabPointer(display, w, True, mask, GrabModeAsync, GrabModeAsync, w, zoomCursor, CurrentTime) != GrabSuccess)
        return 0;
    shell_hooks.pointer_grab_seen(0, w, nullptr);
    return 1;
}

int get_box(Window window, float *x1, float *y1, float *x2, float *y2)
{
    EchoContext echo;
    int sx = 0, sy = 0;
    if (!echo.gc() || ob_grab_cursor(window, &sx, &sy) < 0)
        return 0;
    // The corner starts off the press point so that the first echo has a size: a click at (10, 10)
    // without motion gives 10..12 in both directions.
    int ex = sx + 2, ey = sy + 2;
    if (!drag(1, echo.gc(), sx, sy, &ex, &ey))
        return 0;
    *x1 = static_cast<float>(std::min(sx, ex));
    *x2 = static_cast<float>(std::max(sx, ex));
    *y1 = static_cast<float>(std::min(sy, ey));
    *y2 = static_cast<float>(std::max(sy, ey));
    return 1;
}

int get_line(Window window, float *x1, float *y1, float *x2, float *y2)
{
    EchoContext echo;
    int sx = 0, sy = 0;
    if (!echo.gc() || ob_grab_cursor(window, &sx, &sy) < 0)
        return 0;
    // The ends are not sorted afterwards, unlike the corners of get_box, so the direction of the
    // drag is kept.
    int ex = sx + 1, ey = sy + 1;
    if (!drag(0, echo.gc(), sx, sy, &ex, &ey))
        return 0;
    *x1 = static_cast<float>(sx);
    *y1 = static_cast<float>(sy);
    *x2 = static_cast<float>(ex);
    *y2 = static_cast<float>(ey);
    return 1;
}

int get_text_box(Window window, int width, int height, float *x, float *y, double angle)
{
    EchoContext echo;
    int px = 0, py = 0;
    if (!echo.gc() || ob_grab_cursor(window, &px, &py) < 0)
        return 0;
    const Window w = view_window();
    const double turn = static_cast<float>(angle);
    OutlineSegment seg[4];
    auto draw = [&] {
        computeSegment(px, py, width, height, turn, seg, nullptr, 0);
        XSegment xs[4];
        for (int i = 0; i < 4; ++i)
            xs[i] = {seg[i].x1, seg[i].y1, seg[i].x2, seg[i].y2};
        XDrawSegments(display, w, echo.gc(), xs, 4);
        XFlush(display);
    };
    draw();
    const PointerToolLoop tool;
    // Starts as if all buttons were down so that the loop is entered; the first pointer event
    // replaces it with the real state.
    unsigned held = kButtons;
    XEvent ev;
    while (held & kButtons) {
        Ard_next_grab_event(&ev);
        if (ev.type != ButtonPress && ev.type != ButtonRelease && ev.type != MotionNotify) {
            XPutBackEvent(display, &ev);
            just_a_look_one();
            if (!view_window()) {
                XUngrabPointer(display, CurrentTime);
                return 0;
            }
            continue;
        }
        int nx = px, ny = py;
        // The release is queried too, so the anchor is the position found at the release, where
        // drag keeps that of the last motion.
        query(w, &nx, &ny, &held);
        if (nx != px || ny != py) {
            draw();
            px = nx;
            py = ny;
            draw();
        }
    }
    draw();
    *x = static_cast<float>(px);
    *y = static_cast<float>(py);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return 1;
}

int Ard_page_get_box(float *x1, float *y1, float *x2, float *y2)
{
    return get_box(Page_area1_window, x1, y1, x2, y2);
}

int Ard_page_get_line(float *x1, float *y1, float *x2, float *y2)
{
    return get_line(Page_area1_window, x1, y1, x2, y2);
}

// The angle comes before the outputs here but last in get_text_box.
int Ard_page_get_text_box(int width, int height, double angle, float *x, float *y)
{
    return get_text_box(Page_area1_window, width, height, x, y, angle);
}
