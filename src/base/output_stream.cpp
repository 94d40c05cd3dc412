// The process's standard output and error as streams that never wait:
// glibc's stdout and stderr are replaced by cookie streams whose write
// goes through Ard_write_now and counts what it could not write.
#include "base/output_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One stream's destination; stdout and stderr share one when both
// descriptors lead to the same file, so that one count covers both.
struct Channel {
    int fd = -1;
    bool socket = false;
    unsigned long dropped = 0;  // messages not written since the last one that was
    bool cut = false;           // the last write stopped inside a message
};

Channel channels[2];
const char *program_name = "";

bool is_socket(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Sends without waiting; MSG_NOSIGNAL keeps SIGPIPE away. `*written`
// counts the bytes sent.
bool send_now(int fd, const char *text, size_t n, size_t *written)
{
    while (n > 0) {
        const ssize_t k = send(fd, text, n, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        text += k;
        n -= static_cast<size_t>(k);
        *written += static_cast<size_t>(k);
    }
    return true;
}

// Writes while poll says the stream takes data, PIPE_BUF bytes at a time,
// with SIGPIPE held back.
bool write_when_ready(int fd, const char *text, size_t n, size_t *written)
{
    const HeldPipeSignal held;
    while (n > 0) {
        pollfd p{fd, POLLOUT, 0};
        const int r = poll(&p, 1, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r != 1 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) || !(p.revents & POLLOUT))
            break;
        const ssize_t k = write(fd, text, std::min<size_t>(n, PIPE_BUF));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;
        text += k;
        n -= static_cast<size_t>(k);
        *written += static_cast<size_t>(k);
    }
    return n == 0;
}

// errno is kept: a message never changes what the code around it sees.
bool write_now(int fd, bool socket, const char *text, size_t n, size_t *written)
{
    const int saved = errno;
    const bool whole = socket ? send_now(fd, text, n, written) : write_when_ready(fd, text, n, written);
    errno = saved;
    return whole;
}

// The cookie stream's write: stdio is always told that everything was
// written, so that a dropped message never stays in its buffer.
ssize_t channel_write(void *cookie, const char *text, size_t n)
{
    Channel &c = *static_cast<Channel *>(cookie);
    size_t written = 0;
    if (c.dropped > 0) {
        char notice[160];
        const int k = std::snprintf(notice, sizeof notice,
                                    "%s%s : %lu messages dropped, the stream was not taking them\n",
                                    c.cut ? "\n" : "", program_name, c.dropped);
        const size_t len = std::min(static_cast<size_t>(std::max(k, 0)), sizeof notice - 1);
        if (!write_now(c.fd, c.socket, notice, len, &written)) {
            c.cut = c.cut || written > 0;
            ++c.dropped;
            return static_cast<ssize_t>(n);
        }
        c.dropped = 0;
        c.cut = false;
    }
    written = 0;
    if (!write_now(c.fd, c.socket, text, n, &written)) {
        ++c.dropped;
        c.cut = written > 0;
    }
    return static_cast<ssize_t>(n);
}

int channel_close(void *) { return 0; }

bool same_file(int a, int b)
{
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

HeldPipeSignal::HeldPipeSignal()
{
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &saved_);
}

HeldPipeSignal::~HeldPipeSignal()
{
    const int err = errno;
    if (!sigismember(&saved_, SIGPIPE)) {
        // A SIGPIPE raised by the writes is taken before the mask goes.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        const timespec now{0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    errno = err;
}

bool Ard_write_now(int fd, const char *text, size_t n)
{
    size_t written = 0;
    const int saved = errno;
    const bool socket = is_socket(fd);
    errno = saved;
    return write_now(fd, socket, text, n, &written);
}

bool Ard_write_whole(int fd, const char *text, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        text += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

void Ard_output_never_waits(const char *program)
{
    program_name = program ? program : "";
    std::fflush(stdout);
    std::fflush(stderr);
    channels[0].fd = 1;
    channels[1].fd = 2;
    for (Channel &c : channels)
        c.socket = is_socket(c.fd);
    Channel *error_channel = same_file(1, 2) ? &channels[0] : &channels[1];
    const cookie_io_functions_t io{nullptr, channel_write, nullptr, channel_close};
    if (std::FILE *out = fopencookie(&channels[0], "w", io)) {
        std::setvbuf(out, nullptr, _IOLBF, BUFSIZ);
        stdout = out;
    }
    if (std::FILE *err = fopencookie(error_channel, "w", io)) {
        std::setvbuf(err, nullptr, _IONBF, 0);
        stderr = err;
    }
}
