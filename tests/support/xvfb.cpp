// Finds or starts the Xvfb servers used by display tests.
#include "support/xvfb.h"

#include <csignal>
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
    ~OwnXvfb()
    {
        if (pid > 0) {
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

std::string start_xvfb(int depth, int key)
{
    for (int number = 140 + getpid() % 200; number < 600; ++number) {
        if (socket_exists(number) || access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
            continue;
        std::string disp = ":" + std::to_string(number);
        std::string screen = "1280x1024x" + std::to_string(depth);
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   (char *)nullptr);
            _exit(127);
        }
        if (pid < 0)
            return "";
        for (int i = 0; i < 100; ++i) {
            if (socket_exists(number)) {
                auto &s = servers()[key];
                s.pid = pid;
                s.name = disp;
                return disp;
            }
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid)
                break;  // did not start: try the next number
            usleep(50000);
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return "";
}

}  // namespace

std::string xvfb_display(int depth)
{
    const char *env = std::getenv(depth == 8 ? "ARDENO_XVFB8" : "ARDENO_XVFB24");
    if (env && *env)
        return env;
    auto it = servers().find(depth);
    if (it != servers().end())
        return it->second.name;
    return start_xvfb(depth, depth);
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
