// The read dialog's surface files: the chosen kind (FILETYPE), which of the
// panel's fields each kind shows, and "Apply" on a surface file with the
// panel's fields held as text: the set is chosen, the file read into it,
// the window set up to show it and the read recorded as a command line in
// the window's read-command stack. The read dialog (app/read_dialog.h)
// copies its fields in and shows them back after the read.
#pragma once

#include <string>

// The surface file kind of the read dialog's menu: 0 text grid, 1 X Y Z
// rows, 2 8-bit, 3 16-bit, 4 32-bit integer, 5 float, 6 TIFF or GIF.
extern int FILETYPE;

// 1 for X Y Z rows, else 0 (the mode of a set read from the kind).
int Plot_contourtypeget();

// Which fields of the surface panel the kind shows; the Z-equation toggle
// and the undefined value are shown for every kind.
struct SurfaceKindFields {
    bool sizes;      // "Number of columns", "Number of lines"
    bool columns;    // "X column", "Y column", "Z column"
    bool skip;       // "Lines to skip"
    bool is_signed;  // "Signed"
    bool cut;        // "Cut values"
    bool stretch;    // "Stretch Z values"
};
SurfaceKindFields Ard_surface_kind_fields(int kind);

// The panel's fields as text; the read writes back the ones it corrects.
struct SurfaceReadFields {
    std::string columns, lines, skip, undefined;
    std::string xcolumn, ycolumn, zcolumn;
    std::string cut_min, cut_max, new_min, new_max;
    bool is_signed = false;
};

// The values a read used, as its recorded line writes them.
struct SurfaceReadValues {
    int kind = 0;
    int columns = -1, lines = -1, skip = 0;
    int xcolumn = 1, ycolumn = 2, zcolumn = 3;   // counted from 1
    bool is_signed = false;
    double undefined = -8421.0;
    double cut_min = -1.0, cut_max = -1.0, new_min = -1.0, new_max = -1.0;
};

// The command line that repeats a read of `given` (the name as chosen);
// with an equation (not null) its continuation line follows.
std::string Ard_surface_read_line(const char *given, const SurfaceReadValues &v, const char *equation);

enum class SurfaceReadOutcome {
    Busy,      // contours are being drawn: nothing touched
    NoSet,     // every set is in use (adding): nothing read
    NoSize,    // the grid's size could not be found: the set is released
    Failed,    // the reader failed (and told why): the set is released
    Read,      // the set is filled, current and shown by the window
};

// "Apply" on a surface file of kind FILETYPE: path is the file to read (a
// decompressed copy), given the file as chosen. The set is the current one
// (replacing: the window and the set are cleared first) or a free one
// (adding). The line is recorded only once the set is filled, and not when
// the path or the Z equation cannot be written in a command line (the user is
// told so).
SurfaceReadOutcome Ard_surface_dialog_read(SurfaceReadFields &fields, const char *path, const char *given);
