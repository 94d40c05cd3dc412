// Point-density gridding: the box rule per axis, the counting per box,
// percentages and undefined empty boxes, the failure messages, and the
// curve builder over a window's displayed range.
#include <gtest/gtest.h>

#include "surface_fixture.h"

#include "draw/default_limits.h"
#include "draw/setters.h"
#include "surface/builders.h"
#include "surface/point_grid.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace surface_test;

constexpr float A = ARD_AUTO_BOX;

struct AxisCase {
    const char *what;
    float start, end, step;     // given
    float lo, hi;               // data range
    int boxes;                  // expected count (0: bad box)
    float wantStart, wantEnd, wantStep;
};

TEST(PointBox, ResolvesEachAxisByTheBoxRule)
{
    const AxisCase cases[] = {
        {"start == end takes the range, step range/20", 3, 3, 7, 0, 10, 21, 0, 10, 0.5f},
        {"-8421 everywhere", A, A, A, -2, 2, 21, -2, 2, 0.2f},
        {"-8421 start only", A, 10, 1, 4, 8, 7, 4, 10, 1},
        {"-8421 step only", 0, 40, A, 1, 2, 21, 0, 40, 2},
        {"step 0 becomes 1", 0, 5, 0, 0, 0, 6, 0, 5, 1},
        {"0..10 step 1: 11 columns", 0, 10, 1, 0, 0, 11, 0, 10, 1},
        {"a tiny step is capped near 1000", 0, 10, 0.001f, 0, 0, -1, 0, 10, 0.01f},
        {"an empty data range is bad", A, A, A, 5, 5, 0, 5, 5, 0},
        {"a reversed box is bad", 10, 0, 1, 0, 0, 0, 10, 0, 1},
        {"a non-finite step is bad", 0, 10, NAN, 0, 0, 0, 0, 10, NAN},
        {"an infinite span is bad", -3e38f, 3e38f, 1, 0, 0, 0, -3e38f, 3e38f, 0},
    };
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(c.what);
        float s = c.start, e = c.end, st = c.step;
        const int n = Ard_point_box_axis(&s, &e, &st, c.lo, c.hi, nullptr, nullptr);
        if (c.boxes >= 0) {
            EXPECT_EQ(n, c.boxes);
        } else {
            EXPECT_GE(n, 1000);
            EXPECT_LE(n, 1001);
        }
        EXPECT_FLOAT_EQ(s, c.wantStart);
        EXPECT_FLOAT_EQ(e, c.wantEnd);
        if (c.boxes != 0 && !std::isnan(c.wantStep)) {
            EXPECT_FLOAT_EQ(st, c.wantStep);
        }
    }
    // The curve builders fall back on the window's default limits.
    float s = 1, e = 1, st = 1, flo = 0, fhi = 4;
    EXPECT_EQ(Ard_point_box_axis(&s, &e, &st, 2, 2, &flo, &fhi), 21);
    EXPECT_FLOAT_EQ(s, 0);
    EXPECT_FLOAT_EQ(e, 4);
    EXPECT_FLOAT_EQ(st, 0.2f);
}

// One coordinate against one axis of boxes: the box it falls into, -1
// when it is outside them all. `numpy` is the bin numpy.histogram2d gives
// for the same edges (start, start + step, ... start + n * step), worked
// out by hand; it differs only on the far edge of the last box, which
// numpy closes and these boxes do not.
struct EdgeCase {
    const char *what;
    float start, step;
    int boxes;
    float v;
    int box;
    int numpy;
};

constexpr int kOut = -1;
constexpr int kNoNumpy = -2;   // numpy takes no falling edges

const EdgeCase kEdgeCases[] = {
    {"a full step below the first box", 0, 1, 6, -1, kOut, kOut},
    {"half a step below the first box", 0, 1, 6, -0.5f, kOut, kOut},
    {"just below the first box", 0, 1, 6, -1e-6f, kOut, kOut},
    {"the float just below 0", 0, 1, 6, -1.4e-45f, kOut, kOut},
    {"exactly on the first box's start", 0, 1, 6, 0, 0, 0},
    {"inside the first box", 0, 1, 6, 0.5f, 0, 0},
    {"on an inner edge: the box it starts", 0, 1, 6, 1, 1, 1},
    {"exactly on the given end: the last box starts there", 0, 1, 6, 5, 5, 5},
    {"just inside the last box's far edge", 0, 1, 6, 5.999f, 5, 5},
    {"on the last box's far edge", 0, 1, 6, 6, kOut, 5},
    {"beyond the last box", 0, 1, 6, 6.5f, kOut, kOut},
    {"far beyond", 0, 1, 6, 3e38f, kOut, kOut},
    {"far below", 0, 1, 6, -3e38f, kOut, kOut},
    {"NaN", 0, 1, 6, NAN, kOut, kOut},
    {"+inf", 0, 1, 6, INFINITY, kOut, kOut},
    {"-inf", 0, 1, 6, -INFINITY, kOut, kOut},
    {"an offset start, less than a step below", -2.5f, 0.5f, 10, -2.6f, kOut, kOut},
    {"an offset start, on it", -2.5f, 0.5f, 10, -2.5f, 0, 0},
    {"an offset start, third box", -2.5f, 0.5f, 10, -1.25f, 2, 2},
    // A negative step runs the boxes downwards from the start: box k holds
    // start + (k + 1) step < v <= start + k step.
    {"falling boxes: on the start", 5, -1, 6, 5, 0, kNoNumpy},
    {"falling boxes: less than a step above the start", 5, -1, 6, 5.5f, kOut, kNoNumpy},
    {"falling boxes: inside the last", 5, -1, 6, -0.5f, 5, kNoNumpy},
    {"falling boxes: on the far edge", 5, -1, 6, -1, kOut, kNoNumpy},
};

// The boxes of the grid that hold something, as (column, row from the
// bottom) -> count.
std::vector<std::pair<std::pair<int, int>, float>> filled(const std::vector<float> &g, int nx, int ny)
{
    std::vector<std::pair<std::pair<int, int>, float>> out;
    for (int row = 0; row < ny; ++row)
        for (int col = 0; col < nx; ++col)
            if (const float v = g[static_cast<size_t>(row) * static_cast<size_t>(nx) + static_cast<size_t>(col)])
                out.push_back({{col, ny - 1 - row}, v});
    return out;
}

TEST(PointBox, CountsOnlyThePointsInsideTheBoxes)
{
    // Each case on the X axis (Y inside its first box) and on the Y axis
    // (X inside its first box): the point lands in the one box the case
    // names, or in none.
    for (const EdgeCase &c : kEdgeCases) {
        SCOPED_TRACE(c.what);
        if (c.numpy != kNoNumpy) {
            const bool far_edge = c.v == c.start + static_cast<float>(c.boxes) * c.step;
            EXPECT_EQ(c.box, far_edge ? kOut : c.numpy);
            EXPECT_EQ(c.numpy, far_edge ? c.boxes - 1 : c.box);
        }
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(axis == 0 ? "along X" : "along Y");
            const PointBox box = axis == 0 ? PointBox{c.start, 0, c.step, 0, 0, 1}
                                           : PointBox{0, 0, 1, c.start, 0, c.step};
            const int nx = axis == 0 ? c.boxes : 3, ny = axis == 0 ? 3 : c.boxes;
            const float x = axis == 0 ? c.v : 0.5f, y = axis == 0 ? 0.5f : c.v;
            long long total = -1;
            const std::vector<float> g = Ard_count_points({{&x, &y, 1, false}}, box, nx, ny, &total);
            const auto got = filled(g, nx, ny);
            if (c.box == kOut) {
                EXPECT_EQ(total, 0);
                EXPECT_TRUE(got.empty());
            } else {
                EXPECT_EQ(total, 1);
                ASSERT_EQ(got.size(), 1u);
                const std::pair<int, int> want = axis == 0 ? std::pair{c.box, 0} : std::pair{0, c.box};
                EXPECT_EQ(got[0].first, want);
                EXPECT_EQ(got[0].second, 1);
            }
        }
    }

    // Row 0 of the grid is on top; curve points with both coordinates
    // missing are passed over.
    const PointBox box{0, 10, 1, 0, 10, 1};
    const std::vector<float> x{10, 10.99f, 0, 5.5f}, y{0, 0, 10, 3.2f};
    long long total = 0;
    const std::vector<float> g = Ard_count_points({{x.data(), y.data(), x.size(), false}}, box, 11, 11, &total);
    EXPECT_EQ(total, 4);
    auto at = [&](int row, int col) { return g[static_cast<size_t>(row) * 11 + static_cast<size_t>(col)]; };
    EXPECT_EQ(at(10, 10), 2);               // x = 10 and 10.99 at y = 0: bottom row
    EXPECT_EQ(at(0, 0), 1);                 // y = 10: the top row
    EXPECT_EQ(at(7, 5), 1);                 // (5.5, 3.2)
    const std::vector<float> mx{A, A, 1}, my{A, 1, A};
    const PointBox wide{-9000, 9000, 1000, -9000, 9000, 1000};
    EXPECT_EQ(Ard_count_points({{mx.data(), my.data(), 3, true}}, wide, 19, 19, &total).size(), 361u);
    EXPECT_EQ(total, 2);
}

// Points piled just outside the boxes never reach the edge boxes: with
// boxes 0..5 step 1 in X and Y, 50 points at x = -0.5 and 40 at y = -0.5
// next to one point inside box [0,1) x [0,1): that box holds 1, the bottom
// row only its own points.
TEST(PointBox, APileOutsideTheBoxesLeavesTheEdgeBoxesAlone)
{
    std::vector<float> x, y;
    auto add = [&](float px, float py, int n) {
        for (int i = 0; i < n; ++i) {
            x.push_back(px);
            y.push_back(py);
        }
    };
    add(-0.5f, 0.5f, 50);
    add(2.5f, -0.5f, 40);
    add(-0.25f, -0.25f, 30);
    add(0.5f, 0.5f, 1);
    add(2.5f, 0.5f, 2);
    const PointBox box{0, 5, 1, 0, 5, 1};
    long long total = 0;
    const std::vector<float> g = Ard_count_points({{x.data(), y.data(), x.size(), false}}, box, 6, 6, &total);
    EXPECT_EQ(total, 3);
    const std::vector<std::pair<std::pair<int, int>, float>> want{{{0, 0}, 1}, {{2, 0}, 2}};
    EXPECT_EQ(filled(g, 6, 6), want);
}

// n points spread over the given boxes of a 0..10 grid (step 1), counts
// known per box: box k gets k + 1 points.
struct Fixture {
    std::vector<float> x, y;
    std::vector<int> counts;  // per box (row-major, row 0 on top), 11 x 11
};

Fixture known_counts(int boxes)
{
    Fixture f;
    f.counts.assign(121, 0);
    for (int k = 0; k < boxes; ++k) {
        const int col = (k * 7) % 11, rowFromBottom = (k * 3 + k / 11) % 11;
        for (int i = 0; i <= k; ++i) {
            f.x.push_back(static_cast<float>(col) + 0.25f);
            f.y.push_back(static_cast<float>(rowFromBottom) + 0.5f);
        }
        f.counts[static_cast<size_t>((10 - rowFromBottom) * 11 + col)] += k + 1;
    }
    return f;
}

class PointGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        reset_sets();
        setpointer = 0;
        Tria[0].in_use = 1;
    }
    void TearDown() override { reset_sets(); }

    PointGridStatus grid(const Fixture &f, PointBox *box, int percent, int *total, std::string *out)
    {
        testing::internal::CaptureStdout();
        const PointGridStatus st =
            Ard_grid_points_to_set({{f.x.data(), f.y.data(), f.x.size(), false}}, box, 0, 10, 0, 10, false,
                                   percent, total);
        *out = testing::internal::GetCapturedStdout();
        return st;
    }
};

TEST_F(PointGridTest, CountsMatchTheFixtureBoxForBox)
{
    const Fixture f = known_counts(30);
    PointBox box{0, 10, 1, 0, 10, 1};
    int total = 0;
    std::string out;
    ASSERT_EQ(grid(f, &box, 0, &total, &out), PointGridStatus::Built) << out;
    EXPECT_EQ(total, static_cast<int>(f.x.size()));
    const SurfaceData &t = Tria[0];
    EXPECT_EQ(t.in_use, 1);
    EXPECT_EQ(t.columns, 11);
    EXPECT_EQ(t.lines, 11);
    // Every defined box is a point at its centre with its count.
    int defined = 0;
    for (int i = 0; i < t.point_count; ++i) {
        const int col = static_cast<int>(std::lround(t.x[i] * 10));
        const int row = 10 - static_cast<int>(std::lround(t.y[i] * 10));
        EXPECT_EQ(t.z[i], static_cast<float>(f.counts[static_cast<size_t>(row * 11 + col)])) << col << "," << row;
        ++defined;
    }
    int nonEmpty = 0;
    for (int c : f.counts) nonEmpty += c != 0;
    EXPECT_EQ(defined, nonEmpty);   // empty boxes are undefined, not 0
    EXPECT_FLOAT_EQ(t.xmin, 0.5f);  // box centres
    EXPECT_FLOAT_EQ(t.xmax, 10.5f);
    EXPECT_FLOAT_EQ(Gfx[0].zmin, 1);
    EXPECT_FLOAT_EQ(Gfx[0].zmax, 30);
}

TEST_F(PointGridTest, PercentagesSumToOneHundred)
{
    const Fixture f = known_counts(25);
    PointBox box{A, A, A, A, A, A};
    int total = 0;
    std::string out;
    ASSERT_EQ(grid(f, &box, 1, &total, &out), PointGridStatus::Built) << out;
    // The automatic box spans the data range (0..10 here) in 21 x 21 boxes.
    EXPECT_EQ(Tria[0].columns, 21);
    EXPECT_EQ(Tria[0].lines, 21);
    EXPECT_FLOAT_EQ(box.xmin, 0);
    EXPECT_FLOAT_EQ(box.xmax, 10);
    EXPECT_FLOAT_EQ(box.xstep, (box.xmax - box.xmin) / 20);
    double sum = 0;
    for (int i = 0; i < Tria[0].point_count; ++i) sum += Tria[0].z[i];
    EXPECT_NEAR(sum, 100.0, 1e-3);
}

TEST_F(PointGridTest, FailuresReportAndLeaveTheSetCleared)
{
    struct Case {
        const char *what;
        Fixture f;
        PointBox box;
        PointGridStatus status;
        const char *message;
    };
    Fixture collinear;   // ten boxes on one line: no triangle
    for (int k = 0; k < 10; ++k) {
        collinear.x.push_back(static_cast<float>(k) + 0.5f);
        collinear.y.push_back(0.5f);
    }
    const Case cases[] = {
        {"nine boxes", known_counts(9), {0, 10, 1, 0, 10, 1}, PointGridStatus::FewBoxes,
         "No surface to draw (or < 10 pts)!!"},
        {"one column", known_counts(20), {0, 0.5f, 1, 0, 10, 1}, PointGridStatus::BadBox,
         "Data error check file!!"},
        {"collinear boxes", collinear, {0, 10, 1, 0, 10, 1}, PointGridStatus::FewTriangles,
         "No surface to draw (or < 3 triangles)!!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PointBox box = c.box;
        int total = -1;
        std::string out;
        EXPECT_EQ(grid(c.f, &box, 0, &total, &out), c.status);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(Tria[0].triangle_count, 0);
        EXPECT_EQ(Tria[0].point_count, 0);
        if (c.status == PointGridStatus::BadBox) {
            EXPECT_EQ(total, 0);
        }
    }
    // Ten boxes pass the count check; ten boxes give a surface.
    SetUp();
    PointBox box{0, 10, 1, 0, 10, 1};
    int total = 0;
    std::string out;
    EXPECT_EQ(grid(known_counts(10), &box, 0, &total, &out), PointGridStatus::Built) << out;
}

// The curve builder grids the window's curves over its displayed range.
TEST_F(PointGridTest, ConvertToSurfaceGridsACurveOrLeavesTheWindowAlone)
{
    clear_data(0);
    ADD_NEWPLOT = 0;
    std::vector<float> x, y;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(static_cast<float>((i * 37) % 100) / 10.0f);
        y.push_back(static_cast<float>((i * 53) % 100) / 10.0f);
    }
    const int slot = find_plot_stack();
    ASSERT_GE(slot, 0);
    fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), slot, 0);
    GRAPH[0].axis[AXIS_X].drawn_low = 0;
    GRAPH[0].axis[AXIS_X].drawn_high = 10;
    GRAPH[0].axis[AXIS_Y].drawn_low = 0;
    GRAPH[0].axis[AXIS_Y].drawn_high = 10;
    testing::internal::CaptureStdout();
    Ftrace_drawdatacompsurF3(-1, A, A, A, A, A, A, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("No surface"), std::string::npos) << out;
    const int set = setpointer;
    ASSERT_GE(set, 0);
    EXPECT_EQ(Tria[set].in_use, 1);
    EXPECT_EQ(Tria[set].columns, 21);
    EXPECT_FLOAT_EQ(Gfx[set].xmin, 0.25f);
    EXPECT_EQ(contour_adding[0].flags[1], 1);
    EXPECT_EQ(GRAPH[0].shown[slot], 1);   // the curve stays

    // A box too small to hold ten boxes: the window and the table stay.
    const uint16_t red5 = GRAPH[0].lut_red[5];
    const float xmax = GRAPH[0].xmax;
    testing::internal::CaptureStdout();
    Ftrace_drawdatacompsurF3(-1, 0, 0.2, 0.1, 0, 0.2, 0.1, 0);
    const std::string out2 = testing::internal::GetCapturedStdout();
    EXPECT_NE(out2.find("No surface to draw (or < 10 pts)!!"), std::string::npos) << out2;
    EXPECT_EQ(GRAPH[0].lut_red[5], red5);
    EXPECT_EQ(GRAPH[0].xmax, xmax);
    clear_data(0);
}

}  // namespace
