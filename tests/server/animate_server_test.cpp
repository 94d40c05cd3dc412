// Request 48 against a running Ardeno_ob on a display of its own: the
// animation starts from the main loop once no request is waiting, only on
// the current window, shows one curve at a time, and an exit request sent
// while it runs still ends the server in order.
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ardeno_ob started with this test as its client on loopback.
class Server {
public:
    explicit Server(const std::string &display)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (bind(listener_, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr *>(&sa), &len) != 0)
            return;
        std::vector<std::string> argv{ardeno_test::server_path(), std::to_string(ntohs(sa.sin_port)), "127.0.0.1"};
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
                env.push_back(*e);
        env.push_back("HOME=" + home_.path());
        env.push_back("DISPLAY=" + display);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, out[1], 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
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
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Server()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {conn_, listener_, out_})
            if (fd >= 0)
                close(fd);
    }

    bool accept_server()
    {
        for (int waited = 0; waited < 600 && pid_ > 0; ++waited) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                conn_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                return conn_ >= 0;
            }
            collect_output();
        }
        return false;
    }

    bool send(int32_t command, const std::vector<NetField> &fields = {})
    {
        NetFrame f;
        f.command = command;
        init_trame(&f);
        for (const NetField &x : fields)
            f.field[f.nfield++] = x;
        return send_trame(conn_, &f) == 1;
    }

    // One frame within 30 s: its command, field count and first integer.
    bool receive(int32_t *command, int *nfield, int32_t *first_int = nullptr)
    {
        pollfd p{conn_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return false;
        NetFrame f;
        f.command = 0;
        if (!read_trame(conn_, &f))
            return false;
        *command = f.command;
        *nfield = f.nfield;
        if (first_int && f.nfield > 0 && f.field[0].type == NET_INT)
            std::memcpy(first_int, f.field[0].data, 4);
        free_trame(&f);
        return true;
    }

    // Every request sent before it has been read once the flow-control
    // query is answered with 1 (asked again while earlier ones wait).
    bool caught_up()
    {
        for (int i = 0; i < 100; ++i) {
            int32_t command = 0, count = -1;
            int nfield = 0;
            if (!send(NET_WAITINGFRAME) || !receive(&command, &nfield, &count) || command != NET_WAITINGFRAME)
                return false;
            if (count == 1)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    bool connection_closed()
    {
        pollfd p{conn_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return false;
        char c;
        return recv(conn_, &c, 1, 0) == 0;
    }

    int wait_exit()
    {
        for (int waited = 0; waited < 300 && !exited_; ++waited) {
            collect_output();
            if (waitpid(pid_, &status_, WNOHANG) == pid_)
                exited_ = true;
            else
                std::this_thread::sleep_for(100ms);
        }
        if (!exited_)
            return -1;
        collect_output();
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    const std::string &output()
    {
        collect_output();
        return output_;
    }

private:
    void collect_output()
    {
        char buf[4096];
        for (;;) {
            const ssize_t k = read(out_, buf, sizeof buf);
            if (k <= 0)
                break;
            output_.append(buf, static_cast<size_t>(k));
        }
    }

    ardeno_test::TempDir home_;
    int listener_ = -1, conn_ = -1, out_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string output_;
};

// The fields of one request; copies share the data.
class Fields {
public:
    Fields &i(int32_t v) { return add(NET_INT, &v, 1, 4); }
    Fields &floats(const std::vector<float> &v) { return add(NET_FLOAT, v.data(), v.size(), 4); }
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

// A three-point data curve of line width 2 and colour index `colour` into
// the window, a tent at height `level`.
Fields tent(int window, int colour, float level)
{
    return Fields().i(window).i(-1).i(0).i(3).i(200 + colour).i(0).floats({1, 2, 3})
        .floats({level, level + 0.5f, level}).i(0).i(1);
}

// The plot windows' shells on the display.
std::vector<Window> plot_shells(const std::string &disp)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = disp;
    const auto r = ardeno_test::run({"xdotool", "search", "--onlyvisible", "--name", "^Ardeno_plot_window$"}, opt);
    std::vector<Window> ids;
    std::istringstream in(r.out);
    for (unsigned long id; in >> id;)
        ids.push_back(id);
    return ids;
}

using Colours = std::set<unsigned long>;

// The curve colours (blue, magenta, green; forest, sienna, coral) that a
// window shows.
Colours curve_colours(Display *d, Window w)
{
    Colours out;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return out;
    XImage *image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            static const Colours curves{0x0000FF, 0xFF00FF, 0x00FF00, 0x509F69, 0x96522D, 0xFF7256};
            if (curves.count(p & 0xFFFFFF))
                out.insert(p & 0xFFFFFF);
        }
    XDestroyImage(image);
    return out;
}

}  // namespace

TEST(AnimateServer, CurrentWindowAnimatesWhenIdleAndAnExitStillEndsInOrder)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, 24);
    std::unique_ptr<Display, int (*)(Display *)> x(XOpenDisplay(disp.c_str()), XCloseDisplay);
    ASSERT_TRUE(x) << disp;
    Server s(disp);
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));

    // Window 1: blue, magenta and green (colour indices 1, 2, 4); window 2:
    // forest, sienna and coral (5, 6, 8).
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(s.send(NET_DATA, tent(1, std::vector<int>{1, 2, 4}[size_t(k)], float(k + 1))));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(s.send(NET_DATA, tent(2, std::vector<int>{5, 6, 8}[size_t(k)], float(k + 1))));
    for (int w : {1, 2})
        ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(w).i(0)));
    ASSERT_TRUE(s.caught_up()) << s.output();

    // Which shell is which, by their colours once both are drawn.
    Window one = 0, two = 0;
    Colours all_one, all_two;
    const auto deadline = Clock::now() + 30s;
    std::ostringstream seen;
    while ((!one || !two) && Clock::now() < deadline) {
        seen.str("");
        // Side by side, so that neither covers the other.
        int left = 0;
        for (Window w : plot_shells(disp)) {
            XMoveWindow(x.get(), w, left, 0);
            left += 640;
        }
        XSync(x.get(), False);
        for (Window w : plot_shells(disp)) {
            const Colours c = curve_colours(x.get(), w);
            seen << w << ":";
            for (unsigned long v : c)
                seen << " " << std::hex << v << std::dec;
            seen << "\n";
            if (c.size() == 3 && !two && one != w && c.count(0x509F69)) {
                two = w;
                all_two = c;
            } else if (c.size() == 3 && !one && c.count(0x0000FF)) {
                one = w;
                all_one = c;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(one && two) << seen.str() << s.output();

    // 48 for window 1 (pause 10, step 1), then a request for window 2,
    // which becomes current: with the queue empty nothing animates.
    ASSERT_TRUE(s.send(NET_ANIMATE, Fields().i(1).i(10).i(1)));
    ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(2).i(0)));
    ASSERT_TRUE(s.caught_up());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(curve_colours(x.get(), one), all_one) << i;
        std::this_thread::sleep_for(50ms);
    }

    // Window 1 current again: its curves come one at a time; window 2
    // keeps all of its own.
    ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(1).i(0)));
    Colours alone;
    bool started = false;
    const auto until = Clock::now() + 60s;
    while (alone.size() < 3 && Clock::now() < until) {
        const Colours c = curve_colours(x.get(), one);
        started = started || c.size() <= 1;
        if (started)
            EXPECT_LE(c.size(), 1u);
        if (c.size() == 1)
            alone.insert(*c.begin());
        EXPECT_EQ(curve_colours(x.get(), two), all_two);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(alone, all_one) << s.output();

    // An exit request while it runs: the end frame, the connection closed,
    // status 255.
    ASSERT_TRUE(s.send(NET_EXIT));
    int32_t command = 0;
    int nfield = -1;
    ASSERT_TRUE(s.receive(&command, &nfield)) << s.output();
    EXPECT_EQ(command, NET_ENDDIALOG);
    EXPECT_EQ(nfield, 0);
    EXPECT_TRUE(s.connection_closed());
    EXPECT_EQ(s.wait_exit(), 255) << s.output();
}
