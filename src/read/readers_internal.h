// What the readers share and nobody else calls: the row engine over the
// lexer, the curve makers of a curve set (polar conversion, undefined
// values, merge into the last read, error bars), the styles of new curves
// and the end of a read.
#pragma once

#include "base/file.h"
#include "read/lexer.h"

#include <cstdio>
#include <memory>
#include <vector>

// Opens the file of a text read (nothing to open when text is given): 1
// when open (or nothing to open); 0 after saying which file cannot be
// opened and why (Ard_cannot_open_text); 2 after refusing a text in UTF-16
// or UTF-32 (Ard_wide_text_refusal), *file then empty. The stream starts
// past the UTF-8 byte-order marks. With block, a file of more than 4 MB is
// read in blocks of 64 kB through a buffer that block receives: it must
// outlive the stream (declared before the file, it is freed after the
// file is closed).
int ard_open_text(const char *path, const char *text, File *file, std::unique_ptr<char[]> *block = nullptr);

// True after refusing the file at path as a text in UTF-16 or UTF-32
// (Ard_wide_text_refusal, naming the file the user gave); false, saying
// nothing, for any other file, and for one that does not open.
bool ard_wide_text_said(const char *path);

// Numbers per line: counted from the first data line of text when given
// (added to *columns), else guessed from the file (filecolumnnb).
void ard_count_columns(const char *path, const char *text, int *columns);

constexpr float ARD_PEN_UP = -8421.0f;

// Lines of a column text: a stream, or an in-memory text.
struct TextInput {
    std::FILE *f = nullptr;
    const char *text = nullptr;
    int pos = 0;
    int firstLine = 1;      // the lexer's first-line flag
    bool ended = false;     // the lexer has reported the end of the input
    LexLine line;           // the current line, whole
    const char *p = line.c_str();   // unread part of the current line
    const char *end = p;

    TextInput(std::FILE *stream, const char *source) : f(stream), text(source) {}
    TextInput(const TextInput &) = delete;   // p and end point into line
    TextInput &operator=(const TextInput &) = delete;
    // Reads the next line into line; returns its lexer flags. May throw
    // std::bad_alloc for a line longer than memory holds.
    void next_line(int *newCurve, int *breakFlag);
    // Makes the current line's numbers the next to be read.
    void use_line();
};

// Number of blank-separated fields of the first data line of a text; 0 when
// that line is shorter than 2 characters, or (reported) longer than memory
// holds.
int ard_count_text_columns(const char *text);

enum class RowEvent { Row, Break, NewCurve, End };

// The numbers of the row being read and their marks. Both grow with the
// numbers the input holds, so a column count taken from a command costs
// memory only as far as the data bear it out.
struct RowValues {
    std::vector<float> values;
    std::vector<unsigned char> marks;
    // With keep_exact, the values also as read, in double (the largest
    // float where a value is over-range), for a reader that keeps the
    // digits a float loses.
    bool keep_exact = false;
    std::vector<double> exact;
};

// Reads the next row of ncols numbers, continuing on the next lines when a
// line runs out. A number outside the float range (or non-zero below the
// smallest normal float) is stored as the largest float and marks its column
// and every later column of the row. Break and NewCurve: a keyword line came
// before the row was complete (its numbers are lost); End: no line is left.
// After Row, row holds at least ncols values (and exact values with
// keep_exact). May throw std::bad_alloc.
RowEvent ard_next_row(TextInput &in, int ncols, RowValues &row);

// Where the rows of a curve set go.
struct RowSink {
    virtual ~RowSink() = default;
    // Makes room for the row with this index; false when memory ran out.
    virtual bool hold(int row) = 0;
    // Stores a pen-up row at this index (a BREAK line).
    virtual void pen_up(int row) = 0;
    // Stores a complete row that passed the column filter; false when the
    // row is dropped for a marked value (it is then counted in OVER).
    virtual bool store(int row, const float *values, unsigned char *marks) = 0;

    // A sink whose rows of unmarked values only set X and Y from one column
    // each may have them written by the reader: the arrays, the columns
    // (xcol -1: X is the row number from 1) and the rows the arrays hold
    // now. False for a sink that stores rows otherwise.
    struct Plain {
        float *x = nullptr, *y = nullptr;
        int xcol = 0, ycol = 0, room = 0;
    };
    virtual bool plain(Plain &) { return false; }
};

enum class SetEnd { Input, NewCurve, Limit, Memory };

// What every reader with a row limit says when it stops at the limit it
// takes without NLines= (2,000,000): that the rest is not read, and the
// form that reads more. The standard input has no such form.
void ard_say_row_limit(bool standardInput = false);

// Reads one curve set: row attempts (sampled by READSTEP when sample is
// set) until the input ends, a NEWCURVE line follows a complete row, or the
// attempts of the whole read reach limit (with the "Maximum lines" message
// when limitMessage). A BREAK line stores a pen-up row after the first row;
// each complete row goes to the column filter, then to the sink. *count
// receives the number of rows of the set.
SetEnd ard_read_set(TextInput &in, int ncols, int limit, bool limitMessage, bool sample, int *attempts,
                    int *count, RowSink &sink, bool standardInput = false);

// Point step of a set of count rows: PlotStep when above 0, else 1 or
// count / 3000 rounded ("%d pts: The plot step is set to %d" when message).
int ard_auto_step(int count, int plotStep, bool message);

// Style of a new curve: with SET_FIXED its frozen style; otherwise its
// colour, then marks (scatter), steps (step plot, not for binary data) or a
// line in the line style of the counter; then the colour counter moves on.
enum class CurveStyleKind { Text, Binary, Stdin };
void ard_style_new_curve(int slot, int step, CurveStyleKind kind);

// A binary-read curve: the points whose X and Y differ from the undefined
// value go to a new slot (none when no point is left), recorded in
// LAST_READ[lastRead], with the binary style. False when memory ran out.
bool ard_store_curve(int n, const float *x, const float *y, bool undefSet, float undef, int step, int lastRead);

// Polar conversion of one point (pen-up points stay pen-up).
void ard_polar_point(float r, float a, bool degrees, float *x, float *y);
// True when an angle of the set (pen-up rows and undefined values aside)
// exceeds pi in magnitude.
bool ard_angles_in_degrees(int n, const float *x, const float *const *ys, int nY, bool undefSet, float undef);

// Curves of one set: one per Y array, new slots (recorded in LAST_READ) or,
// in merge mode, appended to the slots of the last read. Returns false when
// memory ran out (reported).
bool ard_make_set_curves(int n, const float *x, float *const *ys, int nY, bool undefSet, float undef, int step);

// The same for the last set of a read whose rows go to the curves as they
// are (no polar data, no undefined value, no merge): the row buffers become
// the curve arrays (X copied for all but the last curve) and *x and ys[j]
// are set to null. n > 0.
bool ard_can_take_rows();
bool ard_take_set_curves(int n, float **x, float **ys, int nY, int step);

// The error-bar curve and the data curve of one set (Y in y, error in err).
bool ard_make_errorbar_curves(int n, const float *x, const float *y, const float *err, bool undefSet,
                              float undef);

// End of a read: a redraw with AXIS_FIXED; otherwise, unless replacing, new
// limits (only widened in add mode when widenOnly); in replace mode a redraw
// unless NODISPLAY.
void ard_finish_read(bool widenInAddMode);

// Clears the per-read counters (and the colour counters unless in add mode
// when resetColours).
void ard_clear_counters();
void ard_reset_colours_unless_add();

// A free curve slot of the current window, or -1 after "No more plot stack
// space" when all 512 hold curves (the read then stops; the program goes on).
int ard_new_slot();

// The message for a read that ran out of memory (nothing when the read
// stopped on a full window, which was reported already).
void ard_report_memory(const char *path);

// The end of a text read of a file that made nothing: when the file holds
// no number at all (it is empty, or every line holds text), or none after
// its first skip lines (LinesToSkip=), says so naming it (the user's name
// for a decompressed copy) and gives 2 (a failure reported); otherwise, and
// for a file that does not open (the caller's to report), gives 0, saying
// nothing. The lexer's counters stay as the read left them.
int ard_no_number_read(const char *path, int skip = 0);

// Error bars need an X, a Y and an error column: false after saying so,
// naming the file (or "the data" for a text), when ncols is below 3.
bool ard_bar_columns_within(const char *path, int ncols);

// Whether the X, Y and error columns asked for (1-based; 0 or less: none
// asked) lie within the ncols columns of the data; when one does not, says
// which, and the column count, naming the file (or "the data" for a text),
// and the read is to make nothing.
bool ard_columns_within(const char *path, int ncols, int xcolumn, int ycolumn, int errcolumn);

// Size in bytes of a raw binary element type (FILEBINTYPE), 0 for none.
int ard_element_size(int type);
// One raw element in the host's byte order: 8- and 16-bit integers signed
// when isSigned, 32-bit integers, or floats (non-finite ones become the
// largest float).
float ard_binary_element(const unsigned char *p, int type, int isSigned);

// Float value of a double undefined value, and whether one is set.
float ard_undef_float(double value, bool *isSet);
