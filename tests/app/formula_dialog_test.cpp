// The curve formula dialog and the formula history viewer under Xvfb, and
// the read dialog's "Modify Z" switch on a small form holding its widgets.
#include "toolkit_session.h"
#include "menu_table.h"
#include "window_grab.h"

#include "analysis/curve_formula.h"
#include "analysis/formula_history.h"
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "base/globals.h"
#include "app/zequation_panel.h"
#include "draw/setters.h"
#include "project/project_base.h"
#include "read/zequation.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <X11/Xutil.h>
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <string>

using namespace ardeno_test;

namespace {


// Viewable means that the widget's window and its ancestors' windows are mapped, so a managed
// widget inside an unmapped shell still gives false.
bool formula_mapped(Widget w)
{
    // An unrealized widget has no X window yet, and asking the server for the attributes of window
    // None would raise an X error.
    if (!XtIsRealized(w))
        return false;
    XWindowAttributes a;
    return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

// Drives both dialogs through their widgets' callbacks in one session: open, apply two formulas,
// delete one curve, reopen, close, destroy. Each step starts from the curves and the history left
// by the one before, so the order matters.
TEST(FormulaDialog, OpensBesideTheHistoryAndItsButtonsAct)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    FORMULALIST[0] = 0;
    algeb_formula[0] = 0;
    clear_data(1);

    Plot_formula(nullptr);
    // References, not copies: the later checks of shown and created read the live state after the
    // dialogs are closed and destroyed.
    const DialogState &d = W_plotstate[ARD_DLG_FORMULA];
    const DialogState &l = W_plotstate[ARD_DLG_FORMULA_LIST];
    ASSERT_EQ(d.shown, 1);
    ASSERT_EQ(l.shown, 1);
    auto *c = static_cast<ArdenoFormulaContext *>(UxGetContext(d.interface));
    ASSERT_NE(c, nullptr);
    // Walks the context as an array of widgets, which holds only while the members from
    // Ardeno_formula to scrolledText9 are all of type Widget and lie next to each other.
    for (Widget *w = &c->Ardeno_formula; w <= &c->scrolledText9; ++w)
        EXPECT_NE(*w, nullptr);
    EXPECT_TRUE(pump_until([&] { return formula_mapped(c->Ardeno_formula) && formula_mapped(l.interface); }));
    EXPECT_EQ(text_of(c->text94), "-1");
    EXPECT_EQ(text_of(c->text93), "-1");
    EXPECT_EQ(label_text(c->label4), "No curves");
    auto *lc = static_cast<ArdenoFormulaListContext *>(UxGetContext(l.interface));
    ASSERT_NE(lc, nullptr);
    EXPECT_FALSE(XmTextGetEditable(lc->scrolledText13));

    // Apply over the fields, then "Delete last curve".
    XmTextSetString(c->scrolledText9, const_cast<char *>("y=x*2\ny=x+1"));
    XmTextSetString(c->text94, const_cast<char *>("0"));
    XmTextSetString(c->text93, const_cast<char *>("1"));
    XmTextSetString(c->text86, const_cast<char *>("3"));
    // XtCallCallbacks runs the button's callbacks before it returns, so the results can be checked
    // without pumping events.
    XtCallCallbacks(c->pushButton57, XmNactivateCallback, nullptr);
    // Window 1 was cleared at the start, so the two formula lines account for both curves.
    EXPECT_EQ(get_plotwin_no(1), 2);
    EXPECT_EQ(label_text(c->label73), "New plot  2 ");
    // Three values spread from 0 to 1 lie (1 - 0) / (3 - 1) = 0.5 apart.
    EXPECT_EQ(text_of(c->text123), "0.5");
    EXPECT_EQ(text_of(lc->scrolledText13), "y=x*2\ny=x+1\n");
    XtCallCallbacks(c->pushButton86, XmNactivateCallback, nullptr);
    EXPECT_EQ(get_plotwin_no(1), 1);

    // Reopened: the last line and the curve numbers.
    Plot_formula(nullptr);
    EXPECT_EQ(text_of(c->scrolledText9), "y=x+1");
    EXPECT_EQ(label_text(c->label4), "  1 ");

    XtCallCallbacks(c->pushButton58, XmNactivateCallback, nullptr);
    EXPECT_EQ(d.shown, 0);
    XtCallCallbacks(lc->pushButton125, XmNactivateCallback, nullptr);
    EXPECT_EQ(l.shown, 0);
    // The parent is destroyed and takes the interface with it; created must then fall to 0, or the
    // state would still claim widgets that are gone.
    XtDestroyWidget(XtParent(d.interface));
    XtDestroyWidget(XtParent(l.interface));
    settle();
    EXPECT_EQ(d.created, 0);
    EXPECT_EQ(l.created, 0);
    clear_data(1);
}

// Whatever shows in the picture is fixed before the dialog opens: an empty history, one formula
// and two curves. Changing any of these values changes the pixels compared with the reference.
TEST(FormulaDialog, ScreenshotMatchesTheReference)
{
    // A display of its own: nothing else may cover the dialog.
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_TRUE(open_toolkit(name));
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    FORMULALIST[0] = 0;
    std::snprintf(algeb_formula, sizeof algeb_formula, "y3=y1+y2");
    clear_data(1);
    const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    fill_data(1, x, y, 3, 1, CURVE_DATA);

    Plot_formula(nullptr);
    const DialogState &d = W_plotstate[ARD_DLG_FORMULA];
    auto *c = static_cast<ArdenoFormulaContext *>(UxGetContext(d.interface));
    ASSERT_NE(c, nullptr);
    // The history viewer opens over the dialog's right edge: close it. The
    // text cursors blink: hide them.
    Plot_fmlistexit();
    for (Widget t : {c->text86, c->text93, c->text94, c->text123})
        XtVaSetValues(t, XmNcursorPositionVisible, False, nullptr);
    XtVaSetValues(c->scrolledText9, XmNcursorPositionVisible, False, nullptr);
    Widget shell = XtParent(c->Ardeno_formula);
    // Mapping and unmapping reach the screen some time after the calls, so the grab waits until
    // the dialog is viewable and the history viewer is gone.
    ASSERT_TRUE(pump_until(
        [&] { return formula_mapped(shell) && !formula_mapped(W_plotstate[ARD_DLG_FORMULA_LIST].interface); }));
    settle();
    EXPECT_EQ(label_text(c->label4), "  1   2 ");

    const Image shot = grab_window(shell);
    ASSERT_GT(shot.width, 0);
    // An empty string stands for a match; any other result is printed by the failed expectation.
    EXPECT_EQ(check_golden(shot, "formula_dialog"), "");

    XtDestroyWidget(shell);
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_FORMULA_LIST].interface));
    settle();
    clear_data(1);
    algeb_formula[0] = 0;
}

// Thirty curves go into the even slots 0, 2, ... 58, yet the text counts 1, 2, 3 and so on: the
// numbers are positions among the curves, not slots. At four characters each, 21 numbers take 84
// of the 128 bytes, so the buffer's size is not what ends the list.
TEST(FormulaDialog, CurveNumbersStopAt21)
{
    Ard_set_current_window(0);
    clear_data(0);
    const float x[] = {0}, y[] = {0};
    for (int c = 0; c < 30; ++c)
        fill_data(0, x, y, 1, c * 2, CURVE_DATA);
    char text[128];
    Ard_formula_curve_numbers(0, text, sizeof text);
    std::string expected;
    for (int n = 1; n <= 21; ++n) {
        char b[8];
        std::snprintf(b, sizeof b, "%3d ", n);
        expected += b;
    }
    EXPECT_EQ(text, expected);
    clear_data(0);
}

TEST(ZEquation, ModifyZSwitchesPanelAndFileFields)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaAppCreateShell("zform", "Ardeno.ad", applicationShellWidgetClass, display, nullptr);
    Widget form = XtVaCreateManagedWidget("form", xmBulletinBoardWidgetClass, shell, XmNwidth, 300, XmNheight, 200,
                                          nullptr);
    ZEquationWidgets z{};
    z.toggle = XtVaCreateManagedWidget("toggleButton62", xmToggleButtonWidgetClass, form, nullptr);
    z.panel = XtVaCreateManagedWidget("bulletinBoard52", xmBulletinBoardWidgetClass, form, XmNy, 40, nullptr);
    z.equation = XtVaCreateManagedWidget("text72", xmTextFieldWidgetClass, z.panel, nullptr);
    z.name_label = XtVaCreateManagedWidget("label11", xmLabelWidgetClass, form, XmNy, 80, nullptr);
    z.name = XtVaCreateManagedWidget("text7", xmTextFieldWidgetClass, form, XmNy, 100, nullptr);
    z.filter_label = XtVaCreateManagedWidget("label240", xmLabelWidgetClass, form, XmNy, 130, nullptr);
    z.filter = XtVaCreateManagedWidget("text158", xmTextFieldWidgetClass, form, XmNy, 150, nullptr);
    XtRealizeWidget(shell);
    // The global points at a local struct, so it has to be reset before this test returns.
    ZEQUATION_PANEL = &z;
    Ard_zcomputed_store("log(z)*100");

    // On: the equation panel instead of the file-name and filter fields;
    // off: the fields back.
    for (const bool on : {true, false}) {
        // The last argument, False, keeps the toggle from calling its value-changed callbacks; the
        // switch is made by the direct call that follows.
        XmToggleButtonSetState(z.toggle, on, False);
        RecomputeZvalues();
        EXPECT_EQ(ZCOMPUTED.on, on ? 1 : 0);
        EXPECT_EQ(XtIsManaged(z.panel) != 0, on);
        for (Widget w : {z.name_label, z.name, z.filter_label, z.filter})
            EXPECT_EQ(XtIsManaged(w) != 0, !on);
        if (on) {
            EXPECT_EQ(text_of(z.equation), "log(z)*100");
        }
        // The managed state checked above changes at once, while the windows follow only after the
        // server has handled the requests.
        EXPECT_TRUE(pump_until(
            [&] {
                return formula_mapped(z.panel) == on && formula_mapped(z.name) == !on &&
                       formula_mapped(z.filter) == !on;
            }));
    }
    ZEQUATION_PANEL = nullptr;
    XtDestroyWidget(shell);
    settle();
}

TEST(ZEquation, EquationSurvivesThroughItsFile)
{
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    Ard_zcomputed_store(nullptr);
    load_ZCOMPUTED();   // no file: nothing changes
    EXPECT_EQ(ZCOMPUTED.equation, nullptr);
    Ard_zcomputed_store("log(z)*100");
    save_ZCOMPUTED();
    // A different equation is put in place before loading, so the final comparison can succeed
    // only if the load replaces it with the saved one.
    Ard_zcomputed_store("z*2");
    load_ZCOMPUTED();
    ASSERT_NE(ZCOMPUTED.equation, nullptr);
    EXPECT_STREQ(ZCOMPUTED.equation, "log(z)*100");
    // The equation is global, so it is dropped here to keep it from reaching later tests in the
    // same process.
    Ard_zcomputed_store(nullptr);
}

}  // namespace
