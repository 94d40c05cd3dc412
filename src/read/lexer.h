// The text-data lexer and the small routines every text reader shares.
//
// Plot_filterline turns one physical line of a data text into a line that
// holds only the characters of numbers separated by blanks, recognises the
// NEWCURVE and BREAK keyword lines and keeps the per-read counters that the
// read-warning panel shows. The column guess, the header skipper, the row
// buffers, the row-sampling rule and the colour and line-style counters of
// new curves live here too. Every reader of numeric text in the program
// (column text, transposed text, arrows, standard input, surfaces,
// statistics, histograms) reads through these functions.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

// Per-read counters, set to 0 by each reader before it reads.
extern int SKIP;  // lines discarded by the lexer (empty, or holding a non-number)
extern int STAR;  // discarded lines that held a "*"
extern int BUFL;  // longest data line returned (characters after translation)
extern int CARA;  // characters judged not to belong to a number, in discarded lines
extern int OVER;  // rows dropped by a reader for an overflowing or marked value

// First 38 raw characters of the first non-empty physical line of a read.
extern char FIRST_LINE[40];

// Row buffers of the text readers: xx holds X of each row, yy[k] the values of
// the k-th Y column kept by the read. Grown by Plot_Alloc_Read_Space and freed
// (Plot_Free_Read_Space) by the reader that allocated them; empty between reads.
constexpr int ARD_MAX_COLUMNS = 512;
extern float *xx;
extern float *yy[ARD_MAX_COLUMNS];

extern int nccol;       // colour counter for new curves, 0 to 12
extern int nccsty;      // line-style counter for new curves (only grows)
extern int ReadSTepCt;  // row counter of the sampling rule (READSTEP is in read/readers.h)

// The line a lexer call fills: one physical line of any length, translated
// and NUL-terminated. It starts with room for ordinary lines and grows by
// half whenever a longer one comes (realloc, which moves a large block
// without copying it), so a reader keeps one for the whole read and its
// size follows the longest line kept: a line of n characters costs about
// n bytes, 1.5 n at most. A line the lexer discards (one character that
// belongs to no number spoils it) is not stored past its start. Growing
// throws std::bad_alloc when memory runs out.
struct LexLine {
    static constexpr std::size_t kStartRoom = 4096;
    LexLine();
    ~LexLine();
    LexLine(const LexLine &) = delete;
    LexLine &operator=(const LexLine &) = delete;
    char *data = nullptr;        // the line, its NUL and spare room
    std::size_t room = 0;        // bytes at data
    std::size_t length = 0;      // characters before the NUL
    const char *c_str() const { return data; }
};

// Plot_filterline that also gives the length of the line it returns.
std::size_t ard_filterline(std::FILE *stream, LexLine &line, int *status, int *firstLine, int *newCurve,
                           int *breakFlag, int *atEnd, int *position, const char *source);

// The next line of a stream when the lexer would return it unchanged and
// it lies whole in the stream's buffer: digits, blanks, "e", and "." or
// signs where the lexer keeps them as they are (a sign after a blank or
// "e", a point after a digit, sign or blank), ended by CR or LF. Such a
// line cannot be a keyword line, is not discarded and counts only in BUFL.
// Empty lines before it are read and counted in SKIP as the lexer does. Returns its length (at least 1) with
// *start pointing at it in the buffer, valid until the stream is read
// again, and moves the stream past its line end; -1 otherwise, with
// nothing but empty lines read. Only for reads whose FIRST_LINE is set.
int ard_clean_line(std::FILE *stream, const char **start);

// The unread part [*start, *end) of a stream's buffer, for a reader that
// takes whole lines from it itself; false when the stream has no buffer
// (nothing read yet, or a stream without one). ard_stream_advance moves the
// stream to p, within that part.
bool ard_stream_window(std::FILE *stream, const char **start, const char **end);
void ard_stream_advance(std::FILE *stream, const char *p);

// Reads the next data line from stream, or from source at *position when
// stream is null, into line: a physical line is read whole, whatever its
// length. status is set to 0 when a data line is returned; newCurve,
// breakFlag and atEnd tell that the call ended at a NEWCURVE line, a BREAK
// line or the end of the input (a last line without line end is returned in
// line with atEnd set). firstLine, while non-zero, copies raw characters into
// FIRST_LINE and is cleared once FIRST_LINE holds something.
void Plot_filterline(std::FILE *stream, LexLine &line, int *status, int *firstLine, int *newCurve,
                     int *breakFlag, int *atEnd, int *position, const char *source);

// Usual number of numbers per line of a text file (0 when none or when the
// file cannot be opened) and the number of leading lines that held no number.
// A line longer than memory holds gives 0 and "Not enough memory to read
// <path>".
void filecolumnnb(const char *path, int *columns, int *skip);

// Skips n header lines (each CR and each LF counts as one line end); 1 when
// done, 0 when the end of file came first. n <= 0 skips nothing.
int Plot_jumphead(std::FILE *stream, int n);

// Makes the X array and the first nY Y arrays hold index row. An allocated
// count below 0 means "nothing allocated yet". The arrays grow geometrically
// (at least by growBy rows), so a read of n rows copies O(n) values in all.
// Result 1, or 0 when memory ran out (the arrays then still hold their
// previous content and count, and the caller frees them).
int Plot_Alloc_Read_Space(int row, int *allocated, float **xArray, float **yArrays, int growBy, int nY);
// Frees the X array and the first nY Y arrays and sets the pointers to null.
void Plot_Free_Read_Space(float **xArray, float **yArrays, int nY);

// Colour counter step: adds 1; past 12 it becomes 0 and the result is 1.
int ard_next_col(int *counter);
// Line-style counter step: adds 1, and 1 more when the counter mod 8 is 1.
void ard_next_linestyle(int *counter);
// Row-sampling rule: 1 when the row attempt with index row is to advance.
int IncrementNbp(int row);
