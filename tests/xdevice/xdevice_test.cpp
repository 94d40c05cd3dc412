// The X screen device drawing into a pixmap, read back by pixels: line
// widths and dash patterns, the marks, texts at every eighth of a turn with
// the nine justifications, markup, colours on an 8-bit screen, the X error
// handling and the start-up defaults of the X set-up.
#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/engine_display.h"
#include "support/xvfb.h"
#include "support/xpixels.h"

#include "app/startup.h"
#include "base/globals.h"
#include "draw/annot_prims.h"
#include "draw/defaults.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/legend.h"
#include "draw/setters.h"
#include "draw/markup.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "xdevice/xfonts.h"
#include "xdevice/screen_colors.h"
#include "print/paper.h"

#include <X11/Xutil.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBlack = 3;  // curve colour index drawn in basic colour 0
constexpr int kRed = 0;    // curve colour index drawn in basic colour 2

TEST(SetX, FillsTheScreenRecord)
{
    DeviceInfo dev;
    set_X(0x1234, &dev);
    EXPECT_EQ(dev.area_width, 0);
    EXPECT_EQ(dev.area_height, 0);
    EXPECT_EQ(dev.border_pad, 10);
    EXPECT_EQ(dev.tick_length, 7);
    EXPECT_EQ(dev.legend_pad, 7);
    EXPECT_EQ(dev.axis_char_width, 6);
    EXPECT_EQ(dev.axis_char_height, 8);
    EXPECT_EQ(dev.title_char_width, 12);
    EXPECT_EQ(dev.title_char_height, 16);
    EXPECT_EQ(dev.max_segments, 1000);
    EXPECT_EQ(dev.image, &imag_X);
    EXPECT_EQ(dev.text, &text_X);
    EXPECT_EQ(dev.seg, &seg_X);
    EXPECT_EQ(dev.dot, &dot_X);
    EXPECT_EQ(dev.end, nullptr);
    EXPECT_TRUE(dev.screen);
    EXPECT_EQ(X_drawable(&dev), 0x1234u);
    set_X_drawable(&dev, 0x99);
    EXPECT_EQ(X_drawable(&dev), 0x99u);
    release_X(&dev);
    EXPECT_EQ(dev.user, nullptr);
}

TEST(ProcessStyle, ReadsHexadecimalDashes)
{
    struct Case {
        const char *pattern;
        int n;
        std::vector<int> dashes;
    };
    const Case cases[] = {
        {"11", 11, {1, 1}},
        {"AA", 11, {10, 10}},
        {"C424", 11, {12, 4, 2, 4}},
        {"f313", 11, {15, 3, 1, 3}},
        {"12345678901234", 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},  // cut at n - 1
        {"1G", 11, {}},                                         // not hexadecimal: solid
        {"", 11, {}},
    };
    for (const auto &c : cases) {
        char out[16];
        int count = ProcessStyle(c.pattern, out, c.n);
        ASSERT_EQ(count, int(c.dashes.size())) << c.pattern;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(out[i], c.dashes[size_t(i)]) << c.pattern;
    }
}

TEST(XErrors, RequestNames)
{
    struct Case {
        int code;
        const char *name;
    };
    const Case cases[] = {
        {1, "X_CreateWindow"},   {2, "X_ChangeWindowAttributes"}, {53, "X_CreatePixmap"},
        {66, "X_PolySegment"},   {76, "X_ImageText8"},            {119, "X_GetModifierMapping"},
        {127, "X_NoOperation"},  {0, "Unknown Request"},          {120, "Unknown Request"},
        {126, "Unknown Request"}, {128, "Unknown Request"},       {200, "Unknown Request"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(req_str(c.code), c.name) << c.code;
}

TEST(XErrors, WindowAttributesFromPairs)
{
    XSetWindowAttributes a{};
    unsigned long mask = ux11_fill_wattr(&a, (unsigned long)CWBackPixel, 7ul, (unsigned long)CWEventMask,
                                         (unsigned long)ExposureMask, (unsigned long)CWCursor, 42ul, 0ul);
    EXPECT_EQ(mask, (unsigned long)(CWBackPixel | CWEventMask | CWCursor));
    EXPECT_EQ(a.background_pixel, 7u);
    EXPECT_EQ(a.event_mask, ExposureMask);
    EXPECT_EQ(a.cursor, 42u);
    EXPECT_DEATH(ux11_fill_wattr(&a, 3ul, 1ul, 0ul), "unknown field to ux11_fill_wattr: 3");
}

// A display with the X set-up done, fonts loaded and a white pixmap to draw
// into through the screen device.
class ScreenDevice : public ::testing::Test {
protected:
    // Sets up the device; false when the test must end there (no display:
    // skipped, or failed when needs are strict).
    bool open(int bits, int width = 200, int height = 120)
    {
        set_up(bits, width, height);
        return !IsSkipped() && !HasFatalFailure();
    }
    void set_up(int bits, int width, int height)
    {
        ARDENO_NEED_DISPLAY(name, bits);
        conn_ = std::make_unique<xtest::Connection>(name);
        ASSERT_TRUE(*conn_);
        display = conn_->get();
        StackWindowInit(1);
        xplot_Xsets(1);
        testing::internal::CaptureStdout();
        Plot_load_fonts();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        canvas_ = std::make_unique<xtest::Canvas>(display, width, height, bgPixel);
        set_X(canvas_->pixmap(), &dev_);
    }
    void TearDown() override
    {
        if (!display)
            return;
        release_X(&dev_);
        close_X_contexts();
        Plot_free_fonts();
        canvas_.reset();
        ardeno_test::forget_engine_display();
        conn_.reset();
    }

    void seg(int x1, int y1, int x2, int y2, int width, int style, int line_style, int color = kBlack)
    {
        int s[4] = {x1, y1, x2, y2};
        dev_.seg(dev_.user, 1, s, width, style, line_style, color, 0);
    }
    std::vector<unsigned long> pixels() { return canvas_->pixels(); }
    xtest::Box ink() { return xtest::box_of(pixels(), canvas_->width(), bgPixel, true); }

    std::unique_ptr<xtest::Connection> conn_;
    std::unique_ptr<xtest::Canvas> canvas_;
    DeviceInfo dev_;
};

TEST_F(ScreenDevice, LineWidths)
{
    if (!open(24))
        return;
    struct Case {
        int width;
        int pixels;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {8, 6}};
    std::vector<unsigned long> one;
    for (const auto &c : cases) {
        canvas_->clear(bgPixel);
        seg(20, 60, 180, 60, c.width, 2, 0);
        xtest::Box b = ink();
        EXPECT_EQ(b.height(), c.pixels) << "width " << c.width;
        EXPECT_EQ(b.width(), 160) << "width " << c.width;  // butt caps: the end point is not drawn
        if (c.width == 1)
            one = pixels();
        if (c.width == 2 || c.width == 3) {
            EXPECT_EQ(pixels(), one) << "width " << c.width;
        }
    }
    // The frame styles keep their own widths: 1 and 4 the zero width, 3 the
    // axis width + 2; all of them one pixel here.
    for (int style : {1, 3, 4}) {
        canvas_->clear(bgPixel);
        seg(20, 60, 180, 60, 9, style, 0);
        EXPECT_EQ(ink().height(), 1) << "style " << style;
    }
    canvas_->clear(bgPixel);
    seg(20, 60, 180, 60, 9, 0, 0);
    EXPECT_EQ(ink().height(), 7);
}

// The runs of ink along a horizontal line drawn from x = 10.
std::vector<int> runs(const std::vector<unsigned long> &px, int width, int y, unsigned long bg)
{
    std::vector<int> out;
    int run = 0;
    bool on = true;
    for (int x = 10; x < width; ++x) {
        bool ink = px[size_t(y * width + x)] != bg;
        if (ink == on) {
            ++run;
        } else {
            out.push_back(run);
            run = 1;
            on = ink;
        }
    }
    return out;
}

TEST_F(ScreenDevice, DashPatterns)
{
    if (!open(24, 400, 40))
        return;
    struct Case {
        int line_style;
        std::vector<int> starts;  // first runs: on, off, on, ...
    };
    const Case cases[] = {
        {1, {2, 2, 2, 2}},
        {3, {6, 6, 6, 6}},
        {4, {10, 10, 10, 10}},
        {6, {12, 4, 2, 4, 12}},
        {7, {15, 3, 1, 3, 15}},
        {8, {15, 3, 1, 3, 15}},   // above 7: pattern 7
        {25, {15, 3, 1, 3, 15}},
    };
    for (const auto &c : cases) {
        canvas_->clear(bgPixel);
        seg(10, 20, 390, 20, 1, 2, c.line_style);
        auto r = runs(pixels(), 400, 20, bgPixel);
        ASSERT_GE(r.size(), c.starts.size()) << c.line_style;
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(r[i], c.starts[i]) << "line style " << c.line_style << " run " << i;
    }
    // Line style 0 is solid on a data line; the table's style 0 is empty on
    // a screen of more than 3 planes.
    EXPECT_EQ(lineStyle[0].count, 0);
    canvas_->clear(bgPixel);
    seg(10, 20, 390, 20, 1, 2, 0);
    EXPECT_EQ(ink().count, 380);
    // A light frame line is on-off dashed; a plain one is solid.
    canvas_->clear(bgPixel);
    seg(10, 20, 390, 20, 1, 0, 1);
    EXPECT_LT(ink().count, 380);
    canvas_->clear(bgPixel);
    seg(10, 20, 390, 20, 1, 0, 0);
    EXPECT_EQ(ink().count, 380);
}

// A dashed curve of short segments keeps its pattern going from segment to
// segment, as one long line would; a run that starts away from the end of
// the one before starts the pattern afresh.
TEST_F(ScreenDevice, DashesRunOnAlongJoinedSegments)
{
    if (!open(24, 400, 120))
        return;
    auto draw = [&](const std::vector<int> &s, int line_style) {
        dev_.seg(dev_.user, int(s.size() / 4), s.data(), 1, 2, line_style, kBlack, 0);
    };
    // Two straight runs of 2-pixel steps in one call, against single lines.
    std::vector<int> steps;
    for (int y : {20, 40})
        for (int x = 10; x < 390; x += 2)
            steps.insert(steps.end(), {x, y, x + 2, y});
    for (int line_style : {1, 4, 7}) {
        canvas_->clear(bgPixel);
        draw(steps, line_style);
        const std::vector<unsigned long> joined = pixels();
        canvas_->clear(bgPixel);
        draw({10, 20, 390, 20, 10, 40, 390, 40}, line_style);
        EXPECT_TRUE(joined == pixels()) << "line style " << line_style;
    }
    // A wave of 3-pixel steps: the dashed one has about half the ink of the
    // solid one.
    std::vector<int> wave;
    auto at = [](int x) { return 80 + int(std::lround(30 * std::sin(x / 25.0))); };
    for (int x = 10; x < 390; x += 3)
        wave.insert(wave.end(), {x, at(x), x + 3, at(x + 3)});
    canvas_->clear(bgPixel);
    draw(wave, 0);
    const long solid = ink().count;
    canvas_->clear(bgPixel);
    draw(wave, 4);
    EXPECT_LT(ink().count, solid * 7 / 10);
    EXPECT_GT(ink().count, solid * 3 / 10);
}

TEST_F(ScreenDevice, Marks)
{
    if (!open(24, 100, 100))
        return;
    struct Case {
        int mark, size;
        int w, h;      // ink box (0 x 0: nothing)
        long count;    // ink pixels, -1 unchecked
    };
    // Size 3: r3 = 5, r2 = 3.
    const Case cases[] = {
        {0, 3, 0, 0, 0},
        {1, 3, 6, 6, 32},    // the fixed disc
        {1, 9, 6, 6, 32},
        {2, 3, 1, 1, 1},
        {3, 3, 11, 11, 21},  // cross: r3 each way
        {4, 3, 7, 7, 13},    // X: r2 each way
        {5, 3, 7, 7, 24},    // square outline, side 2 r2
        {6, 3, 11, 11, 20},  // diamond
        {7, 3, 11, 9, -1},   // triangle: r3 up, 10/3 down
        {8, 3, 11, 9, -1},
        {9, 3, 7, 7, -1},    // octagon of radius r2
        {10, 3, 7, 7, 49},   // filled square
        {11, 3, 11, 11, 61},
        {12, 3, 11, 9, -1},
        {13, 3, 11, 9, -1},
        {14, 3, 7, 7, -1},
        {15, 3, 1, 1, 1},    // wraps to the small dot
        {3, 0, 5, 5, 9},     // size 0: one pixel smaller than size 1
        {3, 1, 7, 7, 13},
        {3, 2, 9, 9, 17},
        {-1, 3, 0, 0, 0},
    };
    for (const auto &c : cases) {
        canvas_->clear(bgPixel);
        dev_.dot(dev_.user, 50, 50, 2, c.mark, kBlack, c.size);
        xtest::Box b = ink();
        SCOPED_TRACE("mark " + std::to_string(c.mark) + " size " + std::to_string(c.size));
        if (c.w == 0) {
            EXPECT_TRUE(b.empty());
            continue;
        }
        EXPECT_EQ(b.width(), c.w);
        EXPECT_EQ(b.height(), c.h);
        if (c.count >= 0) {
            EXPECT_EQ(b.count, c.count);
        }
        if (c.mark != 1) {  // centred on the point
            EXPECT_EQ(b.x0 + b.x1, 100);
        }
    }
    // Triangles: up has its apex above the point, down below.
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 2, 7, kBlack, 3);
    EXPECT_EQ(ink().y0, 45);
    EXPECT_EQ(ink().y1, 53);
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 2, 8, kBlack, 3);
    EXPECT_EQ(ink().y0, 47);
    EXPECT_EQ(ink().y1, 55);
    // Wrapped types draw as their base type; filled shapes cover their outline.
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 2, 14, kBlack, 3);
    auto filled = pixels();
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 2, 27, kBlack, 3);
    EXPECT_EQ(pixels(), filled);
    // The solid dot and a pixel.
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 1, 0, kBlack, 3);
    xtest::Box disc = ink();
    EXPECT_EQ(disc.count, 32);
    EXPECT_EQ(disc.x0, 47);
    EXPECT_EQ(disc.y0, 47);
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 0, 9, kBlack, 3);
    EXPECT_EQ(ink().count, 1);
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 3, 9, kBlack, 3);
    EXPECT_TRUE(ink().empty());
}

// Marks in a row change nothing in the context they are drawn with but its
// colour: each costs its drawing request alone, also after a solid dot,
// whose clip mask the first mark after it removes.
TEST_F(ScreenDevice, MarksInARowSendOnlyTheirDrawing)
{
    if (!open(24, 100, 100))
        return;
    dev_.dot(dev_.user, 50, 50, 1, 0, kBlack, 3);   // the solid dot, drawn through a clip mask
    dev_.dot(dev_.user, 50, 50, 2, 3, kBlack, 3);
    const unsigned long before = NextRequest(display);
    for (int i = 0; i < 10; ++i)
        dev_.dot(dev_.user, 10 + 5 * i, 30, 2, 3, kBlack, 3);
    EXPECT_EQ(NextRequest(display) - before, 10u);
    // The cross after the solid dot was not clipped by the dot's mask.
    canvas_->clear(bgPixel);
    dev_.dot(dev_.user, 50, 50, 1, 0, kBlack, 3);
    dev_.dot(dev_.user, 20, 20, 2, 3, kBlack, 3);
    EXPECT_EQ(ink().count, 32 + 21);
}

// The screen pixel of a text's anchor box under each justification: style 5
// paints the box White, the canvas is grey.
TEST_F(ScreenDevice, TextsAtEveryEighthTurnAndJustification)
{
    if (!open(24, 240, 240))
        return;
    unsigned long grey = xtest::named_pixel(display, "gray60");
    const char *text = "Hxlpq";
    int dir, asc, desc;
    XCharStruct cs{};
    XTextExtents(axisFont, text, 5, &dir, &asc, &desc, &cs);
    const int W = cs.rbearing, H = axisFont->ascent + axisFont->descent;
    static const int kAlign[9] = {5, 4, 1, 2, 3, 6, 9, 8, 7};

    std::vector<double> angles;
    for (int k = 0; k < 8; ++k)
        angles.push_back(45.0 * k);
    angles.push_back(-90.0);
    for (double angle : angles) {
        for (int just = 0; just <= 8; ++just) {
            canvas_->clear(grey);
            dev_.text(dev_.user, 120, 120, text, just, 5, angle, 1.0, 1.0, kBlack);
            auto px = pixels();
            xtest::Box box = xtest::box_of(px, 240, grey, true);
            SCOPED_TRACE("angle " + std::to_string(angle) + " just " + std::to_string(just));
            ASSERT_FALSE(box.empty());
            EXPECT_GT(xtest::box_of(px, 240, RGB[0].pixel).count, 10);
            int align = kAlign[just];
            double hx = (align - 1) % 3 == 0 ? -W / 2.0 : (align - 1) % 3 == 1 ? 0 : W / 2.0;
            double hy = align <= 3 ? H / 2.0 : align <= 6 ? 0 : -H / 2.0;
            double a = angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
            EXPECT_NEAR((box.x0 + box.x1) / 2.0, 120 - (hx * c - hy * s), 2.0);
            EXPECT_NEAR((box.y0 + box.y1) / 2.0, 120 + (hx * s + hy * c), 2.0);
        }
    }
    // -90 degrees is drawn as 270.
    canvas_->clear(grey);
    dev_.text(dev_.user, 120, 120, text, 0, 0, -90.0, 1.0, 1.0, kBlack);
    auto down = pixels();
    canvas_->clear(grey);
    dev_.text(dev_.user, 120, 120, text, 0, 0, 270.0, 1.0, 1.0, kBlack);
    EXPECT_EQ(pixels(), down);
}

TEST_F(ScreenDevice, TextStylesAndBlankTexts)
{
    if (!open(24, 200, 80))
        return;
    dev_.text(dev_.user, 100, 40, "   ", 0, 0, 0.0, 1.0, 1.0, kBlack);
    dev_.text(dev_.user, 100, 40, "", 0, 0, 0.0, 1.0, 1.0, kBlack);
    EXPECT_TRUE(ink().empty());
    // Style 4 draws exactly like style 0; style 1 in the bigger title font.
    dev_.text(dev_.user, 100, 40, "Axis", 0, 0, 0.0, 1.0, 1.0, kBlack);
    auto axis = pixels();
    xtest::Box a = ink();
    canvas_->clear(bgPixel);
    dev_.text(dev_.user, 100, 40, "Axis", 0, 4, 0.0, 1.0, 1.0, kBlack);
    EXPECT_EQ(pixels(), axis);
    canvas_->clear(bgPixel);
    dev_.text(dev_.user, 100, 40, "Axis", 0, 1, 0.0, 1.0, 1.0, kBlack);
    EXPECT_GT(ink().height(), a.height());
    // In the colour's pixel.
    canvas_->clear(bgPixel);
    dev_.text(dev_.user, 100, 40, "Axis", 0, 0, 0.0, 1.0, 1.0, kRed);
    EXPECT_EQ(xtest::box_of(pixels(), 200, RGB[2].pixel).count, a.count);
}

TEST_F(ScreenDevice, MarkupIsLaidOutPieceByPiece)
{
    if (!open(24, 200, 80))
        return;
    auto draw = [&](const char *markup) {
        canvas_->clear(bgPixel);
        std::vector<char> coded(filtlen_out_size(std::strlen(markup)));
        filtlen(markup, coded.data());
        dev_.text(dev_.user, 40, 40, coded.data(), 1, 0, 0.0, 1.0, 1.0, kBlack);
        return pixels();
    };
    auto plain = draw("x");
    xtest::Box x = xtest::box_of(plain, 200, bgPixel, true);
    auto sup = draw("x^{2}");
    xtest::Box s = xtest::box_of(sup, 200, bgPixel, true);
    EXPECT_LT(s.y0, x.y0);   // the exponent stands higher
    EXPECT_GT(s.x1, x.x1);   // after the base
    // A superscript and a subscript on one base stand above each other: the
    // subscript lands where it lands without the superscript.
    auto both = draw("x^{a}_{b}");
    auto sub = draw("x_{b}");
    long missing = 0;
    for (size_t i = 0; i < sub.size(); ++i)
        missing += sub[i] != bgPixel && both[i] == bgPixel;
    EXPECT_EQ(missing, 0);
    // More than 50 nested groups are reported; the text is still drawn.
    std::string deep = "x";
    for (int i = 0; i < 51; ++i)
        deep += "^{";
    deep += "y";
    testing::internal::CaptureStdout();
    auto drawn = draw(deep.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Too much braces"), std::string::npos);
    EXPECT_FALSE(xtest::box_of(drawn, 200, bgPixel, true).empty());
}

// Every style is drawn as much larger as the engine's text rule says, plain
// and marked up, so that paper, which reads the same rule, shows a text
// enlarged as the screen shows it: the ink at factor 3 against factor 1.
TEST_F(ScreenDevice, EveryStyleIsMagnifiedByTheTextRule)
{
    if (!open(24, 400, 160))
        return;
    auto width = [&](const char *markup, int style, double factor) {
        canvas_->clear(bgPixel);
        std::vector<char> coded(filtlen_out_size(std::strlen(markup)));
        filtlen(markup, coded.data());
        dev_.text(dev_.user, 10, 80, coded.data(), JUST_LEFT_CENTER, style, 0.0, factor, factor, kBlack);
        const xtest::Box b = xtest::box_of(pixels(), 400, bgPixel, true);
        return b.empty() ? -1 : b.x1 - b.x0 + 1;
    };
    for (int style : {TEXT_AXIS, TEXT_TITLE, TEXT_SMALL, TEXT_SMALL_BOXED}) {
        for (const char *markup : {"WWWW", "W^{2}W_{i}W"}) {
            SCOPED_TRACE(std::string(markup) + " style " + std::to_string(style));
            const int w1 = width(markup, style, 1.0), w3 = width(markup, style, 3.0);
            ASSERT_GT(w1, 4);
            const double rule = text_face(style, 3.0, 3.0).x / text_face(style, 1.0, 1.0).x;
            EXPECT_NEAR(static_cast<double>(w3) / w1, rule, 0.08 * rule) << w1 << " -> " << w3;
        }
    }
}

// The glyphs of a raised or lowered group are drawn at 0.65 of the text's
// size: none may vanish there, not even a one-pixel stroke such as the
// minus of an exponent. Every printable glyph, in both fonts, at the sizes
// the axes draw their labels and titles.
// The screen tests that hold on every depth, run at 24 and at 8 bits.
class ScreenDeviceDepth : public ScreenDevice, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, ScreenDeviceDepth, ::testing::Values(24, 8));

TEST_P(ScreenDeviceDepth, EveryGlyphOfARaisedOrLoweredGroupLeavesInk)
{
    constexpr int kCell = 64, kColumns = 16;
    std::string glyphs;
    for (char ch = '!'; ch <= '~'; ++ch)
        if (!std::strchr("$^_{}\\", ch))
            glyphs += ch;
    const int rows = int(glyphs.size() + kColumns - 1) / kColumns;
    if (!open(GetParam(), kCell * kColumns, kCell * rows))
        return;
    const double sizes[] = {0.5, 0.65, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};
    for (const char *group : {"^", "_"})
        for (int style : {TEXT_AXIS, TEXT_TITLE})
            for (double size : sizes) {
                canvas_->clear(bgPixel);
                for (size_t i = 0; i < glyphs.size(); ++i) {
                    const std::string markup = std::string(group) + "{" + glyphs[i] + "}";
                    std::vector<char> coded(filtlen_out_size(markup.size()));
                    filtlen(markup.c_str(), coded.data());
                    const int x = int(i % kColumns) * kCell, y = int(i / kColumns) * kCell;
                    dev_.text(dev_.user, x + 8, y + kCell / 2, coded.data(), JUST_LEFT_CENTER, style, 0.0, size,
                              size, kBlack);
                }
                const std::vector<unsigned long> px = pixels();
                std::string missing;
                for (size_t i = 0; i < glyphs.size(); ++i) {
                    const int x0 = int(i % kColumns) * kCell, y0 = int(i / kColumns) * kCell;
                    long ink = 0;
                    for (int y = y0; y < y0 + kCell; ++y)
                        for (int x = x0; x < x0 + kCell; ++x)
                            ink += px[size_t(y) * size_t(canvas_->width()) + size_t(x)] != bgPixel;
                    if (!ink)
                        missing += glyphs[i];
                }
                EXPECT_EQ(missing, "") << group << " style " << style << " size " << size;
            }
}

// Legend rows at the reset step (8/512 of the plot area: here 3 pixels)
// still stand one text height apart on the screen, each row below the
// one before; a row without text keeps the step.
TEST_P(ScreenDeviceDepth, LegendRowsNeverOverlap)
{
    if (!open(GetParam(), 300, 200))
        return;
    const int saved = windownum;
    xplot_plot();   // the windows as the program starts them
    Ard_set_current_window(1);
    GraphWindow &g = GRAPH[1];
    g.legend_x = 0.0f;
    g.legend_y = -0.06f;
    g.legend_len = 60.0f / 512;
    g.legend_spacing = 8.0f / 512;
    const float xs[] = {0, 1, 2}, ys[] = {0, 1, 2};
    const int colours[] = {0, 1, 4};   // curve colours of three different pixels
    const char *texts[] = {"Hgy first", "Hgy 2^{nd}", "Hgy\\nthird"};
    for (int c = 0; c < 3; ++c) {
        fill_data(1, xs, ys, 3, c, CURVE_DATA);
        xplot_line(1, c, 0, 0, 0);
        gra_text_legend(1, c, 0, 0, colours[c], c == 1, texts[c]);
    }
    LocalWindow L;
    L.dev = dev_;
    L.left = 20, L.top = 40, L.right = 280, L.bottom = 190;
    DrawLegend(&L);
    const std::vector<unsigned long> px = pixels();
    xtest::Box boxes[3];
    for (int c = 0; c < 3; ++c) {
        boxes[c] = xtest::box_of(px, 300, RGB[pixcolor[colours[c]]].pixel);
        ASSERT_FALSE(boxes[c].empty()) << texts[c];
    }
    EXPECT_LT(boxes[0].y1, boxes[1].y0);
    EXPECT_LT(boxes[1].y1, boxes[2].y0);
    clear_data(1);
    clear_append(1);
    Ard_set_current_window(saved);
}

TEST_F(ScreenDevice, TextExtents)
{
    if (!open(24))
        return;
    auto width_of = [](XFontStruct *f, const char *s) {
        int dir, asc, desc;
        XCharStruct cs{};
        XTextExtents(f, s, int(std::strlen(s)), &dir, &asc, &desc, &cs);
        return cs.lbearing + cs.rbearing;
    };
    const int h = axisFont->ascent + axisFont->descent;
    struct Case {
        int kind;
        const char *text;
        double size;
        int width, height;
    };
    const Case cases[] = {
        {0, "Ardeno", 0, width_of(axisFont, "Ardeno"), h},
        {0, "Ardeno", 2, 2 * width_of(axisFont, "Ardeno"), 2 * h},
        {1, "Ardeno", 0, width_of(titleFont, "Ardeno"), titleFont->ascent + titleFont->descent},
        {0, "ab\\ncd", 0, std::max(width_of(axisFont, "ab"), width_of(axisFont, "cd")), 2 * h},
        {0, "ab\\n\\ncd", 0, std::max(width_of(axisFont, "ab"), width_of(axisFont, "cd")), 3 * h},
        {0, "x^2", 0, width_of(axisFont, "x") + int(width_of(axisFont, "2") * 0.65), h},
        {0, "\\'e", 0, width_of(axisFont, "e"), h},  // the base letter on the screen
        {0, "", 0, 0, 0},
    };
    for (const auto &c : cases) {
        int w = -1, hh = -1;
        my_XTextExtents(c.kind, c.text, &w, &hh, c.size);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(hh, c.height) << c.text;
    }
    int w = -1, hh = -1;
    my_XTextExtents(0, nullptr, &w, &hh, 1.0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(hh, 0);
}

TEST_F(ScreenDevice, ColoursOnAnEightBitScreen)
{
    if (!open(8, 100, 60))
        return;
    ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 8);
    seg(10, 10, 90, 10, 1, 2, 0, kRed);
    dev_.dot(dev_.user, 50, 40, 2, 10, 1 /* Blue */, 3);
    ardeno_test::Image img = canvas_->image();
    const uint8_t *red = img.at(50, 10);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    const uint8_t *blue = img.at(50, 40);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[1], 0);
    EXPECT_EQ(blue[2], 255);
    const uint8_t *white = img.at(5, 5);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(white[2], 255);
    // The X set-up on 8 planes keeps the table's style 0 empty too.
    EXPECT_EQ(lineStyle[0].count, 0);
    EXPECT_EQ(depth, 0);
}

TEST_F(ScreenDevice, RequestErrorsAreReportedAndDrawingGoesOn)
{
    if (!open(24))
        return;
    Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
    XDestroyWindow(display, w);
    DeviceInfo gone;
    set_X(w, &gone);
    testing::internal::CaptureStderr();
    int s[4] = {0, 0, 40, 40};
    gone.seg(gone.user, 1, s, 1, 2, 0, kBlack, 0);
    XSync(display, False);
    std::string err = testing::internal::GetCapturedStderr();
    release_X(&gone);
    EXPECT_NE(err.find("X Error: X_PolySegment: BadDrawable"), std::string::npos) << err;
    EXPECT_NE(err.find("resourceid=0x"), std::string::npos) << err;
    // A pixmap too big for the server is reported the same way.
    XErrorEvent alloc{};
    alloc.type = 0;
    alloc.display = display;
    alloc.error_code = BadAlloc;
    alloc.request_code = 53;
    alloc.resourceid = 0x4a0001;
    testing::internal::CaptureStderr();
    EXPECT_EQ(XErrHandler(display, &alloc), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "X Error: X_CreatePixmap: BadAlloc (insufficient resources for operation)\n"
              "   (minor_code=0, resourceid=0x4a0001)\n");
    alloc.request_code = 200;
    EXPECT_NE(std::string(ux11_error(&alloc)).find("Unknown Request: BadAlloc"), std::string::npos);
    // The program goes on: the next drawing works.
    seg(10, 60, 190, 60, 1, 2, 0);
    EXPECT_EQ(ink().count, 180);
}

TEST_F(ScreenDevice, ImagesGiveTheirDataToTheImageLayer)
{
    if (!open(24, 40, 40))
        return;
    // The operation owns the index data whatever happens to it; an unknown
    // kind draws nothing, the three kinds a black square (entry 0 of the
    // grey levels, basic colour 0).
    auto draw = [this](int kind) {
        auto *data = static_cast<uint16_t *>(std::calloc(16 * 16, sizeof(uint16_t)));
        dev_.image(dev_.user, 2, 2, 16, 16, 16, 16, data, nullptr, nullptr, nullptr, canvas_->pixmap(),
                   canvas_->gc(), -8421.0, kind);
    };
    draw(7);
    draw(-1);
    EXPECT_TRUE(ink().empty());
    for (int kind : {0, 1, 2}) {
        canvas_->clear(bgPixel);
        draw(kind);
        xtest::Box b = ink();
        EXPECT_EQ(b.count, 256) << kind;
        EXPECT_EQ(b.x0, 2) << kind;
        EXPECT_EQ(b.y1, 17) << kind;
    }
}

TEST(XErrorsDeath, LostConnectionLeavesThroughTheExitPath)
{
    ARDENO_NEED_DISPLAY(name, 24);
    EXPECT_EXIT(
        {
            display = XOpenDisplay(name.c_str());
            xplot_Xsets(0);
            close(ConnectionNumber(display));
            XSync(display, False);
        },
        testing::ExitedWithCode(255), "connection to the display was lost");
}

TEST_F(ScreenDevice, StartUpDefaults)
{
    if (!open(24))
        return;
    EXPECT_STREQ(Prog_Name, "Ardeno");
    EXPECT_EQ(disp, display);
    EXPECT_EQ(bgPixel, WhitePixel(display, DefaultScreen(display)));
    EXPECT_EQ(zeroPixel, BlackPixel(display, DefaultScreen(display)));
    EXPECT_EQ(normPixel, zeroPixel);
    EXPECT_EQ(bdrPixel, zeroPixel);
    EXPECT_EQ(zeroWidth, 1);
    EXPECT_EQ(axisWidth, 0);
    EXPECT_EQ(depth, 0);
    EXPECT_FLOAT_EQ(PAPER.width, 21.0f);
    EXPECT_FLOAT_EQ(PAPER.height, 29.7f);
    EXPECT_EQ(Main_Logo.on, 1);
    EXPECT_FLOAT_EQ(Main_Logo.x, 1.0f);
    EXPECT_FLOAT_EQ(Main_Logo.y, 2.7f);
    EXPECT_FLOAT_EQ(Main_Logo.scale_x, 0.14f);
    EXPECT_STREQ(SIGNATURE, "Q.E.V. Computer Team");
    const int counts[8] = {0, 2, 2, 2, 2, 2, 4, 4};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lineStyle[i].count, counts[i]) << i;
    // Set up again (as -show does): no new cursors, the signature stays.
    Cursor zoom = zoomCursor, arrow = theCursor;
    ASSERT_NE(zoom, 0u);
    ASSERT_NE(arrow, 0u);
    std::strcpy(SIGNATURE, "(Q.E.V. Computer Team)");
    xplot_Xsets(0);
    EXPECT_EQ(zoomCursor, zoom);
    EXPECT_EQ(theCursor, arrow);
    EXPECT_STREQ(SIGNATURE, "(Q.E.V. Computer Team)");
}

// One picture of everything the device draws, compared by pixels with the
// reference image.
TEST_F(ScreenDevice, Screenshot)
{
    if (!open(24, 320, 240))
        return;
    void *u = dev_.user;
    int frame[16] = {10, 10, 310, 10, 310, 10, 310, 230, 310, 230, 10, 230, 10, 230, 10, 10};
    dev_.seg(u, 4, frame, 1, 0, 0, kBlack, 0);
    for (int style = 0; style < 8; ++style) {
        int s[4] = {20, 24 + 12 * style, 150, 24 + 12 * style};
        dev_.seg(u, 1, s, 1 + style % 5, 2, style, style == 3 ? kRed : style, 0);
    }
    for (int mark = 1; mark <= 14; ++mark)
        dev_.dot(u, 20 + 20 * ((mark - 1) % 7), 140 + 22 * ((mark - 1) / 7), 2, mark, mark % 13, 3);
    auto text = [&](int x, int y, const char *markup, int just, int style, double angle, double size, int color) {
        std::vector<char> coded(filtlen_out_size(std::strlen(markup)));
        filtlen(markup, coded.data());
        dev_.text(u, x, y, coded.data(), just, style, angle, size, size, color);
    };
    text(235, 30, "Ardeno", 0, 1, 0.0, 1.0, kBlack);
    text(235, 60, "E = mc^{2}", 0, 0, 0.0, 1.0, kRed);
    text(235, 85, "$a$ + x_{i}^{2}", 0, 0, 0.0, 1.0, 6);
    text(180, 200, "Rotated 45", 8, 0, 45.0, 1.0, kBlack);
    text(300, 120, "Up the side", 0, 0, 90.0, 1.0, kBlack);
    text(235, 120, "Line one\\nLine two", 0, 0, 0.0, 1.0, kBlack);
    text(250, 230, "Boxed", 0, 5, 0.0, 1.5, kBlack);  // the box hides the frame

    std::string failure = ardeno_test::check_golden(canvas_->image(), "xdevice_screen");
    EXPECT_EQ(failure, "");
}

}  // namespace
