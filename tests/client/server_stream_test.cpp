// The real server speaks on the user's program's standard error; a pipe
// there that nobody reads, or whose reader went away, neither holds the
// server up nor ends it. The user's program runs in a child of the test
// with such a pipe as its standard error; the test waits for it to end
// (bounded only as a guard against a server that hangs).
#include "test_paths.h"
#include <gtest/gtest.h>

#include "client/client.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kGuardMs = 45000;

// A user's program in a child process: its standard error is `error_end`;
// it starts the headless server, plots, asks for `exports` image exports
// (each answered with a line on the error stream, the headless server
// having no display), then writes "g" on `gate` and waits for a byte on
// `go` (when they are open), asks for one more export, writes the plot as
// PostScript into `ps` and ends the server. Never returns.
[[noreturn]] void user_program(int error_end, int exports, const std::string &ps, const std::string &home, int gate,
                               int go)
{
    dup2(error_end, 2);
    close(error_end);
    setenv("HOME", home.c_str(), 1);
    unsetenv("DISPLAY");
    const std::string server = ARDENO_OB_PROGRAM;
    const std::string dir = server.substr(0, server.rfind('/'));
    if (!run_ardeno_no_display(1, " ", " ", dir.c_str(), "Ardeno_ob", " ", ":0.0"))
        _exit(3);
    float x[3] = {0, 1, 2}, y[3] = {0, 1, 4};
    send_data(1, -1, 1, -1, 3, x, y, 1, 0, 0, 1);
    const std::string image = ps + ".gif";
    for (int i = 0; i < exports; ++i)
        send_export(1, -1, 0, image.c_str());
    get_waiting_frame_from_plot(1);
    if (gate >= 0) {
        char byte = 'g';
        if (write(gate, &byte, 1) != 1 || read(go, &byte, 1) != 1)
            _exit(4);
        send_export(1, -1, 0, image.c_str());
    }
    send_create_ps(1, -1, 15.0, 2, 0, 0, 0, ps.c_str());
    send_exit_ardeno(1);
    _exit(get_socket(1) < 0 ? 0 : 5);
}

// Waits up to the guard for fd to become readable; false when it did not.
bool readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, kGuardMs);
    } while (r < 0 && errno == EINTR);
    return r == 1;
}

// The exit status of the child, or -1 (after killing it) when it does not
// end within the guard.
int wait_child(pid_t pid)
{
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    const bool ended = pidfd >= 0 && readable(pidfd);
    if (pidfd >= 0)
        close(pidfd);
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what is in the pipe now, without waiting.
std::string drain(int fd)
{
    std::string text;
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    char block[4096];
    for (ssize_t k; (k = read(fd, block, sizeof block)) > 0;)
        text.append(block, static_cast<size_t>(k));
    fcntl(fd, F_SETFL, flags);
    return text;
}

// Everything until the end of the stream (the guard bounds each wait).
std::string read_to_end(int fd)
{
    std::string text;
    char block[4096];
    while (readable(fd)) {
        const ssize_t k = read(fd, block, sizeof block);
        if (k <= 0)
            break;
        text.append(block, static_cast<size_t>(k));
    }
    return text;
}

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Nobody reads the error stream while 2000 exports each say they need a
// display (far beyond what the pipe holds): every request is served, and
// once the stream is read again the server says how many lines it dropped,
// the lines it wrote and the ones it dropped making up all of them.
TEST(ServerErrorStream, PipeNobodyReadsHoldsNothingUp)
{
    ardeno_test::TempDir dir;
    const std::string ps = dir.file("plot");
    int error[2], gate[2], go[2];
    ASSERT_EQ(pipe2(error, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    constexpr int kExports = 2000;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        user_program(error[1], kExports, ps, dir.path(), gate[1], go[0]);
    close(error[1]);
    close(gate[1]);
    close(go[0]);
    const bool served = readable(gate[0]);
    std::string text = drain(error[0]);
    const char byte = 'r';
    if (served) {
        EXPECT_EQ(write(go[1], &byte, 1), 1);
    }
    close(go[1]);
    close(gate[0]);
    if (served)
        text += read_to_end(error[0]);
    close(error[0]);
    if (!served)
        kill(pid, SIGKILL);
    const int status = wait_child(pid);
    ASSERT_TRUE(served) << "the exports were not all served within the guard";
    EXPECT_EQ(status, 0) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);

    // The server's lines; the library's own (each failed export says it
    // once more, when the pipe has room) are not counted.
    const std::string said = "Ardeno_ob : image export needs a display";
    std::smatch dropped;
    const std::regex notice("Ardeno_ob : ([0-9]+) messages dropped[^\n]*\n");
    ASSERT_TRUE(std::regex_search(text, dropped, notice)) << text.substr(0, 400);
    const size_t at = static_cast<size_t>(dropped.position(0));
    const size_t before = count(text.substr(0, at), said);
    EXPECT_GT(before, 0u);
    EXPECT_EQ(before + std::stoul(dropped[1]), static_cast<size_t>(kExports));
    // The export asked for once the stream is read again is said after the
    // notice, and every line is whole.
    EXPECT_EQ(count(text.substr(at), said), 1u);
    EXPECT_EQ(count(text, "\nArdeno_ob : ") + (text.rfind("Ardeno_ob : ", 0) == 0),
              count(text, "Ardeno_ob : "));
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(ps + ".ps", &log)) << log;
}

// The reader of the error stream is gone before the server says anything:
// the server lives on, serves every request and ends when asked; the
// user's program ends normally.
TEST(ServerErrorStream, ClosedReaderEndsNothing)
{
    ardeno_test::TempDir dir;
    const std::string ps = dir.file("plot");
    int error[2];
    ASSERT_EQ(pipe2(error, O_CLOEXEC), 0);
    close(error[0]);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        user_program(error[1], 20, ps, dir.path(), -1, -1);
    close(error[1]);
    EXPECT_EQ(wait_child(pid), 0);
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(ps + ".ps", &log)) << log;
}

}  // namespace
