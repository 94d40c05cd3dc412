// The set model: start-up values, claiming, counting, look-up and clearing.
#include "surface_fixture.h"

#include "draw/setters.h"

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
        // The first and last level are checked as the two ends of the array.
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
    // No set belongs to window 3, so the answer is the current set, which reset_sets left at -1.
    EXPECT_EQ(get_setpointer(3), -1);
    // Each claim must mark its slot as used, or the next call would return the same index again.
    // The slots are handed out in ascending order.
    for (int s = 0; s < ARD_MAXSETS; ++s)
        EXPECT_EQ(get_contfree(), s);
    EXPECT_EQ(get_contsetnb(), 5);
    // A byte copy of the whole table, compared after the failed claim: with every slot taken,
    // get_contfree returns -1 and must not alter any set.
    SurfaceData before[ARD_MAXSETS];
    std::memcpy(before, Tria, sizeof Tria);
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_contfree(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");   // the contour dialog is not shown
    EXPECT_EQ(std::memcmp(before, Tria, sizeof Tria), 0);

    // Sets 3 and 4 both belong to window 4, and the lower index wins. Window 7 has no set, so the
    // look-up falls back to the current set, 2.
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
    // The set is number 0 after grid_set, so window 3 differs from it. The check on SEND_DONE[3]
    // therefore proves that the flag is found through the set's window, not through its own index.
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
    // The distance factor and aspect are settings rather than data, and they survive the clearing.
    EXPECT_EQ(t.regdist, 2.5f);
    EXPECT_EQ(t.aspect, 0.1f);
    // The window that showed the set loses its image flag.
    EXPECT_EQ(SEND_DONE[3], 0);

    // A free slot: nothing changes.
    Tria[1] = SurfaceData{};
    // The slot's in_use is 0, so 7 serves as a marker that a real clearing would wipe.
    Tria[1].columns = 7;
    clear_DataStructure(1);
    EXPECT_EQ(Tria[1].columns, 7);
    // Clearing skips a free slot, so the marker has to be removed by hand.
    Tria[1].columns = 0;
    SEND_DONE[s] = 0;
}

// Clearing window 1 lets go a set that only window 1 held (read into it,
// or shown as its surface image) unless it is the current set; a set that
// window 2 holds stays.
TEST(SurfaceSets, ClearingAWindowLetsGoTheSetsOnlyItHeld)
{
    // Each case combines the two ways a window can hold a set. The set goes only if window 1 holds
    // it, window 2 does not, and it is not current.
    const struct {
        const char *what;
        int read_into;   // the set's window, -1 none
        int image_in;    // the window showing it as its image, -1 none
        bool current;
        bool kept;
    } cases[] = {
        {"read into it", 1, -1, false, false},
        {"its image, read nowhere", -1, 1, false, false},
        {"read into it and shown", 1, 1, false, false},
        {"read into it, the current set", 1, 1, true, true},
        {"read into it, shown by window 2", 1, 2, false, true},
        {"read into window 2, shown by it", 2, 1, false, true},
        {"window 2's alone", 2, 2, false, true},
        {"nobody's", -1, -1, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset_sets();
        ASSERT_EQ(add_grid_set(3, 3, [](double x, double y) { return x + y; }), 1);
        // Every add_grid_set makes its new set current, so after the second call s is no longer
        // current and other is, unless the case switches back.
        const int s = setpointer;
        ASSERT_EQ(add_grid_set(3, 3, [](double x, double y) { return x - y; }), 1);
        const int other = setpointer;
        if (c.current)
            setpointer = s;
        // Assigned after add_grid_set, whose last step marks the set built for window 0, so that
        // clear_all_all sees the case's own window.
        Gfx[s].window = c.read_into;
        // A single float stands in for the overview image. It comes from malloc because the image
        // is released with free, and a null pointer afterwards tells that it went together with
        // the set.
        VIEWDATA[s].values = static_cast<float *>(std::malloc(sizeof(float)));
        VIEWDATA[s].width = VIEWDATA[s].height = 1;
        if (c.image_in >= 0)
            xplot_update_mapping(c.image_in, Tria[s], Gfx[s]);
        clear_all_all(1);
        EXPECT_EQ(Tria[s].in_use, c.kept ? 1 : 0);
        EXPECT_EQ(VIEWDATA[s].values != nullptr, c.kept);
        EXPECT_EQ(Gfx[s].window, c.kept ? c.read_into : -1);
        EXPECT_EQ(Tria[other].in_use, 1);
        EXPECT_EQ(setpointer, c.current ? s : other);   // never moved
        // A set kept because of window 2 must also keep that window's mapping attached, not merely
        // its data.
        if (c.image_in == 2) {
            EXPECT_EQ(GRAPH[2].mapping.attached, 1);
        }
        // Window 2 is emptied so that its mapping does not hold a set in the next case.
        clear_all_all(2);
        // A kept set may still own the one-float image. Where the set was let go the pointer is
        // null and free does nothing; the entry is then blanked so that no stale pointer remains.
        std::free(VIEWDATA[s].values);
        VIEWDATA[s] = SurfaceViewImage{};
    }
    reset_sets();
}
