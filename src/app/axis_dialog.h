// The axis dialog (dialog state 4): opening on a plot window, switching
// axis, the handlers of its controls and the refreshes other parts of the
// program call when they change an axis behind its back. Each handler hands
// the dialog's texts and states to the logic of src/axes/ and shows what it
// answers.
#pragma once

// Plot_axesettingsensitive, which the server or the programs call too, is in
// app/shell_calls.h.
#include "app/shell_calls.h"

struct _WidgetRec;

inline constexpr int ARD_DLG_AXIS = 4;

// "Axis setting..." and the click on an axis: makes the window current
// (when given) and, when it holds a curve or an image, opens the dialog
// for AXIS_TYPE.
void Plot_axesettingX(_WidgetRec *drawing_area);
// Selects the axis the dialog edits next (0 X, 1 Y, 2 Z); returns it.
int Plot_gridaxixblind(int axis);
// The axis menu: applies the fields to the axis being left (no redraw),
// then shows axis n.
void Plot_gridaxix(int axis);
void Plot_axesapplyX();
void Plot_axesexitX();
void Plot_destroyaxesX();

// Refreshes of the shown dialog (nothing while it is not shown): the
// limit editors, the domain editors, the scale menu.
void Plot_setaxes();
void Plot_set_domain();
void Plot_widget_axis_all();
// The grid menu from the window's grid word of the axis edited, and the
// "No label" toggle when the axis edited is `axis` (0 X, 1 Y).
void Plot_axis_show_grid();
void Plot_axis_show_nolabel(int axis);

// Handlers of the controls that act at once.
void Plot_axis_scale(int item);   // 0 linear, 1 log, 2 time, 3 degrees, 4 formula
void Plot_axis_grid(int item);    // 0 "Std grid", 1 "Light grid", 2 "No grid"
void Plot_axis_colour(int code);  // 1 "Red" .. 5 "Green"
void Plot_axis_unpad();
void Plot_axis_nolabel();
void Plot_axis_noaxis();
void Free_Xlabels_toggle();
void Plot_axis_default();

// Widget handles of one axis dialog, in creation order.
struct ArdenoXAxisContext {
    _WidgetRec *Ardeno_X_axis;      // 0 top board
    _WidgetRec *bulletinBoard29;    // 1 tick panel
    _WidgetRec *text59;             // 2 Mini
    _WidgetRec *text60;             // 3 Maxi
    _WidgetRec *text63;             // 4 label step
    _WidgetRec *text64;             // 5 tick step
    _WidgetRec *text65;             // 6 label format
    _WidgetRec *label94;            // 7
    _WidgetRec *label95;            // 8
    _WidgetRec *label96;            // 9 label-step caption
    _WidgetRec *label97;            // 10
    _WidgetRec *label98;            // 11
    _WidgetRec *label99;            // 12
    _WidgetRec *pushButton70;       // 13 Default
    _WidgetRec *text66;             // 14 title
    _WidgetRec *text67;             // 15 reference value
    _WidgetRec *label100;           // 16
    _WidgetRec *text78;             // 17 title height
    _WidgetRec *label68;            // 18
    _WidgetRec *text83;             // 19 label height
    _WidgetRec *label118;           // 20
    _WidgetRec *text22;             // 21 label rotation
    _WidgetRec *label34;            // 22
    _WidgetRec *pushButton71;       // 23 Apply
    _WidgetRec *toggleButton32;     // 24 Scale to frame
    _WidgetRec *pushButton72;       // 25 Close
    _WidgetRec *menu10_p6;          // 26 scale pane
    _WidgetRec *menu10_p1_b18;      // 27 Apply linear scale
    _WidgetRec *menu10_p1_b19;      // 28 Apply logarithmics
    _WidgetRec *menu10_p6_b4;       // 29 Apply time scale
    _WidgetRec *menu10_p6_b5;       // 30 Apply degrees scale
    _WidgetRec *menu10_p1_b20;      // 31 User formula
    _WidgetRec *menu22;             // 32 scale option menu
    _WidgetRec *menu10_p9;          // 33 grid pane
    _WidgetRec *menu10_p1_b27;      // 34 Std grid
    _WidgetRec *menu10_p1_b28;      // 35 Light grid
    _WidgetRec *menu10_p7_b1;       // 36 No grid
    _WidgetRec *menu27;             // 37 grid option menu
    _WidgetRec *bulletinBoard56;    // 38 formula panel
    _WidgetRec *text114;            // 39 formula
    _WidgetRec *text160;            // 40 domain minimum
    _WidgetRec *text161;            // 41 domain maximum
    _WidgetRec *label248;           // 42
    _WidgetRec *bulletinBoard60;    // 43 surface-sampling panel
    _WidgetRec *label93;            // 44
    _WidgetRec *text170;            // 45 Y factor
    _WidgetRec *label254;           // 46
    _WidgetRec *text166;            // 47 X factor
    _WidgetRec *label255;           // 48
    _WidgetRec *toggleButton30;     // 49 No label
    _WidgetRec *menu10_p18;         // 50 axis pane
    _WidgetRec *menu10_p1_b44;      // 51 .... X axis ....
    _WidgetRec *menu10_p18_b4;      // 52 .... Y axis ....
    _WidgetRec *menu10_p18_b5;      // 53 .... Z axis ....
    _WidgetRec *menu55;             // 54 axis option menu
    _WidgetRec *text17;             // 55 thickness
    _WidgetRec *label29;            // 56
    _WidgetRec *menu6_p12;          // 57 colour pane
    _WidgetRec *menu6_p1_b109;      // 58 Red
    _WidgetRec *menu6_p1_b110;      // 59 Blue
    _WidgetRec *menu6_p1_b111;      // 60 Magenta
    _WidgetRec *menu6_p1_b112;      // 61 Black
    _WidgetRec *menu6_p1_b113;      // 62 Green
    _WidgetRec *menu30;             // 63 colour option menu
    _WidgetRec *toggleButton28;     // 64 No axis
    _WidgetRec *toggleButton33;     // 65 Free labels
    _WidgetRec *bulletinBoard15;    // 66 free-label panel
    _WidgetRec *label33;            // 67
    _WidgetRec *scrolledWindow29;   // 68
    _WidgetRec *scrolledText22;     // 69 free-label list
};
extern ArdenoXAxisContext *UxArdeno_X_axisContext;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_X_axis();
