// The contour dialog (dialog state 24): opening it from the plot window's
// menu and from the surface-geometry dialog, closing and destroying it, and
// the handlers its builder (create_Ardeno_contour) wires to its buttons and
// menus. Each handler copies the dialog's fields into contour_panel
// (surface/contour_panel.h), runs the logic there and shows the record
// again.
#pragma once

struct _WidgetRec;

// The dialog's 97 widget handles in creation order.
inline constexpr int ARD_CONTOUR_WIDGETS = 97;
struct ArdenoContourContext {
    _WidgetRec *w[ARD_CONTOUR_WIDGETS];
};
extern ArdenoContourContext *UxArdeno_contourContext;

// Positions the handlers read or show.
enum ContourWidget {
    CT_TOP = 0,
    CT_APPLY = 1,
    CT_CLOSE = 2,
    CT_SET_PANEL = 3,
    CT_SET_COUNTER = 4,
    CT_DELETE_SET = 5,
    CT_SET_LEFT = 6,
    CT_SET_RIGHT = 7,
    CT_LEVELS = 11,
    CT_ZMIN = 13,
    CT_ZMAX = 14,
    CT_INTERVALS = 17,
    CT_ZSTEP = 18,
    CT_ADD_APPLY = 21,
    CT_COLOUR_ITEMS = 26,   // 15 items
    CT_COLOUR_MENU = 41,
    CT_LINE_ITEMS = 43,     // 9 items
    CT_LINE_MENU = 52,
    CT_MARK_ITEMS = 54,     // 17 entries, 64 the "--Filled--" label
    CT_MARK_MENU = 71,
    CT_LABEL_ITEMS = 73,    // 3 items
    CT_LABEL_MENU = 76,
    CT_SELECTION_APPLY = 77,
    CT_SMOOTH_ITEMS = 79,   // 2 items
    CT_SMOOTH_MENU = 81,
    CT_WHITE_BACKGROUND = 84,
    CT_IDEAL_DISTANCE = 85,
    CT_SHOW_LABELS = 87,
    CT_LABEL_COLOUR_ITEMS = 89,   // 3 items
    CT_LABEL_COLOUR_MENU = 92,
    CT_FORMAT = 93,
    CT_SIZE = 95,
};

_WidgetRec *create_Ardeno_contour();

// "Contours..." of the plot window's menu, and the end of a surface read:
// opens the surface-geometry dialog, then the contour dialog when the
// current set has levels, else the surface view.
void Iso_Contour_create();
// "Show contour panel": opens the contour dialog on the current set.
void Plot_surfintercontpanel();
// The dialog's destroy handler: the next opening builds it again.
void Plot_contourdestroy();
// The shell's side of Plot_contourexit and Ard_open_contour_dialogs
// (surface/contour_panel.h), reached through shell_hooks.
void Ard_contour_dialog_close();
void Ard_contour_dialogs_open();
// The same after a saved plot was restored: the level text shows the
// current set's levels (Rebuild_isocontfromSave).
void Ard_contour_dialogs_reopen();

// Handlers of the dialog's buttons, toggles and menu items (codes as the
// items pass them).
void Ard_contour_apply();
void Ard_contour_add_levels();
void Ard_contour_restyle_selection();
void Ard_contour_next_set();
void Ard_contour_delete_set();
void Ard_contour_show_labels();
void Ard_contour_white_background();
