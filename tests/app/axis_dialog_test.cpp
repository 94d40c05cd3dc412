// The axis dialog under Xvfb: its widget tree, when it opens, typed fields
// reaching the window record and the printed plot, switching axis, the
// 3-D view's hidden controls, very long texts in every editor, and a
// screenshot compared with a reference picture.
#include "dialog_driving.h"
#include "toolkit_session.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

#include "app/axis_dialog.h"
#include "app/colour_setup.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "base/hooks.h"
#include "axes/axis_dialog.h"
#include "base/globals.h"
#include "draw/setters.h"
#include "xdevice/xfonts.h"
#include "model/view3d.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/process.h"

#include <Xm/Label.h>
#include <Xm/MenuShell.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace ardeno_test;

namespace {

// Drives the axis dialog the way a user would and checks what reaches the program's records. A
// test opens the toolkit, sets up plot window 1, opens the dialog with Plot_axesettingX, then
// types and presses through the widget context. Results are read back from GRAPH[1], from the
// dialog's entry in W_plotstate, from the widgets themselves or from the PostScript of the window.
// These records are global, so the fixture puts back what the tests change: the current axis, the
// scales, the axis settings, the 3-D flag and the shell hooks.
constexpr int kAxisWidgets = 70;

// Looks the context up again on each call, so after a destroy and rebuild it gives the new
// dialog's context. A pointer kept from before the destruction would be stale. The dialog must
// have been built before the first call.
ArdenoXAxisContext *x_axis_ctx()
{
    return static_cast<ArdenoXAxisContext *>(UxGetContext(W_plotstate[ARD_DLG_AXIS].interface));
}
// Treats the Widget members of the context as one array that starts at Ardeno_X_axis. This holds
// only while the members stand together in the order of the rows table in WidgetTreeAndShell;
// valid positions are 0 to 69.
Widget axis_w(int pos) { return (&x_axis_ctx()->Ardeno_X_axis)[pos]; }


// The title belongs to the shell, which is the parent of widget 0. Xt hands out a pointer to the
// shell's own string, so it is copied here and must not be freed. A null title becomes an empty
// string.
std::string shell_title()
{
    char *t = nullptr;
    XtVaGetValues(XtParent(axis_w(0)), XtNtitle, &t, nullptr);
    return t ? t : "";
}

class AxisDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the installation; the other way round, TearDown would put the installed
        // hooks back instead of the earlier ones.
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
        // The dialog opens on the axis named by this global, and a test that switches axis changes
        // it, so each test starts from X.
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = 0;
    }
    void TearDown() override
    {
        // Closes only a dialog that exists. A test may stop before opening one, and created falls
        // to 0 when the shell is destroyed.
        if (W_plotstate[ARD_DLG_AXIS].interface && W_plotstate[ARD_DLG_AXIS].created)
            Plot_axesexitX();
        clear_all_all(1);
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
        // Tests leave formulas, free labels, colours and a logarithmic or formula scale behind in
        // these records. Without the reset the next test would open on them.
        for (AxisSettings &a : GRAPH[1].axis)
            clearaxis(&a);
        VIEW3D[1].on = 0;
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = 0;
        // Restored last, so that the closing and clearing above still run with the hooks the test
        // used.
        shell_hooks = saved_;
    }
    ShellHooks saved_;
    // A plot window 1 with one curve.
    void window_with_curve()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        // A failed ASSERT leaves only this helper, not the test that called it. That is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(main_plot_sub(1), 1);
        Ard_set_current_window(1);
        const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        // The limits equal the range of the data, x from 0 to 2 and y from 0 to 4. The differing
        // maxima let a test tell which axis the dialog shows.
        xplot_limit(1, 0, 2, 0, 4);
    }
};

TEST_F(AxisDialog, WidgetTreeAndShell)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(window_with_curve());
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    ASSERT_NE(x_axis_ctx(), nullptr);

    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *RC = "XmRowColumn";
    // Each row gives a widget's name, class, the position of its parent row and its label, with
    // nullptr where there is no label to compare. The row number is the position used by axis_w:
    // "Apply linear scale" names parent 26, which is the row of menu10_p6. A row put in the middle
    // shifts the later positions, so parent numbers and kAxisWidgets must follow.
    const WidgetRow rows[kAxisWidgets] = {
        {"Ardeno_X_axis", BB, -1, nullptr},
        {"bulletinBoard29", BB, 0, nullptr},
        {"text59", TF, 1, nullptr},
        {"text60", TF, 1, nullptr},
        {"text63", TF, 1, nullptr},
        {"text64", TF, 1, nullptr},
        {"text65", TF, 1, nullptr},
        {"label94", LB, 1, "Mini"},
        {"label95", LB, 1, "Maxi"},
        {"label96", LB, 1, "Label step (ticks)"},
        {"label97", LB, 1, "Tick step (0 no [tick,frame])"},
        {"label98", LB, 1, "Label C format"},
        {"label99", LB, 1, "Title"},
        {"pushButton70", PB, 1, "Default"},
        {"text66", TF, 1, nullptr},
        {"text67", TF, 1, nullptr},
        {"label100", LB, 1, "Ref. value"},
        {"text78", TF, 1, nullptr},
        {"label68", LB, 1, "Title height (factor)"},
        {"text83", TF, 1, nullptr},
        {"label118", LB, 1, "Label height (factor)"},
        {"text22", TF, 1, nullptr},
        {"label34", LB, 1, "Label rotation (degrees)"},
        {"pushButton71", PB, 0, "Apply"},
        {"toggleButton32", TB, 0, "Scale to frame"},
        {"pushButton72", PB, 0, "Close"},
        {"menu10_p6", RC, 0, nullptr},
        {"menu10_p1_b18", PB, 26, "Apply linear scale"},
        {"menu10_p1_b19", PB, 26, "Apply logarithmics"},
        {"menu10_p6_b4", PB, 26, "Apply time scale"},
        {"menu10_p6_b5", PB, 26, "Apply degrees scale"},
        {"menu10_p1_b20", PB, 26, "User formula"},
        {"menu22", RC, 0, nullptr},
        {"menu10_p9", RC, 0, nullptr},
        {"menu10_p1_b27", PB, 33, "Std grid"},
        {"menu10_p1_b28", PB, 33, "Light grid"},
        {"menu10_p7_b1", PB, 33, "No grid"},
        {"menu27", RC, 0, nullptr},
        {"bulletinBoard56", BB, 0, nullptr},
        {"text114", TF, 38, nullptr},
        {"text160", TF, 38, nullptr},
        {"text161", TF, 38, nullptr},
        {"label248", LB, 38, "New domain"},
        {"bulletinBoard60", BB, 38, nullptr},
        {"label93", LB, 43, "Surface sampling factor"},
        {"text170", TF, 43, nullptr},
        {"label254", LB, 43, "Y"},
        {"text166", TF, 43, nullptr},
        {"label255", LB, 43, "X"},
        {"toggleButton30", TB, 0, "No label"},
        {"menu10_p18", RC, 0, nullptr},
        {"menu10_p1_b44", PB, 50, ".... X axis ...."},
        {"menu10_p18_b4", PB, 50, ".... Y axis ...."},
        {"menu10_p18_b5", PB, 50, ".... Z axis ...."},
        {"menu55", RC, 0, nullptr},
        {"text17", TF, 0, nullptr},
        {"label29", LB, 0, "Thickness (factor)"},
        {"menu6_p12", RC, 0, nullptr},
        {"menu6_p1_b109", PB, 57, "Red"},
        {"menu6_p1_b110", PB, 57, "Blue"},
        {"menu6_p1_b111", PB, 57, "Magenta"},
        {"menu6_p1_b112", PB, 57, "Black"},
        {"menu6_p1_b113", PB, 57, "Green"},
        {"menu30", RC, 0, nullptr},
        {"toggleButton28", TB, 0, "No axis"},
        {"toggleButton33", TB, 0, "Free labels"},
        {"bulletinBoard15", BB, 0, nullptr},
        {"label33", LB, 66, "Annotation list\n(axe value, label value or \"string\")"},
        {"scrolledWindow29", "XmScrolledWindow", 66, nullptr},
        {"scrolledText22", "XmText", 68, nullptr},
    };
    expect_widget_tree(rows, kAxisWidgets, axis_w);
    // The whole tree must lead to one context, not just the top widget that x_axis_ctx asks.
    for (int p = 0; p < kAxisWidgets; ++p)
        EXPECT_EQ(UxGetContext(axis_w(p)), x_axis_ctx()) << p;

    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    // The size comes from the form and the place from its shell, because a child's x and y are
    // relative to its parent and say nothing about the screen.
    XtVaGetValues(axis_w(0), XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 303);
    EXPECT_EQ(height, 649);
    XtVaGetValues(XtParent(axis_w(0)), XmNx, &x, XmNy, &y, nullptr);
    EXPECT_EQ(x, 264);
    EXPECT_EQ(y, 155);
    EXPECT_EQ(shell_title(), "Ardeno_X_axis");
    // The tick panel shows; the free-label panel does not.
    EXPECT_TRUE(mapped_when_managed(x_axis_ctx()->bulletinBoard29));
    EXPECT_FALSE(mapped_when_managed(x_axis_ctx()->bulletinBoard15));
    EXPECT_FALSE(mapped_when_managed(x_axis_ctx()->bulletinBoard56)) << "no formula panel on a linear axis";
}

TEST_F(AxisDialog, OpeningSwitchingAndClosing)
{
    ARDENO_OPEN_TOOLKIT(24);
    // Set up by hand instead of with window_with_curve, since the first opening needs a window
    // that has no data yet.
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    // No curve and no image: nothing opens.
    Plot_axesettingX(nullptr);
    // created stays 0 as well as shown: the opening is refused before any widgets are built.
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].created, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 0);

    const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    xplot_limit(1, 0, 2, 0, 4);
    // The click on the Y axis.
    Plot_gridaxixblind(1);
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    EXPECT_EQ(shell_title(), "Ardeno_Y_axis");
    // text60 holds the maximum. 4 is the upper limit of Y; 2 here would mean the dialog had been
    // filled from X.
    EXPECT_EQ(text_of(x_axis_ctx()->text60), "4");
    // Compared as a difference, because the count may already have grown in earlier tests of the
    // same process.
    const int uses = W_plotstate[ARD_DLG_AXIS].use_count;
    Plot_axesettingX(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].use_count, uses + 1);

    // Edits of Y, then ".... X axis ....": Y keeps them, the dialog shows X.
    type(x_axis_ctx()->text17, "5");
    type(x_axis_ctx()->text66, "Height");
    // No Apply comes before this. The switch itself has to store the typed texts while Y is still
    // the current axis; if AXIS_TYPE changed first, "5" and "Height" would land in X.
    press(x_axis_ctx()->menu10_p1_b44);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].line_factor, 5);
    EXPECT_STREQ(GRAPH[1].yunits, "Height");
    EXPECT_EQ(AXIS_TYPE, AXIS_X);
    EXPECT_EQ(shell_title(), "Ardeno_X_axis");
    EXPECT_EQ(text_of(x_axis_ctx()->text60), "2");

    // Controls that act at once, through the codes their items pass.
    press(x_axis_ctx()->menu6_p1_b112);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].color, 3);
    press(x_axis_ctx()->menu10_p1_b28);
    // The record takes the code the item passes, not its place in the menu: "Light grid" is the
    // second item and stores 11.
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].grid, 11);
    toggle(x_axis_ctx()->toggleButton28, true);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].hidden, 1);
    toggle(x_axis_ctx()->toggleButton30, true);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].no_label, 1);
    toggle(x_axis_ctx()->toggleButton32, true);
    // The sense is inverted: setting "Scale to frame" stores 0 in fit_frame.
    EXPECT_EQ(GRAPH[1].fit_frame, 0);
    press(x_axis_ctx()->menu10_p1_b19);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_LOG);
    // The same field serves both scales, so its label changes from "Label step (ticks)" when the
    // axis becomes logarithmic.
    EXPECT_EQ(label_of(x_axis_ctx()->label96), "Minor tick number");
    press(x_axis_ctx()->menu10_p1_b20);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_FORMULA);
    EXPECT_TRUE(mapped_when_managed(x_axis_ctx()->bulletinBoard56));

    // Close keeps the dialog; a destroyed one is built anew.
    press(x_axis_ctx()->pushButton72);
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 0);
    // The shell is destroyed, not just the form inside it. This differs from Close, which leaves
    // the widgets in place for the next opening.
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_AXIS].interface));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].created, 0);
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    // The 5 typed earlier went to Y. The axis is still X, whose factor was left alone, so the new
    // dialog shows 1.
    EXPECT_EQ(text_of(x_axis_ctx()->text17), "1");
    EXPECT_TRUE(mapped_when_managed(x_axis_ctx()->bulletinBoard56)) << "refilled from the formula axis";
}

TEST_F(AxisDialog, TypedCasesReachTheRecordAndThePrintedPlot)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(window_with_curve());
    TempDir dir;
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    ArdenoXAxisContext *c = x_axis_ctx();

    // The cases run one after another on the same axis, so a refused value is seen to fall back to
    // a default and not to the value before it: the rotation is 10 after the first case, and 400
    // then gives 0. The thickness 30 is kept while 31, 0 and an empty text give 1. A format
    // survives only with a conversion for a number: "%5.2f" stays, "abc" and "%s" become empty.
    struct Case {
        const char *thickness, *rotation, *format;
        int stored_thickness;
        float stored_rotation;
        const char *shown_format;
    } cases[] = {
        {"0", "10", "abc", 1, 10, ""},
        {"31", "400", "%5.2f", 1, 0, "%5.2f"},
        {"", "-360", "%s", 1, -360, ""},
        {"30", "0", "%.1f", 30, 0, "%.1f"},
    };
    for (const Case &k : cases) {
        type(c->text17, k.thickness);
        type(c->text22, k.rotation);
        type(c->text65, k.format);
        press(c->pushButton71);
        EXPECT_EQ(GRAPH[1].axis[AXIS_X].line_factor, k.stored_thickness) << k.thickness;
        EXPECT_EQ(GRAPH[1].axis[AXIS_X].label_angle, k.stored_rotation) << k.rotation;
        // Read from the field, not from the record: Apply also writes the format it accepted back
        // into the editor.
        EXPECT_EQ(text_of(c->text65), k.shown_format) << k.format;
    }
    type(c->text65, "%.1f");
    type(c->text66, "Distance");
    press(c->pushButton71);
    const std::string ps = window1_postscript(dir);
    // PostScript writes its strings in parentheses, so the search finds a text that is printed and
    // not a chance match elsewhere.
    EXPECT_NE(ps.find("(Distance)"), std::string::npos);
    EXPECT_NE(ps.find("(0.4)"), std::string::npos) << "tick labels in the typed format";

    // A refused formula comes back marked; the next Apply retries it.
    press(c->menu10_p1_b20);
    // The closing bracket is missing. Apply must leave the stored formula empty and keep the typed
    // text in the field with " Error" behind it, so the user can correct it.
    type(c->text114, "sin(x");
    press(c->pushButton71);
    EXPECT_EQ(text_of(c->text114), "sin(x Error");
    EXPECT_STREQ(GRAPH[1].axis[AXIS_X].formula, "");
    // Replaces the five characters "sin(x" and leaves the marker, so the field holds "sin(x)
    // Error". Apply has to drop the marker before it reads the formula, or the corrected text
    // would be refused too.
    type(c->text114, text_of(c->text114).replace(0, 5, "sin(x)"));
    press(c->pushButton71);
    EXPECT_EQ(text_of(c->text114), "sin(x)");
    EXPECT_STREQ(GRAPH[1].axis[AXIS_X].formula, "sin(x)");
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_FORMULA);
    // Back to a linear scale, so that the free labels below are placed without the formula.
    press(c->menu10_p1_b18);
    press(c->pushButton71);

    // Free labels: an empty list is filled from the ticks; Apply of two
    // quoted texts puts them in the printed plot.
    type(c->scrolledText22, "");
    toggle(c->toggleButton33, true);
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard29));
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard15));
    EXPECT_NE(text_of(c->scrolledText22).find("\""), std::string::npos) << text_of(c->scrolledText22);
    // One label to a line, the axis value first and then the quoted text, which gives a count of
    // 2.
    type(c->scrolledText22, "0.5 \"low\"\n1.5 \"high\"\n");
    press(c->pushButton71);
    ASSERT_EQ(GRAPH[1].axis[AXIS_X].free.count, 2);
    const std::string labelled = window1_postscript(dir);
    EXPECT_NE(labelled.find("(low)"), std::string::npos);
    EXPECT_NE(labelled.find("(high)"), std::string::npos);
    toggle(c->toggleButton33, false);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard29));
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].free.count, 2) << "turning the toggle off keeps the labels";

    // With the 3-D view flag: scale menu, "Scale to frame" and formula panel
    // hidden, the grid menu insensitive.
    VIEW3D[1].on = 1;
    // Setting the flag changes no widget. Opening the dialog again, although it is still shown, is
    // what renews its controls.
    Plot_axesettingX(nullptr);
    EXPECT_FALSE(mapped_when_managed(c->menu22));
    EXPECT_FALSE(mapped_when_managed(c->toggleButton32));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard56));
    EXPECT_FALSE(XtIsSensitive(c->menu27));
    EXPECT_TRUE(XtIsSensitive(c->menu10_p18_b5));
    VIEW3D[1].on = 0;
}

TEST_F(AxisDialog, VeryLongTextsInEveryEditor)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(window_with_curve());
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    ArdenoXAxisContext *c = x_axis_ctx();
    press(c->menu10_p1_b20);
    const std::string big(100 * 1024, '7');
    // A line is 107 bytes: five up to the opening quote, 100 letters, the closing quote and the
    // line break. 957 lines make 102399 bytes, one short of the limit, so the loop adds a 958th.
    const std::string lines = [] {
        std::string s;
        while (s.size() < 100 * 1024)
            s += "1.5 \"" + std::string(100, 'w') + "\"\n";
        return s;
    }();
    // Walks the context's widgets as an array, which needs scrolledText22 to be the last member.
    // Both classes are asked for because XmText and XmTextField are unrelated widget classes.
    for (Widget *w = &c->Ardeno_X_axis; w <= &c->scrolledText22; ++w)
        if (XmIsText(*w) || XmIsTextField(*w))
            type(*w, *w == c->scrolledText22 ? lines : big);
    type(c->text66, std::string(100 * 1024, '\n'));
    // Turned on after the typing: the list is no longer empty, so it is not filled from the ticks
    // and Apply reads the long one.
    toggle(c->toggleButton33, true);
    press(c->pushButton71);
    // A row of sevens is a well-formed number, so the refusal comes from its length and not from
    // its syntax.
    EXPECT_EQ(text_of(c->text114), big + " Error") << "a formula beyond its field is refused";
    type(c->text114, "x");
    press(c->pushButton71);
    const GraphWindow &g = GRAPH[1];
    EXPECT_STREQ(g.axis[AXIS_X].formula, "x");
    // A length below the array size shows that the terminating zero lies inside the array, so the
    // text was cut to fit.
    EXPECT_LT(std::strlen(g.xunits), sizeof g.xunits);
    EXPECT_LT(std::strlen(g.axis[AXIS_X].format), sizeof g.axis[AXIS_X].format);
    EXPECT_LT(std::strlen(g.axis[AXIS_X].formula), sizeof g.axis[AXIS_X].formula);
    EXPECT_GT(g.axis[AXIS_X].free.count, 0);
    press(c->menu10_p18_b4);   // switching reads them once more
    // Nothing is checked after these last steps; they pass by returning while the long texts are
    // still in the editors.
    press(c->pushButton70);
    toggle(c->toggleButton33, false);
}

TEST_F(AxisDialog, ScreenshotMatchesTheReference)
{
    // A display of its own: nothing else may cover the dialog.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(window_with_curve());
    xplot_xunits(1, "Distance");
    Plot_axesettingX(nullptr);
    ASSERT_NE(x_axis_ctx(), nullptr);
    const Image shot = grab_dialog(x_axis_ctx()->Ardeno_X_axis);
    ASSERT_GT(shot.width, 0);
    // check_golden gives an empty string when the picture matches.
    EXPECT_EQ(check_golden(shot, "axis_dialog"), "");
}

}  // namespace
