// The page-setting dialog under Xvfb, HOME a test directory of fixture
// projects: its widget tree and geometry (also at half size and after the
// window manager destroyed it), the labels of a fresh project, of inch
// units and of the paper menu, the project and plot lists, a run through
// every control with xdotool that writes the page files exactly as the
// same operations do without a display, huge editor texts, and a
// screenshot.
#include "dialog_driving.h"
#include "pointer_drive.h"

#include "../page/page_fixture.h"

#include "app/page_setting_dialog.h"
#include "app/print_dialog.h"
#include "app/project_dialog.h"
#include "app/recovery_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "page/cell_icons.h"
#include "page/page_annotations.h"
#include "page/page_base.h"
#include "page/page_cells.h"
#include "page/page_dialogs.h"
#include "page/page_lists.h"
#include "print/paper.h"
#include "project/page_files.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "project/saved_plots.h"

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ardeno_test;
using page_test::setting_view;

namespace {

// Gives null while the dialog is not built or once it has been destroyed. The context is rebuilt
// at each new creation, so tests ask for a widget by position each time instead of keeping the
// pointer across a destroy().
Widget setting_w(int pos) { return UxArdeno_page_settingContext ? UxArdeno_page_settingContext->w[pos] : nullptr; }

// Whether the widget's window is mapped (the dialog hides groups by
// unmapping their windows).
bool setting_mapped(int pos)
{
    XSync(display, False);
    XWindowAttributes a{};
    // An unrealized widget has no window and counts as unmapped. A window that is itself mapped
    // inside an unmapped parent is IsUnviewable and still counts as mapped, so this reads the
    // group's own state and not whether the user can see it. The dialog must exist, since XtWindow
    // cannot take the null that setting_w gives otherwise.
    return XtWindow(setting_w(pos)) && XGetWindowAttributes(display, XtWindow(setting_w(pos)), &a) &&
           a.map_state != IsUnmapped;
}

// Returns copies of the list's texts, so a result does not follow later changes and has to be
// fetched again after an operation. XmNitems hands out the list's own array, which must not be
// freed; each string from XmStringGetLtoR is the caller's and goes back through XtFree. An item
// that yields no text becomes an empty string, which keeps the indexes in step with the list.
std::vector<std::string> items(int pos)
{
    XmString *list = nullptr;
    int n = 0;
    XtVaGetValues(setting_w(pos), XmNitems, &list, XmNitemCount, &n, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        char *s = nullptr;
        XmStringGetLtoR(list[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &s);
        out.emplace_back(s ? s : "");
        XtFree(s);
    }
    return out;
}

// The position counts from 1, as Motif list positions do, whereas the vector from items() counts
// from 0.
int top_item(int pos)
{
    int top = 0;
    XtVaGetValues(setting_w(pos), XmNtopItemPosition, &top, nullptr);
    return top;
}

// Selects the first item whose text is exactly the one given. An absent text is recorded as a
// failure and leaves the selection as it was.
void choose(int list, const std::string &text)
{
    const std::vector<std::string> all = items(list);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == text) {
            // Motif positions start at 1, hence the added one. The True asks for notification, so
            // the list's selection callback runs as it does for a user's click; with False the
            // dialog would not react.
            XmListSelectPos(setting_w(list), static_cast<int>(i) + 1, True);
            return;
        }
    ADD_FAILURE() << "no item " << text;
}

// The title is 18 characters and the padding 17, so the header line is 35 long. It is compared
// whole, trailing blanks included.
const std::string kHeader = "No Page Cell Title" + std::string(17, ' ');

// Frees the page code's copy of a plot index (the start-up reset of the
// base only forgets it).
void drop_other_index()
{
    // The frees have to come before init_page_data_base, after which the pointers are gone. This
    // runs both when a home is made and at teardown, so that no index of one test's projects lasts
    // into the next.
    for (int i = 0; i < 100; ++i) {
        std::free(BASELOC.lines[i]);
        std::free(BASELOC.index.title[i]);
    }
    init_page_data_base();
}

// Counts the calls of the redraw_page_view hook. SetUp zeroes it and puts the counting hook in
// place.
int redraws;

// The fixture projects of one home: MyFirst.prj (main, no plots) and
// Other.prj with two plots.
class PageHome {
public:
    // Declared before base, whose initializer calls dir.path(): members are built in the order
    // they are declared, so swapping the two would read a directory that does not exist yet.
    TempDir dir;
    std::string base = dir.path() + "/.Ardeno/";

    // Builds the two projects on disk and points the globals at them. Plot window 1 must already
    // be open, because save_plots fills and saves that window. A fatal failure inside save_plots
    // returns only from there; start() catches it with ASSERT_NO_FATAL_FAILURE around the whole
    // call.
    void make() const
    {
        mkdir(base.c_str(), 0755);
        // The page code's index is freed first, then the base is reset, and base_dir and the
        // window projects are filled in after that, because the reset would wipe values set
        // earlier.
        drop_other_index();
        init_data_base();
        Ard_strlcpy(BASE.base_dir, base.c_str());
        for (auto &p : BASE.window_project)
            Ard_strlcpy(p, "MyFirst.prj/");
        mkdir((base + "MyFirst.prj").c_str(), 0755);
        save_plots("Other.prj/", 2);
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        PlotGraReadTab(1);
        Load_base_set_PRJ();
    }
    // Saves window 1 `count` times into project (made when missing), then
    // makes MyFirst.prj the main project again.
    void save_plots(const std::string &project, int count) const
    {
        mkdir((base + project).c_str(), 0755);
        // The saves go to the project named by MainProjName. Each change of that name here is
        // followed by a PlotGraReadTab, which keeps the index in memory in step with the project
        // being written.
        Ard_strlcpy(MainProjName, project.c_str());
        PlotGraReadTab(1);
        for (int i = 0; i < count; ++i) {
            // The first y value is the plot's number, so each saved curve differs. Titles run from
            // "plot 0": with a count of 15 the last one is "plot 14".
            const float x[2] = {0, 1}, y[2] = {static_cast<float>(i), 2};
            clear_all_all(1);
            fill_data(1, x, y, 2, 0, CURVE_DATA);
            Ard_strlcpy(GRAPH[1].title, ("plot " + std::to_string(i)).c_str());
            ASSERT_GE(Plot_savedraw2(nullptr, 0), 0);
        }
        // Leaves window 1 empty, so a test that wants a curve in it has to fill it again after
        // this call.
        clear_all_all(1);
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        PlotGraReadTab(1);
    }
    // Reads from MyFirst.prj of this home only, whatever the main project is at that moment.
    std::string file(const std::string &name) const { return read_file(base + "MyFirst.prj/" + name); }
};

// SetUp resets the globals without needing a display. A test then opens the toolkit, calls start()
// for window 1 and the projects, and open() for the dialog, in that order: the projects are saved
// from window 1, and the dialog is opened from that window's drawing area. TearDown runs after a
// failed assertion too, so shared state is restored there and not at the end of the tests.
class PageSettingDialog : public testing::Test {
protected:
    // Held by pointer so that a test can switch to a second, fresh home midway.
    std::unique_ptr<PageHome> home = std::make_unique<PageHome>();
    std::unique_ptr<ShellHooksInstalled> hooks;
    std::string old_home;

    void SetUp() override
    {
        if (const char *h = std::getenv("HOME"))
            old_home = h;
        // HOME is moved to the temporary directory before any project code runs, which keeps the
        // tests away from the real user's projects.
        setenv("HOME", home->dir.path().c_str(), 1);
        INCH = 0;
        MYLASTPROJECT = 0;
        // A4 of 21 x 29.7 cm, with a custom size of 100 x 30 cm kept beside it. The custom numbers
        // come into use once Custom is chosen, and the paper menu test expects them in its labels.
        PAPER = PaperSettings{PAPER_A4, 21.0f, 29.7f, 100.0f, 30.0f, -1.0f};
        reset_pages();
        hooks = std::make_unique<ShellHooksInstalled>();
        redraws = 0;
        // Assigned after the hooks are installed, so that the counter is the one in place during
        // the test.
        shell_hooks.redraw_page_view = [] { ++redraws; };
    }
    void TearDown() override
    {
        // The interface is the bulletin board inside the shell, so its parent is destroyed to take
        // the whole dialog down. The created flag guards against tests that never opened it or
        // have already destroyed it.
        if (W_plotstate[ARD_DLG_PAGE_SETTING].created)
            XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PAGE_SETTING].interface));
        // A test that ended before opening a display has no events to settle.
        if (display)
            settle();
        // These tests open no plot window beyond 1 and 2. The windows are cleared while the hooks
        // are still installed, which is why hooks.reset() comes after this loop.
        for (int w : {1, 2})
            if (xplot_windows[w]) {
                Ard_set_current_window(w);
                clear_all_all(w);
            }
        hooks.reset();
        drop_other_index();
        init_data_base();
        reset_pages();
        INCH = 0;
        // One test halves the widget zoom. Left at 0.5, it would halve the geometry of dialogs
        // built by later tests.
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
        // An empty old_home stands for a HOME that was not set, and then the variable is removed
        // instead of being set to an empty text.
        if (old_home.empty())
            unsetenv("HOME");
        else
            setenv("HOME", old_home.c_str(), 1);
    }
    static void reset_pages()
    {
        // Pages and selections are reset together: a selected cell or page left from earlier would
        // point into pages that are gone.
        Ard_reset_pages();
        page_test::reset_page_selections();
    }
    // Plot window 1 (made current) and the fixture home.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(open_window1());
        // Window 1 gets a fixed place because the dialog moves itself off this window's menu
        // titles, so the dialog's expected x position depends on it.
        XtVaSetValues(XtParent(mainplotwindow[1].top), XmNx, 820, XmNy, 10, nullptr);
        ASSERT_NO_FATAL_FAILURE(home->make());
        Ard_set_current_window(1);
    }
    static void open()
    {
        // The window the dialog belongs to is taken from the widget passed in, so opening from
        // here makes window 1 current even when another one was.
        Plot_pageset(mainplotwindow[1].drawing_area);
        ASSERT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].shown, 1);
        ASSERT_NE(setting_w(PS_TOP), nullptr);
        // The page view opens beside the dialog, over its top-left part:
        // moved below it, so that clicks and pictures find the dialog whole.
        if (Widget view = W_plotstate[ARD_DLG_PAGE_VIEW].interface) {
            XtVaSetValues(XtParent(view), XmNx, 0, XmNy, 650, nullptr);
            settle();
        }
    }
    static void destroy()
    {
        // Destroys the shell as a window manager's close would. Afterwards the created flag is 0
        // and the context null, so widget pointers fetched before are dangling and the next open()
        // builds everything anew.
        XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PAGE_SETTING].interface));
        settle();
    }
};

}  // namespace

// Goes through three lives of the dialog: the first opening, a rebuild after destruction, and a
// rebuild at half size.
TEST_F(PageSettingDialog, WidgetTreeGeometryAndRebuilding)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    // Opened from window 1 while window 2 is current: window 1 is current.
    ASSERT_EQ(main_plot_sub(2), 2);
    Ard_set_current_window(2);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(windownum, 1);

    const char *BB = "XmBulletinBoard", *SW = "XmScrolledWindow", *LI = "XmList", *TX = "XmText",
               *LB = "XmLabel", *PB = "XmPushButton", *AB = "XmArrowButton", *TB = "XmToggleButton",
               *RC = "XmRowColumn", *DA = "XmDrawingArea";
    // A row's index is the widget's position, and the third column is the index of its parent, -1
    // for the top. "A4" is row 49 and names the pane in row 48 as its parent. Inserting a row
    // shifts the numbers behind it, including the parent numbers and the paper items 49 to 54 used
    // further down.
    const WidgetRow rows[ARD_PAGE_SETTING_WIDGETS] = {
        {"Ardeno_page_setting", BB, -1, nullptr},
        {"bulletinBoard24", BB, 0, nullptr},
        {"scrolledWindow5", SW, 1, nullptr},
        {"scrolledList3", LI, 2, nullptr},
        {"text34", TX, 1, nullptr},
        {"label62", LB, 1, "Selected plot"},
        {"scrolledWindow17", SW, 1, nullptr},
        {"scrolledList5", LI, 6, nullptr},
        {"label227", LB, 1, "Selected (MyFirst.prj/) plot files"},
        {"label228", LB, 1, "Other selectable project files"},
        {"drawingArea7", DA, 1, nullptr},
        {"label79", LB, 1, "RECORDING Project"},
        {"label229", LB, 1, "MyFirst.prj/"},
        {"pushButton59", PB, 1, "Select a new main project"},
        {"bulletinBoard26", BB, 0, nullptr},
        {"label90", LB, 14, "No cell                   "},
        {"pushButton65", PB, 14, "Delete cell"},
        {"pushButton63", PB, 14, "Clear all cells"},
        {"arrowButton7", AB, 14, nullptr},
        {"arrowButton8", AB, 14, nullptr},
        {"bulletinBoard25", BB, 0, nullptr},
        {"text55", TX, 20, nullptr},
        {"text56", TX, 20, nullptr},
        {"label81", LB, 20, "Cell description"},
        {"label82", LB, 20, "X start (cm)"},
        {"label83", LB, 20, "Y start (cm)"},
        {"text57", TX, 20, nullptr},
        {"label84", LB, 20, "Width (cm)"},
        {"text58", TX, 20, nullptr},
        {"label85", LB, 20, "Height (cm)"},
        {"pushButton61", PB, 20, "Replace current cell"},
        {"pushButton37", PB, 20, "Create new cell"},
        {"pushButton121", PB, 20, "Create with mouse"},
        {"toggleButton20", TB, 0, "Page annotation"},
        {"pushButton42", PB, 0, "Close"},
        {"label54", LB, 0, nullptr},
        {"bulletinBoard17", BB, 0, nullptr},
        {"label53", LB, 36, "Page number: 1  Total: 1"},
        {"pushButton39", PB, 36, "Delete page"},
        {"pushButton60", PB, 36, "Duplicate page setting"},
        {"arrowButton5", AB, 36, nullptr},
        {"arrowButton6", AB, 36, nullptr},
        {"bulletinBoard38", BB, 0, nullptr},
        {"label157", LB, 42, "Cell content"},
        {"toggleButton13", TB, 42, "Landscape"},
        {"toggleButton53", TB, 42, "Fit frame"},
        {"pushButton66", PB, 42, "Fill cell(Main window plot)"},
        {"pushButton62", PB, 42, "Fill cell(Selected plot)"},
        {"menu3_p4", RC, 0, nullptr},
        {"menu3_p1_b10", PB, 48, "A4"},
        {"menu3_p2_b2", PB, 48, "A3"},
        {"menu3_p1_b11", PB, 48, "B5"},
        {"menu3_p1_b12", PB, 48, "US Letter"},
        {"menu3_p2_b3", PB, 48, "US Legal"},
        {"menu3_p4_b6", PB, 48, "Custom"},
        {"menu40", RC, 0, nullptr},
        {"bulletinBoard39", BB, 0, nullptr},
        {"text96", TX, 56, nullptr},
        {"text97", TX, 56, nullptr},
        {"label159", LB, 56, "X  (cm)"},
        {"label160", LB, 56, "Y (cm)"},
        {"text98", TX, 56, nullptr},
        {"text99", TX, 56, nullptr},
        {"label161", LB, 56, "W. (factor)"},
        {"label162", LB, 56, "H. (factor)"},
        {"pushButton213", PB, 56, "Draw logo"},
        {"pushButton214", PB, 56, "Clear logo"},
        {"toggleButton26", TB, 0, "Landscape page"},
        {"bulletinBoard37", BB, 0, nullptr},
        {"pushButton54", PB, 68, "Do it!"},
        {"pushButton64", PB, 68, "Cancel"},
        {"label221", LB, 68, nullptr},
        {"label117", LB, 0, nullptr},
        {"label119", LB, 0, nullptr},
    };
    expect_widget_tree(rows, ARD_PAGE_SETTING_WIDGETS, setting_w);
    // The table lists the paper pane under row 0, but a pulldown pane hangs in a menu shell of its
    // own, so that shell is checked separately.
    EXPECT_STREQ(XtName(XtParent(setting_w(PS_PAPER_PANE))), "menu3_p4_shell");
    // Its table row carries no text. The label is 53 blanks as long as no cell is linked to a
    // plot; once a cell is filled it names the plot file.
    EXPECT_EQ(label_of(setting_w(PS_LINK_LABEL)), std::string(53, ' '));

    // Each control reaches an operation through its callback.
    const std::pair<int, const char *> wired[] = {
        {PS_TOP, XmNdestroyCallback},
        {PS_PLOTS, XmNbrowseSelectionCallback},
        {PS_PROJECTS, XmNbrowseSelectionCallback},
        {PS_ANNOTATION, XmNvalueChangedCallback},
        {PS_CELL_LANDSCAPE, XmNvalueChangedCallback},
        {PS_CELL_FIT, XmNvalueChangedCallback},
        {PS_PAGE_LANDSCAPE, XmNvalueChangedCallback},
    };
    // XtHasCallbacks tells that something is attached, not what. The run with xdotool further down
    // shows that the controls do their work.
    for (const auto &[pos, list] : wired)
        EXPECT_EQ(XtHasCallbacks(setting_w(pos), list), XtCallbackHasSome) << pos;
    // The bare numbers 49 to 54 are the six paper items, A4 to Custom, as they stand in the table
    // above.
    for (int pos : std::initializer_list<int>{PS_NEW_MAIN, PS_DELETE_CELL, PS_CLEAR_CELLS, PS_CELL_LEFT, PS_CELL_RIGHT, PS_REPLACE_CELL,
                    PS_CREATE_CELL, PS_CREATE_MOUSE, PS_CLOSE, PS_DELETE_PAGE, PS_DUPLICATE_PAGE, PS_PAGE_LEFT,
                    PS_PAGE_RIGHT, PS_FILL_MAIN, PS_FILL_SELECTED, 49, 50, 51, 52, 53, 54, PS_DRAW_LOGO,
                    PS_CLEAR_LOGO, PS_DO_IT, PS_CANCEL})
        EXPECT_EQ(XtHasCallbacks(setting_w(pos), XmNactivateCallback), XtCallbackHasSome) << pos;

    // Made at (181, 42), over window 1's menu titles: moved off them.
    expect_shell(setting_w(PS_TOP), "Ardeno_page_setting", 610, 595, 606, 42);
    Dimension w = 0, h = 0;
    XtVaGetValues(setting_w(PS_CONFIRM_BOX), XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, 591);
    EXPECT_EQ(h, 151);
    // Hidden at the first opening: the confirmation box, the logo editors
    // and their labels, the custom paper size.
    EXPECT_FALSE(setting_mapped(PS_CONFIRM_BOX));
    for (int pos : {PS_LOGO_X, PS_LOGO_Y, PS_LOGO_X_LABEL, PS_LOGO_Y_LABEL, PS_LOGO_W, PS_LOGO_H, PS_LOGO_W_LABEL,
                    PS_LOGO_H_LABEL, PS_PAPER_WIDTH, PS_PAPER_HEIGHT})
        EXPECT_FALSE(setting_mapped(pos)) << pos;
    EXPECT_TRUE(setting_mapped(PS_CONTENT_BOX));
    Boolean editable = True;
    // The field only displays the choice made in the plot list, so the user must not be able to
    // type into it.
    XtVaGetValues(setting_w(PS_CHOSEN_PLOT), XmNeditable, &editable, nullptr);
    EXPECT_FALSE(editable);

    // Destroyed by the window manager, it is built anew at the next opening.
    destroy();
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].created, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].shown, 0);
    EXPECT_EQ(UxArdeno_page_settingContext, nullptr);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].created, 1);
    // The label texts are set from the page state at each opening, so a rebuilt dialog shows the
    // page and project again and not the texts its widgets are made with.
    EXPECT_EQ(label_of(setting_w(PS_PAGE_LABEL)), "Page number: 1  Total: 1");
    EXPECT_EQ(label_of(setting_w(PS_MAIN_PROJECT)), "MyFirst.prj/");
    EXPECT_FALSE(setting_mapped(PS_CONFIRM_BOX));

    // At half size every geometry is halved.
    destroy();
    // The zoom counts when the widgets are built. Setting it on an existing dialog would not do
    // here, hence the destroy() before it.
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 0.5f;
    ASSERT_NO_FATAL_FAILURE(open());
    // Halves are cut to whole pixels: height 595 gives 297. The y of 42 gives 21, but x stays 606,
    // because it results from the move off window 1's menu titles and not from the scaled
    // position.
    expect_shell(setting_w(PS_TOP), "Ardeno_page_setting", 305, 297, 606, 21);
    XtVaGetValues(setting_w(PS_CONFIRM_BOX), XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, 295);
    EXPECT_EQ(h, 75);
    Position x = 0, y = 0;
    XtVaGetValues(setting_w(PS_CLOSE), XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 275);
    EXPECT_EQ(w, 295);
    EXPECT_EQ(h, 16);
}

TEST_F(PageSettingDialog, InchLabelsAndThePaperMenu)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    // Set before opening, since the unit labels are written then. The two factor labels stay as
    // they are, because a factor has no unit.
    INCH = 1;
    ASSERT_NO_FATAL_FAILURE(open());
    const std::pair<int, const char *> labels[] = {
        {PS_X_START_LABEL, "X start (in)"}, {PS_Y_START_LABEL, "Y start (in)"}, {PS_WIDTH_LABEL, "Width (in)"},
        {PS_HEIGHT_LABEL, "Height (in)"},   {PS_LOGO_X_LABEL, "X  (in)"},       {PS_LOGO_Y_LABEL, "Y (in)"},
        {PS_LOGO_W_LABEL, "W. (factor)"},   {PS_LOGO_H_LABEL, "H. (factor)"},
    };
    for (const auto &[pos, text] : labels)
        EXPECT_EQ(label_of(setting_w(pos)), text) << pos;
    EXPECT_EQ(menu_history(setting_w(PS_PAPER_MENU)), setting_w(PS_PAPER_A4));

    // The custom paper shows its size; A4 hides it; each redraws the view.
    press(setting_w(PS_PAPER_CUSTOM));
    EXPECT_EQ(PAPER.type, PAPER_CUSTOM);
    EXPECT_EQ(menu_history(setting_w(PS_PAPER_MENU)), setting_w(PS_PAPER_CUSTOM));
    EXPECT_EQ(label_of(setting_w(PS_PAPER_WIDTH)), "Page width : 100.00");
    EXPECT_EQ(label_of(setting_w(PS_PAPER_HEIGHT)), "     height: 30.00");
    EXPECT_TRUE(setting_mapped(PS_PAPER_WIDTH));
    EXPECT_TRUE(setting_mapped(PS_PAPER_HEIGHT));
    // One redraw for one choice: opening the dialog has not gone through this hook.
    EXPECT_EQ(redraws, 1);
    press(setting_w(PS_PAPER_A4));
    EXPECT_EQ(PAPER.type, PAPER_A4);
    EXPECT_FALSE(setting_mapped(PS_PAPER_WIDTH));
    EXPECT_FALSE(setting_mapped(PS_PAPER_HEIGHT));
    EXPECT_EQ(redraws, 2);
    EXPECT_FLOAT_EQ(PAPER.width, 21.0f);

    // The paper changed elsewhere shows here too; a paper of 200 x 30 cm.
    PAPER.custom_width = 200;
    // The paper codes count from 1 in menu order, so 6 is Custom, the sixth item, and B5 is 3. The
    // custom width is read during this call, which is why 200 is stored first.
    Plot_paper(6);
    EXPECT_EQ(menu_history(setting_w(PS_PAPER_MENU)), setting_w(PS_PAPER_CUSTOM));
    EXPECT_EQ(label_of(setting_w(PS_PAPER_WIDTH)), "Page width : 200.00");
    EXPECT_FLOAT_EQ(PAPER.width, 200.0f);

    // Inches in the editors: 1 typed is 2.54 cm, shown back as 1.00.
    type(setting_w(PS_X_START), "1");
    type(setting_w(PS_Y_START), "1");
    type(setting_w(PS_WIDTH), "2");
    type(setting_w(PS_HEIGHT), "2");
    press(setting_w(PS_CREATE_CELL));
    const PageLayout &p = pagebase[currentPageA];
    // Cells are stored in centimetres whatever the unit shown: 1 inch becomes 2.54 and 2 inches
    // 5.08. The editors are then rewritten from the stored cell with two decimals, so "1" reads
    // "1.00". The label counts from 1 while the array counts from 0.
    EXPECT_FLOAT_EQ(p.cell[0].x, 2.54f);
    EXPECT_FLOAT_EQ(p.cell[0].width, 5.08f);
    EXPECT_EQ(text_of(setting_w(PS_X_START)), "1.00");
    EXPECT_EQ(label_of(setting_w(PS_CELL_LABEL)), "Cell number: 1  Total: 1");
}

TEST_F(PageSettingDialog, TheProjectAndPlotLists)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    home->save_plots("MyFirst.prj/", 15);
    home->save_plots("Lost.prj/", 2);
    // Leaves the plot files without their index, the state that has to bring up the recovery
    // dialog.
    ASSERT_EQ(unlink((home->base + "Lost.prj/PlotMainList").c_str()), 0);
    // A second project with two pages, to be chosen as the main one.
    {
        Ard_strlcpy(MainProjName, "Second.prj/");
        mkdir((home->base + "Second.prj").c_str(), 0755);
        PlotGraReadTab(2);
        // Two pages with a nonzero id make a total of 2, which the end of this test reads back.
        // The page files go to the project named by MainProjName, so the name is switched before
        // the writes and put back after them.
        pagebase[0].id = pagebase[1].id = 1;
        currentPageA = 0;
        PlotWritePagesetBase();
        PlotWritePageAnoBase();
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        PlotGraReadTab(1);
    }
    // Loaded again because three of the directories were made or changed after start() had listed
    // the projects.
    Load_base_set_PRJ();
    ASSERT_NO_FATAL_FAILURE(open());

    // The main project's 15 plots under the header, item 6 on top.
    std::vector<std::string> plots = items(PS_PLOTS);
    // One header line and 15 plots. Vector index 15 is therefore the last plot, "plot 14".
    ASSERT_EQ(plots.size(), 16u);
    EXPECT_EQ(plots[0], kHeader);
    EXPECT_NE(plots[15].find("plot 14"), std::string::npos) << plots[15];
    EXPECT_EQ(top_item(PS_PLOTS), 6);
    // The names come sorted and with the base directory in front. Lost.prj is listed although its
    // index file is gone.
    EXPECT_EQ(items(PS_PROJECTS), (std::vector<std::string>{".Ardeno/Lost.prj/", ".Ardeno/MyFirst.prj/",
                                                           ".Ardeno/Other.prj/", ".Ardeno/Second.prj/"}));

    // The header chooses no plot; a plot line chooses its entry.
    XmListSelectPos(setting_w(PS_PLOTS), 1, True);
    // Two lines precede the count: an entry's index is its list position less 2. Position 1, the
    // header, gives -1, no plot, although its text still appears in the field; position 3 gives
    // entry 1.
    EXPECT_EQ(currentLOCPlotSel, -1);
    EXPECT_EQ(text_of(setting_w(PS_CHOSEN_PLOT)), kHeader);
    XmListSelectPos(setting_w(PS_PLOTS), 3, True);
    EXPECT_EQ(currentLOCPlotSel, 1);
    EXPECT_EQ(text_of(setting_w(PS_CHOSEN_PLOT)), plots[2]);

    // Another project: its plots, its name in the title, no plot chosen.
    choose(PS_PROJECTS, ".Ardeno/Other.prj/");
    EXPECT_EQ(label_of(setting_w(PS_PLOTS_TITLE)), "Selected (Other.prj/) plot files");
    EXPECT_EQ(items(PS_PLOTS).size(), 3u);
    EXPECT_EQ(text_of(setting_w(PS_CHOSEN_PLOT)), "");
    EXPECT_EQ(currentLOCPlotSel, -1);

    // Plot files without an index: the recovery dialog, "Empty base".
    choose(PS_PROJECTS, ".Ardeno/Lost.prj/");
    EXPECT_EQ(W_plotstate[ARD_DLG_RECOVERY].shown, 1);
    // This list has no header line, so its single item is the message itself.
    EXPECT_EQ(items(PS_PLOTS), std::vector<std::string>{"Empty base"});
    // Closed here so that the recovery dialog does not stay up through the remaining steps.
    Ard_dialog_close(ARD_DLG_RECOVERY);

    // Reopened, the main project is listed again.
    press(setting_w(PS_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].shown, 0);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(label_of(setting_w(PS_PLOTS_TITLE)), "Selected (MyFirst.prj/) plot files");
    EXPECT_EQ(items(PS_PLOTS).size(), 16u);

    // A plot saved into the main project shows at once.
    const float x[2] = {0, 1}, y[2] = {5, 6};
    fill_data(1, x, y, 2, 0, CURVE_DATA);
    Ard_strlcpy(GRAPH[1].title, "late");
    ASSERT_GE(Plot_savedraw2(nullptr, 0), 0);
    // items() returned copies, so the list is read again. The count rises from 16 to 17, and the
    // new plot comes last.
    plots = items(PS_PLOTS);
    ASSERT_EQ(plots.size(), 17u);
    EXPECT_NE(plots[16].find("late"), std::string::npos);

    // "Select a new main project": the save and restore dialog makes a
    // project; the dialog shows it as the main one with its pages.
    press(setting_w(PS_NEW_MAIN));
    ASSERT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 1);
    EXPECT_EQ(MYLASTPROJECT, 2);
    Widget *sr = UxArdeno_save_restoreContext->w;
    Boolean save_shown = True;
    // The project dialog hides a control by turning this resource off, so it can be read without
    // waiting for the X server.
    XtVaGetValues(sr[SR_SAVE], XmNmappedWhenManaged, &save_shown, nullptr);
    EXPECT_FALSE(save_shown) << "new-project mode hides the plot controls";
    // The name is typed without a slash and stored as "Second.prj/". The project already exists
    // with two pages, so choosing it must load these and not start empty.
    type(sr[SR_PROJECT_NAME], "Second.prj");
    press(sr[SR_CREATE]);
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 0);
    EXPECT_STREQ(MainProjName, "Second.prj/");
    EXPECT_EQ(label_of(setting_w(PS_MAIN_PROJECT)), "Second.prj/");
    EXPECT_EQ(label_of(setting_w(PS_PAGE_LABEL)), "Page number: 1  Total: 2");
}

// Clicks through the controls, keeps the page files that result, then repeats the same operations
// in a second home without the dialog and compares the files. A step added to one half needs its
// counterpart in the other.
TEST_F(PageSettingDialog, EveryControlWritesThePageFilesAsTheOperationsDo)
{
    // A display of its own, because xdotool moves the real pointer and other windows could take
    // the clicks.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    const std::string name = ardeno_display_name_;
    ASSERT_NO_FATAL_FAILURE(start());
    const float x[2] = {0, 1}, y[2] = {3, 4};
    // This curve is what "Fill cell(Main window plot)" saves later on.
    fill_data(1, x, y, 2, 0, CURVE_DATA);
    shell_hooks.page_get_box = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = 2, *y1 = 4, *x2 = 5, *y2 = 9;
        return 1;
    };
    ASSERT_NO_FATAL_FAILURE(open());
    XRaiseWindow(display, XtWindow(XtParent(setting_w(PS_TOP))));
    // The view's scale is the test's own: the view draws nothing here.
    shell_hooks.draw_page_view = [] {};
    // Assigned after the drawing hook is emptied, so that no redraw of the view replaces this
    // scale.
    Pageannot = PageViewGeometry{300, 400, 0, 0, 0.5f, 0.5f};
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);

    // One step: what is typed, the control clicked, the state it leads to.
    auto click = [&](int pos, const std::function<bool()> &done) {
        // Groups of controls are hidden and shown as the run goes on, so the button must be
        // viewable before the pointer is sent to it. The condition in done has to be false before
        // the click; one that already holds would let the wait end at once and prove nothing.
        ASSERT_TRUE(pump_until([&] { return window_viewable(setting_w(pos)); })) << pos;
        ASSERT_EQ(click_middle(name, setting_w(pos)), "");
        ASSERT_TRUE(pump_until(done)) << "clicking " << XtName(setting_w(pos));
    };
    auto editors = [](const char *x, const char *y, const char *w, const char *h) {
        type(setting_w(PS_X_START), x);
        type(setting_w(PS_Y_START), y);
        type(setting_w(PS_WIDTH), w);
        type(setting_w(PS_HEIGHT), h);
    };
    const PageLayout *pages = pagebase;
    auto cell = [&](int page, int c) -> const PageCell & { return pages[page].cell[c]; };

    editors("2", "3", "5", "4");
    click(PS_CREATE_CELL, [&] { return cell(0, 0).width == 5; });
    editors("10", "3", "6", "5");
    click(PS_CREATE_CELL, [&] { return cell(0, 1).width == 6; });
    // A new cell becomes the selected one, so after two creations left goes from index 1 to 0.
    click(PS_CELL_LEFT, [] { return sell_cellnb == 0; });
    type(setting_w(PS_X_START), "1");
    click(PS_REPLACE_CELL, [&] { return cell(0, 0).x == 1; });
    // The flags are bits: landscape is 1 and fit is 2, so both together make 3. Cell 1 gets fit
    // alone near the end of the run and reads 2.
    click(PS_CELL_LANDSCAPE, [&] { return cell(0, 0).flags == 1; });
    click(PS_CELL_FIT, [&] { return cell(0, 0).flags == 3; });
    click(PS_CREATE_MOUSE, [&] { return cell(0, 2).width != 0; });
    EXPECT_EQ(text_of(setting_w(PS_WIDTH)), "2.00");
    choose(PS_PROJECTS, ".Ardeno/Other.prj/");
    // Position 3 is entry 1 of Other.prj, which is why the cell then names PlotFile001.
    XmListSelectPos(setting_w(PS_PLOTS), 3, True);
    click(PS_FILL_SELECTED, [&] { return cell(0, 2).plot != nullptr; });
    EXPECT_STREQ(cell(0, 2).plot, "Other.prj/PlotFile001");
    EXPECT_NE(label_of(setting_w(PS_LINK_LABEL)).find("PLink: Other.prj/PlotFile001"), std::string::npos);
    // Filling from the main window first saves its plot. MyFirst.prj holds none yet, so the file
    // is number 000, and it replaces the link made just before. The pointer is tested first
    // because strcmp cannot take null.
    click(PS_FILL_MAIN, [&] { return cell(0, 2).plot && std::strcmp(cell(0, 2).plot, "MyFirst.prj/PlotFile000") == 0; });
    click(PS_PAGE_LANDSCAPE, [&] { return pages[0].landscape == 1; });
    // The first click turns the logo on and brings up its editors; the second, with the logo
    // already shown, takes over what was typed into them.
    click(PS_DRAW_LOGO, [&] { return pages[0].logo_shown == 1; });
    EXPECT_TRUE(setting_mapped(PS_LOGO_X));
    type(setting_w(PS_LOGO_X), "3");
    type(setting_w(PS_LOGO_H), "2");
    click(PS_DRAW_LOGO, [&] { return pages[0].logo_x == 3; });
    click(PS_CLEAR_LOGO, [&] { return pages[0].logo_shown == 0; });
    EXPECT_FALSE(setting_mapped(PS_LOGO_X));
    // The duplicate becomes the current page, at index 1 of two.
    click(PS_DUPLICATE_PAGE, [] { return get_page_no() == 2 && currentPageA == 1; });
    EXPECT_EQ(label_of(setting_w(PS_PAGE_LABEL)), "Page number: 2  Total: 2");
    // The arrows wrap around: right from the last page goes to the first, and left from the first
    // goes to the last.
    click(PS_PAGE_RIGHT, [] { return currentPageA == 0; });
    click(PS_PAGE_LEFT, [] { return currentPageA == 1; });
    click(PS_CELL_RIGHT, [] { return sell_cellnb == 1; });
    // Width 0 marks an empty slot. The cells behind a deleted one are not moved up: slot 1 is
    // empty while slot 2 keeps its cell, and the count is 2 afterwards.
    click(PS_DELETE_CELL, [&] { return cell(1, 1).width == 0; });
    click(PS_CLEAR_CELLS, [] { return setting_view().confirm_shown; });
    EXPECT_TRUE(setting_mapped(PS_CONFIRM_BOX));
    // The confirmation takes the place of the other buttons, so nothing else can be pressed until
    // it is answered.
    EXPECT_FALSE(setting_mapped(PS_CLOSE));
    EXPECT_EQ(label_of(setting_w(PS_CONFIRM_LABEL)), "Delete all cells!!");
    click(PS_CANCEL, [] { return !setting_view().confirm_shown; });
    EXPECT_EQ(get_cell_no(), 2);
    EXPECT_TRUE(setting_mapped(PS_CLOSE));
    click(PS_CLEAR_CELLS, [] { return setting_view().confirm_shown; });
    click(PS_DO_IT, [] { return get_cell_no() == 0; });
    click(PS_DELETE_PAGE, [] { return setting_view().confirm_shown; });
    EXPECT_EQ(label_of(setting_w(PS_CONFIRM_LABEL)), "Delete the current Page setting!!");
    // Clearing and deleting touched the duplicate only, so page 0 is left with its three cells,
    // and the last clicks work on its cell 1.
    click(PS_DO_IT, [] { return get_page_no() == 1; });
    // The items follow each other as A4, A3, B5, so B5 is two past A4.
    press(setting_w(PS_PAPER_A4 + 2));   // B5, from the menu
    EXPECT_EQ(PAPER.type, PAPER_B5);
    click(PS_CELL_RIGHT, [] { return sell_cellnb == 1; });
    click(PS_CELL_FIT, [&] { return cell(0, 1).flags == 2; });
    click(PS_CLOSE, [] { return W_plotstate[ARD_DLG_PAGE_SETTING].shown == 0; });
    // Read now, since the home these files lie in is replaced below.
    const std::string pageset = home->file("PageSetting"), paper = home->file("PaperSize");
    // Makes sure that the later comparison is not one of two empty texts.
    ASSERT_NE(pageset.find("MyFirst.prj/PlotFile000"), std::string::npos) << pageset;

    // The same operations on the record alone, in a second home.
    destroy();
    // Pages, home and paper all return to their starting values. A leftover from the first half,
    // such as the B5 paper, would show up as a difference in the files.
    reset_pages();
    home = std::make_unique<PageHome>();
    setenv("HOME", home->dir.path().c_str(), 1);
    PAPER = PaperSettings{PAPER_A4, 21.0f, 29.7f, 100.0f, 30.0f, -1.0f};
    ASSERT_NO_FATAL_FAILURE(home->make());
    // Making the home ended with window 1 cleared, so the curve is put back for the fill from the
    // main window.
    fill_data(1, x, y, 2, 0, CURVE_DATA);
    Ard_set_current_window(1);
    shell_hooks.page_get_box = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = 2, *y1 = 4, *x2 = 5, *y2 = 9;
        return 1;
    };
    PageSettingView &v = setting_view();
    // With no widgets, the record's fields stand for the editors and toggles. It is marked as
    // shown, then initialized as at an opening, so that the operations find the state they have
    // with the dialog up.
    v.shown = true;
    Ard_page_setting_opening(true);
    Plot_setpageshow();
    Pageannot = PageViewGeometry{300, 400, 0, 0, 0.5f, 0.5f};
    auto record_editors = [&](const char *x, const char *y, const char *w, const char *h) {
        v.x_start = x, v.y_start = y, v.width = w, v.height = h;
    };
    // From here each call matches one click above, in the same order; the order matters because
    // the calls act on whatever page and cell are selected.
    record_editors("2", "3", "5", "4");
    Plot_settapply();
    record_editors("10", "3", "6", "5");
    Plot_settapply();
    // The argument is the direction: 0 for the left arrow, 1 for the right. The page arrows below
    // use the same values.
    Plot_pagesetnextcell(0);
    v.x_start = "1";
    Plot_settpageapply();
    // A toggle's new state goes into the record first, then the operation reads it, as a click
    // changes the button before its callback runs.
    v.cell_landscape = 1;
    Plot_cellrotate2();
    v.cell_fit = 1;
    Plot_cellfit();
    Plot_settfillwithm();
    Plot_getpagelistprj(".Ardeno/Other.prj/");
    // The 3 is the list position, header included, and picks entry 1 as in the first half.
    Plot_getsavelistps(3, "");
    Plot_settfillselec();
    Plot_settfillcellcurren();
    v.page_landscape = 1;
    Plot_rotate2();
    Plot_addQEV();
    v.logo_x = "3";
    v.logo_hfactor = "2";
    Plot_addQEV();
    plot_clearQEV();
    Plot_createnewps();
    Plot_pagesetnextps(1);
    Plot_pagesetnextps(0);
    Plot_pagesetnextcell(1);
    Plot_pagesetclearcell();
    // Both deletions only ask at first, and Ardeno_pageDeleteDoit carries out the one asked for
    // last: the clearing of cells after the second request, the removal of the page after the
    // third.
    Plot_clearallpageset();
    Ardeno_pageDeleteCancel();
    Plot_clearallpageset();
    Ardeno_pageDeleteDoit();
    Plot_pagesetclearps();
    Ardeno_pageDeleteDoit();
    Plot_paper(3);
    Plot_pagesetnextcell(1);
    // Set again because another cell is selected now, one that does not have fit yet.
    v.cell_fit = 1;
    Plot_cellfit();
    // The contents must agree character for character, which covers the links, flags and logo
    // values as well as the sizes.
    EXPECT_EQ(home->file("PageSetting"), pageset);
    EXPECT_EQ(home->file("PaperSize"), paper);
}

TEST_F(PageSettingDialog, HugeEditorTextsAndAPaperOf200Centimetres)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open());
    // 102,400 nines, far beyond the largest float.
    const std::string big(100 * 1024, '9');
    const int editors[] = {PS_X_START, PS_Y_START, PS_WIDTH, PS_HEIGHT, PS_LOGO_X, PS_LOGO_Y, PS_LOGO_W, PS_LOGO_H};
    for (int pos : editors)
        type(setting_w(pos), big);
    PAPER.custom_width = 200;
    press(setting_w(PS_PAPER_CUSTOM));
    EXPECT_EQ(label_of(setting_w(PS_PAPER_WIDTH)), "Page width : 200.00");
    for (int pos : {PS_CREATE_CELL, PS_REPLACE_CELL, PS_DRAW_LOGO, PS_CREATE_CELL, PS_DUPLICATE_PAGE, PS_CELL_RIGHT,
                    PS_PAGE_RIGHT, PS_FILL_SELECTED, PS_CLEAR_LOGO, PS_DELETE_CELL})
        press(setting_w(pos));
    toggle(setting_w(PS_PAGE_LANDSCAPE), true);
    toggle(setting_w(PS_CELL_LANDSCAPE), true);
    // A number of 100 K digits reads as infinity, which no length takes.
    const std::string stored = home->file("PageSetting");
    EXPECT_EQ(stored.find("inf"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("nan"), std::string::npos) << stored;
    // One duplication was pressed, so there are two pages: the impossible numbers did not stop
    // that operation.
    EXPECT_EQ(get_page_no(), 2);
    // Text of the same length that is no number at all. Here the test asks just that the
    // operations return and the dialog stays up.
    for (int pos : editors)
        type(setting_w(pos), std::string(100 * 1024, 'x'));
    press(setting_w(PS_CREATE_CELL));
    press(setting_w(PS_DRAW_LOGO));
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_SETTING].shown, 1);
}

TEST_F(PageSettingDialog, TheDialogMatchesItsReference)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(home->save_plots("MyFirst.prj/", 3));
    // Custom paper puts the width and height labels into the picture; with A4 they are hidden.
    PAPER.type = PAPER_CUSTOM;
    ASSERT_NO_FATAL_FAILURE(open());
    type(setting_w(PS_X_START), "2");
    type(setting_w(PS_Y_START), "3");
    type(setting_w(PS_WIDTH), "8");
    type(setting_w(PS_HEIGHT), "6");
    press(setting_w(PS_CREATE_CELL));
    press(setting_w(PS_DRAW_LOGO));
    // Position 2 is the first plot, right below the header.
    XmListSelectPos(setting_w(PS_PLOTS), 2, True);
    press(setting_w(PS_FILL_SELECTED));
    // Raised so that no other window covers the dialog while its pixels are read.
    XRaiseWindow(display, XtWindow(XtParent(setting_w(PS_TOP))));
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    const Image shot = grab_dialog(setting_w(PS_TOP));
    ASSERT_GT(shot.width, 0);
    // An empty result means that the picture matches; a failure prints the text returned instead.
    EXPECT_EQ(check_golden(shot, "page_setting_dialog"), "");
}

// The print dialog opened for the first time while the page-setting dialog
// is shown prints the page: "Use page setting" is on and the controls of a
// single plot are hidden; the page keeps its own orientation.
TEST_F(PageSettingDialog, ThePrintDialogFirstOpenedBesideItPrintsThePage)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_GE(currentPageA, 0);
    // An earlier test in the same process may have left the print dialog built. Its page mode is
    // switched on at the first opening only, so it has to be created from nothing here.
    if (W_plotstate[ARD_DLG_PRINT].created)
        XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PRINT].interface));
    settle();
    ASSERT_EQ(W_plotstate[ARD_DLG_PRINT].created, 0);
    const int saved_mode = PLOT_MODE_PRINT;
    PLOT_MODE_PRINT = 0;
    Plot_print(mainplotwindow[1].drawing_area);
    ArdenoPrintContext *c = UxArdeno_printContext;
    ASSERT_NE(c, nullptr);
    auto mapped_when_managed = [](Widget w) {
        Boolean on = False;
        // Reads the resource on the widget, so the answer needs no mapped window and no wait for
        // the server.
        XtVaGetValues(w, XmNmappedWhenManaged, &on, nullptr);
        return on == True;
    };
    EXPECT_TRUE(XmToggleButtonGetState(c->toggleButton27));
    EXPECT_EQ(PRINT_FROM_PAGESET, 1);
    for (Widget w : {c->toggleButton22, c->text14, c->label21, c->toggleButton19, c->toggleButton35})
        EXPECT_FALSE(mapped_when_managed(w)) << XtName(w);
    EXPECT_TRUE(mapped_when_managed(c->text15));

    // Opened again, the dialog keeps what the user set.
    XmToggleButtonSetState(c->toggleButton27, False, True);
    EXPECT_EQ(PRINT_FROM_PAGESET, 0);
    Plot_print(mainplotwindow[1].drawing_area);
    // The page-setting dialog is still shown, yet the second opening must not switch the page mode
    // on again.
    EXPECT_FALSE(XmToggleButtonGetState(c->toggleButton27));
    EXPECT_TRUE(mapped_when_managed(c->toggleButton22));

    // TearDown knows nothing of the print dialog or its two globals, so the test puts them back
    // itself.
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PRINT].interface));
    settle();
    PLOT_MODE_PRINT = saved_mode;
    PRINT_FROM_PAGESET = 0;
}
