// A driver's report socket (xdevice/driver_report.h) handed to this
// process itself, for tests of what the program's loops do with reports
// the socket has no room for.
#pragma once

#include <gtest/gtest.h>

#include "base/hooks.h"
#include "support/foreign_windows.h"
#include "xdevice/driver_report.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ardeno_test {

// A pair of packet sockets, the program's end taken as this process's
// report socket: the grab loops report to it while the object lives. The
// program's end stays open afterwards (the process keeps its number, so a
// later report, an idle pass say, cannot reach a descriptor opened under
// it); with the reader's end closed, such a report fails at once and is
// done with.
class OwnReports {
public:
    OwnReports()
    {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_) != 0)
            return;
        setenv("ARDENO_REPORT_FD", std::to_string(fds_[1]).c_str(), 1);
        Ard_take_report_fd();
        taken_ = shell_hooks.pointer_grab_seen != saved_;
    }
    ~OwnReports()
    {
        shell_hooks.pointer_grab_seen = saved_;
        close_reader();
    }
    OwnReports(const OwnReports &) = delete;
    OwnReports &operator=(const OwnReports &) = delete;

    bool taken() const { return taken_; }

    // Reports a burst of `count` grab events (client messages whose datum
    // counts from 1), as a grab loop reports what it reads.
    static void report_burst(int count)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.message_type = 5;
        for (int k = 1; k <= count; ++k) {
            ev.xclient.data.l[0] = k;
            shell_hooks.pointer_grab_seen(1, 78, &ev);
        }
    }
    // The reports of a grab loop that read `count` client messages of
    // type 5 to `window`, whose datum counts from 1 (what report_burst(count)
    // sends), in order.
    static std::vector<std::string> burst(int count, unsigned long window = 78)
    {
        std::vector<std::string> lines;
        for (int k = 1; k <= count; ++k)
            lines.push_back("grab 1 " + std::to_string(window) + " 33 5 " + std::to_string(k));
        return lines;
    }

    // Reads reports until `count` have come, or none came for ten seconds
    // (the program sent no more: a fault).
    std::vector<std::string> read(size_t count) const
    {
        std::vector<std::string> got;
        while (got.size() < count) {
            pollfd p{fds_[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0 || !receive(0, &got))
                break;
        }
        return got;
    }
    // The reports the socket holds now, added to *got.
    void drain(std::vector<std::string> *got) const
    {
        while (receive(MSG_DONTWAIT, got)) {
        }
    }
    // As a driver in a thread of its own does while a loop of this process
    // waits for its next event: reads `count` reports (see read), then
    // sends `window` of `display_name` a client message of type `wake`
    // (from a connection of its own) to end the wait.
    std::vector<std::string> read_then_wake(size_t count, const std::string &display_name, Window window,
                                            Atom wake) const
    {
        std::vector<std::string> got = read(count);
        if (Display *own = XOpenDisplay(display_name.c_str())) {
            send_client_message(own, window, wake);
            XCloseDisplay(own);
        }
        return got;
    }
    // The driver has gone.
    void close_reader()
    {
        if (fds_[0] >= 0)
            close(fds_[0]);
        fds_[0] = -1;
    }

private:
    bool receive(int flags, std::vector<std::string> *got) const
    {
        char text[128];
        const ssize_t n = recv(fds_[0], text, sizeof text, flags);
        if (n <= 0)
            return false;
        got->emplace_back(text, static_cast<size_t>(n));
        return true;
    }

    int fds_[2] = {-1, -1};
    decltype(shell_hooks.pointer_grab_seen) saved_ = shell_hooks.pointer_grab_seen;
    bool taken_ = false;
};

}  // namespace ardeno_test
