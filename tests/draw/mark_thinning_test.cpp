// The mark-thinning map: built for a dense curve with marks, over the
// central region of its points, and not for sparse or unmarked curves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/device.h"
#include "draw/graph.h"
#include "draw/mark_thinning.h"

namespace {

// A window-0 curve of n points on the diagonal 0..1, drawn on a 1000 x
// 1000 device area; the test owns the arrays.
class Thinning : public testing::Test {
  protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        target.low_x = target.low_y = target.ps_low_x = target.ps_low_y = 0;
        target.high_x = target.high_y = target.ps_high_x = target.ps_high_y = 1;
        target.left = target.top = 0;
        target.right = target.bottom = 1000;
        target.x_units = target.y_units = 0.001f;
    }
    void TearDown() override
    {
        CurveData &cd = GRWIN->curves[0];
        std::free(cd.X);
        std::free(cd.Y);
        cd = CurveData{};
        AnalDataHisto(-1, nullptr);  // frees the map
    }
    void make_curve(int n, int marks)
    {
        CurveData &cd = GRWIN->curves[0];
        cd.X = static_cast<float *>(std::malloc(sizeof(float) * n));
        cd.Y = static_cast<float *>(std::malloc(sizeof(float) * n));
        for (int i = 0; i < n; ++i) cd.X[i] = cd.Y[i] = static_cast<float>(i) / n;
        cd.held = cd.drawn = n;
        GRWIN->marker_on[0] = marks;
        GRWIN->point_step[0] = 1;
        GRWIN->axis[AXIS_X].type = GRWIN->axis[AXIS_Y].type = AXIS_LINEAR;
    }
    LocalWindow target;
};

TEST_F(Thinning, DenseCurveGetsAMapOfItsCentralRegion)
{
    make_curve(12000, 1);
    ANALHISTO.marks_drawn = 7;
    AnalDataHisto(0, &target);
    ASSERT_EQ(ANALHISTO.present, 1);
    EXPECT_EQ(ANALHISTO.marks_drawn, 0);
    EXPECT_NEAR(ANALHISTO.low_x, 18, 3);
    EXPECT_NEAR(ANALHISTO.high_x, 980, 3);
    EXPECT_NEAR(ANALHISTO.low_y, 18, 3);
    EXPECT_NEAR(ANALHISTO.high_y, 980, 3);
    EXPECT_EQ(ANALHISTO.row_bits % 8, 0);
    EXPECT_GE(ANALHISTO.row_bits, ANALHISTO.high_x - ANALHISTO.low_x + 9);
    EXPECT_EQ(ANALHISTO.rows, ANALHISTO.high_y - ANALHISTO.low_y + 2);
    ASSERT_NE(ANALHISTO.map, nullptr);
    EXPECT_EQ(ANALHISTO.map[0], 0);
}

TEST_F(Thinning, NoMapForSparseOrUnmarkedCurves)
{
    make_curve(4999, 1);
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    make_curve(20000, 0);  // marks off
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    // 9000 points, every second examined: 4500 take part.
    make_curve(9000, 1);
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
    TearDown();

    // Points outside the target's limits or missing do not take part.
    make_curve(12000, 1);
    for (int i = 0; i < 12000; i += 4) GRWIN->curves[0].X[i] = ARD_MISSING;
    AnalDataHisto(0, &target);
    EXPECT_EQ(ANALHISTO.present, 0);
}

}  // namespace
