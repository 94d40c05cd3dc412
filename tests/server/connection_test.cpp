// The server's end of the connection, run in this process against a client
// listening on loopback: the socket sends without delay, and a client that
// stops in the middle of a frame makes the server leave through its exit
// path with the reason instead of waiting in a read for ever.
#include <gtest/gtest.h>

#include "base/hooks.h"
#include "base/variant.h"
#include "xdevice/driver_report.h"
#include "server/server.h"
#include "frame_clock.h"
#include "support/report_socket.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

// A client listening on loopback, and the server's connection to it.
class Client {
public:
    Client()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (bind(listener_, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0 && listen(listener_, 1) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr *>(&sa), &len) == 0)
            port_ = std::to_string(ntohs(sa.sin_port));
    }
    ~Client()
    {
        close_socket(0);
        net_frame_timeout_ms = 0;
        for (int fd : {conn_, listener_})
            if (fd >= 0)
                close(fd);
    }

    // Runs the headless server's connection and accepts it.
    bool connect_server()
    {
        std::string program = "Ardeno_ob", option = "-NODISPLAY2", host = "127.0.0.1";
        char *argv[] = {program.data(), option.data(), port_.data(), host.data(), nullptr};
        if (port_.empty() || !NODISPto_server_connection(4, argv))
            return false;
        conn_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return conn_ >= 0;
    }

    bool send_raw(const std::string &bytes)
    {
        return send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    int connection() const { return conn_; }

private:
    int listener_ = -1, conn_ = -1;
    std::string port_;
};

std::string native_i32(int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }

// The command of the next frame the client receives; -1 when none came
// within 30 s (a bound for a server that never answers) or it cannot be
// read.
int next_command(int fd)
{
    pollfd p{fd, POLLIN, 0};
    NetFrame f;
    f.command = 0;
    if (poll(&p, 1, 30000) <= 0 || !read_trame(fd, &f))
        return -1;
    const int command = f.command;
    free_trame(&f);
    return command;
}

// A command of no request, which the server's end sends as a marker.
constexpr int32_t kMarker = 4242;

// What the server had sent the client so far, if anything: the server's
// end (in this process) sends a marker frame, and the client reads up to
// it. The command of the first frame the client receives, kMarker when
// nothing came before the marker.
int first_command_before_marker(const Client &c)
{
    NetFrame marker;
    marker.command = kMarker;
    marker.nfield = 0;
    if (send_trame(0, &marker) != 1)
        return -1;
    return next_command(c.connection());
}

}  // namespace

TEST(ServerConnection, SendsWithoutDelayAndBoundsTheClientsSilence)
{
    Client c;
    ASSERT_TRUE(c.connect_server());
    int on = 0;
    socklen_t len = sizeof on;
    ASSERT_EQ(getsockopt(main_socket, IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
    EXPECT_NE(on, 0);
    EXPECT_EQ(net_frame_timeout_ms, 30000);
}

// A client that stops inside a frame, or that sends a byte now and then
// (each well inside the time-out) without finishing it: the server leaves
// through the exit path once the time-out has passed since the frame's
// first byte. The client's bytes after the first keep to the test's own
// clock, which the server's waits go through.
TEST(ServerConnection, ClientSilentOrDrippingInsideAFrameEndsServerThroughExitPath)
{
    const std::string dripped =
        native_i32(NET_WAITINGFRAME) + native_i32(1) + std::string(1, NET_TEXT) + native_i32(400) + std::string(400, 'd');
    struct Case {
        const char *name;
        std::string first;                          // sent before the server reads
        std::vector<server_test::FrameClock::Step> later;  // sent while it waits
    };
    const Case cases[] = {
        {"half a command word", native_i32(NET_DATA).substr(0, 2), {}},
        {"a field's payload cut",
         native_i32(NET_DATA) + native_i32(2) + std::string(1, NET_INT) + native_i32(3) + native_i32(1), {}},
        {"a byte every 10 ms", dripped.substr(0, 1), server_test::FrameClock::drip(dripped.substr(1), 10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Client client;
        ASSERT_TRUE(client.connect_server());
        net_frame_timeout_ms = 200;
        ASSERT_TRUE(client.send_raw(c.first));
        server_test::FrameClock clock(client.connection(), c.later);
        EXPECT_EXIT(
            {
                dup2(2, 1);
                alarm(120);  // a server that still waits is killed, and the test fails
                Ard_serve_one_frame();
            },
            testing::ExitedWithCode(255),
            "Ardeno_ob : connection to the client ended \\(the peer did not finish a frame in time\\)");
    }
}

TEST(ServerConnection, LaunchTokenLeavesTheEnvironmentAndIsTheFirstFrame)
{
    const char token[] = "00112233445566778899aabbccddeeff";
    setenv("ARDENO_LAUNCH_TOKEN", token, 1);
    Ard_take_launch_token();
    EXPECT_EQ(getenv("ARDENO_LAUNCH_TOKEN"), nullptr) << "a program the server starts would see it";

    {
        Client c;
        ASSERT_TRUE(c.connect_server());
        NetFrame f;
        f.command = 0;
        pollfd p{c.connection(), POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 30000), 1);
        ASSERT_NE(read_trame(c.connection(), &f), 0);
        EXPECT_EQ(f.command, NET_HELLO);
        EXPECT_EQ(f.nfield, 1);
        char text[65];
        EXPECT_EQ(net_copy_text(&f, 0, text, sizeof text), 33);
        EXPECT_STREQ(text, token);
        free_trame(&f);
    }

    // Without a token (not started by the library, or already used) the
    // server sends nothing first.
    Client d;
    ASSERT_TRUE(d.connect_server());
    EXPECT_EQ(first_command_before_marker(d), kMarker);
}

TEST(ServerConnection, HeldInputWaitsInTheSocketAndIsServedInOrderAfterwards)
{
    Client c;
    ASSERT_TRUE(c.connect_server());
    const std::string query = native_i32(NET_WAITINGFRAME) + native_i32(0);
    ASSERT_TRUE(c.send_raw(query + query));
    {
        SocketInputHold outer;
        {
            SocketInputHold inner;
            NODISPread_network_stream();
        }
        NODISPread_network_stream();   // the outer hold still stands
        EXPECT_EQ(NET_INPUT_HOLD, 1);
        EXPECT_EQ(first_command_before_marker(c), kMarker) << "a held frame was served";
    }
    EXPECT_EQ(NET_INPUT_HOLD, 0);
    NODISPread_network_stream();
    NODISPread_network_stream();
    EXPECT_EQ(next_command(c.connection()), NET_WAITINGFRAME);
    EXPECT_EQ(next_command(c.connection()), NET_WAITINGFRAME);
}

// The reports go only to a sequenced-packet socket the process was handed;
// any other value leaves the program unwatched. The variable leaves
// the environment either way, and the socket is not handed on.
TEST(ServerConnection, ReportsGoOnlyToAnInheritedPacketSocket)
{
    struct Descriptors {
        int pipe_fds[2] = {-1, -1}, stream[2] = {-1, -1}, packets[2] = {-1, -1};
        Descriptors()
        {
            EXPECT_EQ(pipe(pipe_fds), 0);
            EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, stream), 0);
            EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, packets), 0);
        }
        ~Descriptors()
        {
            for (int fd : {pipe_fds[0], pipe_fds[1], stream[0], stream[1], packets[0], packets[1]})
                close(fd);
        }
    } fds;
    const auto saved = shell_hooks.pointer_grab_seen;
    struct Case {
        const char *name;
        std::string value;
        bool reports;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"not a number", "three", false},
        {"trailing junk", std::to_string(fds.packets[1]) + "x", false},
        {"standard error", "2", false},
        {"negative", "-4", false},
        {"not open", "999999", false},
        {"a pipe", std::to_string(fds.pipe_fds[1]), false},
        {"a stream socket", std::to_string(fds.stream[1]), false},
        {"a packet socket", std::to_string(fds.packets[1]), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shell_hooks.pointer_grab_seen = saved;
        setenv("ARDENO_REPORT_FD", c.value.c_str(), 1);
        Ard_take_report_fd();
        EXPECT_EQ(getenv("ARDENO_REPORT_FD"), nullptr);
        EXPECT_EQ(shell_hooks.pointer_grab_seen != saved, c.reports);
    }
    EXPECT_EQ(fcntl(fds.packets[1], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    // One packet a report: the grab, an event read, an idle pass.
    shell_hooks.pointer_grab_seen(0, 77, nullptr);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.message_type = 5;
    ev.xclient.data.l[0] = 9;
    shell_hooks.pointer_grab_seen(1, 78, &ev);
    shell_hooks.pointer_grab_seen = saved;
    // The server's idle pass reports the frames read so far.
    Ard_frames_read = 12;
    Ard_variant_idle();
    for (const char *expected : {"grab 0 77 0 0 0", "grab 1 78 33 5 9", "idle 12 0"}) {
        char got[64] = {};
        ASSERT_GT(recv(fds.packets[0], got, sizeof got - 1, MSG_DONTWAIT), 0);
        EXPECT_STREQ(got, expected);
    }
}

// A reader that lags behind a burst loses nothing: what the socket has no
// room for waits in the program and goes out, oldest first, before the
// next report once the reader has made room; an idle pass reported after
// the burst comes after it.
TEST(ServerConnection, ReportsBeyondTheSocketsRoomWaitInOrder)
{
    ardeno_test::OwnReports reports;
    ASSERT_TRUE(reports.taken());
    constexpr int kBurst = 1000;   // beyond the room of the socket (some 280 such packets)
    ardeno_test::OwnReports::report_burst(kBurst);
    Ard_frames_read = 3;
    Ard_variant_idle();
    std::vector<std::string> expected = ardeno_test::OwnReports::burst(kBurst);
    expected.push_back("idle 3 0");
    // The reader drains the socket; each report after that (an event of
    // another window) brings what waited first.
    XEvent other{};
    other.type = ClientMessage;
    std::vector<std::string> got;
    for (int round = 0; round < 2 * kBurst && got.size() < expected.size(); ++round) {
        std::vector<std::string> now;
        reports.drain(&now);
        for (const std::string &line : now)
            if (line.rfind("grab 1 79 ", 0) != 0)
                got.push_back(line);
        shell_hooks.pointer_grab_seen(1, 79, &other);
    }
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " reports came"
                                 << (got.empty() ? "" : ", the last \"" + got.back() + "\"");
    // Once the reader has gone, what waited is done with at the next report.
    ardeno_test::OwnReports::report_burst(kBurst);
    EXPECT_NE(Ard_report_waiting_fd(), -1);
    reports.close_reader();
    shell_hooks.pointer_grab_seen(1, 79, &other);
    EXPECT_EQ(Ard_report_waiting_fd(), -1) << "reports still wait for a reader that has gone";
}
