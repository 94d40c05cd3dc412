// The tests' own window manager: a forked Xlib client with one event loop.
#include "support/stand_in_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <deque>
#include <map>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ardeno_test {
namespace {

// The root window's properties by which the test and the manager share
// the held moves: those asked and made, and those the test lets it make.
constexpr const char *kMovesAtom = "_ARDENO_STAND_IN_MOVES";
constexpr const char *kReleaseAtom = "_ARDENO_STAND_IN_RELEASE";
constexpr const char *kPlaceAtom = "_ARDENO_STAND_IN_PLACE";

std::vector<long> root_cardinals(Display *d, const char *name, long count)
{
    Atom got = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, count, False, XA_CARDINAL,
                           &got, &format, &n, &after, &data) == Success &&
        got == XA_CARDINAL && format == 32 && data)
        values.assign(reinterpret_cast<const long *>(data), reinterpret_cast<const long *>(data) + n);
    if (data)
        XFree(data);
    return values;
}

// Windows go at any moment (a client ends, a dialog is destroyed): the
// errors that say so are the manager's to ignore.
bool redirect_refused = false;
int ignore_errors(Display *, XErrorEvent *e)
{
    if (e->request_code == 2 /* X_ChangeWindowAttributes */ && e->error_code == BadAccess)
        redirect_refused = true;
    return 0;
}

class Manager {
public:
    Manager(Display *d, const StandInOptions &o) : d_(d), o_(o), root_(DefaultRootWindow(d)) {}

    // Takes the root window's redirection and announces itself; false when
    // another manager holds it.
    bool start()
    {
        XSetErrorHandler(ignore_errors);
        XSelectInput(d_, root_,
                     SubstructureRedirectMask | SubstructureNotifyMask |
                         (o_.hold_moves || o_.corner_first ? PropertyChangeMask : 0));
        XSync(d_, False);
        if (redirect_refused)
            return false;
        const Window check = XCreateSimpleWindow(d_, root_, -1, -1, 1, 1, 0, 0, 0);
        for (Window w : {root_, check})
            XChangeProperty(d_, w, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(&check), 1);
        if (o_.area_width > 0) {
            const long one = 1, zero = 0;
            const long area[4] = {o_.area_x, o_.area_y, o_.area_width, o_.area_height};
            set_cardinals(root_, "_NET_NUMBER_OF_DESKTOPS", &one, 1);
            set_cardinals(root_, "_NET_CURRENT_DESKTOP", &zero, 1);
            set_cardinals(root_, "_NET_WORKAREA", area, 4);
        }
        if (o_.hold_moves)
            announce_moves();
        // The windows mapped before it came.
        Window r = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d_, root_, &r, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) {
                XWindowAttributes a{};
                if (children[i] != check && XGetWindowAttributes(d_, children[i], &a) && !a.override_redirect &&
                    a.map_state == IsViewable)
                    frame(children[i], o_.corner_first);
            }
            if (children)
                XFree(children);
        }
        XSync(d_, False);
        return true;
    }

    void run()
    {
        for (;;) {
            XEvent e;
            XNextEvent(d_, &e);
            switch (e.type) {
            case MapRequest:
                map_request(e.xmaprequest.window);
                break;
            case ConfigureRequest:
                configure_request(e.xconfigurerequest);
                break;
            case UnmapNotify:
                if (!e.xunmap.send_event)
                    unmapped(e.xunmap.window);
                break;
            case DestroyNotify:
                destroyed(e.xdestroywindow.window);
                break;
            case PropertyNotify:
                if (o_.hold_moves && e.xproperty.window == root_ && e.xproperty.atom == atom(kReleaseAtom)) {
                    const std::vector<long> to = root_cardinals(d_, kReleaseAtom, 1);
                    release_to_ = to.empty() ? release_to_ : to[0];
                    make_released();
                }
                if (o_.corner_first && e.xproperty.window == root_ && e.xproperty.atom == atom(kPlaceAtom))
                    place_cornered();
                break;
            default:
                break;
            }
            XFlush(d_);
        }
    }

private:
    Atom atom(const char *name) { return XInternAtom(d_, name, False); }

    void set_cardinals(Window w, const char *name, const long *values, int n)
    {
        XChangeProperty(d_, w, atom(name), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(values), n);
    }

    void set_state(Window w, long state)
    {
        const long value[2] = {state, None};
        XChangeProperty(d_, w, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(value), 2);
    }

    struct Sides {
        int left, right, top, bottom;
        bool announced = true;
    };

    // The extents of the frame window w gets: by its instance name.
    Sides sides_for(Window w)
    {
        XClassHint hint{};
        bool other = false;
        if (!o_.other_name.empty() && XGetClassHint(d_, w, &hint)) {
            other = hint.res_name && o_.other_name == hint.res_name;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        return other ? Sides{o_.other_left, o_.other_right, o_.other_top, o_.other_bottom, o_.other_announced}
                     : Sides{o_.left, o_.right, o_.top, o_.bottom};
    }

    // Tells a client where its window stands on the root window.
    void tell_place(Window w, const XWindowAttributes &a, int x, int y)
    {
        const Sides e = sides_[w];
        XEvent c{};
        c.xconfigure.type = ConfigureNotify;
        c.xconfigure.event = c.xconfigure.window = w;
        c.xconfigure.x = x + e.left;
        c.xconfigure.y = y + e.top;
        c.xconfigure.width = a.width;
        c.xconfigure.height = a.height;
        c.xconfigure.border_width = a.border_width;
        XSendEvent(d_, w, False, StructureNotifyMask, &c);
    }

    // Puts window w into a frame whose corner stands where w stands, and
    // shows both; with `corner`, into a frame at the screen's corner, w
    // mapped there, the frame left for place_cornered.
    void frame(Window w, bool corner = false)
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, w, &a))
            return;
        const Sides e = sides_[w] = sides_for(w);
        const int width = a.width + 2 * a.border_width + e.left + e.right,
                  height = a.height + 2 * a.border_width + e.top + e.bottom;
        const Window f = XCreateSimpleWindow(d_, root_, corner ? 0 : a.x, corner ? 0 : a.y, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, BlackPixel(d_, DefaultScreen(d_)),
                                             WhitePixel(d_, DefaultScreen(d_)));
        XSelectInput(d_, f, SubstructureRedirectMask | SubstructureNotifyMask);
        XAddToSaveSet(d_, w);
        // Reparenting a mapped window unmaps it first.
        if (a.map_state != IsUnmapped)
            ++unmaps_to_ignore_[w];
        XReparentWindow(d_, w, f, e.left, e.top);
        const long extents[4] = {e.left, e.right, e.top, e.bottom};
        if (e.announced)
            set_cardinals(w, "_NET_FRAME_EXTENTS", extents, 4);
        frames_[w] = f;
        XMapWindow(d_, w);
        if (corner) {
            cornered_.push_back({w, a});
            return;
        }
        XMapWindow(d_, f);
        set_state(w, NormalState);
        tell_place(w, a, a.x, a.y);
    }

    // The frames at the corner moved to where their windows stood, and
    // shown.
    void place_cornered()
    {
        for (const auto &[w, a] : cornered_)
            if (const auto it = frames_.find(w); it != frames_.end()) {
                XMoveWindow(d_, it->second, a.x, a.y);
                XMapWindow(d_, it->second);
                set_state(w, NormalState);
                tell_place(w, a, a.x, a.y);
            }
        cornered_.clear();
    }

    void map_request(Window w)
    {
        if (const auto it = frames_.find(w); it != frames_.end()) {
            XMapWindow(d_, w);
            XMapWindow(d_, it->second);
            set_state(w, NormalState);
            return;
        }
        if (o_.swallow_first_map && asked_.insert(w).second)
            return;
        frame(w);
    }

    void announce_moves()
    {
        const long moves[2] = {asked_moves_, made_moves_};
        set_cardinals(root_, kMovesAtom, moves, 2);
    }

    // The held moves the test has let the manager make.
    // The held moves the test has let the manager make, and the changes
    // of windows it does not manage asked after them.
    void make_released()
    {
        while (!held_.empty() && (!held_.front().move || made_moves_ < release_to_)) {
            const Held h = held_.front();
            held_.pop_front();
            if (!h.move) {
                change_unmanaged(h.request);
                continue;
            }
            if (frames_.count(h.request.window))
                move(h.request);
            ++made_moves_;
            announce_moves();
        }
    }

    void change_unmanaged(const XConfigureRequestEvent &r)
    {
        XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(d_, r.window, static_cast<unsigned>(r.value_mask), &c);
    }

    void configure_request(const XConfigureRequestEvent &r)
    {
        const auto it = frames_.find(r.window);
        if (it == frames_.end()) {
            if (o_.answers_after_moves && !held_.empty())
                held_.push_back({r, false});
            else
                change_unmanaged(r);
            return;
        }
        if (o_.hold_moves) {
            held_.push_back({r, true});
            ++asked_moves_;
            announce_moves();
            make_released();
            return;
        }
        move(r);
    }

    // Moves and sizes a framed window's frame as the window asks.
    void move(const XConfigureRequestEvent &r)
    {
        const auto it = frames_.find(r.window);
        XWindowAttributes a{}, fa{};
        if (!XGetWindowAttributes(d_, r.window, &a) || !XGetWindowAttributes(d_, it->second, &fa))
            return;
        // The frame's corner goes where the window asks to be, less the
        // slip.
        const int x = r.value_mask & CWX ? r.x - o_.slip : fa.x, y = r.value_mask & CWY ? r.y - o_.slip : fa.y;
        if (r.value_mask & CWWidth)
            a.width = r.width;
        if (r.value_mask & CWHeight)
            a.height = r.height;
        const Sides e = sides_[r.window];
        XMoveResizeWindow(d_, it->second, x, y,
                          static_cast<unsigned>(a.width + 2 * a.border_width + e.left + e.right),
                          static_cast<unsigned>(a.height + 2 * a.border_width + e.top + e.bottom));
        XResizeWindow(d_, r.window, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
        if (r.value_mask & CWStackMode)
            XRaiseWindow(d_, it->second);
        tell_place(r.window, a, x, y);
    }

    // A framed window unmapped by its client: withdrawn, it goes back to
    // the root window where its frame stood.
    void unmapped(Window w)
    {
        const auto it = frames_.find(w);
        if (it == frames_.end())
            return;
        if (auto n = unmaps_to_ignore_.find(w); n != unmaps_to_ignore_.end() && n->second > 0) {
            --n->second;
            return;
        }
        XWindowAttributes fa{};
        XGetWindowAttributes(d_, it->second, &fa);
        XUnmapWindow(d_, it->second);
        XReparentWindow(d_, w, root_, fa.x, fa.y);
        XRemoveFromSaveSet(d_, w);
        XDeleteProperty(d_, w, atom("WM_STATE"));
        XDestroyWindow(d_, it->second);
        frames_.erase(it);
        sides_.erase(w);
        unmaps_to_ignore_.erase(w);
    }

    void destroyed(Window w)
    {
        if (const auto it = frames_.find(w); it != frames_.end()) {
            XDestroyWindow(d_, it->second);
            frames_.erase(it);
        }
        sides_.erase(w);
        unmaps_to_ignore_.erase(w);
        asked_.erase(w);
    }

    Display *d_;
    StandInOptions o_;
    Window root_;
    std::map<Window, Window> frames_;   // window -> its frame
    std::vector<std::pair<Window, XWindowAttributes>> cornered_;   // framed at the corner, where each stood
    std::map<Window, Sides> sides_;     // window -> its frame's extents
    std::map<Window, int> unmaps_to_ignore_;
    std::set<Window> asked_;            // windows whose first map request was dropped
    // Moves asked for, not made yet, and the changes of unmanaged windows
    // asked after them.
    struct Held {
        XConfigureRequestEvent request;
        bool move;
    };
    std::deque<Held> held_;
    long asked_moves_ = 0, made_moves_ = 0, release_to_ = 0;
};

}  // namespace

StandInManager::StandInManager(const std::string &name, const StandInOptions &options)
{
    int ready[2];
    if (pipe(ready) != 0) {
        fault_ = "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        Display *d = XOpenDisplay(name.c_str());
        if (!d)
            _exit(1);
        Manager m(d, options);
        if (!m.start())
            _exit(2);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        close(ready[1]);
        m.run();
        _exit(0);
    }
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        fault_ = "fork failed";
        return;
    }
    // Its word that it manages the screen, or its end; a minute at most.
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    const bool started = poll(&p, 1, 60000) > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!started) {
        fault_ = "the stand-in manager did not start on " + name;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

StandInMoves stand_in_moves(Display *d)
{
    const std::vector<long> moves = root_cardinals(d, kMovesAtom, 2);
    return moves.size() == 2 ? StandInMoves{moves[0], moves[1]} : StandInMoves{};
}

void place_stand_in_frames(Display *d)
{
    const long go = 1;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, kPlaceAtom, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&go), 1);
    XFlush(d);
}

void release_stand_in_moves(Display *d, long made)
{
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, kReleaseAtom, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&made), 1);
    XFlush(d);
}

StandInManager::~StandInManager()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace ardeno_test
