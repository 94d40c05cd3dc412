// A run of Ardeno_ob with the test as its client over loopback, the fields
// of a request, and the flow-control query the tests synchronise on.
#pragma once

#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "support/process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

extern char **environ;

namespace server_test {

using namespace std::chrono_literals;

// Sends one frame of these fields on fd; true when it went out whole.
inline bool send_frame(int fd, int32_t command, const std::vector<NetField> &fields = {})
{
    NetFrame f;
    f.command = command;
    init_trame(&f);
    for (const NetField &x : fields)
        f.field[f.nfield++] = x;
    return send_trame(fd, &f) == 1;
}

// Reads one frame from fd, waiting at most timeout_ms for it to start,
// and hands it to look before its fields are freed; false when none came.
template <class Look>
bool receive_frame(int fd, int32_t *command, Look look, int timeout_ms = 30000)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0)
        return false;
    NetFrame f;
    f.command = 0;
    if (!read_trame(fd, &f))
        return false;
    *command = f.command;
    look(f);
    free_trame(&f);
    return true;
}

// One run of Ardeno_ob with this test as its client.
class ServerRun {
public:
    // args come after the program name; "PORT" is replaced by the port.
    // The server runs in cwd when one is given. With with_reports, it
    // reports to reports() (Ard_take_report_fd).
    ServerRun(std::vector<std::string> args, const std::string &display = "", const std::string &cwd = "",
              bool with_reports = false)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (bind(listener_, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr *>(&sa), &len) != 0) {
            ADD_FAILURE() << "cannot listen: " << std::strerror(errno);
            return;
        }
        const std::string port = std::to_string(ntohs(sa.sin_port));

        std::vector<std::string> argv{ardeno_test::server_path()};
        for (auto &a : args)
            argv.push_back(a == "PORT" ? port : a);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
                env.push_back(*e);
        env.push_back("HOME=" + home_.path());
        if (!display.empty())
            env.push_back("DISPLAY=" + display);
        display_name_ = display;

        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, out[1], 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        int reports[2] = {-1, -1};
        if (with_reports) {
            if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, reports) == 0) {
                // The server's end under a number of its own, which the
                // copy leaves open across the start.
                const int at = reports[1] == 3 ? 4 : 3;
                posix_spawn_file_actions_adddup2(&fa, reports[1], at);
                env.push_back("ARDENO_REPORT_FD=" + std::to_string(at));
                reports_ = reports[0];
            } else {
                ADD_FAILURE() << "no socket for the reports: " << std::strerror(errno);
            }
        }
        if (!cwd.empty())
            posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
        std::vector<char *> av, ev;
        for (auto &a : argv)
            av.push_back(a.data());
        av.push_back(nullptr);
        for (auto &e : env)
            ev.push_back(e.data());
        ev.push_back(nullptr);
        if (posix_spawn(&pid_, av[0], &fa, nullptr, av.data(), ev.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        if (reports[1] >= 0)
            close(reports[1]);
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        EXPECT_GT(pid_, 0);
    }

    ~ServerRun()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {conn_, listener_, out_, reports_, pidfd_})
            if (fd >= 0)
                close(fd);
    }

    // Accepts the server's connection; false when the server ended before
    // connecting, or after 60 s without either.
    bool accept_server()
    {
        if (pid_ <= 0)
            return false;
        pollfd p[2] = {{listener_, POLLIN, 0}, {ended_fd(), POLLIN, 0}};
        while (poll(p, 2, 60000) < 0 && errno == EINTR) {
        }
        collect_output();
        if (p[0].revents & POLLIN) {
            conn_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            return conn_ >= 0;
        }
        if (waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return false;
    }

    bool send(int32_t command, std::vector<NetField> fields = {})
    {
        ++frames_sent_;
        return send_frame(conn_, command, fields);
    }

    // Sends the frames in one write, so that they reach the server together:
    // it reads them one after the other without an idle pass between them.
    bool send_together(const std::vector<std::pair<int32_t, std::vector<NetField>>> &frames)
    {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
            return false;
        bool ok = true;
        for (const auto &[command, fields] : frames)
            ok = ok && send_frame(sv[0], command, fields);
        shutdown(sv[0], SHUT_WR);
        std::string bytes;
        char buf[4096];
        for (ssize_t k; ok && (k = read(sv[1], buf, sizeof buf)) > 0;)
            bytes.append(buf, static_cast<size_t>(k));
        close(sv[0]);
        close(sv[1]);
        frames_sent_ += static_cast<long>(frames.size());
        return ok && send_raw(bytes);
    }

    bool send_raw(const std::string &bytes)
    {
        return ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Reads one frame, waiting at most 30 s for it to start. Its fields are
    // freed; the command, the field count and the first integer are kept.
    bool receive(int32_t *command, int *nfield = nullptr, int32_t *first_int = nullptr)
    {
        return receive_with(command, [&](const NetFrame &f) {
            if (nfield)
                *nfield = f.nfield;
            if (first_int && f.nfield > 0 && f.field[0].type == NET_INT)
                std::memcpy(first_int, f.field[0].data, 4);
        });
    }

    // The same with the values of its float fields (the first element of
    // each).
    bool receive_floats(int32_t *command, std::vector<float> *values)
    {
        values->clear();
        return receive_with(command, [&](const NetFrame &f) {
            for (int k = 0; k < f.nfield; ++k)
                if (f.field[k].type == NET_FLOAT)
                    values->push_back(*static_cast<const float *>(f.field[k].data));
        });
    }

    // Reads one frame (waiting at most 30 s for it to start) and hands it to
    // look before its fields are freed.
    template <class Look>
    bool receive_with(int32_t *command, Look look)
    {
        return receive_frame(conn_, command, look);
    }

    // True when the server has closed its end (within 30 s).
    bool connection_closed()
    {
        pollfd p{conn_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return false;
        char c;
        return recv(conn_, &c, 1, 0) == 0;
    }

    void close_connection()
    {
        close(conn_);
        conn_ = -1;
    }

    // Exit status, or -1 when the server is still running after 30 s (it is
    // then killed).
    int wait_exit()
    {
        if (!exited_) {
            pollfd p{ended_fd(), POLLIN, 0};
            while (poll(&p, 1, 30000) < 0 && errno == EINTR) {
            }
            if (waitpid(pid_, &status_, WNOHANG) == pid_)
                exited_ = true;
        }
        if (!exited_)
            return -1;
        collect_output();
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    void signal(int sig) { kill(pid_, sig); }
    int connection() const { return conn_; }
    pid_t pid() const { return pid_; }
    int reports() const { return reports_; }

    // Waits for the server's report that it has been idle with every frame
    // sent so far read and drawn; false when none came within 60 s. Each
    // call takes a report of its own, so that a later call sees a later
    // idle pass. Since the server looks for idle work after an X event
    // only, the call first sends one to the window the server named.
    bool wait_idle()
    {
        bool nudged = nudge();
        for (;;) {
            pollfd p{reports_, POLLIN, 0};
            if (reports_ < 0 || poll(&p, 1, 60000) <= 0)
                return false;
            char text[64] = {};
            const ssize_t n = recv(reports_, text, sizeof text - 1, 0);
            if (n <= 0)
                return false;
            long frames = -1;
            unsigned long window = 0;
            if (std::sscanf(text, "idle %ld %lu", &frames, &window) != 2)
                continue;
            if (window && !nudge_display_ && !display_name_.empty())
                nudge_display_.reset(XOpenDisplay(display_name_.c_str()));
            nudge_window_ = window;
            if (frames >= frames_sent_)
                return true;
            if (!nudged)
                nudged = nudge();
        }
    }

    const std::string &output()
    {
        collect_output();
        return output_;
    }

private:
    // Sends an event to the server's window for idle reports; false while
    // that window is not known.
    bool nudge()
    {
        if (!nudge_window_ || !nudge_display_)
            return false;
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = nudge_window_;
        ev.xclient.message_type = XInternAtom(nudge_display_.get(), "_ARDENO_IDLE_NUDGE", False);
        ev.xclient.format = 32;
        XSendEvent(nudge_display_.get(), nudge_window_, False, 0, &ev);
        XFlush(nudge_display_.get());
        return true;
    }

    // A descriptor that becomes readable when the server process ends.
    int ended_fd()
    {
        if (pidfd_ < 0)
            pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        return pidfd_;
    }

    void collect_output()
    {
        char buf[4096];
        for (;;) {
            ssize_t k = read(out_, buf, sizeof buf);
            if (k <= 0)
                break;
            output_.append(buf, static_cast<size_t>(k));
        }
    }

    ardeno_test::TempDir home_;
    int listener_ = -1, conn_ = -1, out_ = -1, reports_ = -1, pidfd_ = -1;
    long frames_sent_ = 0;
    std::string display_name_;
    struct CloseDisplay {
        void operator()(Display *d) const { XCloseDisplay(d); }
    };
    std::unique_ptr<Display, CloseDisplay> nudge_display_;
    Window nudge_window_ = 0;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string output_;
};

// The fields of one request; copies share the data.
class Fields {
public:
    Fields &i(int32_t v) { return add(NET_INT, &v, 1, 4); }
    Fields &f(float v) { return add(NET_FLOAT, &v, 1, 4); }
    Fields &ints(const std::vector<int32_t> &v) { return add(NET_INT, v.data(), v.size(), 4); }
    Fields &floats(const std::vector<float> &v) { return add(NET_FLOAT, v.data(), v.size(), 4); }
    Fields &shorts(const std::vector<int16_t> &v) { return add(NET_SHORT, v.data(), v.size(), 2); }
    Fields &t(const std::string &s) { return add(NET_TEXT, s.c_str(), s.size() + 1, 1); }
    Fields &bytes(const std::vector<uint8_t> &v) { return add(NET_TEXT, v.data(), v.size(), 1); }
    Fields &cells(const std::vector<NetColorCell> &v) { return add(NET_XCOLOR, v.data(), v.size(), 12); }
    operator std::vector<NetField>() const { return fields_; }

private:
    Fields &add(uint8_t type, const void *data, size_t count, size_t size)
    {
        store_->emplace_back(static_cast<const char *>(data), static_cast<const char *>(data) + count * size);
        fields_.push_back(NetField{type, static_cast<int32_t>(count), store_->back().data()});
        return *this;
    }
    std::shared_ptr<std::deque<std::vector<char>>> store_ = std::make_shared<std::deque<std::vector<char>>>();
    std::vector<NetField> fields_;
};

// Asks the flow-control query and returns the count the server reports.
inline int32_t waiting_frames(ServerRun &s)
{
    int32_t command = 0, value = -1;
    int nfield = 0;
    EXPECT_TRUE(s.send(NET_WAITINGFRAME));
    EXPECT_TRUE(s.receive(&command, &nfield, &value));
    EXPECT_EQ(command, NET_WAITINGFRAME);
    EXPECT_EQ(nfield, 1);
    return value;
}

// After an ending request or a broken stream: the end frame 102, the
// connection closed, exit status 255.
inline void expect_orderly_end(ServerRun &s)
{
    int32_t command = 0;
    int nfield = -1;
    ASSERT_TRUE(s.receive(&command, &nfield)) << s.output();
    EXPECT_EQ(command, NET_ENDDIALOG);
    EXPECT_EQ(nfield, 0);
    EXPECT_TRUE(s.connection_closed());
    EXPECT_EQ(s.wait_exit(), 255) << s.output();
}

// With a display, the server reads a request when the toolkit hands it over,
// so a query may find the previous request still in progress (a frame
// served inside another's event pumping): asks again, one round trip after
// the other, until only the query itself is counted (a bound of 60 s for a
// request that never ends), and returns the last count.
inline int32_t frames_after_catching_up(ServerRun &s)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int32_t count = waiting_frames(s);
    while (count > 1 && std::chrono::steady_clock::now() < give_up)
        count = waiting_frames(s);
    return count;
}

// Looks at ready() after each idle pass of a server run with its reports,
// from the pass that follows every frame sent so far, until it holds; false
// when it still does not hold once the server stops reporting idle passes
// (none for 60 s).
template <class Ready>
bool when_idle(ServerRun &s, const Ready &ready)
{
    while (s.wait_idle())
        if (ready())
            return true;
    return false;
}

}  // namespace server_test
