// The Ardeno program under Xvfb: its first plot window and the read
// dialog's place-holder, "Close" in the last window, the quit
// confirmation and its "Confirm quit" (driven with xdotool), and the
// dialog zoom from the X resource and the -zoom option.
//
// The tests wait on the program's own state: its windows, found on the
// display by name, and its exit.
#include <gtest/gtest.h>

#include "support/process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

using namespace ardeno_test;

namespace {

using Clock = std::chrono::steady_clock;

// Polls cond until it holds or the deadline passes.
bool wait_for(const std::function<bool()> &cond, int seconds = 60)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!cond()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The program running in the background, killed when the test ends early.
class Program {
public:
    Program(const std::vector<std::string> &args, const std::string &display, const std::string &home,
            const std::string &out)
    {
        std::vector<std::string> env_strings;
        for (char **e = environ; *e; ++e) {
            std::string s = *e;
            if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("HOME=", 0) != 0 && s.rfind("XENVIRONMENT=", 0) != 0)
                env_strings.push_back(s);
        }
        env_strings.push_back("DISPLAY=" + display);
        env_strings.push_back("HOME=" + home);
        std::vector<char *> env;
        for (auto &s : env_strings)
            env.push_back(s.data());
        env.push_back(nullptr);
        std::vector<std::string> argv_strings{program_path()};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (auto &s : argv_strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // Waits for the exit; its status, or -1 when it did not end in time.
    int wait_exit(int seconds = 60)
    {
        int status = -1;
        bool ended = wait_for(
            [&] {
                if (pid_ <= 0)
                    return true;
                pid_t r = waitpid(pid_, &status, WNOHANG);
                return r == pid_;
            },
            seconds);
        if (!ended)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

// An Xvfb of this test alone, so that no other program's windows are
// found by name. The server picks its own display number.
class PrivateXvfb {
public:
    PrivateXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateXvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string &name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

#define NEED_PRIVATE_DISPLAY(var)                                     \
    PrivateXvfb var##_server;                                         \
    const std::string var = var##_server.name();                      \
    if (var.empty()) {                                                \
        if (std::getenv("CI"))                                        \
            FAIL() << "no Xvfb under CI";                             \
        else                                                          \
            GTEST_SKIP() << "no Xvfb";                                \
    }

std::vector<Window> children(Display *d, Window w)
{
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &list, &count)) {
        out.assign(list, list + count);
        if (list)
            XFree(list);
    }
    return out;
}

bool viewable(Display *d, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// A viewable top-level window of that name (there is no window manager).
Window find_window(Display *d, const char *name)
{
    XSync(d, False);
    for (Window w : children(d, DefaultRootWindow(d))) {
        char *found = nullptr;
        bool match = XFetchName(d, w, &found) && found && std::string(found) == name;
        if (found)
            XFree(found);
        if (match && viewable(d, w))
            return w;
    }
    return 0;
}

struct Rect {
    int x, y, width, height;
};

Rect root_rect(Display *d, Window w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// The children of w ordered by position, left to right or top to bottom.
std::vector<Window> by_position(Display *d, Window w, bool vertical)
{
    std::vector<Window> list = children(d, w);
    std::stable_sort(list.begin(), list.end(), [&](Window a, Window b) {
        Rect ra = root_rect(d, a), rb = root_rect(d, b);
        return vertical ? ra.y < rb.y : ra.x < rb.x;
    });
    return list;
}

void click(const std::string &display, Display *d, Window w)
{
    Rect r = root_rect(d, w);
    RunOptions opt;
    opt.env["DISPLAY"] = display;
    RunResult res = run({"xdotool", "mousemove", std::to_string(r.x + r.width / 2), std::to_string(r.y + r.height / 2),
                         "click", "1"},
                        opt);
    ASSERT_EQ(res.status, 0) << res.err;
}

// A HOME whose last project exists, so that the program opens its first
// plot window at start-up.
void make_home(const TempDir &home)
{
    mkdir(home.file(".Ardeno").c_str(), 0755);
    mkdir(home.file(".Ardeno/.V7.2").c_str(), 0755);
    mkdir(home.file(".Ardeno/Demo.prj").c_str(), 0755);
    write_file(home.file(".Ardeno/.MyLastProject"), "Demo.prj\n");
}

}  // namespace

TEST(ArdenoWindows, CloseInTheLastWindowAsksAndConfirmEndsTheProgram)
{
    NEED_PRIVATE_DISPLAY(name);
    DisplayPtr d(XOpenDisplay(name.c_str()), XCloseDisplay);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    Program ardeno({}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());

    Window plot = 0, read = 0;
    ASSERT_TRUE(wait_for([&] { return (plot = find_window(d.get(), "Ardeno_plot_window")) != 0; }))
        << read_file(home.file("out.txt"));
    ASSERT_TRUE(wait_for([&] { return (read = find_window(d.get(), "Ardeno_read")) != 0; }));

    // Files > Close: the menu bar lies at the top of the main window; its
    // leftmost entry is "Files". "Close" is the last entry but one of "Files".
    std::vector<Window> in_main = children(d.get(), children(d.get(), plot).at(0));
    Window bar = 0;
    for (Window w : in_main)
        if (root_rect(d.get(), w).y == root_rect(d.get(), plot).y)
            bar = w;
    ASSERT_NE(bar, 0u);
    click(name, d.get(), by_position(d.get(), bar, false).at(0));
    Window menu = 0;
    ASSERT_TRUE(wait_for([&] {
        for (Window w : children(d.get(), DefaultRootWindow(d.get()))) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d.get(), w, &a) && a.override_redirect && a.map_state == IsViewable &&
                !children(d.get(), w).empty())
                menu = w;
        }
        return menu != 0;
    }));
    std::vector<Window> entries = by_position(d.get(), children(d.get(), menu).at(0), true);
    ASSERT_GE(entries.size(), 2u);
    click(name, d.get(), entries[entries.size() - 2]);

    // The quit confirmation: "Confirm quit" above "Cancel".
    Window quit = 0;
    ASSERT_TRUE(wait_for([&] { return (quit = find_window(d.get(), "Ardeno_quit")) != 0; }));
    EXPECT_NE(find_window(d.get(), "Ardeno_plot_window"), 0u);
    std::vector<Window> buttons = by_position(d.get(), children(d.get(), quit).at(0), true);
    ASSERT_EQ(buttons.size(), 2u);
    click(name, d.get(), buttons[0]);
    EXPECT_EQ(ardeno.wait_exit(), 255) << read_file(home.file("out.txt"));
}

TEST(ArdenoWindows, ZoomResourceUnlessTheOptionChangedTheZoom)
{
    NEED_PRIVATE_DISPLAY(name);
    DisplayPtr d(XOpenDisplay(name.c_str()), XCloseDisplay);
    ASSERT_TRUE(d);
    struct Case {
        const char *resource;   // Ardeno.zoom in ~/.Xdefaults, or null
        std::vector<std::string> args;
        int width;              // of the plot window's shell
    };
    const Case cases[] = {
        {"50", {}, 290},
        {"50", {"-zoom", "120"}, 696},
        {"50", {"-zoom", "100"}, 290},
        {"100", {}, 580},
        {"many", {}, 580},
        {nullptr, {"-zoom", "80"}, 464},
    };
    for (const Case &c : cases) {
        TempDir home;
        make_home(home);
        if (c.resource)
            write_file(home.file(".Xdefaults"), std::string("Ardeno.zoom: ") + c.resource + "\n");
        Program ardeno(c.args, name, home.path(), home.file("out.txt"));
        Window plot = 0;
        ASSERT_TRUE(wait_for([&] { return (plot = find_window(d.get(), "Ardeno_plot_window")) != 0; }))
            << read_file(home.file("out.txt"));
        EXPECT_EQ(root_rect(d.get(), plot).width, c.width) << (c.resource ? c.resource : "none");
        ardeno.stop();
        ASSERT_TRUE(wait_for([&] { return find_window(d.get(), "Ardeno_plot_window") == 0; }));
    }
}
