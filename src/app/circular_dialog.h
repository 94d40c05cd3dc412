// The circular-diagram dialog (dialog state 34): opening on the current
// window, its buttons, option menus and toggles, and the refresh of its
// fields. Each handler hands the dialog's texts and states to the polar
// logic of axes/circular_settings.h and shows what it answers; every action
// works on the window current at that moment.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_CIRCULAR = 34;

// "Add   Polar  Axis...": opens the dialog on the current window; the first
// pop-up after a build shows the window's option menus and toggles, every
// opening renews the text fields and list editors.
void Plot_circular_dia();
// Writes the current window's settings into the shown dialog's fields and
// list editors; nothing while it is not shown.
void Plot_refresh_cir();
void Plot_cirdia_draw();      // "Draw diagram"
void Plot_cirdia_default();   // "Default"
void Plot_cirdia_clear();     // "Clear diagram"
void Plot_cirdiaexit();       // "Close"
void Plot_destroycirdia();
// A toggle changed: 0 "Axis formula", 1 radial "No labels", 2 azimuthal
// "No labels", 3 "Upper view", 4 "Clock wise", 5 "Left side right"; its
// state is stored at once into the current window.
void Plot_circular_toggle(int which);
// The option menus show a stored value (no callback runs): grid style 0
// or 1; colour index 0..12 or 16 (White). Other values leave the menu.
void set_menu45(int grid);
void set_menu46(int colour);
void set_menu47(int colour);

// Widget handles of one circular-diagram dialog, in creation order.
struct ArdenoCircularDiagramContext {
    _WidgetRec *Ardeno_circular_diagram;   // 0 top board
    _WidgetRec *pushButton133;             // 1 Close
    _WidgetRec *pushButton132;             // 2 Draw diagram
    _WidgetRec *bulletinBoard54;           // 3 centre panel
    _WidgetRec *text178;                   // 4 centre X
    _WidgetRec *label272;                  // 5
    _WidgetRec *label276;                  // 6
    _WidgetRec *text179;                   // 7 centre Y
    _WidgetRec *label277;                  // 8
    _WidgetRec *text182;                   // 9 maximum radius
    _WidgetRec *label278;                  // 10
    _WidgetRec *pushButton135;             // 11 Default
    _WidgetRec *menu10_p14;                // 12 grid pane
    _WidgetRec *menu10_p1_b37;             // 13 Std grid
    _WidgetRec *menu10_p1_b38;             // 14 Light grid
    _WidgetRec *menu45;                    // 15 grid option menu
    _WidgetRec *toggleButton34;            // 16 Axis formula
    _WidgetRec *bulletinBoard67;           // 17 radial panel
    _WidgetRec *text183;                   // 18 delta theta
    _WidgetRec *label279;                  // 19
    _WidgetRec *label280;                  // 20
    _WidgetRec *text185;                   // 21 delta radius
    _WidgetRec *label282;                  // 22
    _WidgetRec *label281;                  // 23
    _WidgetRec *scrolledWindow22;          // 24
    _WidgetRec *scrolledText15;            // 25 theta list
    _WidgetRec *scrolledWindow23;          // 26
    _WidgetRec *scrolledText16;            // 27 radius list
    _WidgetRec *label283;                  // 28
    _WidgetRec *label286;                  // 29
    _WidgetRec *bulletinBoard70;           // 30 radial label panel
    _WidgetRec *label292;                  // 31
    _WidgetRec *label293;                  // 32
    _WidgetRec *toggleButton36;            // 33 radial No labels
    _WidgetRec *menu6_p7;                  // 34 radial colour pane
    _WidgetRec *colour_r[14];              // 35..48 radial colour items
    _WidgetRec *menu46;                    // 49 radial colour option menu
    _WidgetRec *text184;                   // 50 radial label step
    _WidgetRec *text188;                   // 51 radial label height
    _WidgetRec *label294;                  // 52
    _WidgetRec *text192;                   // 53 label position
    _WidgetRec *toggleButton39;            // 54 Upper view
    _WidgetRec *bulletinBoard68;           // 55 azimuthal panel
    _WidgetRec *text187;                   // 56 delta phi
    _WidgetRec *label288;                  // 57
    _WidgetRec *label289;                  // 58
    _WidgetRec *label287;                  // 59
    _WidgetRec *scrolledWindow24;          // 60
    _WidgetRec *scrolledText17;            // 61 phi list
    _WidgetRec *bulletinBoard69;           // 62 azimuthal label panel
    _WidgetRec *toggleButton37;            // 63 azimuthal No labels
    _WidgetRec *menu6_p8;                  // 64 azimuthal colour pane
    _WidgetRec *colour_az[14];             // 65..78 azimuthal colour items
    _WidgetRec *menu47;                    // 79 azimuthal colour option menu
    _WidgetRec *text186;                   // 80 azimuthal label step
    _WidgetRec *label290;                  // 81
    _WidgetRec *text190;                   // 82 azimuthal label height
    _WidgetRec *label291;                  // 83
    _WidgetRec *toggleButton40;            // 84 Clock wise
    _WidgetRec *toggleButton43;            // 85 Left side right
    _WidgetRec *pushButton134;             // 86 Clear diagram
};
extern ArdenoCircularDiagramContext *UxArdeno_circular_diagramContext;

// The colour items' codes, in menu order ("Red" .. "Turquoise", "White"
// fourth).
inline constexpr int kCircularColourCodes[14] = {1, 2, 3, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_circular_diagram();
