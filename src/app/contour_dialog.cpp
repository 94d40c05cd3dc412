// The contour dialog's opening, closing and handlers (see contour_dialog.h).
#include "app/contour_dialog.h"

#include "app/dialog_runtime.h"
#include "app/surface_geometry_dialog.h"
#include "app/surface_view_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/geometry_panel.h"
#include "surface/level_lists.h"
#include "surface/surface_view.h"

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

// Opens and closes the contour dialog and carries values between its widgets and contour_panel,
// the record the drawing logic works on. A handler takes the fields into the record, runs the
// logic, then shows the record again, so the logic itself needs no widgets. The opening functions
// also fill the record from the current set and plot window before showing it. The current set is
// the global setpointer, which is checked against ARD_MAXSETS before it indexes the set arrays
// here. While Plot_contourapply_run is set, handlers that could disturb a running apply leave the
// record and the fields alone.
ArdenoContourContext *UxArdeno_contourContext = nullptr;

namespace {

Widget W(int pos)
{
    // Null without a dialog or for a position outside the record, so most callers test the result
    // and simply skip a missing widget.
    if (!UxArdeno_contourContext || pos < 0 || pos >= ARD_CONTOUR_WIDGETS)
        return nullptr;
    return UxArdeno_contourContext->w[pos];
}

// False until the first Ard_dialog_open has finished and again after a destroy. take_fields then
// does nothing, so missing widgets cannot overwrite contour_panel with empty texts.
bool built() { return W_plotstate[ARD_DLG_CONTOUR].created && UxArdeno_contourContext; }

std::string text_of(int pos) { return W(pos) ? Ard_text_of(W(pos)) : std::string(); }

// A field gets the record's text only when it differs (the insertion
// point of an unchanged field stays where the user left it).
void show_text(int pos, const std::string &value)
{
    if (W(pos) && Ard_text_of(W(pos)) != value)
        Ard_set_text(W(pos), value);
}

bool toggle_of(int pos) { return W(pos) && XmToggleButtonGetState(W(pos)); }

void show_toggle(int pos, bool on)
{
    // The last False keeps the toggle's value-changed callbacks from running: showing the record
    // must not act like a click by the user.
    if (W(pos))
        XmToggleButtonSetState(W(pos), on ? True : False, False);
}

void show_item(int menu, int item)
{
    if (W(menu) && W(item))
        XtVaSetValues(W(menu), XmNmenuHistory, W(item), nullptr);
}

// The dialog's fields into contour_panel.
void take_fields()
{
    if (!built())
        return;
    ContourPanel &p = contour_panel;
    p.levels = text_of(CT_LEVELS);
    p.zmin = text_of(CT_ZMIN);
    p.zmax = text_of(CT_ZMAX);
    p.intervals = text_of(CT_INTERVALS);
    p.zstep = text_of(CT_ZSTEP);
    p.ideal_distance = text_of(CT_IDEAL_DISTANCE);
    p.size = text_of(CT_SIZE);
    p.format = text_of(CT_FORMAT);
    p.show_labels = toggle_of(CT_SHOW_LABELS);
    p.white_background = toggle_of(CT_WHITE_BACKGROUND);
    // Cleared first, so that without a selection the record does not keep the one from an earlier
    // call.
    p.selection.clear();
    if (Widget t = W(CT_LEVELS)) {
        // Motif returns a newly allocated copy, or null when nothing is selected; the copy is
        // freed here once the record holds the text.
        if (char *s = XmTextGetSelection(t)) {
            p.selection = s;
            XtFree(s);
        }
    }
}

// contour_panel into the dialog's fields.
void show_fields()
{
    if (!built())
        return;
    const ContourPanel &p = contour_panel;
    show_text(CT_LEVELS, p.levels);
    show_text(CT_ZMIN, p.zmin);
    show_text(CT_ZMAX, p.zmax);
    show_text(CT_INTERVALS, p.intervals);
    show_text(CT_ZSTEP, p.zstep);
    show_text(CT_IDEAL_DISTANCE, p.ideal_distance);
    show_text(CT_SIZE, p.size);
    show_text(CT_FORMAT, p.format);
    show_toggle(CT_SHOW_LABELS, p.show_labels);
    show_toggle(CT_WHITE_BACKGROUND, p.white_background);
    // An empty counter leaves the label as it was.
    if (!p.set_counter.empty()) {
        // The counter's text ends in a line break, which a label would
        // draw as a glyph: it is shown without it.
        std::string counter = p.set_counter;
        while (!counter.empty() && (counter.back() == '\n' || counter.back() == '\r'))
            counter.pop_back();
        Set_label(W(CT_SET_COUNTER), counter.c_str());
    }
    // Unmapping hides the panel but keeps it managed, so its place in the layout stays reserved.
    if (W(CT_SET_PANEL))
        XtSetMappedWhenManaged(W(CT_SET_PANEL), p.set_panel_mapped ? True : False);
}

// The four style menus show the items Set_colorflag … Set_labflag chose.
void show_style_menus()
{
    show_item(CT_COLOUR_MENU, CT_COLOUR_ITEMS + contour_menu_shown[0]);
    show_item(CT_LINE_MENU, CT_LINE_ITEMS + contour_menu_shown[1]);
    show_item(CT_MARK_MENU, CT_MARK_ITEMS + contour_menu_shown[2]);
    show_item(CT_LABEL_MENU, CT_LABEL_ITEMS + contour_menu_shown[3]);
}

// Runs a handler of the panel between taking and showing the fields.
template <class Handler>
void with_fields(Handler &&handler)
{
    // The order matters: the handler must see what the user has just typed, and showing the record
    // first would overwrite it.
    take_fields();
    handler();
    show_fields();
}

std::string g_text(double v)
{
    // %g gives at most six significant digits and drops trailing zeros: 2.0 becomes "2", 0.25
    // stays "0.25".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The surface-geometry dialog's fields after Plot_loadtext126.
void show_geometry() { Ard_geometry_dialog_refresh(0); }

}  // namespace

void Iso_Contour_create()
{
    if (get_contsetnb() == 0) {
        Plot_message("Empty set. Read a new set!");
        return;
    }
    const bool first = W_plotstate[ARD_DLG_GEOMETRY].created == 0;
    Ard_geometry_dialog_refresh(1);
    if (first)
        SMOOTH = 0;
    Plot_loadtext126();
    const int s = setpointer;
    // Without a valid current set the geometry fields are still shown, but nothing below may index
    // the set arrays.
    if (s < 0 || s >= ARD_MAXSETS) {
        show_geometry();
        return;
    }
    geometry_panel.nearest = NEAR_PIXEL[s] != 0;
    show_geometry();
    // Plot_surfintercontpanel ends by showing the surface view of a set in use, so the view is
    // asked for here only when the set has no levels.
    if (Gfx[s].nlevels != 0)
        Plot_surfintercontpanel();
    else if (Tria[s].in_use)
        surface_view();
}

void Plot_surfintercontpanel()
{
    if (get_contsetnb() == 0) {
        Plot_message("Empty set. Read a new set!");
        return;
    }
    // Must be read before Ard_dialog_open, which sets created to 1.
    const bool first = W_plotstate[ARD_DLG_CONTOUR].created == 0;
    // Keeps what was typed in a dialog that is already built; on the first opening it does
    // nothing.
    take_fields();
    Ard_dialog_open(ARD_DLG_CONTOUR, create_Ardeno_contour);
    if (setpointer < 0 || setpointer >= ARD_MAXSETS) {
        // No valid current set: the first one in use becomes current. If there is none, setpointer
        // stays out of range and the later checks on s skip the set's part.
        for (int s = 0; s < ARD_MAXSETS; ++s)
            if (Tria[s].in_use) {
                setpointer = s;
                break;
            }
    } else {
        int position = 1;
        // Counts the sets in use before the current one, so gaps in the numbering do not show.
        // With sets 0, 2 and 5 in use and 5 current, position is 3 and the text reads "Set no: 3
        // of 3".
        for (int s = 0; s < setpointer; ++s)
            position += Tria[s].in_use ? 1 : 0;
        char text[64];
        std::snprintf(text, sizeof text, "Set no:%2d of%2d\n", position, get_contsetnb());
        contour_panel.set_counter = text;
    }
    if (first && W(CT_LEVELS))
        XtVaSetValues(W(CT_LEVELS), XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, XmNscrollVertical, True,
                      XmNscrollHorizontal, False, XmNwordWrap, True, XmNcursorPositionVisible, True, nullptr);
    const int w = windownum;
    // Read only now, because the search above may have changed setpointer.
    const int s = setpointer;
    if (Ard_valid_window(w)) {
        const GraphWindow &g = GRAPH[w];
        // One number holds two settings: the units digit is the white background, the tens digit
        // the label colour from 1 to 3. For example 21 turns the background on and picks the
        // second colour item; a tens digit of 0 leaves the menu unchanged.
        contour_panel.white_background = g.clabel_background % 10 != 0;
        const int colour = g.clabel_background / 10 % 10;
        if (colour >= 1 && colour <= 3)
            show_item(CT_LABEL_COLOUR_MENU, CT_LABEL_COLOUR_ITEMS + colour - 1);
        contour_panel.show_labels = g.clabels_drawn != 0;
    }
    Plot_loadtext126();
    show_geometry();
    // A set that already has levels takes the other path from one without, for which fill_text11
    // is called.
    if (s >= 0 && s < ARD_MAXSETS && Gfx[s].nlevels != 0)
        Plot_loadtext();
    else
        fill_text11();
    if (Ard_valid_window(w))
        contour_panel.ideal_distance = g_text(GRAPH[w].clabel_scale);
    contour_panel.set_panel_mapped = get_contsetnb() > 0;
    if (s >= 0 && s < ARD_MAXSETS) {
        ContourSet &c = Gfx[s];
        // The set's own defaults get the same codes that are passed to the four Set_ functions
        // below; change both together.
        c.def_color = c.def_line = c.def_mark = 98;
        c.def_label = 99;
    }
    Set_colorflag(98);
    Set_lineflag(98);
    Set_markflag(98);
    Set_labflag(99);
    show_style_menus();
    if (Ard_valid_window(w)) {
        // A null format becomes an empty text, since a std::string must not be assigned a null
        // pointer.
        contour_panel.format = GRAPH[w].clabel_format ? GRAPH[w].clabel_format : "";
        contour_panel.size = g_text(GRAPH[w].clabel_height);
    }
    // The steps above changed mostly the record; this call brings it into the text fields and
    // toggles, so it has to follow them.
    show_fields();
    if (s >= 0 && s < ARD_MAXSETS && Tria[s].in_use)
        surface_view();
}

void Plot_contourdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_CONTOUR);
    // With the context null, W answers null for every position and built is false, so a late call
    // does not reach destroyed widgets.
    UxArdeno_contourContext = nullptr;
}

void Ard_contour_dialog_close()
{
    if (Ard_dialog_shown(ARD_DLG_CONTOUR))
        Ard_dialog_close(ARD_DLG_CONTOUR);
}

void Ard_contour_dialogs_open()
{
    Iso_Contour_create();
    // Iso_Contour_create may return without opening the contour dialog; take_fields and
    // show_fields then do nothing unless it was built before.
    take_fields();
    fill_text11();
    show_fields();
}

void Ard_contour_dialogs_reopen()
{
    Iso_Contour_create();
    take_fields();
    Plot_loadtext();
    show_fields();
}

void Ard_contour_apply()
{
    // Events can be dispatched while an apply runs, so a second click could arrive here; it is
    // dropped instead of starting a nested apply.
    if (Plot_contourapply_run)
        return;
    take_fields();
    set_red_button(W(CT_APPLY), 5, 1);
    Plot_contourapply();
    // The dialog may have been destroyed by an event dispatched meanwhile.
    if (built()) {
        show_fields();
        set_red_button(W(CT_APPLY), 5, 0);
    }
}

void Ard_contour_add_levels() { with_fields(Plot_contourapplyloop); }
void Ard_contour_restyle_selection() { with_fields(Plot_contourapplyselection); }
namespace {

// After the set arrows or "Delete set": the geometry fields and the
// surface view follow the new current set.
void show_new_set()
{
    show_geometry();
    // Read after the handler has run, so it is the set the handler left current.
    const int s = setpointer;
    if (s >= 0 && s < ARD_MAXSETS && Tria[s].in_use)
        surface_view();
}

}  // namespace

void Ard_contour_next_set()
{
    if (Plot_contourapply_run) {
        Plot_contnextset();   // refused with its message
        return;
    }
    with_fields(Plot_contnextset);
    show_new_set();
}

void Ard_contour_delete_set()
{
    // During an apply the handler is called without with_fields, so the record in use is not
    // refilled from the widgets.
    if (Plot_contourapply_run) {
        Plot_contdelset();
        return;
    }
    with_fields(Plot_contdelset);
    show_new_set();
}
void Ard_contour_show_labels() { with_fields(contour_draw_labels); }
void Ard_contour_white_background() { with_fields(contour_draw_labelsbackgr); }
