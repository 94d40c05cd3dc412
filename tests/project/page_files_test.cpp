// The page files of a project: "PageSetting", "PageAnnotations" and
// "PaperSize", written and read back through PlotGraReadTab.
#include "project_fixture.h"

#include "page/page_base.h"
#include "project/page_files.h"

#include <cstring>

using namespace project_test;

namespace {

// Builds page layouts in the global pagebase table, checks the text they are saved as, then writes
// the files, clears the table and loads them again. PlotGraReadTab refills pagebase and
// currentPageA and passes the paper size to a shell hook, which the fixture redirects into its own
// array. Other tests hand the reader small literal files through put_text to pin down defaults,
// cut records and counts too large for the tables. Since pagebase and currentPageA are global, a
// test must clear them between saving and loading, or it would only see its own values again.
void put_text(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

}  // namespace

class PageFiles : public ProjectTest {
protected:
    float paper[3] = {0, 0, 0};
    // The hook is assigned a lambda without captures, which has no this, so it reaches the running
    // test through this pointer. SetUp must set it before a read can call the hook.
    static PageFiles *self;

    void SetUp() override
    {
        ProjectTest::SetUp();
        Ard_reset_pages();
        currentPageA = -1;
        self = this;
        shell_hooks.set_custom_paper = [](const float v[3]) { std::memcpy(self->paper, v, sizeof self->paper); };
    }
    void TearDown() override
    {
        Ard_reset_pages();
        ProjectTest::TearDown();
    }
};
PageFiles *PageFiles::self = nullptr;

TEST_F(PageFiles, OnePageWithTwoCellsAndALinkedPlot)
{
    PageLayout &p = pagebase[0];
    p.id = 1;
    p.cell[0] = PageCell{2, 1, 2, 8, 6, strdup("MyFirst.prj/PlotFile003")};
    p.cell[3] = PageCell{1, 10, 2, 8.5f, 6.25f, nullptr};
    p.cell[5] = PageCell{0, 1, 1, 0, 5, nullptr};   // width 0: not in use
    currentPageA = 0;
    // The page line ends with the number of cells in use, here 2, because cell 5 with width 0 is
    // left out. A cell line holds slot, flags, length of the plot name, x, y, width and height.
    // The name MyFirst.prj/PlotFile003 has 23 characters and follows on its own line; length 0
    // means no name line.
    EXPECT_EQ(Plot_format_pageset(),
              "NbPageSettings:    1 0\n"
              "   1    0    0    2\n"
              "LOGO_QEV           0\n"
              "        0    2   23 1 2 8 6\n"
              "MyFirst.prj/PlotFile003\n"
              "        3    1    0 10 2 8.5 6.25\n");
    PlotWritePagesetBase();
    PlotWritePageAnoBase();
    EXPECT_EQ(slurp(project_file("PageAnnotations")), "   0    0\n");
    EXPECT_EQ(slurp(project_file("PaperSize")), "100.000000  30.000000 -1.000000");

    // Without this reset the checks below would pass on the values set above, even if nothing were
    // read.
    Ard_reset_pages();
    currentPageA = -1;
    ASSERT_EQ(PlotGraReadTab(1), 1);
    EXPECT_EQ(currentPageA, 0);
    EXPECT_EQ(pagebase[0].id, 1);
    EXPECT_EQ(pagebase[0].cell[0].flags, 2);
    EXPECT_STREQ(pagebase[0].cell[0].plot, "MyFirst.prj/PlotFile003");
    // Cells come back packed: the one saved from slot 3 is now in slot 1, and slot 3 is empty. The
    // slot number in the file does not decide where a cell lands.
    EXPECT_FLOAT_EQ(pagebase[0].cell[1].x, 10);
    EXPECT_FLOAT_EQ(pagebase[0].cell[1].height, 6.25f);
    EXPECT_EQ(pagebase[0].cell[1].plot, nullptr);
    EXPECT_FLOAT_EQ(pagebase[0].cell[3].width, 0);
    EXPECT_FLOAT_EQ(paper[0], 100);
    EXPECT_FLOAT_EQ(paper[2], -1);
}

TEST_F(PageFiles, PagesKeepTheirAnnotationsAfterAnEarlierPageWasDeleted)
{
    // Pages at positions 1 and 4 (0, 2 and 3 deleted); the second shows
    // the logo and is current and has two items.
    pagebase[1].id = 1;
    pagebase[1].landscape = 1;
    PageLayout &p = pagebase[4];
    p.id = 1;
    p.logo_shown = 1;
    p.logo_x = 1.5f;
    p.logo_y = 2;
    p.logo_xfactor = 0.5f;
    p.logo_yfactor = 0.25f;
    p.item[0] = PagePatchItem{0, 3, 0, 1.5f, 1, 0, strdup("two\nlines"), 1, 2, 3, 4, 30};
    p.item[7] = PagePatchItem{2, 5, 2, 0.1f, 0, 0, nullptr, 0, 0, 10, 10, 0};
    currentPageA = 4;
    const std::string set = Plot_format_pageset();
    // The header gives the page count and the current page as an ordinal among the saved pages, so
    // position 4 becomes 1.
    EXPECT_EQ(set.substr(0, 23), "NbPageSettings:    2 1\n");
    EXPECT_NE(set.find("LOGO_POS        1.500 2.000 0.500 0.250\n"), std::string::npos);
    EXPECT_EQ(set.find("LOGO_POS"), set.rfind("LOGO_POS"));   // the first page shows none
    // Each page gets a line with its ordinal and item count, even when it has no items. An item's
    // coordinates are written as x1, x2, y1, y2, not in the order of the struct, and its text
    // length of 9 counts the embedded newline, so the reader must go by length and not by line.
    EXPECT_EQ(Plot_format_pageano(), "   0    0\n"
                                     "   1    2\n"
                                     "   0    3    0 1.500000 1 0 9\n"
                                     "1.000000 3.000000 2.000000 4.000000 30.000000\n"
                                     "two\nlines\n"
                                     "   2    5    2 0.100000 0 0 0\n"
                                     "0.000000 10.000000 0.000000 10.000000 0.000000\n");
    PlotWritePagesetBase();
    PlotWritePageAnoBase();
    Ard_reset_pages();
    ASSERT_EQ(PlotGraReadTab(1), 1);
    EXPECT_EQ(currentPageA, 1);
    EXPECT_EQ(pagebase[0].landscape, 1);
    EXPECT_EQ(pagebase[1].logo_shown, 1);
    EXPECT_FLOAT_EQ(pagebase[1].logo_yfactor, 0.25f);
    EXPECT_EQ(pagebase[1].item[0].kind, 0);
    EXPECT_STREQ(pagebase[1].item[0].text, "two\nlines");
    EXPECT_FLOAT_EQ(pagebase[1].item[0].y1, 2);
    EXPECT_FLOAT_EQ(pagebase[1].item[0].x2, 3);
    EXPECT_FLOAT_EQ(pagebase[1].item[0].angle, 30);
    EXPECT_EQ(pagebase[1].item[1].kind, 2);
    EXPECT_EQ(pagebase[1].item[1].text, nullptr);
    // Kind 255 marks a free item slot, as 0 is itself a valid kind.
    EXPECT_EQ(pagebase[0].item[0].kind, 255);
    // The page saved from position 4 was loaded into position 1, so its old place stays empty.
    EXPECT_EQ(pagebase[4].id, 0);
}

TEST_F(PageFiles, HeadersAndMissingFiles)
{
    struct Case {
        const char *setting;     // null: no file
        const char *annotations; // null: no file
        // The expected return value, currentPageA and number of pages with a nonzero id. With one
        // page, a stored current page of 1 is kept, while 2 and -3 become 0. A missing annotation
        // file gives 0 but leaves the page loaded; a missing setting file gives 1 and no pages.
        int result, current, pages;
    } cases[] = {
        {"NbPageSettings: 1 1\n 1 0 0 0\nLOGO_QEV 0\n", "", 1, 1, 1},
        {"NbPageSettings: 1 2\n 1 0 0 0\nLOGO_QEV 0\n", "", 1, 0, 1},
        {"NbPageSettings: 1 -3\n 1 0 0 0\nLOGO_QEV 0\n", "", 1, 0, 1},
        {"NbPageSettings: 1 0\n 1 0 0 0\nLOGO_QEV 0\n", nullptr, 0, 0, 1},
        {"NbPageSettings: 2 0\n 1 0 0 0\nLOGO_QEV 0\n 1 0", "", 0, 0, 2},   // second page cut, its id kept
        {"NbPageSettings: -1 0\n", "", 0, -1, 0},
        {"NbPageSettings:\n", "", 0, -1, 0},
        {nullptr, "", 1, -1, 0},
        // Positions and counts past the tables are read and dropped.
        {"NbPageSettings: 1 0\n 1 0 0 40\nLOGO_QEV 0\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n"
         " 0 0 5 1 1 1 1\nabcde\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n 0 0 0 1 1 1 1\n",
         "   60    1\n 0 0 0 1 0 0 3\n0 0 0 0 0\nxyz\n", 1, 0, 1},
        {"NbPageSettings: 1 0\n 1 0 0 1\nLOGO_QEV 0\n 0 0 99 1 1 1 1\nshort", "", 1, 0, 1},
        {"NbPageSettings: 1 0\n 1 0 0 1\nLOGO_QEV 0\n 0 0 2000000000 1 1 1 1\nshort", "", 1, 0, 1},
    };
    for (const Case &c : cases) {
        // A null entry means the file is absent, so what the previous case wrote has to go first.
        for (const char *name : {"PageSetting", "PageAnnotations"})
            unlink(project_file(name).c_str());
        if (c.setting)
            put_text(project_file("PageSetting"), c.setting);
        if (c.annotations)
            put_text(project_file("PageAnnotations"), c.annotations);
        // Only the current page is reset here. The pages of the previous case must be dropped by
        // the read itself: the row with count -1 expects 0 pages right after a row that left 2.
        currentPageA = -1;
        EXPECT_EQ(PlotGraReadTab(1), c.result) << c.setting;
        EXPECT_EQ(currentPageA, c.current) << c.setting;
        int pages = 0;
        for (const PageLayout &p : pagebase)
            pages += p.id != 0;
        EXPECT_EQ(pages, c.pages) << c.setting;
    }
    // Left by the last case, whose name length of 2000000000 far exceeds the file: the name
    // becomes the characters that are there.
    EXPECT_STREQ(pagebase[0].cell[0].plot, "short");
}

TEST_F(PageFiles, PaperSizeDefaultsAndShortFiles)
{
    struct Case {
        const char *text;   // null: no file
        float v[3];
    } cases[] = {
        {nullptr, {100, 30, -1}},
        {"21.5  29.7 12", {21.5f, 29.7f, 12}},
        {"21.5", {21.5f, 30, -1}},
        {"junk", {100, 30, -1}},
    };
    // The paper array is not reset between cases, so the junk row also shows that defaults are
    // delivered: otherwise 21.5 would remain from the row before. Each value that cannot be read
    // takes its own default.
    for (const Case &c : cases) {
        unlink(project_file("PaperSize").c_str());
        if (c.text)
            put_text(project_file("PaperSize"), c.text);
        read_papercustomfile();
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(paper[i], c.v[i]) << (c.text ? c.text : "none");
    }
    // The nearest float to 29.7 is slightly above it, which shows as 29.700001 at six decimals.
    EXPECT_EQ(Plot_format_paper(21.5f, 29.7f, -1), "21.500000  29.700001 -1.000000");
}
