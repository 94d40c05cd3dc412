// Grid and axes, and extra axes, drawn through the recording device on a
// 512 x 512 target with the server program's geometry table: golden call
// logs of whole axes, and checks of the rules behind them.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/axes_draw.h"
#include "draw/setters.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>


namespace {

// Window 1 with limits, titles and no fit-frame margin.
void setup_window(double x0, double x1, double y0, double y1, int xtype = AXIS_LINEAR,
                  int ytype = AXIS_LINEAR)
{
    GraphWindow &g = GRAPH[1];
    xplot_xlog(1, xtype);
    xplot_ylog(1, ytype);
    xplot_limit(1, x0, x1, y0, y1);
    g.fit_frame = 0;
    Ard_strlcpy(g.xunits, "X axis");
    Ard_strlcpy(g.yunits, "Y axis");
}

bool has_line(const std::string &log, const std::string &line)
{
    return log.find(line + "\n") != std::string::npos;
}

// Texts of the text calls, in order.
std::vector<std::string> texts(const std::string &log)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = log.find("text (", pos)) != std::string::npos) {
        const size_t q = log.find('"', pos);
        const size_t e = log.find("\"\n", q);
        out.push_back(log.substr(q + 1, e - q - 1));
        pos = e;
    }
    return out;
}

}  // namespace

class Axes : public EngineTest {
protected:
    // Draws window 1's grid and axes (and its extra axes) on a target.
    static std::string draw_axes(int width = 512, int height = 512, bool hardcopy = false);
};

std::string Axes::draw_axes(int width, int height, bool hardcopy)
{
    Target t(width, height, 1);
    EXPECT_EQ(TransformCompute(&t.L, hardcopy ? 1 : 0), 1);
    DrawGridAndAxis(&t.L);
    GraphWindow &g = GRAPH[1];
    for (const Annotation &a : g.annot)
        if (a.kind == 5 && a.window == 1)
            DrawExtraAxis(&t.L, g.patch[a.size], a, 0, 0, 0, 0);
    return t.dev.log();
}

TEST_F(Axes, LinearAxesWithStandardGrid)
{
    setup_window(0, 10, 0, 100);
    const std::string log = draw_axes();
    expect_golden_log("linear", log);

    // Y labels from 10 up (none at the low end), right-centred left of the frame.
    EXPECT_TRUE(has_line(log, "text (63,404) just=5 style=0 angle=0 wf=1 hf=1 color=3 \"10.00\""));
    EXPECT_TRUE(has_line(log, "text (63,60) just=5 style=0 angle=0 wf=1 hf=1 color=3 \"100.00\""));
    // Grid lines across the plot, X labels below it.
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,442)-(502,442)"));
    EXPECT_TRUE(has_line(log, "text (502,449) just=3 style=0 angle=0 wf=1 hf=1 color=3 \"10.00\""));
    // Titles: Y turned by 90 degrees left of the longest label, X below the labels.
    EXPECT_TRUE(has_line(log, "text (21,251) just=7 style=0 angle=90 wf=1 hf=1 color=3 \"Y axis\""));
    EXPECT_TRUE(has_line(log, "text (286,463) just=3 style=0 angle=0 wf=1 hf=1 color=3 \"X axis\""));
}

TEST_F(Axes, LogarithmicAxesWithLightGrid)
{
    setup_window(1, 1000, 0.1, 100, AXIS_LOG, AXIS_LOG);
    GRAPH[1].axis[AXIS_X].grid = 11;
    GRAPH[1].axis[AXIS_Y].grid = 11;
    const std::string log = draw_axes();
    expect_golden_log("log", log);
    const std::vector<std::string> t = texts(log);
    // Decade labels in markup, dashed grid lines.
    EXPECT_NE(std::find(t.begin(), t.end(), R"(10\0023\006)"), t.end());
    EXPECT_NE(log.find("line=1 color=3"), std::string::npos);
}

TEST_F(Axes, TimeAndDegreeAxes)
{
    setup_window(8.0, 12.5, 0, 90, AXIS_TIME, AXIS_DEGREES);
    const std::string log = draw_axes();
    expect_golden_log("time_degrees", log);
    const std::vector<std::string> t = texts(log);
    EXPECT_NE(std::find(t.begin(), t.end(), " 9:00"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "12:30"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), R"(90\002o\00600')"), t.end());
}

TEST_F(Axes, RotatedTickLabels)
{
    setup_window(0, 10, 0, 1);
    GRAPH[1].axis[AXIS_X].label_angle = 45;
    GRAPH[1].axis[AXIS_Y].label_angle = -90;
    const std::string log = draw_axes();
    expect_golden_log("rotated", log);
    // X at 45 degrees: right-centred; Y at -90 (270): centre-top, angle kept as stored.
    EXPECT_NE(log.find("just=5 style=0 angle=45"), std::string::npos);
    EXPECT_NE(log.find("just=3 style=0 angle=-90"), std::string::npos);
}

TEST_F(Axes, LabelJustificationByAngle)
{
    struct Case {
        int angle;
        int y_just, x_just;
    } cases[] = {{0, 5, 3}, {30, 5, 5}, {60, 6, 5}, {90, 7, 5}, {150, 8, 6}, {180, 1, 7},
                 {200, 8, 8}, {260, 3, 1}, {310, 5, 8}, {340, 5, 3}, {-90, 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        setup_window(0, 10, 0, 10);
        GRAPH[1].axis[AXIS_X].label_angle = static_cast<float>(c.angle);
        GRAPH[1].axis[AXIS_Y].label_angle = static_cast<float>(c.angle);
        const std::string log = draw_axes();
        const std::string tail = " style=0 angle=" + std::to_string(c.angle) + " wf=1 hf=1 color=3 \"1.00\"";
        EXPECT_TRUE(has_line(log, "text (63,404) just=" + std::to_string(c.y_just) + tail));
        EXPECT_TRUE(has_line(log, "text (113,449) just=" + std::to_string(c.x_just) + tail));
    }
}

TEST_F(Axes, FreeLabels)
{
    setup_window(0, 100, 0, 100);
    GraphWindow &g = GRAPH[1];
    set_free_labels(g.axis[AXIS_Y].free, {{10, 0, "Low"}, {50, 0, "!Peak"}, {90, 0, "!"}});
    set_free_labels(g.axis[AXIS_X].free, {{25, 2.5f, nullptr}, {75, 7.5f, nullptr}});
    Ard_strlcpy(g.axis[AXIS_X].format, "%.2f");
    g.axis[AXIS_X].grid = 12;
    g.axis[AXIS_Y].grid = 12;
    const std::string log = draw_axes();
    expect_golden_log("free_labels", log);
    const std::vector<std::string> t = texts(log);
    // Free labels replace the computed ones.
    const std::vector<std::string> want = {"Low", "Peak", "", "Y axis", "2.50", "7.50", "X axis"};
    EXPECT_EQ(t, want);
    // "!Peak" has no tick; a lone "!" has one: ticks at 10 and 90 but none at 50.
    const int y10 = 442 - 38, y50 = 442 - 191, y90 = 442 - 344;
    for (int y : {y10, y90})
        EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70," +
                                      std::to_string(y) + ")-(82," + std::to_string(y) + ")"))
            << y;
    EXPECT_EQ(log.find("(70," + std::to_string(y50) + ")-(82,"), std::string::npos);
}

TEST_F(Axes, ExponentSuffixOfScaledLabels)
{
    setup_window(0, 10, 0, 50000);
    Ard_strlcpy(GRAPH[1].yunits, "Y");
    GRAPH[1].axis[AXIS_X].label_step = 0;   // ticks without labels
    const std::string log = draw_axes();
    expect_golden_log("exponent", log);
    const std::vector<std::string> t = texts(log);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "5.00");
    EXPECT_NE(std::find(t.begin(), t.end(), R"(Y x 10\0023\006)"), t.end());
    EXPECT_EQ(t.back(), "X axis");   // no X labels, no suffix

    // A user format or hidden labels drop the suffix.
    Ard_strlcpy(GRAPH[1].axis[AXIS_Y].format, "%g");
    std::vector<std::string> u = texts(draw_axes());
    EXPECT_EQ(std::find(u.begin(), u.end(), R"(Y x 10\0023\006)"), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), "Y"), u.end());
    Ard_strlcpy(GRAPH[1].axis[AXIS_Y].format, "");
    GRAPH[1].axis[AXIS_Y].no_label = 1;
    u = texts(draw_axes());
    EXPECT_EQ(u.front(), "Y");
}

TEST_F(Axes, TickStepZeroKeepsFreeLabelsAndTitle)
{
    setup_window(0, 10, 0, 10);
    GraphWindow &g = GRAPH[1];
    g.axis[AXIS_Y].tick_step = 0;
    set_free_labels(g.axis[AXIS_Y].free, {{5, 0, "five"}});
    const std::vector<std::string> t = texts(draw_axes());
    EXPECT_EQ(t[0], "five");
    EXPECT_EQ(t[1], "Y axis");
}

TEST_F(Axes, WithoutFrameOnlyTicksLeftAndBottom)
{
    setup_window(0, 10, 0, 10);
    GRAPH[1].frame = 0;
    const std::string log = draw_axes();
    expect_golden_log("no_frame", log);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].grid, 12);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].grid, 12);
    // Bottom and left lines (the axes are ticked), no top or right line.
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,442)-(502,442)"));
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,60)-(70,442)"));
    EXPECT_FALSE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,60)-(502,60)"));
    EXPECT_FALSE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (502,60)-(502,442)"));
    EXPECT_EQ(log.find("-(502,"), log.find("-(502,442)"));   // nothing reaches the right side but the bottom line
}

TEST_F(Axes, HiddenAxesAndColours)
{
    setup_window(0, 10, 0, 10);
    GraphWindow &g = GRAPH[1];
    g.axis[AXIS_Y].hidden = 1;
    g.axis[AXIS_X].color = 5;
    g.axis[AXIS_X].line_factor = 3;
    const std::string log = draw_axes();
    EXPECT_EQ(log.find("Y axis"), std::string::npos);
    EXPECT_EQ(log.find("color=3"), std::string::npos);     // nothing in the Y axis's colour
    // The X grid line at 0 only: no left and right frame lines.
    EXPECT_EQ(log.find("(70,60)-(70,442)"), log.rfind("(70,60)-(70,442)"));
    EXPECT_EQ(log.find("(502,60)-(502,442)"), log.rfind("(502,60)-(502,442)"));
    EXPECT_NE(log.find("seg n=1 width=3 style=0 line=0 color=5"), std::string::npos);
}

TEST_F(Axes, XTitleStaysOnScreenAndMovesDownOnPaper)
{
    setup_window(0, 10, 0, 10);
    GRAPH[1].axis_title_size[AXIS_X] = 6;   // 6 * 7 = 42 below the labels
    // Screen: at most area height - 42.
    EXPECT_TRUE(has_line(draw_axes(), "text (286,470) just=3 style=0 angle=0 wf=6 hf=6 color=3 \"X axis\""));
    // Paper: y0 + 6c + 6c, with the metrics scaled to the paper.
    Target t(8976, 8976, 1);
    t.L.dev.axis_char_width = 80;
    t.L.dev.axis_char_height = 120;
    ASSERT_EQ(TransformCompute(&t.L, 1), 1);
    DrawGridAndAxis(&t.L);
    const int c = (t.L.dev.axis_char_width + t.L.dev.axis_char_height) / 2;
    const int y = t.L.bottom + 2 * c + 2 * 6 * c;
    EXPECT_TRUE(has_line(t.dev.log(), "text (" + std::to_string((t.L.left + t.L.right) / 2) + "," +
                                          std::to_string(y) +
                                          ") just=3 style=0 angle=0 wf=6 hf=6 color=3 \"X axis\""));
}

TEST_F(Axes, AxisEndingAtZeroKeepsItsLastTick)
{
    setup_window(-100, 0, -10, 0);
    const std::vector<std::string> t = texts(draw_axes());
    EXPECT_NE(std::find(t.begin(), t.end(), "0.00"), t.end());
}

TEST_F(Axes, TinyRangeEndsItsLoops)
{
    // A range lost in single precision must not hang the tick loops.
    setup_window(1e9, 1e9 + 10, 0, 1);
    EXPECT_FALSE(draw_axes().empty());
}

// ---- Extra axes -----------------------------------------------------------

TEST_F(Axes, ExtraAxesRightAndTop)
{
    setup_window(0, 10, 0, 100);
    add_extra_axis(1, 0, 0, 0, "Right", 0, 1);
    ExtraAxisPatch &top = add_extra_axis(1, 1, 1, 1, "Top", 1, 100);
    top.type = AXIS_LOG;
    const std::string log = draw_axes();
    expect_golden_log("extra_right_top", log);
    // The plot area shrinks to (70, 90)-(462, 442); the Y axis has no
    // ticks on the right, the frame no top and right lines of its own.
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (462,90)-(462,442)"));
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,90)-(462,90)"));
    EXPECT_NE(log.find("\"Right\""), std::string::npos);
    EXPECT_NE(log.find("\"Top\""), std::string::npos);
}

TEST_F(Axes, ExtraAxesLeftAndBottomReplaceTheMainLabels)
{
    setup_window(0, 10, 0, 100);
    add_extra_axis(1, 3, 0, 0, "Left", 0, 1);
    ExtraAxisPatch &bottom = add_extra_axis(1, 4, 1, 1, "Bottom", 5, 5);   // repeats X
    bottom.label_angle = 90;
    const std::string log = draw_axes();
    expect_golden_log("extra_left_bottom", log);
    const std::vector<std::string> t = texts(log);
    EXPECT_EQ(std::find(t.begin(), t.end(), "Y axis"), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), "X axis"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Left"), t.end());
    // The left frame line is still drawn.
    EXPECT_TRUE(has_line(log, "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,60)-(70,442)"));
    // The bottom axis takes the X axis's range: label 10.00 at the right end.
    EXPECT_TRUE(has_line(log, "text (502,450) just=5 style=0 angle=90 wf=1 hf=1 color=3 \"10.00\""));
}

TEST_F(Axes, MouseDefinedAxisMapsItsRangeOntoItsPoints)
{
    setup_window(0, 10, 0, 10);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    GraphWindow &g = GRAPH[1];
    struct Case {
        float low, high;
        int y0, y5, y10;   // label positions of 0, 5 and 10
        const char *line;
    } cases[] = {
        {0, 10, 400, 250, 100, "(200,100)-(200,400)"},   // 0 at the first point (200, 400)
        {10, 0, 100, 249, 399, "(200,400)-(200,100)"},   // exchanged: 0 at the second point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.low);
        ExtraAxisPatch &p = add_extra_axis(1, 2, 0, 0, nullptr, c.low, c.high);
        p.tick_step = 5;
        t.dev.clear();
        DrawExtraAxis(&t.L, p, g.annot[0], 200, 400, 210, 100);
        const std::string log = t.dev.log();
        EXPECT_TRUE(has_line(log, std::string("seg n=1 width=1 style=0 line=0 color=3 join=0 ") + c.line));
        // Labels left of the line (label side 0), the tick origin at the low end.
        for (auto [y, label] : {std::pair{c.y0, "0.00"}, {c.y5, "5.00"}, {c.y10, "10.00"}})
            EXPECT_TRUE(has_line(log, "text (194," + std::to_string(y) +
                                          ") just=5 style=0 angle=0 wf=1 hf=1 color=3 \"" + label + "\""))
                << label << "\n" << log;
        g.annot[0].kind = ARD_FREE;
    }
}

TEST_F(Axes, ExtraAxisRanges)
{
    setup_window(0, 10, 0, 10);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    GraphWindow &g = GRAPH[1];
    struct Case {
        int side, type;
        float low, high;
        bool drawn;
        float rmin, rmax;   // mapping range (fit frame off)
    } cases[] = {
        {0, AXIS_LINEAR, 0, 1, true, 0, 1},
        {0, AXIS_LINEAR, 5, 5, true, 0, 10},       // repeats the Y range
        {1, AXIS_LINEAR, 0, 0, true, 0, 10},       // 0 to 0 as well
        {2, AXIS_LINEAR, 3, 3, false, 0, 0},       // a mouse axis has no range to repeat
        {4, AXIS_LOG, 0, 100, true, -1, 2},        // log axis from 0 starts at 0.1
        {4, AXIS_LOG, 10, -5, true, 1, 1.0043213f}, // high <= 0: low + 0.1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.low));
        ExtraAxisPatch &p = add_extra_axis(1, c.side, 0, 0, nullptr, c.low, c.high);
        p.type = c.type;
        rmin = rmax = -99;
        t.dev.clear();
        DrawExtraAxis(&t.L, p, g.annot[0], 100, 100, 300, 100);
        EXPECT_EQ(!t.dev.calls().empty(), c.drawn);
        if (c.drawn) {
            EXPECT_FLOAT_EQ(rmin, c.rmin);
            EXPECT_FLOAT_EQ(rmax, c.rmax);
        }
        g.annot[0].kind = ARD_FREE;
    }
}

TEST_F(Axes, ExtraAxisTickStepZeroDrawsLineAndTitle)
{
    setup_window(0, 10, 0, 10);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    ExtraAxisPatch &p = add_extra_axis(1, 4, 0, 0, "Only", 0, 1);
    p.tick_step = 0;
    DrawExtraAxis(&t.L, p, GRAPH[1].annot[0], 0, 0, 0, 0);
    EXPECT_EQ(t.dev.log(),
              "seg n=1 width=1 style=0 line=0 color=3 join=0 (70,442)-(502,442)\n"
              "text (286,466) just=3 style=0 angle=0 wf=1 hf=1 color=3 \"Only\"\n");
}

TEST_F(Axes, FormulaAxisGridIsOnePolylinePerValue)
{
    // An empty formula is the identity, so the polylines are straight.
    setup_window(0, 10, 0, 10);
    Target t(512, 512, 1);
    GRAPH[1].axis[AXIS_Y].type = AXIS_FORMULA;
    GRAPH[1].axis[AXIS_Y].formula[0] = 0;
    GRAPH[1].axis[AXIS_X].tick_step = 0;
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    DrawGridAndAxis(&t.L);
    int polylines = 0;
    for (const std::string &call : t.dev.calls()) {
        if (call.rfind("seg n=51 ", 0) != 0)
            continue;
        ++polylines;
        // From the left edge to the right edge at one height.
        const size_t first = call.find(" (70,");
        ASSERT_NE(first, std::string::npos) << call;
        const std::string y = call.substr(first + 5, call.find(')', first) - first - 5);
        EXPECT_NE(call.find("-(502," + y + ")", call.size() - 20), std::string::npos) << call;
    }
    EXPECT_EQ(polylines, 11);   // 0, 1, ... 10
}

TEST_F(Axes, ZeroReadsZeroNotMinusZero)
{
    // Labels from -0.8 in steps of 0.4: the single-precision sum misses 0
    // by a little.
    setup_window(0, 1, -1, 1);
    GRAPH[1].fit_frame = 1;
    const std::vector<std::string> t = texts(draw_axes());
    EXPECT_NE(std::find(t.begin(), t.end(), "0.00"), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), "-0.00"), t.end());
}
