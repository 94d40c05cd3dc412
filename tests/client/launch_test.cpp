// Starting servers: what the started program receives (argument vector,
// environment, token, opening frame), local and remote starts, the starts
// that are refused without touching the table, the proof the server must
// give, and the table of slots.
#include "test_paths.h"
#include "client_fixture.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using client_test::base_of;
using client_test::ClientTest;
using client_test::dir_of;
using client_test::local_host;

bool looks_like_token(const std::string &s)
{
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

int slot_of(int id)
{
    for (int i = 0; i < NB_CLIENT; ++i)
        if (client[i].used == 1 && client[i].client_id == id)
            return i;
    return -1;
}

// The children of this process that have ended and not been waited for.
std::set<int> ended_children()
{
    std::set<int> ended;
    for (const ardeno_test::ProcessState &p : ardeno_test::children_of(getpid()))
        if (p.state == 'Z')
            ended.insert(p.pid);
    return ended;
}

class ClientLaunch : public ClientTest {};

TEST_F(ClientLaunch, StartedProgramSeesVectorEnvironmentTokenAndHello)
{
    const std::string stub = ARDENO_CLIENT_STUB, shell_stub = ARDENO_CLIENT_SHELL_STUB;
    const std::string host = local_host();
    // A copy of the stub in a directory whose name needs quoting.
    const std::string odd = dir_.file("a b'c");
    std::filesystem::create_directory(odd);
    std::filesystem::copy_file(stub, odd + "/" + base_of(stub));
    std::filesystem::permissions(odd + "/" + base_of(stub), std::filesystem::perms::owner_all);

    struct Case {
        const char *name;
        bool headless;
        std::string path, computer, display, shell;
        std::vector<std::string> args;  // the stub's vector; DIR, PORT, HOST stand for their values
        std::string display_seen;       // "" when DISPLAY must not be set
        bool remote;
    };
    const std::string dir = dir_of(stub);
    const Case cases[] = {
        {"headless, local", true, dir, " ", ":0.0", " ", {"DIR", "-NODISPLAY2", "PORT", "127.0.0.1"}, "", false},
        {"display named", false, dir, " ", "otherhost:0", " ", {"DIR", "PORT", "127.0.0.1"}, "otherhost:0", false},
        {"own host with domain", false, dir, host + ".example", ":0.0", " ", {"DIR", "PORT", "127.0.0.1"}, "", false},
        {"remote, screen of this host", true, dir, host + "0", ":0.0", shell_stub + " -x",
         {"DIR", "-NODISPLAY2", "PORT", host}, host + ":0.0", true},
        {"remote, display named", false, dir, host + "0", "far:1", shell_stub + " -x", {"DIR", "PORT", host},
         "far:1", true},
        {"path with blank and quote", true, odd, " ", ":0.0", " ", {"DIR", "-NODISPLAY2", "PORT", "127.0.0.1"}, "",
         false},
        {"remote, path with blank and quote", false, odd, host + "0", "far:1", shell_stub + " -x",
         {"DIR", "PORT", host}, "far:1", true},
    };
    // The program is started with the signals the user's program holds
    // back, whatever the launch holds back meanwhile.
    const std::set<int> zombies_before = ended_children();
    sigset_t held, before;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR2);
    sigprocmask(SIG_BLOCK, &held, &before);
    int id = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forget_record();
        testing::internal::CaptureStdout();
        const int started = (c.headless ? run_ardeno_no_display : run_ardeno)(
            id, "someone", c.shell.c_str(), c.path.c_str(), base_of(stub).c_str(), c.computer.c_str(),
            c.display.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(started, 1) << out;
        const int slot = slot_of(id);
        ASSERT_GE(slot, 0);

        std::vector<std::string> args = values("arg:", "hello:");
        std::vector<std::string> expected;
        for (const std::string &a : c.args)
            expected.push_back(a == "DIR" ? c.path + "/" + base_of(stub)
                               : a == "PORT" ? std::to_string(client[slot].port)
                                             : a);
        EXPECT_EQ(args, expected);
        EXPECT_GE(client[slot].port, 10000);
        for (const std::string &a : args)
            EXPECT_FALSE(looks_like_token(a)) << "the token is on the command line";
        EXPECT_EQ(values("token:"), std::vector<std::string>{"yes"});
        EXPECT_EQ(values("hello:"), std::vector<std::string>{"E8 03 00 00 00 00 00 00"});
        // Never a child of the user's program, which need not wait for it.
        const std::vector<std::string> parent = values("parent:");
        ASSERT_EQ(parent.size(), 1u);
        EXPECT_NE(parent[0], std::to_string(getpid()));
        EXPECT_EQ(values("blocked:"), std::vector<std::string>{" 12"});
        std::vector<std::string> display;
        for (const std::string &e : values("env:"))
            if (e.rfind("DISPLAY=", 0) == 0)
                display.push_back(e.substr(8));
        if (c.display_seen.empty()) {
            EXPECT_TRUE(display.empty());
        } else {
            EXPECT_EQ(display, std::vector<std::string>{c.display_seen});
        }

        const std::vector<std::string> shell = values("shell:");
        if (c.remote) {
            ASSERT_EQ(shell.size(), 6u);
            EXPECT_EQ(std::vector<std::string>(shell.begin(), shell.begin() + 5),
                      (std::vector<std::string>{shell_stub, "-x", c.computer, "-l", "someone"}));
            const std::string &command = shell[5];
            EXPECT_NE(command.find("read -r ARDENO_LAUNCH_TOKEN"), std::string::npos) << command;
            EXPECT_NE(command.find("'" + std::to_string(client[slot].port) + "'"), std::string::npos) << command;
            EXPECT_EQ(values("shell-token-env:"), std::vector<std::string>{"no"});
        } else {
            EXPECT_TRUE(shell.empty());
        }
        clear_client(slot);
        ++id;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    // Each launch waited for its own child: none is left unreaped.
    EXPECT_EQ(ended_children(), zombies_before);
}

// The "pipe:[N]" or "socket:[N]" that /proc shows for a descriptor.
std::string proc_target(int fd)
{
    char target[256] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
}

TEST_F(ClientLaunch, ServerInheritsOnlyItsDescriptorsAndDefaultSignals)
{
    // What a user's program may hold when it starts the server, none of it
    // close-on-exec: an open file, a listening socket (which would stay
    // bound while the server lives), both ends of a pipe; and signals it
    // ignores.
    const int file = open(dir_.file("open").c_str(), O_WRONLY | O_CREAT, 0600);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    int user_pipe[2];
    ASSERT_EQ(pipe(user_pipe), 0);
    ASSERT_GE(file, 0);
    const std::set<std::string> users{proc_target(file), proc_target(listener), proc_target(user_pipe[0]),
                                      proc_target(user_pipe[1])};
    struct sigaction ignore{}, old_term{}, old_child{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &old_term);
    sigaction(SIGCHLD, &ignore, &old_child);

    const std::string stub = ARDENO_CLIENT_STUB, shell_stub = ARDENO_CLIENT_SHELL_STUB;
    struct Case {
        const char *name;
        std::string computer, shell;
    } cases[] = {
        {"local", " ", " "},
        {"through the remote shell", local_host() + "0", shell_stub},
    };
    int id = 60;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forget_record();
        testing::internal::CaptureStdout();
        const int started = run_ardeno_no_display(id, " ", c.shell.c_str(), dir_of(stub).c_str(),
                                                  base_of(stub).c_str(), c.computer.c_str(), ":0.0");
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(started, 1) << out;
        // The standard three and the end of the pipe that tells the
        // library the server has ended; nothing of the user's program.
        const std::vector<std::string> fds = values("fd:", "hello:");
        ASSERT_EQ(fds.size(), 4u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fds[static_cast<size_t>(k)].substr(0, 2), std::to_string(k) + " ");
        EXPECT_EQ(fds[3].substr(0, 8), "3 pipe:[") << fds[3];
        for (const std::string &fd : fds)
            EXPECT_FALSE(users.count(fd.substr(fd.find(' ') + 1))) << fd << " is the user's program's";
        // Signals 32 to SIGRTMIN - 1 are the C library's own, which no
        // program can set and its posix_spawn ignores in what it starts.
        const std::vector<std::string> ignored = values("sigign:");
        ASSERT_EQ(ignored.size(), 1u);
        uint64_t mask = std::stoull(ignored[0], nullptr, 16);
        for (int sig = 32; sig < SIGRTMIN; ++sig)
            mask &= ~(uint64_t{1} << (sig - 1));
        EXPECT_EQ(mask, 0u) << "ignored: " << ignored[0];
        clear_client(slot_of(id));
        ++id;
    }
    sigaction(SIGTERM, &old_term, nullptr);
    sigaction(SIGCHLD, &old_child, nullptr);
    for (int fd : {file, listener, user_pipe[0], user_pipe[1]})
        close(fd);
}

TEST_F(ClientLaunch, BlankLoginIsTheUsersOwnOnTheRemoteShell)
{
    const std::string stub = ARDENO_CLIENT_STUB, shell_stub = ARDENO_CLIENT_SHELL_STUB;
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string user = pw->pw_name;
    forget_record();
    testing::internal::CaptureStdout();
    const int started = run_ardeno_no_display(3, "  ", (shell_stub + " -x").c_str(), dir_of(stub).c_str(),
                                              base_of(stub).c_str(), (local_host() + "0").c_str(), ":0.0");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(started, 1) << out;
    const std::vector<std::string> shell = values("shell:");
    ASSERT_EQ(shell.size(), 6u);
    EXPECT_EQ(shell[3], "-l");
    EXPECT_EQ(shell[4], user);
    clear_client(slot_of(3));
}

TEST_F(ClientLaunch, RefusedStartsLeaveTableUntouched)
{
    const std::string stub = ARDENO_CLIENT_STUB;
    const std::string dir = dir_of(stub), prog = base_of(stub);
    ASSERT_EQ(start_stub(3), 1);
    // The server has ended; the id keeps its slot until clear_client.
    send_exit_ardeno(3);

    struct Case {
        const char *name;
        std::function<int()> start;
        const char *reason;  // a further line the refusal prints, or null
    };
    const Case cases[] = {
        {"same id again after its exit", [&] { return start_stub(3); },
         "Ardeno : client id 3 is still taken by table slot 0 (also after send_exit_ardeno); clear_client(0) frees it\n"},
        {"id -1", [&] { return run_ardeno(-1, " ", " ", dir.c_str(), prog.c_str(), " ", " "); },
         "Ardeno : -1 is not a client id\n"},
        {"blank path", [&] { return run_ardeno(4, " ", " ", "   ", prog.c_str(), " ", " "); }, nullptr},
        {"no path", [&] { return run_ardeno(4, " ", " ", nullptr, prog.c_str(), " ", " "); }, nullptr},
        {"blank program", [&] { return run_ardeno(4, " ", " ", dir.c_str(), "", " ", " "); }, nullptr},
        {"blank program, headless",
         [&] { return run_ardeno_no_display(4, " ", " ", dir.c_str(), "  ", " ", " "); }, nullptr},
        {"host with a shell character", [&] { return run_ardeno(4, " ", " ", dir.c_str(), prog.c_str(), "a;b", " "); },
         nullptr},
        {"host that is an option", [&] { return run_ardeno(4, " ", " ", dir.c_str(), prog.c_str(), "-oX", " "); },
         nullptr},
        {"login that is an option",
         [&] { return run_ardeno(4, "-oX", "ssh", dir.c_str(), prog.c_str(), (local_host() + "0").c_str(), " "); },
         "refused host or login name"},
        {"path naming no program",
         [&] { return run_ardeno(4, " ", " ", "/nonexistent", prog.c_str(), " ", " "); },
         "cannot start /nonexistent/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClientSlot before[NB_CLIENT];
        std::memcpy(before, client, sizeof before);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.start(), 0);
        const std::string out = testing::internal::GetCapturedStderr();
        // The user's standard output holds the user's results only.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NE(out.find("Can't start Ardeno\n"), std::string::npos) << out;
        if (c.reason) {
            EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        }
        EXPECT_EQ(std::memcmp(before, client, sizeof before), 0);
        EXPECT_EQ(main_socket, -1);
    }

    // Every slot in use: no slot is found, nothing is started.
    for (int i = 0; i < NB_CLIENT; ++i)
        if (client[i].used != 1)
            client[i] = ClientSlot{1, nullptr, nullptr, 0, -1, 1000 + i, 0, -1};
    ClientSlot before[NB_CLIENT];
    std::memcpy(before, client, sizeof before);
    forget_record();
    testing::internal::CaptureStderr();
    EXPECT_EQ(start_stub(5), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't start Ardeno\n"), std::string::npos);
    EXPECT_EQ(std::memcmp(before, client, sizeof before), 0);
    EXPECT_FALSE(std::filesystem::exists(record_)) << "a program was started";
}

TEST_F(ClientLaunch, OnlyTheServerWithTheTokenIsAccepted)
{
    // A wrong token, then silence: each first connection is closed and the
    // library goes on waiting for the one that proves itself.
    ardeno_token_wait_ms = 500;
    int id = 20;
    for (const char *mode : {"wrong-first", "silent-first"}) {
        SCOPED_TRACE(mode);
        forget_record();
        ASSERT_EQ(start_stub(id, mode), 1);
        EXPECT_EQ(values("first:", "hello:"), std::vector<std::string>{"closed"});
        EXPECT_EQ(values("hello:"), std::vector<std::string>{"E8 03 00 00 00 00 00 00"});
        clear_client(slot_of(id));
        ++id;
    }
}

TEST_F(ClientLaunch, ServerThatNeverProvesItselfFailsTheStartInTime)
{
    ardeno_launch_wait_ms = 1500;
    ardeno_token_wait_ms = 5000;
    testing::internal::CaptureStderr();
    // The stub's first connection stays silent, and the launch wait ends
    // before its proof time would.
    EXPECT_EQ(start_stub(30, "silent-first"), 0);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("no server connected"), std::string::npos) << out;
    EXPECT_NE(out.find("Can't start Ardeno\n"), std::string::npos) << out;
    EXPECT_EQ(slot_of(30), -1);
    EXPECT_EQ(main_socket, -1);
}

TEST_F(ClientLaunch, SilentConnectionsDoNotHoldTheServerBack)
{
    // Each silent connection may keep its proof time for longer than the
    // whole launch wait, so the start succeeds only when the server's
    // connection is taken while the silent ones are still open. More of
    // them than the library keeps at once makes it drop the oldest.
    ardeno_token_wait_ms = 10 * ardeno_launch_wait_ms;
    int id = 40;
    for (const char *count : {"20", "100"}) {
        SCOPED_TRACE(count);
        forget_record();
        setenv("STUB_SQUATTERS", count, 1);
        testing::internal::CaptureStdout();
        const int started = start_stub(id, "squatters");
        const std::string out = testing::internal::GetCapturedStdout();
        unsetenv("STUB_SQUATTERS");
        ASSERT_EQ(started, 1) << out;
        EXPECT_EQ(values("squatters:", "squatters:"),
                  std::vector<std::string>{std::string(count) + " connected, " + count + " closed"});
        EXPECT_EQ(values("hello:"), std::vector<std::string>{"E8 03 00 00 00 00 00 00"});
        clear_client(slot_of(id));
        ++id;
    }
}

TEST_F(ClientLaunch, ServerThatEndsBeforeConnectingFailsTheStartAtOnce)
{
    // The launch wait stays long: only watching the started program can
    // tell that nobody will connect.
    testing::internal::CaptureStderr();
    EXPECT_EQ(start_stub(50, "exit-at-once"), 0);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("ended before connecting"), std::string::npos) << out;
    EXPECT_EQ(out.find("no server connected"), std::string::npos) << out;
    EXPECT_NE(out.find("Can't start Ardeno\n"), std::string::npos) << out;
    EXPECT_EQ(slot_of(50), -1);
    EXPECT_EQ(main_socket, -1);
}

TEST_F(ClientLaunch, ClientsTakeSlotsInOrderAndAClearedIdStartsAgain)
{
    ASSERT_EQ(start_stub(1), 1);
    ASSERT_EQ(start_stub(2), 1);
    EXPECT_EQ(values("hello:", "hello:", 2).size(), 2u) << "each server gets its own hello";
    EXPECT_EQ(client[0].client_id, 1);
    EXPECT_EQ(client[1].client_id, 2);
    EXPECT_NE(client[0].port, client[1].port);
    EXPECT_NE(get_socket(1), get_socket(2));
    EXPECT_EQ(main_socket, -1) << "the listener stays open";

    clear_client(0);
    EXPECT_EQ(get_socket(1), -1);
    EXPECT_EQ(client[0].client_id, -1);
    EXPECT_EQ(client[0].used, 0);
    forget_record();
    ASSERT_EQ(start_stub(1), 1);
    EXPECT_EQ(values("hello:", "hello:"), std::vector<std::string>{"E8 03 00 00 00 00 00 00"});
    EXPECT_EQ(slot_of(1), 0);

    // Slot indexes outside the table are ignored.
    clear_client(-1);
    clear_client(NB_CLIENT);
    EXPECT_EQ(slot_of(1), 0);
}

TEST(ClientSignals, FatalSignalsPrintTheSignalAndEndTheProgram)
{
    struct Case {
        int sig;
        const char *message;
    } cases[] = {
        {SIGUSR1, "On unknown signal \n"},
        {SIGPIPE, "On \\(SIGPIPE\\) Client close connection\n"},
        {SIGSEGV, "\\(SIGSEGV\\) segmentation violation\n"},
        {SIGINT, "\\(SIGINT\\) interrupt, generated from term special char\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sig);
        EXPECT_EXIT(
            {
                dup2(2, 1);
                set_signal_handling();
                raise(c.sig);
            },
            testing::ExitedWithCode(255), std::string(c.message) + "Shutdown...\n");
    }
}

}  // namespace
