// Pointer tools of the plot windows (see pointer_tools.h).
#include "xdevice/pointer_tools.h"

#include "base/file.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/annot_geometry.h"
#include "draw/axis_formula.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/funct_domain.h"
#include "xdevice/driver_report.h"
#include "xdevice/screen_window.h"
#include "xdevice/xdefaults.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

// ---- Without a display --------------------------------------------------

int Ard_box_accepted(int x0, int y0, int x1, int y1)
{
    const long dx = std::labs(static_cast<long>(x1) - x0), dy = std::labs(static_cast<long>(y1) - y0);
    return dx != 0 && dy != 0 && (dx > 20 || dy > 20);
}

int Ard_gesture_places(int shape, int x0, int y0, int x1, int y1)
{
    switch (shape) {
    case PLACE_LINE:
    case PLACE_ARROW: return x0 != x1 || y0 != y1;
    case PLACE_BOX: return x0 != x1 && y0 != y1;
    default: return 1;
    }
}

int Ard_box_relative_ok(float xmin, float xmax, float ymin, float ymax)
{
    // Written so that a ratio that is no number (0 / 0) passes.
    const double rx = std::fabs(static_cast<double>(xmin) - xmax) / std::fabs(static_cast<double>(xmax));
    const double ry = std::fabs(static_cast<double>(ymin) - ymax) / std::fabs(static_cast<double>(ymax));
    return !(rx < 1e-6) && !(ry < 1e-6);
}

int Ard_zoom_to(int w, int clamp, float xlow, float xhigh, float ylow, float yhigh, float xmin, float xmax,
                float ymin, float ymax, double ratio)
{
    if (!Ard_valid_window(w))
        return 0;
    if (clamp) {
        xmin = std::max(xmin, xlow);
        xmax = std::min(xmax, xhigh);
        ymin = std::max(ymin, ylow);
        ymax = std::min(ymax, yhigh);
    }
    GraphWindow &g = GRAPH[w];
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    if ((ax.type == AXIS_FORMULA && plot_axis_chexkxy(ax.formula)) ||
        (ay.type == AXIS_FORMULA && plot_axis_chexkxy(ay.formula))) {
        FunctDomainSave &f = funct_domain_save[w];
        if (!f.flag) {
            f.flag = 1;
            f.x1 = g.DOMAINX1;
            f.x2 = g.DOMAINX2;
            f.y1 = g.DOMAINY1;
            f.y2 = g.DOMAINY2;
        }
        g.DOMAINX1 = g.DOMAINX2 = g.DOMAINY1 = g.DOMAINY2 = ARD_MISSING;
        shell_hooks.refresh_axis_domain();
    }
    xplot_limit(w, xmin, xmax, ymin, ymax);
    xplot_redraw_asp(w, ratio);
    return 1;
}

void Ard_clear_zone_curve(int w, int slot, float xmin, float xmax, float ymin, float ymax)
{
    if (!Ard_valid_window(w) || !Ard_valid_slot(slot))
        return;
    CurveData &d = GRAPH[w].curves[slot];
    if (!d.X || !d.Y)
        return;
    float *X = d.X, *Y = d.Y;
    const int n = std::min(d.drawn, d.held);
    int kept = 0, i = 0;
    const bool leading_gap = n > 0 && X[0] == ARD_MISSING && Y[0] == ARD_MISSING;
    if (leading_gap)
        kept = i = 1;
    for (; i < n; ++i) {
        const float x = X[i], y = Y[i];
        if (x >= xmin && x <= xmax && y >= ymin && y <= ymax)
            continue;
        if (kept == 0 && (x == ARD_MISSING || y == ARD_MISSING))
            continue;
        if (kept > 0 && x == X[kept - 1] && y == Y[kept - 1])
            continue;
        X[kept] = x;
        Y[kept] = y;
        ++kept;
    }
    if (kept == 0 || (kept == 1 && leading_gap)) {
        clear_curve(w, slot);
        return;
    }
    d.drawn = d.held = kept;
}

void Ard_clear_zone(int w, float xmin, float xmax, float ymin, float ymax)
{
    if (!Ard_valid_window(w))
        return;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_a_curve(c, w))
            Ard_clear_zone_curve(w, c, xmin, xmax, ymin, ymax);
}

int Ard_place_point(int w, LocalWindow *T, int mode, int px, int py, float *X, float *Y)
{
    if (!T)
        return 0;
    if (mode == 0) {
        *X = static_cast<float>(static_cast<double>(px - T->left) / (T->right - T->left));
        *Y = static_cast<float>(static_cast<double>(py - T->top) / (T->bottom - T->top));
        return 1;
    }
    if (mode == 1 || mode == 2) {
        get_true_values2(w, T, px, py, X, Y);
        return 1;
    }
    return 0;
}

int Ard_place_box(int w, LocalWindow *T, int mode, int x0, int y0, int x1, int y1, float *X1, float *Y1,
                  float *X2, float *Y2)
{
    if (!T || mode < 0 || mode > 2)
        return 0;
    Ard_place_point(w, T, mode, std::min(x0, x1), std::min(y0, y1), X1, Y1);
    Ard_place_point(w, T, mode, std::max(x0, x1), std::max(y0, y1), X2, Y2);
    return 1;
}

int Ard_place_arrow(int w, LocalWindow *T, int mode, int x0, int y0, int x1, int y1, float *X1, float *Y1,
                    float *X2, float *Y2)
{
    if (!T || mode < 0 || mode > 2)
        return 0;
    Ard_place_point(w, T, mode, x0 - 1, y0 - 1, X1, Y1);
    Ard_place_point(w, T, mode, x1, y1, X2, Y2);
    return 1;
}

void Ard_write_value_line(std::FILE *f, float x, float y)
{
    char line[64] = " ";
    char *p = line + 1;
    char *end = line + sizeof line - 2;
    p = std::to_chars(p, end, x, std::chars_format::general, 6).ptr;
    for (int k = 0; k < 3; ++k)
        *p++ = ' ';
    p = std::to_chars(p, end, y, std::chars_format::general, 6).ptr;
    *p++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(p - line), f);
}

// ---- The pointer loops ---------------------------------------------------

namespace {

// The next X event while the pointer is grabbed, as it comes. Reports
// waiting for room in a driver's socket go out meanwhile: the driver may
// be waiting on one of them before its next step.
void read_grab_event(XEvent *event)
{
    for (;;) {
        const int sfd = shell_hooks.signal_fd();
        const int rfd = Ard_report_waiting_fd();
        if ((sfd < 0 && rfd < 0) || XPending(display))
            break;
        pollfd p[3] = {{ConnectionNumber(display), POLLIN, 0}, {sfd, POLLIN, 0}, {rfd, POLLOUT, 0}};
        if (poll(p, 3, -1) < 0)
            continue;
        if (p[2].revents)
            Ard_send_waiting_reports();
        if (p[1].revents & POLLIN)
            shell_hooks.signal_ready();
        // XNextEvent reads what arrived (or reports the lost display).
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR))
            break;
    }
    XNextEvent(display, event);
    shell_hooks.pointer_grab_seen(1, event->xany.window, event);
}

bool is_expose(int type) { return type == Expose || type == GraphicsExpose; }

}  // namespace

void Ard_next_grab_event(XEvent *event)
{
    read_grab_event(event);
    if (is_expose(event->type))
        shell_hooks.dispatch_expose(event);
}

namespace {

bool pointer_event(int type) { return type == ButtonPress || type == ButtonRelease || type == MotionNotify; }

constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

// The buttons still held after a button event: a press adds its button to
// the state the event reports (the state before it), a release takes it
// away.
unsigned buttons_after(const XButtonEvent &b)
{
    const unsigned own = b.button >= 1 && b.button <= 5 ? Button1Mask << (b.button - 1) : 0;
    return ((b.type == ButtonPress ? b.state | own : b.state & ~own)) & kButtons;
}

struct Pointer {
    int x = 0, y = 0;
    unsigned state = 0;   // buttons only
};

// One grab of the pointer (and of the keyboard, for Escape) on window w's
// X window. Its event loop repaints what is exposed meanwhile and ends on
// Escape: the tool then gives up, placing nothing.
class Grab {
public:
    // load_target: the window's own drawing target becomes the current one
    // (the tool gives up when it has none).
    Grab(int w, bool load_target) : w_(w)
    {
        if (!disp || w < 1 || !Ard_valid_window(w) || !xplot_windows[w])
            return;
        if (load_target) {
            LocalWindow *T = Ard_window_target(w);
            if (!T)
                return;
            gra_win_info = T;
        }
        if (!gra_win_info)
            return;
        xwin_ = xplot_windows[w];
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
        if (XGrabPointer(disp, xwin_, True, mask, GrabModeAsync, GrabModeAsync, xwin_, zoomCursor,
                         CurrentTime) != GrabSuccess) {
            XBell(disp, 0);
            xwin_ = 0;
            return;
        }
        // Without the keyboard the tool still runs; only Escape is lost.
        keyboard_ = XGrabKeyboard(disp, xwin_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        shell_hooks.pointer_grab_seen(0, xwin_, nullptr);
        shell_hooks.map_readout(w, 1);
    }
    ~Grab() { release(); }
    Grab(const Grab &) = delete;
    Grab &operator=(const Grab &) = delete;

    bool ok() const { return xwin_ != 0; }
    Window xwin() const { return xwin_; }

    void release()
    {
        if (!xwin_)
            return;
        XUngrabPointer(disp, CurrentTime);
        if (keyboard_)
            XUngrabKeyboard(disp, CurrentTime);
        keyboard_ = false;
        shell_hooks.map_readout(w_, 0);
        XFlush(disp);
        xwin_ = 0;
    }

    // The next press, release or motion (true), or false once Escape is
    // pressed. Exposes are repainted on the way; while an echo is shown
    // (see Echo) it is taken off the grab window for the repaint and put
    // back after it.
    bool next(XEvent &ev) const
    {
        for (;;) {
            read_grab_event(&ev);
            if (is_expose(ev.type)) {
                const bool own = echo_ && ev.xany.window == xwin_;
                if (own)
                    echo_(false);
                shell_hooks.dispatch_expose(&ev);
                if (own)
                    echo_(true);
            } else if (ev.type == KeyPress && XLookupKeysym(&ev.xkey, 0) == XK_Escape) {
                return false;
            } else if (pointer_event(ev.type)) {
                return true;
            }
        }
    }

    // While an Echo lives, show(false) takes the grab's echo off the window
    // and show(true) draws it again.
    class Echo {
    public:
        Echo(const Grab &g, std::function<void(bool)> show) : g_(g) { g_.echo_ = std::move(show); }
        ~Echo() { g_.echo_ = nullptr; }
        Echo(const Echo &) = delete;
        Echo &operator=(const Echo &) = delete;

    private:
        const Grab &g_;
    };

    Pointer query() const
    {
        Window root, child;
        int rx, ry;
        Pointer p;
        QUERYPointer(xwin_, &root, &child, &rx, &ry, &p.x, &p.y, &p.state, 1);
        return p;
    }
    // The pointer at a pointer event. A press whose button is already up
    // again when the pointer is read (a quick click) counts with its own
    // button, so that no click is lost.
    Pointer query(const XEvent &ev) const
    {
        Pointer p = query();
        if (ev.type == ButtonPress && !p.state && ev.xbutton.button >= 1 && ev.xbutton.button <= 5)
            p.state = 1u << (ev.xbutton.button + 7);
        return p;
    }
    // The grab window's point of a button event (where the button went
    // down or up, wherever the pointer is now).
    Pointer at(const XEvent &ev) const
    {
        Pointer p;
        Window child;
        XTranslateCoordinates(disp, ev.xbutton.root, xwin_, ev.xbutton.x_root, ev.xbutton.y_root, &p.x, &p.y,
                              &child);
        p.state = buttons_after(ev.xbutton);
        return p;
    }
    // Waits until no button is held (the press that chose the tool is
    // over), with the read-out following the pointer; false on Escape.
    bool wait_buttons_up(Pointer *p) const
    {
        *p = query();
        set_true_values_text(w_, p->x, p->y);
        XEvent ev;
        while (p->state & kButtons) {
            if (!next(ev))
                return false;
            if (ev.type == MotionNotify) {
                *p = query();
                set_true_values_text(w_, p->x, p->y);
            } else if (ev.type == ButtonRelease) {
                p->state = buttons_after(ev.xbutton);
            }
        }
        return true;
    }
    // The start of a drag, once no button is held: a press, then the
    // first motion, whose position is the start point; or a click (the
    // button up again before any motion), which starts and ends the drag
    // where the button went down (*clicked). False on Escape.
    bool drag_start(Pointer *start, bool *clicked) const
    {
        *clicked = false;
        if (!wait_buttons_up(start))
            return false;
        XEvent ev{}, press{};
        bool pressed = false;
        for (;;) {
            if (!next(ev))
                return false;
            if (ev.type == ButtonPress && !pressed) {
                press = ev;
                pressed = true;
            } else if (ev.type == ButtonRelease && pressed) {
                *start = at(press);
                *clicked = true;
                break;
            } else if (ev.type == MotionNotify) {
                const Pointer p = query();
                set_true_values_text(w_, p.x, p.y);
                if (pressed || (p.state & kButtons)) {
                    *start = p;
                    break;
                }
            }
        }
        shell_hooks.echo_gc();
        return true;
    }

    void echo(int kind, int rotate, int x0, int y0, int x1, int y1) const
    {
        shell_hooks.draw_echo(kind, rotate, xwin_, x0, y0, x1, y1);
    }

    // A drag from the start point: `draw` echoes the shape to a point and
    // `erase` removes that echo; each motion moves it. A release ends the
    // drag; the last motion position is the end point. False on Escape.
    template <class Draw, class Erase>
    bool drag(const Pointer &start, Pointer *end, Draw draw, Erase erase) const
    {
        *end = start;
        draw(*end);
        const Echo shown(*this, [&](bool on) {
            if (on)
                draw(*end);
            else
                erase(*end);
        });
        XEvent ev;
        bool placed = false;
        for (;;) {
            if (!next(ev))
                break;
            if (ev.type == ButtonRelease) {
                placed = true;
                break;
            }
            if (ev.type != MotionNotify)
                continue;
            const Pointer p = query();
            erase(*end);
            end->x = p.x;
            end->y = p.y;
            draw(*end);
            set_true_values_text(w_, p.x, p.y);
        }
        erase(*end);
        return placed;
    }
    // The rubber box: each new rectangle takes the next plane mask, each
    // erase the mask of the rectangle it erases.
    bool rubber_box(const Pointer &start, Pointer *end) const
    {
        return drag(
            start, end, [&](const Pointer &e) { echo(1, 1, start.x, start.y, e.x, e.y); },
            [&](const Pointer &e) { echo(1, 0, start.x, start.y, e.x, e.y); });
    }

private:
    int w_;
    Window xwin_ = 0;
    bool keyboard_ = false;
    mutable std::function<void(bool)> echo_;
};

// The data box of a rubber band whose box was accepted (pixels ordered
// into data minima and maxima); `relative` also asks the zoom's relative
// size test.
bool dragged_data_box(int w, bool relative, float *xmin, float *xmax, float *ymin, float *ymax, double *ratio)
{
    Grab g(w, true);
    if (!g.ok())
        return false;
    Pointer a, b;
    bool clicked = false;
    if (!g.drag_start(&a, &clicked))
        return false;
    b = a;
    if (!clicked && !g.rubber_box(a, &b))
        return false;
    g.release();
    if (!Ard_box_accepted(a.x, a.y, b.x, b.y))
        return false;
    float ax = 0, ay = 0, bx = 0, by = 0;
    get_true_values2(w, gra_win_info, a.x, a.y, &ax, &ay);
    get_true_values2(w, gra_win_info, b.x, b.y, &bx, &by);
    *xmin = std::min(ax, bx);
    *xmax = std::max(ax, bx);
    *ymin = std::min(ay, by);
    *ymax = std::max(ay, by);
    *ratio = static_cast<double>(std::abs(b.x - a.x)) / std::abs(b.y - a.y);
    return !relative || Ard_box_relative_ok(*xmin, *xmax, *ymin, *ymax);
}

}  // namespace

void xplot_zoom(int w, int clamp, int xlow, int xhigh, int ylow, int yhigh)
{
    float xmin, xmax, ymin, ymax;
    double ratio;
    if (!dragged_data_box(w, true, &xmin, &xmax, &ymin, &ymax, &ratio))
        return;
    Ard_zoom_to(w, clamp, static_cast<float>(xlow), static_cast<float>(xhigh), static_cast<float>(ylow),
                static_cast<float>(yhigh), xmin, xmax, ymin, ymax, ratio);
}

void xplot_zoomFL(int w, float *pxmin, float *pymin, float *pxmax, float *pymax)
{
    float xmin, xmax, ymin, ymax;
    double ratio;
    if (!dragged_data_box(w, true, &xmin, &xmax, &ymin, &ymax, &ratio))
        return;
    *pxmin = xmin;
    *pymin = ymin;
    *pxmax = xmax;
    *pymax = ymax;
}

void xplot_clearzone(int w)
{
    float xmin, xmax, ymin, ymax;
    double ratio;
    if (dragged_data_box(w, false, &xmin, &xmax, &ymin, &ymax, &ratio))
        Ard_clear_zone(w, xmin, xmax, ymin, ymax);
}

void xplot_value(int w)
{
    Grab g(w, true);
    if (!g.ok())
        return;
    Pointer p;
    if (!g.wait_buttons_up(&p))
        return;
    int lx = -1, ly = -1;
    XEvent ev;
    while (g.next(ev)) {
        p = g.query(ev);
        if (p.x != lx || p.y != ly) {
            set_true_values_text2(w, p.x, p.y);
            lx = p.x;
            ly = p.y;
        }
        if (p.state == Button1Mask || p.state == Button3Mask)
            break;
    }
}

void xplot_valuextract(int w, StagedFile &file)
{
    if (!file.made())
        return;
    const int fd = file.take_fd();
    File f(fdopen(fd, "w"));
    if (!f) {
        const int err = errno;
        ::close(fd);
        Plot_message(Ard_write_failed_text(file.name(), err).c_str());
        return;
    }
    // What was picked stays, whichever way the picking ends.
    struct Ending {
        File &f;
        StagedFile &file;
        ~Ending()
        {
            errno = 0;
            int err = std::fflush(f.get()) == 0 && !std::ferror(f.get()) ? 0 : errno ? errno : EIO;
            if (!close_file(f) && !err)
                err = errno;
            if (!err && !file.keep())
                err = errno;
            if (err)
                Plot_message(Ard_write_failed_text(file.name(), err).c_str());
        }
    } ending{f, file};
    Grab g(w, true);
    if (!g.ok())
        return;
    Pointer last;
    if (!g.wait_buttons_up(&last))
        return;
    int count = 0;
    bool first = true;
    XEvent ev;
    while (g.next(ev)) {
        const Pointer p = g.query(ev);
        if (!first && p.x == last.x && p.y == last.y && p.state == last.state)
            continue;
        first = false;
        last = p;
        float x = 0, y = 0;
        get_true_values2(w, gra_win_info, p.x, p.y, &x, &y);
        char text[96];
        std::snprintf(text, sizeof text, "x= %.4g y= %.4g Nr: %d  ", x, y, count);
        shell_hooks.show_readout(w, text);
        if (ISLEFTHANDBUTTON(p.state)) {
            Ard_write_value_line(f.get(), x, y);
            ++count;
        }
        if (ISRIGHTHANDBUTTON(p.state))
            break;
    }
}

// ---- Placements ----------------------------------------------------------

namespace {

void draw_outline(const Grab &g, const OutlineSegment s[4])
{
    GC gc = static_cast<GC>(shell_hooks.echo_gc());
    if (!gc)
        return;
    XSegment xs[4];
    for (int k = 0; k < 4; ++k)
        xs[k] = XSegment{s[k].x1, s[k].y1, s[k].x2, s[k].y2};
    XDrawSegments(disp, g.xwin(), gc, xs, 4);
    XFlush(disp);
}

bool mode_ok(int mode) { return mode >= 0 && mode <= 2; }

}  // namespace

int xplot_set_text(int w, int width, int height, float *X, float *Y, double angle, int mode)
{
    if (!mode_ok(mode))
        return 0;
    Grab g(w, false);
    if (!g.ok())
        return 0;
    shell_hooks.echo_gc();
    Pointer p;
    if (!g.wait_buttons_up(&p))
        return 0;
    OutlineSegment s[4];
    computeSegment(p.x, p.y, width, height, angle, s, nullptr, 0);
    draw_outline(g, s);
    const Grab::Echo shown(g, [&](bool) { draw_outline(g, s); });
    XEvent ev;
    bool placed = true;
    while (!ISLEFTHANDBUTTON(p.state)) {
        if (!g.next(ev)) {
            placed = false;
            break;
        }
        const Pointer q = g.query(ev);
        const bool moved = q.x != p.x || q.y != p.y;
        p.state = q.state;
        if (!moved)
            continue;
        set_true_values_text(w, q.x, q.y);
        draw_outline(g, s);
        p = q;
        computeSegment(p.x, p.y, width, height, angle, s, nullptr, 0);
        draw_outline(g, s);
    }
    draw_outline(g, s);
    g.release();
    return placed ? Ard_place_point(w, gra_win_info, mode, p.x, p.y, X, Y) : 0;
}

int xplot_set_symb(int w, float *X, float *Y, int mode)
{
    if (!mode_ok(mode))
        return 0;
    Grab g(w, false);
    if (!g.ok())
        return 0;
    Pointer p;
    int lx = -1, ly = -1;
    XEvent ev;
    for (;;) {
        if (!g.next(ev))
            return 0;
        if (ev.type != MotionNotify && ev.type != ButtonPress)
            continue;
        p = g.query(ev);
        if (p.x != lx || p.y != ly) {
            set_true_values_text(w, p.x, p.y);
            lx = p.x;
            ly = p.y;
        }
        if (p.state)
            break;
    }
    g.release();
    return Ard_place_point(w, gra_win_info, mode, p.x, p.y, X, Y);
}

namespace {

// A dragged placement of `shape`: `finish` gets the start point and the
// end point and converts them; 0 when the mode or the grab is refused, on
// Escape, and when the gesture gives the shape no length (reported).
template <class Drag, class Finish>
int drag_placement(int w, int mode, int shape, Drag run, Finish finish)
{
    if (!mode_ok(mode))
        return 0;
    Grab g(w, false);
    if (!g.ok())
        return 0;
    Pointer a, b;
    bool clicked = false;
    if (!g.drag_start(&a, &clicked))
        return 0;
    b = a;
    if (!clicked && !run(g, a, &b))
        return 0;
    g.release();
    if (!Ard_gesture_places(shape, a.x, a.y, b.x, b.y)) {
        Plot_message(kNoLengthMessage);
        return 0;
    }
    return finish(a, b);
}

// The drag of a shape whose echo `echo_to` draws from the start point to a
// point with XOR (drawn twice, it is erased).
template <class Echo>
auto xor_drag(Echo echo_to)
{
    return [echo_to](const Grab &g, const Pointer &a, Pointer *b) {
        auto shape = [&](const Pointer &e) { echo_to(g, a, e); };
        return g.drag(a, b, shape, shape);
    };
}

}  // namespace

int xplot_set_line(int w, float *X1, float *Y1, float *X2, float *Y2, int mode)
{
    return drag_placement(
        w, mode, PLACE_LINE,
        xor_drag([](const Grab &g, const Pointer &a, const Pointer &e) { g.echo(0, 0, a.x, a.y, e.x, e.y); }),
        [&](const Pointer &a, const Pointer &b) {
            Ard_place_point(w, gra_win_info, mode, a.x, a.y, X1, Y1);
            return Ard_place_point(w, gra_win_info, mode, b.x, b.y, X2, Y2);
        });
}

int xplot_set_arr(int w, float *X1, float *Y1, float *X2, float *Y2, int mode)
{
    // The barbs of a zero-length arrow are not recomputed: the echo keeps
    // the previous ones.
    int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    return drag_placement(
        w, mode, PLACE_ARROW,
        xor_drag([&](const Grab &g, const Pointer &a, const Pointer &e) {
            const int tx = a.x - 1, ty = a.y - 1;
            xplot_draw_arrow(10, 10, tx, ty, e.x, e.y, &bx1, &by1, &bx2, &by2);
            g.echo(0, 0, tx, ty, e.x, e.y);
            g.echo(0, 0, bx1, by1, e.x, e.y);
            g.echo(0, 0, bx2, by2, e.x, e.y);
        }),
        [&](const Pointer &a, const Pointer &b) {
            return Ard_place_arrow(w, gra_win_info, mode, a.x, a.y, b.x, b.y, X1, Y1, X2, Y2);
        });
}

int xplot_set_box(int w, float *X1, float *Y1, float *X2, float *Y2, int mode)
{
    return drag_placement(
        w, mode, PLACE_BOX, [](const Grab &g, const Pointer &a, Pointer *b) { return g.rubber_box(a, b); },
        [&](const Pointer &a, const Pointer &b) {
            return Ard_place_box(w, gra_win_info, mode, a.x, a.y, b.x, b.y, X1, Y1, X2, Y2);
        });
}
