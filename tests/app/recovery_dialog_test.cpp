// The project recovery dialog under Xvfb: its widgets, a project picked in
// its list and rebuilt with "Apply", the plot window's menu entry, and a
// damaged index found while a project is loaded.
#include "dialog_driving.h"

#include "app/recovery_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "project/saved_plots.h"

#include <Xm/List.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace ardeno_test;

namespace {

Widget recovery_slot(int pos) { return UxArdeno_project_recoveryContext->w[pos]; }

std::string report() { return text_of(recovery_slot(PR_REPORT)); }

bool path_exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

class RecoveryDialog : public testing::Test {
protected:
    TempDir dir;
    std::string base;

    void SetUp() override
    {
        base = dir.path() + "/";
        init_data_base();
        Ard_strlcpy(BASE.base_dir, base.c_str());
        MYLASTPROJECT = 0;
    }
    void TearDown() override
    {
        Ard_set_current_window(1);
        clear_all_all(1);
        init_data_base();
    }

    // Saves window 1 into the project once per title (plot files 0, 1, ...).
    void save_plots(const char *project, std::initializer_list<const char *> titles)
    {
        mkdir((base + project).c_str(), 0755);
        Ard_strlcpy(MainProjName, (std::string(project) + "/").c_str());
        PlotGraReadTab(1);
        Ard_set_current_window(1);
        const float x[3] = {0, 1, 2}, y[3] = {1, 3, 2};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        for (const char *t : titles) {
            Ard_strlcpy(GRAPH[1].title, t);
            ASSERT_GE(Plot_savedraw2(nullptr, 0), 0) << t;
        }
        MainProjName[0] = 0;
    }
    std::string project_file(const char *project, const char *name) const
    {
        return base + project + "/" + name;
    }
};

}  // namespace

TEST_F(RecoveryDialog, WidgetsAndTheFirstOpening)
{
    ARDENO_OPEN_TOOLKIT(24);
    mkdir((base + "Alpha.prj").c_str(), 0755);
    mkdir((base + "Beta.prj").c_str(), 0755);
    Plot_databaserecovery();
    ASSERT_NE(UxArdeno_project_recoveryContext, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 1);
    const WidgetRow rows[] = {
        {"Ardeno_project_recovery", "XmBulletinBoard", -1, nullptr},
        {"bulletinBoard66", "XmBulletinBoard", 0, nullptr},
        {"label284", "XmLabel", 1, "Directory"},
        {"label285", "XmLabel", 1, "Data base project directories"},
        {"scrolledWindow20", "XmScrolledWindow", 1, nullptr},
        {"scrolledList7", "XmList", 4, nullptr},
        {"text189", "XmText", 1, nullptr},
        {"pushButton136", "XmPushButton", 0, "Close"},
        {"pushButton137", "XmPushButton", 0, "Apply"},
        {"scrolledWindow21", "XmScrolledWindow", 0, nullptr},
        {"scrolledText14", "XmText", 9, nullptr},
    };
    expect_widget_tree(rows, ARD_RECOVERY_WIDGETS, recovery_slot);
    expect_shell(recovery_slot(PR_TOP), "Ardeno_project_recovery", Ard_zoom_width(649), Ard_zoom_height(302),
                 Ard_zoom_x(391), Ard_zoom_y(112));
    struct Place {
        int pos, x, y, w, h;
    } places[] = {
        {PR_PANEL, 10, 10, 304, 256},      {PR_DIRECTORY_LABEL, 6, 194, 120, 14},
        {PR_LIST_LABEL, 3, 4, 229, 14},    {PR_PROJECT, 6, 211, 280, 25},
        {PR_CLOSE, 322, 272, 313, 25},     {PR_APPLY, 10, 272, 304, 25},
    };
    for (const Place &p : places) {
        Position x = 0, y = 0;
        Dimension w = 0, h = 0;
        XtVaGetValues(recovery_slot(p.pos), XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
        EXPECT_EQ(x, Ard_zoom_x(p.x)) << p.pos;
        EXPECT_EQ(y, Ard_zoom_y(p.y)) << p.pos;
        EXPECT_EQ(w, Ard_zoom_width(p.w)) << p.pos;
        EXPECT_EQ(h, Ard_zoom_height(p.h)) << p.pos;
    }
    EXPECT_EQ(report(), "Select project name !!");
    Boolean editable = True;
    XtVaGetValues(recovery_slot(PR_PROJECT), XmNeditable, &editable, nullptr);
    EXPECT_FALSE(editable);
    XtVaGetValues(recovery_slot(PR_REPORT), XmNeditable, &editable, nullptr);
    EXPECT_FALSE(editable);
    int count = 0;
    XtVaGetValues(recovery_slot(PR_LIST), XmNitemCount, &count, nullptr);
    EXPECT_EQ(count, 2);

    // "Apply" with no project chosen does nothing; "Close" hides the dialog
    // and the next opening keeps the last report.
    press(recovery_slot(PR_APPLY));
    EXPECT_EQ(report(), "Select project name !!");
    press(recovery_slot(PR_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 0);
    type(recovery_slot(PR_REPORT), "kept");
    mkdir((base + "Gamma.prj").c_str(), 0755);
    Plot_databaserecovery();
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 1);
    EXPECT_EQ(report(), "kept");
    XtVaGetValues(recovery_slot(PR_LIST), XmNitemCount, &count, nullptr);
    EXPECT_EQ(count, 3);
    press(recovery_slot(PR_CLOSE));
}

TEST_F(RecoveryDialog, APickedProjectShowsItsReportAndApplyRebuildsIt)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    ASSERT_NO_FATAL_FAILURE(save_plots("Broken.prj", {"first", "second", "third"}));
    ASSERT_NO_FATAL_FAILURE(save_plots("Good.prj", {"only"}));
    ASSERT_EQ(unlink(project_file("Broken.prj", "PlotFile001").c_str()), 0);
    const std::string stored = read_file(project_file("Broken.prj", "PlotMainList"));

    Plot_databaserecovery();
    // The list is in name order: Broken first.
    XmListSelectPos(recovery_slot(PR_LIST), 2, True);
    EXPECT_EQ(text_of(recovery_slot(PR_PROJECT)), ".Ardeno/Good.prj/");
    EXPECT_EQ(report().rfind("Correct  Base !! \n", 0), 0u) << report();
    XmListSelectPos(recovery_slot(PR_LIST), 1, True);
    EXPECT_EQ(text_of(recovery_slot(PR_PROJECT)), ".Ardeno/Broken.prj/");
    const std::string before = report();
    EXPECT_EQ(before.rfind("CORRUPTED BASE !! CLICK APPLY (Links may be lost)\n", 0), 0u) << before;
    EXPECT_NE(before.find(" (  3 currently graph ) \nsecondthird"), std::string::npos) << before;
    EXPECT_NE(before.find("  0 ->   1 curve  in: first\n  2 ->   1 curve  in: third\n"), std::string::npos)
        << before;
    // Nothing is written before "Apply".
    EXPECT_EQ(read_file(project_file("Broken.prj", "PlotMainList")), stored);

    press(recovery_slot(PR_APPLY));
    EXPECT_EQ(report().rfind("UPDATED BASE \n", 0), 0u) << report();
    EXPECT_EQ(read_file(project_file("Broken.prj", "PlotMainList01")), stored);
    const std::string rebuilt = read_file(project_file("Broken.prj", "PlotMainList"));
    EXPECT_EQ(rebuilt.rfind("NbPlotFiles:    2\n", 0), 0u) << rebuilt;
    EXPECT_NE(rebuilt.find("first"), std::string::npos);
    EXPECT_EQ(rebuilt.find("second"), std::string::npos);
    // Picked again, the project is found correct.
    XmListSelectPos(recovery_slot(PR_LIST), 1, True);
    EXPECT_EQ(report().rfind("Correct  Base !! \n", 0), 0u) << report();
    press(recovery_slot(PR_CLOSE));
}

// On a display of its own: the menu entry's opening is looked at after the
// pending events are dispatched, and on a shared display those include the
// pointer crossings and clicks of the tests running beside it, which may
// land on the dialog's buttons.
TEST_F(RecoveryDialog, TheMenuEntryAndADamagedIndexFoundWhileLoading)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    ASSERT_NO_FATAL_FAILURE(save_plots("Lost.prj", {"one", "two"}));
    ASSERT_EQ(unlink(project_file("Lost.prj", "PlotMainList").c_str()), 0);

    // A correct project loads without the dialog.
    ASSERT_NO_FATAL_FAILURE(save_plots("Fine.prj", {"fine"}));
    Ard_strlcpy(MainProjName, "Fine.prj/");
    PlotGraReadTab(1);
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 0);

    // Without its index the project opens the dialog with its report, and
    // loading goes on (an empty list).
    Ard_strlcpy(MainProjName, "Lost.prj/");
    PlotGraReadTab(1);
    ASSERT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 1);
    EXPECT_EQ(text_of(recovery_slot(PR_PROJECT)), "Lost.prj/");
    EXPECT_EQ(report().rfind("BUILD  BASE !! CLICK APPLY\n", 0), 0u) << report();
    EXPECT_EQ(BASE.display_lines, 0);
    EXPECT_FALSE(path_exists(project_file("Lost.prj", "PlotMainList")));
    press(recovery_slot(PR_APPLY));
    EXPECT_EQ(read_file(project_file("Lost.prj", "PlotMainList01")), "");
    EXPECT_EQ(read_file(project_file("Lost.prj", "PlotMainList")).rfind("NbPlotFiles:    2\n", 0), 0u);
    press(recovery_slot(PR_CLOSE));

    // "Project data base recovery" of the window's menu opens the dialog.
    auto *window = static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[1].top));
    ASSERT_NE(window, nullptr);
    press(window->word[21]);
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 1);
    press(recovery_slot(PR_CLOSE));
}

TEST(RecoveryDialogHeadless, NoDialogWithoutADisplay)
{
    const int was = NODISPLAY;
    NODISPLAY = 1;
    Plot_databaserecovery2("/nonexistent/", "Any.prj/");
    Plot_databaserecovery();
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 0);
    NODISPLAY = was;
}
