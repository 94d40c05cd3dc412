// The logic of the read dialog without its widgets: the chosen action, the
// read modes and curve styles, the description fields as numbers, the
// column and arrow reads of "Apply" with the window preparation that each
// read mode asks for, the command lines they record in the window's
// read-command stack (base/read_stack.h), the texts of the read-warning
// panel and the file preview's load. The read dialog (app/read_dialog.h)
// reads its fields, calls these and shows the results.
#pragma once

#include <cfloat>
#include <string>

// The chosen action of the read dialog: 0 draw (cartesian), 1 statistics,
// 2 preview, 3 histogram, 4 surface contours, 5 digitising, 6 file
// preview, 7 LUT import, 8 draw (polar), 9 surface from X Y data, 10 arrows.
extern int ACTION;
extern int OLDACTION;     // the action the panel was last laid out for (-1)
extern int OLDFILE_TYPE;  // FILE_TYPE when the panel was last laid out (-1)

// ---- Modes and styles ----------------------------------------------------
// Mode 1 new set, 2 add, 3 replace, 4 merge: codeplotmode and the three
// mode flags; replace or merge on a window without curves falls back to a
// new set. Returns mode - 1, the item the open menus show.
int Ard_choose_mode(int mode);
// Style 1 line, 2 scatter, 3 X error bars, 4 step, 5 Y error bars: the
// four style flags. Returns style - 1, the item the open menus show.
int Ard_choose_style(int style);
// The style code the read dialog's menu shows for the flags (-1: line
// plot, the menu is left alone).
int Ard_style_code();

// ---- Description fields ----------------------------------------------------
// A field read as "%d" or "%g": the number at its start, else dflt (a real
// that is not finite keeps dflt too).
int Ard_field_int(const char *text, int dflt);
float Ard_field_real(const char *text, float dflt);

struct ColumnFields {
    int lines = 0;
    int columns = 0;
    int skip = 0;
    int xcolumn = 1;
    int ycolumn = 0;
    int step = -1;
    float undef = FLT_MAX;   // the largest float: no value is undefined
    int ecolumn = 0;         // read only with error bars
};

struct ArrowFields {
    int lines = 0;
    int columns = 0;
    int skip = 0;
    int xcolumn = 1;
    int ycolumn = 2;
    int rho = 3;
    int theta = 4;
    float length = 1.0f;
    float arrow = 1.0f;
    int step = 1;
};

// ---- Recorded command lines ----------------------------------------------
// The line a column read records for the action, file kind and flags in
// force ("" for an action that records nothing); given is the path as
// chosen.
std::string Ard_column_line(const char *given, const ColumnFields &f);
std::string Ard_arrow_line(const char *given, const ArrowFields &f);
// A number as "%g" writes it, in the "C" locale (recorded lines).
std::string Ard_fmt_g(double v);
// Whether a path can be written in a recorded line: the command language has no
// escape, so a double quote, a line end, a code 0 to 9 or a blank at
// either end would change the line.
bool Ard_path_recordable(const char *path);

// ---- Reads -----------------------------------------------------------------
// What a column or arrow read came to.
enum class ReadOutcome {
    SameColumns,   // "Error: X column = Y column"; nothing touched
    Directory,     // a directory was selected: nothing done
    NoFile,        // "No file": the file cannot be opened; nothing touched
    Failed,        // the reader failed ("No file or Binary file" shown)
    Reported,      // the reader failed and reported it
    Read,          // curves were made and the line recorded (when it can be)
};
// Clears what the read mode in force asks for before a read: the window's
// curves (new set, replace), its record (new set, unless AXIS_FIXED), its
// fit curves and LAST_READ (all but merge); a new set empties the window's
// curve commands.
void Ard_prepare_read();
// "Apply" with action 0: path is the file to read (a decompressed copy),
// given the file as chosen. The window is prepared only once the file is
// known to open; the line is recorded only after a read that made curves.
// f.step receives the plot step the reader used.
ReadOutcome Ard_draw_columns(const char *path, const char *given, ColumnFields &f);
// "Apply" with action 10; f.columns receives the columns the reader found.
ReadOutcome Ard_draw_arrows(const char *path, const char *given, ArrowFields &f);

// 1 and the size of the file (or the record length of a one-record Fortran
// file) when it opens, 0 otherwise.
int GetFileSize(int *size, const char *path);

// ---- Read warnings -----------------------------------------------------------
// Whether a read calls for the warning panel: lines were skipped, starred
// or overflowed, or the panel is shown already.
bool Ard_warning_wanted(bool shown);
// The seven labels of the panel (positions 3, 2, 5, 6, 7, 8, 9): the
// caption, the first line and the five counters of the last read.
struct WarningTexts {
    std::string caption, first_line, skipped, starred, longest, translated, overflow;
};
WarningTexts Ard_warning_texts();

// ---- File preview -----------------------------------------------------------
inline constexpr long long ARD_PREVIEW_FIRST = 2000000;
// Most bytes "Read all file" loads; a longer text is cut there.
inline constexpr long long ARD_PREVIEW_MAX = 256LL << 20;
inline constexpr const char *ARD_PREVIEW_BINARY = "******* Binary file *******";

struct PreviewLoad {
    int status = 0;          // 1 loaded, 0 no name, -1 the file does not open
    bool binary = false;     // the bytes are not text: text is the binary line
    std::string text;        // what the text area shows
    std::string info;        // "File size:... Preview size:... Lines no:..."
    bool more = false;       // the file holds more than was loaded
};
// Loads the file for the preview: at most 2,000,000 bytes when limited,
// else the whole file (at most ARD_PREVIEW_MAX bytes).
PreviewLoad Ard_preview_load(const char *path, bool limited);

// "Plot selection" of the preview: prepares the window for the read mode
// (a new set resets the record even with AXIS_FIXED) and reads text as
// column data. The reader's result; -1 for a text of at most one character.
int Ard_preview_plot(const char *text, int xcolumn, int ycolumn, float undef);

// "Analyze user filter editor": the editor's text becomes the filter's
// rules; when they hold a condition they are saved. An empty text leaves
// no condition and the saved file alone. Ard_CDRFAnal's result (0 for an
// empty text).
int Ard_filter_apply_text(const char *text);
