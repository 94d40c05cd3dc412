// Drawing a window in 3-D view on the recording device: its grid and face
// curves (types 3 and 5 only, runs never joined, logarithmic axes,
// clipping) and its box axes.
#include "draw/engine_fixture.h"

#include "draw/curves.h"
#include "draw/draw_steps.h"
#include "draw/ticks.h"
#include "model/view3d_projection.h"

#include "draw/layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The search resumes one character after each hit. A number at the end of the pattern also matches
// longer numbers, as "color=6" would match "color=60", so the tests keep to one-digit colours.
int count_of(const std::string &log, const std::string &what)
{
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        ++n;
    return n;
}

// Works on window 1 with both axes running from 0 to 10 and an empty Z title. The global window
// outlives a test, so the surface is cleared again afterwards.
class Draw3DTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GraphWindow &g = GRAPH[1];
        g.xmin = 0, g.xmax = 10, g.ymin = 0, g.ymax = 10;
        g.fit_frame = 0;
        g.zunits[0] = 0;
    }
    void TearDown() override
    {
        clear_RealComputedSurface(1);
        EngineTest::TearDown();
    }
    // Splits a flat x, y list into two arrays: {1, 1, 9, 9} gives x = 1, 9 and y = 1, 9. The list
    // needs an even length, as the loop steps by two and reads the element after it.
    static void curve(int slot, int type, std::initializer_list<float> xy, int colour)
    {
        std::vector<float> x, y;
        for (auto it = xy.begin(); it != xy.end(); it += 2) {
            x.push_back(*it);
            y.push_back(*(it + 1));
        }
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), slot, type);
        xplot_color(1, slot, colour);
    }
};

TEST_F(Draw3DTest, OnlyTheThreeDimensionalCurveTypesAreDrawn)
{
    curve(0, CURVE_DATA, {1, 1, 9, 9}, 2);
    curve(1, CURVE_DATA3D, {1, 9, 9, 1}, 6);
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    DrawData3D(&t.L);
    EXPECT_EQ(count_of(t.dev.log(), "color=6"), 1);
    EXPECT_EQ(count_of(t.dev.log(), "color=2"), 0);
    // The log accumulates, so it is emptied before the second drawing is judged by itself.
    t.dev.clear();
    DrawData(&t.L);
    EXPECT_EQ(count_of(t.dev.log(), "color=6"), 0);
    EXPECT_EQ(count_of(t.dev.log(), "color=2"), 1);
}

TEST_F(Draw3DTest, RunsAreNeverJoinedAndVectorsHaveNoHeads)
{
    // The missing pair splits the curve into the runs (1,1)-(2,2) and (3,3)-(4,4).
    curve(1, CURVE_DATA3D, {1, 1, 2, 2, ARD_MISSING, ARD_MISSING, 3, 3, 4, 4}, 6);
    // The first point of a vector curve carries its scale and is not drawn; the other four points
    // pair up as (5,5)-(6,6) and (7,5)-(8,4).
    curve(2, CURVE_VECTOR3D, {1, 0.5f, 5, 5, 6, 6, 7, 5, 8, 4}, 7);
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    DrawData3D(&t.L);
    const std::string log = t.dev.log();
    const int x2 = plot_to_device_x(&t.L, 2), y2 = plot_to_device_y(&t.L, 2);
    const int x3 = plot_to_device_x(&t.L, 3), y3 = plot_to_device_y(&t.L, 3);
    // This is the segment that would bridge the gap from (2,2) to (3,3) if the runs were joined.
    const std::string join = "(" + std::to_string(x2) + "," + std::to_string(y2) + ")-(" + std::to_string(x3) +
                             "," + std::to_string(y3) + ")";
    EXPECT_EQ(log.find(join), std::string::npos) << log;
    // One line for each run; with the two vectors that makes the four segments counted next, and
    // an arrow head would add more.
    EXPECT_EQ(count_of(log, "color=6"), 2) << log;
    // Two vectors, each its own two-point line, no arrow heads.
    EXPECT_EQ(count_of(log, "seg n=1 "), 4) << log;
    EXPECT_EQ(count_of(log, "color=7"), 2) << log;
    const int x6 = plot_to_device_x(&t.L, 6), y6 = plot_to_device_y(&t.L, 6);
    const int x7 = plot_to_device_x(&t.L, 7);
    // The first vector has to end at (6,6), and no segment may lead on from there towards x = 7,
    // the start of the second vector.
    EXPECT_NE(log.find("-(" + std::to_string(x6) + "," + std::to_string(y6) + ")"), std::string::npos) << log;
    EXPECT_EQ(log.find("(" + std::to_string(x6) + "," + std::to_string(y6) + ")-(" + std::to_string(x7)),
              std::string::npos)
        << log;
}

TEST_F(Draw3DTest, LogAxisAndClipping)
{
    GRAPH[1].axis[AXIS_X].type = AXIS_LOG;
    GRAPH[1].xmin = 1, GRAPH[1].xmax = 100;
    curve(1, CURVE_DATA3D, {-5, 5, 10, 5}, 6);        // non-positive X: on the low limit
    curve(2, CURVE_DATA3D, {-50, -50, 500, 500}, 7);  // both ends outside: not drawn
    curve(3, CURVE_DATA3D, {10, 2, 1000, 2}, 8);      // one end outside: clipped
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    DrawData3D(&t.L);
    const std::string log = t.dev.log();
    // A logarithm has no value for X = -5, so the curve has to start on the left border.
    EXPECT_NE(log.find("color=6 join=0 (" + std::to_string(t.L.left) + ","), std::string::npos) << log;
    EXPECT_EQ(count_of(log, "color=7"), 0) << log;
    // The third curve is horizontal at Y = 2, so cutting it at X = 100 leaves its end on the right
    // border in the same row.
    const int y = plot_to_device_y(&t.L, 2);
    EXPECT_NE(log.find("-(" + std::to_string(t.L.right) + "," + std::to_string(y) + ")"), std::string::npos)
        << log;
}

// Gives window 1 a surface with ranges but no values, enough for the axes. Heights 0 to 2 at
// stretch 2 put the box between z = -1 and z = +1, the same span as its X and Y.
class Axes3DTest : public Draw3DTest {
protected:
    void SetUp() override
    {
        Draw3DTest::SetUp();
        ComputedSurface &cs = RealComputedSurface[1];
        cs.x_low = 0, cs.x_high = 10, cs.y_low = 0, cs.y_high = 10;
        cs.value_low = 0, cs.value_high = 2;
        View3D &v = VIEW3D[1];
        v.on = 1;
        v.stretch = 2;
        GRAPH[1].frame = 1;
    }
    // The device segment of a box edge from a to b, as the log writes it.
    static std::string edge(const LocalWindow &L, const View3D &v, double ax, double ay, double az, double bx,
                            double by, double bz)
    {
        // proj_trd counts from the corner of the plot area, hence left and top are added for
        // device positions. The view must already hold the projection of the drawing, so the tests
        // call this after draw().
        int c0, r0, c1, r1;
        proj_trd(ax, ay, az, &c0, &r0, &v);
        proj_trd(bx, by, bz, &c1, &r1, &v);
        return "(" + std::to_string(c0 + L.left) + "," + std::to_string(r0 + L.top) + ")-(" +
               std::to_string(c1 + L.left) + "," + std::to_string(r1 + L.top) + ")";
    }
    // Returns the whole log of the device, so a second drawing on the same target needs a clear()
    // first.
    std::string draw(double ud, double rl, Target &t)
    {
        VIEW3D[1].up_down = static_cast<float>(ud);
        VIEW3D[1].right_left = static_cast<float>(rl);
        DrawGridAndAxis3D(&t.L);
        return t.dev.log();
    }
};

TEST_F(Axes3DTest, AxesStandOnTheNearEdges)
{
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    std::string log = draw(30, 30, t);
    // A reference, not a copy: the edges checked after the second draw() are projected with the
    // new angles.
    const View3D &v = VIEW3D[1];
    EXPECT_NE(log.find(edge(t.L, v, 1, 1, -1, 1, -1, -1)), std::string::npos) << "Y on x = +1\n" << log;
    EXPECT_NE(log.find(edge(t.L, v, -1, 1, -1, 1, 1, -1)), std::string::npos) << "X on y = +1\n" << log;
    EXPECT_NE(log.find(edge(t.L, v, -1, 1, -1, -1, 1, 1)), std::string::npos) << "Z at (-1, +1)\n" << log;
    EXPECT_GT(count_of(log, "text "), 6);
    // Seen from below the X and Y axes rise to stretch - 1.
    t.dev.clear();
    log = draw(-30, 30, t);
    EXPECT_NE(log.find(edge(t.L, v, 1, 1, 1, 1, -1, 1)), std::string::npos) << log;
    EXPECT_NE(log.find(edge(t.L, v, -1, 1, 1, 1, 1, 1)), std::string::npos) << log;
}

TEST_F(Axes3DTest, NoTicksNoLabelsAndHiddenAxes)
{
    // A step of 0 leaves an axis without ticks and tick labels, so its line and title can be
    // counted alone.
    for (AxisSettings &a : GRAPH[1].axis)
        a.tick_step = 0;
    std::strcpy(GRAPH[1].zunits, "Height");
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    std::string log = draw(30, 30, t);
    EXPECT_EQ(count_of(log, "text "), 1) << log;   // the title alone
    EXPECT_EQ(count_of(log, "seg "), 3) << log;    // the three axis lines (frame on)
    for (AxisSettings &a : GRAPH[1].axis)
        a.hidden = 1;
    t.dev.clear();
    // Hiding the axes also removes the title and the lines, although the frame is still on.
    log = draw(30, 30, t);
    EXPECT_EQ(log, "");
}

// An X label whose anchor lies within IDLDIST (20 on the screen, 100 on
// paper, scaled by the X label size and the target's magnification) of
// the last Y label's, in both directions, is left out; the others stay.
TEST_F(Axes3DTest, XLabelsNearTheLastYLabelAreDropped)
{
    GraphWindow &g = GRAPH[1];
    // Y values start at 100 and X values end at 10, so the number alone tells which axis a label
    // belongs to.
    g.ymin = 100, g.ymax = 200;   // Y labels from 100, X labels below
    RealComputedSurface[1].y_low = 100, RealComputedSurface[1].y_high = 200;
    // Z labels between 0 and 2 would be taken for X labels.
    g.axis[AXIS_Z].hidden = 1;
    // A size other than 1 makes the result depend on the scaling of the distance.
    g.label_size[AXIS_X] = 1.5f;
    struct Label {
        int x, y;
        double value;
        std::string text;
    };
    // Seen from 150 degrees the last Y label stands near the X axis.
    auto labels = [&](int hardcopy, bool y_shown) {
        g.axis[AXIS_Y].hidden = y_shown ? 0 : 1;
        Target t(640, 640, 1);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda returns a vector.
        EXPECT_EQ(TransformCompute(&t.L, hardcopy), 1);
        draw(30, 150, t);
        std::vector<Label> out;
        std::istringstream in(t.dev.log());
        for (std::string line; std::getline(in, line);) {
            Label l;
            char text[64] = "";
            // The starred set skips to the opening quote and is not counted, so a full match
            // yields 3. The width of 63 leaves room for the terminator in text.
            if (std::sscanf(line.c_str(), "text (%d,%d) %*[^\"]\"%63[^\"]\"", &l.x, &l.y, text) == 3) {
                l.text = text;
                l.value = std::atof(text);
                out.push_back(l);
            }
        }
        return out;
    };
    for (int hardcopy : {0, 1}) {
        SCOPED_TRACE(hardcopy);
        const std::vector<Label> alone = labels(hardcopy, false);   // every X label
        const std::vector<Label> both = labels(hardcopy, true);
        ASSERT_EQ(IDLDIST, hardcopy ? 100 : 20);
        const double m = Ard_size_factor(g.label_size[AXIS_X]);
        const double dx = IDLDIST * m * my_magnify_x, dy = IDLDIST * m * my_magnify_y;
        const Label *last_y = nullptr;
        std::vector<std::string> want, got;
        // The pointer ends on the last Y label in log order; it stays valid because both is not
        // changed afterwards.
        for (const Label &l : both) {
            if (l.value >= 100)
                last_y = &l;
            else
                got.push_back(l.text);
        }
        ASSERT_NE(last_y, nullptr);
        ASSERT_GE(alone.size(), 4u);
        // A label stays when it is far enough away in either direction; it goes only when both
        // differences are within their limits.
        for (const Label &l : alone)
            if (std::abs(l.x - last_y->x) > dx || std::abs(l.y - last_y->y) > dy)
                want.push_back(l.text);
        EXPECT_EQ(got, want);
        // These two checks keep the comparison from passing on a view where nothing, or
        // everything, is dropped.
        EXPECT_LT(want.size(), alone.size());   // some stand near it
        EXPECT_GT(want.size(), 0u);
    }
}

TEST_F(Axes3DTest, FlatSurfaceGivesItsZAxisNoTicks)
{
    // Equal limits leave no height range to divide into ticks. With X, Y and the frame off and the
    // title empty, an empty log shows that Z adds nothing either.
    RealComputedSurface[1].value_low = RealComputedSurface[1].value_high = 1;
    GRAPH[1].axis[AXIS_X].hidden = GRAPH[1].axis[AXIS_Y].hidden = 1;
    GRAPH[1].frame = 0;
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    EXPECT_EQ(draw(30, 30, t), "");
}

TEST_F(Axes3DTest, ExtremeSettingsDrawWithoutFault)
{
    Target t(640, 640, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    // These values fit a float but lie outside the range of int or far beyond a full turn. The
    // test has no expectation on the result; it passes when the drawing returns.
    for (double a : {1e30, -1e30, 1e9}) {
        VIEW3D[1].shift = static_cast<float>(a);
        VIEW3D[1].stretch = static_cast<float>(a);
        t.dev.clear();
        draw(a, a, t);
    }
}

}  // namespace
