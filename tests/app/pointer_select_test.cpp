// Pointer selection tools under Xvfb: the echo context and its plane-mask
// rotation, the echo shapes, the coordinate read-out, and the modal box and
// line selections driven by xdotool.
//
// The xdotool driver runs as a child process while the selection loop runs
// here. It learns that the loop grabbed the pointer from the loop itself
// (the grab's report, a line "grab" on a pipe) and that the loop has read
// each step of the gesture from the read-out field: every reading the loop
// shows is passed to the driver through the same pipe, with the button
// state, before the driver takes its next step.
#include <gtest/gtest.h>

#include "app/colour_setup.h"
#include "app/pointer_select.h"
#include "app/startup.h"
#include "base/hooks.h"
#include "draw/stack_colors.h"
#include "xdevice/xdefaults.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "pointer_drive.h"
#include "toolkit_session.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <Xm/Text.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace ardeno_test;

namespace {

// The toolkit on a test display, with a plain window at (kWinX, kWinY) of
// kWinW x kWinH on the root window (no window manager: it stays there).
constexpr int kWinX = 200, kWinY = 150, kWinW = 400, kWinH = 300;

class PointerSelectTest : public ::testing::Test {
protected:
    bool open(const std::string &name)
    {
        name_ = name;
        if (!open_toolkit(name))
            return false;
        // Cursors and contexts of an earlier display of this process are gone.
        zoomCursor = 0;
        echoGC = nullptr;
        return true;
    }
    void TearDown() override
    {
        if (display) {
            XtDestroyApplicationContext(UxAppContext);
            display = nullptr;
            UxAppContext = nullptr;
            UxTopLevel = nullptr;
        }
        zoomCursor = 0;
        echoGC = nullptr;
        graphG2 = nullptr;
    }

    // A white window; mapped and waited for until viewable when `map`.
    Window make_window(bool map)
    {
        const int scr = DefaultScreen(display);
        Window w = XCreateSimpleWindow(display, RootWindow(display, scr), kWinX, kWinY, kWinW, kWinH, 0,
                                       BlackPixel(display, scr), WhitePixel(display, scr));
        if (map) {
            XMapRaised(display, w);
            EXPECT_TRUE(pump_until([&] {
                XWindowAttributes a;
                return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
            }));
        }
        return w;
    }

    RunResult xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        RunOptions opt;
        opt.env["DISPLAY"] = name_;
        opt.timeout_seconds = 20;
        return run(args, opt);
    }

    std::string name_;
};

// The driver: waits for the grab, then runs the steps "move X Y" (root
// coordinates), "down", "up" and "expect X Y B" (a reading of window
// coordinates X, Y with B 1 when a button is down). A missing reading
// fails the driver, which still finishes with two clicks so that the
// selection loop ends. Each read waits at most 60 s, a safety net for a
// loop that never reports.
const char kDriver[] = R"SH(
fd=$1; shift
status=0
fail() { echo "$*" >&2; status=1; }
grabbed=0
while read -r -t 60 -u "$fd" line; do
  if [ "$line" = grab ]; then grabbed=1; break; fi
done
[ $grabbed = 1 ] || fail "the pointer was never grabbed into the window"
while [ $# -gt 0 ]; do
  case $1 in
    move) xdotool mousemove "$2" "$3"; shift 3 ;;
    down) xdotool mousedown 1; shift ;;
    up) xdotool mouseup 1; shift ;;
    expect)
      want="$2 $3 $4"; shift 4; ok=0
      while read -r -t 60 -u "$fd" line; do
        if [ "$line" = "$want" ]; then ok=1; break; fi
      done
      [ $ok = 1 ] || fail "no reading '$want'" ;;
  esac
done
if [ $status != 0 ]; then
  xdotool mousedown 1 mouseup 1 mousedown 1 mouseup 1
fi
exit $status
)SH";

// The pipe to the driver, for the grab's report.
int driver_fd = -1;

void on_grab(int kind, unsigned long, const void *)
{
    if (kind != 0 || driver_fd < 0)
        return;
    ssize_t ignored = write(driver_fd, "grab\n", 5);
    (void)ignored;
}

// What the read-out field shows during a selection, passed on to the driver.
struct ReadOut {
    Widget text = nullptr;
    Window window = 0;
    int fd = -1;  // write end of the pipe to the driver
    // When probe_key is read, whether the window pixel at probe is not
    // white (the echo drawn before that reading).
    std::string probe_key;
    int probe_x = -1, probe_y = -1;
    bool probe_inked = false;
    bool probe_seen = false;
};

void on_value(Widget w, XtPointer client, XtPointer)
{
    auto *r = static_cast<ReadOut *>(client);
    char *s = XmTextGetString(w);
    int y = 0, x = 0;
    const bool parsed = std::sscanf(s, "%d %d", &y, &x) == 2;
    XtFree(s);
    if (!parsed)
        return;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(display, r->window, &root, &child, &rx, &ry, &wx, &wy, &mask);
    const int down = (mask & (Button1Mask | Button2Mask | Button3Mask)) ? 1 : 0;
    const std::string key = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(down);
    if (key == r->probe_key) {
        XImage *img = XGetImage(display, r->window, r->probe_x, r->probe_y, 1, 1, AllPlanes, ZPixmap);
        if (img) {
            r->probe_seen = true;
            r->probe_inked = XGetPixel(img, 0, 0) != WhitePixel(display, DefaultScreen(display));
            XDestroyImage(img);
        }
    }
    const std::string line = key + "\n";
    ssize_t ignored = write(r->fd, line.data(), line.size());
    (void)ignored;
}

// Every pixel of the window is white: no echo left behind.
bool window_is_clean(Window w)
{
    XImage *img = XGetImage(display, w, 0, 0, kWinW, kWinH, AllPlanes, ZPixmap);
    if (!img)
        return false;
    const unsigned long white = WhitePixel(display, DefaultScreen(display));
    bool clean = true;
    for (int y = 0; y < kWinH && clean; ++y)
        for (int x = 0; x < kWinW && clean; ++x)
            clean = XGetPixel(img, x, y) == white;
    XDestroyImage(img);
    return clean;
}

struct Gesture {
    const char *what;
    bool line;               // ob_get_line, else ob_get_box
    bool held_on_entry;      // button 1 already down when the selection starts
    std::vector<std::string> steps;  // driver steps (root coordinates to move to)
    int want[4];             // box: y low, y high, x low, x high; line: y start, y end, x start, x end
    std::string probe_key;   // reading at which the echo is looked at ("" none)
    int probe_x, probe_y;    // window pixel on the echo drawn before that reading
};

std::string at(int wx, int wy)
{
    return "move " + std::to_string(kWinX + wx) + " " + std::to_string(kWinY + wy);
}
std::string seen(int wx, int wy, int down)
{
    return "expect " + std::to_string(wx) + " " + std::to_string(wy) + " " + std::to_string(down);
}

std::vector<std::string> split(const std::vector<std::string> &steps)
{
    std::vector<std::string> out;
    for (const std::string &s : steps) {
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(' ', start);
            if (end == std::string::npos)
                end = s.size();
            out.push_back(s.substr(start, end - start));
            start = end + 1;
        }
    }
    return out;
}

}  // namespace

TEST_F(PointerSelectTest, EchoContextAndPlaneMaskRotation)
{
    for (int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        ARDENO_NEED_DISPLAY(name, depth);
        ASSERT_TRUE(open(name));
        init_cursors();
        ASSERT_TRUE(echoGC);
        ASSERT_NE(zoomCursor, 0u);
        XGCValues v;
        ASSERT_TRUE(XGetGCValues(display, echoGC,
                                 GCFunction | GCForeground | GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle,
                                 &v));
        EXPECT_EQ(v.function, GXxor);
        EXPECT_EQ(v.foreground, depth == 24 ? 0xffffffffUL : 255UL);
        EXPECT_EQ(v.line_width, 2);
        EXPECT_EQ(v.line_style, LineSolid);
        EXPECT_EQ(v.cap_style, CapButt);
        EXPECT_EQ(v.join_style, JoinMiter);
        // Made once.
        GC gc = echoGC;
        init_cursors();
        EXPECT_EQ(echoGC, gc);

        // Eight rotated echoes use masks 1 .. 7 and 0, then the first again;
        // an echo without rotation keeps the mask.
        const Pixmap pm = XCreatePixmap(display, RootWindow(display, screen), 16, 16, DefaultDepth(display, screen));
        MASK_NO = 0;
        const unsigned long want[] = {0x02020203, 0x04040405, 0x08080809, 0x10101011, 0x20202021,
                                      0x40404041, 0x80808081, 0x01010101, 0x02020203};
        for (unsigned long mask : want) {
            drawmarkers(1, 1, pm, echoGC, 1, 1, 5, 5);
            drawmarkers(0, 0, pm, echoGC, 1, 1, 5, 5);
            ASSERT_TRUE(XGetGCValues(display, echoGC, GCPlaneMask, &v));
            EXPECT_EQ(v.plane_mask, mask);
        }
        XFreePixmap(display, pm);
        TearDown();
    }
}

TEST_F(PointerSelectTest, EchoShapesAndCross)
{
    ARDENO_NEED_DISPLAY(name, 24);
    ASSERT_TRUE(open(name));
    init_stack_test_colors();
    create_cmaps();
    ASSERT_TRUE(graphG2);
    const int scr = DefaultScreen(display);
    const unsigned long white = WhitePixel(display, scr), black = BlackPixel(display, scr);
    const Pixmap pm = XCreatePixmap(display, RootWindow(display, scr), 64, 64, DefaultDepth(display, scr));
    GC gc = XCreateGC(display, pm, 0, nullptr);
    auto clear = [&] {
        XSetForeground(display, gc, white);
        XFillRectangle(display, pm, gc, 0, 0, 64, 64);
        XSetForeground(display, gc, black);
    };
    auto pixel = [&](int x, int y) {
        XImage *img = XGetImage(display, pm, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = XGetPixel(img, 0, 0);
        XDestroyImage(img);
        return p;
    };

    // A rectangle given by its lower-right corner first: the outline from
    // (10, 5) to (40, 30), nothing inside.
    clear();
    drawmarkers(1, 0, pm, gc, 40, 30, 10, 5);
    for (auto [x, y] : {std::pair{10, 5}, {40, 30}, {25, 5}, {10, 17}, {40, 17}, {25, 30}})
        EXPECT_EQ(pixel(x, y), black) << x << "," << y;
    EXPECT_EQ(pixel(25, 17), white);
    EXPECT_EQ(pixel(45, 35), white);
    // A line, and nothing for another kind.
    clear();
    drawmarkers(0, 0, pm, gc, 50, 10, 10, 50);
    EXPECT_EQ(pixel(30, 30), black);
    EXPECT_EQ(pixel(10, 10), white);
    clear();
    drawmarkers(2, 0, pm, gc, 10, 10, 50, 50);
    drawmarkers(-1, 0, pm, gc, 10, 10, 50, 50);
    EXPECT_EQ(pixel(10, 10), white);
    EXPECT_EQ(pixel(30, 30), white);

    // The cross: two diagonals in graphic colour 2.
    clear();
    draw_cross(pm, 32, 32);
    const unsigned long red = graphic_colors[2].pixel;
    for (auto [x, y] : {std::pair{32, 32}, {30, 30}, {34, 34}, {30, 34}, {34, 30}})
        EXPECT_EQ(pixel(x, y), red) << x << "," << y;
    for (auto [x, y] : {std::pair{32, 29}, {29, 32}, {32, 36}, {37, 37}})
        EXPECT_EQ(pixel(x, y), white) << x << "," << y;
    XFreeGC(display, gc);
    XFreePixmap(display, pm);
}

TEST_F(PointerSelectTest, ReadOutShowsYThenX)
{
    ARDENO_NEED_DISPLAY(name, 24);
    ASSERT_TRUE(open(name));
    Widget text = XtVaCreateWidget("value", xmTextWidgetClass, UxTopLevel, nullptr);
    draw_values(text, 12, 345);
    char *s = XmTextGetString(text);
    EXPECT_STREQ(s, "  345     12\n");
    XtFree(s);
    draw_values(text, -7, 123456);
    s = XmTextGetString(text);
    EXPECT_STREQ(s, "123456     -7\n");
    XtFree(s);
    draw_values(nullptr, 1, 2);  // no field: nothing shown
}

TEST_F(PointerSelectTest, AWindowThatCannotBeGrabbedGivesZeroAndLeavesTheOutputs)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_TRUE(open(name));
    const Window w = make_window(false);  // never mapped: not viewable
    int a = -5, b = -6, c = -7, d = -8;
    EXPECT_EQ(ob_get_box(w, &a, &b, &c, &d, nullptr), 0);
    EXPECT_EQ(ob_get_line(w, &a, &b, &c, &d, nullptr), 0);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, -6);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(d, -8);
}

TEST_F(PointerSelectTest, RubberBandSelectionsDrivenByThePointer)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    ASSERT_TRUE(open(name));
    const Window w = make_window(true);
    Widget text = XtVaCreateWidget("value", xmTextWidgetClass, UxTopLevel, nullptr);

    const Gesture cases[] = {
        {"box dragged down and right", false, false,
         {at(50, 40), seen(50, 40, 0), "down", seen(50, 40, 1), at(250, 200), seen(250, 200, 1), "up"},
         {40, 200, 50, 250}, "", 0, 0},
        // The echo of the box to (120, 60) is on screen when the pointer
        // reaches (110, 50); the corners come out ordered.
        {"box dragged up and left", false, false,
         {at(300, 220), seen(300, 220, 0), "down", seen(300, 220, 1), at(120, 60), seen(120, 60, 1), at(110, 50),
          seen(110, 50, 1), "up"},
         {50, 220, 110, 300}, "110 50 1", 210, 60},
        {"press and release without motion", false, false,
         {at(77, 88), seen(77, 88, 0), "down", seen(77, 88, 1), "up"}, {88, 88, 77, 77}, "", 0, 0},
        // The drag made with the button held on entry is not a selection:
        // the box starts at the next press.
        {"button held on entry", false, true,
         {at(10, 10), seen(10, 10, 1), at(390, 290), seen(390, 290, 1), "up", seen(390, 290, 0), at(100, 100),
          seen(100, 100, 0), "down", seen(100, 100, 1), at(150, 130), seen(150, 130, 1), "up"},
         {100, 130, 100, 150}, "", 0, 0},
        // A line keeps the press point first; its echo runs from the press
        // point to the pointer.
        {"line dragged up and left", true, false,
         {at(300, 220), seen(300, 220, 0), "down", seen(300, 220, 1), at(100, 20), seen(100, 20, 1), at(90, 10),
          seen(90, 10, 1), "up"},
         {220, 10, 300, 90}, "90 10 1", 200, 120},
    };

    std::signal(SIGPIPE, SIG_IGN);
    for (const Gesture &g : cases) {
        SCOPED_TRACE(g.what);
        // The pointer waits outside the window, so that the grab moves it in.
        ASSERT_EQ(xdotool({"mousemove", "20", "20"}).status, 0);
        if (g.held_on_entry) {
            ASSERT_EQ(xdotool({"mousedown", "1"}).status, 0);
        }
        XSync(display, False);

        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        fcntl(fds[0], F_SETFD, 0);  // the driver reads the pipe
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        ReadOut r;
        r.text = text;
        r.window = w;
        r.fd = fds[1];
        r.probe_key = g.probe_key;
        r.probe_x = g.probe_x;
        r.probe_y = g.probe_y;
        XtAddCallback(text, XmNvalueChangedCallback, on_value, &r);

        std::vector<std::string> argv = {"bash", "-c", kDriver, "driver", std::to_string(fds[0])};
        for (const std::string &s : split(g.steps))
            argv.push_back(s);
        RunResult driver;
        std::thread child([&] {
            RunOptions opt;
            opt.env["DISPLAY"] = name_;
            opt.timeout_seconds = 60;
            driver = run(argv, opt);
        });

        int out[4] = {-1, -1, -1, -1};
        driver_fd = fds[1];
        const auto saved = shell_hooks.pointer_grab_seen;
        shell_hooks.pointer_grab_seen = on_grab;
        const int result = g.line ? ob_get_line(w, &out[0], &out[1], &out[2], &out[3], text)
                                  : ob_get_box(w, &out[0], &out[1], &out[2], &out[3], text);
        shell_hooks.pointer_grab_seen = saved;
        driver_fd = -1;
        child.join();
        XtRemoveCallback(text, XmNvalueChangedCallback, on_value, &r);
        close(fds[0]);
        close(fds[1]);

        EXPECT_EQ(driver.status, 0) << driver.err;
        ASSERT_EQ(result, 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], g.want[k]) << "output " << k;
        if (!g.probe_key.empty()) {
            EXPECT_TRUE(r.probe_seen);
            EXPECT_TRUE(r.probe_inked) << "the echo at " << g.probe_x << "," << g.probe_y;
        }
        // The grab is released and the last echo erased.
        XSync(display, False);
        EXPECT_EQ(XGrabPointer(display, w, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime),
                  GrabSuccess);
        XUngrabPointer(display, CurrentTime);
        EXPECT_TRUE(window_is_clean(w));
    }
}
