// A screen with a window manager, for the tests of where the program's
// windows land once a manager puts its frames (title bar, borders) around
// them.
//
// The manager is twm, set to decorate every window, dialogs included, and
// to keep the position a program asks for (the program places its windows
// itself). A twm frame announces no extents: the program learns its size
// from the frame window.
#pragma once

#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>

namespace ardeno_test {

// An Xvfb of the given screen ("1024x768x24") that only this test uses,
// with twm running on it; both stopped when the object goes. The
// constructor returns once twm manages the screen (a window mapped there
// has been put in a frame). name() is "" when either could not be started.
class ManagedScreen {
public:
    explicit ManagedScreen(const std::string &screen);
    ~ManagedScreen();
    ManagedScreen(const ManagedScreen &) = delete;
    ManagedScreen &operator=(const ManagedScreen &) = delete;

    const std::string &name() const { return name_; }
    // Why name() is "", for the failure message.
    const std::string &fault() const { return fault_; }

private:
    void stop();

    XvfbProcess xvfb_;
    pid_t wm_ = -1;
    TempDir dir_;
    std::string name_, fault_;
};

// A round trip through the window manager of d's screen: a small window is
// mapped there and waited for until the manager has put it in a frame, then
// destroyed. The manager handles requests in the order the server sent them,
// so once it returns the manager has handled every map, move and raise d had
// sent before, and the events it sent back for them are in d's queue after
// an XSync. False when the manager did not frame the window within a minute
// (it is not running).
bool window_manager_round_trip(Display *d);

}  // namespace ardeno_test
