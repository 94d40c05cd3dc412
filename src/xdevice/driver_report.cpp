// Reports to a driver outside the process. The process owns the socket
// from the moment the variable is taken until it ends.
#include "xdevice/driver_report.h"

#include "base/hooks.h"
#include "base/numscan.h"
#include "draw/screen.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>

namespace {

constexpr char kVariable[] = "ARDENO_REPORT_FD";
int report_fd = -1;

// Reports the socket had no room for, oldest first.
std::deque<std::string> waiting;
constexpr size_t kMaxWaiting = 4096;
void (*notify_waiting)() = nullptr;

bool socket_full(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS; }

// Sends what waits until the socket is full again. A report that cannot go
// for another reason (the reader has gone) is done with too.
void send_waiting()
{
    while (!waiting.empty()) {
        const std::string &text = waiting.front();
        if (send(report_fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && socket_full(errno))
            return;
        waiting.pop_front();
    }
}

// Never waits and never raises SIGPIPE: a report the socket has no room
// for waits its turn behind those already waiting.
void send_report(const char *text, int n)
{
    if (n <= 0)
        return;
    send_waiting();
    const bool queued = !waiting.empty();
    if (queued || (send(report_fd, text, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                   socket_full(errno))) {
        if (waiting.size() < kMaxWaiting)
            waiting.emplace_back(text, static_cast<size_t>(n));
        if (!queued && notify_waiting)
            notify_waiting();
    }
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

int Ard_report_waiting_fd() { return waiting.empty() ? -1 : report_fd; }

void Ard_send_waiting_reports() { send_waiting(); }

void Ard_when_reports_wait(void (*notify)()) { notify_waiting = notify; }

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
    waiting.clear();
    shell_hooks.pointer_grab_seen = report_grab;
}
