// Bit masks, triangle masking, the outline of the valid region, the
// resampling of a triangulation onto a raster, and the value-table line.
#include <gtest/gtest.h>

#include "draw/graph.h"
#include "draw/masks.h"
#include "support/triangulated_grid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr float kMissing = -8421.0f;

TEST(Masks, BitsAreMostSignificantFirst)
{
    uint8_t b[2] = {0, 0};
    bitset(9, b);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x40);
    EXPECT_NE(bitread(9, b), 0);
    EXPECT_EQ(bitread(8, b), 0);
    bitset(-1, b);   // nothing
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(bitread(-3, b), 0);
    bitset(0, b);
    EXPECT_EQ(b[0], 0x80);
    bitclear(9, b);
    EXPECT_EQ(b[1], 0x00);
    EXPECT_NE(bitread(0, b), 0);
}

// A mapping the test owns: a small right triangle (0, 1, 2) beside a thin
// one (1, 3, 2) with one edge of length sqrt(10).
struct TwoTriangles {
    std::vector<float> x{0, 1, 0, 3}, y{0, 0, 1, 0}, z;
    std::vector<int32_t> tri{0, 1, 2, 1, 3, 2};
    std::vector<int32_t> nb{1, -1, -1, -1, 0, -1};
    SurfaceMapping m{};
    float *raster = nullptr;

    TwoTriangles()
    {
        for (size_t k = 0; k < x.size(); ++k)
            z.push_back(2 * x[k] + 3 * y[k] + 1);
        m.triangle_count = 2;
        m.point_count = 4;
        m.x = x.data();
        m.y = y.data();
        m.z = z.data();
        m.triangles = tri.data();
        m.neighbours = nb.data();
        m.regdist = 1.5f;   // limit 2.25: the edge of length sqrt(10) is too long
        m.edge_scale = 1.0f;
        m.columns = m.rows = 3;
    }
    ~TwoTriangles()
    {
        std::free(m.valid);
        std::free(m.outline_x);
        std::free(m.outline_y);
        std::free(raster);
    }
    float at(int W, int k, int r) const { return raster[r * W + k]; }
};

TEST(Masks, ALongEdgeMasksItsTriangleKeepsItsRasterMissingAndJoinsTheOutline)
{
    TwoTriangles t;
    const int W = 7, H = 3;   // steps of 0.5 over 0..3 x 0..1
    ASSERT_EQ(xplot_interpolate(&t.m, &t.raster, W, H, 0, 0, 3, 1, 1, 0, 0), 1);
    ASSERT_NE(t.m.valid, nullptr);
    EXPECT_EQ(bitread(0, t.m.valid), 0);
    EXPECT_NE(bitread(1, t.m.valid), 0);

    // The outline runs round the small triangle, through the shared edge,
    // and closes with the end mark.
    ASSERT_EQ(t.m.outline_count, 5);
    const float want_x[] = {1, 0, 0, 1, kMissing}, want_y[] = {0, 1, 0, 0, kMissing};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t.m.outline_x[k], want_x[k]) << k;
        EXPECT_EQ(t.m.outline_y[k], want_y[k]) << k;
    }

    // Inside the small triangle the plane comes back; in the masked one and
    // outside the hull the raster stays missing.
    EXPECT_NEAR(t.at(W, 0, 0), 1.0f, 1e-5);
    EXPECT_NEAR(t.at(W, 1, 0), 2.0f, 1e-5);
    EXPECT_NEAR(t.at(W, 1, 1), 3.5f, 1e-5);
    EXPECT_EQ(t.at(W, 4, 0), kMissing);   // (2, 0): in the masked triangle
    EXPECT_EQ(t.at(W, 6, 2), kMissing);   // (3, 1): outside
    EXPECT_EQ(t.at(W, 3, 2), kMissing);   // (1.5, 1): outside
}

TEST(Masks, NearestTakesTheVertexZ)
{
    TwoTriangles t;
    ASSERT_EQ(xplot_interpolate(&t.m, &t.raster, 3, 3, 0, 0, 1, 1, 1, 1, 0), 1);
    EXPECT_EQ(t.at(3, 0, 0), t.z[0]);
    EXPECT_EQ(t.at(3, 2, 0), t.z[1]);
    EXPECT_EQ(t.at(3, 0, 2), t.z[2]);
}

TEST(Masks, APlaneIsReproducedOverAGrid)
{
    ardeno_test::TriangulatedGrid g(12, 9, [](float x, float y) { return -4 * x + 0.5f * y + 7; });
    g.map.regdist = 1.0f;
    g.map.edge_scale = 1.0f;
    float *raster = nullptr;
    const int W = 40, H = 33;
    ASSERT_EQ(xplot_interpolate(&g.map, &raster, W, H, 0, 0, 1, 1, 1, 0, 2), 1);
    int filled = 0;
    for (int r = 0; r < H; ++r)
        for (int k = 0; k < W; ++k) {
            const float v = raster[r * W + k];
            if (v == kMissing)
                continue;
            ++filled;
            const double x = static_cast<float>(1.0 / (W - 1)) * k, y = static_cast<float>(1.0 / (H - 1)) * r;
            EXPECT_NEAR(v, -4 * x + 0.5 * y + 7, 1e-4) << k << ", " << r;
        }
    EXPECT_GE(filled, W * H - 2 * (W + H));   // at most the far edges fall off the hull
    std::free(raster);
}

TEST(Masks, BrokenIndicesFillNothingAndBadSizesAllocateNothing)
{
    TwoTriangles t;
    t.tri[4] = 17;   // no such point
    ASSERT_EQ(xplot_interpolate(&t.m, &t.raster, 4, 4, 0, 0, 3, 1, 1, 0, 0), 1);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(t.raster[k], kMissing);
    EXPECT_EQ(xplot_interpolate(&t.m, &t.raster, 0, 4, 0, 0, 3, 1, 1, 0, 0), 0);
    EXPECT_EQ(t.raster, nullptr);
}

TEST(Masks, LoadvecWritesTheLineIntoTheEntriesItCovers)
{
    struct Case {
        const char *what;
        double x0, y0, x1, y1;
        std::vector<float> want;   // 10 entries, 0 untouched
    };
    const Case cases[] = {
        {"left to right across whole entries", 2.7, 10, 5.2, 20, {0, 0, 7.2f, 11.2f, 15.2f, 19.2f, 23.2f, 0, 0, 0}},
        {"right to left", 5.2, 20, 2.7, 10, {0, 0, 7.2f, 11.2f, 15.2f, 19.2f, 23.2f, 0, 0, 0}},
        {"equal X writes y1", 3, 4, 3, 9, {0, 0, 0, 9, 0, 0, 0, 0, 0, 0}},
        {"flat: runs while i < 9.5", 7, 5, 8.5, 5, {0, 0, 0, 0, 0, 0, 0, 5, 5, 5}},
        {"clipped at both ends", -2, 0, 12, 14, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"all outside", 11, 1, 1e30, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"far below", -1e30, 1, -5, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no number", NAN, 1, 3, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        std::vector<float> table(10, 0.0f);
        xplot_loadvec(c.x0, c.y0, c.x1, c.y1, table.data(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(table[i], c.want[i], 1e-4) << c.what << " entry " << i;
    }
}

}  // namespace
