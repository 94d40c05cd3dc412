// The wait at the end of a window resize: with no button held it returns
// after one look at the pointer; without a window it only reports.
#include <gtest/gtest.h>

#include "support/xvfb.h"

#include "app/window_services.h"
#include "draw/screen.h"

#include <X11/Xlib.h>

namespace {

TEST(ResizeWait, ReturnsWhenNoButtonIsHeld)
{
    int w = 7, h = 7;
    CHECK_RESIZE(nullptr, 0, &w, &h);  // no window, no widget
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(IS_CHECK_RESIZE, 0);

    ARDENO_NEED_DISPLAY(name, 24);
    display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    Window win = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    w = h = 7;
    CHECK_RESIZE(nullptr, win, &w, &h);
    EXPECT_EQ(IS_CHECK_RESIZE, 0);
    EXPECT_EQ(w, 7);  // nothing asked of a widget that is not there
    XDestroyWindow(display, win);
    XCloseDisplay(display);
    display = nullptr;
}

}  // namespace
