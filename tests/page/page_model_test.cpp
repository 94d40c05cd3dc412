// The page model: page numbering, the current page rule, the clamp of a
// cell to the paper, the link check and the page code's copy of a plot
// index (the current project's, or another project's read from its index).
#include "page_fixture.h"

#include <cmath>
#include <fstream>

using namespace page_test;

namespace {

// Binary mode keeps each "\n" a single byte, so the index has the exact bytes of the test. The
// stream closes on return, before the file is read, and an existing file is overwritten.
void put_text(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

}  // namespace

class PageModel : public PageTest {};

TEST_F(PageModel, PageNumbersCountPagesNotSlots)
{
    EXPECT_EQ(get_page_no(), 0);
    EXPECT_EQ(get_page_nocur(), 0);
    pagebase[0].id = 1;
    pagebase[2].id = 7;   // any id but 0 is a page
    // Without a current page the number is the total, 2 here. It matches get_page_no for that
    // reason and not because the last page is current.
    currentPageA = -1;
    EXPECT_EQ(get_page_nocur(), get_page_no());
    // Slot 2 is the second page since slot 1 is free, so the number is 2 and not 3.
    currentPageA = 2;
    EXPECT_EQ(get_page_nocur(), 2);
    EXPECT_EQ(get_page_no(), 2);
    Ard_set_page_label();
    EXPECT_EQ(page_dialogs.setting.page_label, "Page number: 2  Total: 2");
}

TEST_F(PageModel, ACurrentPageNamingAFreeSlotCountsAsNone)
{
    pagebase[0].id = 1;
    pagebase[2].id = 1;
    currentPageA = 1;   // as a page file may leave it
    EXPECT_EQ(Ard_current_page(), nullptr);
    EXPECT_EQ(get_page_nocur(), 2);
    EXPECT_EQ(get_cell_no(), 0);
    // A size and a text that would be taken on a valid page. Both calls have to leave the pages as
    // they are, in the free slot as well as in the used ones.
    page_dialogs.setting.width = "5";
    page_dialogs.setting.height = "5";
    Plot_settapply();
    page_dialogs.annotation.text = "x";
    Plot_pageannotextadd();
    // The first cell and the first annotation item are looked at on all pages, so a write that
    // went to the wrong page is caught too. 255 is the kind of an item not in use.
    for (const PageLayout &p : pagebase) {
        EXPECT_EQ(p.cell[0].width, 0);
        EXPECT_EQ(p.item[0].kind, 255);
    }
    EXPECT_FALSE(exists(project_file("PageSetting")));
    EXPECT_FALSE(exists(project_file("PageAnnotations")));
    // The page arrows go on from the slot named.
    Plot_pagesetnextps(1);
    EXPECT_EQ(currentPageA, 2);
}

TEST_F(PageModel, CellsAreClampedToThePaperOfTheCurrentPage)
{
    // Position comes first, then size, measured from the corrected position on a 21 by 29.7 paper.
    // In the first case x = 25 lies off the paper and becomes 0, the width -1 becomes the whole
    // 21, and the height 40 is cut to 29.7 - 5 = 24.7. Landscape swaps the sides, so x = 25 stays,
    // the width is 29.7 - 25 = 4.7 and the height 21 - 5 = 16.
    struct Case {
        int landscape;
        float in[4];
        float out[4];
    } cases[] = {
        {0, {25, 5, -1, 40}, {0, 5, 21, 24.7f}},
        {1, {25, 5, -1, 40}, {25, 5, 4.7f, 16}},
        {0, {2, -3, 10, 10}, {2, 0, 10, 10}},
        {0, {2, 3, 30, -5}, {2, 3, 19, 26.7f}},
        {1, {-1, 30, 5, 5}, {0, 0, 5, 5}},
    };
    PageLayout &p = page_at(0);
    for (const Case &c : cases) {
        p.landscape = c.landscape;
        // Ard_test changes its arguments in place, so it works on a copy and the message can still
        // print the input.
        float v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        Ard_test(&v[0], &v[1], &v[2], &v[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], c.out[i], 1e-4) << "landscape " << c.landscape << " input " << c.in[0] << ","
                                              << c.in[1] << "," << c.in[2] << "," << c.in[3] << " value " << i;
    }
    // A NaN stays as it is.
    float x = NAN, y = 1, w = 2, h = 3;
    // Comparisons with a NaN are false, so range checks do not catch it. The other values must
    // come through unharmed.
    Ard_test(&x, &y, &w, &h);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_FLOAT_EQ(y, 1);
    // The paper is the one of the paper record.
    shell_hooks.paper_size = [](float *width, float *height) {
        *width = 29.7f;
        *height = 42.0f;
    };
    // In portrait the sides are not swapped. From the corner 0,0 a negative size fills the sheet,
    // so the results are the two sides the hook gave.
    p.landscape = 0;
    float a = 0, b = 0, cw = -1, ch = -1;
    Ard_test(&a, &b, &cw, &ch);
    EXPECT_FLOAT_EQ(cw, 29.7f);
    EXPECT_FLOAT_EQ(ch, 42.0f);
}

TEST_F(PageModel, LinkCheckAndIconsFollowTheSavedPlotFile)
{
    save_plots("MyFirst.prj/", 1);
    // One plot was saved, so only PlotFile000 exists. A null link counts as missing, like a name
    // without a file.
    EXPECT_EQ(PlotCheckGraset("MyFirst.prj/PlotFile000"), 1);
    EXPECT_EQ(PlotCheckGraset("MyFirst.prj/PlotFile001"), 0);
    EXPECT_EQ(PlotCheckGraset(nullptr), 0);

    PageLayout &p = page_at(0);
    p.cell[0] = PageCell{0, 1, 1, 5, 5, strdup("MyFirst.prj/PlotFile000")};
    p.cell[1] = PageCell{0, 1, 1, 5, 5, strdup("MyFirst.prj/PlotFile001")};   // file gone
    p.cell[2] = PageCell{0, 1, 1, -5, 5, strdup("MyFirst.prj/PlotFile000")};  // width below 0
    load_cellicon(0);
    EXPECT_GT(CellIcon[0].width, 0);
    EXPECT_NE(CellIcon[0].pixels, nullptr);
    // Cell 1 has a link without a file and cell 2 a file but a negative width; either is enough to
    // leave the icon empty.
    for (int c = 1; c < 3; ++c) {
        EXPECT_EQ(CellIcon[c].width, 0) << c;
        EXPECT_EQ(CellIcon[c].pixels, nullptr) << c;
    }
    // A missing file keeps the link but shows none.
    sell_cellnb = 1;
    Plot_filllabel54();
    // The label is filled with blanks, not made empty.
    EXPECT_EQ(page_dialogs.setting.link_label, std::string(53, ' '));
    EXPECT_STREQ(p.cell[1].plot, "MyFirst.prj/PlotFile001");
    // Slot 0 and cell 0 are both shown as number 1.
    sell_cellnb = 0;
    Plot_filllabel54();
    EXPECT_EQ(page_dialogs.setting.link_label, "Page nr: 1 Cell nr: 1 PLink: MyFirst.prj/PlotFile000");
}

TEST_F(PageModel, TheCurrentProjectsIndexIsCopied)
{
    save_plots("MyFirst.prj/", 2);
    // Changed in memory only. The saved index does not have the 3, so finding it in the copy shows
    // that the current project is copied from BASE and not read from its file.
    BASE.index.links[1] = 3;
    Plot_fillsavefilelist();
    Load_BASELOC();
    EXPECT_STREQ(BASELOC.name, "MyFirst.prj/");
    ASSERT_EQ(BASELOC.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(BASELOC.lines[i], BASE.lines[i]);
        // Same text at another address: the strings are duplicated. With shared pointers,
        // resetting BASE below would leave the copy with strings that are gone.
        EXPECT_NE(BASELOC.lines[i], BASE.lines[i]);
        EXPECT_STREQ(BASELOC.index.title[i], BASE.index.title[i]);
        EXPECT_NE(BASELOC.index.title[i], BASE.index.title[i]);
        EXPECT_EQ(BASELOC.index.number[i], i);
        EXPECT_EQ(BASELOC.index.size[i], BASE.index.size[i]);
    }
    EXPECT_EQ(BASELOC.index.links[1], 3);
    EXPECT_EQ(BASELOC.index.title[2], nullptr);
    // A copy: the project's own index can change under it.
    Plot_resetsavetable();
    EXPECT_STREQ(BASELOC.index.title[1], "plot 1");
}

TEST_F(PageModel, AnotherProjectOf99PlotsListsItsFirst98)
{
    save_plots("Other.prj/", 99);
    testing::internal::CaptureStdout();
    ASSERT_EQ(PlotGraReadTabLoc("Other.prj/"), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("!!!TOO MANY SAVED CURVES!!!"), std::string::npos) << out;
    EXPECT_STREQ(BASELOC.name, "Other.prj/");
    // 98 plots and the notice in the last place make 99, which happens to equal the number of
    // plots saved.
    ASSERT_EQ(BASELOC.count, 99);
    EXPECT_EQ(std::string(BASELOC.lines[97]).substr(0, 3), "097");
    EXPECT_NE(std::string(BASELOC.lines[97]).find("): plot 97"), std::string::npos);
    EXPECT_STREQ(BASELOC.lines[98], "TOO MANY SAVED CURVES");
    EXPECT_EQ(BASELOC.lines[99], nullptr);
    // Only the display line gives way to the notice; the index still holds the title of the 99th
    // plot.
    EXPECT_STREQ(BASELOC.index.title[98], "plot 98");
}

TEST_F(PageModel, UnreadableOrDamagedIndexesOfAnotherProject)
{
    // Made without plot files, so that a bad index alone is seen not to call for a recovery.
    make_project("Other.prj/");
    const std::string index = base + "Other.prj/PlotMainList";
    // An entry is a line with number, size, links and title length, followed by the title on its
    // own line. 105 of them are more than the 100 places of the index.
    std::string entries;
    for (int i = 0; i < 105; ++i)
        entries += "   " + std::to_string(i) + "       100    0    2\nt" + std::to_string(i % 10) + "\n";
    // Reading stops at the first bad entry and keeps the ones before it, so a damaged second entry
    // leaves 1. A title of length 0 is a good entry and counts. The result is 0 only where no
    // entry could be read.
    struct Case {
        const char *what;
        std::string text;
        bool present;       // false: no index at all
        int result;
        int entries;
    } cases[] = {
        {"missing index", "", false, 0, 0},
        {"no count", "NbPlotFiles:\n", true, 0, 0},
        {"negative count", "NbPlotFiles:   -1\n", true, 0, 0},
        {"three entries", "NbPlotFiles:    3\n 1 10 0 1\na\n 2 20 1 2\nbb\n 5 30 0 0\n\n", true, 1, 3},
        {"negative title length", "NbPlotFiles:    3\n 1 10 0 1\na\n 2 20 0 -4\nbb\n 5 30 0 1\nc\n", true, 1, 1},
        {"title past the end", "NbPlotFiles:    2\n 1 10 0 1\na\n 2 20 0 4000\nbb\n", true, 1, 1},
        {"105 entries", "NbPlotFiles:  105\n" + entries, true, 1, 100},
        {"a line cut short", "NbPlotFiles:    2\n 1 10 0 1\na\n 2 20\n", true, 1, 1},
    };
    int recoveries = 0;
    // The hook lambda captures nothing, so it reaches the local counter through this static
    // pointer, which is set again at each run of the test.
    static int *count = nullptr;
    count = &recoveries;
    shell_hooks.open_recovery = [](const char *, const char *) { ++*count; };
    for (const Case &c : cases) {
        std::remove(index.c_str());
        if (c.present)
            put_text(index, c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(PlotGraReadTabLoc("Other.prj/"), c.result) << c.what;
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(BASELOC.name, "Other.prj/") << c.what;
        int n = 0;
        // A null title ends the entries, but a full index has none, so the bound of 100 is needed.
        // Since the cases share BASELOC, the count would also show titles left over from the case
        // before.
        while (n < 100 && BASELOC.index.title[n])
            ++n;
        EXPECT_EQ(n, c.entries) << c.what;
        // Three entries give 3 + 0 = 3 lines; 100 give 98 + 1 = 99, the last being the notice.
        EXPECT_EQ(BASELOC.count, std::min(c.entries, 98) + (c.entries >= 98)) << c.what;
    }
    // No plot file is there: nothing to recover from.
    EXPECT_EQ(recoveries, 0);
    // The three entries in order, with their numbers, sizes and links.
    put_text(index, "NbPlotFiles:    3\n 1 10 0 1\na\n 2 20 1 2\nbb\n 5 30 0 0\n\n");
    // The number shown is the stored one, so the third line starts with 005. Links appear only
    // when there are some, and an empty title leaves nothing after the colon, not even a blank.
    ASSERT_EQ(PlotGraReadTabLoc("Other.prj/"), 1);
    EXPECT_STREQ(BASELOC.lines[0], "001         (      10): a");
    EXPECT_STREQ(BASELOC.lines[1], "002 lks: 1  (      20): bb");
    EXPECT_STREQ(BASELOC.lines[2], "005         (      30):");
}

TEST_F(PageModel, ACorruptedIndexOpensTheRecoveryDialogAndIsStillRead)
{
    save_plots("Other.prj/", 2);
    // The index now lists one plot while two plot files are in the directory. That mismatch calls
    // for the recovery, yet the entry that is there must still be read.
    put_text(base + "Other.prj/PlotMainList", "NbPlotFiles:    1\n 0 10 0 1\na\n");
    static std::string recovered;
    recovered.clear();
    shell_hooks.open_recovery = [](const char *dir, const char *project) {
        recovered = std::string(dir) + "|" + project;
    };
    ASSERT_EQ(PlotGraReadTabLoc("Other.prj/"), 1);
    // The bar joins both arguments, so one comparison checks the directory, with its closing "/",
    // and the project.
    EXPECT_EQ(recovered, base + "|Other.prj/");
    EXPECT_EQ(BASELOC.count, 1);
    EXPECT_STREQ(BASELOC.index.title[0], "a");
}
