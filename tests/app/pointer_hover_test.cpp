// The hover zones of a plot window and the annotation hit test, on a
// target of known geometry, without a display: zone corners, which zone
// wins, the legend band, and the hit radius and tolerance of each shape.
#include <gtest/gtest.h>

#include "../draw/plot_target.h"

#include "annotate/legend_edit.h"
#include "app/pointer_hover.h"
#include "draw/annot_prims.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/legend.h"
#include "draw/setters.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWindow = 5;

class PointerHover : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_target_ = gra_win_info;
        saved_window_ = windownum;
        T_.left = 70, T_.top = 60, T_.right = 502, T_.bottom = 442;
        T_.dev.axis_char_width = 6;
        T_.dev.area_width = 600, T_.dev.area_height = 500;
        gra_win_info = &T_;
        Ard_set_current_window(kWindow);
        clear_data(kWindow);
        GraphWindow &g = GRAPH[kWindow];
        saved_legend_ = {static_cast<float>(g.legend_shown), g.legend_x, g.legend_y, g.legend_len, g.legend_spacing};
        for (Annotation &a : g.annot)
            a.kind = ARD_FREE;
    }
    void TearDown() override
    {
        GraphWindow &g = GRAPH[kWindow];
        for (Annotation &a : g.annot)
            a.kind = ARD_FREE;
        g.legend_shown = static_cast<uint8_t>(saved_legend_[0]);
        g.legend_x = saved_legend_[1], g.legend_y = saved_legend_[2];
        g.legend_len = saved_legend_[3], g.legend_spacing = saved_legend_[4];
        clear_data(kWindow);
        gra_win_info = saved_target_;
        Ard_set_current_window(saved_window_);
    }
    // Annotation slot s: a shape in fractions of the plot area (mode 0).
    static void annot(int s, int shape, float x1, float y1, float x2 = 0, float y2 = 0)
    {
        Annotation &a = GRAPH[kWindow].annot[s];
        a.kind = static_cast<uint8_t>(shape);
        a.window = kWindow;
        a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
        a.size = 0;
        a.text = nullptr;
    }
    // Fractions of the plot area that land on the pixel (px, py) (a
    // quarter pixel in, so that rounding cannot move them to the next one).
    static float fx(int px) { return (static_cast<float>(px - 70) + 0.25f) / 432.0f; }
    static float fy(int py) { return (static_cast<float>(py - 60) + 0.25f) / 382.0f; }

    LocalWindow T_;
    LocalWindow *saved_target_ = nullptr;
    int saved_window_ = 1;
    std::vector<float> saved_legend_;
};

TEST_F(PointerHover, ZoneCornersFollowThePlotArea)
{
    GRAPH[kWindow].legend_shown = 0;
    EchoZone z[6] = {};
    Plot_windowratio(z);
    auto corners = [](const EchoZone &e) { return std::vector<int>{e.x0, e.y0, e.x1, e.y1}; };
    EXPECT_EQ(corners(z[ECHO_TITLE]), (std::vector<int>{214, 15, 358, 45}));
    EXPECT_EQ(corners(z[ECHO_YAXIS]), (std::vector<int>{35, 187, 64, 314}));
    EXPECT_EQ(corners(z[ECHO_XAXIS]), (std::vector<int>{214, 442, 358, 472}));
    EXPECT_EQ(corners(z[ECHO_CORNER]), (std::vector<int>{2, 442, 72, 884}));
    EXPECT_EQ(z[ECHO_LEGEND].x0, z[ECHO_LEGEND].x1);   // no legend band while hidden

    // No top margin: the title zone would be empty, its top moves to 5.
    T_.top = 0;
    Plot_windowratio(z);
    EXPECT_EQ(z[ECHO_TITLE].y0, 5);
}

TEST_F(PointerHover, TheLegendBandSitsInTheMiddleOfTheLegendLines)
{
    GraphWindow &g = GRAPH[kWindow];
    const float x[] = {1, 2}, y[] = {1, 2};
    fill_data(kWindow, x, y, 2, 0, CURVE_DATA);
    fill_data(kWindow, x, y, 2, 1, CURVE_DATA);
    g.legend_shown = 1;
    g.legend_x = 0.5f, g.legend_len = 0.25f;
    g.legend_y = 0.1f, g.legend_spacing = 0.05f;
    EchoZone z[6] = {};
    Plot_windowratio(z);
    // left 286, right 394, middle 340; rows from 98 for two curves.
    EXPECT_EQ(z[ECHO_LEGEND].x0, 330);
    EXPECT_EQ(z[ECHO_LEGEND].x1, 350);
    EXPECT_EQ(z[ECHO_LEGEND].y0, 98);
    EXPECT_EQ(z[ECHO_LEGEND].y1, 136);
}

// A stored row step smaller than the legend texts: the rows are drawn
// further apart than the step says, and the legend band (down to the last
// row) and the legend editor's row highlight (from the row's line down)
// follow the rows as drawn.
TEST_F(PointerHover, TheLegendBandAndTheRowHighlightCoverTheDrawnRows)
{
    PlotTarget t(70, 60, 502, 442, 0, 10, 0, 10);
    gra_win_info = &t.L;
    GraphWindow &g = GRAPH[kWindow];
    const float x[] = {1, 2}, y[] = {1, 2};
    for (int c = 0; c < 3; ++c) {
        fill_data(kWindow, x, y, 2, c, CURVE_DATA);
        gra_text_legend(kWindow, c, 0, 1, 3, 0, "row text");
    }
    g.legend_shown = 1;
    g.legend_x = 0.5f, g.legend_len = 0.25f;
    g.legend_y = 0.1f, g.legend_spacing = 8.0f / 512;
    DrawLegend(&t.L);
    std::vector<int> rows;
    for (const std::string &seg : t.calls("seg")) {
        int row_y = 0;
        ASSERT_EQ(std::sscanf(seg.c_str() + seg.find('('), "(%*d,%d)", &row_y), 1) << seg;
        rows.push_back(row_y);
    }
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_GT(rows[2] - rows[0], 2 * 6 + 2) << "the texts did not move the rows apart";

    EchoZone z[6] = {};
    Plot_windowratio(z);
    LegendFields fields;
    LegendView v = Plot_crealegend(fields, true);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1) + " drawn at " + std::to_string(rows[k]));
        EXPECT_LE(z[ECHO_LEGEND].y0, rows[k]);
        EXPECT_GE(z[ECHO_LEGEND].y1, rows[k]);
        EXPECT_TRUE(v.highlight);
        EXPECT_EQ(v.row.top, rows[k]) << "the highlight starts on the row's line";
        v = Plot_legendshownext(fields, 1);
    }
    Plot_legendexit();
    for (Annotation &a : g.annot)
        xplot_annot_text(a, nullptr);
}

TEST_F(PointerHover, LaterZonesWinAndComparisonsAreStrict)
{
    EchoZone z[6] = {};
    Plot_windowratio(z);
    z[ECHO_LEGEND] = {40, 200, 60, 260, 0};   // a legend band inside the Y-axis zone
    struct Case {
        int x, y, want;
    };
    const Case cases[] = {
        {300, 20, ECHO_TITLE},  {214, 20, -1},         {300, 45, -1},          {50, 250, ECHO_LEGEND},
        {30, 250, ECHO_YAXIS},  {64, 250, -1},         {30, 187, -1},          {300, 450, ECHO_XAXIS},
        {300, 442, -1},         {50, 450, ECHO_CORNER}, {72, 450, -1},         {300, 250, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ard_zone_at(z, c.x, c.y), c.want) << c.x << ", " << c.y;
}

TEST_F(PointerHover, AnnotationHitsByShape)
{
    // Symbol at (200, 200); line from (100, 300) to (400, 360); vertical
    // line at x = 450 from 100 to 300; box (100, 100)-(150, 130).
    annot(0, ANNOT_SYMBOL, fx(200), fy(200));
    annot(1, ANNOT_LINE, fx(100), fy(300), fx(400), fy(360));
    annot(2, ANNOT_ARROW, fx(450), fy(100), fx(450), fy(300));
    annot(3, ANNOT_BOX, fx(100), fy(100), fx(150), fy(130));
    struct Case {
        int x, y, slot;
    };
    const Case cases[] = {
        {203, 203, 0},  {203, 204, -1},   // within a radius just under 5
        {250, 330, 1},  {250, 336, -1},   // the line's slope, 5 px tolerance
        {104, 303, 1},                    // near its first end
        {453, 200, 2},  {456, 200, -1},   // a nearly vertical arrow
        {120, 115, 3},  {100, 115, -1},   // inside the box, strictly
        {300, 250, -1},
    };
    for (const Case &c : cases) {
        EchoZone box{};
        int slot = 99;
        EXPECT_EQ(Plot_lightsymb(kWindow, c.x, c.y, &box, &slot), c.slot >= 0 ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(slot, c.slot) << c.x << ", " << c.y;
    }
    EchoZone box{};
    int slot = -1;
    ASSERT_EQ(Plot_lightsymb(kWindow, 200, 201, &box, &slot), 1);
    EXPECT_EQ((std::vector<int>{box.x0, box.y0, box.x1, box.y1}), (std::vector<int>{190, 190, 210, 210}));
    ASSERT_EQ(Plot_lightsymb(kWindow, 120, 115, &box, &slot), 1);
    EXPECT_EQ((std::vector<int>{box.x0, box.y0, box.x1, box.y1}), (std::vector<int>{100, 100, 150, 130}));

    // Other windows' annotations and legend texts are never hit.
    GRAPH[kWindow].annot[0].window = kWindow + 1;
    EXPECT_EQ(Plot_lightsymb(kWindow, 200, 200, &box, &slot), 0);
    GRAPH[kWindow].annot[0].window = kWindow;
    GRAPH[kWindow].annot[0].kind = ANNOT_LEGEND;
    EXPECT_EQ(Plot_lightsymb(kWindow, 200, 200, &box, &slot), 0);
}

TEST_F(PointerHover, EarlierSlotsWinTies)
{
    annot(7, ANNOT_SYMBOL, fx(200), fy(200));
    annot(9, ANNOT_SYMBOL, fx(200), fy(200));
    EchoZone box{};
    int slot = -1;
    ASSERT_EQ(Plot_lightsymb(kWindow, 201, 201, &box, &slot), 1);
    EXPECT_EQ(slot, 7);
}

TEST(PointerHoverPolygon, TurnedRectangleCorners)
{
    XPoint p[4];
    Ard_echo_polygon(10, 20, 110, 40, 0, p);
    EXPECT_EQ((std::vector<int>{p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y}),
              (std::vector<int>{10, 20, 110, 20, 110, 40, 10, 40}));
    // Turned by 90 degrees the width side runs up the screen.
    Ard_echo_polygon(100, 200, 200, 220, 90, p);
    EXPECT_EQ(p[0].x, 100);
    EXPECT_EQ(p[0].y, 200);
    EXPECT_NEAR(p[1].x, 100, 1);
    EXPECT_NEAR(p[1].y, 100, 1);
    EXPECT_NEAR(p[3].x, 120, 1);
    EXPECT_NEAR(p[3].y, 200, 1);
}

}  // namespace
