// The circular-diagram dialog under Xvfb: its widget tree and shell, what
// the first pop-up shows of a fresh window, opening again and after a
// destruction, the controls that store at once, "Draw diagram" reaching the
// printed plot, "Default" and "Clear diagram", very long texts, and a
// screenshot compared with a reference picture.
#include "dialog_driving.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "app/circular_dialog.h"
#include "app/colour_setup.h"
#include "app/message.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace ardeno_test;

namespace {

// Drives the circular-diagram dialog through its widgets and follows each action into
// GRAPH[1].polar, back into the fields or out to the printed plot. Toggles, colours and grid items
// store as soon as they are used, while the texts are read when "Draw diagram" is pressed. The
// fixture's tests share global window and dialog records, so its TearDown destroys the dialog and
// clears window 1. The picture test stands outside the fixture and does the same for itself.
constexpr int kCircularWidgets = 87;

// Asks for the context anew on each call. The dialog must exist, and a pointer kept by a test is
// good only until the shell is destroyed.
ArdenoCircularDiagramContext *circular_ctx()
{
    return static_cast<ArdenoCircularDiagramContext *>(UxGetContext(W_plotstate[ARD_DLG_CIRCULAR].interface));
}
// Reads the context as an array of widgets, positions 0 to 86. The two colour arrays lie within
// the sequence, at 35 to 48 and 65 to 78, so the order of the members must match the rows table.
Widget circular_w(int pos) { return (&circular_ctx()->Ardeno_circular_diagram)[pos]; }

// Writes a value the way the dialog's fields show it, with six significant digits, so that a
// stored float can be compared with a field's text.
std::string field_g(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}


class CircularDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
    }
    void TearDown() override
    {
        // Destroys the dialog instead of closing it, so the next test builds its own and sees a
        // first showing. This comes before the window is cleared and the hooks are restored.
        if (W_plotstate[ARD_DLG_CIRCULAR].created) {
            XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_CIRCULAR].interface));
            settle();
        }
        clear_all_all(1);
        shell_hooks = saved_;
    }
    // Leaves the window without data, because the first test opens the dialog on an empty one. The
    // ASSERT ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void open_window()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        ASSERT_EQ(main_plot_sub(1), 1);
        Ard_set_current_window(1);
    }
    // The limits, 0 to 10 and 0 to 4, put the middle of the plot at (5, 2), the default centre a
    // later test expects.
    static void curve()
    {
        const float x[] = {0, 5, 10}, y[] = {0, 4, 2};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        xplot_limit(1, 0, 10, 0, 4);
    }
    ShellHooks saved_;
};

TEST_F(CircularDialog, WidgetTreeFirstShowingAndOpening)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    Plot_circular_dia();
    ASSERT_EQ(W_plotstate[ARD_DLG_CIRCULAR].shown, 1);
    ASSERT_NE(circular_ctx(), nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *G = "XmPushButtonGadget", *RC = "XmRowColumn", *SW = "XmScrolledWindow",
               *TX = "XmText";
    // Only positions 0 to 34 are given here; the rest is filled in below: 14 radial colours from
    // 35, 16 middle rows from 49, 14 azimuthal colours from 65 and 8 last rows from 79, which
    // makes 87. The third value is the position of the parent row, so 34 stands for menu6_p7.
    WidgetRow rows[kCircularWidgets] = {
        {"Ardeno_circular_diagram", BB, -1, nullptr},
        {"pushButton133", PB, 0, "Close"},
        {"pushButton132", PB, 0, "Draw diagram"},
        {"bulletinBoard54", BB, 0, nullptr},
        {"text178", TF, 3, nullptr},
        {"label272", LB, 3, "Center Coordinates"},
        {"label276", LB, 3, "X"},
        {"text179", TF, 3, nullptr},
        {"label277", LB, 3, "Y"},
        {"text182", TF, 3, nullptr},
        {"label278", LB, 3, "Max. circle radius"},
        {"pushButton135", PB, 3, "Default"},
        {"menu10_p14", RC, 3, nullptr},
        {"menu10_p1_b37", G, 12, "Std grid"},
        {"menu10_p1_b38", G, 12, "Light grid"},
        {"menu45", RC, 3, nullptr},
        {"toggleButton34", TB, 3, "Axis formula"},
        {"bulletinBoard67", BB, 0, nullptr},
        {"text183", TF, 17, nullptr},
        {"label279", LB, 17, "Radial   axis"},
        {"label280", LB, 17, "Delta Theta"},
        {"text185", TF, 17, nullptr},
        {"label282", LB, 17, "Delta radius"},
        {"label281", LB, 17, "Or"},
        {"scrolledWindow22", SW, 17, nullptr},
        {"scrolledText15", TX, 24, nullptr},
        {"scrolledWindow23", SW, 17, nullptr},
        {"scrolledText16", TX, 26, nullptr},
        {"label283", LB, 17, "Theta list"},
        {"label286", LB, 17, "Radius list"},
        {"bulletinBoard70", BB, 17, nullptr},
        {"label292", LB, 30, "Lab step"},
        {"label293", LB, 30, "Lab height factor"},
        {"toggleButton36", TB, 30, "No labels"},
        {"menu6_p7", RC, 30, nullptr},
    };
    const char *colours[14] = {"Red           ", "Blue",   "Magenta", "White", "Black", "Green", "Forest",
                               "Sienna",         "Yellow", "Coral",   "Violet", "Plum", "Cyan",  "Turquoise"};
    // The rows keep pointers into these strings, so the array has to live until the tree is
    // checked, and a string must not change once its row is set.
    static std::string names[28];
    for (int i = 0; i < 14; ++i) {
        names[i] = "menu6_p1_b" + std::to_string(50 + i);
        names[14 + i] = "menu6_p1_b" + std::to_string(64 + i);
        // Both menus use the same labels with different names: for i = 4, "Black" is menu6_p1_b54
        // at position 39 here and menu6_p1_b68 at position 69 in the next line.
        rows[35 + i] = {names[i].c_str(), G, 34, colours[i]};
        rows[65 + i] = {names[14 + i].c_str(), G, 64, colours[i]};
    }
    const WidgetRow middle[] = {
        {"menu46", RC, 30, nullptr},
        {"text184", TF, 30, nullptr},
        {"text188", TF, 30, nullptr},
        {"label294", LB, 30, "Label position"},
        {"text192", TF, 30, nullptr},
        {"toggleButton39", TB, 17, "Upper view"},
        {"bulletinBoard68", BB, 0, nullptr},
        {"text187", TF, 55, nullptr},
        {"label288", LB, 55, "Azimuthal axis"},
        {"label289", LB, 55, "Delta Phi"},
        {"label287", LB, 55, "Phi list"},
        {"scrolledWindow24", SW, 55, nullptr},
        {"scrolledText17", TX, 60, nullptr},
        {"bulletinBoard69", BB, 55, nullptr},
        {"toggleButton37", TB, 62, "No labels"},
        {"menu6_p8", RC, 62, nullptr},
    };
    // Fills positions 49 to 64. The last of them, menu6_p8, is the parent that the second set of
    // colours names.
    for (int i = 0; i < 16; ++i)
        rows[49 + i] = middle[i];
    const WidgetRow tail[] = {
        {"menu47", RC, 62, nullptr},
        {"text186", TF, 62, nullptr},
        {"label290", LB, 62, "Lab step"},
        {"text190", TF, 62, nullptr},
        {"label291", LB, 62, "Lab height factor"},
        {"toggleButton40", TB, 55, "Clock wise"},
        {"toggleButton43", TB, 55, "Left side right"},
        {"pushButton134", PB, 0, "Clear diagram"},
    };
    for (int i = 0; i < 8; ++i)
        rows[79 + i] = tail[i];
    expect_widget_tree(rows, kCircularWidgets, circular_w);

    expect_shell(circular_w(0), "Ardeno_circular_diagram", 602, 516, 211, 138);

    // A fresh window: "Std grid", both colours "Black", "Upper view" and
    // "Clock wise" set, steps and heights 1, position 45, the rest empty.
    ArdenoCircularDiagramContext *c = circular_ctx();
    // An option menu remembers the button chosen last, so the choice is checked by comparing
    // widgets. Index 4 in both colour arrays is "Black".
    EXPECT_EQ(menu_history(c->menu45), c->menu10_p1_b37);
    EXPECT_EQ(menu_history(c->menu46), c->colour_r[4]);
    EXPECT_EQ(menu_history(c->menu47), c->colour_az[4]);
    EXPECT_TRUE(XmToggleButtonGetState(c->toggleButton39));
    EXPECT_TRUE(XmToggleButtonGetState(c->toggleButton40));
    for (Widget t : {c->toggleButton34, c->toggleButton36, c->toggleButton37, c->toggleButton43})
        EXPECT_FALSE(XmToggleButtonGetState(t)) << XtName(t);
    for (Widget t : {c->text184, c->text186, c->text188, c->text190})
        EXPECT_EQ(text_of(t), "1") << XtName(t);
    EXPECT_EQ(text_of(c->text192), "45");
    for (Widget t : {c->text178, c->text179, c->text182, c->text183, c->text185, c->text187, c->scrolledText15,
                     c->scrolledText16, c->scrolledText17})
        EXPECT_EQ(text_of(t), "") << XtName(t);

    // The controls store at once, each into the current window.
    press(c->colour_r[3]);
    // The record holds a colour code, not the place in the menu: "White" is at index 3 and stores
    // 16.
    EXPECT_EQ(GRAPH[1].polar.color_r, 16) << "White";
    press(c->colour_az[0]);
    EXPECT_EQ(GRAPH[1].polar.color_az, 0) << "Red";
    press(c->menu10_p1_b38);
    EXPECT_EQ(GRAPH[1].polar.grid, 1);
    toggle(c->toggleButton43, true);
    // One number holds two toggles: "Left side right" counts 10 and "Clock wise" counts 1. With
    // both set it is 11, and clearing "Clock wise" leaves 10.
    EXPECT_EQ(GRAPH[1].polar.orientation, 11);
    toggle(c->toggleButton40, false);
    EXPECT_EQ(GRAPH[1].polar.orientation, 10);
    toggle(c->toggleButton34, true);
    toggle(c->toggleButton36, true);
    toggle(c->toggleButton37, true);
    toggle(c->toggleButton39, false);
    EXPECT_EQ(GRAPH[1].polar.follow_axes, 1);
    EXPECT_EQ(GRAPH[1].polar.no_label_r, 1);
    EXPECT_EQ(GRAPH[1].polar.no_label_az, 1);
    EXPECT_EQ(GRAPH[1].polar.upper_view, 0);

    // Opening a shown dialog pops it down and up and renews the fields.
    const int uses = W_plotstate[ARD_DLG_CIRCULAR].use_count;
    // Changed in the record behind the dialog's back, so the 3 can appear in the field only if
    // opening again reads the record.
    GRAPH[1].polar.step_r = 3;
    Plot_circular_dia();
    EXPECT_EQ(W_plotstate[ARD_DLG_CIRCULAR].use_count, uses + 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_CIRCULAR].shown, 1);
    EXPECT_EQ(text_of(c->text184), "3");
    // Closed and destroyed, it is built anew and shows the stored values:
    // a stored 16 shows "White".
    press(c->pushButton133);
    EXPECT_EQ(W_plotstate[ARD_DLG_CIRCULAR].shown, 0);
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_CIRCULAR].interface));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_CIRCULAR].created, 0);
    Plot_circular_dia();
    ASSERT_EQ(W_plotstate[ARD_DLG_CIRCULAR].shown, 1);
    // Fetched again, because the earlier pointer belonged to the destroyed widgets.
    c = circular_ctx();
    // The way back from code to item: 16 must select index 3. Taking the code as an index would
    // run past the 14 colours.
    EXPECT_EQ(menu_history(c->menu46), c->colour_r[3]);
    EXPECT_EQ(menu_history(c->menu47), c->colour_az[0]);
    EXPECT_EQ(menu_history(c->menu45), c->menu10_p1_b38);
    EXPECT_TRUE(XmToggleButtonGetState(c->toggleButton43));
    EXPECT_FALSE(XmToggleButtonGetState(c->toggleButton40));
    EXPECT_FALSE(XmToggleButtonGetState(c->toggleButton39));
}

TEST_F(CircularDialog, DrawDefaultAndClearReachThePlot)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    TempDir dir;
    curve();
    // Printed before the dialog is opened, as the measure for the prints with the diagram drawn
    // and cleared.
    const std::string plain = window1_postscript(dir);
    Plot_circular_dia();
    ArdenoCircularDiagramContext *c = circular_ctx();
    ASSERT_NE(c, nullptr);

    // A radius of 0 is refused; the centre read stays, nothing is drawn.
    type(c->text178, "3");
    type(c->text182, "0");
    press(c->pushButton132);
    EXPECT_EQ(message_shown(), "Circle radius must be filled");
    EXPECT_EQ(GRAPH[1].polar.drawn, 0);
    // The centre is stored before the radius is checked, so the 3 remains although the drawing was
    // refused.
    EXPECT_FLOAT_EQ(GRAPH[1].polar.center_x, 3);

    // Empty centre and radius: the default circle, whose values the fields
    // then show; the lists typed across lines and tabs come back four to a
    // line.
    type(c->text178, "");
    type(c->text182, "");
    type(c->scrolledText15, "10\n20\t30");
    type(c->scrolledText17, "0 90 180 270 45");
    type(c->text184, "-2");
    press(c->pushButton132);
    EXPECT_EQ(GRAPH[1].polar.drawn, 1);
    // The middle of the limits: (0 + 10) / 2 = 5 for x and (0 + 4) / 2 = 2 for y.
    EXPECT_EQ(text_of(c->text178), "5");
    EXPECT_EQ(text_of(c->text179), "2");
    // Half the plotted X range.
    const std::string radius = text_of(c->text182);
    // Only a lower bound, half of the limits 0 to 10, since the plotted range may be wider than
    // that. The exact value is checked through the field in the next line.
    EXPECT_GE(GRAPH[1].polar.radius, 5.0f);
    EXPECT_EQ(radius, field_g(GRAPH[1].polar.radius));
    // The label step -2 is not accepted; drawing puts 1 in its place and shows it.
    EXPECT_EQ(text_of(c->text184), "1");
    // Each number is followed by a blank, and a line ends after the fourth number or at the end of
    // the list. Three numbers give one line; the five below give two.
    EXPECT_EQ(text_of(c->scrolledText15), "10 20 30 \n");
    EXPECT_EQ(text_of(c->scrolledText17), "0 90 180 270 \n45 \n");
    const std::string drawn = window1_postscript(dir);
    // The data and the window are the same as in the first print, so the added length comes from
    // the diagram.
    EXPECT_GT(drawn.size(), plain.size()) << "the diagram's lines are printed";

    // "Clear diagram" takes it out of the plot; the fields keep their text.
    press(c->pushButton134);
    EXPECT_EQ(GRAPH[1].polar.drawn, 0);
    // Clearing also drops the stored list, while scrolledText15 keeps its text for the next
    // drawing.
    EXPECT_EQ(GRAPH[1].polar.theta, nullptr);
    EXPECT_EQ(text_of(c->text182), radius);
    EXPECT_EQ(window1_postscript(dir).size(), plain.size());

    // "Default" fills centre and radius without drawing.
    type(c->text182, "");
    // The radius is emptied in the record as well as in the field. Otherwise "Default" could pass
    // by showing the old value without working it out.
    GRAPH[1].polar.radius = ARD_MISSING;
    press(c->pushButton135);
    EXPECT_EQ(text_of(c->text182), radius);
    EXPECT_EQ(GRAPH[1].polar.drawn, 0);
}

TEST_F(CircularDialog, VeryLongTextsInEveryEditor)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    curve();
    Plot_circular_dia();
    ArdenoCircularDiagramContext *c = circular_ctx();
    ASSERT_NE(c, nullptr);
    // 102400 digits, typed into every editor of the dialog, the single numbers as well as the
    // three lists.
    const std::string junk(100 * 1024, '7');
    for (Widget t : {c->text178, c->text179, c->text182, c->text183, c->text185, c->text187, c->text184, c->text186,
                     c->text188, c->text190, c->text192, c->scrolledText15, c->scrolledText16, c->scrolledText17})
        type(t, junk);
    // No result is checked here; the step passes if reading the long texts returns.
    press(c->pushButton132);
    // A list of 130 numbers keeps the first 127 and the last; 100 KB of
    // numbers keeps 128 values too.
    std::string many;
    for (int i = 1; i <= 130; ++i)
        many += std::to_string(i) + " ";
    type(c->scrolledText15, many);
    std::string numbers;
    while (numbers.size() < 100 * 1024)
        numbers += "1.5\t";
    // "1.5" and a tab are four bytes, so this text holds 25600 numbers, of which 128 are kept.
    type(c->scrolledText16, numbers);
    type(c->scrolledText17, "");
    // Brings the centre, the radius and the steps back to usable values, since a bad radius would
    // stop the drawing. The label fields keep their long digits.
    for (Widget t : {c->text178, c->text179, c->text182, c->text183, c->text185, c->text187})
        type(t, "1");
    press(c->pushButton132);
    ASSERT_NE(GRAPH[1].polar.theta, nullptr);
    // Index 126 is the 127th number. The last place, 127, is written again by each further number:
    // 128, then 129, and at the end 130.
    EXPECT_FLOAT_EQ(GRAPH[1].polar.theta[126], 127);
    EXPECT_FLOAT_EQ(GRAPH[1].polar.theta[127], 130);
    // An empty list is stored as a null pointer, not as a list of length zero.
    EXPECT_EQ(GRAPH[1].polar.phi, nullptr);
    const std::string list = text_of(c->scrolledText16);
    // 128 values at four to a line make 32 lines, each with its own line break.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 32);
}

TEST(CircularDialogPicture, ScreenshotMatchesTheReference)
{
    // A display of its own: nothing else may cover the dialog.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    // Stands in for the fixture's SetUp. The object stays in scope to the end of the test, so the
    // dialog is still destroyed with the hooks in place.
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    Plot_circular_dia();
    ASSERT_NE(circular_ctx(), nullptr);
    const Image shot = grab_dialog(circular_ctx()->Ardeno_circular_diagram);
    // Stops before the comparison when no picture could be taken.
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "circular_dialog"), "");
    // There is no TearDown here, so the dialog is destroyed and window 1 cleared by hand, in the
    // same order as in the fixture.
    XtDestroyWidget(XtParent(circular_ctx()->Ardeno_circular_diagram));
    settle();
    clear_all_all(1);
}

}  // namespace
