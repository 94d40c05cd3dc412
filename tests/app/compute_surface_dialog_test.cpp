// The compute-surface dialog under Xvfb: opened by the plot window's menu
// on the window's curves (widgets, size, the first build over the displayed
// range), typed box values with the freeze toggle off and on, the percent
// toggle, Close; and opened by the read dialog's action on its file, with
// the replay line recorded and the dialog closed by another action; and
// clicks on its toggles and buttons reaching their handlers.
#include "dialog_driving.h"

#include "app/compute_surface_dialog.h"
#include "app/read_dialog.h"
#include "base/globals.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "read/compute_surface.h"
#include "read/dirlist.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "surface/point_grid.h"
#include "surface/surface_init.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

Widget compute_w(int pos) { return UxArdeno_compute_surfaceContext->w[pos]; }

ArdenoPlotWindowContext *window_context(int n)
{
    return static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
}

// 1000 points in two blobs over 0..10 x 0..10.
void blobs(int window, int slot)
{
    std::vector<float> x, y;
    for (int i = 0; i < 1000; ++i) {
        const double cx = i % 3 ? 3 : 7, cy = i % 3 ? 3 : 6.5;
        const double a = i * 2.399963, r = 2.8 * std::sqrt((i % 97) / 97.0);
        x.push_back(static_cast<float>(cx + r * std::cos(a)));
        y.push_back(static_cast<float>(cy + r * std::sin(a)));
    }
    x.push_back(0);
    y.push_back(0);
    x.push_back(10);
    y.push_back(10);
    fill_data(window, x.data(), y.data(), static_cast<int>(x.size()), slot, 0);
}

void reset_sets()
{
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        Tria[s].in_use = 1;
        clear_DataStructure(s);
    }
    init_Gfx();
    setpointer = -1;
    ADD_NEWPLOT = 0;
}

double z_sum(int set)
{
    double sum = 0;
    for (int i = 0; i < Tria[set].point_count; ++i) sum += Tria[set].z[i];
    return sum;
}

class ComputeSurfaceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_sets();
        Ard_readstack_reset();
        NODISPLAY = 0;
        ACTION = 0;
        OLDACTION = OLDFILE_TYPE = -1;
        FILE_TYPE = -1;
        codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        RESULTYPE = 1;
    }
    void TearDown() override
    {
        reset_sets();
        Ard_readstack_reset();
        RESULTYPE = 1;
        dirHome[0] = 0;
    }
};

}  // namespace

TEST_F(ComputeSurfaceDialogTest, MenuEntryBuildsOnTheCurvesFreezeAndPercentFollowTheToggles)
{
    ARDENO_OPEN_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    open_window1();
    clear_all_all(1);
    blobs(1, 0);
    xplot_limit(1, 0, 10, 0, 10);
    xplot_redrawindow(1);
    settle();
    const AxisSettings &ax = GRAPH[1].axis[AXIS_X], &ay = GRAPH[1].axis[AXIS_Y];
    ASSERT_LT(ax.drawn_low, ax.drawn_high);

    // "Build a surface from X Y data..." of window 1.
    press(window_context(1)->word[66]);
    ASSERT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 1);
    ASSERT_NE(UxArdeno_compute_surfaceContext, nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton";
    const WidgetRow rows[19] = {
        {"Ardeno_compute_surface", BB, -1, nullptr},
        {"pushButton138", PB, 0, "Apply"},
        {"pushButton139", PB, 0, "Close"},
        {"label190", LB, 0, "Surface box parameters"},
        {"text130", TF, 0, nullptr},
        {"label191", LB, 0, "Y start"},
        {"text131", TF, 0, nullptr},
        {"label192", LB, 0, "X start"},
        {"text132", TF, 0, nullptr},
        {"text133", TF, 0, nullptr},
        {"label193", LB, 0, "X end"},
        {"label194", LB, 0, "Y end"},
        {"text134", TF, 0, nullptr},
        {"text135", TF, 0, nullptr},
        {"label195", LB, 0, "Y step"},
        {"label196", LB, 0, "X step"},
        {"toggleButton17", TB, 0, "Freeze editor values"},
        {"label197", LB, 0, nullptr},
        {"toggleButton18", TB, 0, "Z units (% of dots within a box)"},
    };
    expect_widget_tree(rows, 19, compute_w);
    Dimension width = 0, height = 0;
    XtVaGetValues(compute_w(CS_TOP), XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 247);
    EXPECT_EQ(height, 332);
    EXPECT_TRUE(XmToggleButtonGetState(compute_w(CS_PERCENT)));
    EXPECT_FALSE(XmToggleButtonGetState(compute_w(CS_FREEZE)));

    // Built at once over the displayed range in 21 x 21 boxes, as
    // percentages of every point.
    const int set = setpointer;
    ASSERT_GE(set, 0);
    ASSERT_EQ(Tria[set].in_use, 1);
    EXPECT_EQ(Tria[set].columns, 21);
    EXPECT_EQ(Tria[set].lines, 21);
    EXPECT_NEAR(z_sum(set), 100.0, 1e-3);
    EXPECT_EQ(text_of(compute_w(CS_XMIN)), Ard_fmt_g(ax.drawn_low));
    EXPECT_EQ(text_of(compute_w(CS_XMAX)), Ard_fmt_g(ax.drawn_high));
    EXPECT_EQ(text_of(compute_w(CS_XSTEP)), Ard_fmt_g((ax.drawn_high - ax.drawn_low) / 20));
    EXPECT_EQ(text_of(compute_w(CS_YMIN)), Ard_fmt_g(ay.drawn_low));
    EXPECT_EQ(text_of(compute_w(CS_YMAX)), Ard_fmt_g(ay.drawn_high));
    EXPECT_EQ(label_of(compute_w(CS_COUNT)), "Total points: 1002");
    EXPECT_EQ(GRAPH[1].shown[0], 1);   // the curve stays

    // Freeze off: typed values give way to the automatic box.
    const std::string autoXmin = text_of(compute_w(CS_XMIN)), autoYstep = text_of(compute_w(CS_YSTEP));
    type(compute_w(CS_XMIN), "2");
    type(compute_w(CS_YSTEP), "2");
    press(compute_w(CS_APPLY));
    EXPECT_EQ(text_of(compute_w(CS_XMIN)), autoXmin);
    EXPECT_EQ(text_of(compute_w(CS_YSTEP)), autoYstep);

    // Freeze on: typed values hold; X start = X end makes X automatic.
    toggle(compute_w(CS_FREEZE), true);
    type(compute_w(CS_XMIN), "5");
    type(compute_w(CS_XMAX), "5");
    type(compute_w(CS_YMIN), "1");
    type(compute_w(CS_YMAX), "9");
    type(compute_w(CS_YSTEP), "0.5");
    press(compute_w(CS_APPLY));
    EXPECT_EQ(text_of(compute_w(CS_XMIN)), autoXmin);
    EXPECT_EQ(text_of(compute_w(CS_YMIN)), "1");
    EXPECT_EQ(text_of(compute_w(CS_YMAX)), "9");
    EXPECT_EQ(text_of(compute_w(CS_YSTEP)), "0.5");
    EXPECT_EQ(Tria[setpointer].columns, 21);
    EXPECT_EQ(Tria[setpointer].lines, 17);
    const std::string frozenCount = label_of(compute_w(CS_COUNT));

    // "Z units" off: counts per box at the next Apply, the box unchanged.
    toggle(compute_w(CS_PERCENT), false);
    EXPECT_EQ(RESULTYPE, 0);
    press(compute_w(CS_APPLY));
    EXPECT_EQ(text_of(compute_w(CS_YMIN)), "1");
    EXPECT_EQ(label_of(compute_w(CS_COUNT)), frozenCount);
    const int counted = std::stoi(frozenCount.substr(std::string("Total points: ").size()));
    EXPECT_EQ(z_sum(setpointer), counted);

    // Close pops it down; reopening keeps the result type and builds again.
    press(compute_w(CS_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 0);
    press(window_context(1)->word[66]);
    EXPECT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 1);
    EXPECT_EQ(RESULTYPE, 0);
    EXPECT_FALSE(XmToggleButtonGetState(compute_w(CS_PERCENT)));
    press(compute_w(CS_CLOSE));
    clear_all_all(1);
}

TEST_F(ComputeSurfaceDialogTest, ReadDialogActionGridsItsFileRecordsTheLineAndAnotherActionClosesIt)
{
    ARDENO_OPEN_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    TempDir home, data;
    Ard_strlcpy(dirHome, home.path().c_str());
    Ard_strlcpy(dirUser, (data.path() + "/").c_str());
    Ard_strlcpy(dirName, dirUser);
    clearEXTSEL();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i % 17) + " " + std::to_string((i * 7) % 23 + (i % 5)) + "\n";
    write_file(data.file("xy.txt"), text);
    open_window1();
    clear_all_all(1);
    Plot_Externaccess(mainplotwindow[1].drawing_area);
    ASSERT_NE(UxArdeno_readContext, nullptr);
    Widget *r = UxArdeno_readContext->w;
    type(r[RD_FILE], "xy.txt");
    type(r[RD_NCOLUMNS], "0");
    Plot_Action(9);
    press(r[RD_APPLY]);

    ASSERT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 1);
    EXPECT_EQ(filenameCSURF, data.file("xy.txt"));
    EXPECT_EQ(text_of(compute_w(CS_XMIN)), "0");
    EXPECT_EQ(text_of(compute_w(CS_XMAX)), "16");
    EXPECT_EQ(text_of(compute_w(CS_XSTEP)), "0.8");
    EXPECT_EQ(label_of(compute_w(CS_COUNT)), "Total points: 300");
    EXPECT_EQ(text_of(r[RD_NCOLUMNS]), "2");   // detected
    const std::string &line = FILESTACK[1].surfaces;
    EXPECT_EQ(line.rfind("ReadXYandBuildSurface File=\"" + data.file("xy.txt") +
                             "\" Ncolumns=0 Xcolumn=1 Ycolumn=0 Nlines==0 LinesToSkip=0  UndefValue=-8421    "
                             "Xmin=0 Xmax=16 Xstep=0.8    Ymin=",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find("    [Percent=Yes|No]\n"), std::string::npos) << line;

    // Apply of the dialog grids the same file again.
    FILESTACK[1].surfaces.clear();
    press(compute_w(CS_APPLY));
    EXPECT_NE(FILESTACK[1].surfaces.find(data.file("xy.txt")), std::string::npos);

    // Any other action of the read dialog closes it and forgets the file.
    Plot_Action(0);
    press(r[RD_APPLY]);
    EXPECT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 0);
    EXPECT_EQ(filenameCSURF, "");
    Plot_readexit();
    clear_all_all(1);
}

TEST_F(ComputeSurfaceDialogTest, ClicksOnTheTogglesAndButtonsReachTheirHandlers)
{
    // A display of its own: the pointer clicks where the dialog is.
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_TRUE(open_toolkit(name));
    const ShellHooksInstalled hooks;
    open_window1();
    clear_all_all(1);
    blobs(1, 0);
    xplot_limit(1, 0, 10, 0, 10);
    xplot_redrawindow(1);
    press(window_context(1)->word[66]);
    ASSERT_EQ(W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown, 1);
    Widget shell = XtParent(compute_w(CS_TOP));
    ASSERT_TRUE(pump_until([&] { return window_viewable(shell); }));
    // The build opened the contour dialogs over part of this one.
    XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    settle();

    ASSERT_EQ(click_middle(name, compute_w(CS_PERCENT)), "");
    ASSERT_TRUE(pump_until([] { return RESULTYPE == 0; }));
    ASSERT_EQ(click_middle(name, compute_w(CS_FREEZE)), "");
    ASSERT_TRUE(pump_until([] { return XmToggleButtonGetState(compute_w(CS_FREEZE)) == True; }));
    type(compute_w(CS_XMIN), "0");
    type(compute_w(CS_XMAX), "10");
    type(compute_w(CS_XSTEP), "1");
    ASSERT_EQ(click_middle(name, compute_w(CS_APPLY)), "");
    ASSERT_TRUE(pump_until([] { return setpointer >= 0 && Tria[setpointer].columns == 11; }));
    const std::string count = label_of(compute_w(CS_COUNT));
    ASSERT_EQ(count.rfind("Total points: ", 0), 0u) << count;
    EXPECT_EQ(z_sum(setpointer), std::stoi(count.substr(14)));   // counts, not percentages
    EXPECT_EQ(text_of(compute_w(CS_XSTEP)), "1");

    ASSERT_EQ(click_middle(name, compute_w(CS_CLOSE)), "");
    ASSERT_TRUE(pump_until([&] { return W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown == 0; }));
    EXPECT_TRUE(pump_until([&] { return !window_viewable(shell); }));
    clear_all_all(1);
}
