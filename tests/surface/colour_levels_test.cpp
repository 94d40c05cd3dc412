// Colour levels and resampling: the mapper over a fixed, automatic and
// stretched range, the automatic range's corner cases and its cuts however
// its histogram is counted, and the half-drawn cell of the resampler.
#include "surface/colour_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

float *copy_of(const std::vector<float> &v)
{
    auto *p = static_cast<float *>(std::malloc(sizeof(float) * (v.empty() ? 1 : v.size())));
    std::copy(v.begin(), v.end(), p);
    return p;
}

std::vector<uint16_t> map(const std::vector<float> &v, double lo, double hi, int *hist = nullptr,
                          double slo = 0, double shi = 0, int first = 0, int last = 255)
{
    float *p = copy_of(v);
    auto *levels = static_cast<uint16_t *>(
        xplot_conv_floatMAP(&p, static_cast<int64_t>(v.size()), lo, hi, -8421.0, hist, nullptr, nullptr, slo, shi,
                            first, last));
    std::vector<uint16_t> out(levels, levels + v.size());
    std::free(levels);
    return out;
}

}  // namespace

TEST(ColourLevels, FixedRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int hist[256];
    EXPECT_EQ(map({5, 10, -1, 20, -8421, nan}, 0, 10, hist), (std::vector<uint16_t>{128, 255, 0, 255, 257, 257}));
    EXPECT_EQ(hist[128], 1);
    EXPECT_EQ(hist[255], 2);
    EXPECT_EQ(hist[0], 1);
}

TEST(ColourLevels, AutomaticRange)
{
    EXPECT_EQ(map({0, 0, 0, 0}, 0, 0), (std::vector<uint16_t>(4, 257))) << "all zero: no range";
    std::vector<float> bytes;
    for (int v = 0; v < 256; ++v)
        bytes.push_back(static_cast<float>(v));
    const std::vector<uint16_t> got = map(bytes, 0, 0);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(got[v], v);
    // A constant c is mapped over c .. c + c/100: every value the lowest level.
    EXPECT_EQ(map({7, 7, 7}, 0, 0), (std::vector<uint16_t>(3, 0)));

    float lo = 1, hi = 1, mn = 0, mx = 0;
    int integer = 0;
    const float none[] = {-8421, std::numeric_limits<float>::quiet_NaN()};
    xplot_anal_histMAP(2, none, &lo, &hi, &mn, &mx, &integer, -8421.0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

TEST(ColourLevels, PercentileCutsAndSpikes)
{
    // 1000 spread values with a few far outliers: the cuts leave out the
    // outliers.
    std::vector<float> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back(-500.0f + i);
    v.push_back(-100000.0f);
    v.push_back(100000.5f);
    float lo, hi, mn, mx;
    int integer = 0;
    xplot_anal_histMAP(static_cast<int64_t>(v.size()), v.data(), &lo, &hi, &mn, &mx, &integer, -8421.0);
    EXPECT_EQ(mn, -100000.0f);
    EXPECT_EQ(mx, 100000.5f);
    EXPECT_GT(lo, -600);
    EXPECT_LT(lo, -400);
    EXPECT_GT(hi, 400);
    EXPECT_LT(hi, 600);

    // One value filling a large area stays inside the range.
    std::vector<float> flat(v);
    flat.insert(flat.end(), 200, 90000.0f);
    xplot_anal_histMAP(static_cast<int64_t>(flat.size()), flat.data(), &lo, &hi, &mn, &mx, &integer, -8421.0);
    EXPECT_GE(hi, 89990.0f);
    EXPECT_EQ(integer, 0);

    // Infinite values (from a damaged saved plot) make the range infinite;
    // the cuts are still found without an undefined conversion.
    std::vector<float> wild(v);
    wild.push_back(std::numeric_limits<float>::infinity());
    wild.push_back(-std::numeric_limits<float>::infinity());
    xplot_anal_histMAP(static_cast<int64_t>(wild.size()), wild.data(), &lo, &hi, &mn, &mx, &integer, -8421.0);
    EXPECT_TRUE(std::isinf(mx));
}

TEST(ColourLevels, InPlaceMappingLeavesTheValuesAndMatchesTheOwningOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values = {5, 10, -1, 20, -8421, nan, 3.25f, 7.5f, 7.5f, 0};
    const struct {
        double lo, hi, slo, shi;
        int first, last;
    } cases[] = {{0, 10, 0, 0, 0, 255}, {0, 0, 0, 0, 0, 255}, {0, 0, 2, 8, 10, 200}, {0, 0, 0, 0, 255, 0}};
    for (const auto &c : cases) {
        std::vector<float> in(values);
        int hist[256], own_hist[256];
        float used_lo = 0, used_hi = 0, own_lo = 0, own_hi = 0;
        uint16_t *levels = xplot_conv_floatMAP_view(in.data(), static_cast<int64_t>(in.size()), c.lo, c.hi, -8421.0,
                                                    hist, &used_lo, &used_hi, c.slo, c.shi, c.first, c.last);
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(std::memcmp(in.data(), values.data(), sizeof(float) * in.size()), 0) << "values changed";
        float *p = copy_of(values);
        auto *own = static_cast<uint16_t *>(xplot_conv_floatMAP(&p, static_cast<int64_t>(values.size()), c.lo, c.hi,
                                                                -8421.0, own_hist, &own_lo, &own_hi, c.slo, c.shi,
                                                                c.first, c.last));
        EXPECT_EQ(std::vector<uint16_t>(levels, levels + values.size()),
                  std::vector<uint16_t>(own, own + values.size()));
        EXPECT_EQ(std::memcmp(hist, own_hist, sizeof hist), 0);
        EXPECT_EQ(used_lo, own_lo);
        EXPECT_EQ(used_hi, own_hi);
        std::free(levels);
        std::free(own);
    }
}

TEST(ColourLevels, StretchLevelsStayInTheTable)
{
    int hist[256];
    const std::vector<uint16_t> got = map({0, 5, 10, 11}, 0, 0, hist, 0, 10, 0, 1000);
    for (uint16_t l : got)
        EXPECT_LE(l, 255);
    EXPECT_EQ(got[3], 255);
}

TEST(ColourLevels, CellWithOneMissingCornerIsHalfDrawn)
{
    // Corner C (top left) missing: only the triangle D, E, F is drawn.
    float *g = copy_of({-8421, 1, 1, 1});
    const double pos[2] = {0, 1};
    xplot_interparraybi(&g, 2, 2, 11, 11, 0, 0, 1, 1, 0, 0, 0, 0, pos, pos, 0);
    ASSERT_NE(g, nullptr);
    int drawn = 0;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            const bool defined = g[j * 11 + i] != -8421.0f;
            drawn += defined;
            EXPECT_EQ(defined, i + j >= 10) << i << " " << j;
        }
    EXPECT_EQ(drawn, 66);
    std::free(g);

    // Nearest mode takes the node at the start of both intervals.
    float *n = copy_of({1, 2, 3, 4});
    xplot_interparraybi(&n, 2, 2, 3, 3, 0, 0, 1, 1, 0, 0, 0, 0, pos, pos, 1);
    EXPECT_EQ(n[0], 1);
    EXPECT_EQ(n[4], 1) << "the middle pixel starts in node (0, 0)";
    std::free(n);
}

namespace {

// The resampler's rule one output pixel at a time, read straight from
// its statement: the interval of each output position, the position
// within it, and the first of the four triangles whose corners are all
// defined.
std::vector<float> resampled_pixel_by_pixel(const std::vector<float> &in, int nx, int ny, int out_x, int out_y,
                                            double x0, double y0, double x1, double y1, const double *xs,
                                            const double *ys)
{
    const float M = -8421.0f;
    const float sx = static_cast<float>((x1 - x0) / (out_x - 1)), sy = static_cast<float>((y1 - y0) / (out_y - 1));
    auto interval = [](const double *pos, int last, double v, double tol) {
        for (int k = 0; k <= last; ++k)
            if ((pos[k + 1] - v) * (pos[k] - v) <= tol)
                return k;
        return -1;
    };
    std::vector<float> out(size_t(out_x) * out_y, M);
    for (int j = 0; j < out_y; ++j)
        for (int i = 0; i < out_x; ++i) {
            const double x = static_cast<float>(x0 + i * sx), y = static_cast<float>(y0 + j * sy);
            const int c = interval(xs, nx - 2, x, std::fabs(sx) / 100.0);
            const int r = interval(ys, ny - 2, y, std::fabs(sy) / 100.0);
            if (c < 0 || r < 0)
                continue;
            const double s = (x - xs[c]) / (xs[c + 1] - xs[c]), t = (y - ys[r]) / (ys[r + 1] - ys[r]);
            const float C = in[r * nx + c], D = in[r * nx + c + 1], E = in[(r + 1) * nx + c],
                        F = in[(r + 1) * nx + c + 1];
            auto ok = [&](float a, float b, float d) { return a != M && b != M && d != M; };
            float v = M;
            if (s + t >= 1 && ok(D, E, F))
                v = static_cast<float>((1 - t) * D + (1 - s) * E + (s + t - 1) * F);
            else if (s + t <= 1 && ok(C, D, E))
                v = static_cast<float>((1 - s - t) * C + s * D + t * E);
            else if (t >= s && ok(C, E, F))
                v = static_cast<float>((1 - t) * C + (t - s) * E + s * F);
            else if (s >= t && ok(C, D, F))
                v = static_cast<float>((1 - s) * C + (s - t) * D + t * F);
            out[size_t(j) * out_x + i] = v;
        }
    return out;
}

}  // namespace

TEST(ColourLevels, ResamplingEqualsTheRulePixelByPixel)
{
    // Uneven node positions, a missing corner in several cells, output
    // grids finer and coarser than the input, reaching past its end and
    // running backwards, each compared to the last bit.
    const int nx = 5, ny = 4;
    const double xs[nx] = {0, 1, 2.5, 3, 6}, ys[ny] = {0, 0.5, 2, 3};
    std::vector<float> in(nx * ny);
    for (int k = 0; k < nx * ny; ++k)
        in[k] = static_cast<float>(std::sin(k * 1.7) * 10 + k * 0.3);
    in[6] = in[13] = -8421.0f;
    const struct {
        int out_x, out_y;
        double x0, y0, x1, y1;
    } cases[] = {
        {31, 23, 0, 0, 6, 3}, {7, 5, 0, 0, 6, 3}, {40, 9, -1, 0.2, 7, 2.9}, {17, 13, 6, 3, 0, 0}, {3, 2, 2.5, 0.5, 3, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.out_x << " x " << c.out_y << " from " << c.x0 << ", " << c.y0);
        float *g = copy_of(in);
        xplot_interparraybi(&g, nx, ny, c.out_x, c.out_y, c.x0, c.y0, c.x1, c.y1, 0, ny - 2, 0, nx - 2, xs, ys, 0);
        ASSERT_NE(g, nullptr);
        const std::vector<float> got(g, g + size_t(c.out_x) * c.out_y);
        std::free(g);
        const std::vector<float> want =
            resampled_pixel_by_pixel(in, nx, ny, c.out_x, c.out_y, c.x0, c.y0, c.x1, c.y1, xs, ys);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_GT(std::count_if(want.begin(), want.end(), [](float v) { return v != -8421.0f; }), 0);
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_EQ(std::memcmp(&got[k], &want[k], sizeof(float)), 0) << k << ": " << got[k] << " vs " << want[k];
    }
}

namespace {

// Value sets for the automatic range, made by integer arithmetic only.
struct Lcg {
    uint64_t s;
    uint32_t next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    float unit() { return static_cast<float>(next() % 1000003) / 1000003.0f; }
};

std::vector<float> value_set(int kind, int64_t n)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Lcg g{static_cast<uint64_t>(kind) * 977 + 5};
    std::vector<float> v(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const float u = g.unit();
        float x = 0;
        switch (kind) {
        case 0:   // spread, with outliers, undefined and NaN values
            x = i % 97 == 0    ? -8421.0f
                : i % 89 == 0  ? nan
                : i % 1000 == 7 ? u * 4000.0f - 2000.0f
                               : u * u * 37.5f - 4.25f;
            break;
        case 1:   // spikes at both ends and in the middle
            x = i % 16 == 0 ? -3.5f : i % 19 == 0 ? 1234.25f : i % 23 == 0 ? 600.5f : u * 1000.0f;
            break;
        case 2:   // every value in a spike
            x = i % 2 ? 1.5f : 2.5f;
            break;
        case 3:   // whole numbers beyond a byte
            x = static_cast<float>(static_cast<int>(g.next() % 1001) - 300);
            break;
        case 5:   // a value of exactly 4 %: no spike
            x = i % 25 == 0 ? 500.25f : u * 1000.0f;
            break;
        default:   // skewed
            x = u * u * u * 812.75f + (i % 3 == 0 ? 0.5f : 0.0f);
            break;
        }
        v[static_cast<size_t>(i)] = x;
    }
    return v;
}

}  // namespace

TEST(ColourLevels, AutomaticRangeDoesNotDependOnHowItsHistogramIsCounted)
{
    // Cuts found before the histogram had a choice of tables, each set also
    // counted in one and in four tables, with and without additions into
    // 64-bit counts (every 1000 values: inside a block of bin numbers;
    // every 4099: not a multiple of four). The large sets lie on either
    // side of the count from which four tables are used.
    const struct {
        int kind;
        int64_t n;
        float lo, hi, mn, mx;
        int integer;
    } cases[] = {
        {0, 40000, -0x1.12fe52p+2, 0x1.b8f85cp+10, -0x1.e49d32p+10, 0x1.b8f85cp+10, 0},
        {1, 50000, -0x1.cp+1, 0x1.349p+10, -0x1.cp+1, 0x1.349p+10, 0},
        {2, 4000, 0x1.8p+0, 0x1.4p+1, 0x1.8p+0, 0x1.4p+1, 0},
        {3, 30000, -0x1.1f0796p+8, 0x1.567e1p+9, -0x1.2cp+8, 0x1.5ep+9, 2},
        {0, 7, -0x1.0f98fep+2, 0x1.1ab26ep+4, -0x1.0f98fep+2, 0x1.1ab26ep+4, 0},
        {5, 2500, 0x1.f1b828p+3, 0x1.eacef2p+9, 0x1.1e3508p-1, 0x1.f399dcp+9, 0},
        {4, (1 << 20) - 1, 0x1.d483a8p-51, 0x1.84a3dap+9, 0x1.d483a8p-51, 0x1.969f12p+9, 0},
        {4, 1 << 20, 0x1.d483a8p-51, 0x1.84a3dap+9, 0x1.d483a8p-51, 0x1.969f12p+9, 0},
        {4, 3000001, 0x0p+0, 0x1.8493f6p+9, 0x0p+0, 0x1.969f12p+9, 0},
    };
    const struct {
        int lanes;
        int64_t flush;
    } countings[] = {{0, 0}, {1, 0}, {4, 0}, {1, 1000}, {4, 1000}, {4, 4099}};
    for (const auto &c : cases) {
        const std::vector<float> v = value_set(c.kind, c.n);
        for (const auto &counting : countings) {
            SCOPED_TRACE(testing::Message() << "set " << c.kind << " of " << c.n << ", lanes " << counting.lanes
                                            << ", added every " << counting.flush);
            float lo = 0, hi = 0, mn = 0, mx = 0;
            int integer = 0;
            if (counting.lanes == 0)
                xplot_anal_histMAP(c.n, v.data(), &lo, &hi, &mn, &mx, &integer, -8421.0);
            else
                xplot_anal_histMAP_lanes(counting.lanes, counting.flush, c.n, v.data(), &lo, &hi, &mn, &mx,
                                         &integer, -8421.0);
            EXPECT_EQ(lo, c.lo);
            EXPECT_EQ(hi, c.hi);
            EXPECT_EQ(mn, c.mn);
            EXPECT_EQ(mx, c.mx);
            EXPECT_EQ(integer, c.integer);
        }
    }
}
