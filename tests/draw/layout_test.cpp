// Plot-area layout of drawing targets.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/setters.h"

#include <cstring>

using Layout = EngineTest;

namespace {

// Pixel edges of a plot area, held as one value so that a single EXPECT_EQ compares all four.
struct Area {
    int left, top, right, bottom;
    bool operator==(const Area &) const = default;
};
Area area(const LocalWindow &L) { return {L.left, L.top, L.right, L.bottom}; }

}  // namespace

TEST_F(Layout, PlotAreaFromServerTableAndExtraAxes)
{
    xplot_limit(1, 0, 10, 0, 100);
    // Margins scale with the target in each direction separately: at 1024 x 512 the left margin of
    // 70 doubles to 140 while the bottom edge stays at 442. Fractions are dropped from the
    // finished edge, so at width 150 the right edge is 150 - 2.93 = 147.07, giving 147.
    struct Case {
        int width, height;
        bool right, top;
        Area want;
    } cases[] = {
        {512, 512, false, false, {70, 60, 502, 442}},
        {512, 512, true, true, {70, 90, 462, 442}},
        {512, 512, true, false, {70, 60, 462, 442}},
        {1024, 512, false, true, {140, 90, 1004, 442}},
        {150, 150, false, false, {20, 17, 147, 129}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The window record outlives a round, so an extra axis from the previous case would still
        // widen the margins if its slot were not freed.
        for (Annotation &a : GRAPH[1].annot)
            a.kind = ARD_FREE;
        if (c.right)
            add_extra_axis(1, 0, 0, 0, nullptr);
        if (c.top)
            add_extra_axis(1, 1, 1, 1, nullptr);
        Target t(c.width, c.height, 1);
        ASSERT_EQ(TransformCompute(&t.L, 0), 1);
        EXPECT_EQ(area(t.L), c.want);
        // The layout writes the margins it chose back into the shared table: an extra axis widens
        // the right one from 10 to 50 and the top one from 60 to 90.
        EXPECT_EQ(X_pos[2], c.right ? 50.0f : 10.0f);
        EXPECT_EQ(X_pos[3], c.top ? 90.0f : 60.0f);
        // The frame widens the limits by a twentieth on each side.
        EXPECT_FLOAT_EQ(t.L.x_units, 11.0f / (c.want.right - c.want.left));
        // Limits 0 to 100 become -5 to 105, a span of 110; in the first case it is spread over 442
        // - 60 = 382 pixels.
        EXPECT_FLOAT_EQ(t.L.y_units, 110.0f / (c.want.bottom - c.want.top));
        // Marking a slot ARD_FREE does not release its text, so that happens here. The pointers
        // are then cleared so that nothing can free them twice.
        std::free(GRAPH[1].annot[0].text);
        std::free(GRAPH[1].annot[1].text);
        GRAPH[1].annot[0].text = GRAPH[1].annot[1].text = nullptr;
    }
}

TEST_F(Layout, StandAloneTableAndScreenMagnification)
{
    Ard_reset_X_pos();   // this test program is the stand-alone build
    xplot_limit(1, 0, 1, 0, 1);
    // Magnification is the plot width divided by the 490 pixels it has in a 580-pixel window. At
    // 512 the edges 70 and 503 leave 433, so the factor is 433/490, and the vertical factor takes
    // the same value.
    struct Case {
        int width;
        Area want;
        float magnify;
    } cases[] = {
        {512, {70, 52, 503, 459}, 433.0f / 490.0f},
        {580, {80, 60, 570, 520}, 1.0f},
        {1160, {160, 120, 1140, 1040}, 2.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        Target t(c.width, c.width, 1);
        ASSERT_EQ(TransformCompute(&t.L, 0), 1);
        EXPECT_EQ(area(t.L), c.want);
        EXPECT_FLOAT_EQ(my_magnify_x, c.magnify);
        EXPECT_FLOAT_EQ(my_magnify_y, c.magnify);
        EXPECT_EQ(IDLDIST, 20);
        ASSERT_EQ(TransformCompute(&t.L, 1), 1);   // paper: always 1
        EXPECT_EQ(my_magnify_x, 1.0f);
    }
}

TEST_F(Layout, EmptyPlotAreaIsReportedAndKeepsTheScale)
{
    xplot_limit(1, 0, 10, 0, 10);
    Target t(0, 0, 1);
    // An arbitrary marker value: finding it again at the end shows that the failed layout returned
    // before writing a scale.
    t.L.x_units = 0.25f;
    testing::internal::CaptureStdout();
    EXPECT_EQ(TransformCompute(&t.L, 0), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Drawing area is too small"), std::string::npos) << out;
    EXPECT_EQ(t.L.x_units, 0.25f);
}

TEST_F(Layout, HardcopyTextMetricsFollowThePlotWidth)
{
    xplot_limit(1, 0, 1, 0, 1);
    GRAPH[1].clabel_scale = 2.0f;
    // 8976 / 528 is exactly 17, so the margins carry no rounding, and halving the width halves the
    // plot area exactly.
    X_pos[0] = 528;   // margins in whole device units of an 8976-unit drawing
    struct Case {
        int width;          // device area width
        int border, acw, ach, tcw, tch;
    } cases[] = {
        // 8976 units wide: the plot area is that of the reference drawing.
        {8976, 138, 80, 120, 165, 350},
        {4488, 69, 40, 60, 82, 175},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        Target t(c.width, 7000, 1);
        DeviceInfo &d = t.L.dev;
        // The metrics are set anew for each target because the paper layout rewrites them in
        // place. They follow the plot width alone: the height stays 7000, yet at half width the
        // heights halve too, and 165 becomes 82 with the fraction dropped.
        d.border_pad = 138;
        d.axis_char_width = 80;
        d.axis_char_height = 120;
        d.title_char_width = 165;
        d.title_char_height = 350;
        d.tick_length = 96;
        ASSERT_EQ(TransformCompute(&t.L, 1), 1);
        EXPECT_EQ(d.border_pad, c.border);
        EXPECT_EQ(d.axis_char_width, c.acw);
        EXPECT_EQ(d.axis_char_height, c.ach);
        EXPECT_EQ(d.title_char_width, c.tcw);
        EXPECT_EQ(d.title_char_height, c.tch);
        EXPECT_EQ(d.tick_length, 96);   // not scaled
        EXPECT_EQ(HARDCOPY, 1);
        EXPECT_EQ(IDLDIST, 100);
        EXPECT_FLOAT_EQ(idl_dist, 4640.0f);
    }
    // HARDCOPY and idl_dist are globals still holding paper values here, so a screen layout has to
    // set them back itself.
    Target screen(512, 512, 1);
    ASSERT_EQ(TransformCompute(&screen.L, 0), 1);
    EXPECT_EQ(HARDCOPY, 0);
    EXPECT_FLOAT_EQ(idl_dist, 800.0f);
    EXPECT_EQ(screen.L.dev.axis_char_width, 6);   // the screen's metrics stay
}
