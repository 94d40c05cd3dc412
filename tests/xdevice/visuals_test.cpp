// The visual search over made-up screens, and the colour set-up on Xvfb
// displays of 24, 16 and 8 bits and on a GrayScale one.
#include <gtest/gtest.h>

#include "support/xvfb.h"
#include "support/xpixels.h"

#include "base/globals.h"
#include "draw/screen.h"
#include "xdevice/xdefaults.h"
#include "xdevice/screen_colors.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A made-up screen: visuals are told apart by their address only.
struct FakeScreen {
    Visual visuals[8]{};
    ScreenVisuals screen;
    Visual *add(int c_class, int depth)
    {
        Visual *v = &visuals[screen.visuals.size()];
        XVisualInfo info{};
        info.visual = v;
        info.c_class = c_class;
        info.depth = depth;
        screen.visuals.push_back(info);
        return v;
    }
};

TEST(VisualSearch, ChoicesOverMadeUpScreens)
{
    // PseudoColor default beside 24-bit TrueColor: mode 1 keeps the default
    // alone, mode 0 keeps both.
    {
        FakeScreen f;
        Visual *pseudo = f.add(PseudoColor, 8);
        Visual *tc = f.add(TrueColor, 24);
        f.screen.default_visual = pseudo;
        f.screen.depths = {{8, 1}, {1, 0}, {24, 1}};
        VisualChoice c = Window_Screen_Init(f.screen, 1);
        EXPECT_EQ(c.pseudo8, pseudo);
        EXPECT_EQ(c.truecolor, nullptr);
        EXPECT_EQ(c.grey, nullptr);
        c = Window_Screen_Init(f.screen, 0);
        EXPECT_EQ(c.pseudo8, pseudo);
        EXPECT_EQ(c.truecolor, tc);
        EXPECT_EQ(c.truecolor_depth, 24);
    }
    // TrueColor default of 16 bits beside an 8-bit PseudoColor.
    {
        FakeScreen f;
        Visual *tc = f.add(TrueColor, 16);
        f.add(PseudoColor, 8);
        f.screen.default_visual = tc;
        f.screen.depths = {{16, 1}, {8, 1}};
        const VisualChoice c = Window_Screen_Init(f.screen, 1);
        EXPECT_EQ(c.pseudo8, nullptr);
        EXPECT_EQ(c.truecolor, tc);
        EXPECT_EQ(c.truecolor_depth, 16);
    }
    // GrayScale default, depth 1 offered without a visual: nothing usable.
    {
        FakeScreen f;
        f.screen.default_visual = f.add(GrayScale, 8);
        f.add(PseudoColor, 8);
        f.add(StaticGray, 8);
        f.screen.depths = {{8, 3}, {1, 0}, {24, 0}};
        const VisualChoice c = Window_Screen_Init(f.screen, 1);
        EXPECT_EQ(c.pseudo8, nullptr);
        EXPECT_EQ(c.truecolor, nullptr);
        EXPECT_EQ(c.grey, nullptr);
    }
    // One-bit StaticGray default: the grey visual.
    {
        FakeScreen f;
        Visual *grey = f.add(StaticGray, 1);
        f.screen.default_visual = grey;
        f.screen.depths = {{1, 1}};
        const VisualChoice c = Window_Screen_Init(f.screen, 1);
        EXPECT_EQ(c.grey, grey);
        EXPECT_EQ(c.pseudo8, nullptr);
    }
    // A default visual the list does not know: searched as class 0.
    {
        FakeScreen f;
        Visual unknown{};
        Visual *pseudo = f.add(PseudoColor, 8);
        f.screen.default_visual = &unknown;
        f.screen.depths = {{8, 1}};
        testing::internal::CaptureStdout();
        const VisualChoice c = Window_Screen_Init(f.screen, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "NO  DEFAULT VISUAL MATCHING!!\n");
        EXPECT_EQ(c.pseudo8, pseudo);
    }
}

// The program's own colour map is made on the default visual whenever a
// chosen visual is the default one: writable on PseudoColor, with nothing
// allocated on TrueColor and grey; none when the default was not chosen.
TEST(VisualSearch, OwnColourMapOnTheChosenDefaultVisual)
{
    Visual pseudo{}, truecolor{}, grey{}, other{};
    struct Case {
        const char *what;
        VisualChoice choice;
        Visual *def;
        Visual *visual;
        int writable;
    } cases[] = {
        {"PseudoColor default", {&pseudo, nullptr, nullptr, 0}, &pseudo, &pseudo, 1},
        {"TrueColor default", {nullptr, &truecolor, nullptr, 24}, &truecolor, &truecolor, 0},
        {"grey default", {nullptr, nullptr, &grey, 0}, &grey, &grey, 0},
        {"both chosen, TrueColor default", {&pseudo, &truecolor, nullptr, 24}, &truecolor, &truecolor, 0},
        {"default not chosen", {&pseudo, &truecolor, nullptr, 24}, &other, nullptr, 0},
        {"nothing chosen", {nullptr, nullptr, nullptr, 0}, &other, nullptr, 0},
        {"no default visual", {nullptr, nullptr, nullptr, 0}, nullptr, nullptr, 0},
    };
    for (const Case &c : cases) {
        int writable = -1;
        EXPECT_EQ(OwnColormapVisual(c.choice, c.def, &writable), c.visual) << c.what;
        EXPECT_EQ(writable, c.writable) << c.what;
    }
}

TEST(VisualSearch, FoundVisualDepthRules)
{
    FakeScreen f;
    Visual *tc16 = f.add(TrueColor, 16);
    Visual *p8 = f.add(PseudoColor, 8);
    f.screen.depths = {{16, 1}, {8, 1}, {4, 0}};
    int d = -1;
    // No depth 24: the 16 seen before stands in, and its TrueColor visual.
    EXPECT_EQ(FoundVisual(f.screen, 24, &d), tc16);
    EXPECT_EQ(d, 16);
    EXPECT_EQ(FoundVisual(f.screen, 8, &d), p8);
    EXPECT_EQ(d, 8);
    // Depth 4 offers no visual: skipped, nothing found.
    EXPECT_EQ(FoundVisual(f.screen, 4, &d), nullptr);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(FoundVisual(f.screen, 1, &d), nullptr);

    FakeScreen only8;
    only8.add(PseudoColor, 8);
    only8.screen.depths = {{8, 1}};
    EXPECT_EQ(FoundVisual(only8.screen, 24, &d), nullptr);
    EXPECT_EQ(d, 0);
}

// The colour set-up on a display; stdout of the set-up kept.
class VisualSetUp : public ::testing::Test {
protected:
    // add_truecolor24: the set-up sees the server's list with a 24-bit
    // TrueColor visual added, one Xvfb does not offer beside its default.
    void run(const std::string &name, bool add_truecolor24 = false)
    {
        conn_ = std::make_unique<xtest::Connection>(name);
        ASSERT_TRUE(*conn_);
        display = disp = conn_->get();
        ScreenVisuals list = ReadScreenVisuals(display);
        Visual extra{};
        XVisualInfo tc{};
        tc.visual = &extra;
        tc.c_class = TrueColor;
        tc.depth = 24;
        list.visuals.push_back(tc);
        list.depths.emplace_back(24, 1);
        if (add_truecolor24)
            SetScreenVisuals(&list);
        testing::internal::CaptureStdout();
        StackWindowInit(1);
        out_ = testing::internal::GetCapturedStdout();
        SetScreenVisuals(nullptr);
    }
    void TearDown() override
    {
        SCREEN_DEF = ScreenDef{};
        disp = display = nullptr;
        conn_.reset();
    }
    std::unique_ptr<xtest::Connection> conn_;
    std::string out_;
};

TEST_F(VisualSetUp, PseudoColorDefaultBesideTwentyFourBitTrueColorKeepsPseudoColorAlone)
{
    ARDENO_NEED_DISPLAY(name, 8);
    run(name, true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(IsDefaultPseudo());
    EXPECT_EQ(out_.find("XCreateColormap 24b"), std::string::npos) << out_;
    EXPECT_EQ(STACK_VISUALS.truecolor, nullptr);
    EXPECT_EQ(STACK_VISUALS.truecolor_colormap, 0u);
}

// The TrueColor word of a basic colour: the top bits of each component at
// the channel's place (5-6-5 at 16 bits).
unsigned long truecolor_word(const BasicColor &c, int depth)
{
    if (depth == 16)
        return (unsigned long)(c.red >> 3) << 11 | (unsigned long)(c.green >> 2) << 5 | (unsigned long)(c.blue >> 3);
    return (unsigned long)(c.red) << 16 | (unsigned long)(c.green) << 8 | (unsigned long)(c.blue);
}

TEST_F(VisualSetUp, TrueColorDisplaysTakeTheServersWords)
{
    for (int depth : {24, 16}) {
        SCOPED_TRACE(depth);
        ARDENO_NEED_DISPLAY(name, depth);
        run(name);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(out_, "XCreateColormap 24b\n");
        EXPECT_TRUE(IsDefaultTrueColor());
        EXPECT_EQ(STACK_VISUALS.pseudo8, nullptr);
        EXPECT_EQ(STACK_VISUALS.grey, nullptr);
        EXPECT_NE(STACK_VISUALS.truecolor_colormap, 0u);
        EXPECT_EQ(WINDOW_STACK_COLOR.truecolor_depth, depth);
        EXPECT_EQ(WE_HAVE_TO_SHIFT, depth == 16 ? 1 : 0);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(RGB[k].truecolor_word, truecolor_word(RGB[k], depth)) << k;
            EXPECT_EQ(RGB[k].pixel, RGB[k].truecolor_word) << k;
        }
        TearDown();
    }
}

// TrueColor displays: the program's own colour map is a map of its own on
// the default visual, not the screen's default map.
TEST_F(VisualSetUp, TrueColorDisplaysGetAColourMapOfTheirOwn)
{
    for (int depth : {24, 16}) {
        SCOPED_TRACE(depth);
        ARDENO_NEED_DISPLAY(name, depth);
        run(name);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(SCREEN_DEF.own_colormap, 0u);
        EXPECT_NE(SCREEN_DEF.own_colormap, DefaultColormap(display, DefaultScreen(display)));
        // Read-only like the default map: a colour looks the same in both.
        XColor own{}, screen{};
        own.red = screen.red = 0x1234;
        own.green = screen.green = 0xabcd;
        own.blue = screen.blue = 0x7f00;
        ASSERT_TRUE(XAllocColor(display, SCREEN_DEF.own_colormap, &own));
        ASSERT_TRUE(XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &screen));
        EXPECT_EQ(own.pixel, screen.pixel);
        TearDown();
    }
}

TEST_F(VisualSetUp, EightBitPseudoColorAlone)
{
    ARDENO_NEED_DISPLAY(name, 8);
    run(name);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(IsDefaultPseudo());
    EXPECT_EQ(STACK_VISUALS.truecolor, nullptr);
    EXPECT_EQ(STACK_VISUALS.grey, nullptr);
    EXPECT_NE(STACK_VISUALS.colormap_8bit, 0u);
    EXPECT_EQ(STACK_VISUALS.truecolor_colormap, 0u);
}

// On PseudoColor the basic colours are the server's named colours: a name
// it does not know (Transparent, Forest) draws as black and stays
// unallocated; a known one shows the server's shade of the name.
TEST_F(VisualSetUp, PseudoColorBasicColoursAreAllocatedByName)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    run(name);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsDefaultPseudo());
    const Colormap map = DefaultColormap(display, DefaultScreen(display));
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const bool unknown = k == 5 || k == 8;
        EXPECT_EQ(RGB[k].allocated, unknown ? 0 : 1);
        if (unknown) {
            EXPECT_EQ(RGB[k].pixel, RGB[0].pixel);
            continue;
        }
        XColor shown{}, exact{};
        ASSERT_TRUE(XLookupColor(display, map, RGB[k].name, &exact, &shown));
        XColor cell{};
        cell.pixel = RGB[k].pixel;
        XQueryColor(display, map, &cell);
        EXPECT_EQ(cell.red, shown.red);
        EXPECT_EQ(cell.green, shown.green);
        EXPECT_EQ(cell.blue, shown.blue);
    }
    EXPECT_EQ(RGB[7].pixel, RGB[4].pixel);  // both "Magenta": one shared cell
    XColor sienna{};
    sienna.pixel = RGB[9].pixel;
    XQueryColor(display, map, &sienna);
    EXPECT_EQ(sienna.red >> 8, 160);  // the server's sienna, not the entry's 150
    EXPECT_EQ(RGB[9].red, 150);
}

TEST(VisualSetUpDeathTest, GrayScaleDefaultEndsTheProgram)
{
    const std::string name = ardeno_test::xvfb_grayscale_display();
    if (name.empty())
        ARDENO_MISSING("a GrayScale X display (ARDENO_XVFBGRAY)");
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            dup2(2, 1);
            display = disp = XOpenDisplay(name.c_str());
            if (!display)
                std::_Exit(3);
            StackWindowInit(1);
            std::_Exit(0);
        },
        testing::ExitedWithCode(255), "NO WAY NO VISUAL!!!");
}

}  // namespace
