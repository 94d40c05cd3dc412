// The page-setting dialog's project and plot lists, its refreshes after a
// plot was saved or the main project changed, its opening steps and its
// paper labels, on the dialogs' record.
#include "page_fixture.h"

#include "page/page_lists.h"
#include "project/project_base.h"

#include <unistd.h>

#include <cstring>
#include <vector>

using namespace page_test;

namespace {

// What the preview hook was asked to show ("" for a clear).
std::vector<std::string> previews;
// The hook lambdas set in SetUp capture nothing, so what they record has to live at namespace
// scope. It outlives a test, and SetUp has to empty it before the next one.
int shows = 0;
std::vector<std::string> recoveries;

// n display lines in BASELOC, "line 0" ...
void other_lines(int n)
{
    // The loop walks 100 slots, not just n, so lines left by an earlier and longer list are
    // released and the slots from n on end up null. The old strings go through free, hence strdup
    // for the new ones.
    for (int i = 0; i < 100; ++i) {
        std::free(BASELOC.lines[i]);
        BASELOC.lines[i] = i < n ? strdup(("line " + std::to_string(i)).c_str()) : nullptr;
    }
    // Only the lines and the count agree after this; the titles, sizes and links of the index are
    // left alone. That is enough for a test that looks at the list and chooses nothing from it.
    BASELOC.count = n;
}

}  // namespace

class PageLists : public PageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it saves the real hooks and then replaces them all by
        // empty ones, which would wipe out hooks set earlier. Its TearDown puts the saved ones
        // back.
        PageTest::SetUp();
        previews.clear();
        recoveries.clear();
        shows = 0;
        shell_hooks.show_page_plot_icon = [](const char *plot) { previews.emplace_back(plot ? plot : ""); };
        shell_hooks.show_page_setting = [] { ++shows; };
        shell_hooks.open_recovery = [](const char *, const char *project) { recoveries.emplace_back(project); };
    }
};

TEST_F(PageLists, ThePlotListHasItsHeaderAndScrollsLongListsToTheirEnd)
{
    // With nothing in BASELOC the list is a single notice, without the header that a filled list
    // starts with.
    Plot_reset_saveList3();
    EXPECT_EQ(setting_view().plots, std::vector<std::string>{"Empty base"});

    // The top position counts from 1 and the header takes a place. 12 lines make 13 items, and a
    // top of 3 leaves items 3 to 13, the last eleven; 15 lines give 16 items and a top of 6. With
    // 11 lines the top is still 1, so 11 and 12 are the two sides of the switch.
    struct Case {
        int lines, top;
    } cases[] = {{1, 1}, {11, 1}, {12, 3}, {15, 6}, {99, 90}};
    for (const Case &c : cases) {
        other_lines(c.lines);
        const int serial = setting_view().plots_serial;
        Plot_reset_saveList3();
        ASSERT_EQ(setting_view().plots.size(), static_cast<size_t>(c.lines + 1)) << c.lines;
        EXPECT_EQ(setting_view().plots[0], "No Page Cell Title" + std::string(17, ' '));
        EXPECT_EQ(setting_view().plots[1], "line 0");
        EXPECT_EQ(setting_view().plots.back(), "line " + std::to_string(c.lines - 1));
        EXPECT_EQ(setting_view().plots_top, c.top) << c.lines << " lines";
        EXPECT_EQ(setting_view().plots_serial, serial + 1) << "every refill is shown";
    }
}

TEST_F(PageLists, ChoosingAProjectAndAPlotFillsACell)
{
    // save_plots makes MyFirst.prj current again, so Other.prj is read here as a project other
    // than the main one.
    save_plots("Other.prj/", 2);
    Load_base_set_PRJ();
    setting_view().shown = true;
    Plot_reset_saveList5();
    EXPECT_EQ(setting_view().projects, (std::vector<std::string>{".Ardeno/MyFirst.prj/", ".Ardeno/Other.prj/"}));

    // The item starts with the name of the base directory. What follows its first "/" is the
    // project, so ".Ardeno/Other.prj/" gives "Other.prj/".
    Plot_getpagelistprj(".Ardeno/Other.prj/");
    EXPECT_STREQ(BASELOC.name, "Other.prj/");
    ASSERT_EQ(setting_view().plots.size(), 3u);
    EXPECT_NE(setting_view().plots[2].find("plot 1"), std::string::npos) << setting_view().plots[2];
    EXPECT_EQ(setting_view().plot_list_title, "Selected (Other.prj/) plot files");
    EXPECT_TRUE(recoveries.empty());

    // The second plot: its line, its index and its icon.
    PageLayout &p = page_at(0);
    // Both cells get a size. Cell 0 takes the link, and cell 1 stays without one for the checks
    // that filling does nothing.
    p.cell[0].width = p.cell[0].height = 5;
    p.cell[1].width = p.cell[1].height = 5;
    sell_cellnb = 0;
    // Positions count from 1 and the header is the first, so the plot index is the position less
    // 2: 3 gives 1, whose file is PlotFile001.
    Plot_getsavelistps(3, setting_view().plots[2]);
    EXPECT_EQ(currentLOCPlotSel, 1);
    EXPECT_EQ(setting_view().chosen_plot, setting_view().plots[2]);
    EXPECT_EQ(previews, (std::vector<std::string>{"", "Other.prj/PlotFile001"}));
    // The link is put together from the listed project and the chosen index, and goes to the cell
    // named by sell_cellnb.
    Plot_settfillselec();
    ASSERT_NE(p.cell[0].plot, nullptr);
    EXPECT_STREQ(p.cell[0].plot, "Other.prj/PlotFile001");

    // The header chooses no plot: filling does nothing.
    previews.clear();
    sell_cellnb = 1;
    // Position 1 gives 1 - 2 = -1, the same value as no choice.
    Plot_getsavelistps(1, setting_view().plots[0]);
    EXPECT_EQ(currentLOCPlotSel, -1);
    EXPECT_EQ(previews, std::vector<std::string>{""});
    Plot_settfillselec();
    EXPECT_EQ(p.cell[1].plot, nullptr);

    // Choosing a project again clears the chosen plot.
    Plot_getsavelistps(2, setting_view().plots[1]);
    EXPECT_EQ(currentLOCPlotSel, 0);
    Plot_getpagelistprj(".Ardeno/MyFirst.prj/");
    EXPECT_EQ(currentLOCPlotSel, -1);
    EXPECT_EQ(setting_view().chosen_plot, "");
    EXPECT_EQ(setting_view().plots, std::vector<std::string>{"Empty base"});
    // sell_cellnb still names cell 1, so a choice left over from the former project would show up
    // there as a link.
    Plot_settfillselec();
    EXPECT_EQ(p.cell[1].plot, nullptr);
}

TEST_F(PageLists, AProjectWithPlotsButNoIndexOpensTheRecoveryDialog)
{
    save_plots("Lost.prj/", 2);
    // Only the index goes; the two plot files stay. Files without an index are what makes the
    // reader ask for a recovery.
    ASSERT_EQ(unlink((base + "Lost.prj/PlotMainList").c_str()), 0);
    setting_view().shown = true;
    Plot_getpagelistprj(".Ardeno/Lost.prj/");
    EXPECT_EQ(recoveries, std::vector<std::string>{"Lost.prj/"});
    EXPECT_EQ(setting_view().plots, std::vector<std::string>{"Empty base"});
    EXPECT_EQ(setting_view().plot_list_title, "Selected (Lost.prj/) plot files");

    // An item without a "/" is taken whole; a project that is not there
    // lists nothing.
    recoveries.clear();
    // The name is kept as given, with no "/" added at its end.
    Plot_getpagelistprj("Nowhere.prj");
    EXPECT_STREQ(BASELOC.name, "Nowhere.prj");
    EXPECT_EQ(setting_view().plots, std::vector<std::string>{"Empty base"});
}

TEST_F(PageLists, ASavedPlotIsListedWhileTheMainProjectIsShown)
{
    // Not shown: nothing happens.
    Plot_testpageproj();
    EXPECT_TRUE(setting_view().plots.empty());
    // If the refresh did not look at the shown flag first, it would add a blank page here, as it
    // does for a shown dialog whose project has no pages.
    Plot_drawrefrselect2();
    EXPECT_EQ(currentPageA, -1);
    EXPECT_EQ(shows, 0);

    setting_view().shown = true;
    save_plots("MyFirst.prj/", 1);
    save_plots("Other.prj/", 1);
    // The copy is taken before the new plot is saved and so holds one plot. The three items below,
    // header and two plots, show that Plot_testpageproj took the index afresh.
    Load_BASELOC();
    put_curve(0, {0, 1}, {1, 2});
    xplot_title(0, "fresh");
    ASSERT_GE(Plot_savedraw2(nullptr, 0), 0);
    Plot_testpageproj();
    ASSERT_EQ(setting_view().plots.size(), 3u);
    EXPECT_NE(setting_view().plots[2].find("fresh"), std::string::npos);
    EXPECT_EQ(shows, 1);

    // Another project shown: its unchanged index is listed anew.
    Plot_getpagelistprj(".Ardeno/Other.prj/");
    // The curve is still in window 0 and MyFirst.prj is current, so this save changes the main
    // project only. Other.prj keeps its header and one plot.
    ASSERT_GE(Plot_savedraw2(nullptr, 0), 0);
    Plot_testpageproj();
    ASSERT_EQ(setting_view().plots.size(), 2u);
    EXPECT_NE(setting_view().plots[1].find("plot 0"), std::string::npos);
}

TEST_F(PageLists, AMainProjectChangeShowsAPageOfIt)
{
    setting_view().shown = true;
    Load_base_set_PRJ();
    // With the name emptied, the refresh has to find the main project through the entry of window
    // 0.
    MainProjName[0] = 0;
    Ard_strlcpy(BASE.window_project[0], "MyFirst.prj/");
    Plot_drawrefrselect2();
    EXPECT_STREQ(MainProjName, "MyFirst.prj/");
    EXPECT_EQ(setting_view().main_project, "MyFirst.prj/");
    EXPECT_EQ(setting_view().projects, std::vector<std::string>{".Ardeno/MyFirst.prj/"});
    // A project without pages gets one blank page.
    EXPECT_EQ(currentPageA, 0);
    EXPECT_EQ(get_page_no(), 1);
    EXPECT_EQ(setting_view().page_label, "Page number: 1  Total: 1");
    EXPECT_EQ(setting_view().cell_label, "No cell" + std::string(19, ' '));
    // rfind with position 0 can match only at the start, so this checks how the file begins. The
    // blank page is thus already written to disk.
    EXPECT_EQ(slurp(project_file("PageSetting")).rfind("NbPageSettings:    1 0\n", 0), 0u);
    EXPECT_EQ(shows, 1);

    // A current page that names a free slot: the first page is shown, no
    // page is added; its first cell in use is selected.
    pagebase[0].id = 0;
    pagebase[2].id = 1;
    pagebase[2].landscape = 1;
    pagebase[4].id = 1;
    // Only cell 3 has a size, so it is the first one in use.
    pagebase[2].cell[3].width = pagebase[2].cell[3].height = 2;
    currentPageA = 3;
    currentLOCPlotSel = 4;
    setting_view().chosen_plot = "x";
    Plot_drawrefrselect2();
    EXPECT_EQ(currentPageA, 2);
    EXPECT_EQ(get_page_no(), 2);
    EXPECT_EQ(sell_cellnb, 3);
    EXPECT_EQ(setting_view().page_landscape, 1);
    EXPECT_EQ(setting_view().page_label, "Page number: 1  Total: 2");
    EXPECT_EQ(currentLOCPlotSel, -1);
    EXPECT_EQ(setting_view().chosen_plot, "");
}

TEST_F(PageLists, EachOpeningListsTheMainProjectAgain)
{
    save_plots("MyFirst.prj/", 2);
    save_plots("Other.prj/", 3);
    Load_base_set_PRJ();
    setting_view().shown = true;
    Ard_page_setting_opening(true);
    EXPECT_EQ(setting_view().plot_list_title, "Selected (MyFirst.prj/) plot files");
    EXPECT_EQ(setting_view().plots.size(), 3u);
    EXPECT_EQ(setting_view().projects.size(), 2u);
    EXPECT_EQ(setting_view().page_label, "Page number: 1  Total: 1");
    EXPECT_FALSE(setting_view().logo_editors_shown);
    EXPECT_FALSE(setting_view().confirm_shown);

    Plot_getpagelistprj(".Ardeno/Other.prj/");
    Plot_getsavelistps(2, setting_view().plots[1]);
    // The first opening made a page, so currentPageA is a valid slot here.
    PageLayout &p = pagebase[currentPageA];
    p.logo_shown = 1;
    p.logo_x = 2.54f;
    p.logo_y = 5.08f;
    p.logo_xfactor = 1.5f;
    p.logo_yfactor = 0.5f;
    // The logo position is kept in centimetres and shown in inches while INCH is set: 2.54 becomes
    // 1.00 and 5.08 becomes 2.00. The two factors have no unit and are not converted.
    INCH = 1;
    Ard_page_setting_opening(false);
    EXPECT_STREQ(BASELOC.name, "MyFirst.prj/");
    EXPECT_EQ(setting_view().plot_list_title, "Selected (MyFirst.prj/) plot files");
    EXPECT_EQ(setting_view().plots.size(), 3u);
    EXPECT_EQ(currentLOCPlotSel, -1);
    EXPECT_EQ(setting_view().chosen_plot, "");
    EXPECT_TRUE(setting_view().logo_editors_shown);
    EXPECT_EQ(setting_view().logo_x, "1.00");
    EXPECT_EQ(setting_view().logo_y, "2.00");
    EXPECT_EQ(setting_view().logo_wfactor, "1.50");
    EXPECT_EQ(setting_view().logo_hfactor, "0.50");
}

TEST_F(PageLists, ThePaperMenuShowsTheCustomSizeOnlyForTheCustomPaper)
{
    // Static, so that the hook can read it without a capture and the later change to 200 reaches
    // it.
    static float custom[2] = {100, 30};
    shell_hooks.get_custom_paper = [](float v[3]) {
        v[0] = custom[0];
        v[1] = custom[1];
        v[2] = -1;
    };
    Plot_widget_print_paperpage(5);
    EXPECT_EQ(setting_view().paper_menu, 5);
    EXPECT_TRUE(setting_view().paper_size_shown);
    EXPECT_EQ(setting_view().paper_width_label, "Page width : 100.00");
    EXPECT_EQ(setting_view().paper_height_label, "     height: 30.00");
    Plot_widget_print_paperpage(0);
    EXPECT_EQ(setting_view().paper_menu, 0);
    EXPECT_FALSE(setting_view().paper_size_shown);
    // Out of range: the menu stays, the labels hide.
    Plot_widget_print_paperpage(5);
    // Entry 5 was chosen just before, so both effects can be seen: the menu keeps 5 while the size
    // labels, shown until now, go away.
    Plot_widget_print_paperpage(6);
    EXPECT_EQ(setting_view().paper_menu, 5);
    EXPECT_FALSE(setting_view().paper_size_shown);
    Plot_widget_print_paperpage(-1);
    EXPECT_EQ(setting_view().paper_menu, 5);
    custom[0] = 200;
    // The size is asked from the hook again at this call, not remembered from the earlier choice
    // of the same entry.
    Plot_widget_print_paperpage(5);
    EXPECT_EQ(setting_view().paper_width_label, "Page width : 200.00");
}
