// The data readers: column text, transposed text and records, arrow files,
// the program's own binary column format, raw binary records and standard
// input, and the kinds of file they dispatch on. Each reader turns a file
// (or an in-memory text) into curves of the current window (windownum,
// GRWIN), styled by the read-mode and style globals, and records the slots
// it made in LAST_READ. The surface read of the command language fills a
// surface set instead.
//
// Results: 1 when something was read, 0 when nothing was read (silent), 2
// when a failure has already been reported through Plot_message.
#pragma once

#include <cstddef>
#include <cstdio>

// Kind of the file to read: negative text, 0 TIFF, 1 GIF, 2 JPEG, 3 HDF,
// 4 own binary column format, 5 raw binary.
extern int FILE_TYPE;

// Classifies a file from its first 256 bytes: type receives -1 or 0 to 4;
// for type 4 columns and rows receive the counts of the format's header.
// An unopenable file gives the message of Ard_cannot_open_text (which file,
// and why) and type -1.
void Orb_readfilecheckgif(const char *path, int *type, int *columns, int *rows);

// 1 when the file looks like text (also when it cannot be opened).
int isfileASCII(const char *path);
// 1 when at most 20 per cent of the bytes lie outside printable ASCII,
// TAB, LF and CR (the bytes of a UTF-8 byte-order mark count as text).
int isstringascii(const char *buffer, long length);

// The headless part of choosing a file in the read dialog: classifies
// directory + name (decompressing it first when its name asks for it), sets
// FILE_TYPE and writes the description the dialog shows into label. Result
// 1, or 0 when a compressed file could not be decompressed (FILE_TYPE is
// then -1 and label empty; the failure has been reported).
int anal_file_type_label(const char *directory, const char *name, char *label, size_t labelSize);

// Read options set by the read dialog, the preview and the read commands
// (LINES_SCATT, BARS_FLAGX, BARS_FLAGY, HIST_FLAG and the read modes
// ADD_NEWPLOT, REPLACE_PLOT, MERGE_PLOT are in base/globals.h).
extern int codeplotmode;  // chosen read mode: 0 new set, 1 add, 2 replace, 3 merge
extern int ROTETA;        // 1: X is a radius and each Y an angle (polar data)
extern int EXCHANGECL;    // 1: the file is read transposed (lines are curves)
extern int SET_FIXED;     // 1: new curves take the frozen style of their number
extern int AXIS_FIXED;    // 1: the limits stay as they are after a read
extern int FILEBINTYPE;   // raw element: 2 8-bit, 3 16-bit, 4 32-bit integer, 5 float
extern int FILEBINSIGNE;  // 1: raw 8- and 16-bit integers are signed
extern int READSTEP;      // keep every n-th row of a text; 0 or less keeps all

// Undefined value meaning "no value is undefined" (the largest float).
constexpr double ARD_NO_UNDEF = 3.4028235e38;
// Row limit of a text read when the caller gives none.
constexpr int ARD_DEFAULT_ROW_LIMIT = 2000000;

// Column text (file, or text when not null). See the argument table of the
// reader: NLines rows at most (0: 2,000,000), NColumns numbers per row (0:
// counted), LinesToSkip header lines, XColumn (0: row number), YColumn (0:
// every other column), PlotStep (0: chosen), UndefValue, ErrorColumn.
int ReadGraFile(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int *PlotStep,
                double UndefValue, int ErrorColumn, const char *path, const char *text);

// Transposed reading: each line (text) or record (raw binary) is a curve.
int ReadGraFileExchange(int *NLines, int *NColumns, int ColumnsToSkip, int XLine, int YLine, int *PlotStep,
                        double UndefValue, int ErrorLine, const char *path, const char *text);
int ReadGraFilebinformatExchange(int *NLines, int *NColumns, int ColumnsToSkip, int XLine, int YLine,
                                 int *PlotStep, double UndefValue, int ErrorLine, const char *path,
                                 const char *text);

// Arrow files: rows of origin X, Y, length Rho and angle Theta.
int ReadGraFileArrows(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int RhoColumn,
                      int ThetaColumn, double LengthFactor, double ArrowFactor, int PlotStep, const char *path,
                      const char *text);

// The program's own binary column format and raw binary records.
int ReadGraFileArdenoformat(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn,
                            int *PlotStep, double UndefValue, int ErrorColumn, const char *path,
                            const char *text);
int ReadGraFilebinformat(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int *PlotStep,
                         double UndefValue, int ErrorColumn, const char *path, const char *text);

// Size of a file, or the record length of a one-record Fortran file (in
// either byte order). 1, or 0 when it cannot be opened or measured.
int get_file_size(const char *path, int *reclen);

// Reads standard input as column text into curves of the current window
// and sets SHOW.
void Plot_GET_FILE_FROM_STDIN();
// The same from any open stream (standard input in the program).
void Plot_get_file_from_stream(std::FILE *stream);

// The surface read of the command language: reads into set 0 (kind 0 text
// grid, 1 X Y Z rows, 2..5 binary, 6 TIFF or GIF; columns counted from 1)
// and makes it the window's surface. An X Y Z row length below 3 becomes 3
// and a column outside 1..length becomes 1, 2 or 3. A failure releases set
// 0 and leaves setpointer -1.
void Plot_Contour_Init_ValuesF2(const char *path, int columns, int lines, int skip, double undefined, int kind,
                                int xcolumn, int ycolumn, int zcolumn, int is_signed, double distance,
                                double zmin, double zmax, double cut_min, double cut_max);
