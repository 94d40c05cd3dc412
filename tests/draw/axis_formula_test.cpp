// Formula axes: their plot-space range, the conversions and inverse
// searches through a formula, the sampling table of surface images and the
// free-label list of an axis, with the axis-formula interpreter installed
// as the shell installs it.
#include "engine_fixture.h"

#include "analysis/axis_formula_eval.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/axes_draw.h"
#include "draw/axis_formula.h"
#include "draw/expose.h"
#include "draw/setters.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class FormulaAxis : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        saved_ = shell_hooks;
        shell_hooks.axis_formula_calc = Ard_axis_formula_calc;
        shell_hooks.axis_formula_uses_xy = Ard_axis_formula_uses_xy;
    }
    void TearDown() override
    {
        shell_hooks = saved_;
        EngineTest::TearDown();
    }
    // Window 1 with an X formula axis over x0..x1 and a linear Y axis.
    static void formula_window(const char *formula, double x0, double x1, double y0, double y1)
    {
        GraphWindow &g = GRAPH[1];
        xplot_xlog(1, AXIS_FORMULA);
        xplot_limit(1, x0, x1, y0, y1);
        g.fit_frame = 0;
        Ard_strlcpy(g.axis[AXIS_X].formula, formula);
        Ard_set_current_window(1);
    }
    ShellHooks saved_;
};

TEST_F(FormulaAxis, SquareRootAxisRangeAndTickPosition)
{
    char f[] = "sqrt(x)";
    float lo = -1, hi = -1;
    ASSERT_EQ(plot_axis_limit(f, 0, 100, &lo, &hi), 1);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 10);
    float p = 0;
    xplot_convert_1(0, AXIS_FORMULA, 25, 25, &p, f);
    EXPECT_FLOAT_EQ(p, 5);

    formula_window("sqrt(x)", 0, 100, 0, 1);
    GRAPH[1].axis[AXIS_X].tick_step = 25;
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    EXPECT_FLOAT_EQ(t.L.ps_low_x, 0);
    EXPECT_FLOAT_EQ(t.L.ps_high_x, 10);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_FORMULA);
    DrawGridAndAxis(&t.L);
    // The label 25 stands at plot-space 5: the middle of the axis.
    const std::string at = "text (" + std::to_string(plot_to_device_x(&t.L, 5)) + ",";
    bool found = false;
    for (const std::string &c : t.dev.calls())
        if (c.compare(0, at.size(), at) == 0 && c.find("\"25") != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << t.dev.log();
}

// A formula of one variable is a scale of the axis's own value, whichever
// letter it is written in, as the axis's range takes it; a formula of both
// reads the point. The X and Y formulas asked in turn keep their answers.
TEST_F(FormulaAxis, OneVariableFormulaScalesTheAxisOwnValue)
{
    struct Case {
        int isY;
        const char *formula;
        float x, y, want;
    };
    const Case cases[] = {
        {0, "x*x", 2, 3, 4}, {1, "x*x", 2, 3, 9}, {0, "y*y", 2, 3, 4},     {1, "y*y", 2, 3, 9},
        {1, "sqrt(x)", 7, 16, 4}, {0, "x*y", 2, 3, 6}, {1, "x+10*y", 2, 3, 32},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases) {
            char f[64];
            Ard_strlcpy(f, c.formula);
            float p = -1;
            xplot_convert_1(c.isY, AXIS_FORMULA, c.x, c.y, &p, f);
            EXPECT_FLOAT_EQ(p, c.want) << (c.isY ? "Y " : "X ") << c.formula << " at " << c.x << ", " << c.y;
        }
}

TEST_F(FormulaAxis, ConstantFormulaTurnsTheAxisLinear)
{
    char f[] = "y=3";
    float lo = -1, hi = -1;
    EXPECT_EQ(plot_axis_limit(f, 0, 100, &lo, &hi), 0);
    EXPECT_EQ(plot_axis_limitXY(f, 0, 100, 0, 1, &lo, &hi), 0);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, -1);
    char bad[] = "foo";
    EXPECT_EQ(plot_axis_limit(bad, 0, 100, &lo, &hi), 0);

    formula_window("y=3", 0, 100, 0, 1);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_LINEAR);
    EXPECT_FLOAT_EQ(t.L.ps_low_x, 0);
    EXPECT_FLOAT_EQ(t.L.ps_high_x, 100);
}

TEST_F(FormulaAxis, RangeOfAFormulaOfXAndY)
{
    char f[] = "x*y";
    ASSERT_EQ(plot_axis_chexkxy(f), 1);
    float lo = 0, hi = 0;
    ASSERT_EQ(plot_axis_limitXY(f, -2, 3, 1, 4, &lo, &hi), 1);
    EXPECT_NEAR(lo, -8, 1e-3);
    EXPECT_NEAR(hi, 12, 1e-3);
}

TEST_F(FormulaAxis, InverseSearchLandsWithinTwoPixels)
{
    formula_window("sqrt(x)", 0, 100, 0, 1);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    gra_win_info = &t.L;
    char f[] = "sqrt(x)";
    for (int px = t.L.left - 5; px <= t.L.right + 5; px += 7) {
        float v = -1;
        xplot_approx_X(0, px, 0, 100, &v, f);
        const int got = plot_to_device_x(&t.L, std::sqrt(v));
        const bool near = std::abs(got - px) < 2;
        const bool end = v == 0 || v == 100;
        EXPECT_TRUE(near || end) << "pixel " << px << " gave " << v << " at " << got;
        // The read-out of a pixel goes through the same search.
        float r = -1;
        xplot_convert_3(0, AXIS_FORMULA, px, &r, f);
        EXPECT_EQ(r, v);
    }
    float v = -1;
    xplot_approx(0, 7, 0, 100, &v, f);
    EXPECT_NEAR(v, 49, 0.05);
    float x = 0, y = 0;
    char g[] = "";
    xplot_approx_XY(AXIS_FORMULA, plot_to_device_x(&t.L, 5), &x, f, AXIS_LINEAR,
                    plot_to_device_y(&t.L, 0.5f), &y, g);
    EXPECT_NEAR(x, 25, 1.5);
    EXPECT_NEAR(y, 0.5, 0.01);
}

TEST_F(FormulaAxis, MainAxisLimitsOfAnExtraAxisPosition)
{
    GraphWindow &g = GRAPH[1];
    Ard_set_current_window(1);
    g.xmin = 1, g.xmax = 2, g.ymin = 3, g.ymax = 4;
    struct {
        int code;
        float lo, hi;
    } cases[] = {{1, 3, 4}, {4, 3, 4}, {2, 1, 2}, {5, 1, 2}, {3, -7, -7}, {0, -7, -7}};
    for (const auto &c : cases) {
        float lo = -7, hi = -7;
        get_min_max(&lo, &hi, c.code);
        EXPECT_EQ(lo, c.lo) << c.code;
        EXPECT_EQ(hi, c.hi) << c.code;
    }
}

TEST_F(FormulaAxis, SamplingTable)
{
    GraphWindow &g = GRAPH[1];
    g.mapping.img_width = 200;
    g.mapping.img_height = 100;
    g.DOMAINXS = g.DOMAINYS = 1;
    struct {
        const char *formula;
        int counted;   // cells with a non-zero count
        int nx;        // the count of the first cell
    } cases[] = {
        {"x", 400, 11},           // identity: one sample per 20 pixels
        {"x*4", 100, 0},           // a quarter of the cells land in the image
        {"x+1000", 0, 0},         // nothing lands in the image
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        g.axis[AXIS_X].type = AXIS_FORMULA;
        Ard_strlcpy(g.axis[AXIS_X].formula, c.formula);
        g.axis[AXIS_Y].type = AXIS_LINEAR;
        xplot_check_sampling(&g, 0, 10, 0, 5, 0, 10, 0, 5);
        ASSERT_EQ(sampling.count, 400);
        int counted = 0;
        for (int i = 0; i < 400; ++i)
            counted += sampling.nx[i] > 0;
        EXPECT_EQ(counted > 0, c.counted > 0);
        if (c.counted == 400) {
            EXPECT_EQ(counted, 400);
        }
        // Row 1 is the top row: cell 0 spans x 0..0.5 and y 4.75..5.
        EXPECT_FLOAT_EQ(sampling.x_low[0], 0);
        EXPECT_FLOAT_EQ(sampling.x_high[0], 0.5f);
        EXPECT_FLOAT_EQ(sampling.y_high[0], 5);
        EXPECT_FLOAT_EQ(sampling.y_low[0], 4.75f);
    }
    g.mapping.img_width = g.mapping.img_height = 0;
    xplot_check_sampling(&g, 0, 10, 0, 5, 0, 10, 0, 5);
    EXPECT_EQ(sampling.count, 0);
}

TEST_F(FormulaAxis, LabelsAxisListsPositionsAndLabels)
{
    xplot_xlog(1, AXIS_LINEAR);
    xplot_limit(1, 0, 10, 0, 1);
    GRAPH[1].fit_frame = 0;
    Ard_set_current_window(1);
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    gra_win_info = &t.L;
    char f[] = "";
    char out[4000] = "";
    // A bottom axis over the X range: positions equal the labels, within
    // the width of a pixel.
    LabelsAxis(4, 0, 10, AXIS_LINEAR, f, 1, 2, -1, "%g", out, sizeof out);
    const float pixel = 10.0f / static_cast<float>(t.L.right - t.L.left);
    int lines = 0;
    for (const char *s = out; *s; ++lines) {
        float pos = 0, label = 0;
        ASSERT_EQ(std::sscanf(s, "%g \t \"%g\"", &pos, &label), 2) << out;
        EXPECT_NEAR(pos, label, pixel) << out;
        s = std::strchr(s, '\n');
        ASSERT_NE(s, nullptr);
        ++s;
    }
    EXPECT_GE(lines, 5) << out;
    EXPECT_NE(std::string(out).find("\t \"10\"\n"), std::string::npos) << out;
    // A tick step of 0 appends nothing; a small buffer is never overrun.
    char none[64] = "kept";
    LabelsAxis(4, 0, 10, AXIS_LINEAR, f, 1, 0, -1, "%g", none, sizeof none);
    EXPECT_STREQ(none, "kept");
    char small[60] = "";
    LabelsAxis(4, 0, 10, AXIS_LINEAR, f, 1, 1, -1, "%g", small, sizeof small);
    EXPECT_LT(std::strlen(small), sizeof small);
    EXPECT_GT(std::strlen(small), 0u);
    EXPECT_EQ(small[std::strlen(small) - 1], '\n') << "only whole lines: " << small;
    // On a sqrt(x) axis the positions are the data values of the labels.
    char g[] = "sqrt(x)";
    char on_formula[4000] = "";
    LabelsAxis(4, 0, 100, AXIS_FORMULA, g, 1, 20, -1, "%g", on_formula, sizeof on_formula);
    EXPECT_NE(std::string(on_formula).find("\"20\""), std::string::npos) << on_formula;
}

// The box a label covers: its size from the device where it gives one,
// else from the character metrics (control codes take no room, lines stack),
// placed on its anchor by justification and turned about it.
TEST(LabelBoxes, PlacedByJustificationAndAngle)
{
    DeviceInfo metrics = screen_metrics(400, 300);   // characters 6 x 8
    DeviceInfo sized = metrics;
    sized.text_size = [](void *, const char *, int, double wf, double hf, int *w, int *h) {
        *w = static_cast<int>(40 * wf);
        *h = static_cast<int>(10 * hf);
    };
    struct Case {
        const char *what;
        const DeviceInfo *dev;
        const char *text;
        int just;
        double angle, wf, hf;
        TextBox want;
    };
    const Case cases[] = {
        {"centre top", &metrics, "10.00", JUST_CENTER_TOP, 0, 1, 1, {85, 50, 115, 58}},
        {"right centre", &metrics, "10.00", JUST_RIGHT_CENTER, 0, 1, 1, {70, 46, 100, 54}},
        {"left bottom, upright", &metrics, "10.00", JUST_LEFT_BOTTOM, 90, 1, 1, {92, 20, 100, 50}},
        {"centre, magnified", &metrics, "10.00", JUST_CENTER, 0, 2, 0.5, {70, 48, 130, 52}},
        {"two lines", &metrics, "a\nbcd", JUST_LEFT_TOP, 0, 1, 1, {100, 50, 118, 66}},
        {"codes take no room", &metrics, "\x01" "12\x03", JUST_LEFT_TOP, 0, 1, 1, {100, 50, 112, 58}},
        {"empty", &metrics, "", JUST_LEFT_TOP, 0, 1, 1, {100, 50, 100, 50}},
        {"the device's size", &sized, "anything", JUST_CENTER, 0, 1, 1, {80, 45, 120, 55}},
        {"the device's size, magnified", &sized, "x", JUST_RIGHT_TOP, 0, 2, 2, {20, 50, 100, 70}},
        {"a bad justification is the centre", &sized, "x", 42, 0, 1, 1, {80, 45, 120, 55}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TextBox b = Ard_text_box(*c.dev, 100, 50, c.text, c.just, TEXT_AXIS, c.angle, c.wf, c.hf);
        EXPECT_EQ(b.left, c.want.left);
        EXPECT_EQ(b.top, c.want.top);
        EXPECT_EQ(b.right, c.want.right);
        EXPECT_EQ(b.bottom, c.want.bottom);
    }
}

// Labels walked in turn: one is kept only when it stands the gap clear of
// the last one kept, across or along the axis; the first is always kept.
TEST(LabelBoxes, SpacingKeepsLabelsAGapApart)
{
    struct Step {
        TextBox box;
        bool kept;
    };
    const Step steps[] = {
        {{0, 0, 10, 10}, true},
        {{12, 0, 20, 10}, false},    // 2 apart: too close
        {{13, 0, 20, 10}, true},     // 3 apart, from the last kept
        {{5, 0, 30, 10}, false},     // over it
        {{13, 13, 20, 20}, true},    // 3 below it
        {{30, 0, 40, 15}, true},     // beside it, overlapping rows
        {{42, 16, 50, 20}, false},   // 2 right and 1 below: too close both ways
        {{43, 16, 50, 20}, true},    // 3 right and 1 below
    };
    LabelSpacing spacing(3);
    for (const Step &s : steps)
        EXPECT_EQ(spacing.take(s.box), s.kept) << s.box.left << "," << s.box.top;
}

// Formula axes crowding their labels, the main ones and extra ones on the
// top and right: no two labels drawn overlap, as the device sizes them.
TEST_F(FormulaAxis, CrowdedLabelsAreThinnedOnMainAndExtraAxes)
{
    struct Case {
        const char *what;
        const char *x, *y;        // main-axis formulas ("" linear)
        const char *top, *right;  // extra-axis formulas ("" none)
    };
    const Case cases[] = {
        {"main axes", "sqrt(x)", "log10(y)", "", ""},
        {"extra axes", "", "", "sqrt(x)", "log10(x)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphWindow &g = GRAPH[1];
        xplot_xlog(1, *c.x ? AXIS_FORMULA : AXIS_LINEAR);
        xplot_ylog(1, *c.y ? AXIS_FORMULA : AXIS_LINEAR);
        xplot_limit(1, *c.x ? 0 : 1, *c.x ? 10 : 1000, 1, 1000);
        g.fit_frame = 0;
        Ard_strlcpy(g.axis[AXIS_X].formula, c.x);
        Ard_strlcpy(g.axis[AXIS_Y].formula, c.y);
        for (Annotation &a : g.annot)
            a.kind = ARD_FREE;
        if (*c.top) {
            ExtraAxisPatch &p = add_extra_axis(1, 1, 0, 0, "Top", 0, 100);
            p.type = AXIS_FORMULA;
            Ard_strlcpy(p.formula, c.top);
        }
        if (*c.right) {
            ExtraAxisPatch &p = add_extra_axis(1, 0, 1, 1, "Right", 1, 1000);
            p.type = AXIS_FORMULA;
            Ard_strlcpy(p.formula, c.right);
        }
        Ard_set_current_window(1);
        Target t(512, 512, 1);
        ASSERT_EQ(TransformCompute(&t.L, 0), 1);
        gra_win_info = &t.L;
        DrawGridAndAxis(&t.L);
        for (const Annotation &a : g.annot)
            if (a.kind == 5 && a.window == 1)
                DrawExtraAxis(&t.L, g.patch[a.size], a, 0, 0, 0, 0);
        struct Label {
            std::string text;
            TextBox box;
        };
        std::vector<Label> labels;
        for (const std::string &call : t.dev.calls()) {
            int x = 0, y = 0, just = 0, style = 0, color = 0, used = 0;
            double angle = 0, wf = 0, hf = 0;
            if (std::sscanf(call.c_str(), "text (%d,%d) just=%d style=%d angle=%lf wf=%lf hf=%lf color=%d \"%n", &x,
                            &y, &just, &style, &angle, &wf, &hf, &color, &used) != 8 || used == 0)
                continue;
            const std::string text = call.substr(used, call.rfind('"') - used);
            if (text.empty() || text.find_first_not_of("0123456789.-") != std::string::npos)
                continue;
            labels.push_back({text, Ard_text_box(t.L.dev, x, y, text.c_str(), just, style, angle, wf, hf)});
        }
        EXPECT_GE(labels.size(), 12u);
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const TextBox &a = labels[i].box, &b = labels[j].box;
                EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                    << labels[i].text << " (" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom
                    << ") and " << labels[j].text << " (" << b.left << "," << b.top << ")-(" << b.right << ","
                    << b.bottom << ")";
            }
        for (Annotation &a : g.annot) {
            std::free(a.text);
            a = Annotation{};
            a.kind = ARD_FREE;
        }
    }
}

// The grid lines of a formula axis run the whole width or height of the
// plot whatever the type of the other axis: over a logarithmic axis the
// samples along a line are as evenly spaced on the plot as over a linear
// one, so none is taken for a jump of the formula and dropped.
TEST_F(FormulaAxis, GridLinesRunAcrossTheWholePlotOverEveryOtherAxisType)
{
    struct Case {
        const char *what;
        bool formula_on_x;
        int other_type;
        double other_low, other_high;
    };
    const Case cases[] = {
        {"sqrt(x) X axis over a logarithmic Y axis", true, AXIS_LOG, 0.05, 10},
        {"sqrt(y) Y axis over a logarithmic X axis", false, AXIS_LOG, 0.05, 10},
        {"sqrt(x) X axis over a logarithmic Y axis of six decades", true, AXIS_LOG, 1e-3, 1e3},
        {"sqrt(x) X axis over a linear Y axis", true, AXIS_LINEAR, 0.05, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphWindow &g = GRAPH[1];
        AxisSettings &formula = g.axis[c.formula_on_x ? AXIS_X : AXIS_Y];
        AxisSettings &other = g.axis[c.formula_on_x ? AXIS_Y : AXIS_X];
        xplot_xlog(1, c.formula_on_x ? AXIS_FORMULA : c.other_type);
        xplot_ylog(1, c.formula_on_x ? c.other_type : AXIS_FORMULA);
        if (c.formula_on_x)
            xplot_limit(1, 0, 100, c.other_low, c.other_high);
        else
            xplot_limit(1, c.other_low, c.other_high, 0, 100);
        g.fit_frame = 0;
        Ard_strlcpy(formula.formula, c.formula_on_x ? "sqrt(x)" : "sqrt(y)");
        formula.grid = 10;
        formula.tick_step = 25;
        other.grid = 12;
        Ard_set_current_window(1);
        Target t(512, 512, 1);
        ASSERT_EQ(TransformCompute(&t.L, 0), 1);
        DrawGridAndAxis(&t.L);
        // The grid polylines: the segment calls of more than one segment,
        // each segment across the formula axis (a value of sqrt alone keeps
        // its place along the axis).
        const int from = c.formula_on_x ? t.L.top : t.L.left;
        const int to = c.formula_on_x ? t.L.bottom : t.L.right;
        int lines = 0;
        for (const std::string &call : t.dev.calls()) {
            if (call.rfind("seg n=", 0) != 0 || call.rfind("seg n=1 ", 0) == 0)
                continue;
            ++lines;
            // The stretches of the line, as [low, high] along the other axis.
            std::vector<std::pair<int, int>> stretches;
            for (size_t p = call.find(" ("); p != std::string::npos; p = call.find(" (", p + 1)) {
                int x1, y1, x2, y2;
                ASSERT_EQ(std::sscanf(call.c_str() + p, " (%d,%d)-(%d,%d)", &x1, &y1, &x2, &y2), 4) << call;
                const int a = c.formula_on_x ? y1 : x1, b = c.formula_on_x ? y2 : x2;
                stretches.emplace_back(std::min(a, b), std::max(a, b));
            }
            std::sort(stretches.begin(), stretches.end());
            int reached = stretches.front().first;
            EXPECT_EQ(reached, from) << call;
            for (const auto &[low, high] : stretches) {
                EXPECT_LE(low, reached + 1) << "a gap from " << reached << " to " << low << " in " << call;
                reached = std::max(reached, high);
            }
            EXPECT_EQ(reached, to) << call;
        }
        EXPECT_EQ(lines, 5);   // 0, 25, 50, 75, 100
    }
}

// On paper: a window with an X axis sqrt(x) over a logarithmic Y axis from
// 0.05 to 10, printed to EPS and rendered by ghostscript. The frame's sides
// are the longest inked columns; the grid lines of the X values 25, 50 and
// 75 are inked columns as long, between them, at the square root of their
// value along the axis.
TEST_F(FormulaAxis, PrintedGridLinesOverALogarithmicAxisRunTheWholeHeight)
{
    STR_hard_devices();
    EPS = 1;
    PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
    PLOT_SETTING_OPEN = 1;
    GraphWindow &g = GRAPH[1];
    xplot_xlog(1, AXIS_FORMULA);
    xplot_ylog(1, AXIS_LOG);
    xplot_limit(1, 0, 100, 0.05, 10);
    g.fit_frame = 0;
    Ard_strlcpy(g.axis[AXIS_X].formula, "sqrt(x)");
    g.axis[AXIS_X].grid = 10;
    g.axis[AXIS_X].tick_step = 25;
    g.axis[AXIS_Y].grid = 12;
    const float x[] = {1, 50, 99}, y[] = {0.1f, 1, 9};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    Ard_set_current_window(1);
    LocalWindow screen;
    screen.dev.area_width = 600;
    screen.dev.area_height = 500;
    Ard_init_window(&screen, g.xmin, g.ymin, g.xmax, g.ymax, 1);
    ps_init_limit();
    ardeno_test::TempDir dir;
    const std::string path = dir.file("grid.eps");
    gra_win_info = &screen;
    gra_postcript(1, 1, 14.0, path.c_str(), 2, 0);
    EPS = 0;
    const auto img = ardeno_test::gs_render(path, 100, true);
    ASSERT_TRUE(img.has_value());
    // The longest run of inked pixels of each column (the curve crosses
    // the grid lines).
    std::vector<int> run(static_cast<size_t>(img->width), 0);
    for (int cx = 0; cx < img->width; ++cx)
        for (int cy = 0, length = 0; cy < img->height; ++cy) {
            const uint8_t *p = img->at(cx, cy);
            length = p[0] < 200 || p[1] < 200 || p[2] < 200 ? length + 1 : 0;
            run[static_cast<size_t>(cx)] = std::max(run[static_cast<size_t>(cx)], length);
        }
    const int frame = *std::max_element(run.begin(), run.end());
    ASSERT_GT(frame, 100);
    // Columns as long as the frame's sides, counted once per line.
    std::vector<int> lines;
    for (int cx = 0; cx < img->width; ++cx)
        if (run[static_cast<size_t>(cx)] >= frame - 3 && (lines.empty() || cx > lines.back() + 3))
            lines.push_back(cx);
        else if (run[static_cast<size_t>(cx)] >= frame - 3)
            lines.back() = cx;
    // The two sides and the lines of 25, 50 and 75, at sqrt of the value
    // along the axis.
    ASSERT_EQ(lines.size(), 5u) << "frame " << frame;
    const double width = lines[4] - lines[0];
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(lines[static_cast<size_t>(k)] - lines[0], width * std::sqrt(25.0 * k) / 10, 3) << k;
}

}  // namespace
