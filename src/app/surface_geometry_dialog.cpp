// The surface-geometry dialog's handlers (see surface_geometry_dialog.h).
#include "app/surface_geometry_dialog.h"

#include "app/dialog_runtime.h"
#include "app/surface_view_window.h"
#include "app/widget_utils.h"
#include "draw/screen.h"
#include "model/surface_sets.h"
#include "surface/contour_panel.h"
#include "surface/geometry_panel.h"

#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <string>

// Copies the surface-geometry settings between the dialog's widgets and geometry_panel, which
// holds them as texts. Refresh goes from the record to the widgets; Apply goes the other way and
// then runs Plot_surfinterapply. Both directions walk the table kFields. Without a display the
// widget steps are skipped and the record alone is used. Closing or destroying the dialog also
// takes down the contour dialog and the surface view.
ArdenoSurfaceGeometryContext *UxArdeno_surface_geometryContext;

namespace {

Widget word(int i) { return UxArdeno_surface_geometryContext ? UxArdeno_surface_geometryContext->w[i] : nullptr; }

bool on_screen()
{
    return display && Ard_dialog_shown(ARD_DLG_GEOMETRY) && UxArdeno_surface_geometryContext;
}

// The text fields and the record's strings, in pairs.
struct FieldOf {
    int position;
    // A pointer to member, so one table row serves both reading and writing; a new text field
    // needs just a new row in kFields.
    std::string GeometryPanel::*text;
};
constexpr FieldOf kFields[] = {
    {SG_LINES, &GeometryPanel::lines}, {SG_COLUMNS, &GeometryPanel::columns}, {SG_RATIO, &GeometryPanel::ratio},
    {SG_DISTANCE, &GeometryPanel::distance}, {SG_XMIN, &GeometryPanel::xmin}, {SG_XMAX, &GeometryPanel::xmax},
    {SG_YMIN, &GeometryPanel::ymin}, {SG_YMAX, &GeometryPanel::ymax}, {SG_ZMIN, &GeometryPanel::zmin},
    {SG_ZMAX, &GeometryPanel::zmax}};

}  // namespace

void Ard_geometry_fields_show()
{
    if (!on_screen())
        return;
    for (const FieldOf &f : kFields)
        Ard_set_text(word(f.position), geometry_panel.*f.text);
}

// Touches just these two fields, so entries the user is still typing elsewhere survive a build.
// With the dialog hidden, the record stays unchanged as well.
void Ard_geometry_size_fields_show(int columns, int lines)
{
    if (!on_screen())
        return;
    geometry_panel.columns = std::to_string(columns);
    geometry_panel.lines = std::to_string(lines);
    Ard_set_text(word(SG_COLUMNS), geometry_panel.columns);
    Ard_set_text(word(SG_LINES), geometry_panel.lines);
}

void Ard_geometry_dialog_refresh(int open)
{
    if (open) {
        // Asked before the opening, because the one-time widget settings below depend on whether
        // the dialog existed until now.
        const bool first = !W_plotstate[ARD_DLG_GEOMETRY].created;
        // Set ahead of the display test, so the record counts as shown even when there are no
        // widgets.
        geometry_panel.shown = true;
        if (!display)
            return;
        Ard_dialog_open(ARD_DLG_GEOMETRY, create_Ardeno_surface_geometry);
        if (first) {
            XtVaSetValues(word(SG_ZMIN), XmNeditable, False, nullptr);
            XtVaSetValues(word(SG_ZMAX), XmNeditable, False, nullptr);
            XtVaSetValues(word(SG_OBJECT_MENU), XmNmenuHistory, word(SG_OBJECT_TITLE), nullptr);
        }
    }
    if (!on_screen())
        return;
    Ard_geometry_fields_show();
    // The last False keeps the toggle from calling its value-changed callbacks for a change made
    // by the program.
    XmToggleButtonSetState(word(SG_NEAREST), geometry_panel.nearest ? True : False, False);
}

// Stores the texts as typed, without checking them here. When the dialog is not on screen, the
// settings already in geometry_panel are applied.
void Ard_surface_geometry_apply()
{
    if (on_screen()) {
        for (const FieldOf &f : kFields)
            geometry_panel.*f.text = Ard_text_of(word(f.position));
        geometry_panel.nearest = XmToggleButtonGetState(word(SG_NEAREST));
        set_red_button(word(SG_APPLY), 7, 1);
    }
    Plot_surfinterapply();
    // Asked again instead of remembered, since the button may be painted just if the dialog is
    // still up after the apply.
    if (on_screen())
        set_red_button(word(SG_APPLY), 7, 0);
}

void Plot_surfgeomclose()
{
    Ard_dialog_close(ARD_DLG_GEOMETRY);
    geometry_panel.shown = false;
    Plot_contourexit();
    Plot_closesurfaceview();
}

// Does the same as closing, except that the widgets are already going away, so the dialog is
// marked destroyed rather than popped down.
void Plot_contourgeomdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_GEOMETRY);
    geometry_panel.shown = false;
    Plot_contourexit();
    Plot_closesurfaceview();
}

void Ard_object_menu_item(int kind)
{
    Widget menu = word(SG_OBJECT_MENU);
    // Decided once, so the menu is restored exactly when it was painted busy; the overlay itself
    // is added even without a menu.
    const bool busy = display && menu;
    if (busy)
        set_red_button(menu, 20, 1);
    Plot_Plotaddings(kind);
    if (busy) {
        XtVaSetValues(menu, XmNmenuHistory, word(SG_OBJECT_TITLE), nullptr);
        set_red_button(menu, 20, 0);
    }
}
