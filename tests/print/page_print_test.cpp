// Page printing: the cells of the current page loaded from saved plots
// written by the project code, rendered into one document with the page
// annotations and the page end, to a file, an EPS file or the spooler;
// unloadable cells, the EPS box of a page, what is restored afterwards,
// and the window fingerprints.
#include "project/project_fixture.h"

#include "draw/device.h"
#include "draw/windows.h"
#include "page/page_base.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_fixture.h"
#include "support/capture.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "support/swapped_temporary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

namespace {

using ardeno_test::captured;

using ardeno_test::read_file;
using project_test::exists;

class PagePrintTest : public project_test::ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        ASSERT_TRUE(cwd_.enter(base));
        Ard_strlcpy(dirTmp, base.substr(0, base.size() - 1).c_str(), sizeof dirTmp);   // temporary files
        EPS = 0;
        ROTATE = 0;
        PRINT_FROM_PAGESET = 0;
        Main_Logo = LogoSettings{0, 1, 2, 0.5f, 0.5f};
        Main_Logo_FILE[0] = '\0';
        Paper_reset_size();
        Ard_reset_pages();
        currentPageA = -1;
        // Two saved plots, written from window 0.
        project_test::put_curve(0, {0, 1, 2, 3}, {1, 3, 2, 4});
        ASSERT_GT(PlotGraWrite(1), 0);
        clear_all_all(0);
        xplot_init_winmcurve(0);
        project_test::put_curve(0, {0, 10, 20}, {-5, 5, 0});
        project_test::put_curve(1, {0, 10, 20}, {5, -5, 0});
        ASSERT_GT(PlotGraWrite(2), 0);
        clear_all_all(0);
        xplot_init_winmcurve(0);
        // The user's own plot, in window 1.
        const float x[3] = {0, 1, 2}, y[3] = {7, 8, 9};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        xplot_limit(1, 0, 2, 7, 9);
        Ard_set_current_window(1);
    }
    void TearDown() override
    {
        clear_all_all(1);
        for (PagePatchItem &p : page_patch) {   // the last page's copies
            std::free(p.text);
            p.text = nullptr;
            p.kind = ARD_FREE;
        }
        Ard_reset_pages();
        currentPageA = -1;
        EPS = 0;
        ROTATE = 0;
        Main_Logo.on = 0;
        PRINT_FROM_PAGESET = 0;
        PLOT_MODE_PRINT = 0;
        dirTmp[0] = '\0';
        ASSERT_TRUE(cwd_.leave());
        ProjectTest::TearDown();
    }

    // Makes slot `slot` a page and the current one.
    static PageLayout &page(int slot)
    {
        pagebase[slot].id = 1;
        currentPageA = slot;
        return pagebase[slot];
    }
    static void cell(PageLayout &p, int i, float x, float y, float w, float h, const char *link, int flags = 0)
    {
        PageCell &c = p.cell[i];
        c.x = x, c.y = y, c.width = w, c.height = h;
        c.flags = static_cast<int16_t>(flags);
        std::free(c.plot);
        c.plot = link ? strdup(link) : nullptr;
    }
    static void annotate(PageLayout &p, int i, int kind, float x1, float y1, float x2, float y2,
                         const char *text = nullptr, float size = 0.1f, float angle = 0)
    {
        PagePatchItem &a = p.item[i];
        std::free(a.text);
        a = PagePatchItem{};
        a.kind = static_cast<uint8_t>(kind);
        a.color = 1;
        a.size = size;
        a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
        a.angle = angle;
        a.text = text ? strdup(text) : nullptr;
    }
    // The usual page: a cell of each saved plot and one annotation of each kind.
    static PageLayout &usual_page(const char *second = "MyFirst.prj/PlotFile002")
    {
        PageLayout &p = page(0);
        cell(p, 0, 2, 3, 8, 6, "MyFirst.prj/PlotFile001");
        cell(p, 1, 11, 3, 8, 6, second, 2);
        annotate(p, 0, 0, 2, 1.5f, 0, 0, "Page title", 0.6f);
        annotate(p, 1, 1, 1, 1, 20, 12);
        annotate(p, 2, 2, 2, 10, 19, 10);
        annotate(p, 3, 3, 15, 1.5f, 12, 4);
        return p;
    }
    std::string script(const std::string &name, const std::string &body)
    {
        return ardeno_test::write_script(base + name, body);
    }
    ardeno_test::WorkingDirectory cwd_;
};

TEST_F(PagePrintTest, PageToFileWithAnUnloadableCell)
{
    usual_page("MyFirst.prj/PlotFile077");   // the second cell's plot is missing
    std::string name;
    const std::string out = captured([&] { name = Plot_todiskfile3(2, 1, ""); });
    EXPECT_EQ(name, "./print.ps");
    EXPECT_EQ(count_of(out, "UNLOADABLE SAVED PLOT"), 1) << out;
    EXPECT_TRUE(out.find("Page nr: 1 on file name: ./print.ps") != std::string::npos) << out;
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(base + "print.ps", &log)) << log;
    const std::string ps = read_file(base + "print.ps");
    EXPECT_EQ(count_of(ps, "%!PS-Adobe"), 1);
    EXPECT_EQ(count_of(ps, "% Main body begins here"), 1);
    EXPECT_EQ(count_of(ps, "% Page Annotations begins here"), 1);
    EXPECT_EQ(count_of(ps, "showpage"), 1);
    EXPECT_TRUE(ps.find("arrow") != std::string::npos);
}

TEST_F(PagePrintTest, WholePageToFileAndThroughTheDialog)
{
    usual_page();
    std::string out = captured([] { EXPECT_EQ(Plot_todiskfile3(1, 2, " my page "), "mypage.ps"); });
    EXPECT_TRUE(out.find("Page nr: 1 on file name: mypage.ps") != std::string::npos) << out;
    const std::string ps = read_file(base + "mypage.ps");
    EXPECT_EQ(count_of(ps, "% Main body begins here"), 2);
    EXPECT_EQ(count_of(ps, "showpage"), 1);
    EXPECT_TRUE(ardeno_test::gs_valid(base + "mypage.ps"));

    // "Use page setting" in the print dialog prints the page, page 3 here.
    currentPageA = -1;
    PageLayout &p = page(2);
    cell(p, 4, 2, 3, 8, 6, "MyFirst.prj/PlotFile002");
    PRINT_FROM_PAGESET = 1;
    PrintRequest r;
    r.file = "dialog";
    PLOT_MODE_PRINT = 1;
    out = captured([&] { EXPECT_EQ(Plot_start_printDO(r).file, "dialog.ps"); });
    EXPECT_TRUE(out.find("Page nr: 3 on file name: dialog.ps") != std::string::npos) << out;
    PLOT_MODE_PRINT = 2;
    out = captured([&] { EXPECT_EQ(Plot_start_printDO(r).file, "dialog.eps"); });
    EXPECT_EQ(EPS, 0);
    EXPECT_TRUE(ardeno_test::gs_valid(base + "dialog.eps"));
}

// Nothing to print: no message, no file.
TEST_F(PagePrintTest, NothingToPrint)
{
    struct Case {
        const char *what;
        void (*make)();
    } cases[] = {
        {"no current page", [] { currentPageA = -1; }},
        {"a current page naming a free slot", [] { currentPageA = 4; }},
        {"only cell missing",
         [] {
             PageLayout &p = page(0);
             cell(p, 0, 2, 3, 8, 6, "MyFirst.prj/PlotFile050");
             annotate(p, 0, 1, 1, 1, 5, 5);
         }},
        {"cells without a size or a link",
         [] {
             PageLayout &p = page(0);
             cell(p, 0, 2, 3, 0, 6, "MyFirst.prj/PlotFile001");
             cell(p, 1, 2, 3, 5, 6, nullptr);
         }},
    };
    for (const Case &c : cases) {
        Ard_reset_pages();
        c.make();
        const std::string out = captured([] {
            EXPECT_EQ(Plot_todiskfile3(2, 1, "none"), "");
            Plot_tospooler3(2, 1, "false");
        });
        EXPECT_EQ(out, "") << c.what;
        EXPECT_FALSE(exists(base + "none.ps")) << c.what;
    }
}

// A truncated saved plot opens but does not load: reported, no crash, and
// the page is still a whole document.
TEST_F(PagePrintTest, TruncatedSavedPlot)
{
    const std::string whole = read_file(project_file("PlotFile002"));
    for (size_t keep : {size_t(0), size_t(3), whole.size() / 2, whole.size() - 1}) {
        ardeno_test::write_file(project_file("PlotFile009"), whole.substr(0, keep));
        PageLayout &p = usual_page("MyFirst.prj/PlotFile009");
        cell(p, 0, 0, 0, 0, 0, nullptr);   // the truncated plot alone
        std::string name;
        const std::string out = captured([&] { name = Plot_todiskfile3(2, 1, "cut"); });
        EXPECT_EQ(count_of(out, "UNLOADABLE SAVED PLOT"), 1) << keep << out;
        ASSERT_FALSE(name.empty()) << keep;
        std::string log;
        EXPECT_TRUE(ardeno_test::gs_valid(base + name, &log)) << keep << log;
        EXPECT_EQ(windownum, 1);
    }
}

TEST_F(PagePrintTest, EpsPageHasNoLogoAndTheBoxOfThePage)
{
    PageLayout &p = usual_page();
    p.logo_shown = 1;
    p.logo_x = 3, p.logo_y = 4, p.logo_xfactor = p.logo_yfactor = 1;
    // A text reaching beyond the cells on the right: 10 characters of 1 cm
    // from x = 18 end at 24 cm.
    annotate(p, 10, 0, 18, 3, 0, 0, "abcdefghij", 1.0f);

    // PostScript: the page's logo at the page end.
    captured([] { Plot_todiskfile3(2, 1, "logo"); });
    EXPECT_TRUE(read_file(base + "logo.ps").find("QEVend") != std::string::npos);

    EPS = 1;
    captured([] { EXPECT_EQ(Plot_todiskfile3(2, 1, "page"), "page.eps"); });
    EPS = 0;
    const std::string eps = read_file(base + "page.eps");
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(base + "page.eps", &log)) << log;
    EXPECT_EQ(eps.find("QEVend"), std::string::npos);
    EXPECT_EQ(eps.find("showpage"), std::string::npos);
    EXPECT_EQ(count_of(eps, "% Main body begins here"), 2);

    // The box: what the two cells ink (the second fitted), the box, line
    // and arrow with their lines, the texts by 0.6 x height per character
    // and one height above the anchor; Y from the foot of the paper. It
    // holds what ghostscript finds drawn, and reaches the long text's end.
    ardeno_test::BBox box{};
    ASSERT_EQ(std::sscanf(eps.c_str() + eps.find("%%BoundingBox:"), "%%%%BoundingBox: %lf %lf %lf %lf", &box.llx,
                          &box.lly, &box.urx, &box.ury),
              4);
    const auto ink = ardeno_test::gs_bbox_eps(base + "page.eps");
    ASSERT_TRUE(ink);
    EXPECT_LE(box.llx, ink->llx);
    EXPECT_LE(box.lly, ink->lly);
    EXPECT_GE(box.urx, ink->urx);
    EXPECT_GE(box.ury, ink->ury);
    EXPECT_NEAR(box.urx, 24 * 72 / 2.54, 4);   // the text's end
    EXPECT_EQ(Main_Logo.on, 0);                 // restored
}

// The box of a page: orientation, turned texts and the annotations only
// while DRAW_PAGE_ANNOT is set.
TEST_F(PagePrintTest, BoxOfAPage)
{
    PageLayout &p = page(0);
    cell(p, 0, 2, 3, 8, 6, "MyFirst.prj/PlotFile001", 1);
    annotate(p, 0, 0, 4, 5, 0, 0, "abcde", 2.0f, 90);
    annotate(p, 1, 3, 1, 2, 3, 25);
    const double H = PAPER.height;
    struct Case {
        int landscape, annotations;
        void (*expect)(double H);
    } cases[] = {
        {0, 0, [](double H) { psLimit_pageset(2, H - 6 - 3, 8, 6, 0, 1, 0); }},
        {0, 1,
         [](double H) {
             psLimit_pageset(2, H - 6 - 3, 8, 6, 0, 1, 0);
             psLimit_pageannot(4 - 2, H - 5, 4, H - 5 + 6);   // turned a quarter: upwards, one height left
             psLimit_pageannot(1, H - 2, 3, H - 25);
         }},
        {1, 1,
         [](double) {
             psLimit_pageset(3, 2, 6, 8, 1, 1, 0);
             psLimit_pageannot(5 - 6, 4 - 2, 5, 4);   // a landscape page turns it once more
             psLimit_pageannot(2, 1, 25, 3);
         }},
    };
    for (const Case &c : cases) {
        DRAW_PAGE_ANNOT = c.annotations;
        define_bb(c.landscape);
        const PsBox got = ps_bbox_page();
        ps_init_limit();
        c.expect(H);
        const PsBox want = ps_bbox_page();
        EXPECT_EQ(std::tie(got.left, got.bottom, got.right, got.top),
                  std::tie(want.left, want.bottom, want.right, want.top))
            << c.landscape << c.annotations;
    }
    DRAW_PAGE_ANNOT = 0;

    // Under the inch unit the box is measured in inches: the same page
    // gives the same box but for the rounding to whole inches.
    cell(p, 1, 11, 20, 8, 6, "MyFirst.prj/PlotFile002", 2);
    define_bb(0);
    const PsBox cm = ps_bbox_page();
    INCH = 1;
    define_bb(0);
    const PsBox inch = ps_bbox_page();
    INCH = 0;
    EXPECT_NEAR(inch.left, cm.left, 72);
    EXPECT_NEAR(inch.bottom, cm.bottom, 72);
    EXPECT_NEAR(inch.right, cm.right, 72);
    EXPECT_NEAR(inch.top, cm.top, 72);
}

// A landscape page places its cells turned.
TEST_F(PagePrintTest, LandscapePage)
{
    PageLayout &p = page(0);
    p.landscape = 1;
    cell(p, 0, 2, 3, 10, 8, "MyFirst.prj/PlotFile001");
    cell(p, 1, 15, 3, 10, 8, "MyFirst.prj/PlotFile002");
    captured([] { Plot_todiskfile3(2, 1, "land"); });
    const std::string ps = read_file(base + "land.ps");
    EXPECT_TRUE(ps.find(" 11 cm 2 cm translate\n   90 ro\n") != std::string::npos);
    EXPECT_TRUE(ps.find(" 11 cm 15 cm translate\n   90 ro\n") != std::string::npos);
    EXPECT_TRUE(ardeno_test::gs_valid(base + "land.ps"));
    EXPECT_EQ(ROTATE, 0);
}

TEST_F(PagePrintTest, Spooler)
{
    usual_page();
    const std::string spool = script("spool.sh", "echo \"$1\" > \"" + base + "args\"\ncp \"$1\" \"" + base +
                                                     "copy.ps\"\n");
    std::string out = captured([&] { Plot_tospooler3(2, 1, spool.c_str()); });
    EXPECT_TRUE(out.find("Page nr: 1 on printer") != std::string::npos) << out;
    std::string path = read_file(base + "args");
    ASSERT_FALSE(path.empty());
    path.pop_back();
    EXPECT_EQ(path.rfind(base + "Ardeno", 0), 0u) << path;
    EXPECT_FALSE(exists(path));
    const std::string ps = read_file(base + "copy.ps");
    EXPECT_EQ(count_of(ps, "% Main body begins here"), 2);
    EXPECT_TRUE(ardeno_test::gs_valid(base + "copy.ps"));

    const std::string fail = script("fail.sh", "exit 3\n");
    out = captured([&] { Plot_tospooler3(2, 1, fail.c_str()); });
    EXPECT_TRUE(out.find("Print command failed") != std::string::npos) << out;
    EXPECT_EQ(out.find("on printer"), std::string::npos) << out;
}

// The page's temporary file replaced by another program's file as soon
// as it appears, with and without a termination
// (ardeno_test::check_swapped_roads): the spooler is not given the other
// program's file, which stays untouched, and the failure is said.
TEST_F(PagePrintTest, AReplacedTemporaryFileIsNotPrinted)
{
    usual_page();
    ASSERT_EQ(mkdir((base + "out").c_str(), 0755), 0);
    const std::string printed = base + "out/printed";
    const std::string spool = script("out/spool.sh", "cp \"$1\" \"" + printed + "\"\n");
    const ardeno_test::SwapRoad road{"page to the spooler", base.substr(0, base.size() - 1), "", false, [&] {
                                         std::remove(printed.c_str());
                                         Plot_tospooler3(2, 1, spool.c_str());
                                         return exists(printed);
                                     }};
    captured([&] { EXPECT_TRUE(road.save()) << "left alone, the page is printed"; });
    ardeno_test::check_swapped_roads({road}, {"on printer"});
}

// A file another program renames onto the page's temporary file while
// the spooler command runs (the command does it here) is its own: it
// stays when the program is done with its temporary file.
TEST_F(PagePrintTest, AFileRenamedOntoTheTemporaryWhilePrintingStays)
{
    usual_page();
    std::ofstream(base + "theirs") << "THEIR FILE\n";
    const std::string spool =
        script("swap.sh", "mv \"" + base + "theirs\" \"$1\"\necho \"$1\" > \"" + base + "given\"\n");
    captured([&] { Plot_tospooler3(2, 1, spool.c_str()); });
    std::string given = read_file(base + "given");
    given.erase(given.find_last_not_of('\n') + 1);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(read_file(given), "THEIR FILE\n");
}

// The window current before is current and unchanged afterwards; the
// flags the page print sets are given back, window 0 is left empty.
TEST_F(PagePrintTest, StateIsRestored)
{
    usual_page();
    ROTATE = 1;
    ADD_NEWPLOT = 1;
    MERGE_PLOT = 0;
    REPLACE_PLOT = 1;
    Main_Logo = LogoSettings{1, 5, 6, 0.7f, 0.8f};
    LocalWindow *target = gra_win_info;
    const GraphWindow &g = GRAPH[1];
    const auto before = std::make_tuple(get_plotwin_no(1), g.xmin, g.xmax, g.ymin, g.ymax);
    captured([] { Plot_todiskfile3(2, 1, "state"); });
    EXPECT_EQ(windownum, 1);
    EXPECT_EQ(GRWIN, &GRAPH[1]);
    EXPECT_EQ(gra_win_info, target);
    EXPECT_EQ(std::make_tuple(get_plotwin_no(1), g.xmin, g.xmax, g.ymin, g.ymax), before);
    EXPECT_EQ(GRAPH[1].curves[0].Y[2], 9.0f);
    EXPECT_EQ(std::make_tuple(ROTATE, ADD_NEWPLOT, MERGE_PLOT, REPLACE_PLOT), std::make_tuple(1, 1, 0, 1));
    EXPECT_EQ(std::make_tuple(Main_Logo.on, Main_Logo.x, Main_Logo.y, Main_Logo.scale_x, Main_Logo.scale_y),
              std::make_tuple(1, 5.0f, 6.0f, 0.7f, 0.8f));
    EXPECT_EQ(std::make_tuple(PLOT_SETTING, PLOT_SETTING_CLOSE, DRAW_PAGE_ANNOT, PLOT_SETTING_OPEN),
              std::make_tuple(0, 0, 0, 1));
    EXPECT_EQ(get_plotwin_no(0), 0);
    EXPECT_TRUE(ardeno_test::gs_valid(base + "state.ps"));
    ROTATE = ADD_NEWPLOT = REPLACE_PLOT = 0;
    Main_Logo.on = 0;
}

TEST_F(PagePrintTest, WindowFingerprints)
{
    for (WindowFingerprint &s : save_settings)
        s = WindowFingerprint{};
    // Window 1's plot recorded under 1; a copy of it in window 5 is found
    // there, a different plot is its own window.
    upload_settings();
    const float x[3] = {0, 1, 2}, y[3] = {7, 8, 9};
    fill_data(5, x, y, 3, 0, CURVE_DATA);
    xplot_limit(5, 0, 2, 7, 9);
    Ard_set_current_window(5);
    EXPECT_EQ(find_windownum(), 1);
    xplot_limit(5, 0, 2, 7, 9.5);
    EXPECT_EQ(find_windownum(), 5);
    xplot_limit(5, 0, 2, 7, 9);
    GRAPH[5].axis[AXIS_Y].type = AXIS_LOG;
    EXPECT_EQ(find_windownum(), 5);
    GRAPH[5].axis[AXIS_Y].type = GRAPH[1].axis[AXIS_Y].type;
    clear_all_all(5);
    EXPECT_EQ(find_windownum(), 5);
    Ard_set_current_window(1);
    for (WindowFingerprint &s : save_settings)
        s = WindowFingerprint{};
}

}  // namespace
