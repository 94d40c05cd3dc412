// The save and restore dialog (dialog state 3): projects and saved plots
// of the current project. Opening and filling its widgets and the handlers
// its builder (src/dialogs/) wires to its callbacks; what they do to
// projects and plots is done without widgets in project/.
#pragma once

#include <cstdint>

struct _WidgetRec;

// The dialog's 30 widget handles in creation order.
inline constexpr int ARD_SAVE_WIDGETS = 30;
struct ArdenoSaveRestoreContext {
    _WidgetRec *w[ARD_SAVE_WIDGETS];
};
extern ArdenoSaveRestoreContext *UxArdeno_save_restoreContext;

enum SaveRestoreWidget {
    SR_TOP = 0, SR_CLOSE = 1, SR_PROJECT_PANEL = 2, SR_PROJECT_LABEL = 3, SR_PROJECT_NAME = 4,
    SR_CREATE = 5, SR_PLOTS_LABEL = 6, SR_PLOTS_WINDOW = 7, SR_PLOTS = 8, SR_PROJECTS_WINDOW = 9,
    SR_PROJECTS = 10, SR_SELECTED_PANEL = 11, SR_SELECTED_LABEL = 12, SR_SELECTED = 13, SR_DRAW = 14,
    SR_DELETE = 15, SR_MODE_PULLDOWN = 16, SR_MODE_NEW = 17, SR_MODE_ADD = 18, SR_MODE_REPLACE = 19,
    SR_MODE_MERGE = 20, SR_MODE_MENU = 21, SR_REPLACE = 22, SR_DELETE_ALL = 23, SR_CONFIRM_PANEL = 24,
    SR_DO_IT = 25, SR_CANCEL = 26, SR_CONFIRM_TEXT = 27, SR_ICON = 28, SR_SAVE = 29,
};

_WidgetRec *create_Ardeno_save_restore();

// "Save & restore..." of a plot window: opens the dialog on that window's
// project.
void Plot_drawbase(_WidgetRec *drawing_area);
// Opens the dialog to make a project: flag 0 at start-up ("MyFirst.prj" is
// created and selected at once; the dialog stays only when that fails),
// else from the page-setting dialog. Without a display no dialog shows.
void Plot_drawbase2(int flag);
// Start-up: the per-user directory (Ard_enter_user_directory); returns 1
// when the last project was reopened, else opens the dialog with flag 0
// (Plot_drawbase2) and returns 0.
int create_ARDENO_directory();
// "Close" and the destroy handler.
void Plot_saveexit();
void Plot_Save_Destroy();
// "Create new project" and a selection in the project list.
void Plot_drawrefrselect();
void Plot_getsavelistprj(_WidgetRec *list, void *client, void *call);
// A selection in the plot list; "Draw", "Replace selected file with cur.
// plt.", "Save current plot in base".
void Plot_getsavelist(_WidgetRec *list, void *client, void *call);
void Plot_drawsaveselect();
void Plot_replacedraw();
void Plot_savedraw();
// "Delete", "Delete all saved plots", "Do it!", "Cancel".
void Plot_readdelete();
void Plot_readdeleteall();
void Ard_save_restoredoit();
void Ard_save_restorecancel();
// Refills the project list (flag: list the base directory again first).
void Orb_reset_liste4(int flag);
// Empties a project list (scrolled to its top) and adds the projects the
// project base lists, in order.
void Ard_fill_project_list(_WidgetRec *list);
// Draws the w x h icon (colour-table indices, 0-15 the basic colours)
// scaled into the drawing area, and frees the pixels (taken over whatever
// happens). Area pixels no icon pixel reaches show basic colour 1.
void drop_icon_on_widget(_WidgetRec *area, uint8_t *pixels, int w, int h);
// Clears the dialog's icon area and draws the icon of index entry `entry`
// there; a negative entry, one past the list or a plot without an icon
// leaves it cleared.
void load_drawingarea6(int entry);
// Refills the plot list; nothing while the dialog is not shown.
void Plot_Load_saveList2();
// Shows read mode 0..3 in the dialog's read-mode menu.
void Plot_widget_add_save(_WidgetRec *menu, int mode);
void Plot_widget_add_menu14(int mode);
