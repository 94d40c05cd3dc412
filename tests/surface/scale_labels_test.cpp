// Colour-scale label records: a list parsed into a window's record keeps
// at most 256 entries, a later list replaces (and frees) the texts of the
// entries it stores again, and the resets free everything once.
#include <gtest/gtest.h>

#include "draw/graph.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The parser takes a writable char pointer, so the text goes into a local buffer with its own
// terminator. That buffer is gone on return, yet the tests read the texts afterwards, so the
// record must hold its own copies.
int parse(ColourScaleLabels &l, const std::string &text)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    return Plot_annalzlvalues(&l, buf.data());
}

class ScaleLabelsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // GRAPH is global, so whatever a test leaves in window 2 would reach the next one; both
        // records are cleared, whichever of them the test filled.
        clear_color_lab(2);
        clear_colorbox_lab(2);
    }
};

TEST_F(ScaleLabelsTest, KeepsTheFirst256EntriesOfALongerList)
{
    // The text runs 0 "l0" 1 "l1" and so on. Each value equals its index, so finding 255 and
    // "l255" in the last slot shows that the tail was dropped, not the start.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + " \"l" + std::to_string(i) + "\" ";
    ColourScaleLabels &l = GRAPH[2].bar_labels;
    EXPECT_EQ(parse(l, text), 256);
    EXPECT_EQ(l.count, 256);
    EXPECT_EQ(l.values[255], 255.0f);
    EXPECT_STREQ(l.texts[255], "l255");
}

TEST_F(ScaleLabelsTest, ShorterListReplacesTextsAndFreesThoseItTurnsIntoNumbers)
{
    ColourScaleLabels &l = GRAPH[2].box_labels;
    ASSERT_EQ(parse(l, "1 \"a\" 2 \"b\" 3 \"c\""), 3);
    // Entry 0 is a value with a text, entry 1 is the pair 6 7. The pair counts as one entry, hence
    // 2, and its second number goes to values2 while the old text "b" gives way to null.
    ASSERT_EQ(parse(l, "5 \"x\" 6 7"), 2);
    EXPECT_STREQ(l.texts[0], "x");
    EXPECT_EQ(l.texts[1], nullptr);
    EXPECT_EQ(l.values2[1], 7.0f);
    EXPECT_STREQ(l.texts[2], "c") << "a slot beyond the count keeps its text until reused or reset";
}

TEST_F(ScaleLabelsTest, ResetRestoresStartValuesAndLeavesANeverFilledListAlone)
{
    GraphWindow &g = GRAPH[2];
    // Both values differ from the start values 3 and 0, so a reset that wrongly ran here would
    // show.
    g.bar_labels.color_label = 7;
    g.bar_labels.shown = 1;
    clear_color_lab(2);
    EXPECT_EQ(g.bar_labels.color_label, 7) << "a list without arrays is not touched";
    EXPECT_EQ(g.bar_labels.shown, 1);

    // One number pair is enough to give the record its arrays, so the next clear_color_lab does
    // the full reset.
    parse(g.bar_labels, "1 2");
    Ard_scale_set_format(&g.bar_labels, std::string(100, 'f').c_str());
    EXPECT_EQ(std::strlen(g.bar_labels.format), 63u);
    g.bar_labels.position = 1;
    clear_color_lab(2);
    EXPECT_EQ(g.bar_labels.values, nullptr);
    EXPECT_EQ(g.bar_labels.texts, nullptr);
    EXPECT_EQ(g.bar_labels.format, nullptr);
    EXPECT_EQ(g.bar_labels.count, 0);
    EXPECT_EQ(g.bar_labels.shown, 0);
    EXPECT_EQ(g.bar_labels.color_label, 3);
    EXPECT_EQ(g.bar_labels.position, 0);
    EXPECT_EQ(g.bar_labels.size_label, 1.0f);
    // TearDown skips a list without arrays, so these fields are put back by hand; otherwise a
    // failed expectation above could leak into later tests.
    g.bar_labels.color_label = 3;
    g.bar_labels.shown = 0;
}

}  // namespace
