// The page-setting operations, driven through the dialogs' record: cells,
// pages, units, placed boxes, the logo, the confirmation of the mass
// deletions, filling cells with saved plots, and the page file that every
// change writes at once.
#include "page_fixture.h"

#include <cstring>

using namespace page_test;

namespace {

// Types into the four placement editors and leaves the cell itself alone. The texts are read in
// the unit INCH selects.
void editors(const char *x, const char *y, const char *w, const char *h)
{
    setting_view().x_start = x;
    setting_view().y_start = y;
    setting_view().width = w;
    setting_view().height = h;
}

// Puts a cell in use directly, without selecting it or writing the page file. A width above 0 is
// what makes it count as in use.
void use_cell(PageLayout &p, int c, float x = 1, float y = 1, float w = 4, float h = 3)
{
    p.cell[c].x = x;
    p.cell[c].y = y;
    p.cell[c].width = w;
    p.cell[c].height = h;
}

}  // namespace

class PageCells : public PageTest {};

TEST_F(PageCells, CellArrowsWrapOverTheCellsInUse)
{
    PageLayout &p = page_at(0);
    for (int c : {0, 3, 7})
        use_cell(p, c);
    // The start need not be a cell in use: from the unused 5 the arrows reach the neighbours 7 and
    // 3, and from -1 they reach the first or the last cell.
    struct Case {
        int from, forward, to;
    } cases[] = {{7, 1, 0}, {0, 0, 7}, {0, 1, 3}, {3, 0, 0}, {-1, 1, 0}, {-1, 0, 7}, {5, 1, 7}, {5, 0, 3}};
    for (const Case &c : cases) {
        sell_cellnb = c.from;
        Plot_pagesetnextcell(c.forward);
        EXPECT_EQ(sell_cellnb, c.to) << "from " << c.from << " forward " << c.forward;
    }
    sell_cellnb = 7;
    Plot_pagesetnextcell(1);
    EXPECT_EQ(setting_view().cell_label, "Cell number: 1  Total: 3");
    EXPECT_EQ(setting_view().x_start, "1.00");
    EXPECT_EQ(setting_view().height, "3.00");

    // No cell in use: none selected either way, "No cell" and 19 blanks.
    for (int forward : {1, 0}) {
        for (PageCell &c : p.cell)
            c = PageCell{};
        sell_cellnb = 3;
        // Both toggles are switched on first, so that the zeros checked below can come only from
        // the call clearing them.
        setting_view().cell_landscape = setting_view().cell_fit = 1;
        Plot_pagesetnextcell(forward);
        EXPECT_EQ(sell_cellnb, -1);
        EXPECT_EQ(setting_view().cell_label, "No cell                   ");
        EXPECT_EQ(setting_view().cell_label.size(), 26u);
        EXPECT_EQ(setting_view().cell_landscape + setting_view().cell_fit, 0);
    }
}

TEST_F(PageCells, CreateTakesTheFirstFreeCellAndWritesThePageFile)
{
    PageLayout &p = page_at(0);
    use_cell(p, 0);
    use_cell(p, 1);
    editors("2", "3", "5", "4");
    Plot_settapply();
    // Slots 0 and 1 are taken, so the new cell is 2, and it becomes the selected one.
    EXPECT_EQ(sell_cellnb, 2);
    EXPECT_FLOAT_EQ(p.cell[2].x, 2);
    EXPECT_FLOAT_EQ(p.cell[2].y, 3);
    EXPECT_FLOAT_EQ(p.cell[2].width, 5);
    EXPECT_FLOAT_EQ(p.cell[2].height, 4);
    EXPECT_EQ(setting_view().cell_label, "Cell number: 3  Total: 3");
    // The cell's line begins with its slot and ends with x, y, width and height.
    EXPECT_NE(slurp(project_file("PageSetting")).find("        2    0    0 2 3 5 4\n"), std::string::npos)
        << slurp(project_file("PageSetting"));

    // Clamped to the paper.
    editors("25", "5", "-1", "40");
    Plot_settapply();
    EXPECT_EQ(sell_cellnb, 3);
    // x 25 lies beyond the paper's width of 21 and becomes 0, and the width of -1 becomes the full
    // 21. The height of 40 is cut to what remains below y 5, which is 29.7 - 5 = 24.7.
    EXPECT_FLOAT_EQ(p.cell[3].x, 0);
    EXPECT_FLOAT_EQ(p.cell[3].width, 21);
    EXPECT_NEAR(p.cell[3].height, 24.7, 1e-4);

    // Width 0: the cell stays unused but is selected; the editors stay.
    editors("1", "1", "0", "10");
    Plot_settapply();
    EXPECT_EQ(sell_cellnb, 4);
    EXPECT_EQ(p.cell[4].width, 0);
    EXPECT_EQ(setting_view().width, "0");
    // The count stays at 4 although cell 4 is selected, since a cell of width 0 is not in use.
    EXPECT_EQ(get_cell_no(), 4);

    // All 36 in use: nothing is created and no cell is selected.
    for (int c = 0; c < 36; ++c)
        use_cell(p, c, 1, 1, 2, 2);
    editors("3", "3", "3", "3");
    Plot_settapply();
    // The selection is dropped rather than left on cell 4. Each cell was set to x 1 and the
    // editors hold 3, so an overwritten cell would show below.
    EXPECT_EQ(sell_cellnb, -1);
    for (const PageCell &c : p.cell)
        EXPECT_FLOAT_EQ(c.x, 1);
}

TEST_F(PageCells, ReplaceAndUnitsAndEditorsThatAreNotNumbers)
{
    PageLayout &p = page_at(0);
    use_cell(p, 4, 1, 2, 3, 4);
    // Both flag bits are set, 1 for landscape and 2 for fit, to check that Replace changes the
    // placement and leaves the flags alone.
    p.cell[4].flags = 3;
    sell_cellnb = 4;

    INCH = 1;
    editors("1", "", "abc", "2");
    Plot_settpageapply();
    EXPECT_FLOAT_EQ(p.cell[4].x, 2.54f);
    EXPECT_FLOAT_EQ(p.cell[4].y, 2);          // empty: kept
    EXPECT_FLOAT_EQ(p.cell[4].width, 3);      // not a number: kept
    EXPECT_FLOAT_EQ(p.cell[4].height, 5.08f);
    EXPECT_EQ(p.cell[4].flags, 3);
    EXPECT_EQ(setting_view().x_start, "1.00");
    // The kept y is still 2 cm and was not converted a second time; it is shown as 2 / 2.54 = 0.79
    // inch.
    EXPECT_EQ(setting_view().y_start, "0.79");
    EXPECT_EQ(setting_view().cell_landscape, 1);
    EXPECT_EQ(setting_view().cell_fit, 1);

    // Texts that read as NaN or infinity count as no number.
    INCH = 0;
    // The last text is a proper number but too large for a float, where it would turn into
    // infinity, so it has to be refused like the others.
    for (const char *bad : {"nan", "NaN", "inf", "-infinity", "1e40"}) {
        editors(bad, bad, bad, bad);
        Plot_settpageapply();
        EXPECT_FLOAT_EQ(p.cell[4].x, 2.54f) << bad;
        EXPECT_FLOAT_EQ(p.cell[4].width, 3) << bad;
    }
    EXPECT_EQ(slurp(project_file("PageSetting")).find("nan"), std::string::npos);
    EXPECT_EQ(slurp(project_file("PageSetting")).find("inf"), std::string::npos);
}

TEST_F(PageCells, APlacedBoxBecomesACell)
{
    PageLayout &p = page_at(0);
    use_cell(p, 0);
    // With the origin at 0 and 0.5 cm per pixel, the box starts at 1 and 2 cm. One pixel is added
    // to its far corner, so the width is (5 + 1) * 0.5 - 1 = 2 and the height (9 + 1) * 0.5 - 2 =
    // 3.
    Pageannot = PageViewGeometry{300, 400, 0, 0, 0.5f, 0.5f};
    shell_hooks.page_get_box = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = 2;
        *y1 = 4;
        *x2 = 5;
        *y2 = 9;
        return 1;
    };
    Plot_settfillwithm();
    EXPECT_EQ(setting_view().x_start, "1.00");   // shown again by the new cell
    EXPECT_EQ(sell_cellnb, 1);
    EXPECT_FLOAT_EQ(p.cell[1].x, 1);
    EXPECT_FLOAT_EQ(p.cell[1].y, 2);
    EXPECT_FLOAT_EQ(p.cell[1].width, 2);
    EXPECT_FLOAT_EQ(p.cell[1].height, 3);

    // The editors get "%g" of the box in the unit shown, cut to 0.01 cm.
    INCH = 1;
    Pageannot = PageViewGeometry{300, 400, 10, 20, 0.25f, 0.25f};
    shell_hooks.page_get_box = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = 20;      // 2.5 cm from the paper's left edge
        *y1 = 30.03f;  // 2.5075 cm: cut to 2.5
        *x2 = 39;      // +1: 7.5 cm
        *y2 = 35;      // +1: 4 cm
        return 1;
    };
    p.cell[2].width = 1;   // the next free cell is 3
    Plot_settfillwithm();
    EXPECT_EQ(sell_cellnb, 3);
    // The tolerance is needed because the values pass through a text of six significant digits:
    // 2.5 cm becomes 0.984252 inch and is then converted back.
    EXPECT_NEAR(p.cell[3].x, 2.5, 1e-4);
    EXPECT_NEAR(p.cell[3].y, 2.5, 1e-4);
    EXPECT_NEAR(p.cell[3].width, 5, 1e-4);     // through "%g" in inches
    EXPECT_NEAR(p.cell[3].height, 1.5, 1e-4);
    EXPECT_EQ(setting_view().x_start, "0.98");   // 2.5 cm shown in inches

    // Nothing placed: nothing created.
    shell_hooks.page_get_box = [](float *, float *, float *, float *) { return 0; };
    Plot_settfillwithm();
    // Cells 0 to 3 are in use at this point, so a count of 4 means that the cancelled placement
    // added none.
    EXPECT_EQ(get_cell_no(), 4);
}

TEST_F(PageCells, DuplicatingAPageCopiesItsLayoutWithoutPlots)
{
    save_plots("MyFirst.prj/", 3);
    PageLayout &first = page_at(0);
    first.landscape = 1;
    first.logo_shown = 1;
    first.logo_x = 2;
    first.logo_xfactor = 1.5f;
    for (int c = 0; c < 3; ++c) {
        use_cell(first, c, 1 + 5 * c, 2, 4, 3);
        first.cell[c].flags = static_cast<int16_t>(c);
        // The link needs a heap copy, as the string built here is gone at the end of the
        // statement.
        first.cell[c].plot = strdup(("MyFirst.prj/PlotFile00" + std::to_string(c)).c_str());
    }
    // A slot of -1 asks for the first free one. The variable is reset before each call because the
    // call writes the slot it took back into it.
    int slot = -1;
    gra_text_pagenew(&slot, 1, 2, 0.5, 0, 2, 0, "first text");
    slot = -1;
    gra_box_pagenew(&slot, 1, 0, 0.1, 1, 1, 3, 3);
    slot = -1;
    gra_text_pagenew(&slot, 3, 4, 0.7, 30, 3, 1, "second text");

    // Copies the current page into a new one and makes that current. The plot links are left out
    // of the copy, while the first page keeps its own.
    Plot_createnewps();
    ASSERT_EQ(currentPageA, 1);
    const PageLayout &copy = pagebase[1];
    EXPECT_EQ(copy.id, 1);
    EXPECT_EQ(copy.landscape, 1);
    EXPECT_EQ(copy.logo_shown, 1);
    EXPECT_FLOAT_EQ(copy.logo_xfactor, 1.5f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(copy.cell[c].x, first.cell[c].x) << c;
        EXPECT_FLOAT_EQ(copy.cell[c].width, 4) << c;
        EXPECT_EQ(copy.cell[c].flags, c) << c;
        EXPECT_EQ(copy.cell[c].plot, nullptr) << c;
        EXPECT_NE(first.cell[c].plot, nullptr) << c;
    }
    EXPECT_STREQ(copy.item[0].text, "first text");
    // The texts must be separate copies. With shared pointers, deleting one page would take the
    // texts of the other with it, which the end of this test checks.
    EXPECT_NE(copy.item[0].text, first.item[0].text);
    EXPECT_STREQ(copy.item[2].text, "second text");
    EXPECT_NE(copy.item[2].text, first.item[2].text);
    EXPECT_EQ(copy.item[1].kind, 1);
    EXPECT_EQ(setting_view().page_label, "Page number: 2  Total: 2");
    EXPECT_EQ(sell_cellnb, 0);

    // Both files hold the copy at once, and read back as they are.
    const std::string pages = slurp(project_file("PageSetting"));
    const std::string notes = slurp(project_file("PageAnnotations"));
    // The first number is the count of pages and the second the index of the current page, here 2
    // and 1.
    EXPECT_EQ(pages.substr(0, 23), "NbPageSettings:    2 1\n");
    EXPECT_NE(notes.find("   1    3\n"), std::string::npos) << notes;
    // Memory is emptied and the current page forgotten, so whatever is found after the read must
    // have come from the files.
    Ard_reset_pages();
    currentPageA = -1;
    ASSERT_EQ(PlotGraReadTab(1), 1);
    EXPECT_EQ(currentPageA, 1);
    EXPECT_STREQ(pagebase[0].cell[2].plot, "MyFirst.prj/PlotFile002");
    EXPECT_EQ(pagebase[1].cell[2].plot, nullptr);
    EXPECT_FLOAT_EQ(pagebase[1].cell[2].x, 11);
    EXPECT_STREQ(pagebase[1].item[2].text, "second text");
    // Formatting the pages just read must give the same bytes as the files, so nothing is lost or
    // changed by writing and reading.
    EXPECT_EQ(Plot_format_pageset(), pages);
    EXPECT_EQ(Plot_format_pageano(), notes);

    // Deleting the copy keeps the first page's texts and links.
    Plot_pagesetclearps();
    Ardeno_pageDeleteDoit();
    EXPECT_EQ(pagebase[1].id, 0);
    EXPECT_EQ(pagebase[1].item[0].kind, 255);
    EXPECT_EQ(currentPageA, 0);
    EXPECT_STREQ(pagebase[0].item[0].text, "first text");
    EXPECT_STREQ(pagebase[0].item[2].text, "second text");
    EXPECT_STREQ(pagebase[0].cell[0].plot, "MyFirst.prj/PlotFile000");
    // Saving the deletion needs no further call: the page file already counts one page.
    EXPECT_EQ(slurp(project_file("PageSetting")).substr(0, 20), "NbPageSettings:    1");
}

TEST_F(PageCells, DeletingTheOnlyPageLeavesABlankOneAndFiftyIsTheLimit)
{
    PageLayout &p = page_at(0);
    // An id other than 1 shows below that the page was really made anew, since the blank page gets
    // id 1.
    p.id = 5;
    p.landscape = 1;
    use_cell(p, 2);
    int slot = -1;
    gra_text_pagenew(&slot, 1, 2, 0.5, 0, 2, 0, "text");
    Plot_pagesetclearps();
    EXPECT_TRUE(setting_view().confirm_shown);
    EXPECT_EQ(setting_view().confirm_label, "Delete the current Page setting!!");
    // Holds which deletion is waiting for the confirmation: 1 for the page, 2 for its cells.
    // Ardeno_pageDeleteDoit carries it out and sets this back to 0.
    EXPECT_EQ(DELETE_PAGECELL, 1);
    Ardeno_pageDeleteDoit();
    EXPECT_FALSE(setting_view().confirm_shown);
    EXPECT_EQ(DELETE_PAGECELL, 0);
    EXPECT_EQ(currentPageA, 0);
    EXPECT_EQ(pagebase[0].id, 1);
    EXPECT_EQ(pagebase[0].landscape, 0);
    EXPECT_EQ(get_cell_no(), 0);
    EXPECT_EQ(pagebase[0].item[0].kind, 255);
    EXPECT_EQ(pagebase[0].item[0].text, nullptr);
    EXPECT_EQ(get_page_no(), 1);
    EXPECT_EQ(setting_view().page_label, "Page number: 1  Total: 1");
    // The page's text went with it, and the annotation file is rewritten as well as the page file.
    EXPECT_EQ(slurp(project_file("PageAnnotations")), "   0    0\n");

    // Pages up to 50; a 51st is refused with the message.
    for (int i = 1; i < 50; ++i)
        Plot_createnewps();
    // One page was left and 49 were added, so slots 0 to 49 are now full.
    EXPECT_EQ(get_page_no(), 50);
    EXPECT_EQ(currentPageA, 49);
    testing::internal::CaptureStdout();
    Plot_createnewps();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("50 pages maximum!!"), std::string::npos) << out;
    EXPECT_EQ(currentPageA, 49);
    EXPECT_EQ(get_page_no(), 50);
}

TEST_F(PageCells, PageArrowsWrapAndAnEmptyProjectGetsABlankPage)
{
    // A nonzero id puts a page slot in use. Slots 0, 2 and 3 stay empty, so the arrows have gaps
    // to skip.
    pagebase[1].id = 1;
    pagebase[4].id = 1;
    pagebase[4].landscape = 1;
    use_cell(pagebase[4], 6);
    struct Case {
        int from, forward, to;
    } cases[] = {{1, 1, 4}, {4, 1, 1}, {1, 0, 4}, {4, 0, 1}, {-1, 1, 1}, {-1, 0, 4}};
    for (const Case &c : cases) {
        currentPageA = c.from;
        Plot_pagesetnextps(c.forward);
        EXPECT_EQ(currentPageA, c.to) << "from " << c.from << " forward " << c.forward;
    }
    currentPageA = 1;
    // Stands for an annotation selected on the old page. With the annotation dialog not shown,
    // changing the page must drop it to -1, as the number means nothing on the new page.
    pageshownext = 5;
    Plot_pagesetnextps(1);
    // The label gives the position among the pages in use, so the page in slot 4 is number 2.
    EXPECT_EQ(setting_view().page_label, "Page number: 2  Total: 2");
    EXPECT_EQ(setting_view().page_landscape, 1);
    EXPECT_EQ(sell_cellnb, 6);
    EXPECT_EQ(pageshownext, -1);

    // The annotation dialog, when shown, shows the new page's first one.
    int slot = 9;
    // The line goes to the current page, which is still slot 4. Stepping from page 1 back to it
    // must then select its slot 9.
    gra_line_pagenew(&slot, 0, 0, 0.1, 0, 0, 1, 1);
    page_dialogs.annotation.shown = true;
    currentPageA = 1;
    Plot_pagesetnextps(1);
    EXPECT_EQ(pageshownext, 9);

    Ard_reset_pages();
    currentPageA = -1;
    Plot_pagesetnextps(0);
    // With no page at all, an arrow creates a blank one in slot 0 instead of leaving -1 as the
    // current page.
    EXPECT_EQ(currentPageA, 0);
    EXPECT_EQ(pagebase[0].id, 1);
}

TEST_F(PageCells, DeletingCellsAndTheConfirmationBox)
{
    PageLayout &p = page_at(0);
    for (int c : {1, 4, 9})
        use_cell(p, c);
    p.cell[4].plot = strdup("MyFirst.prj/PlotFile000");
    p.cell[4].flags = 2;
    p.cell[20].height = 10;   // width 0: not in use, left alone
    sell_cellnb = 4;
    // Deletes the selected cell at once, without a confirmation, along with its flags and plot
    // link, and moves the selection on to the next cell in use.
    Plot_pagesetclearcell();
    EXPECT_EQ(p.cell[4].width, 0);
    EXPECT_EQ(p.cell[4].flags, 0);
    EXPECT_EQ(p.cell[4].plot, nullptr);
    EXPECT_EQ(sell_cellnb, 9);
    EXPECT_EQ(get_cell_no(), 2);

    // "Clear all cells", cancelled, then done.
    Plot_clearallpageset();
    EXPECT_TRUE(setting_view().confirm_shown);
    EXPECT_EQ(setting_view().confirm_label, "Delete all cells!!");
    Ardeno_pageDeleteCancel();
    EXPECT_FALSE(setting_view().confirm_shown);
    EXPECT_EQ(get_cell_no(), 2);
    // Cancelling hides the box but leaves the request at 2. That is harmless to the cells as long
    // as Ardeno_pageDeleteDoit is not called.
    EXPECT_EQ(DELETE_PAGECELL, 2);
    Plot_clearallpageset();
    Ardeno_pageDeleteDoit();
    EXPECT_EQ(get_cell_no(), 0);
    EXPECT_EQ(sell_cellnb, -1);
    EXPECT_FLOAT_EQ(p.cell[20].height, 10);
    EXPECT_EQ(setting_view().cell_label, "No cell                   ");
    EXPECT_EQ(DELETE_PAGECELL, 0);
    // With no cell in use the page has no cell lines, just its own line and the logo switched off.
    EXPECT_EQ(slurp(project_file("PageSetting")), "NbPageSettings:    1 0\n   1    0    0    0\nLOGO_QEV           0\n");
}

TEST_F(PageCells, OrientationCellFlagsAndLogo)
{
    // Without a page the orientation toggle goes back off.
    setting_view().page_landscape = 1;
    Plot_rotate2();
    EXPECT_EQ(setting_view().page_landscape, 0);

    PageLayout &p = page_at(0);
    setting_view().page_landscape = 1;
    Plot_rotate2();
    EXPECT_EQ(p.landscape, 1);
    use_cell(p, 0);
    sell_cellnb = 0;
    for (int land : {0, 1})
        for (int fit : {0, 1}) {
            setting_view().cell_landscape = land;
            setting_view().cell_fit = fit;
            Plot_cellfit();
            // Landscape counts 1 and fit counts 2, so both together give 3, and the four
            // combinations give four different values.
            EXPECT_EQ(p.cell[0].flags, land + 2 * fit);
        }

    // The logo: values of Main_Logo when the page has none yet.
    Main_Logo = LogoSettings{0, 1.5f, 2.5f, 0.8f, 0.9f};
    Plot_addQEV();
    EXPECT_TRUE(setting_view().logo_editors_shown);
    EXPECT_EQ(setting_view().logo_x, "1.50");
    EXPECT_EQ(setting_view().logo_hfactor, "0.90");
    EXPECT_EQ(p.logo_shown, 1);
    EXPECT_FLOAT_EQ(p.logo_y, 2.5f);
    EXPECT_FLOAT_EQ(p.logo_yfactor, 0.9f);
    EXPECT_NE(slurp(project_file("PageSetting")).find("LOGO_POS        1.500 2.500 0.800 0.900\n"),
              std::string::npos);

    // Off keeps the values; on again re-reads the editors: a value not
    // above 0, or not a number, keeps the page's.
    plot_clearQEV();
    EXPECT_FALSE(setting_view().logo_editors_shown);
    EXPECT_EQ(p.logo_shown, 0);
    // The page gets values that differ from those in the editors, so the checks can tell a kept
    // value from one read again.
    p.logo_x = 1;
    p.logo_y = 2.2f;
    p.logo_xfactor = p.logo_yfactor = 1.4f;
    setting_view().logo_x = "abc";
    setting_view().logo_y = "3";
    setting_view().logo_wfactor = "0";
    setting_view().logo_hfactor = "2";
    Plot_addQEV();
    EXPECT_FLOAT_EQ(p.logo_x, 1);
    EXPECT_FLOAT_EQ(p.logo_y, 3);
    EXPECT_FLOAT_EQ(p.logo_xfactor, 1.4f);
    EXPECT_FLOAT_EQ(p.logo_yfactor, 2);
    // Inches: positions converted, factors not.
    INCH = 1;
    setting_view().logo_x = "1";
    setting_view().logo_hfactor = "3";
    Plot_addQEV();
    // The position of 1 inch is stored as 2.54 cm, while the factor 3 below is a plain ratio and
    // stays 3.
    EXPECT_FLOAT_EQ(p.logo_x, 2.54f);
    EXPECT_FLOAT_EQ(p.logo_yfactor, 3);
}

TEST_F(PageCells, CellsLinkTheChosenPlotOrTheMainWindow)
{
    save_plots("Other.prj/", 3);
    ASSERT_EQ(PlotGraReadTabLoc("Other.prj/"), 1);
    // The other project's index is kept as text, to show at the end of the link that its file did
    // not change.
    const std::string other_index = slurp(base + "Other.prj/PlotMainList");
    PageLayout &p = page_at(0);
    use_cell(p, 0);
    sell_cellnb = 0;

    // Nothing chosen, or the cell not in use: nothing.
    Plot_settfillselec();
    EXPECT_EQ(p.cell[0].plot, nullptr);
    currentLOCPlotSel = 2;
    // A plot is chosen now, but cell 1 has no width, so this alone must stop the link.
    sell_cellnb = 1;
    Plot_settfillselec();
    EXPECT_EQ(p.cell[1].plot, nullptr);

    sell_cellnb = 0;
    Plot_settfillselec();
    EXPECT_STREQ(p.cell[0].plot, "Other.prj/PlotFile002");
    // The plot's count of links goes up in memory, although the other project's file is left as it
    // was.
    EXPECT_EQ(BASELOC.index.links[2], 1);
    EXPECT_GT(CellIcon[0].width, 0);
    // Page and cell are counted from 1 in the label, so page 0 and cell 0 read as 1 and 1.
    EXPECT_EQ(setting_view().link_label, "Page nr: 1 Cell nr: 1 PLink: Other.prj/PlotFile002");
    EXPECT_NE(slurp(project_file("PageSetting")).find("Other.prj/PlotFile002\n"), std::string::npos);
    // The other project's index file is not changed.
    EXPECT_EQ(slurp(base + "Other.prj/PlotMainList"), other_index);

    // The main window's plot: saved as a new plot of the current project;
    // the cell need not be in use. An empty window does nothing.
    sell_cellnb = 5;
    Plot_settfillcellcurren();
    EXPECT_EQ(p.cell[5].plot, nullptr);
    // Static so that the lambda can use it without a capture. It is set to 0 again because a
    // static keeps its value if the test is repeated in one run.
    static int uploads = 0;
    uploads = 0;
    shell_hooks.upload_settings = [] { ++uploads; };
    // Gives the main window something to save; the same call just before it had an empty window
    // and did nothing.
    put_curve(0, {0, 1, 2}, {1, 4, 9});
    Plot_settfillcellcurren();
    // The default hook is put back as soon as the call is done, so later uploads do not reach this
    // counter.
    shell_hooks.upload_settings = ShellHooks{}.upload_settings;
    EXPECT_STREQ(p.cell[5].plot, "MyFirst.prj/PlotFile000");
    EXPECT_TRUE(exists(project_file("PlotFile000")));
    EXPECT_EQ(BASE.index.links[0], 1);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(slurp(project_file("PageSetting")).find("MyFirst.prj/PlotFile000"), std::string::npos)
        << "cell 5 is not in use";
}

TEST_F(PageCells, PagesAfterADeletedPageKeepTheirAnnotationsInTheFiles)
{
    // Each page carries a text with its own number, so a text that ends up on the wrong page after
    // reading can be recognised.
    for (int slot : {0, 1, 2}) {
        page_at(slot);
        int item = -1;
        gra_text_pagenew(&item, 1, 1, 0.5, 0, 0, 0, ("page " + std::to_string(slot)).c_str());
    }
    PlotWritePagesetBase();
    PlotWritePageAnoBase();
    currentPageA = 1;
    Plot_pagesetclearps();
    Ardeno_pageDeleteDoit();
    // After the middle page is deleted, slot 2 becomes current and slot 1 stays empty in memory;
    // the pages are not moved up.
    EXPECT_EQ(currentPageA, 2);
    Ard_reset_pages();
    currentPageA = -1;
    ASSERT_EQ(PlotGraReadTab(1), 1);
    EXPECT_EQ(get_page_no(), 2);
    EXPECT_STREQ(pagebase[0].item[0].text, "page 0");
    // Reading closes the gap: the page from slot 2 comes back in slot 1. The annotation file must
    // number the pages in the same closed-up way as the page file, or this text would be attached
    // to the wrong page or to none.
    EXPECT_STREQ(pagebase[1].item[0].text, "page 2");
}
