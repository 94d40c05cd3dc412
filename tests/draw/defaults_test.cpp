// Window drawing defaults: the record reset of the start-up set-up and the
// dash-pattern reader.
#include "window_fixture.h"

#include "draw/defaults.h"
#include "draw/pixel_roles.h"

#include <cstring>

using Defaults = WindowTest;

// ReversePixel compares with the globals black_pixel and white_pixel, so the test gives them known
// values first. Each of these two turns into the other, while 0x123456 matches neither and must
// come back unchanged.
TEST(ReversePixel, SwapsBlackAndWhiteOnly)
{
    // Both globals outlive this test. The checks below are EXPECT, not ASSERT, so a mismatch still
    // reaches the lines that put them back.
    const unsigned long saved_black = black_pixel, saved_white = white_pixel;
    black_pixel = 0;
    white_pixel = 0xffffff;
    unsigned long pixels[3] = {0, 0xffffff, 0x123456};
    for (unsigned long &p : pixels)
        ReversePixel(&p);
    EXPECT_EQ(pixels[0], 0xffffffu);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[2], 0x123456u);
    black_pixel = saved_black;
    white_pixel = saved_white;
}

// Window 2 is filled with a curve, heap blocks and odd values before the reset, so a field that
// xplotsets passes over would keep a value the loop notices. The loop covers the other windows
// too.
TEST_F(Defaults, SetUpEmptiesEveryRecord)
{
    put_curve(2, 0);
    GraphWindow &g = GRAPH[2];
    g.polar.theta = static_cast<float *>(std::malloc(128 * sizeof(float)));
    g.bar_labels.format = owned("%g");
    g.bar_labels.shown = 1;
    g.lut_red[7] = 99;
    xplot_windows[2] = 77;
    g.DOMAINX1 = 3;

    xplotsets();
    xplotsets();   // twice: nothing leaks, nothing breaks
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        SCOPED_TRACE(w);
        const GraphWindow &r = GRAPH[w];
        EXPECT_STREQ(r.title, "ORBETA");
        EXPECT_STREQ(r.xunits, "X");
        EXPECT_STREQ(r.yunits, "Y");
        EXPECT_STREQ(r.zunits, "Z");
        EXPECT_EQ(r.selected_curve, -1);
        EXPECT_EQ(r.exist[0], 0);
        EXPECT_EQ(r.curve_type[0], CURVE_NONE);
        EXPECT_EQ(r.curves[0].X, nullptr);
        EXPECT_EQ(r.polar.theta, nullptr);
        EXPECT_EQ(r.polar.label_pos, 45.0f);
        EXPECT_EQ(r.polar.center_x, ARD_MISSING);
        EXPECT_EQ(r.bar_labels.format, nullptr);
        EXPECT_EQ(r.bar_labels.color_label, 3);
        EXPECT_EQ(r.bar.last_color, 255);
        EXPECT_EQ(r.contour.def_color, 2);
        EXPECT_EQ(r.contour.level_curves[199], -1);
        EXPECT_EQ(r.contour.window, -1);
        EXPECT_EQ(r.addings.curves[3], -1);
        // The colour table goes back to the identity ramp: entry 7 was overwritten with 99 above
        // and must read 7 again.
        EXPECT_EQ(r.lut_red[7], 7);
        EXPECT_EQ(r.lut_pixels[255], 255);
        EXPECT_EQ(r.DOMAINX1, ARD_MISSING);
        EXPECT_EQ(r.clabel_background, 10);
        EXPECT_EQ(r.clabel_scale, 1.0f);
        EXPECT_EQ(xplot_windows[w], 0u);
        EXPECT_EQ(funct_domain_save[w].x1, ARD_MISSING);
        // xplot_plot ran last: frame on, standard grid.
        EXPECT_EQ(r.frame, 1);
        EXPECT_EQ(r.axis[AXIS_X].grid, 10);
    }
}
