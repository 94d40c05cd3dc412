// X displays for tests that need one.
//
// scripts/test.sh starts four Xvfb servers and names them in ARDENO_XVFB24
// (24-bit TrueColor), ARDENO_XVFB8 (8-bit PseudoColor), ARDENO_XVFB16
// (16-bit TrueColor) and ARDENO_XVFBGRAY (8-bit with a GrayScale default). Run on its own, a
// test program starts its own Xvfb on first use and stops it at exit. DISPLAY
// is never set for the test process itself: headless code must not need it.
#pragma once

#include "support/needs.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace ardeno_test {

// One Xvfb started by a test program.
struct XvfbProcess {
    pid_t pid = -1;     // -1 when none could be started
    std::string name;   // ":N"
};
// Starts an Xvfb of the given screen ("1280x1024x24") with the extra
// arguments, on a display number the server picks and takes itself
// (-displayfd), so programs starting servers side by side never share one.
// Returns once the server has written that number, that is once it accepts
// connections. Each server runs with -noreset: a connection made while the
// last client leaves is not refused by a server reset.
XvfbProcess launch_xvfb(const std::string &screen, const std::vector<std::string> &extra = {});
// Ends an Xvfb this program started (its display `name`, ":N", or "" when
// it never said one) and waits until it has ended. The server notes a
// SIGTERM in a flag that it reads before it sleeps waiting for its
// clients: one that takes the signal after that look and before its
// sleep sleeps on until a client comes (ten minutes, its screen saver's
// time, on an idle screen). So a connection follows the signal, which
// wakes the server, and it ends. One still there half a minute later is
// killed, and said so on standard error. True when the server ended of
// itself (none to end counts so too).
bool stop_xvfb(pid_t pid, const std::string &name);

// The display name for the given depth (24, 16 or 8), or "" when no X
// server can be had (Xvfb not installed). Depth 16 only from ARDENO_XVFB16.
std::string xvfb_display(int depth);
// The GrayScale display of ARDENO_XVFBGRAY, "" when it is not set.
std::string xvfb_grayscale_display();
// An Xvfb of the given depth that only this test program uses (started on
// first use, stopped at exit), for tests that fill the default colour map
// or grab the pointer; "" when none can be started.
std::string xvfb_private_display(int depth);


// Watches `display` from a thread of its own: each time a window titled
// `title` is mapped on the root window (the server's MapNotify), xdotool
// clicks button 1 at root position (x, y); the watch ends once that window
// has gone. The window must be ready for the click when the server maps
// it (its parts mapped before it). One still shown a minute after its
// click fails the running test and is clicked again, so that a modal loop
// waiting for the click cannot wait for ever; with nothing mapped for a
// minute the watch gives up. False when the display cannot be opened.
bool click_while_shown(const std::string &display, const std::string &title, int x, int y);

}  // namespace ardeno_test

// Skips the test when no display can be had; fails it when needs are strict
// (support/needs.h).
#define ARDENO_NEED_DISPLAY(var, depth)                                           \
    ARDENO_NEED_DISPLAY_FROM(var, depth, ::ardeno_test::xvfb_display)
#define ARDENO_NEED_PRIVATE_DISPLAY(var, depth)                                   \
    ARDENO_NEED_DISPLAY_FROM(var, depth, ::ardeno_test::xvfb_private_display)
#define ARDENO_NEED_DISPLAY_FROM(var, depth, find)                                \
    std::string var = find(depth);                                               \
    if (var.empty())                                                             \
        ARDENO_MISSING("an X display of depth " << (depth))
