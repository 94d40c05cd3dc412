// Contour labels: the list operations and settings, the surface value of
// the read-out, and the placement along the curves through the recording
// device (short spans, the plot area, overlaps, angles, styles, spacing).
#include "engine_fixture.h"
#include "plot_target.h"

#include "draw/contour_labels.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "draw/setters.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One label as read back from a logged "text" call, so that tests can compare its place, angle,
// colour and style as numbers. texts() fills these records from the device log in drawing order,
// after a test has set up a curve with line(), attached a label to a span of its points and called
// DrawContoursLabels.
struct Text {
    int x, y, just, style, color;
    double angle;
    std::string text;
};

std::vector<Text> texts(const PlotTarget &t)
{
    std::vector<Text> out;
    for (const std::string &c : t.calls("text")) {
        Text e{};
        char s[64] = {};
        double wf, hf;
        // All nine fields must be read, or the call is left out. The width and height factors are
        // read only to reach the colour behind them. A label without characters is left out as
        // well, since the last field needs at least one.
        if (std::sscanf(c.c_str(), "text (%d,%d) just=%d style=%d angle=%lf wf=%lf hf=%lf color=%d \"%63[^\"]", &e.x,
                        &e.y, &e.just, &e.style, &e.angle, &wf, &hf, &e.color, s) == 9) {
            e.text = s;
            out.push_back(e);
        }
    }
    return out;
}

class ContourLabelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Ard_set_current_window(1);
        GRAPH[1].clabels_drawn = 1;
        GRAPH[1].clabel_background = 10;
        GRAPH[1].clabel_height = 1;
        // Label spacing is a global that tests set directly and TransformCompute overwrites, so
        // its value is kept here and put back in TearDown.
        saved_dist_ = idl_dist;
    }
    void TearDown() override
    {
        idl_dist = saved_dist_;
        HARDCOPY = 0;
        clear_contourlabel(1);
        EngineTest::TearDown();
    }
    // A curve in slot `slot` through the points (x0 + i dx, y0 + i dy).
    static void line(int slot, int n, float x0, float y0, float dx, float dy, int colour = 5)
    {
        // For example, line(0, 11, 0, 5, 1, 0) gives eleven points at y = 5 from x = 0 to x = 10.
        std::vector<float> X, Y;
        for (int i = 0; i < n; ++i) {
            X.push_back(x0 + i * dx);
            Y.push_back(y0 + i * dy);
        }
        fill_data(1, X.data(), Y.data(), n, slot, 1);
        xplot_color(1, slot, colour);
    }
    float saved_dist_ = 400;
};

}  // namespace

TEST_F(ContourLabelTest, ListGrowsAndKeepsItsEntries)
{
    // Entry 65 no longer fits into 64 places, so the list has to have grown to 128 with the
    // earlier entries intact. Curves 0, 1 and 2 take turns, which spreads the entries of each
    // curve over the whole list.
    for (int i = 0; i < 65; ++i)
        set_contourlabel(1, i % 3, i, i + 10, std::to_string(i).c_str(), 1);
    EXPECT_EQ(GRAPH[1].clabel_capacity, 128);
    ASSERT_EQ(GRAPH[1].clabel_count, 65);
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(GRAPH[1].clabels[i].first, i);
        EXPECT_STREQ(GRAPH[1].clabels[i].text, std::to_string(i).c_str());
    }
    // Texts are cut to eleven characters, and a null text is stored as an empty one.
    set_contourlabel(1, 0, 0, 5, "12345678901234567890", 1);
    EXPECT_STREQ(GRAPH[1].clabels[65].text, "12345678901");
    set_contourlabel(1, 0, 0, 5, nullptr, 1);
    EXPECT_STREQ(GRAPH[1].clabels[66].text, "");

    // Switches off every entry of curve 2 and leaves the others on.
    xplot_dolabelcont(1, 2, 0);
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(GRAPH[1].clabels[i].state, i % 3 == 2 ? 0 : 1);
    // The two entries added last both belong to curve 0 and are neighbours, so removal must not
    // step over the entry that follows a removed one.
    clear_one_contourlabel(1, 0);
    for (int i = 0; i < GRAPH[1].clabel_count; ++i)
        EXPECT_NE(GRAPH[1].clabels[i].curve, 0);
}

TEST_F(ContourLabelTest, BackgroundWordDigits)
{
    const struct {
        int before, value, after;
    } cases[] = {{10, 1, 11}, {11, 30, 31}, {31, 0, 30}, {21, 9, 29}};
    for (const auto &c : cases) {
        GRAPH[1].clabel_background = c.before;
        set_BACKcontour_label(1, c.value);
        EXPECT_EQ(GRAPH[1].clabel_background, c.after) << c.before << " " << c.value;
    }
    set_DRAWcontour_label(1, 0);
    EXPECT_EQ(GRAPH[1].clabels_drawn, 0);
}

TEST_F(ContourLabelTest, SurfaceValueUnderThePointer)
{
    GraphWindow &g = GRAPH[1];
    // Two lines of three values over 0..3 by 0..2, so each cell is one unit wide and high. The
    // stored lines run from the top while y runs from the bottom: (0, 0) falls in the second line
    // and reads z[3] = 4, and (2.9, 1.9) reads z[2] = 3.
    static float z[6] = {1, 2, 3, 4, 5, 6};   // top line first
    g.mapping.attached = 1;
    g.mapping.columns = 3;
    g.mapping.rows = 2;
    g.mapping.point_count = 6;
    g.mapping.z = z;
    g.contour.mode = 0;
    g.contour.xmin = 0;
    g.contour.xmax = 3;
    g.contour.ymin = 0;
    g.contour.ymax = 2;
    float v = 0;
    ASSERT_EQ(Ard_surface_value(1, 0, 0, &v), 1);
    EXPECT_EQ(v, 4) << "bottom-left: first column of the bottom line";
    ASSERT_EQ(Ard_surface_value(1, 2.9, 1.9, &v), 1);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(Ard_surface_value(1, -5, 50, &v), 1);
    EXPECT_EQ(v, 1) << "clamped to the grid";
    // In this mode there is no value to read, and the function returns 0.
    g.contour.mode = 2;
    EXPECT_EQ(Ard_surface_value(1, 0, 0, &v), 0);
    // The values are a static array that does not belong to the window, so the mapping is detached
    // before TearDown runs.
    g.mapping.z = nullptr;
    g.mapping = SurfaceMapping{};
}

TEST_F(ContourLabelTest, ShortSpansGetNoLabel)
{
    idl_dist = 30;
    line(0, 11, 0, 5, 1, 0);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    // Both ends of a span count, so 0..4 is five points and 0..5 is six. Points lie 40 device
    // units apart, which makes even the short span 160 long against a spacing of 30. Its length is
    // therefore not what rules the label out.
    set_contourlabel(1, 0, 0, 4, "25", 1);
    DrawContoursLabels(&t.L, 1);
    EXPECT_TRUE(texts(t).empty()) << "five points";
    clear_contourlabel(1);
    set_contourlabel(1, 0, 0, 5, "25", 1);
    DrawContoursLabels(&t.L, 1);
    const std::vector<Text> got = texts(t);
    ASSERT_FALSE(got.empty()) << "six points";
    const Text &l = got[0];
    EXPECT_EQ(l.text, "25");
    EXPECT_EQ(l.angle, 0);
    EXPECT_EQ(l.just, JUST_LEFT_CENTER);
    EXPECT_EQ(l.color, 5) << "tens digit 1: the curve's colour";
    EXPECT_EQ(l.style, TEXT_SMALL);

    // Nothing when labels are off or the entry is not drawn.
    t.dev.clear();
    GRAPH[1].clabels_drawn = 0;
    DrawContoursLabels(&t.L, 1);
    // The window's switch is turned on again so that the second drawing stays empty because of the
    // entry's own state.
    GRAPH[1].clabels_drawn = 1;
    xplot_dolabelcont(1, 0, 0);
    DrawContoursLabels(&t.L, 1);
    EXPECT_TRUE(texts(t).empty());
}

TEST_F(ContourLabelTest, LabelsStayInsideThePlotArea)
{
    idl_dist = 20;
    // From x = -10 to 20 over a plot of 0 .. 10.
    line(0, 301, -10, 5, 0.1f, 0);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    set_contourlabel(1, 0, 0, 300, "7", 1);
    DrawContoursLabels(&t.L, 1);
    const std::vector<Text> got = texts(t);
    ASSERT_GT(got.size(), 2u);
    for (const Text &l : got) {
        EXPECT_GE(l.x, 100);
        EXPECT_LE(l.x, 500);
    }
}

TEST_F(ContourLabelTest, CloseLabelsAndVerticalLines)
{
    HARDCOPY = 1;
    idl_dist = 60;
    line(0, 11, 0, 5, 1, 0);
    // The curves are 0.1 data unit apart, which is 4 device units, too close for two labels. The
    // entry that comes first in the list keeps its place and the later one gives way.
    line(1, 11, 0, 5.1f, 1, 0);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    set_contourlabel(1, 0, 0, 10, "25", 1);
    set_contourlabel(1, 1, 0, 10, "26", 1);
    DrawContoursLabels(&t.L, 1);
    const std::vector<Text> got = texts(t);
    ASSERT_FALSE(got.empty());
    for (const Text &l : got)
        EXPECT_EQ(l.text, "25") << "the second line's labels overlap the first's";

    clear_contourlabel(1);
    clear_data(1);
    t.dev.clear();
    line(2, 11, 5, 0, 0, 1);
    // Against the 10 set in SetUp, tens digit 3 draws in colour 3 instead of the curve's 5, and
    // units digit 1 selects the boxed style.
    GRAPH[1].clabel_background = 31;
    set_contourlabel(1, 2, 0, 10, "3", 1);
    DrawContoursLabels(&t.L, 1);
    ASSERT_FALSE(texts(t).empty());
    EXPECT_EQ(texts(t)[0].angle, -90);
    EXPECT_EQ(texts(t)[0].color, 3);
    EXPECT_EQ(texts(t)[0].style, TEXT_SMALL_BOXED);
}

TEST_F(ContourLabelTest, SpacingInPrintAndOnScreen)
{
    GRAPH[1].xmin = 0;
    GRAPH[1].xmax = 10;
    GRAPH[1].ymin = 0;
    GRAPH[1].ymax = 10;
    GRAPH[1].clabel_scale = 0.5f;
    // TransformCompute sets the spacing anew each time, so the screen value has to replace the
    // print value left by the first round. The target and the scale of 0.5 are the same in both.
    for (int hardcopy : {1, 0}) {
        Target t(2000, 2000, 1);
        ASSERT_EQ(TransformCompute(&t.L, hardcopy), 1);
        EXPECT_EQ(idl_dist, hardcopy ? 1160.0f : 200.0f);
    }
    // SetUp does not set the scale, so the test puts it back to 1 itself.
    GRAPH[1].clabel_scale = 1.0f;
}
