// Windows the user has placed stay where the user put them: a dialog
// dragged by its title bar through the window manager and a plot window
// moved by another client, each left partly off the work area, are not
// moved back when the manager switches desktops, rewrites its work area
// with the value it had, or (openbox) reads its settings again or
// restarts; a work area that really shrinks moves only the frames nobody
// moved; a dialog closed and opened again is placed anew.
#include "every_dialog.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <tuple>

using namespace ardeno_test;

namespace user_moves {

// What the manager is made to do once the user has moved the windows.
enum class Action { DesktopSwitch, SameWorkArea, Reconfigure, Restart };

const char *action_name(Action a)
{
    switch (a) {
    case Action::DesktopSwitch:
        return "desktop_switch_and_back";
    case Action::SameWorkArea:
        return "work_area_rewritten_unchanged";
    case Action::Reconfigure:
        return "reconfigure";
    case Action::Restart:
        break;
    }
    return "restart";
}

// Another client on the managed screen: the user's tools (a pager, the
// manager's own control program), with the root window's property changes
// in its queue.
class OtherClient {
public:
    explicit OtherClient(const std::string &name) : d_(XOpenDisplay(name.c_str()))
    {
        if (d_) {
            XSelectInput(d_, DefaultRootWindow(d_), PropertyChangeMask);
            XSync(d_, False);
        }
    }
    ~OtherClient()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    Display *display() const { return d_; }
    Atom atom(const char *name) const { return XInternAtom(d_, name, False); }

    // The root window's cardinals `name`; none when absent.
    std::vector<long> cardinals(const char *name) const
    {
        std::vector<long> v;
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d_, DefaultRootWindow(d_), atom(name), 0, 256, False, XA_CARDINAL, &type, &format,
                               &n, &after, &data) == Success &&
            type == XA_CARDINAL && format == 32)
            v.assign(reinterpret_cast<const long *>(data), reinterpret_cast<const long *>(data) + n);
        if (data)
            XFree(data);
        return v;
    }
    // A message of the desktop's conventions to the manager, as a pager or
    // the manager's control program sends it.
    void tell_manager(const char *type, long value) const
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = DefaultRootWindow(d_);
        e.xclient.message_type = atom(type);
        e.xclient.format = 32;
        e.xclient.data.l[0] = value;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d_);
    }
    // Until a PropertyNotify of the root window's `name` has come after
    // which done() holds; false when none comes for a minute.
    bool wait_for_root(const char *name, const std::function<bool()> &done) const
    {
        const Atom a = atom(name);
        for (;;) {
            XEvent e;
            while (XCheckTypedEvent(d_, PropertyNotify, &e))
                if (e.xproperty.atom == a && done())
                    return true;
            pollfd fd{ConnectionNumber(d_), POLLIN, 0};
            if (poll(&fd, 1, 60000) <= 0)
                return false;
            XEventsQueued(d_, QueuedAfterReading);
        }
    }
    // Forgets the property changes seen so far.
    void drop_events() const
    {
        XSync(d_, False);
        XEvent e;
        while (XCheckTypedEvent(d_, PropertyNotify, &e)) {
        }
    }

private:
    Display *d_;
};

Widget plot_shell() { return XtParent(mainplotwindow[1].top); }
Widget axis_shell() { return dialog_shell(ARD_DLG_AXIS); }

bool inside(const ShellBox &b, const ScreenArea &a)
{
    return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width && b.y + b.height <= a.y + a.height;
}

class UserMoves : public EveryDialog {
protected:
    // The program on the manager's 1024 x 768 screen: window 1 showing
    // points, the read dialog closed, Settings > Axis setting opened.
    void open_axis_dialog(const ManagedScreen &managed)
    {
        ASSERT_NO_FATAL_FAILURE(open_under(managed));
        {
            const ArdDialogInUse in_use(area1());
            Plot_axesettingX(area1());
        }
        ASSERT_TRUE(pump_until([] { return axis_shell() && viewable(axis_shell()); }));
        ASSERT_TRUE(settle_under_manager());
    }
    // The axis dialog dragged by its title bar `dx` pixels to the right,
    // through the manager, by the pointer of the XTest extension (as
    // xdotool drives it): each step handled by the manager before the next.
    void drag_axis_dialog(const OtherClient &other, int dx)
    {
        const ShellBox frame = frame_of(axis_shell()), own = on_root(axis_shell());
        ASSERT_GT(own.y, frame.y) << "no title bar";
        const int x = frame.x + frame.width * 2 / 5, y = frame.y + (own.y - frame.y) / 2;
        Display *d = other.display();
        auto step = [&](const std::function<void()> &input) {
            input();
            XSync(d, False);
            ASSERT_TRUE(window_manager_round_trip(display));
        };
        ASSERT_NO_FATAL_FAILURE(step([&] { XTestFakeMotionEvent(d, -1, x, y, CurrentTime); }));
        ASSERT_NO_FATAL_FAILURE(step([&] { XTestFakeButtonEvent(d, 1, True, CurrentTime); }));
        for (int i = 1; i <= 20; ++i)
            ASSERT_NO_FATAL_FAILURE(step([&] { XTestFakeMotionEvent(d, -1, x + dx * i / 20, y, CurrentTime); }));
        ASSERT_NO_FATAL_FAILURE(step([&] { XTestFakeButtonEvent(d, 1, False, CurrentTime); }));
        ASSERT_TRUE(settle_under_manager());
        const ShellBox now = frame_of(axis_shell());
        ASSERT_GT(now.x, frame.x + dx / 2) << "not dragged" << where(frame) << where(now);
    }
    // Plot window 1 moved by another client so that its frame passes the
    // bottom of the work area.
    void move_plot_window(const OtherClient &other)
    {
        const ShellBox frame = frame_of(plot_shell());
        XMoveWindow(other.display(), XtWindow(plot_shell()), frame.x, 400);
        XSync(other.display(), False);
        ASSERT_TRUE(settle_under_manager());
        const ShellBox now = frame_of(plot_shell());
        ASSERT_FALSE(inside(now, announced_work_area(display))) << "not moved" << where(frame) << where(now);
    }
};

// ---- Moved, then the manager acts -------------------------------------------

using ManagerAndAction = std::tuple<WindowManager, Action>;

class MovedByTheUser : public UserMoves, public ::testing::WithParamInterface<ManagerAndAction> {
protected:
    const ManagedScreen &managed_ = shared_managed_screen("1024x768x24", std::get<0>(GetParam()));
};

// The axis dialog dragged half off the right edge and plot window 1 moved
// past the bottom by another client; then the manager acts: both frames
// stay where they were put. Closed and opened again, the dialog is placed
// anew, inside the work area.
TEST_P(MovedByTheUser, StaysWhereTheUserPutItWhenTheManagerActs)
{
    const auto [manager, action] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_axis_dialog(managed_));
    OtherClient other(managed_.name());
    ASSERT_TRUE(other.display());
    const long desktops = other.cardinals("_NET_NUMBER_OF_DESKTOPS").empty()
                              ? 1
                              : other.cardinals("_NET_NUMBER_OF_DESKTOPS")[0];
    if (action == Action::DesktopSwitch && desktops < 2) {
        // A second desktop to switch to, as a pager adds one.
        other.tell_manager("_NET_NUMBER_OF_DESKTOPS", 2);
        ASSERT_TRUE(other.wait_for_root("_NET_NUMBER_OF_DESKTOPS", [&] {
            const std::vector<long> n = other.cardinals("_NET_NUMBER_OF_DESKTOPS");
            return !n.empty() && n[0] == 2;
        }));
        ASSERT_TRUE(settle_under_manager());
    }
    ASSERT_NO_FATAL_FAILURE(drag_axis_dialog(other, 740));
    ASSERT_NO_FATAL_FAILURE(move_plot_window(other));
    const ShellBox axis_at = frame_of(axis_shell()), plot_at = frame_of(plot_shell());
    other.drop_events();
    switch (action) {
    case Action::DesktopSwitch: {
        auto on_desktop = [&](long n) {
            return [&other, n] {
                const std::vector<long> d = other.cardinals("_NET_CURRENT_DESKTOP");
                return !d.empty() && d[0] == n;
            };
        };
        other.tell_manager("_NET_CURRENT_DESKTOP", 1);
        ASSERT_TRUE(other.wait_for_root("_NET_CURRENT_DESKTOP", on_desktop(1)));
        ASSERT_TRUE(pump_until([] { return !viewable(plot_shell()) && !viewable(axis_shell()); }))
            << "still shown on the second desktop";
        other.tell_manager("_NET_CURRENT_DESKTOP", 0);
        ASSERT_TRUE(other.wait_for_root("_NET_CURRENT_DESKTOP", on_desktop(0)));
        ASSERT_TRUE(pump_until([] { return viewable(plot_shell()) && viewable(axis_shell()); }));
        break;
    }
    case Action::SameWorkArea: {
        const std::vector<long> area = other.cardinals("_NET_WORKAREA");
        ASSERT_FALSE(area.empty());
        XChangeProperty(other.display(), DefaultRootWindow(other.display()), other.atom("_NET_WORKAREA"),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(area.data()),
                        static_cast<int>(area.size()));
        XSync(other.display(), False);
        break;
    }
    case Action::Reconfigure:
        // What `openbox --reconfigure` sends; openbox announces its work
        // area again once it has read its settings.
        other.tell_manager("_OB_CONTROL", 1);
        ASSERT_TRUE(other.wait_for_root("_NET_WORKAREA", [] { return true; }));
        break;
    case Action::Restart:
        // What `openbox --restart` sends; the new openbox announces itself
        // once it manages the screen, then frames the windows again.
        other.tell_manager("_OB_CONTROL", 2);
        ASSERT_TRUE(other.wait_for_root("_NET_SUPPORTING_WM_CHECK", [&] {
            Window check = None;
            Atom type = None;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(other.display(), DefaultRootWindow(other.display()),
                                   other.atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type, &format,
                                   &n, &after, &data) == Success &&
                n == 1)
                check = static_cast<Window>(reinterpret_cast<const long *>(data)[0]);
            if (data)
                XFree(data);
            return check != None;
        }));
        ASSERT_TRUE(pump_until([] {
            return top_window_of(plot_shell()) != XtWindow(plot_shell()) &&
                   top_window_of(axis_shell()) != XtWindow(axis_shell()) && viewable(plot_shell()) &&
                   viewable(axis_shell());
        })) << "not framed again";
        break;
    }
    ASSERT_TRUE(settle_under_manager());
    EXPECT_TRUE(same(frame_of(axis_shell()), axis_at))
        << "the dialog dragged to" << where(axis_at) << " is at" << where(frame_of(axis_shell()));
    EXPECT_TRUE(same(frame_of(plot_shell()), plot_at))
        << "the plot window moved to" << where(plot_at) << " is at" << where(frame_of(plot_shell()));

    // Opened again, the dialog is the program's to place.
    Ard_dialog_close(ARD_DLG_AXIS);
    ASSERT_TRUE(settle_under_manager());
    {
        const ArdDialogInUse in_use(area1());
        Plot_axesettingX(area1());
    }
    ASSERT_TRUE(pump_until([] { return viewable(axis_shell()); }));
    ASSERT_TRUE(settle_under_manager());
    EXPECT_TRUE(inside(frame_of(axis_shell()), announced_work_area(display))) << where(frame_of(axis_shell()));

    if (action == Action::DesktopSwitch && desktops < 2) {
        other.tell_manager("_NET_NUMBER_OF_DESKTOPS", desktops);
        XSync(other.display(), False);
    }
}

const ManagerAndAction kMovedCases[] = {
    {WindowManager::Openbox, Action::DesktopSwitch}, {WindowManager::Openbox, Action::SameWorkArea},
    {WindowManager::Openbox, Action::Reconfigure},   {WindowManager::Openbox, Action::Restart},
    {WindowManager::Fluxbox, Action::DesktopSwitch}, {WindowManager::Fluxbox, Action::SameWorkArea},
    {WindowManager::Icewm, Action::DesktopSwitch},   {WindowManager::Icewm, Action::SameWorkArea},
};

INSTANTIATE_TEST_SUITE_P(Managers, MovedByTheUser, ::testing::ValuesIn(kMovedCases),
                         [](const ::testing::TestParamInfo<ManagerAndAction> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    action_name(std::get<1>(info.param));
                         });

// ---- A work area that shrinks -----------------------------------------------

class AreaShrinks : public UserMoves, public ::testing::WithParamInterface<WindowManager> {
protected:
    const ManagedScreen &managed_ = shared_managed_screen("1024x768x24", GetParam());
};

// The axis dialog dragged half off the right edge; then a panel 200
// pixels wide comes along the right edge (a dock that reserves it): plot
// window 1, placed by the program and moved by nobody, is moved into the
// work area that is left; the dialog stays where the user put it.
TEST_P(AreaShrinks, MovesOnlyTheFramesNobodyMoved)
{
    ASSERT_NO_FATAL_FAILURE(open_axis_dialog(managed_));
    OtherClient other(managed_.name());
    Display *d = other.display();
    ASSERT_TRUE(d);
    ASSERT_NO_FATAL_FAILURE(drag_axis_dialog(other, 740));
    const ShellBox axis_at = frame_of(axis_shell());
    const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
    constexpr int kPanel = 200;
    ASSERT_GT(frame_of(plot_shell()).x + frame_of(plot_shell()).width, width - kPanel);
    other.drop_events();
    const Window panel =
        XCreateWindow(d, DefaultRootWindow(d), width - kPanel, 0, kPanel, height, 0, CopyFromParent, InputOutput,
                      CopyFromParent, 0, nullptr);
    const Atom dock = other.atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(d, panel, other.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dock), 1);
    // Left, right, top, bottom, then the rows or columns each side spans.
    const long strut[12] = {0, kPanel, 0, 0, 0, 0, 0, height - 1, 0, 0, 0, 0};
    XChangeProperty(d, panel, other.atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    XChangeProperty(d, panel, other.atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 4);
    XMapWindow(d, panel);
    XFlush(d);
    auto right_edge = [&other] {
        const std::vector<long> a = other.cardinals("_NET_WORKAREA");
        return a.size() >= 4 ? a[0] + a[2] : 0;
    };
    EXPECT_TRUE(other.wait_for_root("_NET_WORKAREA", [&] { return right_edge() <= width - kPanel; }))
        << "the work area ends at " << right_edge();
    ASSERT_TRUE(settle_under_manager());
    const ScreenArea area = announced_work_area(display);
    EXPECT_TRUE(inside(frame_of(plot_shell()), area)) << where(frame_of(plot_shell()));
    EXPECT_TRUE(same(frame_of(axis_shell()), axis_at))
        << "the dialog dragged to" << where(axis_at) << " is at" << where(frame_of(axis_shell()));
    // The panel goes, and the work area is the whole width again.
    other.drop_events();
    XDestroyWindow(d, panel);
    XFlush(d);
    EXPECT_TRUE(other.wait_for_root("_NET_WORKAREA", [&] { return right_edge() == width; }));
}

INSTANTIATE_TEST_SUITE_P(Managers, AreaShrinks,
                         ::testing::Values(WindowManager::Openbox, WindowManager::Fluxbox, WindowManager::Icewm),
                         [](const ::testing::TestParamInfo<WindowManager> &info) {
                             return std::string(window_manager_name(info.param));
                         });

}  // namespace user_moves
