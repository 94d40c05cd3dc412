// The read dialog, its warning panel, preview and filter dialog under Xvfb:
// the widget record, the first opening, choosing files and actions,
// "Apply" over a selection, and bad input. Widgets are driven through
// their callbacks in-process and the curves read back from the window
// record.
#include "toolkit_session.h"
#include "menu_table.h"

#include "app/plot_window.h"
#include "app/column_filter_dialog.h"
#include "app/preview_dialog.h"
#include "app/read_dialog.h"
#include "app/read_warning_dialog.h"
#include "app/dialog_runtime.h"
#include "app/extract_dialog.h"
#include "app/surface_view_window.h"
#include "app/contour_dialog.h"
#include "app/surface_geometry_dialog.h"
#include "base/globals.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "project/project_base.h"
#include "project/saved_plots.h"
#include "command/command.h"
#include "app/plot_widgets.h"
#include "read/colfilter.h"
#include "read/dirlist.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "read/surface_dialog_read.h"
#include "model/surface_sets.h"
#include "support/process.h"

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace ardeno_test;

namespace {

// The record exists from the building of the dialog until its destruction, so this gives null
// before the first opening and again after the shell is destroyed. Positions are the indexes of
// the record's w array, and the numbers used bare in the tests are such indexes.
Widget R(int pos) { return UxArdeno_readContext ? UxArdeno_readContext->w[pos] : nullptr; }


// Shown: managed and mapped when managed (what the layout decides).
bool shown(int pos)
{
    // This looks at the widget's own state and not at its ancestors, so a field can count as shown
    // while the panel around it is unmanaged. The False start value stands if the object has no
    // such resource, as with a gadget.
    Widget w = R(pos);
    Boolean mapped = False;
    XtVaGetValues(w, XmNmappedWhenManaged, &mapped, nullptr);
    return mapped && XtIsManaged(w);
}

// Runs the handlers directly and synchronously, with no X event and null call data. Xt does not
// check sensitivity or visibility on this path, so tests of greyed-out items have to ask for
// XtIsSensitive themselves.
void activate(int pos) { XtCallCallbacks(R(pos), XmNactivateCallback, nullptr); }

// The last argument asks Motif to run the value-changed callbacks too; without it the button would
// change its look and the dialog's handler would not hear of it.
void read_toggle(int pos, bool on) { XmToggleButtonSetState(R(pos), on ? True : False, True); }

Widget history(int pos)
{
    // XmNmenuHistory holds the item last chosen in a menu, which for an option menu is the one it
    // displays. Comparing it with an item's widget tells which choice the user sees.
    Widget w = nullptr;
    XtVaGetValues(R(pos), XmNmenuHistory, &w, nullptr);
    return w;
}

// Types into a multi-line field: each change reaches its handler.
void read_type(int pos, const std::string &text) { XmTextSetString(R(pos), const_cast<char *>(text.c_str())); }

// Selects list items by position (1 first) as the list reports it.
void select_items(Widget list, std::vector<int> positions)
{
    // The struct is zeroed and gets just the reason, the count and the positions, so the handler
    // has to work from positions and finds no event or item string. The highlighting of the list
    // itself does not change. The positions array lives until this function returns.
    XmListCallbackStruct cbs{};
    cbs.reason = XmCR_EXTENDED_SELECT;
    cbs.selected_item_count = static_cast<int>(positions.size());
    cbs.selected_item_positions = positions.data();
    XtCallCallbacks(list, XmNextendedSelectionCallback, &cbs);
}

int position_of(const std::string &name)
{
    // The match is exact, and directories are listed with a trailing slash, so "sub" is not found
    // where "sub/" is. The index is raised by one because Motif counts list items from 1, which
    // leaves 0 free to mean not found.
    for (size_t i = 0; i < ldirItems.size(); ++i)
        if (ldirItems[i] == name)
            return static_cast<int>(i) + 1;
    return 0;
}

// Entering a directory swaps the two lists, so the answer has to be asked for anew after each
// navigation and not kept in a variable.
Widget shown_list() { return R(SCROLLEDLISTNB ? RD_LIST2 : RD_LIST1); }

// The dialog keeps its state in program-wide globals that outlive a test. The fixture therefore
// sets them to known values before the dialog is opened, and gives every test its own home and
// data directories.
class ReadDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog stores its last directory under dirHome, so a temporary home keeps the tests
        // out of the real one and keeps one test's LastDir from steering the next.
        Ard_strlcpy(dirHome, home_.path().c_str());
        // Directory globals carry a trailing slash, while TempDir's path is joined to one by hand
        // here; the tests compare dirName with the slash included.
        Ard_strlcpy(dirUser, (data_.path() + "/").c_str());
        Ard_strlcpy(dirName, dirUser);
        fileFilter[0] = 0;
        clearEXTSEL();
        SCROLLEDLISTNB = 0;
        ACTION = 0;
        OLDACTION = OLDFILE_TYPE = -1;
        FILE_TYPE = -1;
        codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
        ROTETA = EXCHANGECL = AXIS_FIXED = SET_FIXED = 0;
        Ard_readstack_reset();
        NODISPLAY = 0;
    }
    void TearDown() override
    {
        // Much of SetUp is repeated here because tests outside this fixture may run later in the
        // same process and would otherwise inherit a plot mode, a style flag or an active column
        // filter.
        NODISPLAY = 0;
        codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
        ROTETA = EXCHANGECL = 0;
        SET_COLUMN_FILTER = 0;
        dirHome[0] = 0;   // the temporary home goes with the test
    }
    void open() { Plot_Externaccess(mainplotwindow[windownum].drawing_area); }
    std::string put(const std::string &name, const std::string &data)
    {
        // A name may contain a subdirectory, but that directory has to be made first, as the style
        // and navigation test does with "sub".
        write_file(data_.file(name), data);
        return data_.file(name);
    }
    // Chooses one file of dirName as a click in the shown list does.
    void choose(const std::string &name)
    {
        // Refills the lists before looking the name up, so files written since the dialog was
        // opened have a position too.
        Plot_reset_liste2C(R(RD_LIST1), R(RD_LIST2));
        const int p = position_of(name);
        // A fatal failure leaves this helper and not the test that called it. The caller goes on
        // unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(p, 0) << name;
        select_items(shown_list(), {p});
    }
    // As members these are created before SetUp and removed after TearDown, so both directories
    // exist for as long as the globals above name them.
    TempDir home_, data_;
};

}  // namespace

TEST_F(ReadDialogTest, WidgetRecordFollowsTheLayout)
{
    ARDENO_OPEN_TOOLKIT(24);
    open();
    ASSERT_NE(UxArdeno_readContext, nullptr);
    auto pos_of = [](Widget w) {
        for (int i = 0; i < ARD_READ_WIDGETS; ++i)
            if (R(i) == w)
                return i;
        // A widget outside the record, such as a shell, gives -1.
        return -1;
    };
    // Parents as the layout names them; a pulldown's parent is its shell's.
    auto expected_parent = [](int p) {
        const std::set<int> top{1, 28, 54, 60, 61, 62, 78, 79, 119, 122, 123, 124, 146, 48, 55, 63};
        if (p == 0)
            return -1;
        // The chain is followed one step at a time: the list window at 42 has parent 41, that has
        // 40, that has 28, and 28 is in the top set, so its parent is 0.
        if (top.count(p))
            return 0;
        if ((p >= 2 && p <= 19) || (p >= 25 && p <= 27) || p == 20)
            return 1;
        if ((p >= 29 && p <= 40) || p == 45)
            return 28;
        if (p == 41 || p == 43)
            return 40;
        if (p == 42)
            return 41;
        if (p == 44)
            return 43;
        if (p == 46 || p == 47)
            return 45;
        if (p >= 21 && p <= 24)
            return 20;
        if (p >= 49 && p <= 53)
            return 48;
        if (p >= 56 && p <= 59)
            return 55;
        if (p >= 64 && p <= 77)
            return 63;
        if (p >= 88 && p <= 94)
            return 87;
        if ((p >= 80 && p <= 87) || (p >= 95 && p <= 106) || p == 112 || p == 118)
            return 79;
        if (p >= 107 && p <= 111)
            return 106;
        if (p >= 113 && p <= 117)
            return 112;
        if (p == 120 || p == 121)
            return 119;
        if (p >= 125 && p <= 145)
            return 124;
        // No lookup gives -2, since the lowest result of pos_of is -1. A position added to the
        // layout without a rule here therefore fails the comparison instead of passing by
        // accident.
        return -2;
    };
    const std::set<int> pulldowns{20, 48, 55, 63, 87};
    for (int p = 0; p < ARD_READ_WIDGETS; ++p) {
        Widget w = R(p);
        ASSERT_NE(w, nullptr) << p;
        Widget parent = XtParent(w);
        // Motif puts a pulldown inside a menu shell that has no place in the record, so looking up
        // the direct parent would give -1. One step further up is the widget the layout names: for
        // position 87 that is 79.
        if (pulldowns.count(p)) {
            ASSERT_TRUE(XmIsMenuShell(parent)) << p;
            parent = XtParent(parent);
        }
        EXPECT_EQ(p == 0 ? -1 : pos_of(parent), expected_parent(p)) << p << " " << XtName(w);
    }
    const std::pair<int, const char *> names[] = {
        {0, "Ardeno_read"}, {2, "text4"}, {25, "menu49"}, {27, "toggleButton61"}, {30, "text2"}, {36, "text7"},
        {37, "label11"}, {42, "scrolledList1"}, {44, "scrolledList8"}, {54, "menu1"}, {60, "menu2"},
        {62, "pushButton9"}, {78, "menu33"}, {95, "menu38"}, {118, "toggleButton62"}, {146, "toggleButton60"}};
    for (auto [p, n] : names)
        EXPECT_STREQ(XtName(R(p)), n);
    // The comparison is exact, so the 67 blanks after "File" count. The label text is 71
    // characters long.
    EXPECT_EQ(label_text(R(37)), "File" + std::string(67, ' '));
    EXPECT_EQ(label_text(R(77)), "Draw arrows");
    EXPECT_EQ(label_text(R(52)), "Error bars Y");
    EXPECT_STREQ(XtClass(R(67))->core_class.class_name, "XmSeparatorGadget");
    // Every widget carries the record.
    for (int p = 0; p < ARD_READ_WIDGETS; ++p)
        EXPECT_EQ(UxGetContext(R(p)), UxArdeno_readContext) << p;

    // Menu items pass their fixed codes.
    activate(53);
    EXPECT_EQ(HIST_FLAG, 1);
    activate(52);
    EXPECT_EQ(BARS_FLAGY, 1);
    activate(77);
    // Choosing the arrows action exchanges the column panel for the arrow panel, and the item at
    // 64 brings the action code back to 0.
    EXPECT_EQ(ACTION, 10);
    EXPECT_TRUE(shown(RD_ARROW_PANEL));
    EXPECT_FALSE(shown(RD_COLUMN_PANEL));
    activate(64);
    EXPECT_EQ(ACTION, 0);
    Plot_readexit();
}

// Every road by which a window gets curves from a file leaves the window's
// file label naming that file: the read dialog, a command block read into
// the window, a saved plot restored into a window emptied before.
TEST_F(ReadDialogTest, EveryRoadOfCurvesFromAFileNamesItInTheFileLabel)
{
    ARDENO_OPEN_TOOLKIT(24);
    Plot_load_fonts();
    init_stack_test_colors();
    // The window has to exist before it is made current and before its file label can be read.
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    init_data_base();
    // The project base is placed in the temporary home, and both this path and the project name
    // end in a slash because they are joined as prefixes. The restore case saves a plot into this
    // project, so the directory must be there before the roads are run.
    Ard_strlcpy(BASE.base_dir, (home_.path() + "/").c_str());
    ASSERT_EQ(mkdir(home_.file("P.prj").c_str(), 0755), 0);
    Ard_strlcpy(MainProjName, "P.prj/");
    // Starts below the range of valid plot numbers, so a save that yields none is caught by the
    // check for 0 or more before the number is used to restore.
    int saved = -1;
    // The file name serves twice, as the data file to write and as the label text expected
    // afterwards. The action gets the full path, which the command blocks need; the dialog cases
    // pick by name and ignore it.
    struct Road {
        const char *what;
        const char *file;
        std::function<void(const std::string &path)> take;
    };
    const Road roads[] = {
        {"the read dialog", "dialog.txt",
         [&](const std::string &) {
             open();
             choose("dialog.txt");
             activate(RD_APPLY);
         }},
        {"a command block", "block.txt",
         [](const std::string &path) {
             const std::string block = "ReadFile File=\"" + path + "\" XColumn=1 YColumn=2\n";
             // Keeps what the command prints out of the test's own output. GoogleTest allows one
             // stdout capture at a time, so it has to be ended before the next case starts
             // another.
             testing::internal::CaptureStdout();
             block_command_from_net(1, block.c_str());
             testing::internal::GetCapturedStdout();
         }},
        {"a command block's arrows", "arrows.txt",
         [](const std::string &path) {
             const std::string block = "ReadArrows File=\"" + path + "\" XColumn=1 YColumn=2 RhoColumn=3 "
                                       "ThetaColumn=4\n";
             testing::internal::CaptureStdout();
             block_command_from_net(1, block.c_str());
             testing::internal::GetCapturedStdout();
         }},
        {"a saved plot restored", "saved.txt",
         [&](const std::string &) {
             // Read, saved, the window emptied, then restored.
             open();
             choose("saved.txt");
             activate(RD_APPLY);
             saved = Plot_savedraw2(nullptr, 0);
             ASSERT_GE(saved, 0);
             // Curves, read record and label are all emptied after the save, so the label found at
             // the end can come from the restored plot and not from the read that preceded it.
             clear_all_all(1);
             Ard_readstack_clear(1);
             Ard_clear_file_label(1);
             ASSERT_EQ(Plot_drawsaveselectDO(saved), 1);
         }},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.what);
        // Four columns, because the arrow command takes its angle from column 4; the other roads
        // use the same data.
        const std::string path = put(r.file, "1 2 3 4\n2 4 6 8\n3 6 9 12\n");
        clear_all_all(1);
        Ard_readstack_clear(1);
        Ard_clear_file_label(1);
        ASSERT_EQ(label_text(mainplotwindow[1].label), Ard_empty_overlay_text());
        // The actions contain fatal assertions that would leave just the lambda; this wrapper
        // stops the test as well.
        ASSERT_NO_FATAL_FAILURE(r.take(path));
        EXPECT_GT(get_plotwin_no(1), 0) << "no curves";
        EXPECT_EQ(label_text(mainplotwindow[1].label), r.file);
    }
}

TEST_F(ReadDialogTest, FirstOpeningChoosingAFileAndApply)
{
    ARDENO_OPEN_TOOLKIT(24);
    const std::string a = put("three.txt", "1 2 3\n2 4 6\n3 6 9\n");
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    ASSERT_NE(mainplotwindow[1].label, nullptr);
    Ard_set_current_window(1);
    open();
    EXPECT_EQ(text_of(R(RD_DIRECTORY)), dirName);
    EXPECT_FALSE(shown(RD_LIST2_WINDOW));
    EXPECT_TRUE(shown(RD_LIST1_WINDOW));
    EXPECT_FALSE(shown(RD_ZPANEL));
    EXPECT_EQ(text_of(R(RD_XCOLUMN)), "1");
    EXPECT_EQ(text_of(R(RD_NLINES)), "0");
    EXPECT_EQ(text_of(R(RD_NCOLUMNS)), "0");
    EXPECT_EQ(read_file(home_.file(".Ardeno/LastDir")), dirName);

    choose("three.txt");
    EXPECT_EQ(text_of(R(RD_FILE)), "three.txt");
    // A search from the end that is limited to position 0 tests whether the label starts with the
    // text. The column count is padded, with two blanks before the 3.
    EXPECT_EQ(label_text(R(RD_FILE_LABEL)).rfind("ASCII file (  3 columns)", 0), 0u);
    activate(RD_APPLY);
    // Column 1 is the X column and the other two columns give one curve apiece, so a three-column
    // file makes two curves.
    EXPECT_EQ(get_plotwin_no(windownum), 2);
    EXPECT_EQ(label_text(mainplotwindow[windownum].label), "three.txt");
    EXPECT_NE(FILESTACK[windownum].curves.find("File=\"" + a + "\""), std::string::npos);

    // A double click runs the same apply.
    clear_data(windownum);
    // The window has just been cleared, so the two curves counted below must come from this second
    // read. The struct carries no item, which means the handler applies the file already chosen.
    XmListCallbackStruct cbs{};
    cbs.reason = XmCR_DEFAULT_ACTION;
    XtCallCallbacks(shown_list(), XmNdefaultActionCallback, &cbs);
    EXPECT_EQ(get_plotwin_no(windownum), 2);
    Plot_readexit();
}

// Misc > Clear window after a read from the dialog: the plot is emptied
// and so is the window's file label, which shows again what it showed
// before any read.
TEST_F(ReadDialogTest, ClearWindowEmptiesTheFileLabelTheReadFilled)
{
    ARDENO_OPEN_TOOLKIT(24);
    put("decay.txt", "0 10\n1 6\n2 3.7\n3 2.2\n");
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    Widget label = mainplotwindow[1].label;
    ASSERT_NE(label, nullptr);
    const std::string before = label_text(label);
    // Finding no character other than a dot means the untouched label is made of dots or is empty.
    // The text is taken before the first read, to be compared after the clearing.
    EXPECT_EQ(before.find_first_not_of('.'), std::string::npos) << before;
    open();
    choose("decay.txt");
    activate(RD_APPLY);
    ASSERT_EQ(label_text(label), "decay.txt");
    ASSERT_FALSE(nothing_to_draw(1));
    Plot_clearwindow(mainplotwindow[1].drawing_area);
    EXPECT_TRUE(nothing_to_draw(1));
    EXPECT_EQ(label_text(label), before);
    Plot_readexit();
}

TEST_F(ReadDialogTest, ActionsAndFileKindsLayThePanelOut)
{
    ARDENO_OPEN_TOOLKIT(24);
    put("t.txt", "1 2\n2 3\n");
    // 1024 bytes of value 1 hold no digits or line ends, and the dialog classes the file as
    // binary, kind 5 below.
    put("raw.bin", std::string(1024, '\x01'));
    open();
    activate(65);   // polar
    EXPECT_EQ(label_text(R(RD_XCOLUMN_LABEL)), "Rho column  ");
    EXPECT_EQ(label_text(R(RD_YCOLUMN_LABEL)), "Phi column ");
    EXPECT_FALSE(shown(RD_EXCHANGE));
    EXPECT_EQ(ROTETA, 1);
    activate(64);   // cartesian again
    EXPECT_EQ(label_text(R(RD_XCOLUMN_LABEL)), "X column         ");
    EXPECT_TRUE(shown(RD_EXCHANGE));

    choose("raw.bin");
    EXPECT_EQ(FILE_TYPE, 5);
    EXPECT_TRUE(shown(RD_BIN_MENU));
    EXPECT_EQ(history(RD_BIN_MENU), R(RD_BIN_FLOAT));
    // Merging, the two error-bar styles and the step style are greyed out while a binary file is
    // chosen. Choosing the text file further down has to make merging available again.
    for (int p : {RD_MODE_MERGE, RD_STYLE_ERRX, RD_STYLE_ERRY, RD_STYLE_STEP})
        EXPECT_FALSE(XtIsSensitive(R(p))) << p;
    // The signed toggle belongs to the 16-bit format, and the switch to 32 bits must hide it
    // again.
    activate(RD_BIN_16);
    EXPECT_TRUE(shown(RD_SIGNED));
    activate(RD_BIN_32);
    EXPECT_FALSE(shown(RD_SIGNED));

    choose("t.txt");
    EXPECT_FALSE(shown(RD_BIN_MENU));
    EXPECT_TRUE(XtIsSensitive(R(RD_MODE_MERGE)));
    Plot_readexit();
}

TEST_F(ReadDialogTest, ThreeFilesInNewSetAndReplaceMode)
{
    ARDENO_OPEN_TOOLKIT(24);
    put("s1.txt", "1 1\n2 2\n");
    put("s2.txt", "1 3 4\n2 5 6\n");
    put("s3.txt", "1 9\n2 8\n");
    open();
    Plot_reset_liste2C(R(RD_LIST1), R(RD_LIST2));
    // The helper choose takes one file, so the lists are refilled and the three positions passed
    // by hand. With several files the name field shows their number in place of a name.
    select_items(shown_list(), {position_of("s1.txt"), position_of("s2.txt"), position_of("s3.txt")});
    EXPECT_EQ(text_of(R(RD_FILE)), "3 selected files");
    EXPECT_EQ(EXTSELNB, 3);
    activate(RD_APPLY);
    // The two-column files give one curve each and s2.txt gives two: 1 + 2 + 1 = 4. The add flag
    // must be back at 0 afterwards, or a later read would add to this set.
    EXPECT_EQ(get_plotwin_no(windownum), 4);
    EXPECT_EQ(ADD_NEWPLOT, 0);
    const std::string &lines = FILESTACK[windownum].curves;
    EXPECT_NE(lines.find("s1.txt"), std::string::npos);
    EXPECT_NE(lines.find("s3.txt"), std::string::npos);

    activate(RD_MODE_REPLACE);
    EXPECT_EQ(REPLACE_PLOT, 1);
    activate(RD_APPLY);
    // In replace mode every file takes the place of the one before it, so one curve is left, from
    // s3.txt. Its first Y value is 9, which a float holds exactly.
    EXPECT_EQ(get_plotwin_no(windownum), 1);
    EXPECT_EQ(GRAPH[windownum].curves[0].Y[0], 9.0f);
    activate(RD_MODE_NEW);
    Plot_readexit();
}

TEST_F(ReadDialogTest, StylePresetNavigationAndRebuild)
{
    ARDENO_OPEN_TOOLKIT(24);
    mkdir(data_.file("sub").c_str(), 0755);
    put("sub/inner.txt", "1 2\n");
    // Set before the opening, since the point is that the dialog takes its style menu from the
    // flag as it is built.
    HIST_FLAG = 1;
    open();
    EXPECT_EQ(history(RD_STYLE_MENU), R(RD_STYLE_STEP));
    EXPECT_FALSE(shown(RD_STEP));
    EXPECT_FALSE(shown(RD_UNDEF));
    activate(RD_STYLE_LINE);
    EXPECT_TRUE(shown(RD_STEP));

    // A directory typed without Return lists nothing; with Return it does.
    const std::string sub = data_.file("sub");
    read_type(RD_DIRECTORY, sub);
    EXPECT_EQ(std::string(dirName), data_.path() + "/");
    // In this field the trailing line end stands for Return. The handler strips it and adds the
    // slash that dirName carries.
    read_type(RD_DIRECTORY, sub + "\n");
    EXPECT_EQ(std::string(dirName), sub + "/");
    EXPECT_GT(position_of("inner.txt"), 0);
    activate(33);   // "../"
    EXPECT_EQ(std::string(dirName), data_.path() + "/");
    // Entering a directory by a click swaps the lists.
    Plot_reset_liste2C(R(RD_LIST1), R(RD_LIST2));
    select_items(shown_list(), {position_of("sub/")});
    EXPECT_EQ(SCROLLEDLISTNB, 1);
    EXPECT_TRUE(shown(RD_LIST2_WINDOW));
    EXPECT_FALSE(shown(RD_LIST1_WINDOW));

    // Destroyed (as by the window manager) and reopened: built and preset again.
    read_type(RD_XCOLUMN, "7");
    // The parent of the top widget is the dialog's shell, so the whole tree goes. The record
    // pointer and the created flag must be cleared with it, or the next opening would use dead
    // widgets.
    XtDestroyWidget(XtParent(R(RD_TOP)));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_READ].created, 0);
    EXPECT_EQ(UxArdeno_readContext, nullptr);
    open();
    // The 7 typed before the destruction is gone, which shows that the fields were preset again
    // and not carried over.
    EXPECT_EQ(text_of(R(RD_XCOLUMN)), "1");
    EXPECT_TRUE(shown(RD_COLUMN_PANEL));
    Plot_readexit();
}

TEST_F(ReadDialogTest, WarningPanelPreviewAndFilter)
{
    ARDENO_OPEN_TOOLKIT(24);
    // Three empty lines stand between the two data lines, and these are the 3 skipped lines the
    // panel reports.
    put("gaps.txt", "1 2\n\n\n\n2 3\n");
    put("clean.txt", "1 2\n2 3\n");
    open();
    choose("gaps.txt");
    activate(RD_APPLY);
    ASSERT_EQ(W_plotstate[ARD_DLG_WARNING].shown, 1);
    EXPECT_EQ(label_text(UxArdeno_file_read_warningContext->w[5]), "    3 : Number of lines skipped");
    choose("clean.txt");
    activate(RD_APPLY);
    // The panel is still up from the first read, and a read without gaps brings its count back to
    // 0. Once it has been dismissed, a further read of the same file must not bring it up again.
    EXPECT_EQ(label_text(UxArdeno_file_read_warningContext->w[5]), "    0 : Number of lines skipped");
    Plot_frwok();
    activate(RD_APPLY);
    EXPECT_EQ(W_plotstate[ARD_DLG_WARNING].shown, 0);

    // The preview of a sparse 3 GB file, before and after "Read all file".
    const std::string sparse = data_.file("sparse.dat");
    int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The size is 3221225472 bytes, above the 2147483647 that a signed 32-bit offset can hold, yet
    // the file takes almost no disk space. The LL suffix matters because 3 << 30 does not fit in
    // an int.
    ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
    close(fd);
    choose("sparse.dat");
    activate(71);   // "File preview"
    activate(RD_APPLY);
    ASSERT_NE(UxArdeno_previewContext, nullptr);
    EXPECT_EQ(text_of(UxArdeno_previewContext->w[PV_TEXT]), "******* Binary file *******");
    XtCallCallbacks(UxArdeno_previewContext->w[PV_READ_ALL], XmNactivateCallback, nullptr);
    EXPECT_EQ(text_of(UxArdeno_previewContext->w[PV_TEXT]), "******* Binary file *******");
    Plot_previewexit();
    activate(64);

    // The filter dialog: analysed, saved, reloaded.
    TempDir base;
    // The project base is pointed at a temporary directory before the filter dialog is opened, so
    // that what is stored under the base lands there.
    Ard_strlcpy(BASE.base_dir, (base.path() + "/").c_str());
    read_toggle(RD_FILTER_TOGGLE, true);
    ASSERT_EQ(W_plotstate[ARD_DLG_FILTER].shown, 1);
    XmTextSetString(UxArdeno_column_data_read_filterContext->w[CF_EDITOR],
                    const_cast<char *>("1 <= C2 <= 5  7 <= C2 <= 9"));
    XtCallCallbacks(UxArdeno_column_data_read_filterContext->w[CF_ANALYSE], XmNactivateCallback, nullptr);
    const std::string summary = text_of(UxArdeno_column_data_read_filterContext->w[CF_SUMMARY]);
    // The summary rewrites the typed text: C2 becomes C02, and the two ranges on that column stay
    // separate, one line each under a single "Set:".
    EXPECT_NE(summary.find("Set: 1 <= C02 <= 5\n     7 <= C02 <= 9\n"), std::string::npos);
    XmTextSetString(UxArdeno_column_data_read_filterContext->w[CF_EDITOR], const_cast<char *>("1 <= C0 <= 5"));
    XtCallCallbacks(UxArdeno_column_data_read_filterContext->w[CF_ANALYSE], XmNactivateCallback, nullptr);
    // Columns are numbered from 1, so C0 is refused and the error takes the place of the whole
    // summary.
    EXPECT_EQ(text_of(UxArdeno_column_data_read_filterContext->w[CF_SUMMARY]), "Check Error!!\n");
    read_toggle(RD_FILTER_TOGGLE, false);
    EXPECT_EQ(SET_COLUMN_FILTER, 0);
    read_toggle(RD_FILTER_TOGGLE, true);
    // Turning the filter off and on brings back the last text that passed the analysis, not the
    // rejected C0 line that was in the editor.
    EXPECT_EQ(text_of(UxArdeno_column_data_read_filterContext->w[CF_EDITOR]), "1 <= C2 <= 5  7 <= C2 <= 9");
    read_toggle(RD_FILTER_TOGGLE, false);
    clear_CFILTERstack();
    Plot_readexit();
}

TEST_F(ReadDialogTest, BadInputNeverCrashes)
{
    ARDENO_OPEN_TOOLKIT(24);
    // Names with quotes, line ends and bytes above 127.
    for (const char *n : {"q\"uote.txt", "line\nend.txt", "\xe9t\xe9.txt", "sub\"dir"})
        put(n, "1 2\n2 3\n");
    mkdir(data_.file("d\nir").c_str(), 0755);
    // The directory is made by hand because LastDir is written here before the dialog has been
    // opened.
    mkdir(home_.file(".Ardeno").c_str(), 0755);
    write_file(home_.file(".Ardeno/LastDir"), std::string(100000, '\x7f'));
    ARD_read_maindir();
    // A LastDir of 100,000 delete characters names no directory, so the user directory is taken
    // instead.
    EXPECT_STREQ(dirName, dirUser);
    open();
    for (const char *n : {"q\"uote.txt", "line\nend.txt", "\xe9t\xe9.txt"}) {
        choose(n);
        activate(RD_APPLY);
        // The count stays at 1 through all three files: in the default mode an Apply replaces the
        // curves of the one before.
        EXPECT_EQ(get_plotwin_no(windownum), 1) << n;
    }
    choose("d\nir/");
    EXPECT_EQ(std::string(dirName), data_.file("d\nir") + "/");
    activate(33);
    // 10 KB typed into each field.
    const std::string huge(10000, 'x');
    read_type(RD_DIRECTORY, huge + "\n");
    read_type(RD_FILE, huge + "\n");
    read_type(RD_FILTER_TEXT, huge + "\n");
    activate(RD_APPLY);
    // The 10,000-character name does not replace the directory in use; dirName keeps its last good
    // value.
    EXPECT_EQ(std::string(dirName), data_.path() + "/");
    read_type(RD_FILTER_TEXT, "\n");

    // 100,000 files: the first 2046 names and the marker.
    TempDir many;
    for (int i = 0; i < 100000; ++i) {
        int fd = ::open(many.file("n" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0600);
        // Closed at once, since 100,000 open descriptors would pass the usual process limit. A
        // file that cannot be created is skipped, as the listing just has to exceed its cap.
        if (fd >= 0)
            close(fd);
    }
    read_type(RD_DIRECTORY, many.path() + "\n");
    EXPECT_EQ(ldirItems.size(), 2048u);
    // Indexes 0 to 2045 hold the 2046 entries that were kept, the marker sits at 2046, and one
    // more entry after it makes the total 2048.
    EXPECT_EQ(ldirItems[2046], ARD_LIST_TOO_MANY);
    int count = 0;
    XtVaGetValues(shown_list(), XmNitemCount, &count, nullptr);
    EXPECT_EQ(count, 2048);
    Plot_readexit();
}

TEST_F(ReadDialogTest, SurfaceKindsShowTheirFieldsAndApplyReadsASet)
{
    ARDENO_OPEN_TOOLKIT(24);
    std::string grid;
    for (int r = 0; r < 5; ++r) {
        // The value is ten times the column plus the row, so row 2, column 3 holds 32. With 5 rows
        // and 6 columns the two sizes differ, and a mix-up of lines and columns would show in the
        // size fields.
        for (int c = 0; c < 6; ++c)
            grid += std::to_string(10 * c + r) + " ";
        grid += "\n";
    }
    const std::string path = put("g.dat", grid);
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    open();
    Plot_Action(4);
    ASSERT_TRUE(shown(RD_CONTOUR_PANEL));

    // Each kind item shows its fields; nothing moves.
    Position x0 = 0, y0 = 0;
    // The place of one field is noted before any kind is chosen, and the loop compares it after
    // every change of kind, including those where the field is hidden.
    XtVaGetValues(R(RD_S_XCOLUMN), XmNx, &x0, XmNy, &y0, nullptr);
    // One row per kind with the groups of fields it should show. The kind is both the expected
    // FILETYPE and the offset of its menu item from RD_S_KIND_ITEMS.
    struct Case {
        int kind;
        bool sizes, columns, skip, is_signed, cut, stretch;
    } cases[] = {
        {1, true, true, true, false, false, true},  {5, true, false, false, false, true, true},
        {3, true, false, false, true, true, true},  {6, false, false, false, false, false, false},
        {0, true, false, true, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        activate(RD_S_KIND_ITEMS + c.kind);
        EXPECT_EQ(FILETYPE, c.kind);
        EXPECT_EQ(shown(RD_S_NCOLUMNS), c.sizes);
        EXPECT_EQ(shown(RD_S_NLINES_LABEL), c.sizes);
        EXPECT_EQ(shown(RD_S_XCOLUMN), c.columns);
        EXPECT_EQ(shown(RD_S_ZCOLUMN_LABEL), c.columns);
        EXPECT_EQ(shown(RD_S_SKIP), c.skip);
        EXPECT_EQ(shown(RD_S_SIGNED), c.is_signed);
        EXPECT_EQ(shown(RD_CUT_BOX), c.cut);
        EXPECT_EQ(shown(RD_STRETCH_BOX), c.stretch);
        EXPECT_TRUE(shown(RD_MODIFY_Z));
        EXPECT_TRUE(shown(RD_S_UNDEF));
        Position x = 0, y = 0;
        XtVaGetValues(R(RD_S_XCOLUMN), XmNx, &x, XmNy, &y, nullptr);
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
    }
    // A kind out of range comes back as the regular grid when the panel
    // is laid out again.
    FILETYPE = 9;
    set_read_menu(1);
    EXPECT_EQ(FILETYPE, 0);
    EXPECT_EQ(history(RD_SURFACE_MENU), R(RD_S_KIND_ITEMS));

    // Apply reads the grid, writes its size back, records the line and
    // opens the geometry dialog and the surface view (the set has no levels
    // yet, so not the contour dialog).
    choose("g.dat");
    activate(RD_S_KIND_ITEMS + 0);
    // Both size fields are emptied first, so the 6 and 5 found after Apply must have been worked
    // out from the file.
    read_type(RD_S_NCOLUMNS, "");
    read_type(RD_S_NLINES, "");
    activate(RD_APPLY);
    ASSERT_GE(setpointer, 0);
    EXPECT_EQ(Tria[setpointer].in_use, 1);
    EXPECT_EQ(text_of(R(RD_S_NCOLUMNS)), "6");
    EXPECT_EQ(text_of(R(RD_S_NLINES)), "5");
    EXPECT_NE(FILESTACK[1].surfaces.find("ReadSurface      File=\"" + path + "\" Mode=REGULAR"), std::string::npos)
        << FILESTACK[1].surfaces;
    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 0);
    Plot_closesurfaceview();
    Plot_readexit();
    // The set is released while setpointer still holds its index; after the reset to -1 the index
    // would be lost.
    clear_DataStructure(setpointer);
    setpointer = -1;
}

// The file list follows files written into its directory: by another
// program, seen when the dialog is shown again; by the program's own
// export, seen at once, with the list's selection kept.
TEST_F(ReadDialogTest, TheFileListFollowsFilesWrittenIntoItsDirectory)
{
    ARDENO_OPEN_TOOLKIT(24);
    put("three.txt", "1 2 3\n2 4 6\n3 6 9\n");
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The export below uses the relative name "./extract", so the working directory has to be the
    // one the dialog lists. It belongs to the whole process, hence the saved path and the change
    // back at the end.
    ASSERT_EQ(chdir(data_.path().c_str()), 0);
    auto listed = [] {
        XmString *items = nullptr;
        int n = 0;
        // Reads the items from the widget rather than from ldirItems, so a list that was scanned
        // but not redrawn would be noticed. The item array stays the widget's property, while
        // every string XmStringGetLtoR returns is ours to free.
        XtVaGetValues(shown_list(), XmNitems, &items, XmNitemCount, &n, nullptr);
        std::set<std::string> out;
        for (int i = 0; i < n; ++i) {
            char *s = nullptr;
            XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &s);
            out.insert(s ? s : "");
            XtFree(s);
        }
        return out;
    };

    open();
    EXPECT_EQ(listed().count("other.txt"), 0u);
    put("other.txt", "1 1\n");
    Plot_readexit();
    open();
    EXPECT_EQ(listed().count("other.txt"), 1u);

    choose("three.txt");
    // Noted before the export, because the new file shifts the positions of those sorted after it.
    const int chosen = position_of("three.txt");
    const float x[] = {1, 2, 3}, y[] = {4, 5, 6};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    ACTIONEX = ARD_EXPORT_DATA;
    Ard_strlcpy(Plot_extractname, "./extract");
    // All three points, with X from 1 to 3 and Y from 4 to 6, lie well within the limits of 100,
    // so the export should drop none.
    const float box[5] = {0, -100, -100, 100, 100};   // the zone the export keeps
    std::copy(box, box + 5, BOX_EXTR);
    Plot_extractDO();
    EXPECT_EQ(read_file(data_.file("extract.data")), "1 4\n2 5\n3 6\n");
    EXPECT_EQ(listed().count("extract.data"), 1u);
    // "extract.data" comes before "three.txt": the chosen file moved down
    // one place and is still the one selected.
    EXPECT_TRUE(XmListPosSelected(shown_list(), chosen + 1));
    // The refresh must leave the name field alone as well as the selection.
    EXPECT_EQ(text_of(R(RD_FILE)), "three.txt");

    // A hidden dialog is not filled again; shown, it is.
    Plot_readexit();
    put("later.txt", "1 1\n");
    // Called while the dialog is closed, this must leave the list as it was. The new file appears
    // when the next opening fills the list.
    Ard_read_list_refresh();
    EXPECT_EQ(listed().count("later.txt"), 0u);
    open();
    EXPECT_EQ(listed().count("later.txt"), 1u);
    Plot_readexit();
    ACTIONEX = 0;
    // The fixture does not reset the export settings, so the test puts them back itself.
    std::fill(BOX_EXTR, BOX_EXTR + 5, 0.0f);
    Ard_strlcpy(Plot_extractname, "./extract");
    clear_all_all(1);
    EXPECT_EQ(chdir(here), 0);
}
