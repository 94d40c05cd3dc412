// The widget side of the legend dialog: its fields and toggles go to the
// legend editor as LegendFields, and the LegendView it answers is shown:
// the curve line, the colour item, the fields, the toggles (set without
// their callbacks) and the XOR highlight of the current curve's row.
#include "app/legend_dialog.h"

#include "annotate/annot_edit.h"
#include "annotate/legend_edit.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "app/pointer_hover.h"
#include "app/pointer_select.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>

ArdenoPlotLegendContext *UxArdeno_plot_legendContext;

namespace {

// The one legend dialog, from its creation to its destruction.
ArdenoPlotLegendContext *dialog;

// The row lit with XOR, and the window it is lit on (-1: none).
int lit_window = -1;
LegendRow lit_row;

ArdenoPlotLegendContext *shown() { return Ard_dialog_shown(ARD_DLG_LEGEND) ? dialog : nullptr; }

bool state(Widget w) { return XmToggleButtonGetState(w) == True; }

LegendFields read(const ArdenoPlotLegendContext *c)
{
    LegendFields f;
    f.label = Ard_text_of(c->text92);
    f.rotation = Ard_text_of(c->text91);
    f.height = Ard_text_of(c->text90);
    f.bold = state(c->toggleButton49);
    f.masked = state(c->toggleButton59);
    return f;
}

// XOR twice restores the pixels: the lit row is put out before another is
// lit, and when the dialog closes.
void unlight()
{
    if (lit_window >= 0 && echoGC && Ard_valid_window(lit_window) && xplot_windows[lit_window])
        xfillrectangles(lit_window, echoGC, lit_row.left, lit_row.top, lit_row.right, lit_row.bottom, 0);
    lit_window = -1;
}

void show(ArdenoPlotLegendContext *c, const LegendFields &f, const LegendView &v)
{
    Ard_set_text(c->text92, f.label);
    Ard_set_text(c->text91, f.rotation);
    Ard_set_text(c->text90, f.height);
    XmToggleButtonSetState(c->toggleButton49, f.bold ? True : False, False);
    XmToggleButtonSetState(c->toggleButton59, f.masked ? True : False, False);
    if (!v.curve_line.empty()) {
        XmString s = XmStringCreateLocalized(const_cast<char *>(v.curve_line.c_str()));
        XtVaSetValues(c->label140, XmNlabelString, s, nullptr);
        XmStringFree(s);
    }
    if (v.colour >= 0 && v.colour <= 12)
        XtVaSetValues(c->menu16, XmNmenuHistory, c->colour[v.colour], nullptr);
    // A cleared window is drawn again at its next expose: the row is lit
    // on the window as it stands now only when it is not redrawn.
    unlight();
    Ard_refresh_window(v.refresh);
    if (v.highlight && v.refresh == Refresh::Nothing && echoGC && xplot_windows[windownum]) {
        lit_window = windownum;
        lit_row = v.row;
        xfillrectangles(lit_window, echoGC, lit_row.left, lit_row.top, lit_row.right, lit_row.bottom, 0);
    }
}

}  // namespace

void Plot_crealegend(_WidgetRec *drawing_area)
{
    if (drawing_area)
        Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    const bool built = W_plotstate[ARD_DLG_LEGEND].created == 0;
    Ard_dialog_open(ARD_DLG_LEGEND, create_Ardeno_plot_legend);
    dialog = UxArdeno_plot_legendContext;
    LegendFields f = read(dialog);
    const LegendView v = Plot_crealegend(f, built);
    show(dialog, f, v);
}

void Plot_legend_close()
{
    unlight();
    Plot_legendexit();
    Ard_dialog_close(ARD_DLG_LEGEND);
}

void Plot_destroylegend()
{
    lit_window = -1;
    Plot_legendexit();
    dialog = nullptr;
    UxArdeno_plot_legendContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_LEGEND);
}

void Plot_legend_colour(int code)
{
    if (shown())
        Plot_colorlegend(code);
}

void Plot_legendbold() {}

void Plot_legend_move()
{
    if (ArdenoPlotLegendContext *c = shown()) {
        unlight();
        LegendFields f = read(c);
        show(c, f, Plot_legendreplace());
    }
}

void Plot_legend_add()
{
    if (ArdenoPlotLegendContext *c = shown()) {
        LegendFields f = read(c);
        const LegendView v = Plot_legendadd(f);
        show(c, f, v);
    }
}

void Plot_legend_mask()
{
    if (ArdenoPlotLegendContext *c = shown()) {
        LegendFields f = read(c);
        show(c, f, Plot_legendmask(f));
    }
}

void Plot_legend_browse(int direction)
{
    if (ArdenoPlotLegendContext *c = shown()) {
        LegendFields f = read(c);
        const LegendView v = Plot_legendshownext(f, direction);
        show(c, f, v);
    }
}
