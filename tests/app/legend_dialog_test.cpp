// The legend dialog under Xvfb: its widget tree, when it opens, a label
// applied with "Add/Replace" reaching the printed legend, browsing, "Move
// Legend" with a dragged box, a very long label, and a screenshot compared
// with a reference picture.
#include "dialog_driving.h"
#include "toolkit_session.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

#include "annotate/annot_edit.h"
#include "annotate/legend_edit.h"
#include "app/colour_setup.h"
#include "app/legend_dialog.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/process.h"

#include <Xm/Label.h>
#include <Xm/MenuShell.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace ardeno_test;

namespace {

// Must equal the number of rows in the widget table below, whose last index is 33; legend_w() is
// called with positions in that range.
constexpr int kLegendWidgets = 34;

// Looked up afresh on each call rather than kept, because one test destroys the dialog and builds
// it again, which would leave a stored pointer stale. Call it only once the dialog has been
// created.
ArdenoPlotLegendContext *legend_ctx()
{
    return static_cast<ArdenoPlotLegendContext *>(UxGetContext(W_plotstate[ARD_DLG_LEGEND].interface));
}
// Treats the context's widget members as an array that starts at Ardeno_plot_legend, so pos 24 is
// pushButton90. This holds only while those members lie consecutively and in the same order as the
// rows of the widget table.
Widget legend_w(int pos) { return (&legend_ctx()->Ardeno_plot_legend)[pos]; }

// Saves the global hooks and puts them back around each test, since the tests share one process's
// globals. Window 1 is used throughout, and TearDown empties it so that no curves or legend labels
// carry over.
class LegendDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        saved_placement_ = annot_placement;
        Ard_install_shell_hooks();
    }
    void TearDown() override
    {
        // A test may stop before the dialog opens, or end with none built, so closing depends on
        // the created flag.
        if (W_plotstate[ARD_DLG_LEGEND].created)
            Plot_legend_close();
        // The window is cleared while the installed shell hooks are still in place; the saved ones
        // return only afterwards.
        clear_all_all(1);
        shell_hooks = saved_;
        // The move test puts its own function in annot_placement.box; without this line later
        // tests would get its answers.
        annot_placement = saved_placement_;
    }
    // A failed ASSERT here returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The window number must come out as 1
    // because the tests index GRAPH[1] directly.
    void open_window()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        ASSERT_EQ(main_plot_sub(1), 1);
        Ard_set_current_window(1);
    }
    // Draws one three-point curve per slot, told apart by the middle point: slot 5 peaks at y = 6
    // and slot 7 at y = 8, both inside the 0 to 10 limits. Slots may leave gaps.
    static void curves(std::initializer_list<int> slots)
    {
        for (int s : slots) {
            const float x[] = {0, 1, 2}, y[] = {0, 1.0f + s, 4};
            fill_data(1, x, y, 3, s, CURVE_DATA);
        }
        xplot_limit(1, 0, 2, 0, 10);
    }
    ShellHooks saved_;
    AnnotPlacement saved_placement_;
};

TEST_F(LegendDialog, WidgetTreeOpeningAndFields)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    // No curve: nothing opens.
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].created, 0);

    curves({0, 5, 7});
    // Cleared first so that the later check for 1 shows that opening the dialog turned the legend
    // on.
    GRAPH[1].legend_shown = 0;
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    ASSERT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    ASSERT_NE(legend_ctx(), nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *G = "XmPushButtonGadget";
    // Each row gives name, class, the index of the parent's row and the label; -1 marks the root,
    // and 28 is bulletinBoard42. The row order is also the order in which legend_w() walks the
    // context. The text of label140 changes with the curve, so it is checked separately.
    const WidgetRow rows[kLegendWidgets] = {
        {"Ardeno_plot_legend", BB, -1, nullptr},
        {"pushButton89", PB, 0, "Close"},
        {"bulletinBoard28", BB, 0, nullptr},
        {"menu6_p4", "XmRowColumn", 2, nullptr},
        {"menu6_p1_b18", G, 3, "Red           "},
        {"menu6_p1_b19", G, 3, "Blue"},
        {"menu6_p1_b20", G, 3, "Magenta"},
        {"menu6_p1_b21", G, 3, "Black"},
        {"menu6_p1_b22", G, 3, "Green"},
        {"menu6_p4_b6", G, 3, "Forest"},
        {"menu6_p4_b7", G, 3, "Sienna"},
        {"menu6_p4_b8", G, 3, "Yellow"},
        {"menu6_p4_b9", G, 3, "Coral"},
        {"menu6_p4_b10", G, 3, "Violet"},
        {"menu6_p4_b11", G, 3, "Plum"},
        {"menu6_p4_b12", G, 3, "Cyan"},
        {"menu6_p4_b13", G, 3, "Turquoise"},
        {"menu16", "XmRowColumn", 2, nullptr},
        {"label111", LB, 2, "Rotation (degrees)"},
        {"label142", LB, 2, "Label height (factor)"},
        {"text90", TF, 2, nullptr},
        {"text91", TF, 2, nullptr},
        {"toggleButton49", TB, 2, "Bold"},
        {"label143", LB, 2, "Label style"},
        {"pushButton90", PB, 0, "Move Legend"},
        {"text92", TF, 0, nullptr},
        {"label144", LB, 0, "Legend label"},
        {"label140", LB, 0, nullptr},
        {"bulletinBoard42", BB, 0, nullptr},
        {"pushButton88", PB, 28, "Add/Replace"},
        {"toggleButton59", TB, 28, "Masked"},
        {"arrowButton11", "XmArrowButton", 28, nullptr},
        {"arrowButton12", "XmArrowButton", 28, nullptr},
        {"label225", LB, 28, "Show next label"},
    };
    expect_widget_tree(rows, kLegendWidgets, legend_w);
    Dimension width = 0, height = 0;
    XtVaGetValues(legend_w(0), XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 317);
    EXPECT_EQ(height, 340);
    Position x = -1, y = -1;
    // The position is read from the parent shell, which is what gets placed on the screen.
    XtVaGetValues(XtParent(legend_w(0)), XmNx, &x, XmNy, &y, nullptr);
    // Made at (552, 0), over window 1's title bar: moved off it.
    EXPECT_EQ(x, 237);
    EXPECT_EQ(y, 0);

    // Curves 0, 5 and 7 with the legend off: the first curve, the reference
    // height, rotation 0.
    EXPECT_EQ(label_of(legend_ctx()->label140), "Curve no:  1");
    char h[32];
    std::snprintf(h, sizeof h, "%.2f", static_cast<double>(SETTING_PREF.legend_size));
    EXPECT_EQ(text_of(legend_ctx()->text90), h);
    EXPECT_EQ(text_of(legend_ctx()->text91), "0") << "the new entry's rotation, in %g";
    EXPECT_EQ(GRAPH[1].legend_shown, 1);
    // Browsing shows the legend row of the curve.
    press(legend_ctx()->arrowButton12);
    EXPECT_EQ(label_of(legend_ctx()->label140), "Curve no:  2");
    // This holds the curve's slot, while the label counts the curves in use: the second curve sits
    // in slot 5.
    EXPECT_EQ(legendshowplotno, 5);
    press(legend_ctx()->arrowButton11);
    // From curve 2 the first press goes back to 1 and this one wraps round to the last, curve 3 in
    // slot 7.
    press(legend_ctx()->arrowButton11);
    EXPECT_EQ(label_of(legend_ctx()->label140), "Curve no:  3");
    EXPECT_EQ(legendshowplotno, 7);

    // Opening again pops it down and up; a destroyed one is built anew.
    const int uses = W_plotstate[ARD_DLG_LEGEND].use_count;
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].use_count, uses + 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    // Destroys the shell directly instead of closing the dialog, so the created flag has to be
    // reset by the destruction itself.
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_LEGEND].interface));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].created, 0);
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    ASSERT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    // The rebuilt dialog starts at the first curve again, not at curve 3 where browsing had
    // stopped.
    EXPECT_EQ(label_of(legend_ctx()->label140), "Curve no:  1");
}

TEST_F(LegendDialog, AddReplaceAndMoveReachThePrintedLegend)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    TempDir dir;
    curves({0, 1});
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    ASSERT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    type(legend_ctx()->text92, "Pressure");
    press(legend_ctx()->pushButton88);
    // Steps to the second curve, so that "Flow" goes to its entry and does not replace "Pressure".
    press(legend_ctx()->arrowButton12);
    type(legend_ctx()->text92, "Flow");
    press(legend_ctx()->pushButton88);
    const std::string ps = window1_postscript(dir);
    // PostScript writes strings in parentheses, so including them matches the whole label and not
    // part of a longer one.
    EXPECT_NE(ps.find("(Pressure)"), std::string::npos);
    EXPECT_NE(ps.find("(Flow)"), std::string::npos);

    // "Move Legend" with a box dragged from (0.5, 0.1) to (0.9, 0.3).
    annot_placement.box = [](int, float *x1, float *y1, float *x2, float *y2) {
        *x1 = 0.9f;
        *y1 = 0.3f;
        *x2 = 0.5f;
        *y2 = 0.1f;
        // The corners are handed over with the larger one first, so the move has to sort them: the
        // legend starts at the smaller values, 0.5 and 0.1, and its length is 0.9 - 0.5 = 0.4.
        return true;
    };
    press(legend_ctx()->pushButton90);
    EXPECT_FLOAT_EQ(GRAPH[1].legend_x, 0.5f);
    EXPECT_FLOAT_EQ(GRAPH[1].legend_y, 0.1f);
    EXPECT_FLOAT_EQ(GRAPH[1].legend_len, 0.4f);
    // A refused drag leaves the legend where it is.
    annot_placement.box = [](int, float *, float *, float *, float *) { return false; };
    press(legend_ctx()->pushButton90);
    EXPECT_FLOAT_EQ(GRAPH[1].legend_x, 0.5f);

    // A label of 100 KB is stored bounded and printed without fault.
    type(legend_ctx()->text92, std::string(100 * 1024, 'L'));
    press(legend_ctx()->pushButton88);
    // The operator showpage ends a page, so finding it means the output got past the long label.
    EXPECT_NE(window1_postscript(dir).find("showpage"), std::string::npos);
}

TEST_F(LegendDialog, ScreenshotMatchesTheReference)
{
    // A display of its own: nothing else may cover the dialog.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curves({0, 1});
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    ASSERT_NE(legend_ctx(), nullptr);
    const Image shot = grab_dialog(legend_ctx()->Ardeno_plot_legend);
    // An empty grab stops the test here, before the comparison.
    ASSERT_GT(shot.width, 0);
    // An empty string means a match; otherwise the returned text appears in the failure message.
    EXPECT_EQ(check_golden(shot, "legend_dialog"), "");
}

}  // namespace
