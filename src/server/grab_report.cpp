// The pointer grab loops' reports to a driver outside the process (see
// Ard_take_grab_report_fd in server.h). The process owns the socket from
// the moment the variable is taken until it ends.
#include "server/server.h"

#include "base/hooks.h"

#include <X11/Xlib.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>

namespace {

constexpr char kVariable[] = "ARDENO_GRAB_REPORT_FD";
int report_fd = -1;

void report(int kind, unsigned long window, const void *event)
{
    long type = 0, message = 0, datum = 0;
    if (event) {
        const XEvent &ev = *static_cast<const XEvent *>(event);
        type = ev.type;
        if (ev.type == ClientMessage) {
            message = static_cast<long>(ev.xclient.message_type);
            datum = ev.xclient.data.l[0];
        }
    }
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%d %lu %ld %ld %ld", kind, window, type, message, datum);
    // Never waits and never raises SIGPIPE: a reader that lags or went away
    // loses reports, the program goes on.
    send(report_fd, line, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

void Ard_take_grab_report_fd()
{
    const char *value = std::getenv(kVariable);
    if (!value)
        return;
    const std::string text = value;
    unsetenv(kVariable);
    int fd = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (ec != std::errc() || end != text.data() + text.size() || fd <= 2)
        return;
    // Only a socket of the kind a driver hands down; any other descriptor
    // (a file, a terminal, one not open) is left alone.
    int type = 0;
    socklen_t len = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_SEQPACKET)
        return;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    report_fd = fd;
    shell_hooks.pointer_grab_seen = report;
}
