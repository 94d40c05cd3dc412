// The plot-setting dialog under Xvfb: its widget tree and shell, when it
// opens, opening again and after a destruction, the grid and label toggles
// in step with the axis dialog, the style menus, a colour applied to one
// browsed curve reaching the printed plot and the "CurveSettings" file,
// very long texts, and a screenshot compared with a reference picture.
#include "dialog_driving.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "annotate/curve_settings.h"
#include "annotate/plot_settings.h"
#include "app/axis_dialog.h"
#include "app/colour_setup.h"
#include "app/legend_dialog.h"
#include "app/plot_setting_dialog.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "app/title_dialog.h"
#include "axes/axis_dialog.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "project/project_base.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace ardeno_test;

namespace {

// The size of the table of expected rows below, whose positions run from 0 to 90. A widget added
// to the dialog needs a row there and a higher count here.
constexpr int kPlotSettingWidgets = 91;

// The context hangs on the dialog's interface widget, so it is looked up at each call. A pointer
// kept from before a destruction must be fetched again once the dialog is rebuilt.
ArdenoPlotSettingContext *plot_setting_ctx()
{
    return static_cast<ArdenoPlotSettingContext *>(UxGetContext(W_plotstate[ARD_DLG_PLOTSET].interface));
}
ArdenoXAxisContext *axis_ctx()
{
    return static_cast<ArdenoXAxisContext *>(UxGetContext(W_plotstate[ARD_DLG_AXIS].interface));
}
// Reads the context's widget members as an array that starts at the root widget. This holds only
// while those members stand side by side in the order of the expected rows, so position 5 is
// bulletinBoard1.
Widget plot_setting_w(int pos) { return (&plot_setting_ctx()->Ardeno_plot_setting)[pos]; }

// The PostScript colour line of a colour index.
std::string rgb_line(int colour)
{
    // The colour index goes through pixcolor to an entry of RGB; a mapped value outside 0 to 15
    // falls back to entry 0.
    const BasicColor &c = RGB[pixcolor[colour] >= 0 && pixcolor[colour] < 16 ? pixcolor[colour] : 0];
    char line[64];
    // The text must match the printed line digit for digit, hence three decimals and a division in
    // float: a component of 128 gives 128 / 255 = 0.502.
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f setrgbcolor", double(float(c.red) / 255.0f),
                  double(float(c.green) / 255.0f), double(float(c.blue) / 255.0f));
    return line;
}

bool on(Widget toggle) { return XmToggleButtonGetState(toggle) == True; }


// Destroys the shell, the parent of the interface widget, so that nothing of the dialog is left.
// Xt may put off part of a destruction, so settle() follows before the caller looks at the state.
// A dialog that was not created is skipped.
void destroy(int index)
{
    if (W_plotstate[index].created) {
        XtDestroyWidget(XtParent(W_plotstate[index].interface));
        settle();
    }
}

// Each test gets the shell hooks and a directory of its own as the base directory, where the curve
// styles are written. Tests open the toolkit first, then the window, then fill curves, since the
// dialog opens only when there is a curve.
class PlotSettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the installation, or TearDown would put back the
        // installed hooks instead of the earlier ones.
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
        std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir_.path().c_str());
    }
    void TearDown() override
    {
        // The dialogs go first, while the hooks and the plot data they show still exist. The
        // legend dialog is not in this list; the test of the legend editor destroys it itself.
        for (int d : {ARD_DLG_PLOTSET, ARD_DLG_AXIS, ARD_DLG_TITLE})
            destroy(d);
        clear_all_all(1);
        // The directory belongs to this fixture object, so the global path must not go on naming
        // it after the test.
        BASE.base_dir[0] = 0;
        shell_hooks = saved_;
    }
    // A failed ASSERT returns from this helper only, not from the test. Callers therefore wrap it
    // in ASSERT_NO_FATAL_FAILURE, which stops them as well.
    static void open_window()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        ASSERT_EQ(main_plot_sub(1), 1);
        Ard_set_current_window(1);
    }
    // Curves in the slots, all blue and solid.
    static void curves(std::initializer_list<int> slots)
    {
        for (int s : slots) {
            // The middle point rises with the slot, so the curves do not lie on each other: slot 0
            // gets 0, 1, 4 and slot 3 gets 0, 4, 4.
            const float x[] = {0, 1, 2}, y[] = {0, 1.0f + s, 4};
            fill_data(1, x, y, 3, s, CURVE_DATA);
            xplot_color(1, s, 1);
            xplot_line(1, s, 1, 0, 1);
        }
        xplot_limit(1, 0, 2, 0, 10);
    }
    ShellHooks saved_;
    TempDir dir_;
};

TEST_F(PlotSettingDialog, WidgetTreeAndOpening)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    // No curve: nothing opens.
    Plot_plotsetting(nullptr);
    // The dialog is not even built, which is more than not being shown.
    EXPECT_EQ(W_plotstate[ARD_DLG_PLOTSET].created, 0);

    // The slots leave a gap on purpose of the count: the label further down must say 2, the number
    // of curves, and not 4, the highest slot plus one.
    curves({0, 3});
    xplot_title(1, "Old");
    GRAPH[1].title_size = 0;
    GRAPH[1].legend_shown = 0;
    GRAPH[1].frame = 0;
    // The value 12 stands for no grid, so "No Y grid" has to come up switched on.
    GRAPH[1].axis[AXIS_Y].grid = 12;
    // The title dialog pops down when this one opens.
    Plot_showtitle(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 1);
    Plot_plotsetting(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 0);
    ASSERT_EQ(W_plotstate[ARD_DLG_PLOTSET].shown, 1);
    ASSERT_NE(plot_setting_ctx(), nullptr);

    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *G = "XmPushButtonGadget", *RC = "XmRowColumn", *SP = "XmSeparator";
    // A row holds the widget's name, its class, the position of its parent in this same table (-1
    // for the root) and its label. "No X-label" has parent 5, which is bulletinBoard1. Inserting a
    // row shifts the parent numbers of those behind it. A null label goes with widgets that have
    // none and with label27, whose text changes and is compared separately.
    WidgetRow rows[kPlotSettingWidgets] = {
        {"Ardeno_plot_setting", BB, -1, nullptr},
        {"label1", LB, 0, "Plot title"},
        {"text1", TF, 0, nullptr},
        {"pushButton1", PB, 0, "Apply"},
        {"label3", LB, 0, "Plot mode"},
        {"bulletinBoard1", BB, 0, nullptr},
        {"toggleButton4", TB, 5, "No X-label"},
        {"toggleButton15", TB, 5, "No Y-label"},
        {"toggleButton41", TB, 5, "No X grid"},
        {"toggleButton42", TB, 5, "No Y grid"},
        {"toggleButton7", TB, 5, "Show legend"},
        {"toggleButton17", TB, 5, "No Frame"},
        {"toggleButton16", TB, 5, "No Background"},
        {"label43", LB, 0, "Curve style"},
        {"bulletinBoard11", BB, 0, nullptr},
        {"toggleButton3", TB, 14, "Overlap"},
        {"bulletinBoard16", BB, 14, nullptr},
        {"pushButton30", PB, 16, "Delete"},
        {"toggleButton5", TB, 16, "Mask"},
        {"bulletinBoard4", BB, 14, nullptr},
        {"label44", LB, 19, "Line thickness (factor)"},
        {"label47", LB, 19, "Plotting step (points)"},
        {"text31", TF, 19, nullptr},
        {"text32", TF, 19, nullptr},
        {"menu5_p1", RC, 19, nullptr},
        {"menu5_p1_b1", G, 24, "No mark       "},
        {"menu5_p1_b2", G, 24, "Big dot"},
        {"menu5_p1_b3", G, 24, "Small dot"},
        {"menu5_p1_b4", G, 24, "Cross"},
        {"menu5_p1_b5", G, 24, "X"},
        {"menu5_p1_b6", G, 24, "Square"},
        {"menu5_p1_b7", G, 24, "Diamond"},
        {"menu5_p1_b8", G, 24, "Triangle up"},
        {"menu5_p1_b9", G, 24, "Triangle down"},
        {"menu5_p1_b28", G, 24, "Circle"},
        {"menu5_p1_b19", LB, 24, "--Filled--"},
        {"menu5_p1_b29", G, 24, "Square"},
        {"menu5_p1_b30", G, 24, "Diamond"},
        {"menu5_p1_b31", G, 24, "Triangle up"},
        {"menu5_p1_b32", G, 24, "Triangle down"},
        {"menu5_p1_b33", G, 24, "Circle"},
        {"menu5_p1_b21", SP, 24, nullptr},
        {"menu5_p1_b20", G, 24, "Current"},
        {"menu5", RC, 19, nullptr},
        {"menu4_p1", RC, 19, nullptr},
        {"menu4_p1_b1", G, 44, "Solid         "},
        {"menu4_p1_b2", G, 44, "No line"},
        {"menu4_p1_b3", G, 44, "Micro dash"},
        {"menu4_p1_b4", G, 44, "Small Dash"},
        {"menu4_p1_b6", G, 44, "Dash"},
        {"menu4_p1_b7", G, 44, "Long dash"},
        {"menu4_p1_b5", G, 44, "Dash dot"},
        {"menu4_p1_b8", G, 44, "Line dot"},
        {"menu4_p1_b18", SP, 44, nullptr},
        {"menu4_p1_b9", G, 44, "Current"},
        {"menu4", RC, 19, nullptr},
        {"menu6_p1", RC, 19, nullptr},
        {"menu6_p1_b1", G, 56, "Red           "},
        {"menu6_p1_b2", G, 56, "Blue"},
        {"menu6_p1_b3", G, 56, "Magenta"},
        {"menu6_p1_b4", G, 56, "White"},
        {"menu6_p1_b49", G, 56, "Black"},
        {"menu6_p1_b5", G, 56, "Green"},
        {"menu6_p1_b28", G, 56, "Forest"},
        {"menu6_p1_b29", G, 56, "Sienna"},
        {"menu6_p1_b30", G, 56, "Yellow"},
        {"menu6_p1_b31", G, 56, "Coral"},
        {"menu6_p1_b32", G, 56, "Violet"},
        {"menu6_p1_b33", G, 56, "Plum"},
        {"menu6_p1_b34", G, 56, "Cyan"},
        {"menu6_p1_b35", G, 56, "Turquoise"},
        {"menu6_p1_b17", SP, 56, nullptr},
        {"menu6_p1_b16", G, 56, "Current"},
        {"menu6", RC, 19, nullptr},
        {"label48", LB, 19, "Line type"},
        {"label45", LB, 19, "Mark type"},
        {"label46", LB, 19, "Color"},
        {"pushButton4", PB, 19, "Apply"},
        {"text44", TF, 19, nullptr},
        {"label64", LB, 19, "Mark size (factor)"},
        {"text61", TF, 19, nullptr},
        {"label104", LB, 19, "Arrow (factor)"},
        {"text62", TF, 19, nullptr},
        {"label105", LB, 19, "Arrow length (factor)"},
        {"arrowButton3", "XmArrowButton", 14, nullptr},
        {"arrowButton4", "XmArrowButton", 14, nullptr},
        {"label27", LB, 14, nullptr},
        {"pushButton15", PB, 0, "Close"},
        {"text81", TF, 0, nullptr},
        {"label116", LB, 0, "Text height (factor)"},
        {"pushButton3", PB, 0, "Clear title"},
    };
    expect_widget_tree(rows, kPlotSettingWidgets, plot_setting_w);
    // Made at (774, 0), over window 1's title bar: moved off it.
    expect_shell(plot_setting_w(0), "Ardeno_plot_setting", 378, 660, 176, 0);

    // The first opening: the toggles from the window, overlap mode, the
    // menus on "Current", the title with its factor raised to 1.
    ArdenoPlotSettingContext *c = plot_setting_ctx();
    // The "No ..." toggles show the opposite of the stored flag: frame 0 switches "No Frame" on.
    EXPECT_TRUE(on(c->toggleButton42));
    EXPECT_TRUE(on(c->toggleButton17)) << "no frame";
    for (Widget t : {c->toggleButton4, c->toggleButton15, c->toggleButton41, c->toggleButton7, c->toggleButton16})
        EXPECT_FALSE(on(t)) << XtName(t);
    EXPECT_TRUE(on(c->toggleButton3));
    EXPECT_EQ(label_of(c->label27), "Curve(s):   2         ");
    // Browsing controls are hidden by their mapping and not destroyed, so the same widgets can be
    // checked again after the mode changes.
    EXPECT_FALSE(mapped_when_managed(c->arrowButton3));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard16));
    EXPECT_EQ(menu_history(c->menu4), c->menu4_p1_b9);
    EXPECT_EQ(menu_history(c->menu5), c->menu5_p1_b20);
    EXPECT_EQ(menu_history(c->menu6), c->menu6_p1_b16);
    EXPECT_EQ(text_of(c->text1), "Old");
    EXPECT_EQ(text_of(c->text81), "1.00");
    EXPECT_FLOAT_EQ(GRAPH[1].title_size, 1.0f);

    // Opening a shown dialog pops it down and up and refills it.
    const int uses = W_plotstate[ARD_DLG_PLOTSET].use_count;
    // The flag is set directly, behind the dialog's back; the toggle can follow only if opening
    // reads the window again.
    GRAPH[1].legend_shown = 1;
    Plot_plotsetting(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_PLOTSET].use_count, uses + 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_PLOTSET].shown, 1);
    EXPECT_TRUE(on(c->toggleButton7));

    // Destroyed, it is built anew with every toggle off, then filled.
    destroy(ARD_DLG_PLOTSET);
    EXPECT_EQ(W_plotstate[ARD_DLG_PLOTSET].created, 0);
    // Frame and X label now differ from the first opening, so leftovers of the old toggles would
    // show up. The legend flag and the Y grid keep their values and must be read back from the
    // window.
    GRAPH[1].frame = 1;
    GRAPH[1].axis[AXIS_X].no_label = 1;
    Plot_plotsetting(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_PLOTSET].shown, 1);
    // The earlier pointer belongs to the destroyed dialog and must not be used from here on.
    c = plot_setting_ctx();
    EXPECT_TRUE(on(c->toggleButton4));
    EXPECT_TRUE(on(c->toggleButton7));
    EXPECT_TRUE(on(c->toggleButton42));
    EXPECT_FALSE(on(c->toggleButton17));
    EXPECT_FALSE(on(c->toggleButton16));
}

TEST_F(PlotSettingDialog, GridAndLabelTogglesFollowTheAxisDialog)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curves({0});
    Plot_plotsetting(nullptr);
    ArdenoPlotSettingContext *c = plot_setting_ctx();
    ASSERT_NE(c, nullptr);
    Plot_gridaxixblind(0);
    Plot_axesettingX(nullptr);
    ArdenoXAxisContext *a = axis_ctx();
    ASSERT_NE(a, nullptr);

    // "No X grid" on, then the axis dialog's light grid, then "No X grid"
    // off: the standard grid, not the light one.
    toggle(c->toggleButton41, true);
    // The grid field takes three values in this test: 10 for the standard grid, 11 for the light
    // one and 12 for none.
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].grid, 12);
    EXPECT_EQ(menu_history(a->menu27), a->menu10_p7_b1) << "the axis dialog shows No grid";
    press(a->menu10_p1_b28);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].grid, 11);
    EXPECT_FALSE(on(c->toggleButton41)) << "the light grid is a grid";
    toggle(c->toggleButton41, true);
    toggle(c->toggleButton41, false);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].grid, 10);
    EXPECT_EQ(menu_history(a->menu27), a->menu10_p1_b27);
    // Now the other direction: the choice is made in the axis dialog and the toggle here has to
    // follow.
    press(a->menu10_p7_b1);
    EXPECT_TRUE(on(c->toggleButton41));

    // "No X-label" and the axis dialog's "No label" mirror each other while
    // X is edited; "No Y-label" leaves it alone.
    toggle(c->toggleButton4, true);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].no_label, 1);
    EXPECT_TRUE(on(a->toggleButton30));
    toggle(c->toggleButton15, true);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].no_label, 1);
    EXPECT_TRUE(on(a->toggleButton30));
    // Switching the label back on from the axis dialog clears the X flag only; the Y flag set
    // above has to survive.
    toggle(a->toggleButton30, false);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].no_label, 0);
    EXPECT_FALSE(on(c->toggleButton4));
    EXPECT_TRUE(on(c->toggleButton15));

    // "No Frame" and "Show legend".
    toggle(c->toggleButton17, true);
    // The two toggles store opposite senses: "No Frame" on writes 0, "Show legend" on writes 1.
    EXPECT_EQ(GRAPH[1].frame, 0);
    toggle(c->toggleButton7, true);
    EXPECT_EQ(GRAPH[1].legend_shown, 1);
}

TEST_F(PlotSettingDialog, StyleMenusAndOneBrowsedCurveRestyled)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curves({0, 1, 2});
    Plot_plotsetting(nullptr);
    ArdenoPlotSettingContext *c = plot_setting_ctx();
    ASSERT_NE(c, nullptr);

    // "White" passes 17, "Black" 4; "--Filled--" is no item; the filled
    // square passes 11.
    press(c->colour[3]);
    // The stored default is one less than the number passed, since the styles are kept counted
    // from 0: 17 becomes 16 and 4 becomes 3.
    EXPECT_EQ(color_def, 16);
    press(c->colour[4]);
    EXPECT_EQ(color_def, 3);
    // The heading sits among the menu's items but has no activate callback, so it cannot set a
    // mark.
    EXPECT_EQ(XtHasCallbacks(c->menu5_p1_b19, XmNactivateCallback), XtCallbackNoList);
    press(c->mark_filled[0]);
    EXPECT_EQ(mark_def, 10);
    press(c->menu5_p1_b20);
    EXPECT_EQ(mark_def, kStyleCurrent);

    // Browse to curve 1 and make it red.
    toggle(c->toggleButton3, false);
    // Leaving overlap mode selects the first curve. The field counts from 0 and the label from 1,
    // so 0 is shown as "1".
    EXPECT_EQ(GRAPH[1].selected_curve, 0);
    EXPECT_TRUE(mapped_when_managed(c->arrowButton4));
    EXPECT_EQ(label_of(c->label27), "Curve nb:  1 Total   3");
    press(c->arrowButton4);
    EXPECT_EQ(GRAPH[1].selected_curve, 1);
    EXPECT_EQ(label_of(c->label27), "Curve nb:  2 Total   3");
    EXPECT_EQ(menu_history(c->menu6), c->colour[1]) << "the browsed curve's Blue";
    // Copies are taken before Apply, which changes the frozen styles, so that the neighbours can
    // be compared afterwards.
    const CurveStyle frozen0 = CURVE_TYPE[0], frozen2 = CURVE_TYPE[2];
    press(c->colour[0]);
    // The menu sets only the default colour; Apply gives it to the selected curve, index 1, and
    // curves 0 and 2 stay blue.
    press(c->pushButton4);
    EXPECT_EQ(GRAPH[1].color[1], 0);
    EXPECT_EQ(GRAPH[1].color[0], 1);
    EXPECT_EQ(GRAPH[1].color[2], 1);

    // Back in overlap mode all three are drawn, and red only once.
    toggle(c->toggleButton3, true);
    // A selection of -1 means that no single curve is browsed, and it must be back before printing
    // or the other two curves would be missing from the plot.
    EXPECT_EQ(GRAPH[1].selected_curve, -1);
    // The printed plot goes to this local directory, while the curve styles are read from the
    // fixture's own.
    TempDir dir;
    const std::string ps = window1_postscript(dir);
    const std::string red = rgb_line(0), blue = rgb_line(1);
    const size_t first_red = ps.find(red);
    ASSERT_NE(first_red, std::string::npos) << red;
    // The second search starts one character past the first hit, so any further red line would be
    // found.
    EXPECT_EQ(ps.find(red, first_red + 1), std::string::npos) << "one curve is red";
    EXPECT_NE(ps.find(blue), std::string::npos);

    // The frozen styles were written: curve 1 red, the others untouched.
    std::ifstream in(dir_.file("CurveSettings"));
    ASSERT_TRUE(in.good());
    int lines = 0, v[6];
    std::string line;
    while (std::getline(in, line)) {
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 6);
        // The counter is raised at the end of the loop, so 1 marks the second line, which belongs
        // to curve 1. The colour is the second of its six numbers.
        if (lines == 1) {
            EXPECT_EQ(v[1], 0);
        }
        ++lines;
    }
    // The file holds a line for each of 512 styles, not just for the three curves in use.
    EXPECT_EQ(lines, 512);
    EXPECT_EQ(CURVE_TYPE[1].colour, 0);
    EXPECT_EQ(CURVE_TYPE[0].colour, frozen0.colour);
    EXPECT_EQ(CURVE_TYPE[2].colour, frozen2.colour);
}

TEST_F(PlotSettingDialog, VeryLongTextsInEveryEditor)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curves({0});
    Plot_plotsetting(nullptr);
    ArdenoPlotSettingContext *c = plot_setting_ctx();
    ASSERT_NE(c, nullptr);
    // An opening parenthesis starts a string in PostScript, so unbalanced ones would spoil the
    // printed title if written raw. The text also is no number, which tests the factor fields, and
    // the line break lands in fields of a single line.
    std::string junk(100 * 1024, '(');
    junk[5000] = '\n';
    for (Widget t : {c->text1, c->text81, c->text31, c->text32, c->text44, c->text61, c->text62})
        type(t, junk);
    press(c->pushButton1);
    // At most 511 characters may be kept of the 102400 typed.
    EXPECT_LE(std::strlen(GRAPH[1].title), 511u);
    press(c->pushButton4);
    EXPECT_LE(std::strlen(GRAPH[1].title), 511u);
    TempDir dir;
    // The page is ended by showpage, so finding it shows that printing got past the long title.
    EXPECT_NE(window1_postscript(dir).find("showpage"), std::string::npos);
    press(c->pushButton3);
    EXPECT_EQ(GRAPH[1].title[0], 0);
    EXPECT_EQ(text_of(c->text1), "");
}

// This test does not use the fixture, so it installs the hooks, opens the window and clears up by
// itself.
TEST(PlotSettingDialogPicture, ScreenshotMatchesTheReference)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    xplot_title(1, "Pressure");
    Plot_plotsetting(nullptr);
    ASSERT_NE(plot_setting_ctx(), nullptr);
    const Image shot = grab_dialog(plot_setting_ctx()->Ardeno_plot_setting);
    ASSERT_GT(shot.width, 0);
    // The comparison returns an empty string on a match and otherwise a text that appears in the
    // failure.
    EXPECT_EQ(check_golden(shot, "plot_setting_dialog"), "");
    XtDestroyWidget(XtParent(plot_setting_ctx()->Ardeno_plot_setting));
    settle();
    clear_all_all(1);
}

}  // namespace

// "Show legend" switched on in a window without a legend entry opens the
// legend editor, which makes the entries; once they exist the toggle only
// shows and hides the legend.
TEST_F(PlotSettingDialog, ShowLegendOpensTheLegendEditorWhenNoEntryExists)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curves({0, 3});
    GRAPH[1].legend_shown = 0;
    Plot_plotsetting(nullptr);
    ArdenoPlotSettingContext *c = plot_setting_ctx();
    ASSERT_NE(c, nullptr);
    // Counts the annotations of window 1 with a kind above 100, which are the legend entries.
    // Unused slots are ruled out by ARD_FREE, and each comparison adds 0 or 1.
    const auto entries = [] {
        int n = 0;
        for (const Annotation &a : GRAPH[1].annot)
            n += a.kind != ARD_FREE && a.kind > 100 && a.window == 1;
        return n;
    };
    // The editor opens only when there are no entries, so the test must start from zero.
    ASSERT_EQ(entries(), 0);

    toggle(c->toggleButton7, true);
    EXPECT_EQ(GRAPH[1].legend_shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    EXPECT_GT(entries(), 0);

    // Closing the editor leaves its entries in place, so the next off and on changes just the flag
    // and the editor stays down.
    Plot_legend_close();
    toggle(c->toggleButton7, false);
    EXPECT_EQ(GRAPH[1].legend_shown, 0);
    toggle(c->toggleButton7, true);
    EXPECT_EQ(GRAPH[1].legend_shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 0);
    destroy(ARD_DLG_LEGEND);
}
