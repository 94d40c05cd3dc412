// Finds or starts the Xvfb servers used by display tests.
#include "support/xvfb.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        if (pid > 0 && owner == getpid()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

std::map<int, OwnXvfb> &servers()
{
    static std::map<int, OwnXvfb> s;
    return s;
}

bool socket_exists(int number)
{
    struct stat st;
    return stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &st) == 0;
}

// Whether the lock file of display `number` names `pid`.
bool lock_names(int number, pid_t pid)
{
    std::FILE *fp = std::fopen(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), "r");
    if (!fp)
        return false;
    long owner = -1;
    const bool read = std::fscanf(fp, "%ld", &owner) == 1;
    std::fclose(fp);
    return read && owner == pid;
}

std::string start_xvfb(int depth, int key)
{
    XvfbProcess p = launch_xvfb("1280x1024x" + std::to_string(depth), 140 + getpid() % 200);
    if (p.pid < 0)
        return "";
    auto &s = servers()[key];
    s.pid = p.pid;
    s.name = p.name;
    return p.name;
}

}  // namespace

XvfbProcess launch_xvfb(const std::string &screen, int first, const std::vector<std::string> &extra)
{
    for (int number = first; number < first + 400; ++number) {
        if (socket_exists(number) || access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
            continue;
        const std::string disp = ":" + std::to_string(number);
        std::vector<std::string> args = {"Xvfb", disp, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        if (pid < 0)
            return {};
        for (int i = 0; i < 100; ++i) {
            if (socket_exists(number) && lock_names(number, pid))
                return {pid, disp};
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid)
                break;  // did not start (number taken meanwhile): try the next one
            usleep(50000);
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return {};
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

bool click_while_shown(const std::string &display, const std::string &title, int x, int y)
{
    const std::string click = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    const std::string script = "seen=0; for i in $(seq -s ' ' 250); do "
                               "if xdotool search --onlyvisible --name '" +
                               title + "' >/dev/null; then seen=1; " + click +
                               "; elif [ \\$seen = 1 ]; then break; fi; sleep 0.1; done";
    const std::string command = "DISPLAY=" + display + " timeout 60 sh -c \"" + script + "\" >/dev/null 2>&1 &";
    return std::system(command.c_str()) == 0;
}

}  // namespace ardeno_test
