// Colour set-up on an 8-bit PseudoColor and a TrueColor display: LUT cells
// from the free cells of the default colour map and the colour table in
// them, the colour freeze, the screen strip above a plot window, the colour
// map of dialogs.
#include <gtest/gtest.h>

#include "app/colour_setup.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "xdevice/screen_colors.h"
#include "surface/lut.h"
#include "support/xvfb.h"
#include "toolkit_session.h"

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The toolkit on a private Xvfb, the colour set-up of start-up run on it,
// and a second connection that holds colour cells of the default map.
class ColourSetupTest : public ::testing::Test {
protected:
    bool open(const std::string &name)
    {
        if (!ardeno_test::open_toolkit(name))
            return false;
        hog_ = XOpenDisplay(name.c_str());
        init_stack_test_colors();
        create_cmaps();
        return hog_ != nullptr;
    }
    void TearDown() override
    {
        if (hog_)
            XCloseDisplay(hog_);
        // Nothing of this display left for the next test.
        if (display) {
            XtDestroyApplicationContext(UxAppContext);
            display = nullptr;
            UxAppContext = nullptr;
            UxTopLevel = nullptr;
        }
        SCREEN_DEF = ScreenDef{};
        COLORMAP = ColorMapTable{};
        UxMAIN_COLORSContext = nullptr;
        graphG2 = nullptr;
    }

    // Leaves exactly `free_cells` free cells in the default colour map.
    void leave_free(int free_cells)
    {
        Colormap map = DefaultColormap(hog_, DefaultScreen(hog_));
        unsigned long pixel;
        while (XAllocColorCells(hog_, map, False, nullptr, 0, &pixel, 1))
            held_.push_back(pixel);
        ASSERT_GE(static_cast<int>(held_.size()), free_cells);
        XFreeColors(hog_, map, held_.data() + held_.size() - free_cells, free_cells, 0);
        held_.resize(held_.size() - free_cells);
        XSync(hog_, False);
    }
    // A colour table none of whose entries is black, so that the LUT cells
    // show whether it was installed.
    static void load_table()
    {
        // Installed again as it is, as an image's palette.
        USER_LUT.id = ARD_LUT_IMAGE_PALETTE;
        for (int k = 0; k < 256; ++k) {
            COLORMAP.red[k] = static_cast<uint16_t>(k);
            COLORMAP.green[k] = static_cast<uint16_t>(255 - k);
            COLORMAP.blue[k] = 128;
        }
    }
    // Each LUT cell of the program's own map shows the entry of the table
    // at the middle of the table indices it serves.
    void expect_table_in_lut_cells()
    {
        const int n = COLORMAP.lut_count;
        ASSERT_GT(n, 0);
        ASSERT_NE(SCREEN_DEF.own_colormap, SCREEN_DEF.default_colormap);
        for (int c = 0; c < n; ++c) {
            XColor cell{};
            cell.pixel = static_cast<unsigned long>(COLORMAP.lut_pixel[c]);
            XQueryColor(display, SCREEN_DEF.own_colormap, &cell);
            const int k = (c * 256 + 128) / n;
            EXPECT_EQ(cell.red >> 8, k) << c;
            EXPECT_EQ(cell.green >> 8, 255 - k) << c;
            EXPECT_EQ(cell.blue >> 8, 128) << c;
        }
    }
    // Number of cells another client can still allocate (given back after).
    int free_cells()
    {
        Colormap map = DefaultColormap(hog_, DefaultScreen(hog_));
        std::vector<unsigned long> got;
        unsigned long pixel;
        while (XAllocColorCells(hog_, map, False, nullptr, 0, &pixel, 1))
            got.push_back(pixel);
        if (!got.empty())
            XFreeColors(hog_, map, got.data(), static_cast<int>(got.size()), 0);
        XSync(hog_, False);
        return static_cast<int>(got.size());
    }

    Display *hog_ = nullptr;
    std::vector<unsigned long> held_;
};

// Graphic colours 8 to 15 take a cell each; 2, 3, 4 and 6 already have one
// from the image layer's basic colours.
constexpr int kGraphicCells = 8;

TEST_F(ColourSetupTest, FortyFreeCellsGiveFortyLutCells)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    ASSERT_TRUE(IsDefaultPseudo());
    for (int j : {2, 3, 4, 6})
        ASSERT_EQ(RGB[j].allocated, 1) << j;
    leave_free(kGraphicCells + 40);
    load_table();

    testing::internal::CaptureStdout();
    Set_mainwindow_colors();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(INITC.colours_set, 1);
    EXPECT_EQ(INITC.lut_allocated, 1);
    EXPECT_EQ(INITC.freeze, 0);
    ASSERT_EQ(COLORMAP.lut_count, 40);
    expect_table_in_lut_cells();
    EXPECT_EQ(free_cells(), 0);
    for (int k : {0, 1, 6, 7, 127, 128, 250, 255})
        EXPECT_EQ(COLORMAP.index_pixel[k], COLORMAP.lut_pixel[k * 40 / 256] & 0xff) << k;
    // Every graphic colour drawn with its own colour: its cell holds it.
    std::set<unsigned long> pixels;
    for (int j = 8; j <= 15; ++j) {
        pixels.insert(graphic_colors[j].pixel);
        XColor c{};
        c.pixel = graphic_colors[j].pixel;
        XQueryColor(display, DefaultColormap(display, screen), &c);
        EXPECT_EQ(c.red >> 8, RGB[j].red) << j;
        EXPECT_EQ(c.blue >> 8, RGB[j].blue) << j;
        EXPECT_EQ(RGB[j].pixel, graphic_colors[j].pixel);
    }
    EXPECT_EQ(pixels.size(), 8u);
    EXPECT_EQ(graphic_colors[5].pixel, graphic_colors[0].pixel);
    EXPECT_EQ(graphic_colors[7].pixel, graphic_colors[4].pixel);
    // The colour base is a copy of the default map.
    XColor c{};
    c.pixel = graphic_colors[10].pixel;
    XQueryColor(display, SCREEN_DEF.own_colormap, &c);
    EXPECT_EQ(c.green >> 8, RGB[10].green);
}

TEST_F(ColourSetupTest, TwentyFreeCellsFreezeTheColoursOnTheNextWindow)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    leave_free(kGraphicCells + 20);

    testing::internal::CaptureStdout();
    Set_mainwindow_colors();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ONLY (20) FREE COLORS (I WILL DO MY BEST)\n");
    EXPECT_EQ(INITC.freeze, 1);
    EXPECT_EQ(INITC.lut_allocated, 0);
    EXPECT_EQ(COLORMAP.lut_count, 0);
    XSync(display, False);
    EXPECT_EQ(free_cells(), 20) << "the cells are given back";

    load_table();
    Window_color_freeze();
    EXPECT_EQ(INITC.freeze, 0);
    EXPECT_EQ(INITC.reserved_count, 4) << "the four main-window colours";
    ASSERT_EQ(COLORMAP.lut_count, 96);
    expect_table_in_lut_cells();
    std::set<int> avoid(INITC.reserved, INITC.reserved + INITC.reserved_count);
    for (const XColor &g : graphic_colors)
        avoid.insert(static_cast<int>(g.pixel));
    // The smallest pixel values that are neither graphic nor reserved.
    int expect = 0;
    for (int c = 0; c < 96; ++c) {
        while (avoid.count(expect))
            ++expect;
        EXPECT_EQ(COLORMAP.lut_pixel[c], expect++) << c;
    }
    for (int k : {0, 100, 255})
        EXPECT_EQ(COLORMAP.index_pixel[k], COLORMAP.lut_pixel[k * 96 / 256]);
}

TEST_F(ColourSetupTest, GraphicColoursWithoutCellAreBlackThenTakeTheLastLutCells)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    leave_free(0);

    testing::internal::CaptureStdout();
    Set_mainwindow_colors();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("8: Set Forest to color: Black\n"), std::string::npos) << out;
    EXPECT_NE(out.find("15: Set Turquoise to color: Black\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ONLY (0) FREE COLORS (I WILL DO MY BEST)\n"), std::string::npos) << out;
    for (int j = 8; j <= 15; ++j)
        EXPECT_EQ(graphic_colors[j].pixel, graphic_colors[0].pixel) << j;

    Window_color_freeze();
    // Colours 8 .. 15 took the last cells, one each, from the end.
    ASSERT_EQ(COLORMAP.lut_count, 88);
    for (int j = 8; j <= 15; ++j) {
        EXPECT_EQ(static_cast<int>(graphic_colors[j].pixel), COLORMAP.lut_pixel[95 - (j - 8)]) << j;
        EXPECT_EQ(RGB[j].pixel, graphic_colors[j].pixel);
        XColor c{};
        c.pixel = graphic_colors[j].pixel;
        XQueryColor(display, SCREEN_DEF.own_colormap, &c);
        EXPECT_EQ(c.red >> 8, RGB[j].red) << j;
    }
    EXPECT_EQ(graphic_colors[5].pixel, graphic_colors[0].pixel);
}

TEST_F(ColourSetupTest, TrueColorTakesNoCells)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_TRUE(open(name));
    ASSERT_TRUE(IsDefaultTrueColor());
    XColor before[16];
    std::copy(graphic_colors, graphic_colors + 16, before);

    testing::internal::CaptureStdout();
    Set_mainwindow_colors();
    INITC.freeze = 1;
    Window_color_freeze();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(INITC.colours_set, 1);
    EXPECT_EQ(INITC.lut_allocated, 0);
    EXPECT_EQ(INITC.freeze, 0);
    EXPECT_EQ(INITC.reserved_count, 0);
    EXPECT_EQ(COLORMAP.lut_count, 0);
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ(graphic_colors[j].pixel, before[j].pixel) << j;
    // The graphic colours are the basic colours, red really red.
    EXPECT_EQ(graphic_colors[2].pixel, RGB[2].pixel);
    EXPECT_EQ(graphic_colors[2].red, 255 * 256);
}

// At 24 and 16 bits the graphic colours are drawn with the TrueColor words
// of the basic colours and keep their components in 16 bits.
TEST_F(ColourSetupTest, GraphicColoursOnTrueColorWords)
{
    for (int depth : {24, 16}) {
        SCOPED_TRACE(depth);
        ARDENO_NEED_DISPLAY(name, depth);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(open(name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "XCreateColormap 24b\n");
        ASSERT_TRUE(IsDefaultTrueColor());
        for (int j = 0; j < 16; ++j) {
            EXPECT_EQ(graphic_colors[j].pixel, RGB[j].truecolor_word) << j;
            EXPECT_EQ(graphic_colors[j].red, RGB[j].red * 256) << j;
            EXPECT_EQ(graphic_colors[j].green, RGB[j].green * 256) << j;
            EXPECT_EQ(graphic_colors[j].blue, RGB[j].blue * 256) << j;
        }
        // Red is the server's red.
        EXPECT_EQ(graphic_colors[2].pixel, depth == 24 ? 0xff0000ul : 0xf800ul);
        if (hog_)
            XCloseDisplay(hog_);
        hog_ = nullptr;
        TearDown();
    }
}

// A window standing for the plot window at (200, 300), 400 wide, with a
// strip of one pixel value painted above it.
class ScreenStripTest : public ColourSetupTest {
protected:
    void paint_strip_and_sample(unsigned long strip_pixel)
    {
        Window root = RootWindow(display, screen);
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = strip_pixel;
        strip_ = XCreateWindow(display, root, 150, 260, 600, 45, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(display, strip_);
        XSync(display, False);

        Widget shell = XtVaCreatePopupShell("plot", overrideShellWidgetClass, UxTopLevel, XtNx, 200, XtNy, 300,
                                            XtNwidth, 400, XtNheight, 100, XtNborderWidth, 0, nullptr);
        XtRealizeWidget(shell);
        XtPopup(shell, XtGrabNone);
        XSync(display, False);
        Ard_set_current_window(1);
        mainplotwindow[1].top = shell;
        Ard_sample_plot_window_strip();
        mainplotwindow[1].top = nullptr;
    }
    Window strip_ = 0;
};

TEST_F(ScreenStripTest, AFrequentColourIsReservedWithItsShare)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    Set_mainwindow_colors();
    XColor c{};
    c.red = 0x1234;
    c.flags = DoRed | DoGreen | DoBlue;
    ASSERT_TRUE(XAllocColor(display, DefaultColormap(display, screen), &c));
    INITC.reserved_count = 0;
    paint_strip_and_sample(c.pixel);
    ASSERT_EQ(INITC.reserved_count, 1);
    EXPECT_EQ(INITC.reserved[0], static_cast<int>(c.pixel));
    EXPECT_EQ(INITC.reserved_share[0], 100);
}

TEST_F(ScreenStripTest, AGraphicColourIsNotReservedAgain)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    Set_mainwindow_colors();
    INITC.reserved_count = 0;
    paint_strip_and_sample(graphic_colors[12].pixel);
    EXPECT_EQ(INITC.reserved_count, 0);
}

TEST_F(ColourSetupTest, DialogsGetTheOwnOrTheColourBaseMap)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 8);
    ASSERT_TRUE(open(name));
    Widget shell = XtVaCreatePopupShell("dialog", topLevelShellWidgetClass, UxTopLevel, XtNwidth, 50, XtNheight, 50,
                                        nullptr);
    Widget child = XtVaCreateManagedWidget("area", coreWidgetClass, shell, XtNwidth, 50, XtNheight, 50, nullptr);
    XtRealizeWidget(shell);
    auto map_of = [](Widget w) {
        XWindowAttributes a;
        XGetWindowAttributes(display, XtWindow(w), &a);
        return a.colormap;
    };
    ASSERT_NE(SCREEN_DEF.own_colormap, SCREEN_DEF.default_colormap);
    setwindowcolormap(0, child, nullptr);
    EXPECT_EQ(map_of(shell), SCREEN_DEF.own_colormap);
    setwindowcolormap(1, nullptr, child);
    EXPECT_EQ(map_of(child), INITC.base_colormap);
    setwindowcolormap(2, child, child);
    EXPECT_EQ(map_of(shell), SCREEN_DEF.own_colormap);
}

}  // namespace
