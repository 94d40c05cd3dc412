// The surface-geometry dialog: the size of the surface view's image, the
// X/Y ratio, the region distance factor, optional limits, nearest-pixel
// interpolation and the overlay menu of the current surface set. Its logic
// is surface/geometry_panel.h's; this file closes the dialog and copies
// between its widgets and geometry_panel. Widgets:
// create_Ardeno_surface_geometry.
#pragma once

struct _WidgetRec;

constexpr int ARD_DLG_GEOMETRY = 32;

struct ArdenoSurfaceGeometryContext {
    _WidgetRec *w[40];
};
extern ArdenoSurfaceGeometryContext *UxArdeno_surface_geometryContext;
enum SurfaceGeometryWidget {
    SG_TOP = 0,
    SG_LINES = 2,
    SG_COLUMNS = 3,
    SG_RATIO = 6,
    SG_DISTANCE = 8,
    SG_APPLY = 10,
    SG_XMIN = 11,
    SG_XMAX = 12,
    SG_YMIN = 15,
    SG_YMAX = 16,
    SG_ZMIN = 19,
    SG_ZMAX = 20,
    SG_CLOSE = 24,
    SG_CONTOUR_PANEL = 25,
    SG_NEAREST = 26,
    SG_OBJECT_PANE = 27,
    SG_OBJECT_TITLE = 28,   // "Add  object (Surface, Region, Dots, Triangles)"
    SG_OBJECT_MENU = 38,
    SG_PERSPECTIVE = 39
};
_WidgetRec *create_Ardeno_surface_geometry();

// "Apply": the widgets into geometry_panel, then the geometry Apply with
// the button painted busy meanwhile.
void Ard_surface_geometry_apply();
// "Close": the dialog goes down with the contour dialog and the surface
// view.
void Plot_surfgeomclose();
// The dialog's destroy handler: its created and shown flags are cleared,
// the contour dialog and the surface view close.
void Plot_contourgeomdestroy();
// The object menu's items (kinds of Plot_Plotaddings); the menu is painted
// busy meanwhile and shows its title item again afterwards.
void Ard_object_menu_item(int kind);
// Opens the dialog with open 1 (the first time its Z fields read-only and
// its object menu on its title item); then it shows geometry_panel's
// fields and its nearest-pixel choice.
void Ard_geometry_dialog_refresh(int open);
// The shown dialog shows geometry_panel's fields (shell_hooks).
void Ard_geometry_fields_show();
// A build of the surface view for its window made an image of columns x
// lines: the shown dialog's "Columns" and "Lines" fields (and their texts
// in geometry_panel) say so; its other fields are left as they are.
void Ard_geometry_size_fields_show(int columns, int lines);
