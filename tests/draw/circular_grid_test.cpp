// The circular grid of a polar diagram, drawn through the recording device
// on a 512 x 512 target of window 1 showing -1..1 on both axes: golden call
// logs of whole diagrams, and the rules behind them.
#include "engine_fixture.h"

#include "draw/circular_grid.h"
#include "draw/draw_steps.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A fixture for window 1 whose tests change a few polar settings, draw into a recording device and
// examine the text of its log. SetUp leaves every circle and diameter step missing, so a test that
// sets one step can put every extra "seg" line down to it. The helpers split that log into lines
// and look for whole labels, while the last two tests call the clipping and label anchor functions
// directly.
class CircularGrid : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        xplot_limit(1, -1, 1, -1, 1);
        GRAPH[1].fit_frame = 0;
        Ard_set_current_window(1);
        PolarSettings &p = GRAPH[1].polar;
        p.drawn = 1;
        p.center_x = p.center_y = 0;
        p.radius = 1;
        p.orientation = 0;
        p.color_r = p.color_az = 3;
        p.step_r = p.step_az = 1;
        p.upper_view = 1;
        p.height_r = p.height_az = 1;
        p.label_pos = 45;
        // With all three steps missing only the outer circle is drawn, which gives two "seg"
        // lines. That is the base from which the tests count.
        p.delta_theta = p.delta_radius = p.delta_phi = ARD_MISSING;
    }
    void TearDown() override
    {
        // Runs before the base class tears down, the reverse of the order in SetUp. The theta list
        // that one test allocates is still attached at this point.
        clear_cirdia(1);
        EngineTest::TearDown();
    }
    // Every call builds its own Target, so the logs of two calls in one test never run together.
    // The transform must be computed before the grid is drawn through it. It is always computed
    // with 0; the postscript flag reaches only the grid.
    static std::string draw(int postscript = 0)
    {
        Target t(512, 512, 1);
        EXPECT_EQ(TransformCompute(&t.L, 0), 1);
        DrawGridCircular(&t.L, postscript);
        return t.dev.log();
    }
    // Keeps the lines that begin with the prefix, in drawing order, so an index into the result is
    // also the order of the calls. The scan steps past each newline and counts on the last line
    // ending in one too.
    static std::vector<std::string> lines(const std::string &log, const std::string &prefix)
    {
        std::vector<std::string> out;
        size_t pos = 0;
        while (pos < log.size()) {
            const size_t e = log.find('\n', pos);
            const std::string l = log.substr(pos, e - pos);
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
            pos = e + 1;
        }
        return out;
    }
    // Both quotes and the newline belong to the search, so "30" matches neither "130" nor a 30
    // with something after it.
    static bool has_text(const std::string &log, const std::string &text)
    {
        return log.find("\"" + text + "\"\n") != std::string::npos;
    }
};

TEST_F(CircularGrid, RadiusZeroDrawsNothing)
{
    PolarSettings &p = GRAPH[1].polar;
    p.radius = 0;
    // Both steps are set so that the empty log comes from the radius, not from a lack of circles
    // and diameters to draw.
    p.delta_theta = 30;
    p.delta_phi = 45;
    EXPECT_EQ(draw(), "");
    p.radius = 1;
    p.drawn = 0;
    EXPECT_EQ(draw(), "") << "a diagram switched off draws nothing";
}

TEST_F(CircularGrid, ZenithCirclesWithUpperViewOff)
{
    PolarSettings &p = GRAPH[1].polar;
    p.delta_theta = 30;
    p.upper_view = 0;
    const std::string log = draw();
    expect_golden_log("circular_theta", log);
    // The outer circle and the circles at sin 30 and sin 60, each sent
    // twice (once by each pass); labels 180 - theta.
    EXPECT_EQ(lines(log, "seg").size(), 6u);
    EXPECT_TRUE(has_text(log, "150"));
    EXPECT_TRUE(has_text(log, "120"));
    EXPECT_FALSE(has_text(log, "30"));
    // The sine of 90 degrees is 1, which is the outer circle itself, so only its two passes
    // remain.
    p.delta_theta = 90;
    EXPECT_EQ(lines(draw(), "seg").size(), 2u) << "a step of 90 gives no zenith circle";
}

TEST_F(CircularGrid, DiametersAndLeftSideOrigin)
{
    PolarSettings &p = GRAPH[1].polar;
    // A step of 45 puts labels at 0, 45 and so on up to 315, eight in all, so texts[6] belongs to
    // 6 * 45 = 270. With orientation 10 a label reads its angle minus 180, brought into 0..360:
    // 270 gives 90, and 0 gives 180.
    p.delta_phi = 45;
    p.orientation = 10;
    const std::string log = draw();
    expect_golden_log("circular_phi", log);
    // Outer circle twice, then two halves for each of the 4 diameters.
    EXPECT_EQ(lines(log, "seg").size(), 2u + 8u);
    const std::vector<std::string> texts = lines(log, "text");
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_NE(texts[0].find("\"180\""), std::string::npos) << texts[0];   // the label at 0
    EXPECT_NE(texts[6].find("\"90\""), std::string::npos) << texts[6];    // the label at 270
}

TEST_F(CircularGrid, ClockwiseLabelOfNinetyHangsBelow)
{
    PolarSettings &p = GRAPH[1].polar;
    p.delta_phi = 90;
    p.orientation = 1;
    const std::string log = draw();
    // Without this flag the test would pass when no label of 90 is drawn, because the check inside
    // the loop would never run.
    bool found = false;
    for (const std::string &t : lines(log, "text"))
        if (t.find("\"90\"") != std::string::npos) {
            EXPECT_NE(t.find("just=3"), std::string::npos) << t;
            found = true;
        }
    EXPECT_TRUE(found) << log;
    EXPECT_EQ(posit_circ(-90), 3);
}

TEST_F(CircularGrid, CircleLargerThanTheAreaKeepsTheArcsNearZero)
{
    PolarSettings &p = GRAPH[1].polar;
    // Inside the square both 1.2 cos a and 1.2 sin a must stay at or below 1, which in the first
    // quadrant leaves about 33.6 to 56.4 degrees. At a radius of sqrt(2) even the corners would be
    // out of reach.
    p.radius = 1.2f;   // between 1 and sqrt(2)
    const std::string log = draw();
    expect_golden_log("circular_corners", log);
    const std::vector<std::string> segs = lines(log, "seg");
    ASSERT_EQ(segs.size(), 2u);
    // Forward pass: an arc in the upper right corner (from about 34 to 56
    // degrees); backward pass: its mirror in the lower right.
    Target t(512, 512, 1);
    ASSERT_EQ(TransformCompute(&t.L, 0), 1);
    const int mid_x = plot_to_device_x(&t.L, 0), mid_y = plot_to_device_y(&t.L, 0);
    for (size_t k = 0; k < 2; ++k) {
        int x = 0, y = 0;
        // Reads only the first point of the arc. That is enough, since each expected arc lies
        // within one quadrant. Device y grows downwards, so the upper arc has the smaller y.
        ASSERT_EQ(std::sscanf(segs[k].c_str() + segs[k].find('(') + 1, "%d,%d", &x, &y), 2) << segs[k];
        EXPECT_GT(x, mid_x) << segs[k];
        if (k == 0)
            EXPECT_LT(y, mid_y) << "upper right: " << segs[k];
        else
            EXPECT_GT(y, mid_y) << "lower right: " << segs[k];
    }
}

TEST_F(CircularGrid, DegreeMarkOnlyInPostScript)
{
    PolarSettings &p = GRAPH[1].polar;
    p.delta_theta = 30;
    p.upper_view = 1;
    EXPECT_TRUE(has_text(draw(0), "30"));
    const std::string ps = draw(1);
    // In PostScript a backslash follows the 30 in place of the closing quote, so the whole-label
    // search fails and the next check looks for the backslash itself.
    EXPECT_FALSE(has_text(ps, "30"));
    EXPECT_NE(ps.find("\"30\\"), std::string::npos) << "30 followed by the degree mark: " << ps;
}

TEST_F(CircularGrid, ListsAndAutomaticValues)
{
    PolarSettings &p = GRAPH[1].polar;
    // Missing values are worked out while drawing and written back into the window's settings,
    // which is why p is examined after draw(). Limits of -1..1 give centre 0 and radius 1, and a
    // step_r of 0 becomes 1.
    p.center_x = p.center_y = p.radius = ARD_MISSING;
    p.step_r = 0;
    p.theta = static_cast<float *>(std::malloc(128 * sizeof(float)));
    for (int i = 0; i < 128; ++i)
        p.theta[i] = ARD_MISSING;
    // The only value stands behind five missing ones, so a missing entry must be skipped, not
    // taken as the end of the list. The four segments are the outer circle and the circle at sin
    // 30, twice each.
    p.theta[5] = 30;
    const std::string log = draw();
    EXPECT_FLOAT_EQ(p.center_x, 0);
    EXPECT_FLOAT_EQ(p.center_y, 0);
    EXPECT_FLOAT_EQ(p.radius, 1);
    EXPECT_EQ(p.step_r, 1);
    EXPECT_EQ(lines(log, "seg").size(), 4u);
    EXPECT_TRUE(has_text(log, "30"));
}

TEST_F(CircularGrid, ClipLine)
{
    Ard_set_circular_clip(0, 0, 10, 10);
    // Each row holds the end points, the expected return value and the end points expected
    // afterwards. Rejected lines keep their coordinates. In the last row the points come back
    // exchanged: (20,20)-(5,5) becomes (5,5)-(10,10).
    struct {
        float x1, y1, x2, y2;
        int result;
        float w1, v1, w2, v2;
    } cases[] = {
        {1, 1, 2, 2, 1, 1, 1, 2, 2},          // inside
        {-5, 5, 15, 5, 1, 0, 5, 10, 5},       // horizontal, cut both ends
        {5, -5, 5, 15, 1, 5, 0, 5, 10},       // vertical
        {0, -5, 0, 15, 0, 0, -5, 0, 15},      // vertical on the left edge: not drawn
        {-5, -5, -1, 20, 0, -5, -5, -1, 20},  // left of the rectangle
        {5, 5, 20, 20, 1, 5, 5, 10, 10},      // first point inside
        {-10, -10, 5, 5, 1, 0, 0, 5, 5},      // second point inside
        {20, 20, 5, 5, 1, 5, 5, 10, 10},      // exchanged first
    };
    for (const auto &c : cases) {
        // The function writes the clipped points through its arguments, so it works on copies and
        // the table row stays intact for the messages.
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(Ard_clip_line(&x1, &y1, &x2, &y2), c.result) << c.x1 << "," << c.y1;
        EXPECT_FLOAT_EQ(x1, c.w1);
        EXPECT_FLOAT_EQ(y1, c.v1);
        EXPECT_FLOAT_EQ(x2, c.w2);
        EXPECT_FLOAT_EQ(y2, c.v2);
    }
}

TEST_F(CircularGrid, LabelAnchorCodes)
{
    struct {
        double a;
        // Codes fall from 8 to 2 as the angle grows from 45 to 300; directions along an axis have
        // odd codes and those between have even ones. Not every angle is folded into one turn
        // first: 360 gives 2 where 0 gives 1, and -180 gives 4 where 180 gives 5.
        int code;
    } cases[] = {{0, 1},   {90, 7},   {-270, 7}, {180, 5},  {270, 3},  {-90, 3}, {45, 8},   {135, 6},
                 {200, 4}, {300, 2},  {360, 2},  {-45, 2},  {-180, 4}, {-100, 4}, {-200, 6}, {-300, 8}};
    for (const auto &c : cases)
        EXPECT_EQ(posit_circ(c.a), c.code) << c.a;
}

}  // namespace
