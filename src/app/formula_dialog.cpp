// Opening, filling and the button handlers of the curve formula dialog and
// of the formula history viewer.
#include "app/formula_dialog.h"

#include "analysis/curve_formula.h"
#include "analysis/formula_history.h"
#include "draw/default_limits.h"
#include "app/dialog_runtime.h"
#include "base/globals.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"

#include <Xm/Label.h>
#include <Xm/Text.h>

#include <cstdio>
#include <string>

// Moves text between the formula dialog's fields and the formula engine, and shows the formula
// history in a second window. Plot_formula fills the dialog and opens the viewer; Plot_calcapply
// reads the fields, has Ard_formula_apply do the work and shows what came back. The last message
// and the viewer's handles are kept here between calls, and the actions work on the window in
// windownum.
ArdenoFormulaContext *UxArdeno_formulaContext;
ArdenoFormulaListContext *UxArdeno_formula_listContext;

namespace {

const char *kEquationHint = "Equation: yN=f(y1,y2,...) or xN=f(x1,x2,...) or yN=f(x)";
// The message label's text, kept from one opening to the next.
std::string formula_error = kEquationHint;
// The viewer of the last opening (its text follows every recording).
ArdenoFormulaListContext *list_shown;

// The label keeps its own copy of the compound string, so this one is freed right after it is set.
void set_label_text(Widget w, const char *text)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

std::string field(Widget w) { return Ard_text_of(w); }

}  // namespace

void Ard_formula_list_refresh()
{
    // Both tests matter: the viewer may be closed but still built, or destroyed, which sets
    // list_shown to null.
    if (Ard_dialog_shown(ARD_DLG_FORMULA_LIST) && list_shown)
        XmTextSetString(list_shown->scrolledText13, FORMULALIST);
}

// Numbers count the existing curves and are not slot indexes: curves in slots 0, 3 and 5 are
// listed as 1, 2 and 3. Each takes four characters, so the limit of 21 needs 84 and fits the 128
// of Plot_formula's buffer; a smaller buffer cuts the text.
void Ard_formula_curve_numbers(int window, char *out, int size)
{
    std::string text;
    int n = 0;
    const GraphWindow &g = GRAPH[window];
    for (int c = 0; c < ARD_MAXCURVES && n < 21; ++c) {
        if (!g.exist[c])
            continue;
        char b[16];
        std::snprintf(b, sizeof b, "%3d ", ++n);
        text += b;
    }
    std::snprintf(out, static_cast<size_t>(size), "%s", n ? text.c_str() : "No curves");
}

void Plot_formula(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    // Read before the open; later openings keep the domain fields as the user left them.
    const bool first = W_plotstate[ARD_DLG_FORMULA].created == 0;
    Ard_dialog_open(ARD_DLG_FORMULA, create_Ardeno_formula);
    ArdenoFormulaContext *c = UxArdeno_formulaContext;
    if (!c)
        return;
    if (first) {
        XmTextSetString(c->text86, const_cast<char *>(""));
        XmTextSetString(c->text123, const_cast<char *>(""));
        XmTextSetString(c->text94, const_cast<char *>("-1"));
        XmTextSetString(c->text93, const_cast<char *>("-1"));
        formula_x.values = nullptr;
        XtVaSetValues(c->scrolledText9, XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
    }
    set_label_text(c->label73, formula_error.c_str());
    std::string text = algeb_formula;
    // Turns each backslash followed by n into a real line break for the multi-line field. It works
    // on a copy, so algeb_formula keeps its form, and it ends because every pass removes one such
    // pair and cannot create another.
    for (size_t at; (at = text.find("\\n")) != std::string::npos;)
        text.replace(at, 2, 1, '\n');
    XmTextSetString(c->scrolledText9, text.data());
    char numbers[128];
    Ard_formula_curve_numbers(windownum, numbers, sizeof numbers);
    set_label_text(c->label4, numbers);
    // Lives until the function returns, so it is in effect while the viewer is opened.
    const ArdDialogInUse beside_formula(c->Ardeno_formula);
    Plot_Formlis_list();
}

void Plot_calcapply()
{
    ArdenoFormulaContext *c = UxArdeno_formulaContext;
    if (!c)
        return;
    // Copied into named strings because FormulaFields takes bare pointers, which must stay valid
    // through Ard_formula_apply.
    const std::string formula = field(c->scrolledText9), xs = field(c->text94), xe = field(c->text93),
                      np = field(c->text86), step = field(c->text123);
    set_red_button(c->pushButton57, 10, 1);
    FormulaApplyResult r;
    Ard_formula_apply(FormulaFields{formula.c_str(), xs.c_str(), xe.c_str(), np.c_str(), step.c_str()}, r);
    // An empty result means nothing to show, and the field keeps its text.
    if (r.x_step[0])
        XmTextSetString(c->text123, r.x_step);
    if (r.message[0]) {
        // Remembered as well as shown, so the next opening starts with this message instead of the
        // hint.
        formula_error = r.message;
        set_label_text(c->label73, r.message);
    }
    // The order is X min, X max, Y min, Y max. They are stored before the redraw below, so that it
    // can use them.
    if (r.limits_set) {
        xmiDef[windownum] = r.limits[0];
        xmaDef[windownum] = r.limits[1];
        ymiDef[windownum] = r.limits[2];
        ymaDef[windownum] = r.limits[3];
    }
    set_red_button(c->pushButton57, 10, 0);
    // Tested after the apply, which may have added the window's first curve.
    if (get_plotwin_no(windownum) > 0)
        xplot_redrawindow(windownum);
}

void Plot_calcexit() { Ard_dialog_close(ARD_DLG_FORMULA); }

void Plot_calcdelete()
{
    // Redraws only when a curve was in fact deleted.
    if (Ard_formula_delete_last())
        xplot_redrawindow(windownum);
}

void Plot_calcdestroy() { Ard_dialog_destroyed(ARD_DLG_FORMULA); }

void Plot_Formlis_list()
{
    const bool first = W_plotstate[ARD_DLG_FORMULA_LIST].created == 0;
    Ard_dialog_open(ARD_DLG_FORMULA_LIST, create_Ardeno_formula_list);
    ArdenoFormulaListContext *c = UxArdeno_formula_listContext;
    if (!c)
        return;
    list_shown = c;
    if (first)
        XtVaSetValues(c->scrolledText13, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
    // The history is read only while the list in memory is empty; later openings show the list as
    // it stands.
    if (!FORMULALIST[0])
        Plot_read_Formlis_list();
    XmTextSetString(c->scrolledText13, FORMULALIST);
}

void Plot_fmlistexit() { Ard_dialog_close(ARD_DLG_FORMULA_LIST); }

void Plot_fmlistdestroy()
{
    // Cleared first, so Ard_formula_list_refresh cannot write to a destroyed widget.
    list_shown = nullptr;
    Ard_dialog_destroyed(ARD_DLG_FORMULA_LIST);
}
