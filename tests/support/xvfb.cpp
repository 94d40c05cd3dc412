// Finds or starts the Xvfb servers used by display tests.
#include "support/xvfb.h"

#include "support/process.h"

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ardeno_test {
namespace {

struct OwnXvfb {
    pid_t pid = -1;
    std::string name;
    // Only the process that started the server stops it: a child forked
    // by a test (a death test, say) leaves it running when it exits.
    pid_t owner = getpid();
    ~OwnXvfb()
    {
        if (pid > 0 && owner == getpid())
            stop_xvfb(pid, name);
    }
};

std::map<int, OwnXvfb> &servers()
{
    static std::map<int, OwnXvfb> s;
    return s;
}

std::string start_xvfb(int depth, int key)
{
    XvfbProcess p = launch_xvfb("1280x1024x" + std::to_string(depth));
    if (p.pid < 0)
        return "";
    auto &s = servers()[key];
    s.pid = p.pid;
    s.name = p.name;
    return p.name;
}

}  // namespace

XvfbProcess launch_xvfb(const std::string &screen, const std::vector<std::string> &extra)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return {};
    std::vector<std::string> args = {"Xvfb", "-displayfd", "", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = fork();
    if (pid == 0) {
        // The write end survives exec; the server writes its number there.
        const int fd = dup(ready[1]);
        args[2] = std::to_string(fd);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return {};
    }
    // The number and a new line once the server listens; end of file when
    // it could not start. The wait is bounded only against a server that
    // hangs while starting.
    std::string number;
    for (;;) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            break;
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stop_xvfb(pid, "");
        return {};
    }
    return {pid, ":" + number};
}

namespace {

// A connection to the local socket of display ":N" (its descriptor, -1
// when none could be made); the server wakes to take it.
int connect_to_xvfb(const std::string &name)
{
    if (name.size() < 2 || name[0] != ':' || name.find_first_not_of("0123456789", 1) != std::string::npos)
        return -1;
    const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
    // The server's abstract socket (which Xlib takes first), then the one
    // in the file system.
    for (const bool abstract : {true, false}) {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::memcpy(at.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t size =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        int r;
        while ((r = connect(fd, reinterpret_cast<const sockaddr *>(&at), size)) != 0 && errno == EINTR) {
        }
        if (r == 0)
            return fd;
        close(fd);
    }
    return -1;
}

}  // namespace

bool stop_xvfb(pid_t pid, const std::string &name)
{
    if (pid <= 0)
        return true;
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    kill(pid, SIGTERM);
    if (const int fd = connect_to_xvfb(name); fd >= 0)
        close(fd);
    bool own = true;
    if (ended >= 0) {
        pollfd p{ended, POLLIN, 0};
        int r;
        while ((r = poll(&p, 1, 30000)) < 0 && errno == EINTR) {
        }
        close(ended);
        if (r == 0) {
            const std::string where = stacks_of({pid});
            std::fprintf(stderr, "Xvfb %s (process %d) had not ended 30 s after SIGTERM: killed; it was:\n%s",
                         name.empty() ? "(no display)" : name.c_str(), static_cast<int>(pid), where.c_str());
            kill(pid, SIGKILL);
            own = false;
        }
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return own;
}

std::string xvfb_display(int depth)
{
    if (depth == 16) {
        const char *env16 = std::getenv("ARDENO_XVFB16");
        return env16 ? env16 : "";
    }
    const char *env = std::getenv(depth == 8 ? "ARDENO_XVFB8" : "ARDENO_XVFB24");
    if (env && *env)
        return env;
    auto it = servers().find(depth);
    if (it != servers().end())
        return it->second.name;
    return start_xvfb(depth, depth);
}

std::string xvfb_grayscale_display()
{
    const char *env = std::getenv("ARDENO_XVFBGRAY");
    return env ? env : "";
}

std::string xvfb_private_display(int depth)
{
    const int key = 1000 + depth;
    auto it = servers().find(key);
    if (it != servers().end())
        return it->second.name;
    return start_xvfb(depth, key);
}

}  // namespace ardeno_test
