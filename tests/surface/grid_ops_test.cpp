// Grid operations: the reduction rule of very large grids, the resampling
// around a missing value, the set built from a grid in memory, and the bit
// routines of triangle masks.
#include "surface_fixture.h"
#include "draw/masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

TEST(GridOps, ShrinkRule)
{
    struct Case { int64_t c, l; int nc, nl; } cases[] = {
        {10000, 5000, 8944, 4472},
        {4000, 10000, 4000, 10000},     // exactly the limit: unchanged
        {200, 100, 200, 100},
        {20000, 20000, 6324, 6324},
    };
    for (const Case &k : cases) {
        int nc = 0, nl = 0;
        shrink_size(k.c, k.l, &nc, &nl);
        EXPECT_EQ(nc, k.nc) << k.c << " x " << k.l;
        EXPECT_EQ(nl, k.nl) << k.c << " x " << k.l;
    }
}

TEST(GridOps, InterpolationAroundAMissingCorner)
{
    const float U = -8421.0f;
    auto *g = static_cast<float *>(std::malloc(4 * sizeof(float)));
    g[0] = U;
    g[1] = 2;
    g[2] = 4;
    g[3] = 6;
    float *h = interparraybi(g, 2, 2, 3, 3, 0, 0, 1, 1, U, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g[0], U);   // the source is read, not replaced
    std::free(g);
    g = h;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool missing = (r == 0 && c == 0) || (r == 0 && c == 1) || (r == 1 && c == 0);
            EXPECT_EQ(g[r * 3 + c] == U, missing) << r << "," << c;
        }
    EXPECT_FLOAT_EQ(g[8], 6);
    EXPECT_FLOAT_EQ(g[4], 3);     // centre: (p01 + p10) / 2 on the first diagonal
    // Sources outside the grid (mirrored beyond its edge) are undefined.
    h = interparraybi(g, 3, 3, 2, 2, 0.5, 0.5, 1, 1, U, 1);
    ASSERT_NE(h, nullptr);
    std::free(g);
    g = h;
    EXPECT_EQ(g[3], U);
    std::free(g);
}

// The grid handed over becomes the set's values where it lies: the defined
// values in line order, without a second array of the grid's size.
TEST(GridOps, GridInMemoryBecomesTheSetsValues)
{
    const float U = -8421.0f;
    struct Case {
        const char *what;
        std::vector<float> grid;   // 3 x 2, first line on top
        std::vector<float> z;      // the set's values
        int mode;
    };
    const Case cases[] = {
        {"complete", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 0},
        {"with holes", {1, U, 3, 4, 5, U}, {1, 3, 4, 5}, 2},
    };
    for (const Case &k : cases) {
        surface_test::reset_sets();
        setpointer = get_contfree();
        auto *g = static_cast<float *>(std::malloc(k.grid.size() * sizeof(float)));
        std::copy(k.grid.begin(), k.grid.end(), g);
        ASSERT_EQ(read_cont_from_net(g, 3, 2, U, 0, 2, 0, 1), 1) << k.what;
        const SurfaceData &t = Tria[setpointer];
        if (k.mode == 0) {
            EXPECT_EQ(t.z, g) << k.what;
        }
        EXPECT_EQ(Gfx[setpointer].mode, k.mode) << k.what;
        ASSERT_EQ(t.point_count, static_cast<int32_t>(k.z.size())) << k.what;
        EXPECT_EQ(std::vector<float>(t.z, t.z + t.point_count), k.z) << k.what;
        EXPECT_EQ(t.x[1], k.mode == 0 ? 0.5f : 1.0f) << k.what;
        EXPECT_EQ(t.y[0], 1.0f) << k.what;
        EXPECT_EQ(t.y[t.point_count - 1], 0.0f) << k.what;
    }
    surface_test::reset_sets();
}

TEST(GridOps, MaskBits)
{
    unsigned char b[2] = {0, 0};
    bitset(9, b);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x40);
    EXPECT_NE(bitread(9, b), 0);
    EXPECT_EQ(bitread(8, b), 0);
    bitset(-1, b);
    EXPECT_EQ(b[0], 0x00);
}
