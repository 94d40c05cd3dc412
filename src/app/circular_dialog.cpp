// The widget side of the circular-diagram dialog: its fields and editors go
// to the polar logic as CircularTexts, and what it answers is set back into
// them; option menus and toggles store into the current window at once.
#include "app/circular_dialog.h"

#include "app/dialog_runtime.h"
#include "app/widget_utils.h"
#include "axes/circular_settings.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

// Connects the circular-diagram dialog to the polar settings of the current window. Texts travel
// as one CircularTexts record: read collects it, the polar logic works on it and show writes it
// back, while toggles pass their state on directly. Opening sets the menus and toggles from the
// window just once after each build, then refreshes the texts every time. The menu setters work
// through the file's dialog pointer, so it must be set before they are called.
ArdenoCircularDiagramContext *UxArdeno_circular_diagramContext;

namespace {

// The one circular-diagram dialog, from its creation to its destruction.
ArdenoCircularDiagramContext *dialog;

ArdenoCircularDiagramContext *shown() { return Ard_dialog_shown(ARD_DLG_CIRCULAR) ? dialog : nullptr; }

bool state(Widget w) { return XmToggleButtonGetState(w) == True; }
void set_state(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, False); }

// The widget numbers do not follow the fields: text184 is the radius step, while text185 is the
// radius spacing. Keep the pairs equal to those in show, or a text returns to the wrong editor.
CircularTexts read(const ArdenoCircularDiagramContext *c)
{
    CircularTexts t;
    t.center_x = Ard_text_of(c->text178);
    t.center_y = Ard_text_of(c->text179);
    t.radius = Ard_text_of(c->text182);
    t.delta_theta = Ard_text_of(c->text183);
    t.delta_radius = Ard_text_of(c->text185);
    t.delta_phi = Ard_text_of(c->text187);
    t.step_r = Ard_text_of(c->text184);
    t.step_az = Ard_text_of(c->text186);
    t.height_r = Ard_text_of(c->text188);
    t.height_az = Ard_text_of(c->text190);
    t.label_pos = Ard_text_of(c->text192);
    t.theta_list = Ard_text_of(c->scrolledText15);
    t.radius_list = Ard_text_of(c->scrolledText16);
    t.phi_list = Ard_text_of(c->scrolledText17);
    return t;
}

void show(ArdenoCircularDiagramContext *c, const CircularTexts &t)
{
    Ard_set_text(c->text178, t.center_x);
    Ard_set_text(c->text179, t.center_y);
    Ard_set_text(c->text182, t.radius);
    Ard_set_text(c->text183, t.delta_theta);
    Ard_set_text(c->text185, t.delta_radius);
    Ard_set_text(c->text187, t.delta_phi);
    Ard_set_text(c->text184, t.step_r);
    Ard_set_text(c->text186, t.step_az);
    Ard_set_text(c->text188, t.height_r);
    Ard_set_text(c->text190, t.height_az);
    Ard_set_text(c->text192, t.label_pos);
    Ard_set_text(c->scrolledText15, t.theta_list);
    Ard_set_text(c->scrolledText16, t.radius_list);
    Ard_set_text(c->scrolledText17, t.phi_list);
}

// The item of a colour index (code - 1): 0..12 and 16 (White); null for
// any other index, which leaves the menu as it is.
Widget colour_item(Widget const *items, int index)
{
    // Compares codes, not positions: index 0 looks for code 1 and index 16 for code 17. The items
    // must therefore stand in the order of kCircularColourCodes, 14 of each.
    for (int i = 0; i < 14; ++i)
        if (kCircularColourCodes[i] == index + 1)
            return items[i];
    return nullptr;
}

// A null item, as colour_item gives for an unknown colour, keeps the current choice.
void set_history(Widget menu, Widget item)
{
    if (item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

// What the first pop-up after a build shows of the window: list editors
// that wrap and scroll vertically, the option menus and the toggles.
void first_showing(ArdenoCircularDiagramContext *c)
{
    for (Widget t : {c->scrolledText15, c->scrolledText16, c->scrolledText17})
        XtVaSetValues(t, XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, XmNscrollVertical, True,
                      XmNscrollHorizontal, False, XmNwordWrap, True, XmNautoShowCursorPosition, True, nullptr);
    const PolarSettings &p = GRWIN->polar;
    set_menu45(p.grid);
    set_menu46(p.color_r);
    set_menu47(p.color_az);
    set_state(c->toggleButton34, p.follow_axes != 0);
    set_state(c->toggleButton36, p.no_label_r != 0);
    set_state(c->toggleButton37, p.no_label_az != 0);
    set_state(c->toggleButton39, p.upper_view != 0);
    // One number holds two switches: its lowest bit and its tens. 10 gives off and on, 11 gives
    // both on; adding 10 leaves the lowest bit alone, so they do not disturb each other.
    set_state(c->toggleButton40, (p.orientation & 1) != 0);
    set_state(c->toggleButton43, p.orientation / 10 != 0);
}

}  // namespace

void Plot_circular_dia()
{
    // Sampled before the opening, which may build the dialog; true means that this call has to set
    // up the new widgets.
    const bool built = W_plotstate[ARD_DLG_CIRCULAR].created == 0;
    xplot_init_empty_window(windownum);
    Ard_dialog_open(ARD_DLG_CIRCULAR, create_Ardeno_circular_diagram);
    // Needed before first_showing, whose menu setters do nothing while dialog is null.
    dialog = UxArdeno_circular_diagramContext;
    if (built)
        first_showing(dialog);
    Plot_refresh_cir();
}

// Starts from an empty record instead of the editors, so text typed but not yet drawn is replaced
// by what the polar logic fills in.
void Plot_refresh_cir()
{
    if (ArdenoCircularDiagramContext *c = shown()) {
        CircularTexts t;
        Plot_refresh_cir(t);
        show(c, t);
    }
}

void Plot_cirdia_draw()
{
    if (ArdenoCircularDiagramContext *c = shown()) {
        CircularTexts t = read(c);
        // On a false answer the editors are left exactly as typed.
        if (Plot_applycirdia(t))
            show(c, t);
    }
}

// Unlike drawing, this shows the record whatever happens, since the call returns no verdict.
void Plot_cirdia_default()
{
    if (ArdenoCircularDiagramContext *c = shown()) {
        CircularTexts t = read(c);
        Plot_applycirdiadef(t);
        show(c, t);
    }
}

void Plot_cirdia_clear() { Plot_clearcirdia(); }

void Plot_cirdiaexit() { Ard_dialog_close(ARD_DLG_CIRCULAR); }

void Plot_destroycirdia()
{
    dialog = nullptr;
    UxArdeno_circular_diagramContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_CIRCULAR);
}

// Tests the context pointer and not shown(), so it works from the moment the context exists, even
// if the dialog is not marked as shown. An unknown number does nothing.
void Plot_circular_toggle(int which)
{
    const ArdenoCircularDiagramContext *c = UxArdeno_circular_diagramContext;
    if (!c)
        return;
    switch (which) {
    case 0: Plot_axisforir(state(c->toggleButton34)); break;
    case 1: Plot_nolabcirzen(state(c->toggleButton36)); break;
    case 2: Plot_nolabcirazi(state(c->toggleButton37)); break;
    case 3: Plot_nolabcirzenupv(state(c->toggleButton39)); break;
    case 4: Plot_nolabcirazicw(state(c->toggleButton40)); break;
    case 5: Plot_leftsideright(state(c->toggleButton43)); break;
    default: break;
    }
}

// A grid value other than 0 or 1 leaves the menu unchanged. Setting the history runs no item
// callback, so nothing is stored back into the window.
void set_menu45(int grid)
{
    if (dialog && (grid == 0 || grid == 1))
        set_history(dialog->menu45, grid == 0 ? dialog->menu10_p1_b37 : dialog->menu10_p1_b38);
}

// Takes the colour index as the window stores it, one less than the menu code; set_menu47 does the
// same for the azimuth colour.
void set_menu46(int colour)
{
    if (dialog)
        set_history(dialog->menu46, colour_item(dialog->colour_r, colour));
}

void set_menu47(int colour)
{
    if (dialog)
        set_history(dialog->menu47, colour_item(dialog->colour_az, colour));
}
