// Contour tracing against values computed outside the code: exact points
// on a small grid, circles of a paraboloid (grid and scattered), a plane,
// span bookkeeping, levels outside the data, levels through grid points and
// every level of the thinnest grids.
#include "surface_fixture.h"
#include "surface/contours.h"
#include "surface/triangulate.h"
#include "read/surface_files.h"
#include "read/zequation.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <random>
#include <utility>
#include <vector>

using namespace surface_test;

namespace {

using Line = std::vector<std::pair<float, float>>;

// The traced arrays of the set cut at the pen-ups.
std::vector<Line> lines_of(const SurfaceData &t, int first = 0, int last = -1)
{
    if (last < 0) last = t.traced_count - 1;
    std::vector<Line> out(1);
    for (int i = first; i <= last; ++i) {
        if (t.traced_x[i] == -8421.0f && t.traced_y[i] == -8421.0f) {
            out.emplace_back();
            continue;
        }
        out.back().emplace_back(t.traced_x[i], t.traced_y[i]);
    }
    out.pop_back();
    return out;
}

double paraboloid(double x, double y) { return (x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5); }

void expect_circles(const SurfaceData &t, double tolerance)
{
    const double radii[] = {0.1, 0.3, 0.45};
    for (double r : radii) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        computecontours(Tria[setpointer], r * r, r * r, 1.0);
        const std::vector<Line> lines = lines_of(t);
        ASSERT_EQ(lines.size(), 1u);
        const Line &l = lines[0];
        ASSERT_GT(l.size(), 8u);
        EXPECT_EQ(l.front(), l.back()) << "closed";
        EXPECT_EQ(t.traced_count, static_cast<int>(l.size()) + 1);
        // Within the tolerance of the circle's level r^2.
        for (const auto &[x, y] : l)
            EXPECT_NEAR(paraboloid(x, y), r * r, tolerance) << x << " " << y;
    }
}

}  // namespace

TEST(Tracing, ThreeByTwoGridExactPoints)
{
    // 0 1 2 on both lines.
    ASSERT_EQ(grid_set(3, 2, [](double x, double) { return 2 * x; }), 1);
    computecontours(Tria[setpointer], 0.5, 0.5, 1.0);
    const SurfaceData &t = Tria[setpointer];
    ASSERT_EQ(t.traced_count, 4);
    const std::vector<float> x(t.traced_x, t.traced_x + 4), y(t.traced_y, t.traced_y + 4);
    EXPECT_EQ(x, (std::vector<float>{0.25f, 0.25f, 0.25f, -8421.0f}));
    EXPECT_EQ(y, (std::vector<float>{1.0f, 0.5f, 0.0f, -8421.0f}));
    ASSERT_EQ(t.label_count, 1);
    EXPECT_EQ(t.spans[0].first, 0);
    EXPECT_EQ(t.spans[0].last, 3);
    EXPECT_STREQ(t.spans[0].text, "0.5");
}

TEST(Tracing, ParaboloidGridGivesCircles)
{
    ASSERT_EQ(grid_set(101, 101, paraboloid), 1);
    expect_circles(Tria[setpointer], 0.01 * 0.01);
}

TEST(Tracing, ParaboloidScatteredGivesCircles)
{
    // 10^4 X Y Z rows, the corners of the unit square among them.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    std::string rows;
    char line[96];
    for (int i = 0; i < 10000; ++i) {
        float x = d(gen), y = d(gen);
        if (i < 4) {
            x = static_cast<float>(i % 2);
            y = static_cast<float>(i / 2);
        }
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", x, y, paraboloid(x, y));
        rows += line;
    }
    ardeno_test::TempDir dir;
    const std::string path = dir.file("paraboloid.xyz");
    ardeno_test::write_file(path, rows);
    claim_set();
    ZCOMPUTED.on = 0;
    Gfx[setpointer].mode = 1;
    ASSERT_EQ(Contour_Read_and_Compute(path.c_str(), 3, 0, 0, 0, 1, 2, 0, 0), 1);
    EXPECT_EQ(Tria[setpointer].point_count, 10000);
    EXPECT_EQ(Tria[setpointer].columns, 100);
    Gfx[setpointer].zmin = Tria[setpointer].zmin;
    Gfx[setpointer].zmax = Tria[setpointer].zmax;
    expect_circles(Tria[setpointer], 1e-3);
}

TEST(Tracing, PlaneLevelsHoldTheirEquation)
{
    ASSERT_EQ(grid_set(23, 17, [](double x, double y) { return 0.3 * x + 0.7 * y; }), 1);
    for (double L : {0.05, 0.2, 0.5, 0.77, 0.95}) {
        computecontours(Tria[setpointer], L, L, 1.0);
        const std::vector<Line> lines = lines_of(Tria[setpointer]);
        ASSERT_EQ(lines.size(), 1u) << L;
        for (const auto &[x, y] : lines[0])
            EXPECT_NEAR(0.3 * x + 0.7 * y, L, 1e-6);
    }
}

TEST(Tracing, LevelEntrySpansCoverTheArrays)
{
    ASSERT_EQ(grid_set(30, 20, [](double x, double y) { return 12 * x * y - 1; }), 1);
    const SurfaceData &t = Tria[setpointer];
    // Each level alone, for its entry count.
    int single[3];
    for (int k = 0; k < 3; ++k) {
        computecontours(Tria[setpointer], 5.0 * k, 5.0 * k, 1.0);
        single[k] = t.traced_count;
        EXPECT_GT(single[k], 0);
    }
    computecontours(Tria[setpointer], 0, 10, 5);
    ASSERT_EQ(t.label_count, 3);
    EXPECT_EQ(t.spans[0].first, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.spans[k].last - t.spans[k].first + 1, single[k]);
        if (k > 0) {
            EXPECT_EQ(t.spans[k].first, t.spans[k - 1].last + 1);
        }
        EXPECT_EQ(t.traced_x[t.spans[k].last], -8421.0f);
    }
    EXPECT_EQ(t.spans[2].last, t.traced_count - 1);
    EXPECT_EQ(t.traced_count, single[0] + single[1] + single[2]);
    EXPECT_STREQ(t.spans[1].text, "5");
}

TEST(Tracing, LevelsOutsideTheDataAddNothing)
{
    ASSERT_EQ(grid_set(5, 5, [](double x, double y) { return x + y; }), 1);
    for (double L : {-0.5, 2.5}) {
        computecontours(Tria[setpointer], L, L, 1.0);
        EXPECT_EQ(Tria[setpointer].traced_count, 0);
        EXPECT_EQ(Tria[setpointer].label_count, 0);
    }
    // A step that would never move the level traces the first one only.
    computecontours(Tria[setpointer], 1.0, 2.0, 0.0);
    EXPECT_EQ(Tria[setpointer].label_count, 1);
    computecontours(Tria[setpointer], 1.0, 1e30, 1e-30);
    EXPECT_EQ(Tria[setpointer].label_count, 1);
}

TEST(Tracing, LongLabelTextIsCut)
{
    ASSERT_EQ(grid_set(5, 5, [](double x, double y) { return x + y; }), 1);
    std::free(GRAPH[0].clabel_format);
    GRAPH[0].clabel_format = strdup("level %.6f m");
    computecontours(Tria[setpointer], 1.0, 1.0, 1.0);
    ASSERT_EQ(Tria[setpointer].label_count, 1);
    EXPECT_STREQ(Tria[setpointer].spans[0].text, "level 1.000");
}

TEST(Tracing, IntegerLevelThroughGridPointsIsContinuous)
{
    // Integer values on the nodes: the level 3 passes through grid points.
    ASSERT_EQ(grid_set(7, 7, [](double x, double y) { return std::round(6 * x) + std::round(6 * y); }), 1);
    computecontours(Tria[setpointer], 3, 3, 1);
    const std::vector<Line> lines = lines_of(Tria[setpointer]);
    ASSERT_EQ(lines.size(), 1u);
    const Line &l = lines[0];
    ASSERT_GE(l.size(), 2u);
    // A straight line x + y = 0.5 from one side to the other, without gaps.
    for (const auto &[x, y] : l) EXPECT_NEAR(x + y, 0.5, 1e-6);
    for (size_t i = 1; i < l.size(); ++i)
        EXPECT_LE(std::hypot(l[i].first - l[i - 1].first, l[i].second - l[i - 1].second), 1.0 / 6 * 1.5);
    const float a = std::min(l.front().first, l.back().first), b = std::max(l.front().first, l.back().first);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(Tracing, EveryLevelOfThinGrids)
{
    // Values 0..3 on the nodes; every level from -1 to 4 by 0.25, grid
    // points included, on 2 x 2 and 2 x N grids (clean under the sanitizers).
    const int sizes[][2] = {{2, 2}, {2, 5}, {5, 2}, {2, 9}};
    for (const auto &sz : sizes) {
        for (unsigned seed = 0; seed < 20; ++seed) {
            std::mt19937 gen(seed);
            std::uniform_int_distribution<int> d(0, 3);
            std::vector<int> v(static_cast<size_t>(sz[0] * sz[1]));
            for (int &k : v) k = d(gen);
            size_t at = 0;
            ASSERT_EQ(grid_set(sz[0], sz[1], [&](double, double) { return v[at++]; }), 1);
            computecontours(Tria[setpointer], -1, 4, 0.25);
            const SurfaceData &t = Tria[setpointer];
            for (int i = 0; i < t.traced_count; ++i) {
                if (t.traced_x[i] == -8421.0f) continue;
                EXPECT_TRUE(t.traced_x[i] >= 0 && t.traced_x[i] <= 1 && t.traced_y[i] >= 0 && t.traced_y[i] <= 1);
            }
            if (t.traced_count > 0) {
                EXPECT_EQ(t.traced_x[t.traced_count - 1], -8421.0f);
            }
        }
    }
}

TEST(Tracing, TracedArraysOfSmallGridsStayAsRecorded)
{
    // The traced arrays, bit for bit, of grids whose values sit on the
    // levels, form flat patches or are missing (NaN), recorded from the
    // tracer as it stood; any change of order, point or pen-up shows.
    struct Case {
        const char *what;
        int columns, lines;
        unsigned seed;
        int nan_every;   // every n-th value NaN; 0: none
        int traced;
        uint64_t digest;
    };
    const Case cases[] = {
        {"3 x 3 on the levels", 3, 3, 1, 0, 65, 0x653dda77abc0ce90ull},
        {"6 x 5 flat patches", 6, 5, 2, 0, 139, 0x8e196de591ac2a71ull},
        {"9 x 7 flat patches", 9, 7, 3, 0, 363, 0x98166596cb25bfbeull},
        {"12 x 12 flat patches", 12, 12, 4, 0, 930, 0xa4c2d7ace31ece28ull},
        {"8 x 8 with NaN", 8, 8, 5, 7, 345, 0xdedb85dd21d845c6ull},
        {"20 x 3 with NaN", 20, 3, 6, 5, 237, 0x222cda94a6fde703ull},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::mt19937 gen(k.seed);
        std::uniform_int_distribution<int> d(0, 3);
        std::vector<float> v(static_cast<size_t>(k.columns * k.lines));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = k.nan_every && i % k.nan_every == 0 ? std::nanf("") : static_cast<float>(d(gen));
        size_t at = 0;
        ASSERT_EQ(grid_set(k.columns, k.lines, [&](double, double) { return v[at++]; }), 1);
        computecontours(Tria[setpointer], -1, 4, 0.5);
        const SurfaceData &t = Tria[setpointer];
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < t.traced_count; ++i) {
            for (float f : {t.traced_x[i], t.traced_y[i]}) {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        EXPECT_EQ(t.traced_count, k.traced);
        EXPECT_EQ(h, k.digest);
    }
}

TEST(Tracing, EveryLineEndsOnMinusOneInBothArrays)
{
    // The entry that closes a line is -1 in y as in x, whichever road
    // traced it: a regular grid's own triangles or the same triangles held
    // in arrays. Many short lines, levels on grid points and excluded
    // triangles give many ends.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> d(0, 4);
    ASSERT_EQ(grid_set(40, 30, [&](double, double) { return static_cast<double>(d(gen)); }), 1);
    SurfaceData &t = Tria[setpointer];
    for (int32_t n = 0; n < t.triangle_count; n += 5)
        t.excluded[n / 8] = static_cast<uint8_t>(t.excluded[n / 8] | (0x80u >> (n % 8)));
    int32_t *tri = nullptr, *nb = nullptr;
    ASSERT_TRUE(Ard_copy_triangles(t, &tri, &nb));
    for (double level : {0.5, 1.0, 2.0, 3.25}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        std::vector<float> roads[2][2];
        ASSERT_EQ(contour_set_level(t, level, roads[0][0], roads[0][1]), 1);
        ASSERT_EQ(contour3(tri, nb, t.triangle_count, t.x, t.y, t.z, level, t.excluded, roads[1][0], roads[1][1],
                           t.point_count),
                  1);
        for (const auto &[x, y] : roads) {
            ASSERT_EQ(x.size(), y.size());
            ASSERT_GT(x.size(), 20u);
            EXPECT_EQ(x.back(), -1.0f);
            for (size_t i = 0; i < x.size(); ++i) {
                if (x[i] == -1.0f) {
                    EXPECT_EQ(y[i], -1.0f) << "end at " << i;
                }
            }
        }
    }
    std::free(tri);
    std::free(nb);
}

TEST(Tracing, RegularSplitTracesAsItsStoredArrays)
{
    // A complete grid's triangles are worked out from their index; the
    // lines must be those traced over the same triangles held in arrays,
    // bit for bit, with levels on grid points, flat patches and excluded
    // triangles.
    struct Case {
        const char *what;
        int columns, lines;
        unsigned seed;
        int exclude_every;   // every n-th triangle excluded; 0: none
    };
    const Case cases[] = {
        {"2 x 2", 2, 2, 1, 0},
        {"40 x 30 integer values", 40, 30, 2, 0},
        {"31 x 57 integer values, excluded triangles", 31, 57, 3, 5},
        {"120 x 3", 120, 3, 4, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::mt19937 gen(k.seed);
        std::uniform_int_distribution<int> d(0, 4);
        size_t at = 0;
        std::vector<float> v(static_cast<size_t>(k.columns * k.lines));
        for (float &f : v) f = static_cast<float>(d(gen));
        ASSERT_EQ(grid_set(k.columns, k.lines, [&](double, double) { return v[at++]; }), 1);
        SurfaceData &t = Tria[setpointer];
        ASSERT_EQ(t.triangles, nullptr);
        for (int32_t n = 0; k.exclude_every && n < t.triangle_count; n += k.exclude_every)
            t.excluded[n / 8] = static_cast<uint8_t>(t.excluded[n / 8] | (0x80u >> (n % 8)));
        int32_t *tri = nullptr, *nb = nullptr;
        ASSERT_TRUE(Ard_copy_triangles(t, &tri, &nb));
        for (double level : {-0.5, 0.0, 1.0, 1.5, 2.0, 3.25, 4.0}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            std::vector<float> sx, sy, ax, ay;
            ASSERT_EQ(contour_set_level(t, level, sx, sy), 1);
            ASSERT_EQ(contour3(tri, nb, t.triangle_count, t.x, t.y, t.z, level, t.excluded, ax, ay, t.point_count),
                      1);
            EXPECT_EQ(sx, ax);
            EXPECT_EQ(sy, ay);
        }
        std::free(tri);
        std::free(nb);
    }
}
