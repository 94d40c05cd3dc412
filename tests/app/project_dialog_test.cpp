// The save and restore dialog under Xvfb: its widget tree, and the first
// start on a fresh home, over a project name that cannot be created, and
// on a home whose last project exists.
#include "toolkit_session.h"

#include "app/project_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "support/process.h"

#include <X11/IntrinsicP.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <sys/stat.h>

#include <string>

using namespace ardeno_test;

namespace {

// Looks the context up on each call, so it gives null until the dialog has been built. The
// position is used as an index without a range check.
Widget slot(int pos) { return UxArdeno_save_restoreContext ? UxArdeno_save_restoreContext->w[pos] : nullptr; }

// Reads the XmNmappedWhenManaged resource, not whether the widget is on screen at the moment. The
// slot must exist, because Xt dereferences the widget it is given.
bool project_mapped(int pos)
{
    Boolean on = False;
    XtVaGetValues(slot(pos), XmNmappedWhenManaged, &on, nullptr);
    return on;
}

std::string field(int pos)
{
    // Motif hands back an allocated copy that the caller owns, so the text goes into a std::string
    // before XtFree releases it.
    char *s = XmTextGetString(slot(pos));
    std::string v = s ? s : "";
    XtFree(s);
    return v;
}

bool is_dir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gives each test its own temporary home and resets the project globals, which outlive a single
// test in the process. The tests fill .Ardeno under that home first, then call
// create_ARDENO_directory() and look at the files, the dialog state and the globals it leaves.
class FirstStart : public ::testing::Test {
protected:
    TempDir home;
    void SetUp() override
    {
        Ard_strlcpy(dirHome, home.path().c_str());
        init_data_base();
        MYLASTPROJECT = 0;
    }
    // Runs before the home member is destroyed, so dirHome does not go on naming a removed
    // directory.
    void TearDown() override { dirHome[0] = 0; }
    std::string ardeno(const std::string &name = "") const { return home.file(".Ardeno/" + name); }
};

}  // namespace

TEST(ProjectDialog, WidgetTreeFollowsTheLayout)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    Plot_drawbase2(1);
    ASSERT_NE(UxArdeno_save_restoreContext, nullptr);
    // One expected widget per row. A parent of -2, used for the menu pane in slot 16, matches
    // neither parent check in the loop; that widget's ancestry is tested after it.
    struct Row {
        int slot;
        const char *name, *cls;
        int parent;   // slot, -1 the shell
        int x, y, w, h;   // -1: not set
    } rows[] = {
        {0, "Ardeno_save_restore", "XmBulletinBoard", -1, -1, -1, 436, 559},
        {1, "pushButton14", "XmPushButton", 0, 10, 531, 415, 25},
        {2, "bulletinBoard13", "XmBulletinBoard", 0, 10, 10, 415, 290},
        {3, "label28", "XmLabel", 2, 10, 4, 168, 14},
        {4, "text19", "XmText", 2, 14, 31, 195, 25},
        {5, "pushButton8", "XmPushButton", 2, 15, 69, 197, 30},
        {6, "label25", "XmLabel", 2, 9, 122, 195, 14},
        {7, "scrolledWindow2", "XmScrolledWindow", 2, 10, 139, -1, -1},
        {8, "scrolledList2", "XmList", 7, -1, -1, 381, 122},
        {9, "scrolledWindow16", "XmScrolledWindow", 2, 216, 6, -1, -1},
        {10, "scrolledList4", "XmList", 9, -1, -1, 171, 96},
        {11, "bulletinBoard12", "XmBulletinBoard", 0, 10, 335, 252, 147},
        {12, "label26", "XmLabel", 11, 9, 9, 179, 14},
        {13, "text18", "XmText", 11, 11, 30, 231, 25},
        {14, "pushButton27", "XmPushButton", 11, 3, 58, 100, 25},
        {15, "pushButton28", "XmPushButton", 11, 141, 58, 100, 25},
        {16, "menu1_p3", "XmRowColumn", -2, -1, -1, -1, -1},
        {17, "menu1_p1_b7", "XmPushButtonGadget", 16, -1, -1, -1, -1},
        {18, "menu1_p1_b8", "XmPushButtonGadget", 16, -1, -1, -1, -1},
        {19, "menu1_p3_b3", "XmPushButtonGadget", 16, -1, -1, -1, -1},
        {20, "menu1_p3_b4", "XmPushButtonGadget", 16, -1, -1, -1, -1},
        {21, "menu14", "XmRowColumn", 11, 10, 116, -1, -1},
        {22, "pushButton131", "XmPushButton", 11, 7, 88, 234, 25},
        {23, "pushButton68", "XmPushButton", 0, 8, 308, 249, 25},
        {24, "bulletinBoard22", "XmBulletinBoard", 0, 1, 305, 414, 195},
        {25, "pushButton102", "XmPushButton", 24, 39, 40, 143, 112},
        {26, "pushButton103", "XmPushButton", 24, 238, 39, 143, 112},
        {27, "label156", "XmLabel", 24, 10, 5, 397, 26},
        {28, "drawingArea6", "XmDrawingArea", 0, 269, 310, 151, 142},
        {29, "pushButton2", "XmPushButton", 0, 10, 506, 416, 25},
    };
    for (const Row &r : rows) {
        // A missing widget has to end the test here, since the lines below dereference it.
        Widget w = slot(r.slot);
        ASSERT_NE(w, nullptr) << r.slot;
        EXPECT_STREQ(XtName(w), r.name) << r.slot;
        EXPECT_STREQ(XtClass(w)->core_class.class_name, r.cls) << r.slot;
        if (r.parent >= 0) {
            EXPECT_EQ(XtParent(w), slot(r.parent)) << r.slot;
        } else if (r.parent == -1) {
            EXPECT_STREQ(XtName(XtParent(w)), "Ardeno_save_restore_shell");
        }
        Position x = 0, y = 0;
        Dimension width = 0, height = 0;
        XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
        // The x value decides for both coordinates. Row 1, for example, is expected at
        // Ard_zoom_x(10) and Ard_zoom_y(531), so the table holds unzoomed layout numbers.
        if (r.x >= 0) {
            EXPECT_EQ(x, Ard_zoom_x(r.x)) << r.name;
            EXPECT_EQ(y, Ard_zoom_y(r.y)) << r.name;
        }
        // The lists in slots 8 and 10 sit inside scrolled windows; their sizes stay in the table
        // but are not compared.
        if (r.w >= 0 && r.slot != 8 && r.slot != 10) {
            EXPECT_EQ(width, Ard_zoom_width(r.w)) << r.name;
            EXPECT_EQ(height, Ard_zoom_height(r.h)) << r.name;
        }
    }
    // Motif puts a menu shell between a pulldown pane and the widget it was created under, hence
    // the grandparent.
    EXPECT_EQ(XtParent(XtParent(slot(16))), slot(11));
    Widget sub = nullptr;
    XtVaGetValues(slot(21), XmNsubMenuId, &sub, nullptr);
    EXPECT_EQ(sub, slot(16));
    // From the page-setting dialog: no save button, no selected-plot panel.
    EXPECT_FALSE(project_mapped(SR_SAVE));
    EXPECT_FALSE(project_mapped(SR_SELECTED_PANEL));
    // The value is 2 while the dialog is open by this route, and Plot_saveexit() must bring it
    // back to 0.
    EXPECT_EQ(MYLASTPROJECT, 2);
    Plot_saveexit();
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_EQ(MYLASTPROJECT, 0);
}

TEST_F(FirstStart, AFreshHomeMakesMyFirstAndOpensWindowOne)
{
    ARDENO_OPEN_TOOLKIT(24);
    Ard_set_current_window(0);
    // The result is 0 here and also when the dialog stays open, so only the shown flag tells the
    // two outcomes apart.
    EXPECT_EQ(create_ARDENO_directory(), 0);
    EXPECT_TRUE(is_dir(ardeno("MyFirst.prj")));
    EXPECT_EQ(read_file(ardeno(".MyLastProject")), "MyFirst.prj/");
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_EQ(windownum, 1);
    EXPECT_NE(xplot_windows[1], 0u);
    EXPECT_STREQ(BASE.window_project[1], "MyFirst.prj/");
    EXPECT_STREQ(BASE.window_project[0], "MyFirst.prj/");
}

TEST_F(FirstStart, AnUncreatableNameKeepsTheDialogUntilAListedProjectIsChosen)
{
    ARDENO_OPEN_TOOLKIT(24);
    Ard_set_current_window(0);
    // The directory comes first because the file and the project below are created inside it.
    mkdir(ardeno().c_str(), 0755);
    // A plain file holding the default name stops a directory of that name from being made.
    write_file(ardeno("MyFirst.prj"), "plain file");
    mkdir(ardeno("Old.prj").c_str(), 0755);
    EXPECT_EQ(create_ARDENO_directory(), 0);
    ASSERT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 1);
    EXPECT_EQ(field(SR_PROJECT_NAME), "");
    EXPECT_FALSE(project_mapped(SR_CLOSE));
    EXPECT_FALSE(project_mapped(SR_PLOTS_WINDOW));
    int count = 0;
    XtVaGetValues(slot(SR_PROJECTS), XmNitemCount, &count, nullptr);
    // Only Old.prj counts: the plain file MyFirst.prj must not be listed. The assertion also
    // ensures that position 1 exists for the selection.
    ASSERT_EQ(count, 1);
    // List positions start at 1, and True makes Motif run the selection callbacks, as a user's
    // click would.
    XmListSelectPos(slot(SR_PROJECTS), 1, True);
    settle();
    EXPECT_STREQ(MainProjName, "Old.prj/");
    EXPECT_EQ(read_file(ardeno(".MyLastProject")), "Old.prj/");
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_NE(xplot_windows[1], 0u);
}

TEST_F(FirstStart, TypingANewNameCreatesIt)
{
    ARDENO_OPEN_TOOLKIT(24);
    Ard_set_current_window(0);
    mkdir(ardeno().c_str(), 0755);
    write_file(ardeno("MyFirst.prj"), "plain file");
    EXPECT_EQ(create_ARDENO_directory(), 0);
    ASSERT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 1);
    XmTextSetString(slot(SR_PROJECT_NAME), const_cast<char *>("Second"));
    // Runs the button's callbacks directly with null call data, so no pointer event is involved.
    XtCallCallbacks(slot(SR_CREATE), XmNactivateCallback, nullptr);
    settle();
    // The typed name has no suffix: "Second" becomes the directory Second.prj and is recorded as
    // "Second.prj/".
    EXPECT_TRUE(is_dir(ardeno("Second.prj")));
    EXPECT_EQ(read_file(ardeno(".MyLastProject")), "Second.prj/");
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_NE(xplot_windows[1], 0u);
}

TEST_F(FirstStart, TheLastProjectIsReadWithoutTheDialog)
{
    mkdir(ardeno().c_str(), 0755);
    mkdir(ardeno("Demo.prj").c_str(), 0755);
    write_file(ardeno(".MyLastProject"), "Demo.prj/");
    // Two entries, each a line of numbers followed by a title line. The second has 200 in its
    // second column and the title b, which must arrive as size[1] and title[1].
    write_file(ardeno("Demo.prj/PlotMainList"),
               "NbPlotFiles:    2\n   0       100    0    1\na\n   1       200    0    1\nb\n");
    // No toolkit is opened in this test, so the flag is set just around the call. EXPECT_EQ does
    // not leave the test on failure, so the reset is still reached.
    NODISPLAY = 1;
    EXPECT_EQ(create_ARDENO_directory(), 1);
    NODISPLAY = 0;
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_STREQ(BASE.index.title[0], "a");
    EXPECT_STREQ(BASE.index.title[1], "b");
    EXPECT_EQ(BASE.index.size[1], 200);
}
