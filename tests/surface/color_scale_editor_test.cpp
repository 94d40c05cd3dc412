// The colour-scale editors on their field records: default entries over the
// window's surface range, the list as shown, and "Redraw" storing height,
// format, list, side and ticks into the window's list (the boxed scale's
// values clamped into its range, the bar's not).
#include "surface_fixture.h"

#include "draw/colour_scales.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "surface/color_scale_editor.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace surface_test;

namespace {

// Drives the two editors without a display: a test sets up ranges in the window's globals, fills
// box_editor or bar_editor as a user would, calls an apply function and reads back both the record
// and the window's labels. color_labbox_init and Plot_applycolledrep serve the boxed scale,
// color_lab_init and Plot_applycollabrep the bar. All of this state is global, so the fixture
// clears it before and after each test. A test that redraws marks the scale as placed first.
constexpr int kWin = 3;

// Copies the entries so that they compare by content; labels that have no array yet count as an
// empty list.
std::vector<float> values(const ColourScaleLabels &l)
{
    return l.values ? std::vector<float>(l.values, l.values + l.count) : std::vector<float>{};
}

class ColourScaleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(kWin);
        reset();
    }
    void TearDown() override
    {
        // The globals outlive the fixture, so ranges, labels and sets left here would reach
        // whichever test runs next in this program.
        reset();
        reset_sets();
    }
    void reset()
    {
        clear_color_lab(kWin);
        clear_colorbox_lab(kWin);
        GraphWindow &g = GRAPH[kWin];
        // Equal ends of 0 stand for "no range": with all of them cleared and no set, the editors
        // fall back to 0..256.
        g.stretch_min = g.stretch_max = 0;
        g.mapping.zmin = g.mapping.zmax = 0;
        g.bar = ColourScalePlacement{};
        g.box = ColourScalePlacement{};
        RealComputedSurface[kWin].mapped_low = RealComputedSurface[kWin].mapped_high = 0;
        box_editor = ColourScaleEditor{};
        bar_editor = ColourScaleEditor{};
    }
    // Static, so that the captureless lambdas in the case table, kept as plain function pointers,
    // can call it.
    static void mapped(float low, float high)
    {
        RealComputedSurface[kWin].mapped_low = low;
        RealComputedSurface[kWin].mapped_high = high;
    }
    // The scale counts as placed, so "Redraw" only redraws.
    static void placed(ColourScalePlacement &p)
    {
        // Differing x1 and x2 mark a placed scale; a forgotten placement has them equal.
        p.x1 = 0.1f;
        p.x2 = 0.2f;
    }
};

TEST_F(ColourScaleEditorTest, DefaultEntriesFollowTheFirstRangeFound)
{
    GraphWindow &g = GRAPH[kWin];
    EXPECT_EQ(color_labbox_init(), 3) << "no range and no set: 0..256";
    EXPECT_EQ(values(g.box_labels), (std::vector<float>{0, 100, 200}));
    EXPECT_EQ(values(g.box_labels), std::vector<float>(g.box_labels.values2, g.box_labels.values2 + 3));

    struct Case {
        const char *what;
        void (*setup)();
        std::vector<float> box, bar;
    } cases[] = {
        {"mapped range", [] { mapped(0, 37); }, {0, 10, 20, 30}, {0, 10, 20, 30}},
        {"stretch range", [] { GRAPH[kWin].stretch_min = -5, GRAPH[kWin].stretch_max = 5; }, {-4, -2, 0, 2, 4},
         {-4, -2, 0, 2, 4}},
        // The mapping's range is the bar editor's alone; the boxed editor
        // goes on to 0..256.
        {"mapping range", [] { GRAPH[kWin].mapping.zmin = 10, GRAPH[kWin].mapping.zmax = 60; }, {0, 100, 200},
         {10, 20, 30, 40, 50, 60}},
    };
    // The expected entries are the multiples of a round step inside the range: -5..5 gives -4 to 4
    // by 2, and 10..60 includes its ends only because both are multiples of 10.
    for (const Case &k : cases) {
        // Without this the range of one case would still be set in the next and could be found
        // first.
        reset();
        k.setup();
        color_labbox_init();
        color_lab_init();
        EXPECT_EQ(values(g.box_labels), k.box) << k.what;
        EXPECT_EQ(values(g.bar_labels), k.bar) << k.what;
    }

    reset();
    ASSERT_TRUE(grid_set(5, 5, [](double x, double) { return 2.5 * x; }));
    // Written in by hand, so the expected 0, 1, 2 rest on 0..2.5 whatever range the read stored.
    Gfx[setpointer].zmin = 0;
    Gfx[setpointer].zmax = 2.5;
    // The read gave the window its own ranges: none of them is left.
    Ard_set_current_window(kWin);
    clear_colorbox_lab(kWin);
    // The mapping's range may stay as the read left it, since the boxed editor does not look at
    // it.
    g.stretch_min = g.stretch_max = 0;
    mapped(0, 0);
    color_labbox_init();
    EXPECT_EQ(values(g.box_labels), (std::vector<float>{0, 1, 2}))
        << "the current set's z range";
}

TEST_F(ColourScaleEditorTest, ReopeningKeepsTheListUntilTheMappedRangeChanges)
{
    GraphWindow &g = GRAPH[kWin];
    mapped(0, 37);
    placed(g.box);
    color_labbox_init();
    box_editor.list = "5 \"five\" 15 \"fifteen\"";
    box_editor.height = "1";
    Plot_applycolledrep();
    // Stops the test here when entries are missing, because the texts of slots 0 and 1 are read
    // below.
    ASSERT_EQ(g.box_labels.count, 2);
    EXPECT_EQ(color_labbox_init(), 2) << "same range: the user's list stays";
    EXPECT_STREQ(g.box_labels.texts[0], "five");

    // The change from 0..37 to 0..9 rebuilds the values but not the texts, so "five", typed for 5,
    // now stands at 0.
    mapped(0, 9);
    EXPECT_EQ(color_labbox_init(), 5);
    EXPECT_EQ(values(g.box_labels), (std::vector<float>{0, 2, 4, 6, 8}));
    EXPECT_STREQ(g.box_labels.texts[0], "five") << "the new values keep the slot's text";
    EXPECT_STREQ(g.box_labels.texts[1], "fifteen");
}

TEST_F(ColourScaleEditorTest, RedrawStoresTheFieldsAndShowsTheListAsParsed)
{
    GraphWindow &g = GRAPH[kWin];
    mapped(0, 100);
    placed(g.box);
    placed(g.bar);
    struct Case {
        const char *height, *shown;
    } heights[] = {{"25", "1.000000"}, {"0", "0.000000"}, {"-1", "1.000000"}, {"abc", "1.000000"},
                   {"nan", "1.000000"}, {"2.5", "2.500000"}};
    // The order matters: "-1" follows "0" and still shows 1, so a refused height goes to the
    // default and not back to the previous one. 25 is refused as well, while 2.5 is kept.
    for (const Case &k : heights) {
        box_editor.height = k.height;
        Plot_applycolledrep();
        EXPECT_EQ(box_editor.height, k.shown) << k.height;
    }

    box_editor.list = "10 \"low\"\n250 7 \t abc 20 20\n-3";
    // Only the label column follows the format: 7 shows as 7.00, while the position before it
    // keeps six decimals.
    box_editor.format = "%.2f";
    box_editor.up_left = true;
    box_editor.no_ticks = true;
    Plot_applycolledrep();
    EXPECT_EQ(g.box_labels.shown, 1);
    EXPECT_EQ(g.box_labels.position, 1);
    EXPECT_EQ(g.box.NoTick, 1);
    // The stored range is the mapped one, and its ends are what the list's positions are clamped
    // to.
    EXPECT_EQ(g.box_labels.range_min, 0);
    EXPECT_EQ(g.box_labels.range_max, 100);
    // 250 is above the range and shows as its maximum; -3 as its minimum;
    // the word abc is no number and is skipped; a value alone is its own
    // label value.
    EXPECT_EQ(box_editor.list,
              "10.000000 \t \"low\"\n100.000000 \t 7.00\n20.000000 \t 20.00\n0.000000 \t -3.00\n");

    // The bar keeps a value beyond its range, and shows both numbers with
    // six decimals whatever the format.
    bar_editor.list = "10 10.5 500 \"far\"";
    bar_editor.format = "%.0f";
    bar_editor.height = "1";
    Plot_applycollabrep();
    EXPECT_EQ(bar_editor.list, "10.000000 \t 10.500000\n500.000000 \t \"far\"\n");
    EXPECT_EQ(g.bar_labels.shown, 1);
}

TEST_F(ColourScaleEditorTest, FormatsThatCannotBeUsedStayButLabelsUseTheDefault)
{
    GraphWindow &g = GRAPH[kWin];
    placed(g.box);
    placed(g.bar);
    const std::string long_format = "%.2f" + std::string(60, 'x');   // 64 characters
    struct Case {
        std::string typed, box_shows;
        const char *used;
    } cases[] = {
        {"abc", "%.1f", "%.1f"},
        {"%.3g", "%.3g", "%.3g"},
        {long_format, "%.1f", "%.1f"},
        {"%.2f" + std::string(59, 'x'), "%.1f", "%.1f"},   // 63 characters: longer than a label format
    };
    // There is no reset between cases: the long format comes after the usable "%.3g" and must give
    // "%.1f", which shows that the fallback is the default and not the last good format.
    for (const Case &k : cases) {
        bar_editor.format = k.typed;
        box_editor.format = k.typed;
        Plot_applycollabrep();
        Plot_applycolledrep();
        EXPECT_EQ(bar_editor.format, k.typed) << "the bar's editor shows the text as typed";
        EXPECT_STREQ(g.bar_labels.format, k.typed.c_str());
        EXPECT_EQ(box_editor.format, k.box_shows) << "the boxed scale's editor shows the format in use";
        // A text of 63 characters would fit here with its terminator, yet the default is expected
        // for it, so the limit on label formats is lower than this buffer's size.
        char used[64];
        Ard_scale_label_format(g.bar_labels, used);
        EXPECT_STREQ(used, k.used) << k.typed;
    }
}

TEST_F(ColourScaleEditorTest, ALongListIsReadWholeAndKeeps256Entries)
{
    GraphWindow &g = GRAPH[kWin];
    placed(g.bar);
    std::string list;
    // The fraction .125 is exact in binary, so 255.125 comes back as 255.125000 with no rounding.
    for (int i = 0; i < 300; ++i)
        list += std::to_string(i) + ".125 \"label number " + std::to_string(i) + "\"\n";
    // Entry 255 ends 6692 characters into the list, so a reader that stopped at 4096 could not
    // reach the 256 entries expected below.
    ASSERT_GT(list.size(), 4096u);
    bar_editor.list = list;
    Plot_applycollabrep();
    ASSERT_EQ(g.bar_labels.count, 256);
    EXPECT_STREQ(g.bar_labels.texts[255], "label number 255");
    EXPECT_NE(bar_editor.list.find("255.125000 \t \"label number 255\"\n"), std::string::npos);
    EXPECT_EQ(bar_editor.list.find("256.125"), std::string::npos);
}

TEST_F(ColourScaleEditorTest, ApplyForgetsThePlacementAndColourItemsStoreCodeMinusOne)
{
    GraphWindow &g = GRAPH[kWin];
    placed(g.box);
    placed(g.bar);
    Plot_applycolled();
    Plot_applycollab();
    EXPECT_EQ(g.box.x1, g.box.x2) << "without a display no new rectangle is dragged";
    EXPECT_EQ(g.bar.x1, g.bar.x2);

    // Item codes count from 1 and color_label from 0, so 17 is stored as 16 and 1 as 0. Here the
    // suffix 2 means the boxed scale.
    Plot_colorcontourlab2(17);   // "White"
    Plot_colorcontourlab(1);     // "Red"
    EXPECT_EQ(g.box_labels.color_label, 16);
    EXPECT_EQ(g.bar_labels.color_label, 0);
}

TEST_F(ColourScaleEditorTest, OpeningGivesAMissingFormatTheDefaultAndRefillsOnlyAShownEditor)
{
    GraphWindow &g = GRAPH[kWin];
    // The argument 1 picks the boxed scale; the bar's format stays null, as the reset left it.
    Ard_scale_editor_format(1);
    ASSERT_NE(g.box_labels.format, nullptr);
    EXPECT_STREQ(g.box_labels.format, "%.1f");
    EXPECT_EQ(g.bar_labels.format, nullptr);

    color_lab_init();
    bar_editor.list = "typed";
    // Despite its suffix, this one refills the bar's editor.
    draw_labels_panel2();
    EXPECT_EQ(bar_editor.list, "typed") << "not shown: nothing refilled";
    bar_editor.shown = true;
    draw_labels_panel2();
    // Once shown, the editor is refilled from the window's stored entries, the defaults for
    // 0..256, and the typed text is lost.
    EXPECT_EQ(bar_editor.list, "0.000000 \t 0.000000\n100.000000 \t 100.000000\n200.000000 \t 200.000000\n");
}

}  // namespace
