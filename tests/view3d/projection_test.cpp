// Angles, drawing order, ground level and the fitted projection of the 3-D
// view, checked against a rotation written here on its own.
#include "base/sysutil.h"
#include "model/view3d.h"
#include "model/view3d_projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

// Builds a view in which only the image size is set before proj_persp3D fits the projection. The
// helper takes up_down first, while proj_persp3D takes right_left first, so the two angles change
// places in the call.
View3D fitted(int W, int H, double up_down, double right_left)
{
    View3D v{};
    v.image_width = W;
    v.image_height = H;
    proj_persp3D(right_left, up_down, &v);
    return v;
}

TEST(View3DAngles, NormaliseIntoHalfTurns)
{
    // Whole turns are taken off until the angle lies in -180..180. Both ends stay as they are: 540
    // gives 180 but -540 gives -180. For 1e9, 2777777 turns leave 280, which becomes -80.
    const struct {
        double in;
        float out;
    } cases[] = {{540, 180}, {370, 10}, {-190, 170}, {720, 0}, {30, 30}, {-180, -180}, {180, 180},
                 {-540, -180}, {360, 0}, {1e9, -80}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(normalise_angle3D(c.in), c.out) << c.in;
    // Nothing overflows, and nothing that is not a number survives.
    for (double bad : {1e30, -1e30, 3.4e38})
        EXPECT_TRUE(std::fabs(normalise_angle3D(bad)) <= 180.0f) << bad;
    // An angle that is not finite, or that a float can't hold, becomes 30 degrees; the large
    // values above still fit a float and are reduced instead.
    EXPECT_EQ(normalise_angle3D(std::numeric_limits<double>::quiet_NaN()), 30.0f);
    EXPECT_EQ(normalise_angle3D(std::numeric_limits<double>::infinity()), 30.0f);
    EXPECT_EQ(normalise_angle3D(1e300), 30.0f);   // beyond float
}

TEST(View3DAngles, DrawingOrderFromTheAngles)
{
    // The order numbers the quarter turn of rl, each quarter including its lower edge: -45 up to
    // 45 gives 0, 45 up to 135 gives 1, -135 up to -45 gives 3, the rest 2. A tilt beyond 90
    // either way adds two, modulo four: 120, -90 gives 3 + 2 = 5, so 1. A tilt of exactly 90 adds
    // nothing.
    const struct {
        double ud, rl;
        int order;
    } cases[] = {{30, 30, 0},    {30, 90, 1},   {30, 180, 2},   {30, -90, 3},  {120, 0, 2},  {180, 0, 2},
                 {-120, 100, 3}, {90, 0, 0},    {-90, 0, 0},    {30, -45, 0},  {30, 45, 1},  {30, 135, 2},
                 {30, -135, 3},  {30, -136, 2}, {120, 180, 0},  {120, -90, 1}, {-100, -170, 0}};
    for (const auto &c : cases) {
        View3D v{};
        set_method3D(0, c.ud, c.rl, -8421, &v);
        EXPECT_EQ(v.order, c.order) << c.ud << " " << c.rl;
    }
}

// Puts a small surface into slot 3 of the global RealComputedSurface and clears it after each
// test, so that no values leak into the next one.
class View3DGround : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComputedSurface &s = RealComputedSurface[3];
        s.columns = 3;
        s.rows = 2;
        // The range starts as 0..0, so the 2..10 expected later can only come from a scan of the
        // values.
        s.value_low = s.value_high = 0;
        s.values = static_cast<float *>(std::malloc(6 * sizeof(float)));
        // -8421 marks an undefined value. If it were not skipped, it would become the low end of
        // the range.
        const float v[6] = {2, -8421, 10, 4, 6, 8};
        for (int k = 0; k < 6; ++k)
            s.values[k] = v[k];
    }
    void TearDown() override { clear_RealComputedSurface(3); }
};

TEST_F(View3DGround, RangeFoundThenGroundClamped)
{
    View3D v{};
    // One call does three things: it normalises the angles, finds the missing range of surface 3,
    // and replaces the undefined ground by the middle of that range, (2 + 10) / 2 = 6.
    set_method3D(3, 540, -190, -8421, &v);
    EXPECT_EQ(v.up_down, 180.0f);
    EXPECT_EQ(v.right_left, 170.0f);
    EXPECT_EQ(RealComputedSurface[3].value_low, 2.0f);
    EXPECT_EQ(RealComputedSurface[3].value_high, 10.0f);
    EXPECT_EQ(v.ground, 6.0f);
    // A ground outside 2..10 moves to the nearer end and one inside is kept; -8421 and NaN both
    // stand for no choice and give the middle.
    const struct {
        double given;
        float stored;
    } cases[] = {{-8421, 6}, {100, 10}, {-5, 2}, {3.5, 3.5f}, {std::nan(""), 6}};
    for (const auto &c : cases) {
        set_method3D(3, 30, 30, c.given, &v);
        EXPECT_EQ(v.ground, c.stored) << c.given;
    }
}

TEST_F(View3DGround, NoDefinedValueGivesZero)
{
    for (int k = 0; k < 6; ++k)
        RealComputedSurface[3].values[k] = -8421;
    // Starts at 1 so that the 0 has to be written by the call.
    float middle = 1;
    get_minmax3D(3, &middle);
    EXPECT_EQ(middle, 0.0f);
}

// The range skips undefined values and NaN wherever they stand (the tail
// of a length that is not a multiple of four included), keeps the sign of
// the first zero met, and leaves infinities out of the side they cannot
// beat: the start values are the largest finite floats.
TEST_F(View3DGround, RangeOfTheDefinedValuesAsAScanFindsIt)
{
    constexpr float M = -8421, N = std::numeric_limits<float>::quiet_NaN(),
                    I = std::numeric_limits<float>::infinity(), F = 3.4028235e38f;
    // With nothing defined the start values remain, so low ends above high. With only plus
    // infinity, low stays at F because infinity is not below it, while high moves from -F to
    // infinity.
    const struct {
        const char *name;
        std::vector<float> values;
        float low, high;
    } cases[] = {
        {"one value", {5}, 5, 5},
        {"undefined and NaN skipped", {M, N, 3, M, N, 9, -2, M, N}, -2, 9},
        {"extremes in the tail", {1, 2, 3, 4, 5, 6, 7, 8, -40, 50}, -40, 50},
        {"nothing defined", {M, N, M, N, M}, F, -F},
        {"infinities", {I, -I, 1}, -I, I},
        {"only plus infinity", {I, I}, F, I},
        {"negative zero first", {1, 2, 3, 4, -0.0f, 0.0f, 5, 0.0f, 6}, -0.0f, 6},
        {"positive zero first", {M, 0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -3}, -3, 0.0f},
        {"zeros in other lanes", {-1, 0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -3}, -3, 0.0f},
        {"negative zero high", {-5, -0.0f, -4, 0.0f}, -5, -0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ComputedSurface &s = RealComputedSurface[3];
        // The surface holds the only pointer to its buffer, so the old one is released before it
        // is replaced; the last one is left to TearDown.
        Ard_free_block(s.values);
        s.values = static_cast<float *>(std::malloc(c.values.size() * sizeof(float)));
        std::copy(c.values.begin(), c.values.end(), s.values);
        // A single row makes the number of values equal to the length of the list, so a case can
        // have any length, such as 9 or 7.
        s.columns = static_cast<int>(c.values.size());
        s.rows = 1;
        s.value_low = s.value_high = 0;
        float middle = 0;
        get_minmax3D(3, &middle);
        EXPECT_EQ(s.value_low, c.low);
        // -0.0f and 0.0f compare equal, so the sign of a zero needs a check of its own.
        EXPECT_EQ(std::signbit(s.value_low), std::signbit(c.low));
        EXPECT_EQ(s.value_high, c.high);
        EXPECT_EQ(std::signbit(s.value_high), std::signbit(c.high));
    }
}

TEST(View3DProjection, CubeCornersSpanTheImage)
{
    // At 30, 30 the corner (-1, 1) lies farthest left and (1, -1) farthest right whatever z is,
    // while (-1, -1, 1) is the highest and (1, 1, -1) the lowest.
    const View3D v = fitted(400, 300, 30, 30);
    int c, r;
    EXPECT_EQ(proj_trd(-1, 1, 1, &c, &r, &v), 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(proj_trd(1, -1, -1, &c, &r, &v), 0);   // column 400: just outside, but written
    EXPECT_EQ(c, 400);
    EXPECT_EQ(proj_trd(-1, -1, 1, &c, &r, &v), 1);
    EXPECT_EQ(r, 0);
    // Row 300 is one past the last row, so the point counts as outside although its row is still
    // written.
    EXPECT_EQ(proj_trd(1, 1, -1, &c, &r, &v), 0);
    EXPECT_EQ(r, 300);
    float X, Y;
    proj_trdnot(0, 0, 0, &X, &Y, &v);
    EXPECT_NEAR(X, 200, 1e-3);
    EXPECT_NEAR(Y, 150, 1e-3);
}

TEST(View3DProjection, MatchesAnIndependentRotation)
{
    // The fixed seed gives the same views and points on each run.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> angle(-180, 180), unit(-1, 1);
    for (int view = 0; view < 20; ++view) {
        const double U = angle(rng), R = angle(rng);
        const int W = 200 + view * 38, H = 150 + view * 24;   // even: the halves are whole
        const View3D v = fitted(W, H, U, R);
        // CPI turns degrees into radians here.
        const double cu = std::cos(U * CPI), su = std::sin(U * CPI), cr = std::cos(R * CPI), sr = std::sin(R * CPI);
        // Screen right and screen up of a point turned by R about z, then
        // tilted by U; the cube's corners set the extremes.
        auto right = [&](double x, double y) { return x * cr - y * sr; };
        auto up = [&](double x, double y, double z) { return z * cu - su * (x * sr + y * cr); };
        double r0 = 1e9, r1 = -1e9, u0 = 1e9, u1 = -1e9;
        for (int k = 0; k < 8; ++k) {
            // The three low bits of k pick the signs: k = 5 gives the corner (1, -1, 1).
            const double x = k & 1 ? 1 : -1, y = k & 2 ? 1 : -1, z = k & 4 ? 1 : -1;
            r0 = std::min(r0, right(x, y));
            r1 = std::max(r1, right(x, y));
            u0 = std::min(u0, up(x, y, z));
            u1 = std::max(u1, up(x, y, z));
        }
        for (int p = 0; p < 50; ++p) {
            const float x = static_cast<float>(unit(rng)), y = static_cast<float>(unit(rng)),
                        z = static_cast<float>(unit(rng));
            float X, Y;
            proj_trdnot(x, y, z, &X, &Y, &v);
            EXPECT_NEAR(X, (right(x, y) - r0) / (r1 - r0) * W, 1e-3) << U << " " << R;
            // Rows grow downward, so the distance is taken from the highest corner u1; columns
            // grow from the leftmost corner r0.
            EXPECT_NEAR(Y, (u1 - up(x, y, z)) / (u1 - u0) * H, 1e-3) << U << " " << R;
        }
    }
}

TEST(View3DProjection, FarPointsLieOutside)
{
    const View3D v = fitted(400, 300, 30, 30);
    int c, r;
    // 3e9 is already beyond an int before it is scaled to pixels, so such points must be refused
    // before a conversion. NaN has to be refused as well.
    for (double far : {1e30, -1e30, 3e9, std::nan("")})
        EXPECT_EQ(proj_trd(far, 0, far, &c, &r, &v), 0) << far;
}

TEST(View3DSettings, ValuesFromOutsideAreBroughtIntoRange)
{
    // Each field gets a value outside its range, and each falls back in its own way: the size 501
    // returns to 20, while the thickness is cut to 100.
    View3D v{};
    v.up_down = std::numeric_limits<float>::quiet_NaN();
    v.right_left = std::numeric_limits<float>::infinity();
    v.stretch = std::numeric_limits<float>::quiet_NaN();
    v.shift = -std::numeric_limits<float>::infinity();
    v.ground = std::numeric_limits<float>::quiet_NaN();
    v.grid_color = 1000;
    v.grid_size = 501;
    v.grid_thickness = 1 << 30;
    v.order = 7;
    sanitize_view3D(&v);
    EXPECT_EQ(v.up_down, 30.0f);
    EXPECT_EQ(v.right_left, 30.0f);
    EXPECT_EQ(v.stretch, 2.0f);
    EXPECT_EQ(v.shift, 0.0f);
    EXPECT_EQ(v.ground, -8421.0f);
    EXPECT_EQ(v.grid_color, 8);
    EXPECT_EQ(v.grid_size, 20);
    EXPECT_EQ(v.grid_thickness, 100);
    EXPECT_EQ(v.order, 0);
    // A negative colour gives its absolute value and 17 is still accepted, while 1000 gave 8
    // above. The smallest int has no positive counterpart, so it must give 0 rather than be
    // negated.
    const int colours[][2] = {{17, 17}, {16, 16}, {-16, 16}, {-3, 3}, {0, 0}, {-2147483647 - 1, 0}};
    for (const auto &c : colours) {
        v.grid_color = c[0];
        sanitize_view3D(&v);
        EXPECT_EQ(v.grid_color, c[1]) << c[0];
    }
    v.grid_size = 0;
    sanitize_view3D(&v);
    EXPECT_EQ(v.grid_size, 20);
}

}  // namespace
