// The background picture of empty plot windows: its stored data, the grey
// levels through the colour table with the run's shift, and the pixmap
// built once and copied into windows.
#include <gtest/gtest.h>

#include "support/xvfb.h"

#include "app/window_services.h"
#include "draw/screen.h"
#include "image/background.h"
#include "xdevice/screen_colors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>

namespace {

TEST(BackgroundPicture, StoredLevels)
{
    const std::vector<unsigned char> grey = background_unpacked();
    ASSERT_EQ(grey.size(), 102400u);
    std::set<int> levels(grey.begin(), grey.end());
    EXPECT_EQ(*levels.begin(), 4);
    EXPECT_EQ(*levels.rbegin(), 254);
    EXPECT_GT(levels.size(), 8u);  // a picture, not a flat field

    // Runs and single bytes; a run cut short at the end is dropped, and
    // nothing goes past the limit.
    const unsigned char packed[] = {7, 0xFF, 3, 9, 8, 0xFF, 200, 5, 0xFF, 4};
    std::vector<unsigned char> want{7, 9, 9, 9, 8};
    want.insert(want.end(), 95, 5);
    EXPECT_EQ(background_unpack(packed, sizeof packed, 100), want);
    EXPECT_EQ(background_unpack(packed, 4, 100), (std::vector<unsigned char>{7, 9, 9, 9}));
}

TEST(BackgroundPicture, LevelsThroughTheShift)
{
    for (int s : {0, 1, 77, 127}) {
        for (int g : {0, 4, 29, 30})
            EXPECT_EQ(background_index(g, s), s) << g;
        EXPECT_EQ(background_index(130, s), (s + 113) % 256);
        EXPECT_EQ(background_index(254, s), (s + 254) % 256);
        EXPECT_EQ(background_index(255, s), (s + 255) % 256);
    }
    // One shift per second, from a generator of its own.
    std::srand(5);
    const int first = std::rand();
    std::srand(5);
    const int a = background_shift(1700000000), b = background_shift(1700000000);
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(a, b);
    std::set<int> seen;
    for (std::time_t t = 1700000000; t < 1700000040; ++t) {
        const int s = background_shift(t);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 127);
        seen.insert(s);
    }
    EXPECT_GT(seen.size(), 10u);

    unsigned char *big = background_indices(40);
    ASSERT_NE(big, nullptr);
    const std::vector<unsigned char> grey = background_unpacked();
    for (int r : {0, 17, 319})
        for (int c : {0, 200, 319}) {
            const int v = background_index(grey[size_t(r * 320 + c)], 40);
            for (int dy : {0, 1})
                for (int dx : {0, 1})
                    EXPECT_EQ(big[size_t((2 * r + dy) * 640 + 2 * c + dx)], v) << r << "," << c;
        }
    std::free(big);
}

TEST(BackgroundPicture, BuiltOnceAndCopiedIntoWindows)
{
    ARDENO_NEED_DISPLAY(name, 24);
    display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    StackWindowInit(1);
    const int scr = DefaultScreen(display);
    const Window root = RootWindow(display, scr);
    Window win = XCreateSimpleWindow(display, root, 0, 0, 700, 660, 0, 0, 0x123456);
    Plot_drop_pixmap(win);  // before the build: nothing
    Plot_drop_image(win);
    ASSERT_EQ(MAIN_PIXMAP_DONE, 1);
    const unsigned long first = MAIN_PIXMAP;
    Plot_drop_image(win);
    EXPECT_EQ(MAIN_PIXMAP, first);

    // Every pixel is the identity colour table's grey of its level and one
    // shift.
    XImage *img = XGetImage(display, MAIN_PIXMAP, 0, 0, 640, 640, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    const std::vector<unsigned char> grey = background_unpacked();
    const int shift = int(XGetPixel(img, 0, 0) & 0xFF) - background_index(grey[0], 0);
    const int s = (shift + 256) % 256;
    EXPECT_LE(s, 127);
    long wrong = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x) {
            const unsigned long v = unsigned(background_index(grey[size_t((y / 2) * 320 + x / 2)], s));
            wrong += XGetPixel(img, x, y) != (v << 16 | v << 8 | v);
        }
    EXPECT_EQ(wrong, 0);
    XDestroyImage(img);

    // A window gets the picture top-left; outside the square it keeps its own.
    XMapWindow(display, win);
    XSync(display, False);
    Pixmap target = XCreatePixmap(display, root, 700, 660, unsigned(DefaultDepth(display, scr)));
    GC gc = XCreateGC(display, target, 0, nullptr);
    XSetForeground(display, gc, 0x123456);
    XFillRectangle(display, target, gc, 0, 0, 700, 660);
    Plot_drop_pixmap(target);
    XImage *shown = XGetImage(display, target, 0, 0, 700, 660, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    const unsigned long v = unsigned(background_index(grey[size_t(100 * 320 + 150)], s));
    EXPECT_EQ(XGetPixel(shown, 300, 200), v << 16 | v << 8 | v);
    EXPECT_EQ(XGetPixel(shown, 650, 10), 0x123456u);
    EXPECT_EQ(XGetPixel(shown, 10, 645), 0x123456u);
    XDestroyImage(shown);
    XFreeGC(display, gc);
    XFreePixmap(display, target);
    XDestroyWindow(display, win);
    XCloseDisplay(display);
    display = nullptr;
}

}  // namespace
