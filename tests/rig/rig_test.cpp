// The test rig itself: ghostscript checks, picture comparison, X displays
// and child processes behave as the other tests rely on.
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) clash with it.
#include <gtest/gtest.h>

#include "support/foreign_windows.h"
#include "support/ghostscript.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ardeno_test;

namespace {
const char *kSquare =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 200 150\n"
    "newpath 100 100 moveto 200 100 lineto 200 150 lineto 100 150 lineto closepath fill\nshowpage\n";
}

TEST(Ghostscript, ValidBoundingBoxAndRender)
{
    TempDir dir;
    write_file(dir.file("sq.eps"), kSquare);
    EXPECT_TRUE(gs_valid(dir.file("sq.eps")));

    auto box = gs_bbox(dir.file("sq.eps"));
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->llx, 100, 1);
    EXPECT_NEAR(box->lly, 100, 1);
    EXPECT_NEAR(box->urx, 200, 1);
    EXPECT_NEAR(box->ury, 150, 1);

    auto img = gs_render(dir.file("sq.eps"));
    ASSERT_TRUE(img);
    // 100 x 50 points filled at 72 dpi.
    EXPECT_NEAR(ink_pixels(*img), 100 * 50, 300);
}

TEST(Ghostscript, BrokenFileIsInvalid)
{
    TempDir dir;
    write_file(dir.file("bad.ps"), "%!PS\n1 0 div\nshowpage\n");
    EXPECT_FALSE(gs_valid(dir.file("bad.ps")));
}

TEST(Images, CompareAndRoundTrip)
{
    TempDir dir;
    Image a;
    a.width = 4;
    a.height = 3;
    a.rgb.assign(4 * 3 * 3, 255);
    Image b = a;
    b.rgb[0] = 0;
    auto d = compare_images(a, b);
    EXPECT_TRUE(d.same_size);
    EXPECT_EQ(d.differing, 1);
    b.rgb[0] = 250;  // within tolerance
    EXPECT_EQ(compare_images(a, b).differing, 0);

    ASSERT_TRUE(write_ppm_gz(a, dir.file("a.ppm.gz")));
    auto back = read_ppm_gz(dir.file("a.ppm.gz"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgb, a.rgb);
    EXPECT_TRUE(write_png(a, dir.file("a.png")));
    EXPECT_EQ(read_file(dir.file("a.png")).substr(1, 3), "PNG");
}

// A reference compared with a picture changed in a small block: within
// its tolerance it passes and leaves no difference picture; past it, the
// failure names the count and the largest difference, and the difference
// picture shows the changed block in red and nothing else.
TEST(Images, AlteredPictureFailsAndShowsItsDifference)
{
    TempDir dir;
    Image want;
    want.width = 40;
    want.height = 30;
    want.rgb.assign(40 * 30 * 3, 255);
    for (int x = 5; x < 35; ++x)
        for (int c = 0; c < 3; ++c)
            want.rgb[(size_t(15) * 40 + x) * 3 + c] = 0;   // a black line
    ASSERT_TRUE(write_ppm_gz(want, dir.file("ref.ppm.gz")));
    const std::string stem = dir.file("shot");
    const std::string diff_png = stem + ".diff.png";

    EXPECT_EQ(compare_with_reference(want, dir.file("ref.ppm.gz"), stem, 0), "");
    EXPECT_TRUE(std::filesystem::exists(stem + ".png"));
    EXPECT_FALSE(std::filesystem::exists(diff_png));

    Image got = want;
    for (int y = 14; y < 16; ++y)
        for (int x = 10; x < 13; ++x)
            got.rgb[(size_t(y) * 40 + x) * 3 + 1] = uint8_t(want.at(x, y)[1] ^ 100);  // 100 off in green
    got.rgb[0] = 255 - 16;   // within the channel tolerance: not counted, but the largest difference
    const ImageDiff d = compare_images(got, want);
    EXPECT_EQ(d.differing, 6);
    EXPECT_EQ(d.largest, 100);

    const std::string failure = compare_with_reference(got, dir.file("ref.ppm.gz"), stem, 5);
    EXPECT_NE(failure.find("6 of 1200 pixels differ"), std::string::npos) << failure;
    EXPECT_NE(failure.find("(at most 5 may)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("largest difference of a channel is 100"), std::string::npos) << failure;
    EXPECT_NE(failure.find(diff_png), std::string::npos) << failure;
    EXPECT_EQ(read_file(diff_png).substr(1, 3), "PNG");

    const Image shown = difference_picture(got, want);
    long red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t *p = shown.at(x, y);
            const bool is_red = p[0] == 255 && p[1] == 0 && p[2] == 0;
            red += is_red;
            EXPECT_EQ(is_red, y >= 14 && y < 16 && x >= 10 && x < 13) << x << "," << y;
        }
    EXPECT_EQ(red, 6);

    // Allowed six, it passes again and the stale difference picture goes.
    EXPECT_EQ(compare_with_reference(got, dir.file("ref.ppm.gz"), stem, 6), "");
    EXPECT_FALSE(std::filesystem::exists(diff_png));

    // Another size is a failure of its own.
    Image narrow = want;
    narrow.width = 20;
    narrow.rgb.resize(20 * 30 * 3);
    EXPECT_NE(compare_with_reference(narrow, dir.file("ref.ppm.gz"), stem, 1000).find("size 20x30 differs"),
              std::string::npos);
}

// The tolerance table reads cleanly; a reference it does not name allows
// no differing pixel.
TEST(Images, ToleranceTableReads)
{
    std::string problem;
    EXPECT_EQ(golden_tolerance("no_such_reference", &problem), 0);
    EXPECT_EQ(problem, "");
}

TEST(Process, RunsWithInputEnvironmentAndStatus)
{
    RunOptions opt;
    opt.input = "hello";
    opt.env["ARD_X"] = "42";
    RunResult r = run({"sh", "-c", "cat; echo \"$ARD_X\" >&2; exit 3"}, opt);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "hello");
    EXPECT_EQ(r.err, "42\n");
}

// A child that reaches its read of a Gate late, after the test has opened
// it or after the test has ended (a stub still starting on a loaded
// machine), never waits: it reads the line or finds no gate. A child that
// waited there held the output pipe of its test, and ctest with it.
TEST(Process, AGateReachedLateNeverHoldsTheChild)
{
    struct Case {
        const char *what;
        bool opened;
    } cases[] = {{"opened while the gate lives", true}, {"the gate gone unopened", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("gate");
        RunOptions opt;
        opt.timeout_seconds = 20;  // a safety net for the fault, never reached otherwise
        const std::vector<std::string> reader = {"sh", "-c", "head -n 1 < \"$0\" 2>/dev/null; echo \"read $?\"",
                                                 path};
        RunResult r;
        {
            Gate gate(path);
            ASSERT_TRUE(gate.made());
            if (c.opened) {
                ASSERT_TRUE(gate.open());
                r = run(reader, opt);
            }
        }
        if (!c.opened)
            r = run(reader, opt);
        EXPECT_FALSE(r.timed_out) << "the child waited on the gate";
        EXPECT_EQ(r.out, c.opened ? "go\nread 0\n" : "read 2\n") << r.err;
    }
}

// How a program is found and started, and the statuses of a start that
// fails: 126 when the folder cannot be entered, 127 when the program
// cannot be started. A script the PATH given names is found there, one
// without a "#!" line runs in the shell, and a relative program name with
// a slash is taken from the folder the child enters.
TEST(Process, FindsStartsAndFailsAsTheShellDoes)
{
    TempDir dir;
    const std::string bin = dir.file("bin");
    ASSERT_TRUE(std::filesystem::create_directory(bin));
    write_script(bin + "/ard-said", "echo \"said $1\"\n");
    write_file(bin + "/ard-bare", "echo bare \"$1\"\n");
    chmod((bin + "/ard-bare").c_str(), 0755);
    write_file(bin + "/ard-plain", "not a program\n");   // not executable
    const std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/bin:/usr/bin");
    struct Case {
        const char *what;
        std::vector<std::string> argv;
        std::string cwd;
        int status;
        std::string out;
    } cases[] = {
        {"found on the PATH given", {"ard-said", "x"}, "", 0, "said x\n"},
        {"a script without its interpreter line", {"ard-bare", "y"}, "", 0, "bare y\n"},
        {"in the folder given", {"pwd"}, bin, 0, bin + "\n"},
        {"relative to the folder given", {"./ard-said", "z"}, bin, 0, "said z\n"},
        {"a program that is not there", {"ard-no-such-program"}, "", 127, ""},
        {"a file that may not be run", {"ard-plain"}, "", 127, ""},
        {"a folder that is not there", {"pwd"}, dir.file("gone"), 126, ""},
        {"a file as the folder", {"pwd"}, bin + "/ard-said", 126, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions opt;
        opt.env["PATH"] = path;
        opt.cwd = c.cwd;
        const RunResult r = run(c.argv, opt);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_FALSE(r.timed_out);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Only the sanitizer build prints its reports without symbols, and only
// it keeps the line tables the filter reads (the build without
// sanitizers has none, so its frames name no file).
// A function of this program whose frame the report filter names.
extern "C" __attribute__((noinline)) int ard_frame_witness(int x)
{
    asm volatile("" : "+r"(x));
    return x + 1;
}

// scripts/symbolize_frames.sh names the frames the sanitizers print
// without symbols (program and offset) and passes every other line as it
// is, a frame it cannot name too.
TEST(ReportFilter, NamesTheFramesOfAReportAndPassesTheRest)
{
    uintptr_t bias = 0;   // where the program's first address was loaded
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            *static_cast<uintptr_t *>(data) = info->dlpi_addr;
            return 1;   // the first object is the program
        },
        &bias);
    char offset[32];
    std::snprintf(offset, sizeof offset, "0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&ard_frame_witness) - bias));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string frame = "    #1 0x7f00  (" + self + "+" + offset + ")";
    struct Case {
        const char *what;
        std::string line, out;
    } cases[] = {
        {"a frame of the program", frame,
         frame + "\n        in ard_frame_witness " + source_path("tests/rig/rig_test.cpp") + ":"},
        {"a frame of an object that is not there", "    #2 0x7f01  (/ard/no/such.so+0x10)",
         "    #2 0x7f01  (/ard/no/such.so+0x10)\n"},
        {"a frame the sanitizer named", "    #0 0x4f2a1b in main /src/main.cpp:7",
         "    #0 0x4f2a1b in main /src/main.cpp:7\n"},
        {"a line of the test's output", "[ RUN      ] Case (a+0x1)", "[ RUN      ] Case (a+0x1)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions opt;
        opt.input = "before\n" + c.line + "\nafter\n";
        const RunResult r = run({"bash", source_path("scripts/symbolize_frames.sh")}, opt);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("before\n" + c.out, 0), 0u) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - 6), "after\n") << r.out;
    }
}

#endif

// scripts/hang_watch.sh reports a test that ctest has run past the bound
// with the stacks of it and of what it started, once, and says nothing of
// a test that ends in time. A script named ctest stands in for ctest; its
// test opens a FIFO and waits there for a writer, as a hung test waits on
// an event that never comes.
TEST(HangWatch, ReportsATestPastTheBoundWithItsStacksAndNoOther)
{
    struct Case {
        const char *what;
        int after;       // the watcher's bound in seconds
        bool reported;
    } cases[] = {
        {"a test past the bound", 0, true},
        {"a test that ends within it", 3600, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir.file("ctest"), "#!/bin/bash\nhead -c1 \"$1\" >/dev/null &\nwait\n");
        ASSERT_EQ(chmod(dir.file("ctest").c_str(), 0755), 0);
        // A report in a FIFO: reading it waits for the watcher to write it.
        // Without one, the test is let go at once and the report must stay
        // empty once the watcher has ended with its ctest.
        const std::string script = std::string("set -e; mkfifo gate; ") +
                                   (c.reported ? "mkfifo report; " : ": >report; ") +
                                   "./ctest gate & ct=$!; "
                                   "ARDENO_HANG_POLL=0.1 bash \"$WATCH\" $ct " + std::to_string(c.after) +
                                   " report & w=$!; " + (c.reported ? "cat report >got; " : "") +
                                   "exec 4>gate; exec 4>&-; wait $ct; wait $w; cat " +
                                   (c.reported ? "got" : "report");
        RunOptions opt;
        opt.cwd = dir.path();
        opt.env["WATCH"] = source_path("scripts/hang_watch.sh");
        const RunResult r = run({"bash", "-c", script}, opt);
        ASSERT_EQ(r.status, 0) << r.err;
        if (!c.reported) {
            EXPECT_EQ(r.out, "");
            continue;
        }
        EXPECT_NE(r.out.find("hang: a test has run "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("head -c1 gate"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(", state S, kernel wait "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n    #0 "), std::string::npos) << "no stack: " << r.out;
        EXPECT_EQ(r.out.find("hang: a test", 1), std::string::npos) << "reported twice: " << r.out;
        EXPECT_NE(r.out.find("hang: end of the stacks of process "), std::string::npos) << r.out;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime calls this hook after each allocation; a test holds
// a thread inside one with it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));

namespace {
std::atomic<pthread_t> held_thread{};
int held_inside[2] = {-1, -1}, held_release[2] = {-1, -1};

// The first allocation of held_thread tells that it is inside and waits
// until it is let go.
void hold_in_allocation(const volatile void *, size_t)
{
    if (held_thread.load(std::memory_order_relaxed) != pthread_self())
        return;
    held_thread.store(pthread_t{});
    char byte = 1;
    if (write(held_inside[1], &byte, 1) == 1)
        while (read(held_release[0], &byte, 1) < 0 && errno == EINTR) {
        }
}
}  // namespace

// A program started while another thread is inside setenv, holding the
// environment's lock, still starts: between fork and exec the child takes
// no lock another thread may hold (it would never be let go in the child).
// Setting and removing a variable are the two ways the child's environment
// differs from the test's.
TEST(Process, StartsWhileAnotherThreadHoldsTheEnvironmentLock)
{
    static const bool hooked =
        __sanitizer_install_malloc_and_free_hooks(hold_in_allocation, [](const volatile void *) {}) != 0;
    ASSERT_TRUE(hooked);
    ASSERT_EQ(setenv("ARD_HELD_GONE", "there", 1), 0);
    struct Case {
        const char *what;
        const char *name, *value, *shown;
    } cases[] = {
        {"a variable set", "ARD_HELD_SET", "42", "42\n"},
        {"a variable removed", "ARD_HELD_GONE", "", "unset\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(pipe(held_inside), 0);
        ASSERT_EQ(pipe(held_release), 0);
        unsetenv("ARD_HELD_BY_THREAD");
        std::thread holder([] {
            held_thread.store(pthread_self());
            setenv("ARD_HELD_BY_THREAD", "held", 1);
        });
        // Once setenv has allocated; the bound is for a setenv that does not.
        char byte = 0;
        pollfd inside{held_inside[0], POLLIN, 0};
        const bool held = poll(&inside, 1, 10000) == 1 && read(held_inside[0], &byte, 1) == 1;
        RunOptions opt;
        opt.env[c.name] = c.value;
        opt.timeout_seconds = 10;   // bounds the run that never starts
        const RunResult r = run({"sh", "-c", std::string("echo \"${") + c.name + "-unset}\""}, opt);
        EXPECT_EQ(write(held_release[1], &byte, 1), 1);
        holder.join();
        held_thread.store(pthread_t{});
        for (int *fds : {held_inside, held_release}) {
            close(fds[0]);
            close(fds[1]);
        }
        ASSERT_TRUE(held) << "setenv allocated nothing";
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, c.shown);
        EXPECT_STREQ(std::getenv("ARD_HELD_BY_THREAD"), "held");
    }
    unsetenv("ARD_HELD_BY_THREAD");
    unsetenv("ARD_HELD_GONE");
}
#endif

TEST(Xvfb, DisplaysOfBothDepths)
{
    struct Case {
        int depth;
        int visual_class;
    } cases[] = {{24, TrueColor}, {8, PseudoColor}};
    for (auto c : cases) {
        ARDENO_NEED_DISPLAY(name, c.depth);
        Display *d = XOpenDisplay(name.c_str());
        ASSERT_NE(d, nullptr) << name;
        Visual *v = DefaultVisual(d, DefaultScreen(d));
        EXPECT_EQ(DefaultDepth(d, DefaultScreen(d)), c.depth);
        EXPECT_EQ(v->c_class, c.visual_class);
        XCloseDisplay(d);
    }
}

// An Xvfb that takes its SIGTERM just before its wait for its clients
// (after its last look at the signal's flag) waits on; the test rig's stop
// still ends it, of itself and at once. gdb keeps the server at the entry
// of that wait (epoll_wait), turning there on a jump to itself, until the
// stop's signal comes, then lets it go with the signal: the server takes
// it there, before it waits.
TEST(XvfbStop, EndsAServerThatTookTheSignalJustBeforeItsSleep)
{
    if (run({"sh", "-c", "command -v gdb"}).status != 0)
        ARDENO_MISSING("gdb");
    const XvfbProcess x = launch_xvfb("640x480x24");
    ASSERT_GT(x.pid, 0) << "no Xvfb";
    TempDir dir;
    // At the entry, its first two bytes become "jmp ." (eb fe) until the
    // signal stops the server for gdb (SIGTERM: stop, print, pass); they are
    // put back, and gdb detaches passing the signal on.
    const std::vector<std::string> gdb = {
        "gdb", "-nx", "-batch", "-p", std::to_string(x.pid), "-ex", "break epoll_wait", "-ex", "shell echo armed",
        "-ex", "continue", "-ex", "delete", "-ex", "set $kept = *(unsigned short *)$pc",
        "-ex", "set *(unsigned short *)$pc = 0xfeeb", "-ex", "shell echo held", "-ex", "continue",
        "-ex", "set *(unsigned short *)$pc = $kept", "-ex", "detach"};
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const std::string log = dir.file("gdb.log");
    const pid_t g = fork();
    if (g == 0) {
        dup2(out[1], 1);
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        std::vector<char *> argv;
        for (const std::string &a : gdb)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp("gdb", argv.data());
        _exit(127);
    }
    close(out[1]);
    ASSERT_GT(g, 0);
    // The lines gdb's shell writes, one by one; "" once gdb has ended or a
    // minute has gone by without one.
    std::string said, printed;
    const auto next_line = [&]() -> std::string {
        for (;;) {
            if (const size_t nl = said.find('\n'); nl != std::string::npos) {
                const std::string line = said.substr(0, nl);
                said.erase(0, nl + 1);
                if (line == "armed" || line == "held")
                    return line;
                printed += line + "\n";
                continue;
            }
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0)
                return "";
            char buf[512];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                return "";
            said.append(buf, static_cast<size_t>(n));
        }
    };
    const auto gdb_said = [&] {
        std::ifstream in(log);
        return printed + std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(next_line(), "armed") << gdb_said();
    // The server waits for its clients: SIGALRM, its scheduler's tick,
    // brings it back to the wait's entry, where gdb keeps it. (A client's
    // connection would do so too, but then its end would wake the server
    // once more.)
    kill(x.pid, SIGALRM);
    const std::string held = next_line();
    EXPECT_EQ(held, "held") << gdb_said();
    const bool own = stop_xvfb(x.pid, x.name);
    // The rest of what gdb prints, until it ends.
    while (!next_line().empty()) {
    }
    close(out[0]);
    int status = 0;
    waitpid(g, &status, 0);
    ASSERT_EQ(held, "held");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << gdb_said();
    EXPECT_TRUE(own) << "the server slept through the stop's signal and was killed half a minute later; gdb said:\n"
                     << gdb_said();
}

// Errors of the windows another client destroys or unmaps are ignored on a
// foreign connection; any other error, and those of other connections, go to
// the handler in force before, which is back once the connection closes.
TEST(ForeignDisplay, WindowsThatVanishAreNoError)
{
    ARDENO_NEED_DISPLAY(name, 24);
    static int passed_on = 0;
    passed_on = 0;
    const XErrorHandler record = [](Display *, XErrorEvent *) {
        ++passed_on;
        return 0;
    };
    const XErrorHandler before = XSetErrorHandler(record);
    Display *owner = XOpenDisplay(name.c_str());
    ASSERT_NE(owner, nullptr);
    const Window root = DefaultRootWindow(owner);
    const Window gone = XCreateSimpleWindow(owner, root, 0, 0, 10, 10, 0, 0, 0);
    const Window unmapped = XCreateSimpleWindow(owner, root, 0, 0, 10, 10, 0, 0, 0);
    XStoreName(owner, gone, "gone");
    XSync(owner, False);
    {
        ForeignDisplay f(name);
        ASSERT_TRUE(f);
        char *found = nullptr;
        ASSERT_TRUE(XFetchName(f.get(), gone, &found));
        XFree(found);
        XDestroyWindow(owner, gone);
        XSync(owner, False);

        XWindowAttributes a;
        EXPECT_FALSE(XFetchName(f.get(), gone, &found));
        EXPECT_FALSE(XGetWindowAttributes(f.get(), gone, &a));
        EXPECT_EQ(XGetImage(f.get(), gone, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
        EXPECT_EQ(XGetImage(f.get(), unmapped, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
        XClearWindow(f.get(), gone);   // an error that comes after the call
        XSync(f.get(), False);
        EXPECT_EQ(passed_on, 0);

        XFree(XGetAtomName(f.get(), static_cast<Atom>(0x7ffffff)));
        XClearWindow(owner, gone);
        XSync(owner, False);
        EXPECT_EQ(passed_on, 2);
    }
    EXPECT_EQ(XSetErrorHandler(before), record);
    XCloseDisplay(owner);
}

TEST(Needs, StrictUnderTheTestScriptOrCi)
{
    struct Case {
        const char *strict, *ci;
        bool want;
    } cases[] = {
        {nullptr, nullptr, false}, {"1", nullptr, true}, {"0", nullptr, false}, {"", nullptr, false},
        {nullptr, "true", true},   {nullptr, "false", false},
    };
    const char *names[] = {"ARDENO_TEST_STRICT", "CI"};
    std::string saved[2];
    bool had[2];
    for (int i = 0; i < 2; ++i)
        if ((had[i] = std::getenv(names[i]) != nullptr))
            saved[i] = std::getenv(names[i]);
    for (const Case &c : cases) {
        const char *values[] = {c.strict, c.ci};
        for (int i = 0; i < 2; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(needs_are_strict(), c.want) << (c.strict ? c.strict : "-") << " " << (c.ci ? c.ci : "-");
    }
    for (int i = 0; i < 2; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}
