// A screen with a window manager, for the tests of where the program's
// windows land once a manager puts its frames (title bar, borders) around
// them, and of what they show there.
//
// Two managers: twm, set to decorate every window, dialogs included, and
// to keep the position a program asks for (the program places its windows
// itself); its frame announces no extents, the program learns its size
// from the frame window. And openbox with its built-in settings, as a
// desktop's manager: it announces its frame's extents (_NET_FRAME_EXTENTS;
// 1, 1, 20, 5 with its default theme) and keeps a program's position too.
// And fluxbox with its toolbar along the bottom, always on top: it
// announces a work area (_NET_WORKAREA) smaller than the screen. And
// icewm with its taskbar along the bottom: a work area smaller than the
// screen too, and frames 10 x 29 larger than their windows.
#pragma once

#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ardeno_test {

enum class WindowManager { Twm, Openbox, Fluxbox, Icewm };
// "twm", "openbox", "fluxbox" or "icewm": the program's name, for test names and
// messages.
const char *window_manager_name(WindowManager manager);

// An Xvfb of the given screen ("1024x768x24") that only this test uses,
// with the manager running on it; both stopped when the object goes. The
// constructor returns once the manager manages the screen (a window mapped
// there has been put in a frame); with `start` false, the manager is only
// started by start_manager(), which returns the same way. The manager's
// settings come from a temporary directory, never from the user's home.
// name() is "" when either could not be started.
class ManagedScreen {
public:
    explicit ManagedScreen(const std::string &screen, WindowManager manager = WindowManager::Twm,
                           bool start = true);
    // Starts the manager on the screen; false (name() "") when it fails.
    // After hold_at_frame_of(w), it returns once the manager holds the
    // screen's redirection and is about to put window w in its first
    // frame, held there (before the call that reparents w) until let_go(),
    // which returns as start_manager() does otherwise. With `holds` more
    // than 1, let_go() returns once the manager is held again: as soon as
    // a map it asks for has made w viewable in its frame, then (holds
    // above 2) after each of its first holds - 2 moves of that frame; the
    // last let_go() lets it go on.
    // After hold_at_map_of(title) instead, start_manager() returns as it
    // does otherwise; the manager is held once a map it asks for has made
    // the first window of that title it frames (one made later) viewable
    // in its frame, before it handles anything else, and held() returns
    // once it is; let_go() then as after hold_at_frame_of with `holds` 2
    // or more.
    bool start_manager();
    void hold_at_frame_of(Window w, int holds = 1);
    void hold_at_map_of(const std::string &title, int holds = 1);
    bool held();
    bool let_go();
    ~ManagedScreen();
    ManagedScreen(const ManagedScreen &) = delete;
    ManagedScreen &operator=(const ManagedScreen &) = delete;

    const std::string &name() const { return name_; }
    WindowManager manager() const { return manager_; }
    // The manager's process (-1 before it is started), for a test that
    // holds it back (SIGSTOP) while the program asks, then lets it go.
    pid_t manager_pid() const { return wm_; }
    // Why name() is "", for the failure message.
    const std::string &fault() const { return fault_; }

    // What differs from the screen as the manager first managed it, one
    // line each; "" when nothing does. The first call notes that state,
    // once the manager has settled after its start (let go of the window
    // start_manager() framed, fluxbox announced its work area); icewm's
    // work area, announced only once it shows a window, is taken when
    // first seen. Looked at: the windows of other
    // clients shown on the root window (a menu left up, a window the
    // manager does not manage), the windows of other clients
    // the manager manages (WM_STATE), its list of clients, the current
    // desktop and the work area. The pointer, moved by a test's clicks, is
    // put back where it was first (it gives the focus under twm).
    std::string left_over() const;
    // Destroys the windows that `client` (a connection to this screen)
    // made and that stand on the root window or in a frame of the
    // manager's, with all they hold, as the server does when a client
    // goes; the connection stays open (its number is not given to the
    // next client, whose windows would then have the numbers a program's
    // records still hold). Returns what left_over() finds once the manager
    // has let go of them.
    std::string end_windows_of(Display *client) const;

    // The state left_over() compares with.
    struct State {
        std::vector<unsigned long> shown, managed, client_list, desktop, area;
        int pointer_x = 0, pointer_y = 0;
    };

private:
    void stop();
    // Notes why the screen cannot be had and ends it; false.
    bool fail(const std::string &why);
    bool await_first_frame();
    bool await_hold();

    XvfbProcess xvfb_;
    WindowManager manager_;
    pid_t wm_ = -1;
    TempDir dir_;
    std::string name_, fault_;
    mutable State first_;
    mutable bool noted_ = false;
    Window hold_window_ = 0;
    std::string hold_title_;
    int holds_ = 0;                       // the holds still to come or under way
    int held_said_ = -1, held_go_ = -1;   // the test's ends of the pipes to a held manager
    // The base of the manager's resource numbers, and the bits below it.
    unsigned long manager_windows_ = 0, id_mask_ = 0;
};

// The screen ("1024x768x24") under the manager for the tests of one
// program: started on first use and kept until the program ends or
// renew_shared_managed_screen() (a display the toolkit has opened stays
// open while the toolkit holds it). The cases that use it go through a
// SharedScreen (tests/app/shared_screen.h), which hands it on clean.
ManagedScreen &shared_managed_screen(const std::string &screen, WindowManager manager);
// Stops the shared screen of that size and manager; the next
// shared_managed_screen() starts a new one. For a screen a case left in a
// state the next case must not start from.
void renew_shared_managed_screen(const std::string &screen, WindowManager manager);

// twm and openbox, for tests run under each (INSTANTIATE_TEST_SUITE_P with
// ::testing::ValuesIn); gtest names them by window_manager_name.
inline constexpr WindowManager kWindowManagers[] = {WindowManager::Twm, WindowManager::Openbox};
// The managers the tests of where frames land run under: those two, and
// two whose panels leave a work area smaller than the screen.
inline constexpr WindowManager kPlacementManagers[] = {WindowManager::Twm, WindowManager::Openbox,
                                                       WindowManager::Fluxbox, WindowManager::Icewm};
inline void PrintTo(WindowManager manager, std::ostream *out) { *out << window_manager_name(manager); }

// A round trip through the window manager of d's screen: a small unmapped
// window asks to be resized, a request the server passes to the manager,
// and is waited for until the manager has made the change; then destroyed.
// The manager handles requests in the order the server sent them, so once
// it returns the manager has handled every map, move and raise d had sent
// before, and the events it sent back for them are in d's queue. (Framing a
// window costs fluxbox hundreds of round trips of its own, more with every
// window it manages: a probe framed each time made the placement walk a
// wait on fluxbox.) False when no client holds the root window's
// redirection (no manager runs) or no answer comes within a minute.
bool window_manager_round_trip(Display *d);

// The windows just under w, bottom first.
std::vector<Window> child_windows(Display *d, Window w);

// Until settled() holds, asked again after each change of a property of
// the root window; false when no change comes for bound_ms (a bound for a
// manager that never settles, not a wait). settled() may make round trips
// to the server: a change that comes meanwhile is read in with their
// answers, and settled() is asked again at once.
bool until_root_settles(Display *d, const std::function<bool()> &settled, int bound_ms = 60000);

// The state the manager gave a window (WM_STATE); -1 for none.
long wm_state(Display *d, Window w);

// The work area the manager of d's screen announces for the current
// desktop (_NET_WORKAREA at _NET_CURRENT_DESKTOP); the whole screen where
// none is announced.
struct ScreenArea {
    int x, y, width, height;
};
ScreenArea announced_work_area(Display *d);

// Holds a window manager back (SIGSTOP) for the life of the object, so
// that the program's requests reach the server while the manager cannot
// answer them, and lets it go (SIGCONT) at its end. Each manager grabs
// the server while it frames a window or changes its stack; one stopped
// inside such a grab would leave every other client without answers
// until it went on, and a program waiting on a reply would wait for
// ever. While it is held, the connections given are therefore served
// through the manager's grab (XTEST's grab control), as they are when
// the grab has not begun.
class ManagerHold {
public:
    ManagerHold(pid_t manager, std::vector<Display *> clients);
    ~ManagerHold();
    ManagerHold(const ManagerHold &) = delete;
    ManagerHold &operator=(const ManagerHold &) = delete;

private:
    pid_t manager_;
    std::vector<Display *> clients_;
};

}  // namespace ardeno_test
