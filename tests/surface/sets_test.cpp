// The set model: start-up values, claiming, counting, look-up and clearing.
#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace surface_test;

TEST(SurfaceSets, StartUpValues)
{
    reset_sets();
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        ASSERT_NE(GRAPH[w].clabel_format, nullptr);
        EXPECT_STREQ(GRAPH[w].clabel_format, "%.3g");
        EXPECT_EQ(GRAPH[w].clabel_height, 1.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(contour_adding[w].flags[i], 0);
            EXPECT_EQ(contour_adding[w].curves[i], -1);
        }
    }
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        const ContourSet &g = Gfx[s];
        EXPECT_EQ(g.nlevels, 0);
        EXPECT_EQ(g.def_color, 98);
        EXPECT_EQ(g.def_line, 98);
        EXPECT_EQ(g.def_mark, 98);
        EXPECT_EQ(g.def_label, 99);
        EXPECT_EQ(g.undefined, -8421.0f);
        EXPECT_EQ(g.xzoom, 1.0f);
        EXPECT_EQ(g.yzoom, 1.0f);
        EXPECT_EQ(g.zzoom, 1.0f);
        EXPECT_EQ(g.window, -1);
        EXPECT_EQ(g.level_curves[0], -1);
        EXPECT_EQ(g.level_curves[ARD_MAXLEVELS - 1], -1);
        EXPECT_EQ(Tria[s].in_use, 0);
        EXPECT_EQ(Tria[s].regdist, 1.0f);
        EXPECT_EQ(Tria[s].aspect, 1.0f);
        EXPECT_EQ(NEAR_PIXEL[s], 0);
        EXPECT_EQ(VIEWDATA[s].values, nullptr);
    }
    EXPECT_EQ(DOPL[0], 0);
    EXPECT_EQ(VIEWSURF.picture, 0u);
}

TEST(SurfaceSets, ClaimCountAndLookUp)
{
    reset_sets();
    EXPECT_EQ(get_contsetnb(), 0);
    EXPECT_EQ(get_setpointer(3), -1);
    for (int s = 0; s < ARD_MAXSETS; ++s)
        EXPECT_EQ(get_contfree(), s);
    EXPECT_EQ(get_contsetnb(), 5);
    SurfaceData before[ARD_MAXSETS];
    std::memcpy(before, Tria, sizeof Tria);
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_contfree(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");   // the contour dialog is not shown
    EXPECT_EQ(std::memcmp(before, Tria, sizeof Tria), 0);

    setpointer = 2;
    Gfx[3].window = 4;
    Gfx[4].window = 4;
    EXPECT_EQ(get_setpointer(4), 3);
    EXPECT_EQ(get_setpointer(7), 2);
}

TEST(SurfaceSets, ClearDataStructure)
{
    ASSERT_EQ(grid_set(3, 3, [](double x, double y) { return x + y; }), 1);
    const int s = setpointer;
    Tria[s].regdist = 2.5f;
    Tria[s].aspect = 0.1f;
    Gfx[s].window = 3;
    SEND_DONE[3] = 1;
    SEND_DONE[s] = 1;
    clear_DataStructure(s);
    const SurfaceData &t = Tria[s];
    EXPECT_EQ(t.in_use, 0);
    EXPECT_EQ(t.x, nullptr);
    EXPECT_EQ(t.triangles, nullptr);
    EXPECT_EQ(t.excluded, nullptr);
    EXPECT_EQ(t.outline_x, nullptr);
    EXPECT_EQ(t.point_count + t.triangle_count + t.columns + t.lines + t.outline_count, 0);
    EXPECT_EQ(t.threshold, 0.0f);
    EXPECT_EQ(t.regdist, 2.5f);
    EXPECT_EQ(t.aspect, 0.1f);
    // The window that showed the set loses its image flag.
    EXPECT_EQ(SEND_DONE[3], 0);

    // A free slot: nothing changes.
    Tria[1] = SurfaceData{};
    Tria[1].columns = 7;
    clear_DataStructure(1);
    EXPECT_EQ(Tria[1].columns, 7);
    Tria[1].columns = 0;
    SEND_DONE[s] = 0;
}
