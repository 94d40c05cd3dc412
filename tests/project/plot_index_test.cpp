// The plot index file and its display lines.
#include "project_fixture.h"

using namespace project_test;

// Exercises the saved-plot index through its three forms: the table in BASE.index, the
// PlotMainList file, and the display lines in BASE.lines. Tests fill table slots, write or parse
// the text form and compare it literally. The display lines don't follow the table by themselves,
// so a test that changes an entry calls Plot_fillsavefilelist before reading them again. Titles
// are heap strings owned by the table, and whoever fills or empties a slot has to free them.
class PlotIndex : public ProjectTest {
protected:
    // Frees the slot's earlier title before storing a fresh copy, so a slot can be refilled.
    // Number and links are narrowed to 16 bits, while size stays a full int.
    void put(int i, int number, int size, int links, const char *title)
    {
        BASE.index.number[i] = static_cast<int16_t>(number);
        BASE.index.size[i] = size;
        BASE.index.links[i] = static_cast<int16_t>(links);
        std::free(BASE.index.title[i]);
        BASE.index.title[i] = strdup(title);
    }
};

TEST_F(PlotIndex, EntryBytesAndDisplayLine)
{
    put(0, 0, 23827, 0, "Title");
    ASSERT_TRUE(WriteMainList(BASE.index, Plot_project_dir()));
    // The number line has widths 4, 10, 5 and 5: number, size, links and the title's length, here
    // 5 for "Title".
    EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    1\n   0     23827    0    5\nTitle\n");
    Plot_fillsavefilelist();
    ASSERT_EQ(BASE.display_lines, 1);
    EXPECT_STREQ(BASE.lines[0], "000         (   23827): Title");
    BASE.index.links[0] = 1;
    Plot_fillsavefilelist();
    // The link text fills the nine columns that are blank without links, so the size stays
    // aligned.
    EXPECT_STREQ(BASE.lines[0], "000 lks: 1  (   23827): Title");
}

TEST_F(PlotIndex, FreedEntriesArePackedAndTrailingBlanksKeptInTheFile)
{
    put(0, 1, 10, 0, "a");
    put(1, 2, 20, 0, "b");
    put(2, 3, 30, 2, "c  ");
    // A null title marks a free slot. Writing skips it, so "c  " moves from slot 2 to slot 1 with
    // its number and links.
    std::free(BASE.index.title[1]);
    BASE.index.title[1] = nullptr;
    ASSERT_TRUE(WriteMainList(BASE.index, Plot_project_dir()));
    // No page files: 0, the index read all the same.
    ASSERT_EQ(PlotGraReadTab(1), 0);
    EXPECT_STREQ(BASE.index.title[0], "a");
    EXPECT_STREQ(BASE.index.title[1], "c  ");
    EXPECT_EQ(BASE.index.number[1], 3);
    EXPECT_EQ(BASE.index.links[1], 2);
    EXPECT_EQ(BASE.index.title[2], nullptr);
    // The two trailing blanks survive in the table but are cut from the display line.
    EXPECT_STREQ(BASE.lines[1], "003 lks: 2  (      30): c");
}

TEST_F(PlotIndex, NinetyNineEntriesShowNinetyEightAndTheWarning)
{
    for (int i = 0; i < 99; ++i)
        put(i, i, 1, 0, "t");
    ::testing::internal::CaptureStdout();
    Plot_fillsavefilelist();
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("!!!TOO MANY SAVED CURVES!!!"), std::string::npos);
    // Entries 0 to 97 keep their lines; the 99th line is the warning instead of entry 98.
    ASSERT_EQ(BASE.display_lines, 99);
    EXPECT_STREQ(BASE.lines[97], "097         (       1): t");
    EXPECT_STREQ(BASE.lines[98], "TOO MANY SAVED CURVES");
}

// Parses into a local table, so neither the project fixture nor BASE is needed. A result of 1 can
// go with no entries.
TEST(PlotIndexText, ReaderCases)
{
    struct Case {
        std::string text;
        int result;
        int entries;
    } cases[] = {
        {"NbPlotFiles:    0\n", 1, 0},
        {"NbPlotFiles:    5\n   1   10    0    3\nabc\n   2   20    0    0\n\n", 1, 2},   // count not compared
        {"NbPlotFiles:\n", 0, 0},                                                      // no count
        {"", 0, 0},
        {"NbPlotFiles: 1\n   1   10    0  500\nabc\n", 0, 0},                           // title past the end
        {"NbPlotFiles: 1\n   1   10    0   -3\nabc\n", 0, 0},
        {"NbPlotFiles: 1\n   1   10 junk\nabc\n", 0, 0},
        {"NbPlotFiles: 1\n   1   10    0    3", 1, 0},                                  // ends on the number line
    };
    for (const Case &c : cases) {
        PlotIndexTable t{};
        EXPECT_EQ(Plot_parse_index(c.text.data(), c.text.size(), t), c.result) << c.text;
        int n = 0;
        for (char *title : t.title)
            n += title != nullptr;
        EXPECT_EQ(n, c.entries) << c.text;
        // Frees whatever was stored, also after a result of 0; free accepts the null slots.
        for (char *title : t.title)
            std::free(title);
    }
    // One entry more than the table takes: the result is 0, yet slot 99 is still filled.
    std::string many = "NbPlotFiles: 101\n";
    for (int i = 0; i < 101; ++i)
        many += "1 1 0 1\nx\n";
    PlotIndexTable t{};
    EXPECT_EQ(Plot_parse_index(many.data(), many.size(), t), 0);
    EXPECT_STREQ(t.title[99], "x");
    for (char *title : t.title)
        std::free(title);
}
