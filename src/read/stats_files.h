// Statistics and histograms of the numeric columns of a data file (or of a
// text held in memory), read with the text readers' lexer, header skip,
// column count and column filter. The statistics go to a table (the
// statistics window or standard output); the histograms become curves of
// the current window.
//
// Results: 1 on success, 0 on failure (the callers report it), 2 on a
// failure said already: the file holds no number, or none after the
// skipped lines.
#pragma once

#include <string>

// Statistics of the columns, their values kept as written (in double):
// rows in, the row limit per block (0 or less: every line), out, the rows
// of the last block; columns in, the count (0:
// detected; negative: failure), out, the count used. xcol: 1-based X column
// (below 1, or a single column: the row number). ycol: 1-based Y column, 0
// for every column but X. Values equal to undefined (as floats) are left
// out; 3.4028235e38 means none. At most 50 statistics columns in all
// blocks and 512 file columns; further columns are dropped with a message.
int ReadGraFilestats(int *rows, int *columns, int skip, int xcol, int ycol, double undefined, const char *path,
                     const char *text);
// The table text of the last ReadGraFilestats that built one (tests and
// callers that show it themselves).
const std::string &Ard_last_stats_text();

// Histograms of the columns (at most *lines rows per block, 0 or less:
// 2,000,000 with the row-limit message; ycolumn 0 or less: every column, each its own
// histogram with the first one's classes), one set per NEWCURVE block, added
// to the current window with the given histogram-bar style. minimum,
// maximum, classsize and automatic are the class rule's inputs and receive
// the first histogram's range and class size.
int ReadGraFilefill(int *lines, int *columns, int skip, int ycolumn, double undefined, const char *path,
                    const char *text, float *minimum, float *maximum, float *classsize, int automatic,
                    int cumulative, int percent, int style);

// The readers' data limits that histograms widen, back to empty.
void Ard_histogram_reset_limits();

// A histogram computed from the histogram dialog: the read parameters, the
// class rule and the options.
struct HistogramFields {
    int lines = 0, columns = 0, skip = 0, ycolumn = 0;
    double undef = 3.4028235e38;
    float minimum = 0, maximum = 0, classsize = 0;
    int automatic = 1, cumulative = 0, percent = 0;
};
// What a computation from the dialog came to.
enum class HistogramOutcome { Directory, NoFile, Failed, Made };
// Checks the file, then clears the window unless a read mode adds to it,
// reads, and records the command line that repeats the histogram in the
// window's read commands (not when the name cannot be written in a line; the
// user is told). path: the file to read, given: as chosen. f receives the
// class range and size used, the columns used and the rows of the last block.
HistogramOutcome Plot_compute_fillhisto(const char *path, const char *given, HistogramFields &f);
// The recorded line for a histogram made from asked (the fields as given,
// for the Y column) with used (what the read used).
std::string Ard_histogram_line(const char *given, const HistogramFields &asked, const HistogramFields &used);

// The statistics of a data file for the read dialog: "No file" when it
// cannot be sized, "No file or Binary file" when the read fails; columns
// receives the count used. Directories are ignored. Returns 1 on success.
int read_and_plotstats(const char *path, int *rows, int *columns, int skip, int xcol, int ycol,
                       double undefined);
