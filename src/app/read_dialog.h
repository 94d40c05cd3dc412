// The read dialog (dialog state 0): opening, laying out and filling its
// widgets, and the handlers its builder (src/dialogs/) wires to its
// callbacks. Its widget record is app/read_fields.h; the read-warning
// panel, the file preview and the column data filter that open beside it
// have their own files. What the handlers decide and read is done without
// widgets in read/read_panel.h and read/dirlist.h.
#pragma once

#include "app/read_fields.h"

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_read();

// ---- Read panel -----------------------------------------------------------
// "Read files...": makes the drawing area's window current and opens the
// dialog (the first time it presets it and lists dirName).
void Plot_Externaccess(_WidgetRec *drawing_area);
void Plot_Action(int action);
void set_up_read_panel();
void Plot_ApplyAction();
void Plot_ApplyAction2();
void Plot_binreadtype(int type);
void set_upmenu49(int flag);
void Plot_widget_add_read(_WidgetRec *menu, int mode);
void Plot_widget_add_read_type(_WidgetRec *menu, int style);
void freeze_curve_setting();
void freeze_axis_setting();
void Plot_plotinitreadtext3();
void Plot_readexit();
void Plot_destroyreadwindow();

// ---- Modes, styles and the two reads -----------------------------------------
void Plot_drawsingle(int mode);
void Plot_drawtyperefresh(int code);
void Plot_drawlines(int style);
void Plot_drawlinerefresh(int code);
void exchangeColumnsLines();
void draw_labels(int exchanged);
void Plot_clearcolumns();
void Plot_drawreadselect();
void Plot_readArrows();
// ---- Surface files ---------------------------------------------------------------
// "Apply" on a surface file: reads it with the surface panel's fields into
// a set, then opens the contour dialogs on it.
void Plot_Contour_Init_Values();
// A kind menu item: FILETYPE := kind, and the panel follows it.
void Plot_contourtype(int kind);
// Shows the surface panel's fields of FILETYPE's kind (sync: the kind menu
// first shows FILETYPE's item; a FILETYPE outside 0..6 becomes 0).
void set_read_menu(int sync);
// Classifies dir + name, shows the kind in the file label and lays the
// panel out for it.
void anal_file_type(_WidgetRec *label, const char *dir, const char *name);

// ---- Directory navigation ----------------------------------------------------
void Plot_set_dirname(_WidgetRec *field, const char *dir);
void Plot_reset_liste(_WidgetRec *list);
void Plot_reset_liste2C(_WidgetRec *list1, _WidgetRec *list2);
// After the program wrote a file: when the read dialog is shown and its
// directory's listing changed, the shown list is filled again, keeping its
// scroll position and the selected names. Nothing without the dialog.
void Ard_read_list_refresh();
void Plot_readselect(_WidgetRec *list, _WidgetRec *dirfield);
void Plot_readselect2C(_WidgetRec *list1, _WidgetRec *list2, _WidgetRec *dirfield);
void Plot_readback2C(_WidgetRec *list1, _WidgetRec *list2, _WidgetRec *dirfield);
void Plot_readgethome2C(_WidgetRec *list1, _WidgetRec *list2, _WidgetRec *dirfield);
void Plot_readgetcurrent2C(_WidgetRec *list1, _WidgetRec *list2, _WidgetRec *dirfield);
void Plot_analtext_dir2C(_WidgetRec *list1, _WidgetRec *list2, _WidgetRec *dirfield);
void Plot_analtext_file2C(_WidgetRec *filefield, void (*hook)(), _WidgetRec *list1, _WidgetRec *list2,
                          _WidgetRec *dirfield, _WidgetRec *filelabel);
void Plot_analtext_filestring2C(_WidgetRec *filterfield, _WidgetRec *list1, _WidgetRec *list2);
// The list handlers: list is the list that fired, call its call data.
void Plot_getfilelistEXT2C(_WidgetRec *list, void *call);
void Plot_getfilelist2C(_WidgetRec *list, void *call);
