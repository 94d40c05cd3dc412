// The overview image without display: its size for a set's shape, its
// orientation, the cache, and the doubled distance factor of a set whose
// image has no value.
#include "surface_fixture.h"

#include "surface/surface_view.h"

#include <gtest/gtest.h>

using namespace surface_test;

namespace {

class SurfaceViewTest : public ::testing::Test {
protected:
    // The set tables are global, so each test hands them back at their start-up values.
    void TearDown() override { reset_sets(); }
};

// Shows the set over its data extent.
void show_extent()
{
    ContourSet &c = Gfx[setpointer];
    const SurfaceData &t = Tria[setpointer];
    c.xmin = t.xmin;
    c.xmax = t.xmax;
    c.ymin = t.ymin;
    c.ymax = t.ymax;
}

}  // namespace

TEST_F(SurfaceViewTest, ImageSizeFollowsTheSetsShape)
{
    // The 20 x 20 grid spans 19 by 19 units and gives a square. The 2 x 10 grid spans 1 by 9, so
    // at height 200 the width is 200 / 9, cut to 22. At 999 to 1 the shape is not followed and the
    // image is 100 x 100.
    const struct {
        int columns, lines, width, height;
    } cases[] = {{20, 20, 100, 100}, {2, 10, 22, 200}, {1000, 2, 100, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.lines);
        ASSERT_TRUE(grid_set(c.columns, c.lines, [](double x, double y) { return x + y; }));
        // Grid extent: one unit per column and line.
        Gfx[setpointer].xmin = 0;
        Gfx[setpointer].xmax = static_cast<float>(c.columns - 1);
        Gfx[setpointer].ymin = 0;
        Gfx[setpointer].ymax = static_cast<float>(c.lines - 1);
        surface_view_blind();
        EXPECT_EQ(VIEWDATA[setpointer].width, c.width);
        EXPECT_EQ(VIEWDATA[setpointer].height, c.height);
        // VIEWLEVELS holds one entry per pixel of the image just built.
        EXPECT_EQ(static_cast<int>(VIEWLEVELS.size()), c.width * c.height);
    }
}

TEST_F(SurfaceViewTest, TopRowIsTheFirstLine)
{
    // The value -8421 marks a point as undefined. On an 11 x 11 grid the coordinates step by 0.1,
    // so only the centre point at 0.5 falls inside the open interval; that one hole is enough to
    // make the set's mode nonzero.
    auto first_line_high = [](double x, double y) {
        return x > 0.4 && x < 0.6 && y > 0.4 && y < 0.6 ? -8421 : 10 * y;
    };
    for (bool delaunay : {false, true}) {
        SCOPED_TRACE(delaunay ? "Delaunay" : "regular");
        ASSERT_TRUE(grid_set(11, 11, delaunay ? std::function<double(double, double)>(first_line_high)
                                              : [](double, double y) { return 10 * y; }));
        ASSERT_EQ(Gfx[setpointer].mode != 0, delaunay);
        show_extent();
        surface_view_blind();
        const SurfaceViewImage &img = VIEWDATA[setpointer];
        ASSERT_NE(img.values, nullptr);
        const int mid = img.width / 2;
        // The first line has y = 1 and so the value 10, the last has y = 0 and the value 0. Both
        // are read at the middle column, in the first and last pixel row.
        EXPECT_NEAR(img.values[mid], 10, 0.01);
        EXPECT_NEAR(img.values[(img.height - 1) * img.width + mid], 0, 0.01);
    }
}

TEST_F(SurfaceViewTest, CachedImageIsReused)
{
    ASSERT_TRUE(grid_set(11, 11, [](double x, double y) { return x * y; }));
    show_extent();
    surface_view_blind();
    const float *first = VIEWDATA[setpointer].values;
    ASSERT_NE(first, nullptr);
    // The data x * y stay between 0 and 1, so this marker can survive only if the image is not
    // computed again.
    VIEWDATA[setpointer].values[0] = 1234.5f;
    Plot_resizesurfaceview(0);
    EXPECT_EQ(VIEWDATA[setpointer].values[0], 1234.5f) << "unchanged build reuses the image";
    Tria[setpointer].outline_count = 0;
    Plot_resizesurfaceview(0);
    EXPECT_NE(VIEWDATA[setpointer].values[0], 1234.5f) << "no outline: recomputed";

    Plot_clearVIEWSURF(setpointer);
    EXPECT_EQ(VIEWDATA[setpointer].values, nullptr);
    EXPECT_EQ(VIEWDATA[setpointer].width, 0);
}

TEST_F(SurfaceViewTest, AllExcludedSetDoublesItsDistanceOnce)
{
    // With steps of 1/8 only the centre point is undefined, which again gives a nonzero mode.
    ASSERT_TRUE(grid_set(9, 9, [](double x, double y) { return x > 0.4 && x < 0.6 && y > 0.4 && y < 0.6 ? -8421 : x; }));
    ASSERT_NE(Gfx[setpointer].mode, 0);
    show_extent();
    // The factor is far below the point spacing, so no triangle passes and the image gets no
    // value. Even doubled it stays too small, so 2e-6 shows that the doubling happens once and is
    // not repeated until something fits.
    Tria[setpointer].regdist = 1e-6f;
    Tria[setpointer].outline_count = 0;
    surface_view_blind();
    EXPECT_FLOAT_EQ(Tria[setpointer].regdist, 2e-6f);
}

TEST(SurfaceViewRows, FlipsReverseRowsAndColumns)
{
    float v[6] = {1, 2, 3, 4, 5, 6};
    // The image borrows the local array, 3 wide and 2 high, and both flips work in place. First
    // the rows 1 2 3 and 4 5 6 change places, then each row is reversed, so 4 5 6 becomes 6 5 4.
    SurfaceViewImage img{v, 3, 2};
    ups(&img);
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{4, 5, 6, 1, 2, 3}));
    lsr(&img);
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{6, 5, 4, 3, 2, 1}));
}
