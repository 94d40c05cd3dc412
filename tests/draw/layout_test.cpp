// Plot-area layout of drawing targets and the estimates of what lies
// outside the plot area.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/setters.h"

#include <cstring>

using Layout = EngineTest;

namespace {

struct Area {
    int left, top, right, bottom;
    bool operator==(const Area &) const = default;
};
Area area(const LocalWindow &L) { return {L.left, L.top, L.right, L.bottom}; }

}  // namespace

TEST_F(Layout, PlotAreaFromServerTableAndExtraAxes)
{
    xplot_limit(1, 0, 10, 0, 100);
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
        for (Annotation &a : GRAPH[1].annot)
            a.kind = ARD_FREE;
        if (c.right)
            add_extra_axis(1, 0, 0, 0, nullptr);
        if (c.top)
            add_extra_axis(1, 1, 1, 1, nullptr);
        Target t(c.width, c.height, 1);
        ASSERT_EQ(TransformCompute(&t.L, 0), 1);
        EXPECT_EQ(area(t.L), c.want);
        EXPECT_EQ(X_pos[2], c.right ? 50.0f : 10.0f);
        EXPECT_EQ(X_pos[3], c.top ? 90.0f : 60.0f);
        // The frame widens the limits by a twentieth on each side.
        EXPECT_FLOAT_EQ(t.L.x_units, 11.0f / (c.want.right - c.want.left));
        EXPECT_FLOAT_EQ(t.L.y_units, 110.0f / (c.want.bottom - c.want.top));
        std::free(GRAPH[1].annot[0].text);
        std::free(GRAPH[1].annot[1].text);
        GRAPH[1].annot[0].text = GRAPH[1].annot[1].text = nullptr;
    }
}

TEST_F(Layout, StandAloneTableAndScreenMagnification)
{
    Ard_reset_X_pos();   // this test program is the stand-alone build
    xplot_limit(1, 0, 1, 0, 1);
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
    Target screen(512, 512, 1);
    ASSERT_EQ(TransformCompute(&screen.L, 0), 1);
    EXPECT_EQ(HARDCOPY, 0);
    EXPECT_FLOAT_EQ(idl_dist, 800.0f);
    EXPECT_EQ(screen.L.dev.axis_char_width, 6);   // the screen's metrics stay
}

// ---- Estimates ------------------------------------------------------------
// Recording device metrics: axis characters 6 x 8, title characters 12 x 16.

TEST_F(Layout, TitleEstimate)
{
    xplot_limit(1, 0, 1, 0, 1);
    Target t(512, 512, 1);
    int v[5];
    struct Case {
        const char *title;
        float size;
        int above, half_width;
    } cases[] = {
        {"", 1, 0, 0},
        {"   ", 1, 0, 0},
        {"Plot", 0, 32, 24},
        {"Plot", 2, 64, 48},
        {"One\\nTwo", 1, 64, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Ard_strlcpy(GRAPH[1].title, c.title);
        GRAPH[1].title_size = c.size;
        PositTitle(&t.L, &v[0], &v[1], &v[2], &v[3], &v[4]);
        EXPECT_EQ(v[0], 0);
        EXPECT_EQ(v[1], 0);
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], c.above);
        EXPECT_EQ(v[4], c.half_width);
    }
}

TEST_F(Layout, AxisEstimate)
{
    GraphWindow &g = GRAPH[1];
    xplot_limit(1, 0, 1, 0, 1);
    Target t(512, 512, 1);
    int v[4];
    magnify = 1.0f;
    Ard_strlcpy(g.yunits, "Y");
    Ard_strlcpy(g.xunits, "X\\nunits");
    g.label_size[AXIS_X] = 2.0f;
    PositAxis(&t.L, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 5 * 6 + 16);            // five label characters and one title line
    EXPECT_EQ(v[1], 8 + 2 * 8 + 2 * 16);    // one character, the labels, two title lines
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 0);

    g.axis[AXIS_Y].no_label = 1;
    g.axis[AXIS_X].tick_step = 0;
    g.yunits[0] = 0;
    g.xunits[0] = 0;
    magnify = 1.0f;
    PositAxis(&t.L, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 8);

    // Sides with an extra axis are left to it.
    add_extra_axis(1, 3, 0, 0, nullptr);
    add_extra_axis(1, 4, 1, 1, nullptr);
    switch_axis();
    PositAxis(&t.L, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
}

TEST_F(Layout, ExtraAxisEstimate)
{
    xplot_limit(1, 0, 1, 0, 1);
    Target t(512, 512, 1);
    struct Case {
        int side;
        const char *title;
        float label_size;
        int want[4];   // left, below, right, above
    } cases[] = {
        {0, nullptr, 1, {0, 0, 30, 0}},
        {3, "Left", 2, {60 + 16, 0, 0, 0}},
        {1, "Top", 1, {0, 0, 0, 16 + 8 + 16}},
        {4, nullptr, 1, {0, 32, 0, 0}},
        {2, "Mouse", 1, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.side);
        for (Annotation &a : GRAPH[1].annot) {
            std::free(a.text);
            a.text = nullptr;
            a.kind = ARD_FREE;
        }
        add_extra_axis(1, c.side, 0, 0, c.title).label_size = c.label_size;
        int v[4] = {9, 9, 9, 9};
        PositAnnotations(&t.L, &v[0], &v[1], &v[2], &v[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.want[i]) << i;
    }
}

TEST_F(Layout, LegendEstimate)
{
    GraphWindow &g = GRAPH[1];
    put_curve(1, 0);
    put_curve(1, 1);
    xplot_limit(1, 0, 1, 0, 1);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);   // plot area (70, 60)-(502, 442)
    g.legend_x = -0.1f;
    g.legend_y = -0.2f;
    g.legend_len = 0.5f;
    g.legend_spacing = 0.1f;
    Annotation &e = g.annot[5];
    e.kind = ANNOT_LEGEND;
    e.window = 1;
    e.x1 = 1;
    e.y2 = 2;
    e.style = 0;
    e.text = owned("a long legend text for curve one");   // 32 characters
    int v[4];
    PositLegend(&t.L, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 44);   // x1 = int(-43.2 + 70) = 26
    EXPECT_EQ(v[1], 0);
    // x2 = 0.4 * 432 + 70 = 242; + 32 * 6 * 2 = 626, 124 beyond the right.
    EXPECT_EQ(v[2], 124);
    // First row at (-0.2 + 0.1) * 382 + 60 = 21: 39 above.
    EXPECT_EQ(v[3], 39);

    e.style = 1;   // curve one's entry masked: one row, no text
    PositLegend(&t.L, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 39);
}
