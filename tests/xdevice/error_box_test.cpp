// The error box: the lines a message shows as and the box's layout
// (headless), the headless report on standard output, and on a display the
// box itself: centred on the screen above other windows, the Continue
// button underlined while the pointer is on it, and do_error returning
// once Continue is pressed (with xdotool).
#include <gtest/gtest.h>

#include "support/engine_display.h"
#include "support/process.h"
#include "support/xvfb.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "xdevice/xfonts.h"
#include "print/ps_device.h"
#include "xdevice/error_box.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(ErrorBox, MessagesSplitIntoTheirLines)
{
    struct Case {
        const char *message;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Drawing area is too small\n", {"Drawing area is too small"}},
        {"Unable to issue command:\n  lpr -Plp\n", {"Unable to issue command:", "  lpr -Plp"}},
        {"No new line", {"No new line"}},
        {"one\ntwo\nthree\nfour\nfive\n", {"one", "two", "three", "four", "five"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(err_box_lines(c.message), c.lines) << (c.message ? c.message : "(null)");
}

TEST(ErrorBox, LayoutCentresTitleAndButtonBelowTheLines)
{
    // Title 100 x 20, lines 150 x 14 and 40 x 14, button 70 x 18.
    const ErrBoxLayout l = err_box_layout(100, 20, {{0, 0, 150, 14}, {0, 0, 40, 14}}, 70, 18);
    EXPECT_EQ(l.width, 156);
    EXPECT_EQ(l.title.x, 28);
    EXPECT_EQ(l.title.y, 3);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].x, 3);
    EXPECT_EQ(l.lines[0].y, 24);
    EXPECT_EQ(l.lines[1].y, 39);
    EXPECT_EQ(l.button.x, 43);
    EXPECT_EQ(l.button.y, 54);
    EXPECT_EQ(l.height, 75);
    // No line: the button right under the title; a wide button sets the width.
    const ErrBoxLayout none = err_box_layout(30, 20, {}, 70, 18);
    EXPECT_EQ(none.width, 76);
    EXPECT_EQ(none.button.y, 24);
    EXPECT_EQ(none.height, 45);
}

TEST(ErrorBox, WithoutDisplayTheMessageGoesToStandardOutput)
{
    ASSERT_EQ(disp, nullptr);
    const int saved = NODISPLAY;
    NODISPLAY = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(do_error("Unable to open file `x.ps'\n"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    NODISPLAY = saved;
    EXPECT_NE(out.find("Unable to open file `x.ps'"), std::string::npos) << out;
    EXPECT_EQ(out.find("XCreate"), std::string::npos);
}

// On the road of a request nobody may be at the screen for, do_error never
// asks for the box: the message goes to the message report and is kept by
// the innermost road; outside any road the box is asked for again.
TEST(ErrorBox, ARoadShowsNoBoxAndKeepsTheMessage)
{
    static int boxes;
    boxes = 0;
    const ShellHooks saved = shell_hooks;
    const int saved_nodisplay = NODISPLAY;
    NODISPLAY = 0;
    shell_hooks.show_error_box = [](const char *) { return ++boxes > 0; };
    testing::internal::CaptureStdout();
    std::string outer_said, inner_said;
    {
        const ErrorReportRoad outer;
        EXPECT_TRUE(ErrorReportRoad::active());
        EXPECT_EQ(do_error("Unable to write: a.ps (No space left on device)\n"), 2);
        {
            const ErrorReportRoad inner;
            do_error("Unable to open file `b.ps': Read-only file system\n");
            inner_said = inner.said();
        }
        do_error(nullptr);
        outer_said = outer.said();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ErrorReportRoad::active());
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(outer_said, "Unable to write: a.ps (No space left on device)\n");
    EXPECT_EQ(inner_said, "Unable to open file `b.ps': Read-only file system\n");
    EXPECT_NE(out.find("Unable to write: a.ps"), std::string::npos) << out;
    EXPECT_NE(out.find("Unable to open file `b.ps'"), std::string::npos) << out;
    do_error("Drawing area is too small\n");
    EXPECT_EQ(boxes, 1);
    shell_hooks = saved;
    NODISPLAY = saved_nodisplay;
}

namespace {

// The engine's X set-up and fonts on a test display.
class ErrorBoxScreen : public ::testing::Test {
protected:
    bool open()
    {
        set_up();
        return !IsSkipped() && !HasFatalFailure();
    }
    // On a display of its own: the box must be the top window of the
    // screen, and the windows of tests running beside it would come and go
    // over it on a shared one.
    void set_up()
    {
        ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
        name_ = name;
        ardeno_test::open_engine_display(name);
    }
    void TearDown() override { ardeno_test::close_engine_display(); }

    // The pixel at (x, y) of a window.
    unsigned long pixel(Window w, int x, int y)
    {
        XImage *img = XGetImage(disp, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return ~0ul;
        const unsigned long p = XGetPixel(img, 0, 0);
        XDestroyImage(img);
        return p;
    }

    // Handles every event of the box queued so far.
    void pump(ErrorBox *box)
    {
        XSync(disp, False);
        while (XPending(disp)) {
            XEvent ev;
            XNextEvent(disp, &ev);
            err_box_event(box, &ev);
        }
    }

    std::string name_;
};

}  // namespace

TEST_F(ErrorBoxScreen, BoxIsCentredAboveOtherWindowsAndContinueUnderlines)
{
    if (!open())
        return;
    const int scr = DefaultScreen(disp);
    // The pointer away from the middle of the screen, where the box opens.
    XWarpPointer(disp, None, RootWindow(disp, scr), 0, 0, 0, 0, 0, 0);
    // Another window, mapped first.
    const Window other = XCreateSimpleWindow(disp, RootWindow(disp, scr), 0, 0, 300, 200, 0, 0, 0);
    XMapWindow(disp, other);
    testing::internal::CaptureStdout();
    ErrorBox *box = err_box_open("Unable to issue command:\n  lpr -Plp\n", "ArDeno Error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XCreate window from drawlib (make_err_box)\n");
    ASSERT_NE(box, nullptr);
    pump(box);
    const ErrBoxLayout &l = err_box_geometry(box);
    EXPECT_EQ(l.lines.size(), 2u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(disp, err_box_window(box), &a));
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.width, l.width);
    EXPECT_EQ(a.height, l.height);
    EXPECT_EQ(a.border_width, 2);
    EXPECT_EQ(a.x, DisplayWidth(disp, scr) / 2 - (l.width + 4) / 2);
    EXPECT_EQ(a.y, DisplayHeight(disp, scr) / 2 - (l.height + 4) / 2);
    char *title = nullptr;
    ASSERT_TRUE(XFetchName(disp, err_box_window(box), &title));
    EXPECT_STREQ(title, "Error Dialog");
    XFree(title);
    // Top of the stacking order.
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(disp, RootWindow(disp, scr), &root, &parent, &children, &n));
    ASSERT_GT(n, 0u);
    EXPECT_EQ(children[n - 1], err_box_window(box));
    XFree(children);
    // Ink in the title and each line.
    auto inked = [&](const ErrBoxFrame &f) {
        for (int y = f.y; y < f.y + f.height; ++y)
            for (int x = f.x; x < f.x + f.width; ++x)
                if (pixel(err_box_window(box), x, y) != bgPixel)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(l.title));
    EXPECT_TRUE(inked(l.lines[0]));
    EXPECT_TRUE(inked(l.lines[1]));

    // Entering the button underlines its label, leaving takes it away.
    const Window button = err_box_button(box);
    const int under_y = l.button.height - 2 - 2;
    auto underlined = [&] {
        for (int x = 4; x < l.button.width - 2 - 4; ++x)
            if (pixel(button, x, under_y) == bgPixel)
                return false;
        return true;
    };
    EXPECT_FALSE(underlined());
    XEvent ev{};
    ev.xcrossing.type = EnterNotify;
    ev.xcrossing.window = button;
    EXPECT_EQ(err_box_event(box, &ev), 1);
    XSync(disp, False);
    EXPECT_TRUE(underlined());
    ev.xcrossing.type = LeaveNotify;
    EXPECT_EQ(err_box_event(box, &ev), 1);
    XSync(disp, False);
    EXPECT_FALSE(underlined());
    // Events of other windows are not the box's; releasing Continue ends it.
    ev.xany.window = other;
    ev.type = ButtonRelease;
    EXPECT_EQ(err_box_event(box, &ev), 0);
    ev.xbutton.window = button;
    EXPECT_EQ(err_box_event(box, &ev), 2);
    err_box_close(box);
    XDestroyWindow(disp, other);
    XSync(disp, False);
}

TEST_F(ErrorBoxScreen, DoErrorReturnsWhenContinueIsPressed)
{
    if (!open())
        return;
    // Where the button of this message's box lies on the screen.
    testing::internal::CaptureStdout();
    ErrorBox *probe = err_box_open("Drawing area is too small\n", "ArDeno Error");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(err_box_geometry(probe).lines.size(), 1u);
    XSync(disp, False);
    int x = 0, y = 0;
    Window child;
    const ErrBoxLayout &l = err_box_geometry(probe);
    XTranslateCoordinates(disp, err_box_button(probe), DefaultRootWindow(disp), (l.button.width - 2) / 2,
                          (l.button.height - 2) / 2, &x, &y, &child);
    err_box_close(probe);
    XSync(disp, False);

    // xdotool presses Continue while the box shows, which do_error opens
    // through the hook the programs fill.
    ASSERT_TRUE(ardeno_test::click_while_shown(name_, "Error Dialog", x, y));
    const ShellHooks saved = shell_hooks;
    shell_hooks.show_error_box = err_box_modal;
    testing::internal::CaptureStdout();
    EXPECT_EQ(do_error("Drawing area is too small\n"), 2);
    testing::internal::GetCapturedStdout();
    shell_hooks = saved;
    // The box is gone.
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    XSync(disp, False);
    ASSERT_TRUE(XQueryTree(disp, DefaultRootWindow(disp), &root, &parent, &children, &n));
    for (unsigned i = 0; i < n; ++i) {
        char *title = nullptr;
        if (XFetchName(disp, children[i], &title) && title) {
            EXPECT_STRNE(title, "Error Dialog");
            XFree(title);
        }
    }
    XFree(children);
}
