// The contour dialog's logic on its text fields: Apply's merge of the level
// text (restyle, remove, add, marks, the 200-level cap), the default list,
// "Add isolines", the selection restyle, the option-menu codes, the label
// panel and the set arrows.
#include "surface_fixture.h"

#include "base/hooks.h"
#include "draw/contour_labels.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/level_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace surface_test;

namespace {

// z = 10 x over the unit square: level v is the vertical line x = v / 10.
void ramp_set()
{
    clear_data(0);
    // On failure ASSERT_TRUE leaves only this helper, not the calling test, which then runs on
    // without a usable ramp.
    ASSERT_TRUE(grid_set(11, 6, [](double x, double) { return 10 * x; }));
}

// Returns the levels in the set's storage order, unsorted, so a comparison also checks where Apply
// puts kept and new levels.
std::vector<float> levels()
{
    std::vector<float> out;
    const ContourSet &c = Gfx[setpointer];
    for (int i = 0; i < c.nlevels; ++i)
        out.push_back(c.levels[i].from);
    return out;
}

// The panel text, marks, sets and hooks are globals that outlive a test. SetUp therefore starts
// from an empty panel and window 0, and TearDown puts the hook back and drops the sets.
class ContourPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        SMOOTH = 0;
        clear_data(0);
        clear_contourlabel(0);
        contour_panel = ContourPanel{};
        Plot_contourapply_run = 0;
        saved_shown = shell_hooks.contour_dialog_shown;
        // The default list is written only while this hook reports the dialog as shown. A lambda
        // without captures converts to the plain function pointer the hook needs.
        shell_hooks.contour_dialog_shown = [] { return 1; };
    }
    void TearDown() override
    {
        shell_hooks.contour_dialog_shown = saved_shown;
        clear_data(0);
        clear_contourlabel(0);
        reset_sets();
        contour_panel = ContourPanel{};
    }
    int (*saved_shown)() = nullptr;
};

TEST_F(ContourPanelTest, ApplyRestylesRemovesAndAddsExactly)
{
    ramp_set();
    // The 11 grid columns carry z = 0, 1, ... 10, so a level ending in .5 runs between two columns
    // and never through a grid point: 2.5 lies at x = 0.25.
    contour_panel.levels = "2.5 [Red]\n5.5 [Blue]\n8.5 [Green]\n";
    Plot_contourapply();
    ASSERT_EQ(levels(), (std::vector<float>{2.5f, 5.5f, 8.5f}));
    ContourSet &c = Gfx[setpointer];
    // The slots are copied as numbers because the next Apply rewrites level_curves; comparing with
    // the copies shows whether a curve was kept or traced anew.
    const int c2 = c.level_curves[0], c5 = c.level_curves[1], c8 = c.level_curves[2];
    ASSERT_GE(c2, 0);
    ASSERT_GE(c5, 0);
    ASSERT_GE(c8, 0);
    // A mark of 1 stands for a level traced by this Apply, 0 for one whose curve was kept.
    EXPECT_EQ(DOPL[0], 1);

    // Unchanged text with a new colour: same curves, restyled, marks 0.
    contour_panel.levels = "2.5 [Red]\n5.5 [Black]\n8.5 [Green]\n";
    Plot_contourapply();
    EXPECT_EQ(c.level_curves[0], c2);
    EXPECT_EQ(c.level_curves[1], c5);
    EXPECT_EQ(c.levels[1].color, 3);
    // The set and the drawn curve each hold a colour, and a restyle has to change both or the
    // window would disagree with the text.
    EXPECT_EQ(GRAPH[0].color[c5], 3);
    EXPECT_EQ(DOPL[0], 0);
    EXPECT_EQ(DOPL[2], 0);

    // 5 removed, 6 added (twice): exactly one curve gone, one traced.
    contour_panel.levels = "2.5 [Red]\n8.5 [Green]\n6.5\n6.5\n";
    Plot_contourapply();
    // Kept levels close the gap left by 5.5 and new ones go to the end, so 6.5 follows 8.5. Its
    // second mention adds nothing.
    ASSERT_EQ(levels(), (std::vector<float>{2.5f, 8.5f, 6.5f}));
    EXPECT_EQ(c.level_curves[0], c2);
    // 8.5 moved from index 2 to index 1, and its curve slot has to move with it.
    EXPECT_EQ(c.level_curves[1], c8);
    // The freed slot may be given to the new 6.5 curve at once, so a curve in slot c5 is wrong
    // only if it is not that one.
    EXPECT_FALSE(this_curve_exist(0, c5) && c.level_curves[2] != c5);
    EXPECT_GE(c.level_curves[2], 0);
    EXPECT_EQ(DOPL[0], 0);
    EXPECT_EQ(DOPL[1], 0);
    EXPECT_EQ(DOPL[2], 1);
    // Two kept curves and one new one; a 6.5 traced twice would give 4.
    EXPECT_EQ(get_plotwin_no(0), 3);
    // The text is written back from the set.
    EXPECT_NE(contour_panel.levels.find("Green"), std::string::npos);
}

TEST_F(ContourPanelTest, ApplyWithoutNumbersKeepsLevelsAndEmptyTextClears)
{
    ramp_set();
    contour_panel.levels = "3.5\n7.5\n";
    Plot_contourapply();
    ASSERT_EQ(get_plotwin_no(0), 2);
    // This text is not blank but holds no level, and Apply then leaves set and curves alone. Blank
    // text, tried at the end of this test, removes every curve.
    contour_panel.levels = "no numbers here";
    Plot_contourapply();
    EXPECT_EQ(levels(), (std::vector<float>{3.5f, 7.5f}));
    EXPECT_EQ(get_plotwin_no(0), 2);

    // A window whose curves were cleared gets every level traced again.
    clear_data(0);
    contour_panel.levels = "3.5\n7.5\n";
    Plot_contourapply();
    EXPECT_EQ(get_plotwin_no(0), 2);
    // The set still lists both levels, so a match on the level value alone would keep them; the
    // missing curves are what force the new trace.
    EXPECT_EQ(DOPL[0], 1);
    EXPECT_EQ(DOPL[1], 1);

    contour_panel.levels = " ";
    Plot_contourapply();
    EXPECT_EQ(get_plotwin_no(0), 0);
}

TEST_F(ContourPanelTest, ApplyWhileRunningAndWithoutSetDoesNothing)
{
    ramp_set();
    contour_panel.levels = "3.5\n";
    // The run flag guards against a second Apply starting inside the first: while it is set the
    // call returns before it reads the text.
    Plot_contourapply_run = 1;
    Plot_contourapply();
    EXPECT_EQ(Gfx[setpointer].nlevels, 0);
    Plot_contourapply_run = 0;
    setpointer = -1;
    Plot_contourapply();
    // With no current set there is no Gfx entry to look at, so the window's curve count is checked
    // instead.
    EXPECT_EQ(get_plotwin_no(0), 0);
}

TEST_F(ContourPanelTest, AppendsBeyondTheSetsCapacityAreDropped)
{
    ramp_set();
    // A restored set full of one duplicated level: the text's new level
    // has no room left and the set is not overrun.
    contour_panel.levels = "5.5\n";
    Plot_contourapply();
    ContourSet &c = Gfx[setpointer];
    ASSERT_EQ(c.nlevels, 1);
    // The copies are written straight into the set because Apply merges repeated levels and could
    // not produce them. Slot -1 means that a copy has no curve.
    for (int i = 1; i < ARD_MAXLEVELS; ++i) {
        c.levels[i] = c.levels[0];
        c.level_curves[i] = -1;
    }
    c.nlevels = ARD_MAXLEVELS;
    // 5.5 matches every entry, so nothing is removed to make room, and 6.5 would have to go to
    // index ARD_MAXLEVELS, one past the last.
    contour_panel.levels = "5.5\n6.5\n";
    Plot_contourapply();
    EXPECT_EQ(c.nlevels, ARD_MAXLEVELS);
    for (int i = 0; i < c.nlevels; ++i)
        EXPECT_EQ(c.levels[i].from, 5.5f);
}

TEST_F(ContourPanelTest, DefaultListOverTheZRange)
{
    ramp_set();
    // The range 0..1 gives 11 lines from 0 to 1. The range 3.7..97 gives 9 lines from 10 to 90,
    // all inside the limits, and its first colour is Blue, code 1, not Red.
    struct Case {
        float zmin, zmax;
        size_t lines;
        const char *first, *last;
    } cases[] = {
        {0, 1, 11, "    0.00000  [Red Solid NoMark NoLabel]", "    1.00000  [Plum Solid NoMark NoLabel]"},
        {3.7f, 97, 9, "    10.00000  [Blue Solid NoMark NoLabel]", "    90.00000  [Violet Solid NoMark NoLabel]"},
    };
    for (const Case &k : cases) {
        // Only the set's limits are changed and the grid values stay as they are, so the list is
        // seen to follow Gfx.
        Gfx[setpointer].zmin = k.zmin;
        Gfx[setpointer].zmax = k.zmax;
        fill_text11();
        const std::string &t = contour_panel.levels;
        std::vector<std::string> lines;
        // Only text closed by a newline counts as a line, so a list without its last newline comes
        // out one short.
        for (size_t p = 0, q; (q = t.find('\n', p)) != std::string::npos; p = q + 1)
            lines.push_back(t.substr(p, q - p));
        ASSERT_EQ(lines.size(), k.lines) << t;
        EXPECT_EQ(lines.front(), k.first);
        EXPECT_EQ(lines.back(), k.last);
    }
    // Not while the dialog is hidden.
    shell_hooks.contour_dialog_shown = [] { return 0; };
    contour_panel.levels = "kept";
    fill_text11();
    EXPECT_EQ(contour_panel.levels, "kept");
}

TEST_F(ContourPanelTest, AddIsolines)
{
    ramp_set();
    // The interval field counts levels with both ends included: 3 over 0..10 gives a step of 10 /
    // (3 - 1) = 5. A count of 1 leaves no step to compute and adds nothing. For 0..20 with 5 the
    // levels 15 and 20 fall away.
    struct Case {
        const char *zmin, *zmax, *intervals, *step;
        std::vector<float> want;
    } cases[] = {
        {"0", "10", "3", "", {0, 5, 10}},
        {"0", "10", "", "2.5", {0, 2.5f, 5, 7.5f, 10}},
        {"0", "10", "1", "", {}},
        {"0", "20", "5", "", {0, 5, 10}},   // within the data z range 0..10
    };
    for (const Case &k : cases) {
        contour_panel = ContourPanel{};
        contour_panel.zmin = k.zmin;
        contour_panel.zmax = k.zmax;
        contour_panel.intervals = k.intervals;
        contour_panel.zstep = k.step;
        Plot_contourapplyloop();
        // Cleared first so that the case expecting no levels cannot pick up the count of the case
        // before it.
        NbContours = 0;
        Ard_read_levels(contour_panel.levels.c_str(), Gfx[setpointer]);
        std::vector<float> got;
        for (int i = 0; i < NbContours; ++i) {
            got.push_back(StdGfx[i].from);
            EXPECT_EQ(StdGfx[i].color, i % 13);
        }
        EXPECT_EQ(got, k.want) << k.intervals << " " << k.step;
    }
    // 200 intervals are cut to 100 levels.
    contour_panel = ContourPanel{};
    contour_panel.zmin = "0";
    contour_panel.zmax = "10";
    contour_panel.intervals = "200";
    Plot_contourapplyloop();
    Ard_read_levels(contour_panel.levels.c_str(), Gfx[setpointer]);
    EXPECT_EQ(NbContours, 100);
    // Appends to the existing text, adding its missing newline.
    contour_panel.levels = "7 [Red]";
    // Z Min and Z Max still hold 0 and 10 from the block above, so two levels are added, the first
    // at 0.
    contour_panel.intervals = "2";
    Plot_contourapplyloop();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(contour_panel.levels.rfind("7 [Red]\n    0.00000", 0), 0u);
    // Only Z Min: both Z fields emptied, nothing else.
    contour_panel = ContourPanel{};
    contour_panel.zmin = "1";
    contour_panel.intervals = "3";
    Plot_contourapplyloop();
    EXPECT_EQ(contour_panel.zmin, "");
    EXPECT_EQ(contour_panel.zmax, "");
    EXPECT_EQ(contour_panel.intervals, "3");
    EXPECT_EQ(contour_panel.levels, "");
    // Neither count nor step: those two emptied.
    contour_panel = ContourPanel{};
    contour_panel.zmin = "1";
    contour_panel.zmax = "2";
    // A step that is not a number counts as missing, and the interval field is empty as well.
    contour_panel.zstep = "x";
    Plot_contourapplyloop();
    EXPECT_EQ(contour_panel.zstep, "");
    EXPECT_EQ(contour_panel.zmin, "1");
}

TEST_F(ContourPanelTest, SelectionRestylesWithinAThousandth)
{
    ramp_set();
    contour_panel.levels = "2.5 [Red]\n5.5 [Blue]\n";
    Plot_contourapply();
    ContourSet &c = Gfx[setpointer];
    c.def_color = 4;   // "Green"
    c.def_label = 1;
    // Without a number the selection names no level, so the defaults reach none of them.
    contour_panel.selection = "[Blue]";
    Plot_contourapplyselection();
    EXPECT_EQ(c.levels[1].color, 1);
    EXPECT_FALSE(contour_panel.show_labels);
    // 5.5004 is 0.0004 away from 5.5 and so within the tolerance. The colour comes from the set's
    // default, Green, and not from the [Blue] in the selection.
    contour_panel.selection = "5.5004 [Blue]";
    Plot_contourapplyselection();
    EXPECT_EQ(c.levels[0].color, 0);
    EXPECT_EQ(c.levels[1].color, 4);
    EXPECT_EQ(c.levels[1].label, 1);
    EXPECT_TRUE(contour_panel.show_labels);
}

TEST_F(ContourPanelTest, OptionMenuCodes)
{
    ramp_set();
    ContourSet &c = Gfx[setpointer];
    // The colour callback gets a position counted from 1 and stores one less, with no special case
    // for 99. The label callback below stores its code unchanged.
    Plot_colorcontour(17);
    EXPECT_EQ(c.def_color, 16);
    Plot_colorcontour(99);
    EXPECT_EQ(c.def_color, 98);
    contour_draw_labelone(1);
    EXPECT_EQ(c.def_label, 1);
    contour_draw_labelone(99);
    EXPECT_EQ(c.def_label, 99);
    Set_colorflag(16);
    EXPECT_EQ(contour_menu_shown[0], 3);
    // No menu item has code 55, so the menu stays where the last valid code put it.
    Set_colorflag(55);
    EXPECT_EQ(contour_menu_shown[0], 3);
    Set_markflag(10);
    EXPECT_EQ(contour_menu_shown[2], 11);   // after the "--Filled--" label
    Set_markflag(-1);
    EXPECT_EQ(contour_menu_shown[2], 11);
    Set_labflag(99);
    EXPECT_EQ(contour_menu_shown[3], 2);
    Set_lineflag(98);
    EXPECT_EQ(contour_menu_shown[1], 8);
}

TEST_F(ContourPanelTest, LabelPanel)
{
    ramp_set();
    // A distance of zero or less, and a size that is empty or no number, fall back to 1. A format
    // without a conversion is refused and the previous one stays, so the third case relies on the
    // second having stored %8.2f.
    struct Case {
        const char *dist, *size, *format;
        float want_dist, want_size;
        const char *want_format;
    } cases[] = {
        {"0", "", "%.3g", 1.0f, 1.0f, "%.3g"},
        {"-2", "2", "%8.2f", 1.0f, 2.0f, "%8.2f"},
        {"0.5", "abc", "no conversion", 0.5f, 1.0f, "%8.2f"},
    };
    for (const Case &k : cases) {
        contour_panel.ideal_distance = k.dist;
        contour_panel.size = k.size;
        contour_panel.format = k.format;
        contour_draw_labels();
        EXPECT_EQ(GRAPH[0].clabel_scale, k.want_dist) << k.dist;
        EXPECT_EQ(GRAPH[0].clabel_height, k.want_size) << k.size;
        EXPECT_STREQ(GRAPH[0].clabel_format, k.want_format);
    }
    // 4 + 60 = 64 characters are refused, while the 63 tried next are the most that are accepted.
    contour_panel.format = "%.3g" + std::string(60, ' ');
    contour_draw_labels();
    EXPECT_STREQ(GRAPH[0].clabel_format, "%8.2f");
    contour_panel.format = "%.3g" + std::string(59, ' ');
    contour_draw_labels();
    EXPECT_EQ(std::string(GRAPH[0].clabel_format), contour_panel.format);
    const std::string kept = contour_panel.format;
    contour_panel.format = std::string(100000, 'x');
    contour_draw_labels();
    EXPECT_EQ(std::string(GRAPH[0].clabel_format), kept);
}

TEST_F(ContourPanelTest, SetArrowsAndDelete)
{
    reset_sets();
    Plot_contnextset();
    EXPECT_EQ(setpointer, -1);
    EXPECT_EQ(contour_panel.set_counter, "Empty sets   ");

    // Only the in_use flags are set, as stepping through the sets needs no grid data. Slot 2 stays
    // free and has to be skipped.
    Tria[1].in_use = 1;
    Tria[3].in_use = 1;
    setpointer = 3;
    DOPL[0] = 1;
    Plot_contnextset();
    EXPECT_EQ(setpointer, 1);
    EXPECT_EQ(contour_panel.set_counter, "Set no: 1 of 2\n");
    // The marks belong to the levels of the set just left, so they are cleared when the current
    // set changes.
    EXPECT_EQ(DOPL[0], 0);

    Tria[3].in_use = 0;
    Plot_contnextset();
    EXPECT_EQ(setpointer, 1);

    // Deleting is refused during an Apply, which would otherwise lose the set it is working on.
    Plot_contourapply_run = 1;
    Plot_contdelset();
    EXPECT_EQ(setpointer, 1);
    Plot_contourapply_run = 0;
    Plot_contdelset();
    EXPECT_EQ(setpointer, -1);
    EXPECT_FALSE(contour_panel.set_panel_mapped);
    reset_sets();
}

TEST_F(ContourPanelTest, SmoothingRemovesTheLevelCurves)
{
    ramp_set();
    contour_panel.levels = "3.5\n7.5\n";
    Plot_contourapply();
    ASSERT_EQ(get_plotwin_no(0), 2);
    const std::string text = contour_panel.levels;
    contour_smooth(1);
    EXPECT_EQ(SMOOTH, 1);
    EXPECT_EQ(get_plotwin_no(0), 0);
    EXPECT_EQ(Gfx[setpointer].nlevels, 0);
    // The set loses its levels but the text stays, so the next Apply finds them all new and traces
    // them on the smoothed surface.
    EXPECT_EQ(contour_panel.levels, text);
    Plot_contourapply();
    EXPECT_EQ(get_plotwin_no(0), 2);
    SMOOTH = 0;
}

TEST_F(ContourPanelTest, OverlayItemsAddAndRemoveTheirCurves)
{
    // "Add surface" without a current set: mapping, flag and SEND_DONE only.
    reset_sets();
    xplot_limit(0, 2, 3, 4, 5);
    SEND_DONE[0] = 0;
    // A flag of 0 with curve -1 is the state of an absent overlay, which the removals below have
    // to restore.
    contour_adding[0] = ContourAddings{{0, 0, 0, 0}, {-1, -1, -1, -1}};
    Plot_Plotaddings(1);
    EXPECT_EQ(contour_adding[0].flags[1], 1);
    EXPECT_EQ(SEND_DONE[0], 1);
    EXPECT_EQ(GRAPH[0].xmin, 2.0f);   // the limits stay
    EXPECT_EQ(GRAPH[0].addings.flags[1], 1);
    // Codes 1, 2 and 3 add an overlay; 5, 8 and 9 remove the same three.
    Plot_Plotaddings(5);
    EXPECT_EQ(contour_adding[0].flags[1], 0);
    EXPECT_EQ(GRAPH[0].addings.flags[1], 0);

    // Dots added, then cleared: their curve goes.
    ramp_set();
    Plot_Plotaddings(2);
    const int dots = contour_adding[0].curves[2];
    ASSERT_GE(dots, 0);
    EXPECT_EQ(contour_adding[0].flags[2], 1);
    EXPECT_EQ(get_plotwin_no(0), 1);
    Plot_Plotaddings(8);
    EXPECT_EQ(get_plotwin_no(0), 0);
    EXPECT_EQ(contour_adding[0].flags[2], 0);
    EXPECT_EQ(contour_adding[0].curves[2], -1);

    // Triangles whose slot was meanwhile reused by a level curve: the
    // level curve stays, the overlay is marked absent.
    Plot_Plotaddings(3);
    const int triangles = contour_adding[0].curves[3];
    ASSERT_GE(triangles, 0);
    // Curve type 1 makes the slot look like a level curve, so the removal must check the type and
    // not trust the remembered slot number alone.
    GRAPH[0].curve_type[triangles] = 1;
    Plot_Plotaddings(9);
    EXPECT_TRUE(is_a_curve(triangles, 0));
    EXPECT_EQ(contour_adding[0].flags[3], 0);
    EXPECT_EQ(contour_adding[0].curves[3], -1);
}

TEST(AllBlanks, Cases)
{
    EXPECT_EQ(AllBlanks(nullptr), 1);
    EXPECT_EQ(AllBlanks(""), 1);
    // The last byte lies outside ASCII and is negative where char is signed; it counts as blank
    // like the white space before it.
    EXPECT_EQ(AllBlanks(" \t\n\xc3"), 1);
    EXPECT_EQ(AllBlanks("  x "), 0);
}

}  // namespace
