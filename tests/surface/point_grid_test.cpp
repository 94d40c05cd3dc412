// Point-density gridding: the box rule per axis, the counting per box,
// percentages and undefined empty boxes, the failure messages, and the
// curve builder over a window's displayed range.
#include <gtest/gtest.h>

#include "surface_fixture.h"

#include "draw/default_limits.h"
#include "draw/setters.h"
#include "surface/builders.h"
#include "surface/point_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// A decimal held exactly, in units of 10^-9, so that the boxes a decimal
// box gives are worked out here without any rounding.
using Nano = long long;
constexpr Nano kUnit = 1000000000;

Nano nano(const char *text)
{
    const char *p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    Nano whole = 0, fraction = 0, scale = kUnit;
    for (; *p && *p != '.'; ++p) whole = whole * 10 + (*p - '0');
    if (*p == '.')
        for (++p; *p; ++p) {
            scale /= 10;
            fraction += (*p - '0') * scale;
        }
    const Nano v = whole * kUnit + fraction;
    return negative ? -v : v;
}

std::string decimal(Nano v)
{
    char buf[48];
    const Nano a = v < 0 ? -v : v;
    std::snprintf(buf, sizeof buf, "%s%lld.%09lld", v < 0 ? "-" : "", a / kUnit, a % kUnit);
    return buf;
}

// The float a data or command file gives for the decimal.
float as_read(Nano v) { return std::strtof(decimal(v).c_str(), nullptr); }

Nano floor_div(Nano a, Nano b)
{
    Nano q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A box axis given as decimals: start, end and step (nullptr: left to the
// program, a twentieth of the span).
struct DecimalAxis {
    const char *what;
    const char *start, *end, *step;
};

const DecimalAxis kDecimalAxes[] = {
    {"quarters", "0", "1", "0.25"},
    {"tenths", "0", "1", "0.1"},
    {"twentieths", "0", "1", "0.05"},
    {"the default step", "0", "1", nullptr},
    {"0.002 over 0..1", "0", "1", "0.002"},
    {"0.001 over 0..1", "0", "1", "0.001"},
    {"0.0001 over 0..1, capped", "0", "1", "0.0001"},
    {"a step that does not divide the span", "0", "1.1", "0.25"},
    {"tenths from 0.3", "0.3", "0.9", "0.1"},
    {"0.002 from 2.5", "2.5", "3.5", "0.002"},
    {"0.001 from 10", "10", "11", "0.001"},
    {"0.002 across zero", "-1", "1", "0.002"},
    {"0.001 across zero, capped", "-1", "1", "0.001"},
    {"twentieths below zero", "-0.75", "-0.25", "0.05"},
    {"thousandths below zero", "-3.2", "-2.7", "0.001"},
    {"the default step below zero", "-7.5", "-2.5", nullptr},
    {"falling thousandths", "1", "0", "-0.001"},
};

// The boxes of the axis by exact decimal arithmetic: int(1 + span / step),
// and with more than 1000 a step of a thousandth of the span.
struct ExactBoxes {
    Nano start, step;
    int count;
};

ExactBoxes exact_boxes(const DecimalAxis &a)
{
    const Nano start = nano(a.start), span = nano(a.end) - start;
    Nano step = a.step ? nano(a.step) : span / 20;
    EXPECT_TRUE(a.step || span % 20 == 0);
    Nano count = 1 + floor_div(span, step);
    if (count > 1000) {
        EXPECT_EQ(span % 1000, 0);
        step = span / 1000;
        count = 1 + floor_div(span, step);
    }
    return {start, step, static_cast<int>(count)};
}

TEST(PointBox, DecimalStepsGiveTheirExactBoxes)
{
    for (const DecimalAxis &a : kDecimalAxes) {
        SCOPED_TRACE(a.what);
        const ExactBoxes want = exact_boxes(a);
        float s = as_read(nano(a.start)), e = as_read(nano(a.end)), st = a.step ? as_read(nano(a.step)) : A;
        EXPECT_EQ(Ard_point_box_axis(&s, &e, &st, 0, 0, nullptr, nullptr), want.count);
        EXPECT_EQ(s, as_read(nano(a.start)));
        EXPECT_EQ(e, as_read(nano(a.end)));
        EXPECT_EQ(st, as_read(want.step));
    }
}

// Points on every edge of those boxes, and a fiftieth of a step before and
// after it, each where exact decimal arithmetic puts it: box k from
// start + k step, up to but not including start + (k + 1) step.
TEST(PointBox, PointsOnAndNearEachDecimalEdgeFallInTheirBox)
{
    for (const DecimalAxis &a : kDecimalAxes) {
        SCOPED_TRACE(a.what);
        const ExactBoxes b = exact_boxes(a);
        const Nano delta = b.step / 50;
        std::vector<Nano> points;
        for (int k = 0; k <= b.count; ++k)
            for (Nano d : {-delta, Nano{0}, delta}) points.push_back(b.start + k * b.step + d);
        std::vector<float> want(static_cast<size_t>(b.count), 0.0f);
        long long inside = 0;
        for (Nano v : points) {
            const Nano k = floor_div(v - b.start, b.step);
            if (k >= 0 && k < b.count) {
                want[static_cast<size_t>(k)] += 1;
                ++inside;
            }
        }
        std::vector<float> coords, middle(points.size(), 0.5f);
        for (Nano v : points) coords.push_back(as_read(v));
        const PointBox axis{as_read(b.start), 0, as_read(b.step), as_read(b.start), 0, as_read(b.step)};
        for (int along = 0; along < 2; ++along) {
            SCOPED_TRACE(along == 0 ? "along X" : "along Y");
            PointBox box{0, 0, 1, 0, 0, 1};
            if (along == 0) {
                box.xmin = axis.xmin;
                box.xstep = axis.xstep;
            } else {
                box.ymin = axis.ymin;
                box.ystep = axis.ystep;
            }
            const std::vector<float> &x = along == 0 ? coords : middle, &y = along == 0 ? middle : coords;
            const int nx = along == 0 ? b.count : 1, ny = along == 0 ? 1 : b.count;
            long long total = -1;
            const std::vector<float> g = Ard_count_points({{x.data(), y.data(), x.size(), false}}, box, nx, ny, &total);
            EXPECT_EQ(total, inside);
            // Row 0 is on top: the Y boxes run from the last row up.
            std::vector<float> got(g);
            if (along == 1) std::reverse(got.begin(), got.end());
            int wrong = 0;
            std::string first;
            for (int k = 0; k < b.count; ++k)
                if (got[static_cast<size_t>(k)] != want[static_cast<size_t>(k)] && wrong++ < 4)
                    first += " box " + std::to_string(k) + " from " + decimal(b.start + k * b.step) + ": " +
                             std::to_string(got[static_cast<size_t>(k)]) + " points;";
            EXPECT_EQ(wrong, 0) << first;
        }
    }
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

// The surface's points are the box centres: the first half a step after
// the start, the last half a step after the last box's start, which is
// below the given end when the step does not divide the span.
TEST_F(PointGridTest, TheSurfaceSpansTheBoxCentres)
{
    struct Case {
        const char *what;
        PointBox box;
        int columns;
        float first, last;   // X of the first and last column's centre
    };
    const Case cases[] = {
        {"a step that divides the span", {0, 1, 0.25f, 0, 1, 0.25f}, 5, 0.125f, 1.125f},
        {"a step that does not", {0, 1.1f, 0.25f, 0, 1, 0.25f}, 5, 0.125f, 1.125f},
        {"0.3 steps over 0..1", {0, 1, 0.3f, 0, 1, 0.25f}, 4, 0.15f, 1.05f},
        {"0.002 over 0..1", {0, 1, 0.002f, 0, 1, 0.25f}, 501, 0.001f, 1.001f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Fixture f;
        for (int col = 0; col < c.columns; ++col)
            for (float y : {0.125f, 0.375f, 0.875f}) {
                f.x.push_back(c.box.xmin + (static_cast<float>(col) + 0.5f) * c.box.xstep);
                f.y.push_back(y);
            }
        PointBox box = c.box;
        int total = 0;
        std::string out;
        ASSERT_EQ(grid(f, &box, 0, &total, &out), PointGridStatus::Built) << out;
        EXPECT_EQ(total, 3 * c.columns);
        EXPECT_EQ(Tria[0].columns, c.columns);
        EXPECT_FLOAT_EQ(Tria[0].xmin, c.first);
        EXPECT_FLOAT_EQ(Tria[0].xmax, c.last);
        EXPECT_FLOAT_EQ(Tria[0].ymin, 0.125f);
        EXPECT_FLOAT_EQ(Tria[0].ymax, 1.125f);
    }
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
