// The Ardeno program under Xvfb: its first plot window and the read
// dialog's place-holder, "Close" in the last window, the quit
// confirmation and its "Confirm quit" (driven with xdotool), the dialog
// zoom from the X resource and the -zoom option, the result of command
// files shown with -show and column data piped on standard input, and a
// window manager started while the first plot window is being shown.
//
// The tests wait on the program's own state: its windows, found on the
// display by name, its reports of an idle pass (what it drew is then on
// the screen) and its exit.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "support/foreign_windows.h"
#include "support/ghostscript.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/window_manager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <tuple>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

using namespace ardeno_test;

namespace {

using Clock = std::chrono::steady_clock;

// The program running in the background, killed when the test ends early.
// It reports its idle passes on a socket of the test's (ARDENO_REPORT_FD).
class Program {
public:
    Program(const std::vector<std::string> &args, const std::string &display, const std::string &home,
            const std::string &out, const std::string &input = "/dev/null")
    {
        std::vector<std::string> env_strings;
        for (char **e = environ; *e; ++e) {
            std::string s = *e;
            if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("HOME=", 0) != 0 && s.rfind("XENVIRONMENT=", 0) != 0)
                env_strings.push_back(s);
        }
        env_strings.push_back("DISPLAY=" + display);
        env_strings.push_back("HOME=" + home);
        // The child's end moves to a number of its own, where it is
        // inherited; every other process of the test is spared it.
        int reports[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, reports) == 0) {
            report_at_ = reports[1] == 3 ? 4 : 3;
            env_strings.push_back("ARDENO_REPORT_FD=" + std::to_string(report_at_));
            reports_ = reports[0];
        } else {
            ADD_FAILURE() << "no socket for the reports: " << std::strerror(errno);
        }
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
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
        if (reports[1] >= 0)
            posix_spawn_file_actions_adddup2(&actions, reports[1], report_at_);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (reports[1] >= 0)
            close(reports[1]);
    }
    ~Program()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reports_ >= 0)
            close(reports_);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    bool started() const { return pid_ > 0; }
    // Waits for the exit (its process descriptor becomes readable); its
    // status, or -1 when it did not end in time.
    int wait_exit(int seconds = 60)
    {
        if (pid_ <= 0)
            return -1;
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        if (ended >= 0) {
            pollfd p{ended, POLLIN, 0};
            poll(&p, 1, seconds * 1000);
            close(ended);
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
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
    // Waits for the program's report of an idle pass: every event it was
    // sent before handled, and what it drew on the screen. An event to the
    // window it named for this brings a pass even when nothing else
    // happens; it is sent first once that window is known. Each call takes
    // a report of its own. False when none came before `until` (a safety
    // net for a program that hangs) or the program ended.
    bool wait_idle(Display *d, Clock::time_point until = Clock::now() + std::chrono::seconds(60))
    {
        if (nudge_window_) {
            send_client_message(d, nudge_window_, XInternAtom(d, "_ARDENO_IDLE_NUDGE", False));
            XFlush(d);
        }
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd p{reports_, POLLIN, 0};
            if (reports_ < 0 || left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                return false;
            char text[64] = {};
            if (recv(reports_, text, sizeof text - 1, 0) <= 0)
                return false;
            long count = 0;
            unsigned long window = 0;
            if (std::sscanf(text, "idle %ld %lu", &count, &window) == 2) {
                nudge_window_ = window;
                return true;
            }
        }
    }

    // What the running program has cost so far, as the kernel counts it:
    // its peak resident memory (kB) and its CPU time (user and system).
    struct Cost {
        long peak_kb = -1;
        double cpu_seconds = -1;
    };
    Cost cost() const
    {
        Cost c;
        const std::string proc = "/proc/" + std::to_string(pid_);
        const std::string status = read_file(proc + "/status");
        const size_t at = status.find("VmHWM:");
        if (at != std::string::npos)
            c.peak_kb = std::strtol(status.c_str() + at + 6, nullptr, 10);
        // Fields 14 and 15 of the stat line, counted after the name's
        // closing parenthesis (the name may hold spaces).
        const std::string stat = read_file(proc + "/stat");
        const size_t close = stat.rfind(')');
        if (close != std::string::npos) {
            unsigned long long user = 0, sys = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                            &user, &sys) == 2)
                c.cpu_seconds = static_cast<double>(user + sys) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
        return c;
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1, report_at_ = -1;
    Window nudge_window_ = 0;
};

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
    ~PrivateXvfb() { ardeno_test::stop_xvfb(pid_, name_); }
    const std::string &name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

#define NEED_PRIVATE_DISPLAY(var)                                     \
    PrivateXvfb var##_server;                                         \
    const std::string var = var##_server.name();                      \
    if (var.empty())                                                  \
        ARDENO_MISSING("an Xvfb of this test's own")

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

// Whether a window's title is `name`, or a plot window's "name n".
bool titled(const char *found, const char *name)
{
    const std::string t = found;
    const size_t n = std::strlen(name);
    return t == name || (t.size() > n + 1 && t.compare(0, n, name) == 0 && t[n] == ' ' &&
                         t.find_first_not_of("0123456789", n + 1) == std::string::npos);
}

// A viewable top-level window of that name (there is no window manager).
Window find_window(Display *d, const char *name)
{
    XSync(d, False);
    for (Window w : children(d, DefaultRootWindow(d))) {
        char *found = nullptr;
        bool match = XFetchName(d, w, &found) && found && titled(found, name);
        if (found)
            XFree(found);
        if (match && viewable(d, w))
            return w;
    }
    return 0;
}

// Asks the server to report every change of w and the windows under it:
// maps, unmaps, creations, destructions, moves and property changes (a
// title set late).
void watch_tree(Display *d, Window w)
{
    XSelectInput(d, w, SubstructureNotifyMask | PropertyChangeMask);
    for (Window c : children(d, w))
        watch_tree(d, c);
}

// Waits until cond holds, looking again each time the server reports a
// change among the windows of the screen; false when it still does not
// after the deadline, a safety net for a program that never shows it.
bool wait_for_windows(Display *d, const std::function<bool()> &cond, int seconds = 60)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // Windows made since the last look are watched before it.
        watch_tree(d, DefaultRootWindow(d));
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
        }
        if (cond())
            return true;
        if (XPending(d))
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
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


// The plot window's drawing area: the window its drawing target names
// after the program.
Window find_drawing_area(Display *d, Window w)
{
    for (Window c : children(d, w)) {
        char *found = nullptr;
        bool match = XFetchName(d, c, &found) && found && std::string(found) == "Ardeno";
        if (found)
            XFree(found);
        if (match && viewable(d, c))
            return c;
        if (Window inner = find_drawing_area(d, c))
            return inner;
    }
    return 0;
}

int count_windows(Display *d, const char *name)
{
    int n = 0;
    for (Window w : children(d, DefaultRootWindow(d))) {
        char *found = nullptr;
        n += XFetchName(d, w, &found) && found && titled(found, name) && viewable(d, w);
        if (found)
            XFree(found);
    }
    return n;
}

// What a window shows, in RGB.
Image grab(Display *d, Window w)
{
    Image img;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return img;
    XImage *x = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                          ZPixmap);
    if (!x)
        return img;
    img.width = a.width;
    img.height = a.height;
    std::map<unsigned long, XColor> known;
    for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
            const unsigned long v = XGetPixel(x, xx, y);
            if (!known.count(v)) {
                known[v].pixel = v;
                XQueryColor(d, a.colormap, &known[v]);
            }
            img.rgb.push_back(static_cast<uint8_t>(known[v].red >> 8));
            img.rgb.push_back(static_cast<uint8_t>(known[v].green >> 8));
            img.rgb.push_back(static_cast<uint8_t>(known[v].blue >> 8));
        }
    XDestroyImage(x);
    return img;
}

// Curve colours of the examples, told apart by their channels.
enum Hue { RED, BLUE, GREEN, MAGENTA, OTHER };
Hue hue(const uint8_t *p)
{
    const int r = p[0], g = p[1], b = p[2];
    if (r > 150 && g < 90 && b < 90)
        return RED;
    if (b > 150 && r < 90 && g < 90)
        return BLUE;
    if (g > 130 && g > r + 40 && g > b + 30)   // "Forest"
        return GREEN;
    if (r > 150 && b > 150 && g < 90)
        return MAGENTA;
    return OTHER;
}

struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
    void add(int x, int y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++count;
    }
};

// Extent of each curve colour, and of all of them (index OTHER). The
// corner of a plot window's drawing area where its buttons and label lie
// is left out.
std::vector<Extent> hue_extents(const Image &img, bool plot_window = true)
{
    std::vector<Extent> e(OTHER + 1);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Hue h = hue(img.at(x, y)); h != OTHER && !(plot_window && x < 160 && y < 50)) {
                e[h].add(x, y);
                e[OTHER].add(x, y);
            }
    return e;
}

// The saturated pixels of a painted surface, whatever the colour table;
// in a plot window the corner of its buttons and label left out.
Extent surface_extent(const Image &img, bool plot_window)
{
    Extent e;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi - lo > 100 && !(plot_window && x < 160 && y < 50))
                e.add(x, y);
        }
    return e;
}

// Frame and labels: dark pixels.
long dark_pixels(const Image &img)
{
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            n += p[0] < 60 && p[1] < 60 && p[2] < 60;
        }
    return n;
}

// Tick ink on each side of the plot frame: the dark pixels of the column
// (row) three pixels inside the left and right (top and bottom) frame
// lines, the frame lines being the longest dark column (row) in each half
// of the picture.
struct FrameTicks {
    long left = 0, right = 0, top = 0, bottom = 0;
};

FrameTicks frame_ticks(const Image &img)
{
    auto dark = [&](int x, int y) {
        const uint8_t *p = img.at(x, y);
        return p[0] < 60 && p[1] < 60 && p[2] < 60;
    };
    auto column = [&](int x, int y0, int y1) {
        long n = 0;
        for (int y = y0; y <= y1; ++y)
            n += dark(x, y);
        return n;
    };
    auto row = [&](int y, int x0, int x1) {
        long n = 0;
        for (int x = x0; x <= x1; ++x)
            n += dark(x, y);
        return n;
    };
    auto longest = [](int from, int to, const std::function<long(int)> &ink) {
        int best = from;
        for (int i = from; i < to; ++i)
            if (ink(i) > ink(best))
                best = i;
        return best;
    };
    const int w = img.width, h = img.height;
    auto col_ink = [&](int x) { return column(x, 0, h - 1); };
    auto row_ink = [&](int y) { return row(y, 0, w - 1); };
    const int left = longest(0, w / 2, col_ink), right = longest(w / 2, w, col_ink);
    const int top = longest(0, h / 2, row_ink), bottom = longest(h / 2, h, row_ink);
    FrameTicks t;
    t.left = column(left + 3, top + 4, bottom - 4);
    t.right = column(right - 3, top + 4, bottom - 4);
    t.top = row(top + 3, left + 4, right - 4);
    t.bottom = row(bottom - 3, left + 4, right - 4);
    return t;
}

// Waits for an idle pass of the program where its plot window's drawing
// area shows a picture that `ready` accepts; that picture, or an empty one
// when none did within a minute. What it shows then is all the program drew.
Image wait_for_picture(Display *d, Program &program, const std::function<bool(const Image &)> &ready)
{
    const auto until = Clock::now() + std::chrono::seconds(60);
    Image shown;
    bool ok = false;
    while (!ok && program.wait_idle(d, until)) {
        const Window plot = find_window(d, "Ardeno_plot_window");
        const Window area = plot ? find_drawing_area(d, plot) : 0;
        if (!area)
            continue;
        shown = grab(d, area);
        ok = ready(shown);
    }
    // Left beside the build for a person to look at.
    write_png(shown, std::string(ARDENO_BINARY_DIR) + "/" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    return ok ? shown : Image{};
}

// Paints the plot window's drawing area over in a colour no picture holds
// and sends it an Expose, once the program has set up its windows (an
// Expose before is dropped); true at the program's first idle pass where
// no painted pixel is left, false when none came within a minute.
bool repainted_on_expose(Display *d, Program &program)
{
    const Window plot = find_window(d, "Ardeno_plot_window");
    const Window area = plot ? find_drawing_area(d, plot) : 0;
    XWindowAttributes a{};
    if (!area || !XGetWindowAttributes(d, area, &a))
        return false;
    XColor fill{};
    fill.red = 0x0100, fill.green = 0x0200, fill.blue = 0x0300;
    if (!XAllocColor(d, a.colormap, &fill))
        return false;
    XGCValues v{};
    v.foreground = fill.pixel;
    GC gc = XCreateGC(d, area, GCForeground, &v);
    XFillRectangle(d, area, gc, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
    XFreeGC(d, gc);
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = area;
    expose.xexpose.width = a.width;
    expose.xexpose.height = a.height;
    XSendEvent(d, area, False, ExposureMask, &expose);
    const uint8_t painted[3] = {1, 2, 3};
    auto repainted = [&] {
        const Image now = grab(d, area);
        if (now.width == 0)
            return false;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (std::equal(painted, painted + 3, now.at(x, y)))
                    return false;
        return true;
    };
    // A report of a pass from before the Expose may come first.
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (program.wait_idle(d, until))
        if (repainted())
            return true;
    return false;
}

// One plot window and no read dialog, at an idle pass: a shown result
// opens no more.
void expect_result_window_alone(Display *d, Program &program)
{
    ASSERT_TRUE(program.wait_idle(d));
    EXPECT_EQ(count_windows(d, "Ardeno_plot_window"), 1);
    EXPECT_EQ(find_window(d, "Ardeno_read"), 0u);
}

// Picks entry `entry` of menu `menu` (from the left) of a plot window's
// menu bar with xdotool: from the top, or with a negative number from the
// bottom (-1 the last).
void pick_menu_entry(const std::string &name, Display *d, Window plot, int menu, int entry)
{
    // The bar is the child of the main window along the plot window's top,
    // read from the windows' places in their parents: a frame moving
    // between two readings on the root window (a manager still framing
    // the window) cannot hide it.
    const Window main = children(d, plot).at(0);
    auto y_in_parent = [d](Window w) {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, w, &a) ? a.y : -1;
    };
    Window bar = 0;
    for (Window w : children(d, main))
        if (y_in_parent(main) + y_in_parent(w) == 0)
            bar = w;
    ASSERT_NE(bar, 0u);
    click(name, d, by_position(d, bar, false).at(static_cast<size_t>(menu)));
    Window pane = 0;
    ASSERT_TRUE(wait_for_windows(d, [&] {
        for (Window w : children(d, DefaultRootWindow(d))) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, w, &a) && a.override_redirect && a.map_state == IsViewable &&
                !children(d, w).empty())
                pane = w;
        }
        return pane != 0;
    }));
    const std::vector<Window> entries = by_position(d, children(d, pane).at(0), true);
    const long at = entry < 0 ? static_cast<long>(entries.size()) + entry : entry;
    ASSERT_TRUE(at >= 0 && at < static_cast<long>(entries.size())) << entries.size() << " entries";
    click(name, d, entries[static_cast<size_t>(at)]);
}

void copy_example(const std::string &name, const TempDir &dir)
{
    write_file(dir.file(name), read_file(source_path("examples/" + name)));
}

}  // namespace

TEST(ArdenoWindows, CloseInTheLastWindowAsksAndConfirmEndsTheProgram)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    Program ardeno({}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());

    Window plot = 0, read = 0;
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (plot = find_window(d.get(), "Ardeno_plot_window")) != 0; }))
        << read_file(home.file("out.txt"));
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (read = find_window(d.get(), "Ardeno_read")) != 0; }));

    // Files > Close: "Close" is the last entry but one of "Files", the
    // leftmost menu.
    ASSERT_NO_FATAL_FAILURE(pick_menu_entry(name, d.get(), plot, 0, -2));

    // The quit confirmation: "Confirm quit" above "Cancel".
    Window quit = 0;
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (quit = find_window(d.get(), "Ardeno_quit")) != 0; }));
    EXPECT_NE(find_window(d.get(), "Ardeno_plot_window"), 0u);
    std::vector<Window> buttons = by_position(d.get(), children(d.get(), quit).at(0), true);
    ASSERT_EQ(buttons.size(), 2u);
    click(name, d.get(), buttons[0]);
    EXPECT_EQ(ardeno.wait_exit(), 255) << read_file(home.file("out.txt"));
}

TEST(ArdenoWindows, ZoomResourceUnlessTheOptionChangedTheZoom)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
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
        ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (plot = find_window(d.get(), "Ardeno_plot_window")) != 0; }))
            << read_file(home.file("out.txt"));
        EXPECT_EQ(root_rect(d.get(), plot).width, c.width) << (c.resource ? c.resource : "none");
        ardeno.stop();
        ASSERT_TRUE(wait_for_windows(d.get(), [&] { return find_window(d.get(), "Ardeno_plot_window") == 0; }));
    }
}

TEST(ArdenoShow, ShowOpensOneWindowWithTheLastFilesPlot)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    write_file(home.file("d.txt"), "0 0\n1 3\n2 1\n3 4\n");
    write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Red\n");
    write_file(home.file("b.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Blue\n");
    Program ardeno({"-show", "a.com", "b.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());

    const Image shown = wait_for_picture(d.get(), ardeno, [](const Image &i) { return hue_extents(i)[BLUE].count > 100; });
    ASSERT_GT(shown.width, 0) << read_file(home.file("out.txt"));
    // b.com's blue curve, not a.com's red one; frame and labels drawn.
    EXPECT_EQ(hue_extents(shown)[RED].count, 0);
    EXPECT_GT(dark_pixels(shown), 500);
    expect_result_window_alone(d.get(), ardeno);
    ardeno.stop();
}

TEST(ArdenoShow, NothingDrawnStartsAsWithoutFiles)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    write_file(home.file("empty.com"), "Verbose\n");
    Program ardeno({"-show", "empty.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    // The interactive start: the last project's window with the read dialog.
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return find_window(d.get(), "Ardeno_read") != 0; }))
        << read_file(home.file("out.txt"));
    EXPECT_EQ(count_windows(d.get(), "Ardeno_plot_window"), 1);
    ardeno.stop();
}

TEST(ArdenoShow, PipedColumnsShowInTheFirstWindow)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;   // no last project
    write_file(home.file("in.txt"), "1 1\n2 4\n3 9\n4 16\n5 25\n");
    Program ardeno({}, name, home.path(), home.file("out.txt"), home.file("in.txt"));
    ASSERT_TRUE(ardeno.started());
    const Image shown = wait_for_picture(d.get(), ardeno, [](const Image &i) { return hue_extents(i)[OTHER].count > 50; });
    ASSERT_GT(shown.width, 0) << read_file(home.file("out.txt"));
    // The parabola rises from the bottom left to the top right.
    const Extent curve = hue_extents(shown)[OTHER];
    EXPECT_GT(curve.x1 - curve.x0, shown.width / 2);
    EXPECT_GT(curve.y1 - curve.y0, shown.height / 2);
    expect_result_window_alone(d.get(), ardeno);
    ardeno.stop();
}

// The example plot on the screen and in PostScript: each curve lies at
// the same place relative to all of them, within a few per cent.
TEST(ArdenoShow, ScreenPictureMatchesThePostScriptOfTheSameFile)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    copy_example("waves.dat", home);
    copy_example("curves.com", home);
    Program ardeno({"-show", "curves.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    const Image screen = wait_for_picture(d.get(), ardeno, [](const Image &i) {
        std::vector<Extent> e = hue_extents(i);
        return e[RED].count > 100 && e[BLUE].count > 100 && e[GREEN].count > 100 && e[MAGENTA].count > 100;
    });
    ASSERT_GT(screen.width, 0) << read_file(home.file("out.txt"));
    ardeno.stop();

    auto paper = gs_render(home.file("curves.ps"), 72);
    ASSERT_TRUE(paper);
    write_png(screen, std::string(ARDENO_BINARY_DIR) + "/show_curves_screen.png");
    write_png(*paper, std::string(ARDENO_BINARY_DIR) + "/show_curves_paper.png");

    const std::vector<Extent> s = hue_extents(screen), p = hue_extents(*paper, false);
    const Extent &su = s[OTHER], &pu = p[OTHER];
    ASSERT_GT(su.x1, su.x0);
    ASSERT_GT(pu.x1, pu.x0);
    for (Hue h : {RED, BLUE, GREEN, MAGENTA}) {
        SCOPED_TRACE(h);
        ASSERT_GT(p[h].count, 0);
        auto rel = [](int v, int lo, int hi) { return static_cast<double>(v - lo) / (hi - lo); };
        EXPECT_NEAR(rel(s[h].x0, su.x0, su.x1), rel(p[h].x0, pu.x0, pu.x1), 0.05);
        EXPECT_NEAR(rel(s[h].x1, su.x0, su.x1), rel(p[h].x1, pu.x0, pu.x1), 0.05);
        EXPECT_NEAR(rel(s[h].y0, su.y0, su.y1), rel(p[h].y0, pu.y0, pu.y1), 0.05);
        EXPECT_NEAR(rel(s[h].y1, su.y0, su.y1), rel(p[h].y1, pu.y0, pu.y1), 0.05);
    }
    // Both have a frame with labels and the title.
    EXPECT_GT(dark_pixels(screen), 1000);
    EXPECT_GT(dark_pixels(*paper), 1000);
    // Both carry the ticks on all four sides of the frame.
    for (const Image *img : {&screen, static_cast<const Image *>(&*paper)}) {
        SCOPED_TRACE(img == &screen ? "screen" : "paper");
        const FrameTicks t = frame_ticks(*img);
        EXPECT_GT(t.left, 5);
        EXPECT_GT(t.bottom, 5);
        EXPECT_EQ(t.right, t.left);
        EXPECT_EQ(t.top, t.bottom);
    }
}

// A 3-D view of a -show run and the PostScript the same file writes: the
// painted surface (its saturated colours) has the same shape on both,
// fonts aside.
TEST(ArdenoShow, ThreeDViewMatchesItsPostScript)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    copy_example("hill_hole.dat", home);
    write_file(home.file("v.com"), "ReadSurface \"hill_hole.dat\" REGULAR UndefValue=-999\n"
                                   "ContourAddings Surface\nSurfaceLUT 5\nAdd3DView SURFACE\n"
                                   "3DView Up/Down=30 Right/Left=30 GroundLevel=0\n"
                                   "SendToFile File=\"v.ps\" Color\n"
                                   "ReadSurface \"hill_hole.dat\" REGULAR UndefValue=-999\n"
                                   "ContourAddings Surface\nSurfaceLUT 5\nAdd3DView SURFACE\n"
                                   "3DView Up/Down=30 Right/Left=30 GroundLevel=0\n");
    Program ardeno({"-show", "v.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    const Image screen =
        wait_for_picture(d.get(), ardeno, [&](const Image &i) { return surface_extent(i, true).count > 5000; });
    ASSERT_GT(screen.width, 0) << read_file(home.file("out.txt"));
    ardeno.stop();
    auto paper = gs_render(home.file("v.ps"), 72);
    ASSERT_TRUE(paper);
    write_png(screen, std::string(ARDENO_BINARY_DIR) + "/show_view3d_screen.png");
    write_png(*paper, std::string(ARDENO_BINARY_DIR) + "/show_view3d_paper.png");
    const Extent s = surface_extent(screen, true), p = surface_extent(*paper, false);
    ASSERT_GT(p.count, 1000);
    // The plot areas differ in shape, and the picture is fitted to each:
    // what is compared holds for any stretch of the box. The highest
    // surface pixel (the hill's top) stands at the same place across it.
    auto top_of = [](const Image &img, const Extent &e) {
        for (int x = e.x0; x <= e.x1; ++x) {
            const uint8_t *q = img.at(x, e.y0);
            if (std::max({q[0], q[1], q[2]}) - std::min({q[0], q[1], q[2]}) > 100)
                return double(x - e.x0) / (e.x1 - e.x0);
        }
        return -1.0;
    };
    EXPECT_NEAR(top_of(screen, s), top_of(*paper, p), 0.05);
    // The share of the surface's box it fills.
    const double screen_fill = double(s.count) / ((s.x1 - s.x0 + 1.0) * (s.y1 - s.y0 + 1.0));
    const double paper_fill = double(p.count) / ((p.x1 - p.x0 + 1.0) * (p.y1 - p.y0 + 1.0));
    EXPECT_NEAR(screen_fill, paper_fill, 0.1);
}

// The 3-D view of a -show run whose file prints nothing first: the
// painted surface and its grid, the box's axes and the title fill the
// plot area at the first redraw, and again after an Expose.
TEST(ArdenoShow, ThreeDViewShowsWithoutAPrintFirst)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    copy_example("hill_hole.dat", home);
    write_file(home.file("v.com"), "ReadSurface \"hill_hole.dat\" REGULAR UndefValue=-999\n"
                                   "ContourAddings Surface\nSurfaceLUT 5\n"
                                   "XTitle \"East\" Height=1\nYTitle \"North\" Height=1\n"
                                   "ZTitle \"Height\" Height=1\nPlotTitle \"A hill with a hole\" Height=1\n"
                                   "Add3DView SURFACE GRID\n"
                                   "3DView Up/Down=30 Right/Left=30 GridSize=20 thickness=1 GroundLevel=0\n");
    Program ardeno({"-show", "v.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    // The hill's bright top, and the dark grid, axes, labels and title
    // (an area left grey has neither).
    auto drawn = [](const Image &i) { return surface_extent(i, true).count > 5000 && dark_pixels(i) > 5000; };
    const Image shown = wait_for_picture(d.get(), ardeno, drawn);
    ASSERT_GT(shown.width, 0) << read_file(home.file("out.txt"));
    ASSERT_TRUE(repainted_on_expose(d.get(), ardeno));
    const Window plot = find_window(d.get(), "Ardeno_plot_window");
    const Image again = grab(d.get(), find_drawing_area(d.get(), plot));
    EXPECT_TRUE(drawn(again)) << surface_extent(again, true).count << " surface pixels, " << dark_pixels(again)
                              << " dark";
    ardeno.stop();
}

// After a -show start, Misc > New window opens an empty window that shows
// the background picture, and window 1 emptied by Misc > Clear window
// shows the same: the top-left corner of both drawing areas, pixel for
// pixel, and not a plain background.
TEST(ArdenoShow, EmptyWindowsAfterAShownResultLookAlike)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    write_file(home.file("d.txt"), "0 0\n1 3\n2 1\n3 4\n");
    write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Blue\n");
    Program ardeno({"-show", "a.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    ASSERT_GT(wait_for_picture(d.get(), ardeno, [](const Image &i) { return hue_extents(i)[BLUE].count > 100; }).width,
              0)
        << read_file(home.file("out.txt"));
    const Window first = find_window(d.get(), "Ardeno_plot_window 1");
    ASSERT_NE(first, 0u);
    constexpr int kMisc = 3, kClearWindow = 0, kNewWindow = 1;
    ASSERT_NO_FATAL_FAILURE(pick_menu_entry(name, d.get(), first, kMisc, kNewWindow));
    Window second = 0;
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (second = find_window(d.get(), "Ardeno_plot_window 2")) != 0; }));
    ASSERT_NO_FATAL_FAILURE(pick_menu_entry(name, d.get(), first, kMisc, kClearWindow));
    ASSERT_TRUE(ardeno.wait_idle(d.get()));
    ASSERT_TRUE(ardeno.wait_idle(d.get()));
    // The drawing area: the tallest child of the main window (an empty
    // window's area is not named yet). New windows cascade over the last
    // one, so each window is raised, and redrawn, before it is read.
    auto area_of = [&](Window plot) {
        const std::vector<Window> in_main = by_position(d.get(), children(d.get(), plot).at(0), true);
        return in_main.empty() ? Window{0} : in_main.back();
    };
    auto plain = [](const Image &i) {
        std::set<std::vector<uint8_t>> seen;
        for (int y = 50; y < std::min(300, i.height); ++y)
            for (int x = 160; x < std::min(300, i.width); ++x)
                seen.insert(std::vector<uint8_t>(i.at(x, y), i.at(x, y) + 3));
        return seen.size() <= 5;
    };
    // The exposed area may take more than one pass to be drawn again: a
    // few idle passes are given to it.
    auto raised = [&](Window plot) {
        XRaiseWindow(d.get(), plot);
        XSync(d.get(), False);
        Image shown;
        for (int pass = 0; pass < 20 && ardeno.wait_idle(d.get()); ++pass)
            if (!plain(shown = grab(d.get(), area_of(plot))))
                break;
        return shown;
    };
    const Image cleared = raised(first);
    const Image opened = raised(second);
    write_png(cleared, std::string(ARDENO_BINARY_DIR) + "/show_cleared_window.png");
    write_png(opened, std::string(ARDENO_BINARY_DIR) + "/show_new_window.png");
    ASSERT_GE(std::min(cleared.width, opened.width), 300);
    ASSERT_GE(std::min(cleared.height, opened.height), 300);
    std::set<std::vector<uint8_t>> colours;
    long differing = 0;
    for (int y = 50; y < 300; ++y)
        for (int x = 160; x < 300; ++x) {
            differing += !std::equal(cleared.at(x, y), cleared.at(x, y) + 3, opened.at(x, y));
            colours.insert(std::vector<uint8_t>(opened.at(x, y), opened.at(x, y) + 3));
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(colours.size(), 5u) << "a plain area, not the picture";
    ardeno.stop();
}

// Contour levels of a -show run: the labelled levels carry their labels in
// the level's colour, and an Expose redraws levels and labels in place.
TEST(ArdenoShow, ContourLevelsAndLabelsAreRedrawnInPlace)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    copy_example("hills.dat", home);
    long level_ink[2] = {0, 0};
    for (int labelled = 0; labelled < 2; ++labelled) {
        SCOPED_TRACE(labelled ? "labelled" : "unlabelled");
        const std::string label = labelled ? " Label=Yes\n" : " Label=No\n";
        write_file(home.file("c.com"), "ReadSurface \"hills.dat\" REGULAR\nDrawContour Value=25 Forest" + label +
                                           "DrawContour Value=55 Blue" + label);
        Program ardeno({"-show", "c.com"}, name, home.path(), home.file("out.txt"));
        ASSERT_TRUE(ardeno.started());
        // Both levels drawn, at an idle pass: the whole picture.
        const Image shown = wait_for_picture(d.get(), ardeno, [&](const Image &i) {
            const std::vector<Extent> e = hue_extents(i);
            return e[GREEN].count > 100 && e[BLUE].count > 100;
        });
        ASSERT_GT(shown.width, 0) << read_file(home.file("out.txt"));
        level_ink[labelled] = hue_extents(shown)[GREEN].count + hue_extents(shown)[BLUE].count;
        EXPECT_EQ(hue_extents(shown)[RED].count, 0) << "no label in colour 0";

        ASSERT_TRUE(repainted_on_expose(d.get(), ardeno));
        const Window area = find_drawing_area(d.get(), find_window(d.get(), "Ardeno_plot_window"));
        const Image again = grab(d.get(), area);
        ASSERT_EQ(again.width, shown.width);
        ASSERT_EQ(again.height, shown.height);
        // The corner of the buttons and label is left out, as in hue_extents.
        Extent changed;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (!(x < 160 && y < 50) && !std::equal(shown.at(x, y), shown.at(x, y) + 3, again.at(x, y)))
                    changed.add(x, y);
        EXPECT_EQ(changed.count, 0) << "the exposed picture differs at " << changed.x0 << "," << changed.y0 << " .. "
                                    << changed.x1 << "," << changed.y1;
        ardeno.stop();
    }
    // The labels add ink of the levels' own colours.
    EXPECT_GT(level_ink[1], level_ink[0] + 50);
}

// Reverse in a -show run's file exchanges black and white on the screen:
// one Reverse shows the plot white on a black ground (the red curve
// stays red); a second restores the picture drawn without any, pixel for
// pixel.
TEST(ArdenoShow, ReverseExchangesBlackAndWhiteAndTwiceRestores)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    write_file(home.file("d.txt"), "0 0\n1 3\n2 1\n3 4\n");
    auto light = [](const uint8_t *p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    auto dark = [](const uint8_t *p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    Image shown[3];
    for (int reverses = 0; reverses < 3; ++reverses) {
        SCOPED_TRACE(reverses);
        std::string com = "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Red\n";
        for (int k = 0; k < reverses; ++k)
            com += "Reverse\n";
        write_file(home.file("r.com"), com);
        Program ardeno({"-show", "r.com"}, name, home.path(), home.file("out.txt"));
        ASSERT_TRUE(ardeno.started());
        shown[reverses] =
            wait_for_picture(d.get(), ardeno, [](const Image &i) { return hue_extents(i)[RED].count > 100; });
        ASSERT_GT(shown[reverses].width, 0) << read_file(home.file("out.txt"));
        ardeno.stop();
    }
    auto count = [](const Image &img, auto test) {
        long n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                n += !(x < 160 && y < 50) && test(img.at(x, y));
        return n;
    };
    const long area = static_cast<long>(shown[0].width) * shown[0].height;
    // Without Reverse: dark frame and labels on a light ground.
    EXPECT_LT(count(shown[0], dark), area / 10);
    // One: a dark ground, and the frame and labels light.
    EXPECT_GT(count(shown[1], dark), area / 2) << "the ground is not black";
    EXPECT_GT(count(shown[1], light), 500) << "frame and labels are not white";
    // Two: as without.
    ASSERT_EQ(shown[2].width, shown[0].width);
    ASSERT_EQ(shown[2].height, shown[0].height);
    long changed = 0;
    for (int y = 0; y < shown[0].height; ++y)
        for (int x = 0; x < shown[0].width; ++x)
            changed += !(x < 160 && y < 50) && !std::equal(shown[0].at(x, y), shown[0].at(x, y) + 3, shown[2].at(x, y));
    EXPECT_EQ(changed, 0);
}

// A result shown with -show after a read that skipped lines opens the
// read-warning panel beside the plot window; a clean read does not. Lines
// skipped by a command file's read and by data piped on standard input.
TEST(ArdenoShow, ReadWarningPanelFollowsSkippedLines)
{
    struct Case {
        const char *what;
        const char *data;
        bool piped;
        bool panel;
    } cases[] = {
        {"command file, a line of words and a starred line", "0 0\nsome words\n1 3\n*** 4\n2 1\n3 4\n", false, true},
        {"command file, clean", "0 0\n1 3\n2 1\n3 4\n", false, false},
        {"piped, a line of words", "1 1\nnot a number\n2 4\n3 9\n", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NEED_PRIVATE_DISPLAY(name);
        ForeignDisplay d(name);
        ASSERT_TRUE(d);
        TempDir home;
        write_file(home.file("d.txt"), c.data);
        std::vector<std::string> args;
        std::string input = "/dev/null";
        if (c.piped) {
            input = home.file("d.txt");
        } else {
            make_home(home);
            write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Blue\n");
            args = {"-show", "a.com"};
        }
        Program ardeno(args, name, home.path(), home.file("out.txt"), input);
        ASSERT_TRUE(ardeno.started());
        const Image shown = wait_for_picture(d.get(), ardeno, [](const Image &i) {
            const std::vector<Extent> e = hue_extents(i);
            return e[BLUE].count + e[OTHER].count > 50;
        });
        ASSERT_GT(shown.width, 0) << read_file(home.file("out.txt"));
        // The panel opens before the window is drawn.
        EXPECT_EQ(find_window(d.get(), "Ardeno_file_read_warning") != 0, c.panel) << read_file(home.file("out.txt"));
        ardeno.stop();
    }
}

// On a TrueColor screen the program's dialogs (here the read-warning panel
// of a -show run) take a colour map of the program's own, made on the
// default visual, and show the same colours through it as through the
// screen's default map.
TEST(ArdenoWindows, DialogsTakeTheProgramsOwnColourMap)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    write_file(home.file("d.txt"), "0 0\nwords\n1 3\n2 1\n");
    write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\n");
    Program ardeno({"-show", "a.com"}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    Window panel = 0;
    ASSERT_TRUE(wait_for_windows(d.get(), [&] { return (panel = find_window(d.get(), "Ardeno_file_read_warning")) != 0; }))
        << read_file(home.file("out.txt"));
    // The panel drawn.
    ASSERT_TRUE(ardeno.wait_idle(d.get()));
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d.get(), panel, &a));
    const Colormap screen_map = DefaultColormap(d.get(), DefaultScreen(d.get()));
    EXPECT_NE(a.colormap, screen_map);
    EXPECT_EQ(a.visual, DefaultVisual(d.get(), DefaultScreen(d.get())));

    // Every pixel value the dialog shows reads the same colour in both maps.
    XImage *img = XGetImage(d.get(), panel, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    std::set<unsigned long> pixels;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            pixels.insert(XGetPixel(img, x, y));
    XDestroyImage(img);
    EXPECT_GE(pixels.size(), 2u);
    for (unsigned long p : pixels) {
        XColor own{}, screen{};
        own.pixel = screen.pixel = p;
        XQueryColor(d.get(), a.colormap, &own);
        XQueryColor(d.get(), screen_map, &screen);
        EXPECT_EQ(own.red, screen.red) << std::hex << p;
        EXPECT_EQ(own.green, screen.green) << std::hex << p;
        EXPECT_EQ(own.blue, screen.blue) << std::hex << p;
    }
    ardeno.stop();
}

// ---- Start-up files that are no regular file --------------------------------

namespace {

// What stands where the program looks for one of its own files.
enum class NotAFile { Fifo, Folder, Socket, DeviceLink };

std::string not_a_file_name(const ::testing::TestParamInfo<NotAFile> &info)
{
    switch (info.param) {
    case NotAFile::Fifo: return "Fifo";
    case NotAFile::Folder: return "Folder";
    case NotAFile::Socket: return "Socket";
    case NotAFile::DeviceLink: return "DeviceLink";
    }
    return "Other";
}

// Puts a node of that kind at path (a FIFO nobody writes, a folder, a
// bound UNIX socket left behind, a link to /dev/null).
void make_not_a_file(const std::string &path, NotAFile kind)
{
    switch (kind) {
    case NotAFile::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        break;
    case NotAFile::Folder:
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        break;
    case NotAFile::Socket: {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof addr.sun_path) << path;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const int bound = bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
        close(s);
        ASSERT_EQ(bound, 0) << path;
        break;
    }
    case NotAFile::DeviceLink:
        ASSERT_EQ(symlink("/dev/null", path.c_str()), 0) << path;
        break;
    }
}

class StartUpFile : public ::testing::TestWithParam<NotAFile> {};

// Runs the program without a display in home on a command file that reads
// a curve and prints its page to out.ps.
RunResult run_page_without_display(const TempDir &home)
{
    write_file(home.file("d.txt"), "0 0\n1 3\n2 1\n");
    write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nSendToFile File=\"out\" Color\n");
    RunOptions opt;
    opt.env["HOME"] = home.path();
    opt.env["DISPLAY"] = "";
    opt.cwd = home.path();
    opt.timeout_seconds = 60;
    const RunResult r = run({program_path(), "-NODISPLAY", "a.com"}, opt);
    return r;
}

// How the program says that it left a file alone: a line on its output,
// or (a file of the project) its message window.
enum class Said { Line, MessageWindow };

// The files the program reads at start-up in a home whose last project
// exists (home_with_last_project).
struct StartUpRead {
    const char *file;   // under .Ardeno
    Said said;
};
constexpr StartUpRead kStartUpReads[] = {
    {"Demo.prj/CurveSettings", Said::Line},   // the curve styles
    {"ArdenoDefaults", Said::Line},           // the preferences
    {".compta", Said::Line},                  // the usage statistics
    {"LastDir", Said::Line},                  // the read dialog's folder
    {"ZAlgebra", Said::Line},                 // the surface formula
    {"Demo.prj/PlotMainList", Said::MessageWindow},     // the index
    {"Demo.prj/PageSetting", Said::MessageWindow},      // the pages
    {"Demo.prj/PageAnnotations", Said::MessageWindow},  // their annotations
    {"Demo.prj/PaperSize", Said::MessageWindow},
};

// A home whose last project, Demo.prj, exists and is named as the
// program writes it.
void home_with_last_project(const TempDir &home)
{
    make_home(home);
    write_file(home.file(".Ardeno/.MyLastProject"), "Demo.prj/\n");
}

}  // namespace

// Each file the program reads at start-up, in a home whose last project
// exists, replaced by something that is no regular file: the program says
// so and reaches its main loop (its first idle pass). A FIFO that nobody
// writes would block a plain open for good.
TEST_P(StartUpFile, IsSaidAndLeftAloneAndTheProgramStarts)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    for (const StartUpRead &c : kStartUpReads) {
        SCOPED_TRACE(c.file);
        TempDir home;
        home_with_last_project(home);
        const std::string path = home.file(std::string(".Ardeno/") + c.file);
        ASSERT_NO_FATAL_FAILURE(make_not_a_file(path, GetParam()));
        Program ardeno({}, name, home.path(), home.file("out.txt"));
        ASSERT_TRUE(ardeno.started());
        ASSERT_TRUE(ardeno.wait_idle(d.get(), Clock::now() + std::chrono::seconds(30)))
            << read_file(home.file("out.txt"));
        const std::string out = read_file(home.file("out.txt"));
        if (c.said == Said::Line) {
            const std::string line = "ERROR: Not a regular file: " + path + "\n";
            EXPECT_NE(out.find(line), std::string::npos) << out;
            EXPECT_EQ(out.find(line), out.rfind(line)) << "said more than once\n" << out;
        } else {
            EXPECT_NE(find_window(d.get(), "Ardeno_mess"), 0u) << out;
        }
        EXPECT_NE(find_window(d.get(), "Ardeno_plot_window"), 0u);
        ardeno.stop();
        ASSERT_TRUE(wait_for_windows(d.get(), [&] { return find_window(d.get(), "Ardeno_plot_window") == 0; }));
    }
}

// The name of the last project as no regular file: said, and the program
// asks for a project as on a first start.
TEST_P(StartUpFile, TheLastProjectIsSaidAndAProjectIsAskedFor)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    TempDir home;
    make_home(home);
    const std::string path = home.file(".Ardeno/.MyLastProject");
    unlink(path.c_str());
    ASSERT_NO_FATAL_FAILURE(make_not_a_file(path, GetParam()));
    Program ardeno({}, name, home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    EXPECT_TRUE(wait_for_windows(
        d.get(), [&] { return find_window(d.get(), "Ardeno_save_restore") != 0; }, 30))
        << read_file(home.file("out.txt"));
    const std::string out = read_file(home.file("out.txt"));
    EXPECT_NE(out.find("ERROR: Not a regular file: " + path + "\n"), std::string::npos) << out;
}

// Without a display the preferences are the one file of the home read
// before the command file runs: said, and the command file's page made.
TEST_P(StartUpFile, WithoutADisplayThePreferencesAreSaidAndTheCommandsRun)
{
    TempDir home;
    make_home(home);
    const std::string path = home.file(".Ardeno/ArdenoDefaults");
    ASSERT_NO_FATAL_FAILURE(make_not_a_file(path, GetParam()));
    const RunResult r = run_page_without_display(home);
    EXPECT_FALSE(r.timed_out);
    EXPECT_NE(r.out.find("ERROR: Not a regular file: " + path + "\n"), std::string::npos) << r.out << r.err;
    EXPECT_GT(read_file(home.file("out.ps")).size(), 0u) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StartUpFile,
                         ::testing::Values(NotAFile::Fifo, NotAFile::Folder, NotAFile::Socket, NotAFile::DeviceLink),
                         not_a_file_name);

// ---- Start-up files of any size ----------------------------------------------

namespace {

std::string content_test_name(const ::testing::TestParamInfo<FileContent> &info)
{
    return content_name(info.param);
}

class StartUpSize : public ::testing::TestWithParam<FileContent> {};

// The program's cost for its start with such a file, far below what a
// reading of the whole would take (2 GB of memory, many CPU-seconds) and
// above what a start costs under the sanitizers.
constexpr long kPeakKb = 200 * 1024;
constexpr double kCpuSeconds = 1.0;

}  // namespace

// Each file read at start-up, in a home whose last project exists, as a
// sparse 2-GB file, 1 MB of noise or 10^6 lines: the program reaches its
// main loop with little memory and CPU time spent, and one past what such
// a file can hold is refused in one line that names it (a file of the
// project in the message window).
TEST_P(StartUpSize, IsBoundedAndTheProgramStarts)
{
    NEED_PRIVATE_DISPLAY(name);
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    // And the name of the last project, without which the program asks
    // for a project.
    std::vector<StartUpRead> cases(std::begin(kStartUpReads), std::end(kStartUpReads));
    cases.push_back({".MyLastProject", Said::Line});
    for (const StartUpRead &c : cases) {
        SCOPED_TRACE(c.file);
        TempDir home;
        home_with_last_project(home);
        const std::string path = home.file(std::string(".Ardeno/") + c.file);
        ASSERT_TRUE(write_content(path, GetParam())) << path;
        Program ardeno({}, name, home.path(), home.file("out.txt"));
        ASSERT_TRUE(ardeno.started());
        // No last project: the program waits in the project dialog, its
        // main loop not yet reached.
        const bool asked = c.file == std::string(".MyLastProject");
        const char *first_window = asked ? "Ardeno_save_restore" : "Ardeno_plot_window";
        ASSERT_TRUE(wait_for_windows(
            d.get(), [&] { return find_window(d.get(), first_window) != 0; }, 30))
            << read_file(home.file("out.txt"));
        if (!asked) {
            ASSERT_TRUE(ardeno.wait_idle(d.get(), Clock::now() + std::chrono::seconds(30)))
                << read_file(home.file("out.txt"));
        }
        const Program::Cost cost = ardeno.cost();
        RecordProperty(std::string(c.file) + " peak kB", std::to_string(cost.peak_kb));
        RecordProperty(std::string(c.file) + " CPU ms", std::to_string(static_cast<long>(cost.cpu_seconds * 1000)));
        EXPECT_GT(cost.peak_kb, 0);
        EXPECT_LT(cost.peak_kb, kPeakKb);
        EXPECT_GE(cost.cpu_seconds, 0);
        EXPECT_LT(cost.cpu_seconds, kCpuSeconds);
        const std::string out = read_file(home.file("out.txt"));
        if (GetParam() == FileContent::Sparse2GB) {
            if (c.said == Said::MessageWindow) {
                EXPECT_NE(find_window(d.get(), "Ardeno_mess"), 0u) << out;
            } else {
                const std::string line = "ERROR: Larger than such a file can be, not read: " + path + "\n";
                EXPECT_NE(out.find(line), std::string::npos) << out;
                EXPECT_EQ(out.find(line), out.rfind(line)) << "said more than once\n" << out;
            }
        }
        ardeno.stop();
        ASSERT_TRUE(wait_for_windows(d.get(), [&] { return find_window(d.get(), first_window) == 0; }));
    }
}

// Without a display: the preferences as a sparse 4-GB file are refused at
// once and the command file's page is made.
TEST(StartUpSize, WithoutADisplayLargePreferencesAreRefusedAtOnce)
{
    TempDir home;
    make_home(home);
    const std::string path = home.file(".Ardeno/ArdenoDefaults");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const bool made = ftruncate(fd, off_t{4} << 30) == 0;
    close(fd);
    ASSERT_TRUE(made);
    const RunResult r = run_page_without_display(home);
    EXPECT_FALSE(r.timed_out);
    RecordProperty("peak kB", std::to_string(r.max_rss_kb));
    EXPECT_LT(r.max_rss_kb, kPeakKb);
    const std::string line = "ERROR: Larger than such a file can be, not read: " + path + "\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find(line), r.out.rfind(line)) << r.out;
    EXPECT_GT(read_file(home.file("out.ps")).size(), 0u) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StartUpSize,
                         ::testing::Values(FileContent::Sparse2GB, FileContent::Garbage1MB,
                                           FileContent::MillionLines),
                         content_test_name);

namespace {

// ---- A manager started while the program shows its first window ------------

// When the manager starts: once plot window 1 is made on the root window
// (named, before or while it maps), or once it has mapped.
enum class ManagerStart { WindowMade, WindowMapped };
using LateStartCase = std::tuple<WindowManager, ManagerStart>;

class ManagerStartedWithTheWindow : public ::testing::TestWithParam<LateStartCase> {};

// The client window under w whose title is `name` (or a plot window's
// "name n"); 0 for none. Under a manager it stands in a frame.
Window client_named(Display *d, Window w, const char *name)
{
    for (Window c : children(d, w)) {
        char *found = nullptr;
        const bool match = XFetchName(d, c, &found) && found && titled(found, name);
        if (found)
            XFree(found);
        if (match)
            return c;
        if (const Window inner = client_named(d, c, name))
            return inner;
    }
    return 0;
}

// The child of the root window that holds w.
Window frame_of(Display *d, Window w)
{
    for (;;) {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &list, &n))
            return w;
        if (list)
            XFree(list);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

bool overlap(const Rect &a, const Rect &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string where(const Rect &r)
{
    return " (" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

// What plot window `plot` keeps in view of itself, on the root window: the
// titles of its menu bar (the bar along the top of its main window holds a
// window for each) and its frame's title bar from the left up to their
// end, where the title is written.
std::vector<Rect> title_and_menu_titles(Display *d, Window plot)
{
    std::vector<Rect> parts;
    const Rect frame = root_rect(d, frame_of(d, plot)), own = root_rect(d, plot);
    int right = frame.x + 1;
    for (Window main : children(d, plot))
        for (Window bar : children(d, main)) {
            const Rect b = root_rect(d, bar);
            if (b.y == own.y && b.height < own.height / 4)
                for (Window title : children(d, bar)) {
                    parts.push_back(root_rect(d, title));
                    right = std::max(right, parts.back().x + parts.back().width);
                }
        }
    if (own.y > frame.y)
        parts.push_back({frame.x, frame.y, right - frame.x, own.y - frame.y});
    return parts;
}

// Under a real manager at 1024x768, the program is started with -show and
// the manager once plot window 1 is made, or once it has mapped (the test
// follows the root window's events, not a clock): the manager frames a
// window the program is still placing. Then Misc > New window five times,
// each from the newest window: after each, every earlier window's title
// and menu titles lie under no frame stacked above its own. The manager's
// framing moves window 1 a little; that is no user's move, and window 1
// makes room for the windows after it as after a start under the manager.
TEST_P(ManagerStartedWithTheWindow, FiveNewWindowsLeaveEveryTitleInView)
{
    const auto [manager, when] = GetParam();
    ManagedScreen screen("1024x768x24", manager, false);
    if (screen.name().empty())
        ARDENO_MISSING("a 1024x768 Xvfb (" << screen.fault() << ")");
    ForeignDisplay d(screen.name());
    ASSERT_TRUE(d);
    Display *x = d.get();
    const Window root = DefaultRootWindow(x);
    TempDir home;
    make_home(home);
    write_file(home.file("d.txt"), "0 0\n1 3\n2 1\n3 4\n");
    write_file(home.file("a.com"), "ReadFile \"d.txt\" NColumns=2 XColumn=1\nLineStyle Curve=1 Blue\n");
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);
    Program ardeno({"-show", "a.com"}, screen.name(), home.path(), home.file("out.txt"));
    ASSERT_TRUE(ardeno.started());
    // Each window made on the root window reports its title as it is set.
    const Atom wm_name = XInternAtom(x, "WM_NAME", False);
    Window first = 0;
    auto is_first = [&](Window w) {
        char *found = nullptr;
        const bool match = XFetchName(x, w, &found) && found && titled(found, "Ardeno_plot_window");
        if (found)
            XFree(found);
        return match;
    };
    bool go = false;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!go) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        if (XPending(x) == 0 && (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0))
            break;
        if (XPending(x) == 0)
            continue;
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            XSelectInput(x, e.xcreatewindow.window, PropertyChangeMask);
            if (!first && is_first(e.xcreatewindow.window))
                first = e.xcreatewindow.window;
        } else if (e.type == PropertyNotify && e.xproperty.atom == wm_name && !first &&
                   is_first(e.xproperty.window)) {
            first = e.xproperty.window;
        } else if (e.type == MapNotify && !first && is_first(e.xmap.window)) {
            first = e.xmap.window;
        }
        go = first && (when == ManagerStart::WindowMade || viewable(x, first));
    }
    ASSERT_TRUE(go) << read_file(home.file("out.txt"));
    ASSERT_TRUE(screen.start_manager()) << screen.fault();
    XSelectInput(x, root, NoEventMask);
    std::vector<Window> plots{first};
    auto framed = [&](Window w) { return w && viewable(x, w) && frame_of(x, w) != w; };
    // Until the manager has handled what the program asked and the program
    // what the manager answered, the frames no longer moving.
    auto settle = [&] {
        std::vector<std::pair<int, int>> was;
        for (int pass = 0; pass < 20; ++pass) {
            if (!window_manager_round_trip(x) || !ardeno.wait_idle(x))
                return false;
            std::vector<std::pair<int, int>> now;
            for (Window w : plots) {
                const Rect r = root_rect(x, frame_of(x, w));
                now.emplace_back(r.x, r.y);
            }
            if (now == was)
                return true;
            was = now;
        }
        return false;
    };
    ASSERT_TRUE(wait_for_windows(x, [&] { return framed(first); })) << read_file(home.file("out.txt"));
    ASSERT_TRUE(settle());
    constexpr int kMisc = 3, kNewWindow = 1;
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        ASSERT_NO_FATAL_FAILURE(pick_menu_entry(screen.name(), x, plots.back(), kMisc, kNewWindow));
        const std::string title = "Ardeno_plot_window " + std::to_string(n);
        Window next = 0;
        ASSERT_TRUE(wait_for_windows(x, [&] {
            next = client_named(x, root, title.c_str());
            return framed(next);
        }));
        plots.push_back(next);
        ASSERT_TRUE(settle());
        const std::vector<Window> stack = children(x, root);
        auto place_in_stack = [&](Window w) {
            return std::find(stack.begin(), stack.end(), frame_of(x, w)) - stack.begin();
        };
        for (size_t k = 0; k + 1 < plots.size(); ++k) {
            const std::vector<Rect> bars = title_and_menu_titles(x, plots[k]);
            EXPECT_GT(bars.size(), 1u) << "window " << k + 1;
            for (const Rect &bar : bars)
                for (size_t above = 0; above < plots.size(); ++above)
                    if (above != k && place_in_stack(plots[above]) > place_in_stack(plots[k])) {
                        const Rect f = root_rect(x, frame_of(x, plots[above]));
                        EXPECT_FALSE(overlap(bar, f))
                            << "window " << k + 1 << where(root_rect(x, frame_of(x, plots[k]))) << ": its bar"
                            << where(bar) << " under window " << above + 1 << where(f);
                    }
        }
    }
    ardeno.stop();
}

INSTANTIATE_TEST_SUITE_P(Managers, ManagerStartedWithTheWindow,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values(ManagerStart::WindowMade, ManagerStart::WindowMapped)),
                         [](const ::testing::TestParamInfo<LateStartCase> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == ManagerStart::WindowMade ? "_on_made" : "_on_mapped");
                         });

}  // namespace
