// The widget side of the plot-setting dialog: its editors and toggles go to
// the plot-setting logic as CurveStyleFields, and the fields, toggles, curve
// line, browse controls and style menus it answers are shown; toggles and
// menus are set from the program without running their callbacks.
#include "app/plot_setting_dialog.h"

#include "annotate/annot_edit.h"
#include "annotate/legend_edit.h"
#include "annotate/plot_settings.h"
#include "app/axis_dialog.h"
#include "app/dialog_runtime.h"
#include "app/legend_dialog.h"
#include "app/plot_window.h"
#include "app/title_dialog.h"
#include "app/widget_utils.h"
#include "axes/axis_dialog.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <string>

// Carries curve and plot settings between the Motif widgets and the plot-setting logic for the
// current window, GRWIN. The usual path of a style change is read(), a call into the logic that
// alters those fields, show_style(), and last Ard_refresh_window with the Refresh that the logic
// returned. The widgets themselves hold the style state between callbacks, so each handler reads
// them afresh. Plot_plotsetting has to run first, since it sets the file's dialog pointer;
// Plot_plotsetdestroy clears it, after which the handlers and menu setters do nothing.
ArdenoPlotSettingContext *UxArdeno_plot_settingContext;

namespace {

// The one plot-setting dialog, from its creation to its destruction.
ArdenoPlotSettingContext *dialog;

// Null as well while the first opening is still building the dialog, because the pointer is set
// only after Ard_dialog_open returns.
ArdenoPlotSettingContext *shown() { return Ard_dialog_shown(ARD_DLG_PLOTSET) ? dialog : nullptr; }

bool state(Widget w) { return XmToggleButtonGetState(w) == True; }
void set_state(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, False); }
// A hidden widget stays managed, so it keeps its place in the layout and comes back where it was.
void map(Widget w, bool on) { XtSetMappedWhenManaged(w, on ? True : False); }

// Leaves curve_line at its default, as that text is only ever written to the dialog by
// show_style().
CurveStyleFields read(const ArdenoPlotSettingContext *c)
{
    CurveStyleFields f;
    f.overlap = state(c->toggleButton3);
    f.mask = state(c->toggleButton5);
    f.thickness = Ard_text_of(c->text31);
    f.step = Ard_text_of(c->text32);
    f.mark_size = Ard_text_of(c->text44);
    f.arrow_factor = Ard_text_of(c->text61);
    f.arrow_length = Ard_text_of(c->text62);
    f.title = Ard_text_of(c->text1);
    f.title_height = Ard_text_of(c->text81);
    // Whether the browse controls are showing is not stored anywhere else here: the mapped state
    // of one arrow stands for all three widgets that show_style() maps together. The variable must
    // be a Boolean, since Xt writes a value of the resource's own size through the pointer.
    Boolean arrows = False;
    XtVaGetValues(c->arrowButton3, XmNmappedWhenManaged, &arrows, nullptr);
    f.browse_controls = arrows == True;
    return f;
}

// The curve-style half as the logic left it: toggles, editors, the curve
// line, the browse controls and the three menus from the pending choices.
void show_style(ArdenoPlotSettingContext *c, const CurveStyleFields &f)
{
    set_state(c->toggleButton3, f.overlap);
    set_state(c->toggleButton5, f.mask);
    Ard_set_text(c->text31, f.thickness);
    Ard_set_text(c->text32, f.step);
    Ard_set_text(c->text44, f.mark_size);
    Ard_set_text(c->text61, f.arrow_factor);
    Ard_set_text(c->text62, f.arrow_length);
    // An empty line leaves the label with the text it had.
    if (!f.curve_line.empty())
        Set_label(c->label27, f.curve_line.c_str());
    map(c->label27, true);
    for (Widget w : {c->arrowButton3, c->arrowButton4, c->bulletinBoard16})
        map(w, f.browse_controls);
    // The menus follow the globals line_def, mark_def and color_def, not f, so the logic must have
    // set these before this function runs.
    Plot_widget_create_solid(c->menu4, line_def);
    Plot_widget_create_mark(c->menu5, mark_def);
    Plot_widget_create_color(c->menu6, color_def);
}

// Works on a fresh set of fields and writes just the two title editors, so the curve style half is
// untouched.
void show_title(ArdenoPlotSettingContext *c)
{
    CurveStyleFields f;
    Plot_title_fields(f);
    Ard_set_text(c->text1, f.title);
    Ard_set_text(c->text81, f.title_height);
}

// The toggles that follow the window at each opening.
void show_mode_toggles(ArdenoPlotSettingContext *c)
{
    const GraphWindow &g = *GRWIN;
    set_state(c->toggleButton7, g.legend_shown != 0);
    // These toggles read "No X grid" and "No Y grid": a grid value of 12 sets them, any other
    // value clears them.
    set_state(c->toggleButton41, g.axis[AXIS_X].grid == 12);
    set_state(c->toggleButton42, g.axis[AXIS_Y].grid == 12);
    set_state(c->toggleButton4, g.axis[AXIS_X].no_label != 0);
    set_state(c->toggleButton15, g.axis[AXIS_Y].no_label != 0);
}

void set_history(Widget menu, Widget item)
{
    if (menu && item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

// A toggle that changed a no-label flag: the window is cleared, and the
// axis dialog editing that axis shows the flag.
void no_label(int axis, Refresh r)
{
    // With nothing to refresh, the axis dialog is not updated either.
    if (r == Refresh::Nothing)
        return;
    Ard_refresh_window(r);
    Plot_axis_show_nolabel(axis);
}

}  // namespace

void Plot_plotsetting(_WidgetRec *drawing_area)
{
    // A null drawing area keeps the window that is already current.
    if (drawing_area)
        Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    if (Ard_dialog_shown(ARD_DLG_TITLE))
        Plot_plotsetexitPM1();
    // Taken before the dialog is opened, since opening may build it and change the flag.
    const bool built = W_plotstate[ARD_DLG_PLOTSET].created == 0;
    Ard_dialog_open(ARD_DLG_PLOTSET, create_Ardeno_plot_setting);
    // Must come before set_toggles_plotset(), which gets the dialog through shown() and would
    // otherwise return at once.
    dialog = UxArdeno_plot_settingContext;
    ArdenoPlotSettingContext *c = dialog;
    if (built) {
        set_toggles_plotset();
        show_title(c);
        // -1 means no single curve is picked, so the next opening on this window goes through
        // Plot_reset_over(0).
        GRWIN->selected_curve = -1;
        return;
    }
    if (GRWIN->selected_curve == -1) {
        Plot_reset_over(0);
    } else {
        // A curve is still picked from before: overlap is turned off and the browse controls are
        // asked for before the logic fills in that curve's fields.
        CurveStyleFields f = read(c);
        f.overlap = false;
        f.browse_controls = true;
        Plot_drawnextcurve(f);
        show_style(c, f);
    }
    show_mode_toggles(c);
    show_title(c);
}

void set_toggles_plotset()
{
    ArdenoPlotSettingContext *c = shown();
    if (!c)
        return;
    show_mode_toggles(c);
    set_state(c->toggleButton17, GRWIN->frame == 0);
    Plot_reset_over(0);
}

void Plot_reset_over(int redraw)
{
    ArdenoPlotSettingContext *c = dialog;
    if (!c)
        return;
    CurveStyleFields f = read(c);
    // The two-argument overload belongs to the logic; it changes f, which is then shown before the
    // window is refreshed.
    const Refresh r = Plot_reset_over(f, redraw);
    show_style(c, f);
    Ard_refresh_window(r);
}

void Plot_redrawticktog(int axis)
{
    if (ArdenoPlotSettingContext *c = shown()) {
        if (axis == 0)
            set_state(c->toggleButton41, GRWIN->axis[AXIS_X].grid == 12);
        else
            set_state(c->toggleButton42, GRWIN->axis[AXIS_Y].grid == 12);
    }
}

void Plot_plotset_show_nolabel(int axis)
{
    if (ArdenoPlotSettingContext *c = shown()) {
        if (axis == AXIS_X)
            set_state(c->toggleButton4, GRWIN->axis[AXIS_X].no_label != 0);
        else if (axis == AXIS_Y)
            set_state(c->toggleButton15, GRWIN->axis[AXIS_Y].no_label != 0);
    }
}

void Plot_plotset_title_apply()
{
    if (ArdenoPlotSettingContext *c = shown())
        Ard_refresh_window(Plot_redraw(Ard_text_of(c->text1), Ard_text_of(c->text81)));
}

void Plot_plotset_cleartitle()
{
    if (ArdenoPlotSettingContext *c = shown()) {
        // The text goes through a local string that is written back after the call; the height
        // editor is left alone.
        std::string title = Ard_text_of(c->text1);
        const Refresh r = Plot_cleartitle(title);
        Ard_set_text(c->text1, title);
        Ard_refresh_window(r);
    }
}

void Plot_plotset_toggle(int which)
{
    ArdenoPlotSettingContext *c = shown();
    if (!c)
        return;
    switch (which) {
    case 0: no_label(AXIS_X, Plot_nolabxsetting(state(c->toggleButton4))); break;
    case 1: no_label(AXIS_Y, Plot_nolabysetting(state(c->toggleButton15))); break;
    case 2:
    case 3: {
        const int axis = which == 2 ? 0 : 1;
        const Refresh r = axis == 0 ? Plot_gridx(state(c->toggleButton41)) : Plot_gridy(state(c->toggleButton42));
        // Both this dialog and the axis dialog are brought in line with the window's grid before
        // it is redrawn.
        Plot_redrawticktog(axis);
        Plot_axis_show_grid();
        Ard_refresh_window(r);
        break;
    }
    case 4: {
        // Switched on in a window without a legend entry, the entries are
        // made and the legend dialog opens on them, so that the user can
        // write the texts.
        LegendFields legend;
        LegendView opened;
        Ard_refresh_window(Plot_showlegend(state(c->toggleButton7), legend, &opened));
        if (opened.opened)
            Plot_crealegend(static_cast<Widget>(nullptr));
        break;
    }
    case 5: Ard_refresh_window(Plot_noFRAME(state(c->toggleButton17))); break;
    // The toggle is inverted: set passes 0, clear passes 1.
    case 6: xplot_do_mapping(windownum, state(c->toggleButton16) ? 0 : 1); break;
    default: break;
    }
}

void Plot_plotset_overlap()
{
    if (ArdenoPlotSettingContext *c = shown()) {
        CurveStyleFields f = read(c);
        const Refresh r = Plot_overlap(f);
        show_style(c, f);
        Ard_refresh_window(r);
    }
}

void Plot_plotset_mask()
{
    // Nothing is shown afterwards, because the fields go in as a temporary and no answer comes
    // back through them.
    if (ArdenoPlotSettingContext *c = shown())
        Plot_setmask(read(c));
}

void Plot_plotset_delete()
{
    if (ArdenoPlotSettingContext *c = shown()) {
        CurveStyleFields f = read(c);
        const Refresh r = Plot_destroy(f);
        show_style(c, f);
        Ard_refresh_window(r);
    }
}

void Plot_plotset_browse(int direction)
{
    if (ArdenoPlotSettingContext *c = shown()) {
        CurveStyleFields f = read(c);
        // Stepping from curve to curve has no meaning while "Overlap" is set.
        if (f.overlap)
            return;
        const Refresh r = Plot_nextcurve(f, direction);
        show_style(c, f);
        Ard_refresh_window(r);
    }
}

void Plot_redrawover()
{
    ArdenoPlotSettingContext *c = shown();
    if (!c)
        return;
    // The button is marked with 1 before the work and unmarked with 0 after it, so a return added
    // in between would leave it marked.
    set_red_button(c->pushButton4, 17, 1);
    CurveStyleFields f = read(c);
    Ard_refresh_window(Plot_redrawoverDO(f));
    set_red_button(c->pushButton4, 17, 0);
}

void Plot_plotsetexit()
{
    Ard_dialog_close(ARD_DLG_PLOTSET);
    // Uses the pointer directly, since shown() gives null once the dialog is closed. The mapping
    // is run again only when "Overlap" is off, the window is a surface and its DOMAP entry is set.
    ArdenoPlotSettingContext *c = dialog;
    const int w = windownum;
    if (c && !state(c->toggleButton3) && is_a_surface(w) && DOMAP[w])
        xplot_do_mapping(w, 1);
}

void Plot_plotsetdestroy()
{
    // Both pointers go first, so that later calls find no dialog. The toggles can no longer be
    // asked, so the mapping below does not depend on "Overlap" as it does in Plot_plotsetexit().
    dialog = nullptr;
    UxArdeno_plot_settingContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_PLOTSET);
    const int w = windownum;
    if (is_a_surface(w) && DOMAP[w])
        xplot_do_mapping(w, 1);
}

void Plot_widget_create_solid(_WidgetRec *menu, int index)
{
    if (!dialog)
        return;
    // The index is the style code less one: code 3 comes as index 2 and picks line[2].
    if (index >= 0 && index < 8)
        set_history(menu, dialog->line[index]);
    else if (index == kStyleCurrent)
        set_history(menu, dialog->menu4_p1_b9);
}

void Plot_widget_create_mark(_WidgetRec *menu, int index)
{
    if (!dialog)
        return;
    if (index >= 0 && index < 10)
        set_history(menu, dialog->mark_open[index]);
    else if (index >= 10 && index < 15)
        set_history(menu, dialog->mark_filled[index - 10]);
    else if (index == kStyleCurrent)
        set_history(menu, dialog->menu5_p1_b20);
}

void Plot_widget_create_color(_WidgetRec *menu, int index)
{
    if (!dialog)
        return;
    if (index == kStyleCurrent) {
        set_history(menu, dialog->menu6_p1_b16);
        return;
    }
    // Menu order differs from code order, so the item is searched by code. Index 3 is code 4,
    // found at colour[4]; index 16 is code 17, found at colour[3]; index 13 is code 14, which no
    // item has, and the menu stays as it is.
    for (int i = 0; i < 14; ++i)
        if (kPlotSetColourCodes[i] == index + 1)
            set_history(menu, dialog->colour[i]);
}
