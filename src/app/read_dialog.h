// The read dialog (dialog state 0), the read-warning panel (19), the file
// preview (22) and the column data filter dialog (39): opening, laying out
// and filling their widgets, and the handlers their builders
// (src/dialogs/) wire to their callbacks. What the handlers decide and read
// is done without widgets in read/read_panel.h and read/dirlist.h.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_WARNING = 19;
inline constexpr int ARD_DLG_STATS = 20;
inline constexpr int ARD_DLG_PREVIEW = 22;
inline constexpr int ARD_DLG_FILTER = 39;

// ---- The read dialog's widget record ---------------------------------------
// 147 widget handles in creation order; other code reaches a widget only
// through its position.
inline constexpr int ARD_READ_WIDGETS = 147;
struct ArdenoReadContext {
    _WidgetRec *w[ARD_READ_WIDGETS];
};
extern ArdenoReadContext *UxArdeno_readContext;

// Positions used by the logic.
enum ReadWidget {
    RD_TOP = 0,
    RD_COLUMN_PANEL = 1,
    RD_NCOLUMNS = 2, RD_NCOLUMNS_LABEL = 3,
    RD_XCOLUMN = 4, RD_YCOLUMN = 5, RD_XCOLUMN_LABEL = 6, RD_YCOLUMN_LABEL = 7,
    RD_NLINES = 8, RD_NLINES_LABEL = 9, RD_SKIP = 10, RD_SKIP_LABEL = 11,
    RD_ECOLUMN = 13, RD_ECOLUMN_LABEL = 14, RD_STEP = 15, RD_STEP_LABEL = 16,
    RD_UNDEF = 17, RD_UNDEF_LABEL = 18,
    RD_BIN_FLOAT = 21, RD_BIN_8 = 22, RD_BIN_16 = 23, RD_BIN_32 = 24, RD_BIN_MENU = 25,
    RD_SIGNED = 26, RD_EXCHANGE = 27,
    RD_DIRECTORY = 30, RD_FILE = 36, RD_FILE_LABEL = 37, RD_FILTER_TEXT = 38,
    RD_LIST1_WINDOW = 41, RD_LIST1 = 42, RD_LIST2_WINDOW = 43, RD_LIST2 = 44,
    RD_ZPANEL = 45, RD_ZEQUATION = 47,
    RD_STYLE_LINE = 49, RD_STYLE_SCATTER = 50, RD_STYLE_ERRX = 51, RD_STYLE_ERRY = 52, RD_STYLE_STEP = 53,
    RD_STYLE_MENU = 54,
    RD_MODE_NEW = 56, RD_MODE_ADD = 57, RD_MODE_REPLACE = 58, RD_MODE_MERGE = 59, RD_MODE_MENU = 60,
    RD_CLOSE = 61, RD_APPLY = 62, RD_ACTION_MENU = 78,
    RD_CONTOUR_PANEL = 79, RD_TIFF_GIF = 94, RD_SURFACE_MENU = 95, RD_CUT_BOX = 106,
    RD_S_NLINES = 81, RD_S_NLINES_LABEL = 82, RD_S_NCOLUMNS = 83, RD_S_NCOLUMNS_LABEL = 84, RD_S_UNDEF = 85,
    RD_S_KIND_ITEMS = 88, RD_S_SKIP = 96, RD_S_SKIP_LABEL = 97, RD_S_XCOLUMN = 98, RD_S_XCOLUMN_LABEL = 99,
    RD_S_YCOLUMN = 100, RD_S_YCOLUMN_LABEL = 101, RD_S_ZCOLUMN = 102, RD_S_ZCOLUMN_LABEL = 103, RD_S_SIGNED = 105,
    RD_CUT_MAX = 107, RD_CUT_MIN = 109, RD_STRETCH_BOX = 112, RD_NEW_MAX = 113, RD_NEW_MIN = 115, RD_MODIFY_Z = 118,
    RD_LUT_PANEL = 119, RD_KEEP_AXIS = 122, RD_FILTER_TOGGLE = 123,
    RD_ARROW_PANEL = 124, RD_A_NCOLUMNS = 125, RD_A_XCOLUMN = 127, RD_A_YCOLUMN = 128, RD_A_NLINES = 131,
    RD_A_SKIP = 133, RD_A_RHO = 136, RD_A_THETA = 138, RD_A_LENGTH = 140, RD_A_ARROW = 142, RD_A_STEP = 144,
    RD_KEEP_CURVE = 146,
};

// Builders (src/dialogs).
_WidgetRec *create_Ardeno_read();
_WidgetRec *create_Ardeno_file_read_warning();
_WidgetRec *create_Ardeno_preview();
_WidgetRec *create_Ardeno_column_data_read_filter();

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
// The read dialog's file field joined to dirName into path, given a copy
// of it; path is then the decompressed copy of a compressed file. 0 when
// the field is empty (or the joined path does not fit), else 1.
int Ard_comp_file(char *path, unsigned long pathSize, char *given, unsigned long givenSize);
// Classifies dir + name, shows the kind in the file label and lays the
// panel out for it.
void anal_file_type(_WidgetRec *label, const char *dir, const char *name);

// ---- Directory navigation ----------------------------------------------------
void Plot_set_dirname(_WidgetRec *field, const char *dir);
void Plot_reset_liste(_WidgetRec *list);
void Plot_reset_liste2C(_WidgetRec *list1, _WidgetRec *list2);
// The end of every handler that changes what a plot window holds: when
// the window's picture is behind its record (its data layer is marked
// stale and no full redraw followed), it is redrawn now, so that it never
// goes on showing what is gone. Nothing without the display.
void Ard_show_window_changes(int window);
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

// ---- Read-warning panel ----------------------------------------------------------
struct ArdenoWarningContext {
    _WidgetRec *w[10];
};
extern ArdenoWarningContext *UxArdeno_file_read_warningContext;
void Plot_SetWarnPanel();
void Plot_frwcreate();
void Plot_frwok();
void Plot_frwdestroy();

// ---- File preview -------------------------------------------------------------------
struct ArdenoPreviewContext {
    _WidgetRec *w[27];
};
extern ArdenoPreviewContext *UxArdeno_previewContext;
enum PreviewWidget {
    PV_TOP = 0, PV_CLOSE = 1, PV_PLOT = 2, PV_XCOLUMN = 4, PV_YCOLUMN = 7,
    PV_MODE_NEW = 9, PV_MODE_MENU = 13, PV_STYLE_LINE = 15, PV_STYLE_MENU = 20, PV_STATS = 21,
    PV_INFO = 22, PV_READ_ALL = 23, PV_TEXT = 26,
};
void Plot_preview();
void Plot_preview2();
void Plot_previefildata(const char *text);
int Plot_prevread(int limited);
void Plot_previewreadall();
void Plot_previewplot();
void Plot_previewstat();
void Plot_previewexit();
void Plot_previewdestroy();
void Plot_widget_add_prev(int mode);
void Plot_widget_add_prev_type(int style);

// ---- Column data filter dialog -------------------------------------------------
struct ArdenoFilterContext {
    _WidgetRec *w[9];
};
extern ArdenoFilterContext *UxArdeno_column_data_read_filterContext;
enum FilterWidget { CF_TOP = 0, CF_CLOSE = 1, CF_EDITOR = 4, CF_ANALYSE = 5, CF_SUMMARY = 7 };
void CDRF_setting();
void Ard_CDRFApply();
void Ard_CDRFexit();
void Ardeno_CDERFdestroy();
// The shell's answer to an analysed filter: shows the summary when the
// dialog is shown (1), else 0.
int Ard_filter_show_summary(const char *summary);
