// Request 48 against a running Ardeno_ob on a display of its own: the
// animation starts from the main loop once no request is waiting, only on
// the current window, shows one curve at a time, and an exit request sent
// while it runs still ends the server in order. The test follows the
// server's idle passes through its reports.
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "server_run.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace server_test;

namespace {

using Clock = std::chrono::steady_clock;

// A three-point data curve of line width 2 and colour index `colour` into
// the window, a tent at height `level`.
Fields tent(int window, int colour, float level)
{
    return Fields().i(window).i(-1).i(0).i(3).i(200 + colour).i(0).floats({1, 2, 3})
        .floats({level, level + 0.5f, level}).i(0).i(1);
}

// The plot windows' shells on the display.
std::vector<Window> plot_shells(const std::string &disp)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = disp;
    const auto r = ardeno_test::run({"xdotool", "search", "--onlyvisible", "--name", "^Ardeno_plot_window [0-9]+$"}, opt);
    std::vector<Window> ids;
    std::istringstream in(r.out);
    for (unsigned long id; in >> id;)
        ids.push_back(id);
    return ids;
}

using Colours = std::set<unsigned long>;

struct Box {
    int x, y, width, height;
};

// The small windows shown inside `w` (the quick buttons over the drawing
// area), in `w`'s coordinates: one of them is green like a curve.
void small_windows(Display *d, Window top, Window w, int limit, std::vector<Box> *out)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (a.width < limit && a.height < limit) {
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(d, children[i], top, 0, 0, &x, &y, &child);
            out->push_back({x, y, a.width, a.height});
        } else {
            small_windows(d, top, children[i], limit, out);
        }
    }
    if (children)
        XFree(children);
}

// The curve colours (blue, magenta, green; forest, sienna, coral) that a
// window shows outside its quick buttons.
Colours curve_colours(Display *d, Window w)
{
    Colours out;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return out;
    std::vector<Box> buttons;
    small_windows(d, w, w, 64, &buttons);
    auto on_button = [&](int x, int y) {
        for (const Box &b : buttons)
            if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
                return true;
        return false;
    };
    XImage *image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            if (on_button(x, y))
                continue;
            const unsigned long p = XGetPixel(image, x, y);
            static const Colours curves{0x0000FF, 0xFF00FF, 0x00FF00, 0x509F69, 0x96522D, 0xFF7256};
            if (curves.count(p & 0xFFFFFF))
                out.insert(p & 0xFFFFFF);
        }
    XDestroyImage(image);
    return out;
}

}  // namespace

TEST(AnimateServer, CurrentWindowAnimatesWhenIdleAndAnExitStillEndsInOrder)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, 24);
    std::unique_ptr<Display, int (*)(Display *)> x(XOpenDisplay(disp.c_str()), XCloseDisplay);
    ASSERT_TRUE(x) << disp;
    ServerRun s({"PORT", "127.0.0.1"}, disp, "", true);
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));

    // Window 1: blue, magenta and green (colour indices 1, 2, 4); window 2:
    // forest, sienna and coral (5, 6, 8).
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(s.send(NET_DATA, tent(1, std::vector<int>{1, 2, 4}[size_t(k)], float(k + 1))));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(s.send(NET_DATA, tent(2, std::vector<int>{5, 6, 8}[size_t(k)], float(k + 1))));
    for (int w : {1, 2})
        ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(w).i(0)));
    ASSERT_TRUE(s.wait_idle()) << s.output();

    // Which shell is which, by their colours once both are drawn: looked at
    // again after each idle pass of the server (the windows' exposures
    // draw them).
    Window one = 0, two = 0;
    Colours all_one, all_two;
    std::ostringstream seen;
    for (bool idle = true; idle && (!one || !two); idle = s.wait_idle()) {
        seen.str("");
        // Side by side, so that neither covers the other.
        int left = 0;
        for (Window w : plot_shells(disp)) {
            XMoveWindow(x.get(), w, left, 0);
            left += 640;
        }
        XSync(x.get(), False);
        for (Window w : plot_shells(disp)) {
            const Colours c = curve_colours(x.get(), w);
            seen << w << ":";
            for (unsigned long v : c)
                seen << " " << std::hex << v << std::dec;
            seen << "\n";
            if (c.size() == 3 && !two && one != w && c.count(0x509F69)) {
                two = w;
                all_two = c;
            } else if (c.size() == 3 && !one && c.count(0x0000FF)) {
                one = w;
                all_one = c;
            }
        }
    }
    ASSERT_TRUE(one && two) << seen.str() << s.output();

    // 48 for window 1 (pause 10, step 1), then a request for window 2,
    // which becomes current, both in one write (an idle pass between them
    // would start the animation while window 1 is still current): once the
    // server has read both and been idle, where an animation starts, window
    // 1 still shows every curve.
    ASSERT_TRUE(s.send_together({{NET_ANIMATE, Fields().i(1).i(10).i(1)}, {NET_DRAWPLOT, Fields().i(2).i(0)}}));
    ASSERT_TRUE(s.wait_idle()) << "the server has not been idle since; an animation holds it?\n" << s.output();
    EXPECT_EQ(curve_colours(x.get(), one), all_one);

    // Window 1 current again: its curves come one at a time; window 2
    // keeps all of its own.
    ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(1).i(0)));
    Colours alone;
    bool started = false;
    const auto until = Clock::now() + 60s;  // a bound for an animation that never shows them all
    while (alone.size() < 3 && Clock::now() < until) {
        const Colours c = curve_colours(x.get(), one);
        started = started || c.size() <= 1;
        if (started) {
            EXPECT_LE(c.size(), 1u);
        }
        if (c.size() == 1)
            alone.insert(*c.begin());
        EXPECT_EQ(curve_colours(x.get(), two), all_two);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(alone, all_one) << s.output();

    // An exit request while it runs: the end frame, the connection closed,
    // status 255.
    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
}
