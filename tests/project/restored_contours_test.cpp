// A saved plot whose surface has contour levels, restored into its window:
// the set's levels and their curves come back; the contour dialogs, when
// shown, open again on the restored set, otherwise the set's overview
// image is rebuilt unseen; the surface counts as handed to the window.
#include "project_fixture.h"

#include "../surface/surface_fixture.h"

#include "draw/contour_labels.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/level_lists.h"
#include "surface/surface_view.h"

#include <string>
#include <vector>

using namespace project_test;

namespace {

// What the reopening hook saw of the current set when it ran.
struct Reopened {
    int calls = 0;
    int set = -2;
    std::string levels;
    int curves = 0;
};
Reopened reopened;

class RestoredContours : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        surface_test::reset_sets();
        Ard_set_current_window(0);
        SMOOTH = 0;
        Plot_contourapply_run = 0;
        contour_panel = ContourPanel{};
        reopened = Reopened{};
        for (int &d : SEND_DONE)
            d = 0;
    }
    void TearDown() override
    {
        clear_contourlabel(0);
        surface_test::reset_sets();
        contour_panel = ContourPanel{};
        ProjectTest::TearDown();
    }

    // Window 0 showing z = 10 x over 11 x 6 with three levels applied as
    // the contour dialog applies them; the plot file of the window.
    std::vector<uint8_t> saved_contours()
    {
        EXPECT_TRUE(surface_test::grid_set(11, 6, [](double x, double) { return 10 * x; }));
        Ard_set_built(setpointer, 0);
        NODISPLAY = 1;
        Ard_set_current_window(0);
        contour_panel.levels = "2.5 [Red]\n5.5 [Blue Dash]\n8.5 [Forest]\n";
        Plot_contourapply();
        EXPECT_EQ(Gfx[setpointer].nlevels, 3);
        EXPECT_EQ(get_plotwin_no(0), 3);
        return Plot_encode_window();
    }

    // The window emptied as the restore finds it; the set stays current.
    static void clear_window()
    {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        clear_contourlabel(0);
        for (int &r : LAST_READ)
            r = -1;
        SEND_DONE[0] = 0;
    }

    // The restored set's levels each point at a curve of the window in
    // the level's colour.
    static void expect_levels_and_curves()
    {
        ASSERT_GE(setpointer, 0);
        const ContourSet &c = Gfx[setpointer];
        ASSERT_EQ(c.nlevels, 3);
        const float values[] = {2.5f, 5.5f, 8.5f};
        const int colours[] = {0, 1, 5};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.levels[i].from, values[i]);
            const int curve = c.level_curves[i];
            ASSERT_GE(curve, 0) << i;
            EXPECT_TRUE(this_curve_exist(0, curve)) << i;
            EXPECT_EQ(GRAPH[0].color[curve], colours[i]) << i;
        }
        EXPECT_EQ(get_plotwin_no(0), 3);
    }
};

TEST_F(RestoredContours, LevelsAndCurvesComeBackAndTheOverviewIsRebuiltUnseen)
{
    const std::vector<uint8_t> bytes = saved_contours();
    const int set = setpointer;
    clear_window();
    Plot_clearVIEWSURF(set);
    shell_hooks.reopen_contour_dialogs = [] { ++reopened.calls; };

    ASSERT_EQ(decode(bytes), 1);
    EXPECT_EQ(setpointer, set);
    expect_levels_and_curves();
    EXPECT_EQ(reopened.calls, 0) << "no contour dialog is shown";
    EXPECT_NE(VIEWDATA[set].values, nullptr) << "the overview image is rebuilt";
    EXPECT_EQ(SEND_DONE[0], 1);

    // An Apply of the same text afterwards finds every level: nothing is
    // traced again and the curves stay.
    const int first = Gfx[set].level_curves[0];
    contour_panel.levels = Ard_write_levels(Gfx[set]);
    Plot_contourapply();
    EXPECT_EQ(Gfx[set].level_curves[0], first);
    EXPECT_EQ(get_plotwin_no(0), 3);
}

TEST_F(RestoredContours, AShownContourDialogOpensAgainOnTheRestoredLevels)
{
    const std::vector<uint8_t> bytes = saved_contours();
    const int set = setpointer;
    const std::string text = Ard_write_levels(Gfx[set]);
    clear_window();
    Plot_clearVIEWSURF(set);
    shell_hooks.contour_dialog_shown = [] { return 1; };
    shell_hooks.reopen_contour_dialogs = [] {
        ++reopened.calls;
        reopened.set = setpointer;
        reopened.levels = Ard_write_levels(Gfx[setpointer]);
        reopened.curves = get_plotwin_no(windownum);
    };

    ASSERT_EQ(decode(bytes), 1);
    expect_levels_and_curves();
    EXPECT_EQ(reopened.calls, 1);
    EXPECT_EQ(reopened.set, set);
    EXPECT_EQ(reopened.levels, text) << "the dialogs open on the restored levels";
    EXPECT_EQ(reopened.curves, 3) << "and after the curves";
    EXPECT_EQ(VIEWDATA[set].values, nullptr) << "the dialogs show the set themselves";
    EXPECT_EQ(SEND_DONE[0], 1);
}

TEST_F(RestoredContours, WithoutACurrentSetNothingHappens)
{
    shell_hooks.contour_dialog_shown = [] { return 1; };
    shell_hooks.reopen_contour_dialogs = [] { ++reopened.calls; };
    for (const int set : {-1, ARD_MAXSETS}) {
        setpointer = set;
        Rebuild_isocontfromSave();
        EXPECT_EQ(reopened.calls, 0) << set;
        EXPECT_EQ(SEND_DONE[0], 0) << set;
    }
}

}  // namespace
