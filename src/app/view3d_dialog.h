// The 3-D view dialog: the angles, ground level, shift, stretch, grid and
// extras of the current plot window's 3-D view, a preview of it in the
// dialog's own drawing area, and Apply into the window. The rules are
// view3d/dialog3d.h's; this file owns the handlers and the preview
// picture. Widgets: create_Ardeno_3D_view.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_VIEW3D = 38;

struct ArdenoThreeDViewContext {
    _WidgetRec *w[59];
};
extern ArdenoThreeDViewContext *UxArdeno_3D_viewContext;

// Positions of the widgets the handlers use.
enum ThreeDViewWidget {
    V3_TOP = 0,
    V3_CLOSE = 1,
    V3_APPLY = 2,
    V3_PANEL = 3,
    V3_UP_DOWN = 4,
    V3_RIGHT_LEFT = 5,
    V3_SHOW = 8,
    V3_GROUND = 9,
    V3_VALUE_LOW = 10,
    V3_VALUE_HIGH = 11,
    V3_ADD_PANE = 14,
    V3_ADD_FIRST = 15,     // the Add menu's entries: 15 .. 30
    V3_ADD_MENU = 31,
    V3_ADDINGS = 32,
    V3_GRID_BOX = 33,
    V3_GRID_SIZE = 34,
    V3_THICKNESS = 35,
    V3_COLOUR_PANE = 36,
    V3_COLOUR_FIRST = 37,  // the grid colour entries: 37 .. 50
    V3_COLOUR_MENU = 51,
    V3_STRETCH_BAR = 56,
    V3_SHIFT_BAR = 57,
    V3_PREVIEW = 58
};
_WidgetRec *create_Ardeno_3D_view();

// "Close" and the destroy callback.
void Ardeno_3Dexit();
void Ardeno_destroys3d();
// "Apply to main window" and "Show 3D", each refused while either runs.
void Ardeno_apply_3D();
void Ardeno_apply_3DDOIT();
void Ardeno_show3D();
void Ardeno_show3DDOIT();
// The Add menu (codes of dialog3d_addings) and the grid colour menu (the
// program-wide colour code).
void Plot_3Daddings(int code);
void Plot_colorcurve3D(int code);
// The stretch and shift bars, on every drag step and value change.
void Ardeno_3Dup();
void Ardeno_3Ddown();
// The preview area's exposure and resize.
void stretch_3D_expose();
void stretch_3D_resize();
// The fields into the working settings, and the settings into the fields.
void Get_Rot();
void set_parameters();
void set_parameters2();
void set_parameters3();
// Selects the colour menu's entry of a grid colour (none: unchanged).
void widget_menu20(int grid_colour);
