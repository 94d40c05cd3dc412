// Label formats: the check and the one formatter that applies them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "draw/device.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/layout.h"
#include "print/paper.h"
#include "print/print_mode.h"

namespace {

TEST(FormatValid, OneNumericConversion)
{
    struct Case {
        const char *format;
        int valid;
    };
    const Case cases[] = {
        {"%6.2f", 1},   {"%g m", 1},     {"x = %+08.3e", 1}, {"%d", 1},     {"%o", 1},
        {"%x", 1},      {"%u", 1},       {"%-5d|", 1},       {"100%% %g", 1}, {"%g%%", 1},
        {"%s", 0},      {"%", 0},        {"abc", 0},         {"", 0},       {"%n", 0},
        {"%*d", 0},     {"%ld", 0},      {"%g %g", 0},       {"%d%n", 0},   {"%g%s", 0},
        {"%5%", 0},     {"%%", 0},       {"%6.2.1f", 0},     {"%E", 0},     {"%.3", 0},
        // Width and precision end where a line does.
        {"%100.100f", 1}, {"%101f", 0},  {"%.101e", 0},      {"%-0101d", 0}, {"%.99999999f", 0},
        {"%99999999999999999999g", 0},   {"%.99999999999999999999g", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(Format_valid(c.format), c.valid) << c.format;
    EXPECT_EQ(Format_valid(nullptr), 0);

    // The format must fit its 50-byte field.
    const std::string fits = "%g" + std::string(47, 'x');
    EXPECT_EQ(Format_valid(fits.c_str()), 1);
    EXPECT_EQ(Format_valid((fits + "x").c_str()), 0);
    EXPECT_EQ(Format_valid((fits + "x").c_str(), 64), 1);
    EXPECT_EQ(Format_valid(("%g" + std::string(62, 'x')).c_str(), 64), 0);
}

TEST(FormatLabel, AppliesTheConversion)
{
    struct Case {
        const char *format;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {"%6.2f", 2.5, "  2.50"},
        {"%-6.1f|", 2.5, "2.5   |"},
        {"%+.1f", 2.5, "+2.5"},
        {"%08.3f", -2.5, "-002.500"},
        {"%g m", 2500, "2500 m"},
        {"%g", 1e-7, "1e-07"},
        {"%.3e", 12345.678, "1.235e+04"},
        {"%e", 0, "0.000000e+00"},
        {"%d", 7.9, "7"},
        {"%d", -7.9, "-7"},
        {"%+d", 7, "+7"},
        {"%05d", -42, "-0042"},
        {"%.3d", 5, "005"},
        {"%x", 255, "ff"},
        {"%o", 8, "10"},
        {"%u", 42, "42"},
        {"%x", -1, "ffffffff"},
        {"%d", 1e30, "2147483647"},  // saturated, never undefined
        {"%d", -1e30, "-2147483648"},
        {"%d", std::nan(""), "0"},
        {"%f", 1.0 / 0.0, "inf"},
        {"%5.1f%%", 12.34, " 12.3%"},
        {"%% %.0f %%", 3.6, "% 4 %"},
    };
    for (const Case &c : cases) {
        char out[64];
        ASSERT_TRUE(Ard_format_label(out, sizeof out, c.format, c.value)) << c.format;
        EXPECT_STREQ(out, c.text) << c.format;
    }
}

TEST(FormatLabel, RefusesInvalidFormatsAndCutsLongOutput)
{
    char out[16] = "junk";
    EXPECT_FALSE(Ard_format_label(out, sizeof out, "%s", 1.0));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(Ard_format_label(out, sizeof out, "%n", 1.0));
    EXPECT_FALSE(Ard_format_label(out, sizeof out, nullptr, 1.0));

    ASSERT_TRUE(Ard_format_label(out, sizeof out, "%40.2f", 1.0));
    EXPECT_EQ(std::string(out).size(), 15u);
    char big[400];
    ASSERT_TRUE(Ard_format_label(big, sizeof big, "%.99f", 1e38));
    EXPECT_EQ(std::string(big).size(), 38u + 1 + 99);
}

}  // namespace

namespace {

// A window-0 curve of n points on the diagonal 0..1, drawn on a 1000 x
// 1000 device area; the test owns the arrays.
class Thinning : public testing::Test {
  protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        target.low_x = target.low_y = target.ps_low_x = target.ps_low_y = 0;
        target.high_x = target.high_y = target.ps_high_x = target.ps_high_y = 1;
        target.left = target.top = 0;
        target.right = target.bottom = 1000;
        target.x_units = target.y_units = 0.001f;
    }
    void TearDown() override
    {
        CurveData &cd = GRWIN->curves[0];
        std::free(cd.X);
        std::free(cd.Y);
        cd = CurveData{};
        AnalDataHisto(-1, nullptr);  // frees the map
    }
    void make_curve(int n, int marks)
    {
        CurveData &cd = GRWIN->curves[0];
        cd.X = static_cast<float *>(std::malloc(sizeof(float) * n));
        cd.Y = static_cast<float *>(std::malloc(sizeof(float) * n));
        for (int i = 0; i < n; ++i) cd.X[i] = cd.Y[i] = static_cast<float>(i) / n;
        cd.held = cd.drawn = n;
        GRWIN->marker_on[0] = marks;
        GRWIN->point_step[0] = 1;
        GRWIN->axis[AXIS_X].type = GRWIN->axis[AXIS_Y].type = AXIS_LINEAR;
    }
    LocalWindow target;
};

TEST_F(Thinning, DenseCurveGetsAMapOfItsCentralRegion)
{
    make_curve(12000, 1);
    ANALHISTO.marks_drawn = 7;
    AnalDataHisto(0, &target);
    ASSERT_EQ(ANALHISTO.present, 1);
    EXPECT_EQ(ANALHISTO.marks_drawn, 0);
    EXPECT_NEAR(ANALHISTO.low_x, 18, 3);
    EXPECT_NEAR(ANALHISTO.high_x, 980, 3);
    EXPECT_NEAR(ANALHISTO.low_y, 18, 3);
    EXPECT_NEAR(ANALHISTO.high_y, 980, 3);
    EXPECT_EQ(ANALHISTO.row_bits % 8, 0);
    EXPECT_GE(ANALHISTO.row_bits, ANALHISTO.high_x - ANALHISTO.low_x + 9);
    EXPECT_EQ(ANALHISTO.rows, ANALHISTO.high_y - ANALHISTO.low_y + 2);
    ASSERT_NE(ANALHISTO.map, nullptr);
    EXPECT_EQ(ANALHISTO.map[0], 0);
}

TEST_F(Thinning, NoMapForSparseOrUnmarkedCurves)
{
    make_curve(4999, 1);
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    make_curve(20000, 0);  // marks off
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    // 9000 points, every second examined: 4500 take part.
    make_curve(9000, 1);
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    // Points outside the target's limits or missing do not take part.
    make_curve(12000, 1);
    for (int i = 0; i < 12000; i += 4) GRWIN->curves[0].X[i] = ARD_MISSING;
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
}

}  // namespace

namespace {

// Places a 10 x 8 cm cell at (3, 4) cm of an A4 page.
class PagePlacement : public testing::Test {
  protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        PAPER.height = 29.7f;
        ROTATE = -1;
        place(3, 4, 10, 8);
    }
    static void place(float x, float y, float w, float h)
    {
        Paper_pos[0] = x, Paper_pos[1] = y, Paper_pos[2] = w, Paper_pos[3] = h;
    }
    static void expect_cell(float x, float y, float w, float h, const char *what)
    {
        EXPECT_NEAR(Paper_pos[0], x, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[1], y, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[2], w, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[3], h, 1e-4) << what;
    }
};

TEST_F(PagePlacement, WithoutFit)
{
    Paper_set(0, 0, 0, 0);
    expect_cell(3, 4, 10, 8, "portrait, as it is");
    EXPECT_EQ(ROTATE, 0);

    place(-1, -2, 10, 8);
    Paper_set(0, 0, 0, 0);
    expect_cell(0, 0, 10, 8, "negative corner");

    place(3, 4, 10, 8);
    Paper_set(0, 0, 0, 1);
    expect_cell(3, 29.7f - 4 - 8, 10, 8, "from the paper's foot");

    place(3, 4, 10, 8);
    Paper_set(1, 0, 0, 0);
    expect_cell(3, 4, 8, 10, "turned cell");
    EXPECT_EQ(ROTATE, 1);

    place(3, 4, 10, 8);
    Paper_set(0, 0, 1, 1);
    expect_cell(4, 3, 10, 8, "landscape page");
    EXPECT_EQ(ROTATE, 1);

    place(3, 4, 10, 8);
    Paper_set(1, 0, 1, 1);
    expect_cell(4 + 8, 3 + 10, 8, 10, "turned cell on a landscape page");
    EXPECT_EQ(ROTATE, 2);
}

TEST_F(PagePlacement, FitPutsTheMarginsOutside)
{
    Paper_set(0, 1, 0, 0);
    // switch_axis has set the margins; the frame fills the cell.
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2], X3 = X_pos[3], X4 = X_pos[4];
    const float w = X0 * 10 / (X0 - X1 - X2), h = X0 * 8 / (X0 - X3 - X4);
    expect_cell(3 - w * X1 / X0, 4 - h * X3 / X0, w, h, "fit");
    EXPECT_NEAR(Paper_pos[2] * (X0 - X1 - X2) / X0, 10, 1e-4);

    place(3, 4, 10, 8);
    Paper_set(0, 1, 1, 0);
    expect_cell(4 - h * X3 / X0, 3 - w * X1 / X0, w, h, "fit on a landscape page");
}

}  // namespace
