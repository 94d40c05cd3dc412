// Curve drawing through the recording device: runs, breaks, batches,
// logarithmic axes, marks and their thinning, error bars, histograms and
// vector arrows.
#include "window_fixture.h"
#include "plot_target.h"

#include "base/sysutil.h"
#include "draw/curves.h"
#include "draw/mark_thinning.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float M = ARD_MISSING;

class CurveTest : public WindowTest {
protected:
    // Curve slot c of window 1 with the given points.
    static void curve(int c, std::vector<float> x, std::vector<float> y, int type = CURVE_DATA)
    {
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), c, type);
    }
    // x = 0..n-1, y = x.
    static void diagonal(int c, int n)
    {
        std::vector<float> v(n);
        for (int i = 0; i < n; ++i)
            v[i] = static_cast<float>(i);
        curve(c, v, v);
    }
    static void marks(int c, int type, int size = 3) { xplot_marker(1, c, 1, type, size); }
    // Curve c: 20 passes over the line y = 5 from x = 0 to 10, 20,000
    // points marked without a line (a dense curve: its marks are thinned).
    static void dense_flat_marks(int c)
    {
        const int n = 20000;
        std::vector<float> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(i % 1000) / 100.0f;
            y[i] = 5;
        }
        curve(c, x, y);
        xplot_line(1, c, 0, 0, 0);
        marks(c, 5);
    }

    // The call log of the current window's curves drawn on the plot area
    // (100,100)-(500,500) showing 0..10 both ways: 40 device units per data
    // unit.
    static std::string drawn()
    {
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawData(&t.L);
        return t.log();
    }
};

TEST_F(CurveTest, StepThreeOnElevenPointsDrawsThreeSegments)
{
    diagonal(0, 11);
    xplot_step(1, 0, 3);
    EXPECT_EQ(drawn(),
              "seg n=3 width=1 style=2 line=0 color=0 join=0 "
              "(100,500)-(220,380) (220,380)-(340,260) (340,260)-(460,140)\n");
}

TEST_F(CurveTest, LongRunGoesOutInCallsOfTheDeviceMaximum)
{
    std::vector<float> x(1501), y(1501);
    for (int i = 0; i <= 1500; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = static_cast<float>(i % 2);
    }
    curve(0, x, y);
    PlotTarget t(0, 0, 3000, 3000, 0, 1500, 0, 1);
    DrawData(&t.L);
    const std::vector<std::string> segs = t.calls("seg");
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].rfind("seg n=1000 ", 0), 0u);
    EXPECT_EQ(segs[1].rfind("seg n=500 ", 0), 0u);
    EXPECT_NE(segs[1].find("(2998,0)-(3000,3000)"), std::string::npos);
}

// A plain line far longer than the window of segments the drawing keeps
// goes out in full batches while the run goes on; a marked one keeps its
// whole run until its end, so its marks still come before its segments.
TEST_F(CurveTest, VeryLongRunKeepsItsBatchesAndOrder)
{
    const int n = 150001;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = static_cast<float>(i % 2);
    }
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "plain");
        curve(0, x, y);
        if (marked)
            marks(0, 3);
        PlotTarget t(0, 0, 300000, 3000, 0, 150000, 0, 1);
        DrawData(&t.L);
        const std::vector<std::string> segs = t.calls("seg");
        ASSERT_EQ(segs.size(), 150u);
        for (const std::string &s : segs)
            ASSERT_EQ(s.rfind("seg n=1000 ", 0), 0u) << s;
        // Each batch goes on where the one before ended.
        EXPECT_NE(segs[65].find(" (130000,3000)-(130002,0)"), std::string::npos);
        EXPECT_NE(segs[149].find("(299998,0)-(300000,3000)"), std::string::npos);
        const std::string log = t.log();
        if (marked)
            EXPECT_LT(log.rfind("dot "), log.find("seg ")) << "a mark came after the first segments";
        else
            EXPECT_EQ(log.find("dot "), std::string::npos);
        clear_data(1);
    }
}

// Long lines inside the plot area, with undefined points at irregular
// places, at several point steps: the segments, in order, are those the
// stepping rule gives (from each defined point to the one a step further,
// unless an undefined point lies between; after one, the walk goes on
// from the next defined point), each a pair of device positions, repeats
// dropped. The lines run over many hundreds of steps, so that any work
// done ahead of the drawing meets the gaps at every offset.
TEST_F(CurveTest, SegmentsFollowTheSteppingRuleAcrossGaps)
{
    const int n = 1000;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 0.5f + 9.0f * static_cast<float>(i) / n;
        y[i] = 5 + 4 * std::sin(static_cast<float>(i) / 37.0f);
    }
    for (int i : {1, 2, 65, 66, 67, 128, 300, 301, 511, 640, 641, 642, 643, 900, 997})
        x[i] = y[i] = M;
    for (int step : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE("step " + std::to_string(step));
        reset_windows();
        curve(0, x, y);
        xplot_step(1, 0, step);
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawData(&t.L);
        std::vector<std::array<int, 4>> got;
        for (const std::string &call : t.calls("seg")) {
            for (std::size_t at = call.find('('); at != std::string::npos; at = call.find(" (", at + 1)) {
                std::array<int, 4> s{};
                ASSERT_EQ(std::sscanf(call.c_str() + at + (call[at] == ' '), "(%d,%d)-(%d,%d)", &s[0], &s[1], &s[2],
                                      &s[3]),
                          4);
                got.push_back(s);
            }
        }
        std::vector<std::array<int, 4>> want;
        auto defined = [&](int i) { return x[i] != M; };
        for (int i = 0; i < n - step;) {
            if (!defined(i)) {
                ++i;
                continue;
            }
            int gap = -1;
            for (int k = i + 1; k <= i + step && gap < 0; ++k)
                if (!defined(k))
                    gap = k;
            if (gap >= 0) {
                i = gap;
                continue;
            }
            const std::array<int, 4> s{plot_to_device_x(&t.L, x[i]), plot_to_device_y(&t.L, y[i]),
                                       plot_to_device_x(&t.L, x[i + step]), plot_to_device_y(&t.L, y[i + step])};
            if (s[0] != s[2] || s[1] != s[3])
                want.push_back(s);
            i += step;
        }
        EXPECT_GT(want.size(), static_cast<std::size_t>(n / step / 2));
        EXPECT_EQ(got, want);
    }
}

TEST_F(CurveTest, MissingPointBreaksTheLine)
{
    // Point 3 is missing: runs 0-1-2 and 4-5; each run ends with the mark
    // of its last point.
    curve(0, {0, 1, 2, M, 4, 5}, {0, 1, 2, M, 4, 5});
    marks(0, 3);
    EXPECT_EQ(drawn(),
              "dot (100,500) style=2 mark=3 color=0 size=3\n"
              "dot (140,460) style=2 mark=3 color=0 size=3\n"
              "dot (180,420) style=2 mark=3 color=0 size=3\n"
              "seg n=2 width=1 style=2 line=0 color=0 join=0 (100,500)-(140,460) (140,460)-(180,420)\n"
              "dot (260,340) style=2 mark=3 color=0 size=3\n"
              "dot (300,300) style=2 mark=3 color=0 size=3\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (260,340)-(300,300)\n");
}

TEST_F(CurveTest, BreakCases)
{
    struct Case {
        const char *name;
        std::vector<float> x, y;
        int step;
        const char *want;
    };
    const Case cases[] = {
        // One missing coordinate is a point like any other: here far left,
        // so its segments are clipped at the left edge.
        {"x only missing", {0, M, 2, 3}, {0, 1, 2, 3}, 1,
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (100,420)-(180,420) (180,420)-(220,380)\n"},
        // Step 5, point 2 missing: 0-5 is not drawn, drawing goes on at 3-8.
        {"step over a gap", {0, 1, M, 3, 4, 5, 6, 7, 8, 9}, {0, 1, M, 3, 4, 5, 6, 7, 8, 9}, 5,
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (220,380)-(420,180)\n"},
        // Two missing points in a row, and a missing first point.
        {"double gap", {M, 1, 2, M, M, 5, 6}, {M, 1, 2, M, M, 5, 6}, 1,
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (140,460)-(180,420)\n"
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (300,300)-(340,260)\n"},
        // Both ends outside: dropped even though the segment crosses the area.
        {"crossing", {-5, 15}, {5, 5}, 1, ""},
    };
    for (const Case &c : cases) {
        reset_windows();
        curve(0, c.x, c.y);
        xplot_step(1, 0, c.step);
        EXPECT_EQ(drawn(), c.want) << c.name;
    }
}

TEST_F(CurveTest, BreakAfterOneSegmentKeepsTheClosingMark)
{
    curve(0, {1, 2, M, 4}, {1, 2, M, 4});
    xplot_line(1, 0, 0, 0, 0);
    marks(0, 5);
    EXPECT_EQ(drawn(),
              "dot (140,460) style=2 mark=5 color=0 size=3\n"
              "dot (180,420) style=2 mark=5 color=0 size=3\n");
}

// The marks of a curve without a line, where it stays inside, repeats a
// device point, crosses an edge and comes back. A step that stays on the
// same device point adds no mark, not even where the curve came in at the
// edge, where no point lies.
TEST_F(CurveTest, MarksAlongTheEdgesAndRepeatedPoints)
{
    struct Case {
        const char *name;
        std::vector<float> x, y;
        const char *want;
    };
    const Case cases[] = {
        {"inside, one device point twice", {1, 2, 2.001f, 3}, {1, 2, 2.001f, 3},
         "dot (140,460) style=2 mark=3 color=0 size=3\n"
         "dot (180,420) style=2 mark=3 color=0 size=3\n"
         "dot (220,380) style=2 mark=3 color=0 size=3\n"},
        {"enters through the left edge", {-1, 1, 1.001f, 2}, {5, 5, 5, 5},
         "dot (140,300) style=2 mark=3 color=0 size=3\n"
         "dot (180,300) style=2 mark=3 color=0 size=3\n"},
        {"leaves through the right edge and comes back", {7, 9, 12, 8, 6}, {5, 6, 7, 6, 5},
         "dot (380,300) style=2 mark=3 color=0 size=3\n"
         "dot (460,260) style=2 mark=3 color=0 size=3\n"
         "dot (420,260) style=2 mark=3 color=0 size=3\n"
         "dot (340,300) style=2 mark=3 color=0 size=3\n"},
        {"out through the top and back", {2, 3, 4, 5}, {8, 11, 9, 9},
         "dot (180,180) style=2 mark=3 color=0 size=3\n"
         "dot (260,140) style=2 mark=3 color=0 size=3\n"
         "dot (300,140) style=2 mark=3 color=0 size=3\n"},
        {"on the corner", {0, 1, 10}, {0, 1, 10},
         "dot (100,500) style=2 mark=3 color=0 size=3\n"
         "dot (140,460) style=2 mark=3 color=0 size=3\n"
         "dot (500,100) style=2 mark=3 color=0 size=3\n"},
        {"missing points", {1, M, 3, 4, M, 6, 7}, {1, M, 3, 4, M, 6, 7},
         "dot (220,380) style=2 mark=3 color=0 size=3\n"
         "dot (260,340) style=2 mark=3 color=0 size=3\n"
         "dot (340,260) style=2 mark=3 color=0 size=3\n"
         "dot (380,220) style=2 mark=3 color=0 size=3\n"},
    };
    for (const Case &c : cases) {
        reset_windows();
        curve(0, c.x, c.y);
        xplot_line(1, 0, 0, 0, 0);
        marks(0, 3);
        EXPECT_EQ(drawn(), c.want) << c.name;
    }
    // The same on a logarithmic axis, whose points take the general road.
    reset_windows();
    curve(0, {0.5f, 2, 2.0001f, 3}, {5, 5, 5, 5});
    xplot_line(1, 0, 0, 0, 0);
    marks(0, 3);
    GRAPH[1].axis[AXIS_X].type = AXIS_LOG;
    PlotTarget t(100, 100, 500, 500, 1, 10, 0, 10, true);
    DrawData(&t.L);
    EXPECT_EQ(t.log(),
              "dot (220,300) style=2 mark=3 color=0 size=3\n"
              "dot (291,300) style=2 mark=3 color=0 size=3\n");
}

// A long curve (thinned, longer than the window of segments kept, with
// gaps and stretches outside the plot area) gets the same marks, in the
// same order, with or without its line.
TEST_F(CurveTest, MarksDoNotDependOnTheLine)
{
    const int n = 30000;
    std::vector<float> x(n), y(n);
    unsigned state = 99;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        x[i] = static_cast<float>(i) / 2500.0f - 1;
        y[i] = 5 + 7 * std::sin(static_cast<float>(i) / 900.0f) + static_cast<float>((state >> 16) % 100) / 100.0f;
        if (i % 7919 == 0)
            y[i] = M;
    }
    std::vector<std::string> dots[2];
    for (int line = 0; line <= 1; ++line) {
        reset_windows();
        curve(0, x, y);
        xplot_line(1, 0, line, 0, 1);
        marks(0, 5);
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawData(&t.L);
        dots[line] = t.calls("dot");
        EXPECT_EQ(t.calls("seg").empty(), line == 0);
        Ard_free_block(ANALHISTO.map);
        ANALHISTO = AnalHisto{};
    }
    EXPECT_GT(dots[0].size(), 300u);
    EXPECT_EQ(dots[0], dots[1]);
}

TEST_F(CurveTest, SinglePointGivesOnlyItsMark)
{
    curve(0, {5}, {5});
    marks(0, 1, 4);   // mark type 1 is the solid dot
    EXPECT_EQ(drawn(), "dot (300,300) style=1 mark=0 color=0 size=4\n");
}

TEST_F(CurveTest, LineClippedAtTheBorder)
{
    curve(0, {5, 15}, {5, 5});
    EXPECT_EQ(drawn(), "seg n=1 width=1 style=2 line=0 color=0 join=0 (300,300)-(500,300)\n");
}

TEST_F(CurveTest, LogValueZeroLandsOnTheBottomEdge)
{
    curve(0, {1, 2, 3}, {10, 0, 100});
    GRAPH[1].axis[AXIS_Y].type = AXIS_LOG;
    PlotTarget t(100, 100, 500, 500, 0, 10, 1, 100, false, true);
    DrawData(&t.L);
    EXPECT_EQ(t.log(),
              "seg n=2 width=1 style=2 line=0 color=0 join=0 (140,300)-(180,500) (180,500)-(220,100)\n");
}

TEST_F(CurveTest, MasksAndThreeDimensionalCurvesAreNotDrawn)
{
    diagonal(0, 3);
    diagonal(1, 3);
    GRAPH[1].curve_type[1] = CURVE_DATA3D;
    GRAPH[1].shown[0] = 0;   // masked
    EXPECT_EQ(drawn(), "");
}

TEST_F(CurveTest, ErrorBarCaps)
{
    // Pairs (x, y - e), (x, y + e); the second bar leaves the area below.
    curve(0, {2, 2, 6, 6}, {3, 5, -2, 4});
    xplot_barflag(1, 0, 1);
    xplot_line(1, 0, 0, 0, 0);
    marks(0, 3);
    EXPECT_EQ(drawn(),
              "dot (180,380) style=2 mark=3 color=0 size=3\n"
              "dot (180,300) style=2 mark=3 color=0 size=3\n"
              "seg n=1 width=1 style=2 line=1 color=0 join=0 (180,380)-(180,300)\n"
              "dot (340,340) style=2 mark=3 color=0 size=3\n"
              "seg n=1 width=1 style=2 line=1 color=0 join=0 (340,500)-(340,340)\n"
              "dot (340,340) style=2 mark=3 color=0 size=3\n");

    // With the solid dot (mark type 1) the cut end keeps its cap.
    reset_windows();
    curve(0, {6, 6}, {-2, 4});
    xplot_barflag(1, 0, 1);
    xplot_line(1, 0, 0, 0, 0);
    marks(0, 1);
    PlotTarget t1(100, 100, 500, 500, 0, 10, 0, 10);
    DrawData(&t1.L);
    EXPECT_EQ(t1.calls("dot").size(), 3u);   // both caps, then the closing mark
    EXPECT_EQ(t1.calls("dot")[0], "dot (340,500) style=1 mark=0 color=0 size=3");
}

TEST_F(CurveTest, HistogramStyles)
{
    // Points at x = 2, 3, 4, 5 (40 units apart); heights 2, 4, 3, 1.
    struct Case {
        int style;
        const char *want;
    };
    const Case cases[] = {
        {1,
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (160,500)-(160,420)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (160,420)-(200,420) (200,420)-(200,340)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (200,340)-(240,340) (240,340)-(240,380)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (240,380)-(280,380) (280,380)-(280,460)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (280,460)-(320,460) (320,460)-(320,500)\n"},
        {2,
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (160,500)-(160,420)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (160,420)-(200,420) (200,420)-(200,500) "
         "(200,500)-(200,340)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (200,340)-(240,340) (240,340)-(240,500) "
         "(240,500)-(240,380)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (240,380)-(280,380) (280,380)-(280,500) "
         "(280,500)-(280,460)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (280,460)-(320,460) (320,460)-(320,500)\n"},
        // Bars with gap: every bar inset by 2 units (5 % of 40) on both
        // sides, except the right edge of the closing bar.
        {3,
         "seg n=1 width=1 style=2 line=0 color=0 join=0 (162,500)-(162,420)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (162,420)-(198,420) (198,420)-(198,500) "
         "(202,500)-(202,340)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (202,340)-(238,340) (238,340)-(238,500) "
         "(242,500)-(242,380)\n"
         "seg n=3 width=1 style=2 line=0 color=0 join=0 (242,380)-(278,380) (278,380)-(278,500) "
         "(282,500)-(282,460)\n"
         "seg n=2 width=1 style=2 line=0 color=0 join=0 (282,460)-(320,460) (320,460)-(320,500)\n"},
    };
    for (const Case &c : cases) {
        reset_windows();
        curve(0, {2, 3, 4, 5}, {2, 4, 3, 1});
        xplot_barhist(1, 0, c.style);
        EXPECT_EQ(drawn(), c.want) << "style " << c.style;
    }
}

TEST_F(CurveTest, HistogramClosingBarBeyondTheRightEdge)
{
    // The first bar starts left of the area (no left edge); the closing
    // bar's edge would lie beyond the right, so only its top is drawn.
    curve(0, {0, 5, 10}, {2, 4, 3});
    xplot_barhist(1, 0, 1);
    EXPECT_EQ(drawn(),
              "seg n=2 width=1 style=2 line=0 color=0 join=0 (100,420)-(200,420) (200,420)-(200,340)\n"
              "seg n=2 width=1 style=2 line=0 color=0 join=0 (200,340)-(400,340) (400,340)-(400,380)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (400,380)-(500,380)\n");
}

TEST_F(CurveTest, VectorArrows)
{
    // Point 0: length factor 1, head factor 1 (head 10 = border pad).
    // Arrows from (2,2) by (2,0) and from (5,5) by (0,2).
    curve(0, {1, 2, 2, 5, 0}, {1, 2, 0, 5, 2}, CURVE_VECTOR);
    EXPECT_EQ(drawn(),
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (180,420)-(260,420)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (250,415)-(260,420)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (250,425)-(260,420)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (300,300)-(300,220)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (295,230)-(300,220)\n"
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (305,230)-(300,220)\n");
}

TEST_F(CurveTest, VectorStepTwoDrawsOnlyTheFirstOfThree)
{
    curve(0, {1, 1, 1, 3, 1, 5, 1}, {1, 1, 0, 3, 0, 5, 0}, CURVE_VECTOR);
    xplot_step(1, 0, 2);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    DrawData(&t.L);
    ASSERT_EQ(t.calls("seg").size(), 3u);
    EXPECT_EQ(t.calls("seg")[0], "seg n=1 width=1 style=2 line=0 color=0 join=0 (140,460)-(180,460)");
}

TEST_F(CurveTest, ZeroLengthVectorDrawsNothing)
{
    curve(0, {1, 5, 0}, {1, 5, 0}, CURVE_VECTOR);
    EXPECT_EQ(drawn(), "");
}

TEST_F(CurveTest, ValueHelpers)
{
    EXPECT_EQ(bar_test_value(5.0, -2.0), 5.0f);
    EXPECT_EQ(bar_test_value(0.0, -2.0), 0.01f);
    EXPECT_EQ(bar_test_value(-3.0, 1.0), 10.0f);
    const float nan = bar_test_value(std::nan(""), 1.0);
    EXPECT_NE(nan, nan);
    for (int t : {-1, 0, 1, 2, 4})
        EXPECT_EQ(is3dtype(t), 0) << t;
    EXPECT_EQ(is3dtype(3), 1);
    EXPECT_EQ(is3dtype(5), 1);
}

// A 16 x 16 thinning map, empty.
struct ThinningMap {
    ThinningMap()
    {
        Ard_free_block(ANALHISTO.map);
        ANALHISTO = AnalHisto{};
        ANALHISTO.map = static_cast<uint8_t *>(std::calloc(thinning_map_bytes(16, 16), 1));
        ANALHISTO.row_bits = 16;
        ANALHISTO.rows = 16;
        ANALHISTO.present = 1;
    }
    ~ThinningMap()
    {
        Ard_free_block(ANALHISTO.map);
        ANALHISTO = AnalHisto{};
    }
};

TEST_F(CurveTest, ThinningMapSkipsMarkedPositionsAndTheirRowsAboveAndBelow)
{
    ThinningMap map;
    EXPECT_EQ(AnalTestMem(5, 5, 3), 1);
    EXPECT_EQ(AnalTestMem(5, 5, 3), 0);    // the same position
    EXPECT_EQ(AnalTestMem(4, 6, 3), 0);    // below-left of a mark
    EXPECT_EQ(AnalTestMem(6, 4, 3), 0);    // above-right of a mark
    EXPECT_EQ(AnalTestMem(6, 5, 3), 1);    // same row: not tested
    EXPECT_EQ(AnalTestMem(5, 7, 2), 1);    // small dots test only their own position
    EXPECT_EQ(AnalTestMem(-1, 5, 3), 1);   // outside the map
    EXPECT_EQ(AnalTestMem(5, 16, 3), 1);
    EXPECT_EQ(AnalTestMem(0, 0, 3), 1);    // the edge: cells beyond count as clear
    EXPECT_EQ(ANALHISTO.marks_drawn, 4);
    EXPECT_EQ(ANALHISTO.marks_skipped, 3);
}

// Each of the eight neighbours of a mark, inside the map and at its edges
// (where the cells beyond count as clear), against the rule: a mark is
// skipped when its own cell or one of the three cells above or below it is
// taken.
TEST_F(CurveTest, ThinningMapNeighbourTable)
{
    for (const auto &[mx, my] : {std::pair{7, 7}, std::pair{0, 0}, std::pair{15, 15}, std::pair{15, 0}}) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                ThinningMap map;
                ASSERT_EQ(AnalTestMem(mx, my, 3), 1);
                const int x = mx + dx, y = my + dy;
                const bool outside = x < 0 || x >= 16 || y < 0 || y >= 16;
                const int want = !outside && (dy != 0 || dx == 0) ? 0 : 1;
                EXPECT_EQ(AnalTestMem(x, y, 3), want) << "mark at " << mx << "," << my << " then " << x << "," << y;
            }
        }
    }
}

// Long random sequences of marks against the rule written cell by cell,
// on maps whose columns with their two border cells fill their bytes
// exactly (H = 14) or leave spare bits (H = 7, 9, 16), and of odd widths;
// positions beside the map and small dots included. The maps are allocated
// to their exact size, so a read beyond one shows under the sanitizers.
TEST_F(CurveTest, ThinningMapAgreesWithTheRuleOnRandomMarks)
{
    for (const auto &[W, H] : {std::pair{16, 16}, std::pair{40, 9}, std::pair{13, 7}, std::pair{5, 14}}) {
        ThinningMap map;
        Ard_free_block(ANALHISTO.map);
        ANALHISTO.map = static_cast<uint8_t *>(std::calloc(thinning_map_bytes(W, H), 1));
        ANALHISTO.row_bits = W;
        ANALHISTO.rows = H;
        std::vector<char> cell(static_cast<size_t>(W) * H, 0);
        auto at = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H && cell[x + y * W]; };
        unsigned seed = 12345;
        auto next = [&](int m) { return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 8) % m; };
        for (int i = 0; i < 4000; ++i) {
            const int x = next(W + 4) - 2, y = next(H + 4) - 2, mark = next(5) == 0 ? 2 : 3;
            int want = 1;
            if (x >= 0 && x < W && y >= 0 && y < H) {
                bool taken = at(x, y);
                if (mark != 2)
                    for (int dx = -1; dx <= 1; ++dx)
                        taken = taken || at(x + dx, y - 1) || at(x + dx, y + 1);
                want = taken ? 0 : 1;
                if (!taken)
                    cell[x + y * W] = 1;
            }
            ASSERT_EQ(AnalTestMem(x, y, mark), want) << W << "x" << H << " step " << i << " at " << x << "," << y;
        }
    }
}

// The region of the thinning map holds the central 96 % of the marked
// points in each direction: a uniform diagonal, and a cluster with a few
// points far off on both sides.
TEST_F(CurveTest, ThinningMapRegion)
{
    struct Case {
        const char *name;
        std::vector<float> x, y;
        int low_x, high_x, low_y, high_y;
        int right = 500;   // below 500: points fall beside the plot area
    };
    std::vector<float> dx(10000), dy(10000), cx(10000), cy(10000);
    for (int i = 0; i < 10000; ++i) {
        dx[i] = dy[i] = static_cast<float>(i) / 1000.0f;
        const float t = static_cast<float>(i % 100) / 100.0f;
        cx[i] = i % 50 == 0 ? 0.5f : (i % 50 == 1 ? 9.5f : 4 + 2 * t);
        cy[i] = i % 40 == 0 ? 9 : 3 + static_cast<float>(i % 7) / 7.0f;
    }
    const Case cases[] = {
        {"diagonal", dx, dy, 107, 492, 107, 492},
        {"cluster and outliers", cx, cy, 120, 337, 140, 380},
        // The same region when the area ends before its scale does: the
        // points beyond its right edge are counted all the same.
        {"diagonal past the right edge", dx, dy, 107, 492, 107, 492, 300},
        {"cluster past the right edge", cx, cy, 120, 337, 140, 380, 200},
    };
    for (const Case &c : cases) {
        reset_windows();
        curve(0, c.x, c.y);
        xplot_line(1, 0, 0, 0, 0);
        marks(0, 5);
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        t.L.right = c.right;
        AnalDataHisto(0, &t.L);
        EXPECT_EQ(ANALHISTO.present, 1) << c.name;
        EXPECT_EQ(std::vector<int>({ANALHISTO.low_x, ANALHISTO.high_x, ANALHISTO.low_y, ANALHISTO.high_y}),
                  std::vector<int>({c.low_x, c.high_x, c.low_y, c.high_y}))
            << c.name;
        Ard_free_block(ANALHISTO.map);
        ANALHISTO = AnalHisto{};
    }
}

TEST_F(CurveTest, DenseCurveMarksAreThinned)
{
    // 20 passes over the same line of 400 device units: each position
    // is marked once, not 20 times.
    dense_flat_marks(0);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    DrawData(&t.L);
    const size_t dots = t.calls("dot").size();
    EXPECT_GT(dots, 300u);
    EXPECT_LT(dots, 1000u);   // about 8000 without the map
    Ard_free_block(ANALHISTO.map);
    ANALHISTO = AnalHisto{};
}

TEST_F(CurveTest, ThreeDimensionalCurveMarksAreNotThinnedByAFlatCurvesMap)
{
    // A dense flat curve leaves its thinning map marked along y = 5; the
    // 3-D curve drawn after it, with a mark every 8 device units on the
    // same line, keeps all its 40 marks.
    dense_flat_marks(0);
    std::vector<float> x3(40), y3(40, 5.0f);
    for (int i = 0; i < 40; ++i)
        x3[i] = 0.1f + 0.2f * static_cast<float>(i);
    curve(1, x3, y3, CURVE_DATA3D);
    xplot_line(1, 1, 0, 0, 0);
    marks(1, 5);
    PlotTarget flat(100, 100, 500, 500, 0, 10, 0, 10);
    DrawData(&flat.L);
    ASSERT_EQ(ANALHISTO.present, 1);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    DrawData3D(&t.L);
    EXPECT_EQ(t.calls("dot").size(), 40u);
    Ard_free_block(ANALHISTO.map);
    ANALHISTO = AnalHisto{};
}

}  // namespace
