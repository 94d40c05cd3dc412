// The two colour-scale editors of a plot window: "Build a colorscale with
// boxes..." (Ardeno_color_scale_edit, the boxed scale) and "Add labels to
// the linear colorscale..." (Ardeno_color_scale_label, the bar). Their
// logic is surface/color_scale_editor.h's; this file opens and closes the
// dialogs and copies between their widgets and the field records.
// Widgets: create_Ardeno_color_scale_edit, create_Ardeno_color_scale_label.
#pragma once

struct _WidgetRec;

constexpr int ARD_DLG_SCALE_LABEL = 36;
constexpr int ARD_DLG_SCALE_EDIT = 37;

// Both dialogs hold 31 widgets in creation order.
struct ArdenoColorScaleEditContext {
    _WidgetRec *w[31];
};
struct ArdenoColorScaleLabelContext {
    _WidgetRec *w[31];
};
extern ArdenoColorScaleEditContext *UxArdeno_color_scale_editContext;
extern ArdenoColorScaleLabelContext *UxArdeno_color_scale_labelContext;

// Positions of the boxed scale's editor.
enum ColorScaleEditWidget {
    CSE_TOP = 0,
    CSE_APPLY = 1,
    CSE_CLOSE = 2,
    CSE_CAPTION = 3,
    CSE_LIST = 5,
    CSE_HEIGHT = 6,
    CSE_FORMAT = 7,
    CSE_PANE = 10,
    CSE_FIRST_COLOUR = 11,   // 14 colour items
    CSE_COLOUR_MENU = 25,
    CSE_SIDE = 27,
    CSE_REDRAW = 29,
    CSE_NO_TICKS = 30
};
// Positions of the bar's label editor.
enum ColorScaleLabelWidget {
    CSL_TOP = 0,
    CSL_APPLY = 1,
    CSL_CLOSE = 2,
    CSL_HEIGHT = 3,
    CSL_FORMAT = 4,
    CSL_CAPTION = 7,
    CSL_LIST = 9,
    CSL_PANE = 10,
    CSL_FIRST_COLOUR = 11,
    CSL_COLOUR_MENU = 25,
    CSL_SIDE = 27,
    CSL_REDRAW = 29,
    CSL_NO_TICKS = 30
};

// The colour items of both dialogs, in menu order, and their menu codes.
inline constexpr const char *kScaleColourItems[14] = {"Red           ", "Blue",   "Magenta", "White", "Black",
                                                      "Green",          "Forest", "Sienna",  "Yellow", "Coral",
                                                      "Violet",         "Plum",   "Cyan",    "Turquoise"};
inline constexpr int kScaleColourCodes[14] = {1, 2, 3, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

_WidgetRec *create_Ardeno_color_scale_edit();
_WidgetRec *create_Ardeno_color_scale_label();

// Menu entries (the plot window's drawing area): the window becomes
// current and the editor opens on it.
void Plot_creaColorScaleBox(_WidgetRec *drawing_area);
void color_scale_labelR(_WidgetRec *drawing_area);
// Opens the bar's editor on the current window.
void color_scale_label();

// The option menu shows the item of a stored colour (0..12, 16 White);
// another value leaves it as it is.
void Set_colorflagmenu51(int colour);
void Set_colorflagmenu48(int colour);

// Buttons: the widgets are read into the field record first.
void Ard_colled_apply();
void Ard_colled_redraw();
void Plot_quitcolled();
void Plot_compcolleddestroy();
void Ard_collab_apply();
void Ard_collab_redraw();
void Plot_quitcollab();
void Plot_compcollabdestroy();

// The boxed scale's (box 1) or the bar's (0) editor, when shown, shows its
// field record (shell_hooks).
void Ard_scale_editor_show(int box);
