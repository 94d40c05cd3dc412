// The read dialog's widget record and field positions, and what the dialogs
// around it share with it: the read-warning panel, the file preview and
// the column data filter, which open beside it, and the panel actions of
// other dialogs (LUT base, digitizer, compute surface), which read its
// fields. The read dialog itself is app/read_dialog.h.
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

// The widget at a position of the read dialog's record; null without the
// dialog or outside the record.
_WidgetRec *Ard_read_widget(int pos);

// The read dialog's file field joined to dirName into path, given a copy
// of it; path is then the decompressed copy of a compressed file. 0 when
// the field is empty (or the joined path does not fit), else 1.
int Ard_comp_file(char *path, unsigned long pathSize, char *given, unsigned long givenSize);

// Sets a text field (nothing for a null widget) so that the read dialog's
// field handlers pass over the change: they ask Ard_read_setting_text.
void Ard_read_set_text(_WidgetRec *field, const char *text);
bool Ard_read_setting_text();
// Maps (on) or unmaps a managed widget; nothing for a null widget.
void Ard_read_show(_WidgetRec *widget, bool on);
// Shows item as the chosen one of an option menu; nothing when either is null.
void Ard_read_set_history(_WidgetRec *menu, _WidgetRec *item);
// Opens a dialog state the way the warning panel, preview and filter do:
// counts the use, builds the dialog the first time (and installs its
// colour map), and pops it up when it is not shown, or again (down, then
// up) when pop_again is set.
void Ard_read_open_state(int index, _WidgetRec *(*create)(), bool pop_again);
