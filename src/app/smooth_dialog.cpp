// Opening, closing, the method menu and the button handlers of the smooth
// and fit dialog and of the user-equation fit dialog.
#include "app/smooth_dialog.h"

#include "analysis/fit_apply.h"
#include "analysis/fit_frame.h"
#include "app/analysis_dialogs.h"
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"

#include <Xm/Label.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>

// Runs the widget side of two linked fit dialogs. Apply handlers copy the text fields into
// strings, hand them to the Ard_fit_apply functions, put what comes back into the widgets and
// redraw the current window. The interval fields of the smooth dialog serve the equation fit too,
// through smooth_shown, and closing or destroying that dialog also asks the equation dialog to
// close. MAMRUN is set while the equation solver runs; since the solver dispatches events,
// handlers that open, close or start the equation fit return early until it is zero again.
ArdenoSmoothContext *UxArdeno_smoothContext;
ArdenoMamContext *UxArdeno_mamContext;

namespace {

// The status label's text of the equation dialog, kept between openings.
std::string mam_status = "Fit equation: y=f(x,p1...pn)";
// The dialogs of the last opening (the equation fit reads the interval
// fields of the smooth and fit dialog).
ArdenoSmoothContext *smooth_shown;
ArdenoMamContext *mam_shown;

std::string field(Widget w) { return Ard_text_of(w); }

void set_field(Widget w, const std::string &text)
{
    // An empty result leaves what the user typed.
    if (!text.empty())
        XmTextSetString(w, const_cast<char *>(text.c_str()));
}

void set_label_text(Widget w, const char *text)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    // The label keeps its own copy of the string, so this one must be freed here.
    XmStringFree(s);
}

void map(Widget w, bool on)
{
    if (w)
        XtSetMappedWhenManaged(w, on ? True : False);
}

void redraw()
{
    if (get_plotwin_no(windownum) > 0)
        xplot_redrawindow(windownum);
}

void close_mam_when_shown()
{
    if (Ard_dialog_shown(ARD_DLG_MAM))
        Plot_mamexit();
}

}  // namespace

void Plot_fits(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    // Read before the dialog is opened, since opening it can change the flag.
    const bool first = W_plotstate[ARD_DLG_SMOOTH].created == 0;
    Ard_dialog_open(ARD_DLG_SMOOTH, create_Ardeno_smooth);
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c)
        return;
    smooth_shown = c;
    if (first) {
        XtVaSetValues(c->scrolledText1, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                      XmNautoShowCursorPosition, True, nullptr);
        fit.method = fit.replaced = 0;
        Plot_smoothfittype(0);
        // The call above sets SMOOTHTYPE only for methods 1 and 4, so it is cleared here for
        // method 0.
        SMOOTHTYPE = 0;
    }
    // Setting the toggle without notification runs no callback, hence the direct call of Plot_XFY,
    // which updates the labels and the FFT side.
    XmToggleButtonSetState(c->toggleButton14, COMPXFY ? True : False, False);
    Plot_XFY();
}

void Plot_smoothexit()
{
    if (MAMRUN)
        return;
    Ard_dialog_close(ARD_DLG_SMOOTH);
    close_mam_when_shown();
}

void Plot_smooth_Destroy()
{
    // Cleared so that Plot_mamapply does not read interval fields from destroyed widgets.
    smooth_shown = nullptr;
    Ard_dialog_destroyed(ARD_DLG_SMOOTH);
    close_mam_when_shown();
}

void Plot_smoothfittype(int method)
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c || method < 0 || method > 4)
        return;
    map(c->bulletinBoard8, method == 0);
    map(c->bulletinBoard9, method == 1 || method == 4);
    map(c->bulletinBoard27, method == 2);
    // Both smoothing methods share one panel, but the window size is shown for method 1 only.
    // Other methods leave SMOOTHTYPE as it was.
    if (method == 1 || method == 4) {
        map(c->text12, method == 1);
        map(c->label18, method == 1);
        SMOOTHTYPE = method == 4 ? 1 : 0;
    }
    // Plot_MAM works as a switch: choosing method 3 while the equation dialog is shown closes it.
    if (method == 3)
        Plot_MAM();
    else
        close_mam_when_shown();
}

void Plot_applyreg()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c)
        return;
    set_red_button(c->pushButton6, 18, 1);
    FitApplyResult r;
    Ard_fit_apply_poly(field(c->text10).c_str(), field(c->text11).c_str(), field(c->text124).c_str(),
                       field(c->text39).c_str(), field(c->text40).c_str(), r);
    // When the fit did not run, the fields, the last report and the plot stay as they are.
    if (r.ran) {
        set_field(c->text124, r.step);
        XmTextSetString(c->scrolledText1, const_cast<char *>(r.report.c_str()));
        redraw();
    }
    set_red_button(c->pushButton6, 18, 0);
}

void Plot_applysmo()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c)
        return;
    set_red_button(c->pushButton7, 18, 1);
    FitApplyResult r;
    Ard_fit_apply_smooth(field(c->text12).c_str(), field(c->text39).c_str(), field(c->text40).c_str(), r);
    if (r.ran) {
        set_field(c->text12, r.window);
        redraw();
    }
    set_red_button(c->pushButton7, 18, 0);
}

void Plot_applyspline()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c)
        return;
    set_red_button(c->pushButton69, 18, 1);
    FitApplyResult r;
    Ard_fit_apply_spline(field(c->text41).c_str(), field(c->text144).c_str(), field(c->text39).c_str(),
                         field(c->text40).c_str(), r);
    if (r.ran) {
        set_field(c->text144, r.step);
        redraw();
    }
    set_red_button(c->pushButton69, 18, 0);
}

void Plot_XFY()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (!c)
        return;
    // Here the toggle decides and COMPXFY follows; Ard_smooth_follow_xfy goes the other way and
    // does not notify the FFT side.
    COMPXFY = XmToggleButtonGetState(c->toggleButton14) ? 1 : 0;
    set_label_text(c->label87, COMPXFY ? "Y Start   " : "X Start   ");
    set_label_text(c->label91, COMPXFY ? "Y End   " : "X End   ");
    Ard_fft_follow_xfy();
}

void Ard_smooth_follow_xfy()
{
    ArdenoSmoothContext *c = smooth_shown;
    if (!c || !Ard_dialog_shown(ARD_DLG_SMOOTH))
        return;
    XmToggleButtonSetState(c->toggleButton14, COMPXFY ? True : False, False);
    set_label_text(c->label87, COMPXFY ? "Y Start   " : "X Start   ");
    set_label_text(c->label91, COMPXFY ? "Y End   " : "X End   ");
}

void Plot_mergeall()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    if (c)
        MERGEALL = XmToggleButtonGetState(c->toggleButton45) ? 1 : 0;
}

void Plot_smooth_clearfits() { Ard_fit_apply_clear(); }
void Plot_smooth_addtograph() { Ard_fit_apply_keep(false); }
void Plot_smooth_replacegraph() { Ard_fit_apply_keep(true); }

void Plot_MAM()
{
    if (MAMRUN)
        return;
    const bool first = W_plotstate[ARD_DLG_MAM].interface == nullptr;
    if (Ard_dialog_shown(ARD_DLG_MAM)) {
        ++W_plotstate[ARD_DLG_MAM].use_count;
        Ard_dialog_close(ARD_DLG_MAM);
        Plot_Formlis_list();
        return;
    }
    Ard_dialog_open(ARD_DLG_MAM, create_Ardeno_mam);
    ArdenoMamContext *c = UxArdeno_mamContext;
    if (!c)
        return;
    mam_shown = c;
    if (first) {
        XtVaSetValues(c->scrolledText3, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                      XmNautoShowCursorPosition, True, nullptr);
        XtVaSetValues(c->scrolledText7, XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
        XmTextSetString(c->text88, const_cast<char *>("1.0e-5"));
        XmTextSetString(c->text89, const_cast<char *>("100"));
    }
    // The stored formula writes a line break as a backslash and an n. Each pair becomes one
    // newline, so the four characters a\nb become three; the loop ends because every pass removes
    // a pair.
    std::string eq = fit_formula;
    for (size_t at; (at = eq.find("\\n")) != std::string::npos;)
        eq.replace(at, 2, 1, '\n');
    XmTextSetString(c->scrolledText7, eq.data());
    XmTextSetString(c->text87, fit_initia);
    set_label_text(c->label131, mam_status.c_str());
    // The object needs a name: it lasts to the end of the function and so covers the list update,
    // where a temporary would end at once.
    const ArdDialogInUse beside_fit(c->Ardeno_mam);
    Plot_Formlis_list();
}

void Plot_mamexit()
{
    if (MAMRUN)
        return;
    Ard_dialog_close(ARD_DLG_MAM);
}

void Plot_mamdestroy()
{
    mam_shown = nullptr;
    Ard_dialog_destroyed(ARD_DLG_MAM);
}

void Plot_mamterm()
{
    ArdenoMamContext *c = UxArdeno_mamContext;
    if (c)
        STOPITER = XmToggleButtonGetState(c->toggleButton47) ? 1 : 0;
}

void Plot_mamapply()
{
    ArdenoMamContext *c = UxArdeno_mamContext;
    if (MAMRUN || !c)
        return;
    set_red_button(c->pushButton85, 11, 1);
    // These copies keep the pointers in EquationFields valid even if the widgets are destroyed
    // during the fit.
    const std::string eq = field(c->scrolledText7), init = field(c->text87), tol = field(c->text88),
                      np = field(c->text89), step = field(c->text125);
    std::string start, end;
    // Without a smooth dialog the interval goes to the fit as two empty strings.
    if (smooth_shown) {
        start = field(smooth_shown->text39);
        end = field(smooth_shown->text40);
    }
    XmToggleButtonSetState(c->toggleButton47, False, False);
    // Events dispatched by the solver can bring a second Apply or a Close, which find this set and
    // return.
    MAMRUN = 1;
    EquationResult r;
    Ard_fit_apply_equation(EquationFields{eq.c_str(), init.c_str(), tol.c_str(), np.c_str(), step.c_str(),
                                          start.c_str(), end.c_str()},
                           r);
    MAMRUN = 0;
    // The dialog may have gone while the solver dispatched events.
    c = mam_shown;
    if (c) {
        set_field(c->text125, r.step);
        mam_status = r.message;
        set_label_text(c->label131, r.message.c_str());
        // A failed fit shows its message but keeps the previous report.
        if (r.ok)
            XmTextSetString(c->scrolledText3, const_cast<char *>(r.report.c_str()));
        set_red_button(c->pushButton85, 11, 0);
    }
    // The redraw does not depend on the dialog, so it also happens when the dialog has gone.
    redraw();
}
