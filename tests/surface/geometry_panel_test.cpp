// The surface-geometry dialog's Apply on its text fields: the image size
// rule, the z fields of sets with and without levels, and what new limits
// and ratios do to the level curves.
#include "surface_fixture.h"

#include "base/hooks.h"
#include "draw/setters.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/geometry_panel.h"
#include "surface/surface_view.h"

#include <gtest/gtest.h>

#include <string>

using namespace surface_test;

namespace {

TEST(GeometryImageSize, Cases)
{
    // The product is held to 40 million pixels: 10000 x 10000 shrinks to 6324 x 6324 = 39,992,976,
    // and 6325 squared would exceed it. Each side is also raised to at least 2, so 200 x 1 becomes
    // 200 x 2.
    struct Case {
        long long columns, lines;
        int want_columns, want_lines;
    } cases[] = {
        {10000, 10000, 6324, 6324},
        {100000, 100000, 6324, 6324},   // the product is beyond 32 bits
        {200, 1, 200, 2},
        {-1, 0, 2, 2},
        {400, 300, 400, 300},
    };
    for (const Case &k : cases) {
        int c = 0, l = 0;
        Ard_geometry_image_size(k.columns, k.lines, &c, &l);
        EXPECT_EQ(c, k.want_columns) << k.columns;
        EXPECT_EQ(l, k.want_lines) << k.lines;
    }
}

// Each test starts with fields that already match the set, so an Apply acts only on what the test
// itself edits.
class GeometryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        clear_data(0);
        contour_panel = ContourPanel{};
        geometry_panel = GeometryPanel{};
        saved = shell_hooks.contour_dialog_shown;
        shell_hooks.contour_dialog_shown = [] { return 1; };
        clear_data(0);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a set.
        ASSERT_TRUE(grid_set(11, 6, [](double x, double) { return 10 * x; }));
        Gfx[setpointer].xmin = 0;
        Gfx[setpointer].xmax = 10;
        Gfx[setpointer].ymin = 0;
        Gfx[setpointer].ymax = 1;
        // Must come before Plot_loadtext126, which leaves the fields alone while the panel is
        // hidden.
        geometry_panel.shown = true;
        Plot_loadtext126();
    }
    void TearDown() override
    {
        shell_hooks.contour_dialog_shown = saved;
        clear_data(0);
        reset_sets();
        contour_panel = ContourPanel{};
        geometry_panel = GeometryPanel{};
    }
    int (*saved)() = nullptr;
};

TEST_F(GeometryPanelTest, FieldsFilledFromTheSet)
{
    EXPECT_EQ(geometry_panel.xmax, "10");
    EXPECT_EQ(geometry_panel.zmax, "10");
    geometry_panel.shown = false;
    geometry_panel.xmax = "kept";
    Plot_loadtext126();
    EXPECT_EQ(geometry_panel.xmax, "kept");
}

TEST_F(GeometryPanelTest, ZFieldsOnlyForASetWithoutLevels)
{
    geometry_panel.zmin = "20";
    geometry_panel.zmax = "40";
    Plot_surfinterapply2(0);
    EXPECT_EQ(Gfx[setpointer].zmin, 20.0f);
    EXPECT_EQ(Gfx[setpointer].zmax, 40.0f);
    // The level list follows the new limits and now starts at 20, the Z Min just entered.
    EXPECT_EQ(contour_panel.levels.rfind("    20.00000  [Red", 0), 0u) << contour_panel.levels;

    // 3.5 lies outside the limits 20..40 and still becomes a level. From then on the z fields are
    // ignored, so 0 and 9 do not reach the set.
    contour_panel.levels = "3.5\n";
    Plot_contourapply();
    ASSERT_EQ(Gfx[setpointer].nlevels, 1);
    geometry_panel.zmin = "0";
    geometry_panel.zmax = "9";
    Plot_surfinterapply2(0);
    EXPECT_EQ(Gfx[setpointer].zmin, 20.0f);
    EXPECT_EQ(Gfx[setpointer].zmax, 40.0f);
}

TEST_F(GeometryPanelTest, BlankLevelTextGetsTheDefaultList)
{
    contour_panel.levels = "  \n";
    Plot_surfinterapply2(0);
    EXPECT_EQ(contour_panel.levels.rfind("    0.00000  [Red", 0), 0u);
}

TEST_F(GeometryPanelTest, RatioKeepsCurvesAndXMaxRescalesThem)
{
    contour_panel.levels = "5.5\n";
    Plot_contourapply();
    const int slot = Gfx[setpointer].level_curves[0];
    ASSERT_GE(slot, 0);
    // Saved by value, since rescaling changes the curve's points where they lie.
    const float x_before = GRAPH[0].curves[slot].X[0];
    geometry_panel.ratio = "2";
    Plot_surfinterapply2(1);
    EXPECT_EQ(Tria[setpointer].aspect, 2.0f);
    // A fatal check, because the next line reads the points of this slot.
    ASSERT_TRUE(this_curve_exist(0, slot));
    EXPECT_EQ(GRAPH[0].curves[slot].X[0], x_before);

    geometry_panel.xmax = "20";
    Plot_surfinterapply2(1);
    EXPECT_EQ(Gfx[setpointer].xmax, 20.0f);
    // The x range grows from 0..10 to 0..20 with its lower end at 0, so each x simply doubles:
    // level 5.5 moves from about 5.5 to 11. The tolerance allows for float rounding.
    EXPECT_NEAR(GRAPH[0].curves[slot].X[0], 2 * x_before, 1e-3);
}

TEST_F(GeometryPanelTest, NewImageSizeDropsTheCachedValues)
{
    SurfaceViewImage &img = VIEWDATA[setpointer];
    geometry_panel.columns = "10000";
    geometry_panel.lines = "10000";
    Plot_surfinterapply2(0);
    EXPECT_EQ(img.width, 6324);
    EXPECT_EQ(img.height, 6324);
    // The cached values were computed for the old width and height and would be read with the
    // wrong line length if they stayed.
    EXPECT_EQ(img.values, nullptr);
    // The reduced size is written back to the field, so the panel shows what is in use.
    EXPECT_EQ(geometry_panel.columns, "6324");
}

}  // namespace
