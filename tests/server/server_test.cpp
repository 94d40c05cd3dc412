// Ardeno_ob against a test client: the client listens on loopback, starts the
// server with its port, accepts the server's connection, sends the hello and
// then requests; the server answers the flow-control query, ends on the
// client's requests, on a client that goes away or breaks the stream, and
// (with a display) on a fatal signal, always through its exit path.
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// One run of Ardeno_ob with this test as its client.
class ServerRun {
public:
    // args come after the program name; "PORT" is replaced by the port.
    ServerRun(std::vector<std::string> args, const std::string &display = "")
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
        EXPECT_GT(pid_, 0);
    }

    ~ServerRun()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {conn_, listener_, out_})
            if (fd >= 0)
                close(fd);
    }

    // Accepts the server's connection; false after 60 s (or when the server
    // ended before connecting).
    bool accept_server()
    {
        for (int waited = 0; waited < 600 && pid_ > 0; ++waited) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                conn_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                return conn_ >= 0;
            }
            collect_output();
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                exited_ = true;
                return false;
            }
        }
        return false;
    }

    bool send(int32_t command, std::vector<NetField> fields = {})
    {
        NetFrame f;
        f.command = command;
        init_trame(&f);
        for (auto &x : fields)
            f.field[f.nfield++] = x;
        return send_trame(conn_, &f) == 1;
    }

    bool send_raw(const std::string &bytes)
    {
        return ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Reads one frame, waiting at most 30 s for it to start. Its fields are
    // freed; the command, the field count and the first integer are kept.
    bool receive(int32_t *command, int *nfield = nullptr, int32_t *first_int = nullptr)
    {
        pollfd p{conn_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return false;
        NetFrame f;
        f.command = 0;
        if (!read_trame(conn_, &f))
            return false;
        *command = f.command;
        if (nfield)
            *nfield = f.nfield;
        if (first_int && f.nfield > 0 && f.field[0].type == NET_INT)
            std::memcpy(first_int, f.field[0].data, 4);
        free_trame(&f);
        return true;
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

    void signal(int sig) { kill(pid_, sig); }
    const std::string &output() const { return output_; }

private:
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
    int listener_ = -1, conn_ = -1, out_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string output_;
};

std::string native_header(int32_t command, int32_t nfield)
{
    std::string s(8, '\0');
    std::memcpy(s.data(), &command, 4);
    std::memcpy(s.data() + 4, &nfield, 4);
    return s;
}

// Asks the flow-control query and returns the count the server reports.
int32_t waiting_frames(ServerRun &s)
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
void expect_orderly_end(ServerRun &s)
{
    int32_t command = 0;
    int nfield = -1;
    ASSERT_TRUE(s.receive(&command, &nfield)) << s.output();
    EXPECT_EQ(command, NET_ENDDIALOG);
    EXPECT_EQ(nfield, 0);
    EXPECT_TRUE(s.connection_closed());
    EXPECT_EQ(s.wait_exit(), 255) << s.output();
}

}  // namespace

TEST(HeadlessServer, AnswersFlowControlAndEndsOnExitRequest)
{
    ServerRun s({"-NODISPLAY2", "PORT", "127.0.0.1"});
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    EXPECT_EQ(waiting_frames(s), 1);

    // Codes the server does not handle are ignored and still counted down.
    for (int32_t code : {int32_t(NET_HELLO), int32_t(NET_COLORCELLS), int32_t(NET_PLOTIMAGE), 13, 99999})
        ASSERT_TRUE(s.send(code));
    EXPECT_EQ(waiting_frames(s), 1);

    // A frame big enough to travel in acknowledged pieces.
    std::vector<float> xs(100000, 2.5f);
    int32_t window = 1;
    ASSERT_TRUE(s.send(NET_DATA, {NetField{NET_INT, 1, &window}, NetField{NET_FLOAT, 100000, xs.data()}}));
    EXPECT_EQ(waiting_frames(s), 1);

    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
    EXPECT_NE(s.output().find(" -NODISPLAY2 \n"), std::string::npos) << s.output();
}

TEST(HeadlessServer, EndDialogueEndsServerWithoutPlotWindows)
{
    ServerRun s({"-nodisplay2", "PORT", "127.0.0.1"});
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    ASSERT_TRUE(s.send(NET_ENDDIALOG));
    expect_orderly_end(s);
}

TEST(HeadlessServer, ClientGoneOrBrokenStreamEndsServer)
{
    struct Case {
        const char *name;
        std::string bytes;  // sent after the hello
        bool close_after;   // the client then goes away
        bool end_frame;     // the server still tells the client it ends
    };
    int32_t big = 1 << 30;
    std::string huge(5, '\0');
    huge[0] = NET_DOUBLE;
    std::memcpy(huge.data() + 1, &big, 4);
    const Case cases[] = {
        {"client closes", "", true, false},
        {"client closes mid-frame", native_header(NET_DATA, 2) + std::string("\x01\x01\x00", 3), true, false},
        {"false count, client closes", native_header(NET_DATA, 1) + huge + "abc", true, false},
        {"unknown field type", native_header(NET_DATA, 1) + std::string("\x07\x01\x00\x00\x00", 5), false, true},
        {"too many fields", native_header(NET_DATA, 65), false, true},
        {"negative element count", native_header(NET_DATA, 1) + std::string("\x01\xff\xff\xff\xff", 5), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServerRun s({"-NODISPLAY2", "PORT", "127.0.0.1"});
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        if (!c.bytes.empty()) {
            ASSERT_TRUE(s.send_raw(c.bytes));
        }
        if (c.close_after)
            s.close_connection();
        if (c.end_frame)
            expect_orderly_end(s);
        else
            EXPECT_EQ(s.wait_exit(), 255) << s.output();
        EXPECT_NE(s.output().find("Ardeno_ob : connection to the client ended"), std::string::npos) << s.output();
    }
}

TEST(HeadlessServer, FailedConnectionEndsServer)
{
    // Nothing listens on port 1: the server says so and leaves.
    ardeno_test::RunOptions opt;
    opt.env["HOME"] = "/nonexistent";
    opt.timeout_seconds = 60;
    auto r = ardeno_test::run({ardeno_test::server_path(), "-NODISPLAY2", "1", "127.0.0.1", "-B"}, opt);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("Missing parameter -B\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bind connect error\n"), std::string::npos) << r.out;

    auto unknown = ardeno_test::run({ardeno_test::server_path(), "-NODISPLAY2", "10001", "no-such-host.invalid"}, opt);
    EXPECT_EQ(unknown.status, 255);
    EXPECT_NE(unknown.out.find("Computer doesn't exist no-such-host.invalid\n"), std::string::npos) << unknown.out;
}

TEST(DisplayServer, FatalSignalsSendEndFrameAndExit)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    struct Case {
        int sig;
        const char *line;
    } cases[] = {
        {SIGINT, "Ardeno_ob : EXIT 0 - (SIGINT) interrupt, generated from term special char\n\n"},
        {SIGHUP, "Ardeno_ob : EXIT 0 - (SIGHUP) hangup, generated when terminal disconnects\n\n"},
        {SIGSEGV, "Ardeno_ob : EXIT 0 - (SIGSEGV) segmentation violation\n\n"},
        {SIGFPE, "Ardeno_ob : EXIT 0 - (SIGFPE) floating point exception\n\n"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.sig);
        ServerRun s({"PORT", "127.0.0.1"}, disp);
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        // The reply comes from the main loop: the handlers are in place.
        EXPECT_EQ(waiting_frames(s), 1);
        s.signal(c.sig);
        expect_orderly_end(s);
        EXPECT_NE(s.output().find(c.line), std::string::npos) << s.output();
    }
}

TEST(DisplayServer, EndsOnExitRequestOrWhenClientGoes)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    for (bool client_goes : {false, true}) {
        SCOPED_TRACE(client_goes ? "client goes" : "exit request");
        ServerRun s({"PORT", "127.0.0.1"}, disp);
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        EXPECT_EQ(waiting_frames(s), 1);
        if (client_goes) {
            s.close_connection();
            EXPECT_EQ(s.wait_exit(), 255) << s.output();
        } else {
            ASSERT_TRUE(s.send(NET_EXIT));
            expect_orderly_end(s);
        }
    }
}

TEST(ServerOptions, HelpPrintsBothManualsAndExits)
{
    struct {
        std::string program;
        const char *arg;
    } cases[] = {{ardeno_test::server_path(), "-help"}, {ardeno_test::server_path(), "-HELP"},
                 {ardeno_test::program_path(), "-help"}};
    for (auto &[program, arg] : cases) {
        auto r = ardeno_test::run({program, "-NODISPLAY2", "1", "localhost", arg});
        EXPECT_EQ(r.status, 255);
        size_t fr = r.out.find("NOM\n"), en = r.out.find("NAME\n");
        ASSERT_NE(fr, std::string::npos) << r.out;
        ASSERT_NE(en, std::string::npos) << r.out;
        EXPECT_LT(fr, en);
        EXPECT_NE(r.out.find(std::string(21, '\n') + "NAME\n"), std::string::npos);
        EXPECT_NE(r.out.find("Version  07.20  01/07/2025"), std::string::npos);  // day/month/year
        EXPECT_NE(r.out.find("Version  07.20  07/01/2025"), std::string::npos);  // month/day/year
        EXPECT_EQ(r.out.find("Bind connect error"), std::string::npos) << "help must come first";
    }
}
