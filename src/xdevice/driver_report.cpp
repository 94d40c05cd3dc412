// Reports to a driver outside the process. The process owns the socket
// from the moment the variable is taken until it ends.
#include "xdevice/driver_report.h"

#include "base/hooks.h"
#include "base/numscan.h"
#include "draw/screen.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>

namespace {

constexpr char kVariable[] = "ARDENO_REPORT_FD";
int report_fd = -1;

// Never waits and never raises SIGPIPE: a reader that lags or went away
// loses reports, the program goes on.
void send_report(const char *text, int n)
{
    if (n > 0)
        send(report_fd, text, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void report_grab(int kind, unsigned long window, const void *event)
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
    send_report(line, std::snprintf(line, sizeof line, "grab %d %lu %ld %ld %ld", kind, window, type, message, datum));
}

}  // namespace

void Ard_report_idle(long count)
{
    if (report_fd < 0)
        return;
    // A window of this program that nobody sees, for the driver to send an
    // event to; what the frames drew is on the screen before the driver
    // hears of it.
    static Window nudge = 0;
    if (display) {
        if (!nudge)
            nudge = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSync(display, False);
        // The round trip brought the events of what was asked before it
        // (the Expose of a window just mapped): the loop handles them and
        // comes back here.
        if (XPending(display))
            return;
    }
    char line[64];
    send_report(line, std::snprintf(line, sizeof line, "idle %ld %lu", count, nudge));
}

void Ard_take_report_fd()
{
    const char *value = std::getenv(kVariable);
    if (!value)
        return;
    const std::string text = value;
    unsetenv(kVariable);
    // Digits alone: no blank, no sign.
    int fd = -1;
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return;
    const ScanResult scanned = scan_number(text.data(), text.data() + text.size(), fd);
    if (!scanned.ok() || scanned.end != text.data() + text.size() || fd <= 2)
        return;
    // Only a socket of the kind a driver hands down; any other descriptor
    // (a file, a terminal, one not open) is left alone.
    int type = 0;
    socklen_t len = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_SEQPACKET)
        return;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    report_fd = fd;
    shell_hooks.pointer_grab_seen = report_grab;
}
