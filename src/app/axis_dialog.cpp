// The widget side of the axis dialog: reads its editors and toggles into
// an AxisDialogFields record, calls the logic of src/axes/ and shows the
// record it answers (texts, menu items, toggles, panels).
#include "app/axis_dialog.h"

#include "analysis/formula_history.h"
#include "annotate/annot_edit.h"
#include "annotate/plot_settings.h"
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "app/plot_setting_dialog.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "axes/axis_dialog.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

// Drives the one axis dialog, whose current axis is the shared global AXIS_TYPE. Opening it and
// switching axis end in fill, which reads the widgets into an AxisDialogFields record, lets the
// axis logic rewrite it and writes it back; Apply sends the record the other way through apply.
// Controls that act at once hand over just the texts they need and show what comes back. Handlers
// go through shown(), which is null while the dialog is not up, so they then do nothing. Switching
// axis has to store the old fields before AXIS_TYPE changes.
ArdenoXAxisContext *UxArdeno_X_axisContext;

namespace {

// The one axis dialog, from its creation to its destruction.
ArdenoXAxisContext *dialog;

// Null both while the dialog is closed and after Plot_destroyaxesX, so callers test the result
// before they touch a widget.
ArdenoXAxisContext *shown() { return Ard_dialog_shown(ARD_DLG_AXIS) ? dialog : nullptr; }


bool state(Widget w) { return XmToggleButtonGetState(w) == True; }
// The last False keeps Motif from running the value-changed callback, so showing a record does not
// start the handlers below.
void set_state(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, False); }

void set_caption(Widget w, const std::string &v)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(v.c_str()));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    // The label keeps its own copy of the string, so this one is released here.
    XmStringFree(s);
}

void map(Widget w, bool on) { XtSetMappedWhenManaged(w, on ? True : False); }

// Reads back the flag that map sets, so a panel's mapped flag doubles as the dialog's memory of
// whether the panel is open.
bool mapped(Widget w)
{
    // Has to be an Xt Boolean: XtVaGetValues writes through the pointer with the size of the
    // resource, which need not be that of a C++ bool.
    Boolean on = False;
    XtVaGetValues(w, XmNmappedWhenManaged, &on, nullptr);
    return on;
}

// Linear is the default case, so a type without an item of its own shows as linear instead of
// giving a null widget.
Widget scale_item(const ArdenoXAxisContext *c, int type)
{
    switch (type) {
    case AXIS_LOG:
        return c->menu10_p1_b19;
    case AXIS_TIME:
        return c->menu10_p6_b4;
    case AXIS_DEGREES:
        return c->menu10_p6_b5;
    case AXIS_FORMULA:
        return c->menu10_p1_b20;
    default:
        return c->menu10_p1_b18;
    }
}

// Everything the dialog holds.
AxisDialogFields read(const ArdenoXAxisContext *c)
{
    AxisDialogFields f;
    f.mini = Ard_text_of(c->text59);
    f.maxi = Ard_text_of(c->text60);
    f.label_step = Ard_text_of(c->text63);
    f.tick_step = Ard_text_of(c->text64);
    f.format = Ard_text_of(c->text65);
    f.title = Ard_text_of(c->text66);
    f.reference = Ard_text_of(c->text67);
    f.title_height = Ard_text_of(c->text78);
    f.label_height = Ard_text_of(c->text83);
    f.rotation = Ard_text_of(c->text22);
    f.thickness = Ard_text_of(c->text17);
    f.formula = Ard_text_of(c->text114);
    f.domain_min = Ard_text_of(c->text160);
    f.domain_max = Ard_text_of(c->text161);
    f.x_sampling = Ard_text_of(c->text166);
    f.y_sampling = Ard_text_of(c->text170);
    f.free_list = Ard_text_of(c->scrolledText22);
    f.scale_to_frame = state(c->toggleButton32);
    f.no_label = state(c->toggleButton30);
    f.no_axis = state(c->toggleButton28);
    f.formula_panel = mapped(c->bulletinBoard56);
    f.sampling_panel = mapped(c->bulletinBoard60);
    return f;
}

// Unmapped widgets stay managed and keep their place, so hiding a panel does not make the board
// lay itself out again.
void show_panels(ArdenoXAxisContext *c, const AxisDialogFields &f)
{
    map(c->menu22, f.scale_menu);
    map(c->toggleButton32, f.scale_to_frame_shown);
    map(c->bulletinBoard56, f.formula_panel);
    map(c->bulletinBoard60, f.sampling_panel);
    XtSetSensitive(c->menu27, f.grid_sensitive ? True : False);
    XtSetSensitive(c->menu10_p18_b5, f.z_item_sensitive ? True : False);
}

// Mirror of read: an editor added to one belongs in the other too, or its text is lost on the way
// through the record.
void show(ArdenoXAxisContext *c, const AxisDialogFields &f)
{
    Ard_set_text(c->text59, f.mini);
    Ard_set_text(c->text60, f.maxi);
    Ard_set_text(c->text63, f.label_step);
    Ard_set_text(c->text64, f.tick_step);
    Ard_set_text(c->text65, f.format);
    Ard_set_text(c->text66, f.title);
    Ard_set_text(c->text67, f.reference);
    Ard_set_text(c->text78, f.title_height);
    Ard_set_text(c->text83, f.label_height);
    Ard_set_text(c->text22, f.rotation);
    Ard_set_text(c->text17, f.thickness);
    Ard_set_text(c->text114, f.formula);
    Ard_set_text(c->text160, f.domain_min);
    Ard_set_text(c->text161, f.domain_max);
    Ard_set_text(c->text166, f.x_sampling);
    Ard_set_text(c->text170, f.y_sampling);
    Ard_set_text(c->scrolledText22, f.free_list);
    set_caption(c->label96, f.label_caption);
    XtVaSetValues(c->menu22, XmNmenuHistory, scale_item(c, f.scale_type), nullptr);
    Widget grid[] = {c->menu10_p1_b27, c->menu10_p1_b28, c->menu10_p7_b1};
    // An item outside 0 to 2 falls back to "Std grid", while a colour outside 0 to 4 below leaves
    // its menu as it was.
    XtVaSetValues(c->menu27, XmNmenuHistory, grid[f.grid_item >= 0 && f.grid_item <= 2 ? f.grid_item : 0], nullptr);
    Widget colours[] = {c->menu6_p1_b109, c->menu6_p1_b110, c->menu6_p1_b111, c->menu6_p1_b112, c->menu6_p1_b113};
    if (f.colour_item >= 0 && f.colour_item <= 4)
        XtVaSetValues(c->menu30, XmNmenuHistory, colours[f.colour_item], nullptr);
    set_state(c->toggleButton32, f.scale_to_frame);
    set_state(c->toggleButton30, f.no_label);
    set_state(c->toggleButton28, f.no_axis);
}

// Puts the window title and the axis menu in step with AXIS_TYPE; callers change AXIS_TYPE first.
// An axis outside 0 to 2 selects the X item.
void retitle(ArdenoXAxisContext *c)
{
    XtVaSetValues(GetTrueToplevel(c->Ardeno_X_axis), XtNtitle, Ard_axis_dialog_title(AXIS_TYPE), nullptr);
    Widget items[] = {c->menu10_p1_b44, c->menu10_p18_b4, c->menu10_p18_b5};
    XtVaSetValues(c->menu55, XmNmenuHistory, items[AXIS_TYPE >= 0 && AXIS_TYPE <= 2 ? AXIS_TYPE : 0], nullptr);
}

void fill(ArdenoXAxisContext *c)
{
    // Starting from the widgets' present contents means that a field neither call below changes is
    // written back as it stood.
    AxisDialogFields f = read(c);
    Plot_axesettinginit(f);
    Plot_axesettingmap(f);
    show(c, f);
    show_panels(c, f);
    // The free-label panel replaces the tick panel while "Free labels" is on.
    map(c->bulletinBoard29, FREEXTEXT == 0);
    map(c->bulletinBoard15, FREEXTEXT != 0);
    set_state(c->toggleButton33, FREEXTEXT != 0);
}

// Reads the fields into the record, with the busy colour on Apply; the
// formula editor shows a refused formula marked, an accepted formula goes
// into the formula history.
AxisRead apply(ArdenoXAxisContext *c, bool redraw)
{
    // Leaves before the button is coloured; past this point every path reaches the call that
    // resets the colour.
    if (get_emptywin(windownum) == 0)
        return AxisRead::Empty;
    set_red_button(c->pushButton71, ARD_DLG_AXIS, 1);
    AxisDialogFields f = read(c);
    std::string accepted;
    AxisRead r = AxisRead::Empty;
    if (redraw)
        Plot_axesapplyX(f, &r, &accepted);
    else
        r = Plot_axesapplyread(f, &accepted);
    // Just the formula, the format and the sampling panel are shown back; the other editors keep
    // what the user typed.
    Ard_set_text(c->text114, f.formula);
    Ard_set_text(c->text65, f.format);
    map(c->bulletinBoard60, f.sampling_panel);
    if (!accepted.empty()) {
        // The history call gets a writable, null-terminated copy that lives until it returns.
        std::vector<char> formula(accepted.begin(), accepted.end());
        formula.push_back(0);
        Plot_write_Formlis_list(formula.data());
    }
    set_red_button(c->pushButton71, ARD_DLG_AXIS, 0);
    return r;
}

}  // namespace

void Plot_axesettingX(_WidgetRec *drawing_area)
{
    if (drawing_area)
        Ard_make_current(drawing_area);
    // Tested after the switch above, so it judges the window the dialog would open on and not the
    // one that was current before.
    if (get_emptywin(windownum) == 0)
        return;
    Ard_dialog_open(ARD_DLG_AXIS, create_Ardeno_X_axis);
    // Fetched anew at each opening, because Plot_destroyaxesX clears both pointers. The calls
    // below depend on it.
    dialog = UxArdeno_X_axisContext;
    retitle(dialog);
    Plot_axesettingsensitive();
    // Comes last because Plot_axesettingsensitive may have moved the dialog from Z to X; the
    // fields are then those of the axis finally chosen.
    fill(dialog);
}

// Touches no widget and checks no range, so it also works before the dialog exists; an open dialog
// keeps showing the former axis.
int Plot_gridaxixblind(int axis)
{
    AXIS_TYPE = axis;
    return axis;
}

void Plot_gridaxix(int axis)
{
    ArdenoXAxisContext *c = shown();
    if (!c || axis < 0 || axis > 2)
        return;
    // Must run while AXIS_TYPE still names the axis being left; after the assignment below its
    // texts would go with the new axis. The result is ignored, so a refused formula does not stop
    // the switch.
    apply(c, false);
    AXIS_TYPE = axis;
    retitle(c);
    Plot_axesettingsensitive();
    fill(c);
}

// Recomputes which panels and items are available without rewriting the editors, so unsaved typing
// stays.
void Plot_axesettingsensitive()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    AxisDialogFields f = read(c);
    Plot_axesettingmap(f);
    show_panels(c, f);
    // When Z can no longer be edited the dialog moves to X. Plot_gridaxix calls this method again,
    // by then with AXIS_TYPE set to X.
    if (Ard_axis_dialog_leaves_z())
        Plot_gridaxix(AXIS_X);
}

void Plot_axesapplyX()
{
    if (ArdenoXAxisContext *c = shown())
        apply(c, true);
}

void Plot_axesexitX() { Ard_dialog_close(ARD_DLG_AXIS); }

// Once dialog is null, shown() answers null whatever state the runtime holds, so no handler can
// reach the destroyed widgets.
void Plot_destroyaxesX()
{
    dialog = nullptr;
    UxArdeno_X_axisContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_AXIS);
}

// Writes the two limit editors alone, leaving unsaved text in the other fields in place.
void Plot_setaxes()
{
    if (ArdenoXAxisContext *c = shown()) {
        std::string lo, hi;
        Ard_axis_limit_fields(lo, hi);
        Ard_set_text(c->text59, lo);
        Ard_set_text(c->text60, hi);
    }
}

void Plot_set_domain()
{
    if (ArdenoXAxisContext *c = shown()) {
        std::string lo, hi;
        // On a false answer the domain editors keep their text.
        if (Ard_axis_domain_fields(lo, hi)) {
            Ard_set_text(c->text160, lo);
            Ard_set_text(c->text161, hi);
        }
    }
}

// Follows a scale type changed elsewhere. It can close the formula panel but does not open it: for
// a formula axis the panel stays as it is.
void Plot_widget_axis_all()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    const int type = GRWIN->axis[AXIS_TYPE >= 0 && AXIS_TYPE <= 2 ? AXIS_TYPE : 0].type;
    XtVaSetValues(c->menu22, XmNmenuHistory, scale_item(c, type), nullptr);
    if (type != AXIS_FORMULA)
        map(c->bulletinBoard56, false);
}

// Passes the limit, formula and domain texts and the step caption to the routine of the chosen
// scale, which edits them in place, then shows them again.
void Plot_axis_scale(int item)
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    AxisScaleTexts t;
    t.mini = Ard_text_of(c->text59);
    t.maxi = Ard_text_of(c->text60);
    t.formula = Ard_text_of(c->text114);
    t.domain_min = Ard_text_of(c->text160);
    t.domain_max = Ard_text_of(c->text161);
    t.formula_panel = mapped(c->bulletinBoard56);
    XmString caption = nullptr;
    // For a compound string Motif hands out a copy, so it is freed below; the text taken out of it
    // is a separate allocation, released with XtFree.
    XtVaGetValues(c->label96, XmNlabelString, &caption, nullptr);
    char *s = nullptr;
    if (caption && XmStringGetLtoR(caption, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &s) && s) {
        t.label_caption = s;
        XtFree(s);
    }
    if (caption)
        XmStringFree(caption);
    // The order is that of the menu items: item 3, degrees, calls Plot_DEGX. Reordering the menu
    // means reordering this table.
    AxisWindowAction (*const op[])(int, AxisScaleTexts &) = {Plot_linearX, Plot_logarX, Plot_TIMEX, Plot_DEGX,
                                                             Plot_USERX};
    if (item < 0 || item > 4)
        return;
    op[item](AXIS_TYPE, t);
    Ard_set_text(c->text59, t.mini);
    Ard_set_text(c->text60, t.maxi);
    Ard_set_text(c->text114, t.formula);
    Ard_set_text(c->text160, t.domain_min);
    Ard_set_text(c->text161, t.domain_max);
    set_caption(c->label96, t.label_caption);
    map(c->bulletinBoard56, t.formula_panel);
    if (t.show_formula_history)
        Plot_Formlis_list();
}

void Plot_axis_grid(int item)
{
    if (shown()) {
        Plot_gridstyX(AXIS_TYPE, item);
        // Flag 0 stands for X; Y and Z both pass 1.
        Plot_redrawticktog(AXIS_TYPE == AXIS_X ? 0 : 1);
    }
}

void Plot_axis_show_grid()
{
    ArdenoXAxisContext *c = shown();
    // The range test protects both the index into the window's axes and the menu choice that
    // follows from it.
    if (!c || AXIS_TYPE < 0 || AXIS_TYPE > 2)
        return;
    Widget grid[] = {c->menu10_p1_b27, c->menu10_p1_b28, c->menu10_p7_b1};
    // The answer of Set_tickflag indexes the array directly, so it has to lie between 0 and 2.
    XtVaSetValues(c->menu27, XmNmenuHistory, grid[Set_tickflag(GRWIN->axis[AXIS_TYPE].grid)], nullptr);
}

void Plot_axis_show_nolabel(int axis)
{
    if (ArdenoXAxisContext *c = shown())
        if (AXIS_TYPE == axis && (axis == AXIS_X || axis == AXIS_Y))
            set_state(c->toggleButton30, GRWIN->axis[axis].no_label != 0);
}

void Plot_axis_colour(int code)
{
    if (shown())
        Plot_coloraxis(AXIS_TYPE, code);
}

void Plot_axis_unpad()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    const bool on = state(c->toggleButton32);
    // The toggle is the inverse of fit_frame: on goes with 0, off with 1. With the toggle on and
    // fit_frame already 0 there is nothing to do; with it on and fit_frame 1, Plot_unpad(1) runs.
    if (GRWIN->fit_frame == (on ? 0 : 1))
        return;
    set_red_button(c->toggleButton32, ARD_DLG_AXIS, 1);
    Plot_unpad(on ? 1 : 0);
    // Set from the window and not from the click, so the toggle shows the state that really
    // resulted.
    set_state(c->toggleButton32, GRWIN->fit_frame == 0);
    set_red_button(c->toggleButton32, ARD_DLG_AXIS, 0);
}

void Plot_axis_nolabel()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    const bool on = state(c->toggleButton30);
    if (AXIS_TYPE == AXIS_X)
        Ard_refresh_window(Plot_nolabxsetting(on));
    else if (AXIS_TYPE == AXIS_Y)
        Ard_refresh_window(Plot_nolabysetting(on));
    // Also runs for Z, where neither branch above changes a label setting.
    Plot_plotset_show_nolabel(AXIS_TYPE);
}

void Plot_axis_noaxis()
{
    if (ArdenoXAxisContext *c = shown())
        Plot_noaxisx(AXIS_TYPE, state(c->toggleButton28) ? 1 : 0);
}

void Free_Xlabels_toggle()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    // Filled by position, so the order counts: the reference value (text67) comes before the
    // format (text65), unlike the order in read.
    AxisTickTexts ticks{Ard_text_of(c->text59), Ard_text_of(c->text60), Ard_text_of(c->text63), Ard_text_of(c->text64),
                        Ard_text_of(c->text67), Ard_text_of(c->text65), Ard_text_of(c->text114)};
    std::string list = Ard_text_of(c->scrolledText22);
    // The answer, not the toggle, decides which panel shows; the two calls to map below get
    // opposite values, so exactly one is mapped.
    const bool free_panel = Free_Xlabels_text(AXIS_TYPE, state(c->toggleButton33) ? 1 : 0, list, ticks);
    Ard_set_text(c->scrolledText22, list);
    map(c->bulletinBoard29, !free_panel);
    map(c->bulletinBoard15, free_panel);
}

// Hands over the present title and format alone; the other editors are overwritten with the
// defaults that come back. The formula group is written only when an X sampling is returned, so
// otherwise its texts survive.
void Plot_axis_default()
{
    ArdenoXAxisContext *c = shown();
    if (!c)
        return;
    AxisDefaultTexts t;
    t.title = Ard_text_of(c->text66);
    t.format = Ard_text_of(c->text65);
    Plot_axedefX2(AXIS_TYPE, t);
    Ard_set_text(c->text59, t.mini);
    Ard_set_text(c->text60, t.maxi);
    Ard_set_text(c->text63, t.label_step);
    Ard_set_text(c->text64, t.tick_step);
    Ard_set_text(c->text67, t.reference);
    Ard_set_text(c->text17, t.thickness);
    Ard_set_text(c->text22, t.rotation);
    Ard_set_text(c->text78, t.title_height);
    Ard_set_text(c->text83, t.label_height);
    Ard_set_text(c->text65, t.format);
    Ard_set_text(c->text66, t.title);
    if (!t.x_sampling.empty()) {   // only a formula axis without 3-D view
        Ard_set_text(c->text114, t.formula);
        Ard_set_text(c->text160, t.domain_min);
        Ard_set_text(c->text161, t.domain_max);
        Ard_set_text(c->text166, t.x_sampling);
        Ard_set_text(c->text170, t.y_sampling);
    }
}
