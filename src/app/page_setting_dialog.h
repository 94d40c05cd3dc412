// The page-setting dialog (dialog state 10): its opening from a plot
// window, closing and destruction, the paper menu, and the handlers its
// builder (src/dialogs/) wires to its callbacks. What the dialog does to
// pages, cells and lists is done without widgets in page/ on the record
// page_dialogs.setting: each handler copies the editors and toggles into
// the record, runs the operation, then shows the record.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_PAGE_SETTING = 10;
// Dialog states of the page-annotation dialog and of the page view.
inline constexpr int ARD_DLG_PAGE_ANNOTATION = 9;
inline constexpr int ARD_DLG_PAGE_VIEW = 26;

// The dialog's 74 widget handles, in creation order.
inline constexpr int ARD_PAGE_SETTING_WIDGETS = 74;
struct ArdenoPageSettingContext {
    _WidgetRec *w[ARD_PAGE_SETTING_WIDGETS];
};
extern ArdenoPageSettingContext *UxArdeno_page_settingContext;

enum PageSettingWidget {
    PS_TOP = 0,               // Ardeno_page_setting
    PS_PROJECT_AREA = 1,      // bulletinBoard24
    PS_PLOTS_WINDOW = 2,      // scrolledWindow5
    PS_PLOTS = 3,             // scrolledList3
    PS_CHOSEN_PLOT = 4,       // text34
    PS_CHOSEN_LABEL = 5,      // label62
    PS_PROJECTS_WINDOW = 6,   // scrolledWindow17
    PS_PROJECTS = 7,          // scrolledList5
    PS_PLOTS_TITLE = 8,       // label227
    PS_PROJECTS_TITLE = 9,    // label228
    PS_PREVIEW = 10,          // drawingArea7
    PS_RECORDING = 11,        // label79
    PS_MAIN_PROJECT = 12,     // label229
    PS_NEW_MAIN = 13,         // pushButton59
    PS_CELL_BOX = 14,         // bulletinBoard26
    PS_CELL_LABEL = 15,       // label90
    PS_DELETE_CELL = 16,      // pushButton65
    PS_CLEAR_CELLS = 17,      // pushButton63
    PS_CELL_LEFT = 18,        // arrowButton7
    PS_CELL_RIGHT = 19,       // arrowButton8
    PS_DESCRIPTION_BOX = 20,  // bulletinBoard25
    PS_X_START = 21,          // text55
    PS_Y_START = 22,          // text56
    PS_DESCRIPTION = 23,      // label81
    PS_X_START_LABEL = 24,    // label82
    PS_Y_START_LABEL = 25,    // label83
    PS_WIDTH = 26,            // text57
    PS_WIDTH_LABEL = 27,      // label84
    PS_HEIGHT = 28,           // text58
    PS_HEIGHT_LABEL = 29,     // label85
    PS_REPLACE_CELL = 30,     // pushButton61
    PS_CREATE_CELL = 31,      // pushButton37
    PS_CREATE_MOUSE = 32,     // pushButton121
    PS_ANNOTATION = 33,       // toggleButton20
    PS_CLOSE = 34,            // pushButton42
    PS_LINK_LABEL = 35,       // label54
    PS_PAGE_BOX = 36,         // bulletinBoard17
    PS_PAGE_LABEL = 37,       // label53
    PS_DELETE_PAGE = 38,      // pushButton39
    PS_DUPLICATE_PAGE = 39,   // pushButton60
    PS_PAGE_LEFT = 40,        // arrowButton5
    PS_PAGE_RIGHT = 41,       // arrowButton6
    PS_CONTENT_BOX = 42,      // bulletinBoard38
    PS_CONTENT = 43,          // label157
    PS_CELL_LANDSCAPE = 44,   // toggleButton13
    PS_CELL_FIT = 45,         // toggleButton53
    PS_FILL_MAIN = 46,        // pushButton66
    PS_FILL_SELECTED = 47,    // pushButton62
    PS_PAPER_PANE = 48,       // menu3_p4
    PS_PAPER_A4 = 49,         // menu3_p1_b10; the other papers follow
    PS_PAPER_CUSTOM = 54,     // menu3_p4_b6
    PS_PAPER_MENU = 55,       // menu40
    PS_LOGO_BOX = 56,         // bulletinBoard39
    PS_LOGO_X = 57,           // text96
    PS_LOGO_Y = 58,           // text97
    PS_LOGO_X_LABEL = 59,     // label159
    PS_LOGO_Y_LABEL = 60,     // label160
    PS_LOGO_W = 61,           // text98
    PS_LOGO_H = 62,           // text99
    PS_LOGO_W_LABEL = 63,     // label161
    PS_LOGO_H_LABEL = 64,     // label162
    PS_DRAW_LOGO = 65,        // pushButton213
    PS_CLEAR_LOGO = 66,       // pushButton214
    PS_PAGE_LANDSCAPE = 67,   // toggleButton26
    PS_CONFIRM_BOX = 68,      // bulletinBoard37
    PS_DO_IT = 69,            // pushButton54
    PS_CANCEL = 70,           // pushButton64
    PS_CONFIRM_LABEL = 71,    // label221
    PS_PAPER_WIDTH = 72,      // label117
    PS_PAPER_HEIGHT = 73,     // label119
};

_WidgetRec *create_Ardeno_page_setting();

// "Settings" > "Page setting..." of a plot window: that window becomes
// current and the dialog opens on the current page, with the page view.
void Plot_pageset(_WidgetRec *drawing_area);
// "Close" (and closing the page view): the dialog and the page-annotation
// dialog are popped down. The destroy handler.
void Plot_pagesetexit();
void Plot_destroypageset();

// Shows the record page_dialogs.setting in the widgets: only what changed
// since it was last shown, so that what the user typed stays unless an
// operation changed it. Nothing while the dialog is not built.
void Ard_page_setting_show();
// Runs an operation of page/ as a callback does: the editors and toggles
// into the record, the operation, the record shown.
void Ard_page_setting_run(void (*operation)());

// "Select a new main project": the save and restore dialog in new-project
// mode.
void Plot_drawnewproj();
// Browse selections of the plot list and of the project list.
void Ard_page_plot_chosen(_WidgetRec *list, void *client, void *call);
void Ard_page_project_chosen(_WidgetRec *list, void *client, void *call);
// The paper menu's items: paper code 1..6.
void Ard_page_paper(int code);

// The "Page annotation" toggle: its state, and setting it without its
// callback (the page-annotation dialog turns it off when it closes).
bool Ard_page_annotation_toggle();
void Ard_set_page_annotation_toggle(bool on);

// The preview of the chosen plot: cleared, then the icon of the saved plot
// `plot` (relative to the base directory) when it has one.
void Ard_page_plot_icon(const char *plot);
// The paper menu and size labels show paper type 0..5, once the dialog
// has been built.
void Ard_page_setting_paper(int type);
