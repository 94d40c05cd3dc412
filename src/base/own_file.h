// Reading a file of the program's own (the per-user files, the project's
// index, pages and settings) whole: each kind is read with a limit far
// above what its format can hold, so that a file that grew without bound
// (a sparse 2-GB file, a copy gone wrong) costs neither memory nor time.
// The limits are kept in one table (own_file.cpp).
#pragma once

#include <cstddef>
#include <string>

enum class OwnFile {
    LastProject,       // .MyLastProject: a project name of 63 characters
    Preferences,       // ArdenoDefaults: 79 keys, lines of 511 characters
    Usage,             // .compta: a header and the dialog counters
    LastDirectory,     // LastDir: a folder path of 339 characters
    SurfaceFormula,    // ZAlgebra: a formula of 4095 characters
    FormulaList,       // FormulaList: 4095 characters
    ColumnFilter,      // ColumnFilter: the rules of the filter's editor
    CurveSettings,     // CurveSettings: 512 lines of six numbers
    PlotIndex,         // PlotMainList: 100 entries with titles of 511
    PageSettings,      // PageSetting: 50 pages of 36 cells with plot names
    PageAnnotations,   // PageAnnotations: 50 pages of 64 items with texts
    PaperSize,         // PaperSize: three numbers
    ReadCommands,      // a saved plot's companions: its read commands
};

// The most bytes a file of that kind is read with.
size_t Ard_own_file_limit(OwnFile kind);

// Reads what is left of the open descriptor fd into text (replaced) when it
// holds at most limit bytes. False otherwise: errno EFBIG, nothing read
// when the file says it is larger (its holes cost nothing), text empty;
// or the error of the read.
bool Ard_read_bounded(int fd, size_t limit, std::string &text);

// Opens path as Ard_open_regular_fd does (nothing waits, only a regular
// file) and reads it whole within the limit of its kind. False when it
// is missing or cannot be read; errno EINVAL when it is no regular file,
// EFBIG when it is larger than the limit. Prints nothing.
bool Ard_read_own_file(const char *path, OwnFile kind, std::string &text);

// As Ard_read_own_file, and a refusal (Ard_own_file_refusal) is said in
// its line on standard output; errno is kept.
bool Ard_read_own_input(const char *path, OwnFile kind, std::string &text);

// The refusal of a file larger than its kind can be:
// "ERROR: Larger than such a file can be, not read: <path>", the path as
// Ard_visible shows it.
std::string Ard_too_large_text(const char *path);

// The one line said of an own file that was not read for err: the
// refusal of Ard_not_regular_text for EINVAL, the one above for EFBIG,
// empty for any other (a missing file is no mistake).
std::string Ard_own_file_refusal(const char *path, int err);
