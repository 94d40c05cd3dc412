// The print pipeline: a window rendered through the PostScript device and
// delivered to a spooler command, kept as a PostScript or EPS file, or
// described as a command file; the exclusive temporary files of printing;
// and the one way a user's spooler or viewer command is run.
//
// The user's command text goes through the shell, but the file it works on
// never becomes part of that text: it is passed as a separate argument, so
// the shell sees  sh -c '<command> "$1"' sh <file>  and a file name with
// blanks, quotes or semicolons stays one word. The exit status of the
// command is checked.
//
// The print dialog is built elsewhere; it hands its fields to these
// functions as a PrintRequest, so everything here runs without widgets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/staged_file.h"

struct _WidgetRec;

// ---- Temporary files -------------------------------------------------------

// Makes the temporary file "<dir>/Ardeno<pid, 5 digits><suffix>" into
// `file`, trying the numbers 01..99 after the suffix when the name is
// taken. The directory is the command language's temporary directory, else
// TMPDIR, else "/tmp". The file is made exclusively (mode 0666 before the
// file mask) and held open: the program writes it through its descriptor
// (a document given its name is, see do_hardcopy), acts on its name only
// while the name still names it, and removes it when `file` goes, a
// termination included (see staged_file.h). False with errno set when no
// name can be made. Suffixes in use: "PR" single-plot print, "PS" page
// print, "SE" page cells of the command language.
bool Ardeno_open_tmp(const char *suffix, std::optional<StagedFile> &file);

// ---- User commands -------------------------------------------------------

// Runs the user's command text through /bin/sh with `file` as its one
// argument ("$1"), started by posix_spawnp. Without `background` waits for
// it and returns its exit status (0 success); with `background` the shell
// starts the command in the background and returns at once. -1 when the
// command is empty or cannot be started, 128 + n when killed by signal n.
int Ard_run_user_command(const char *command, const char *file, bool background = false);

// The status of a command not run on a temporary file that another
// program's file replaced.
constexpr int ARD_COMMAND_NOT_RUN = -2;
// Runs the user's command on the temporary file `file` as
// Ard_run_user_command does, only while its name still names the file the
// program wrote; else runs nothing and gives ARD_COMMAND_NOT_RUN.
int Ard_run_on_temporary(const char *command, const StagedFile &file, bool background = false);
// What a road says of a command it could not run on `file`:
// "Print command not run: <file>: <why>".
std::string Ard_command_not_run_text(const StagedFile &file);

// ---- Print pipeline --------------------------------------------------------

// What the print dialog's fields hold when "Apply" is pressed.
struct PrintRequest {
    std::string copies;    // copies field ("%d"; outside 1..10 or unreadable: 1)
    std::string size;      // plot-size field, in the unit shown ("%f")
    std::string file;      // PostScript file field (empty: "./print")
    std::string spooler;   // spooler command field
    bool square = false;   // "Square frame" toggle
    _WidgetRec *apply = nullptr;   // the "Apply" button, shown busy meanwhile (may be null)
};

// What a print did, for the dialog to show.
struct PrintOutcome {
    std::string file;      // the final PostScript/EPS name, for the file field
};

// Print type index of post_sw: 0 black and white, 1 grey, 2 colour, 3 none set.
int Plot_print_type();

// "Apply" of the print dialog: the button shown busy, the custom paper size
// from the dialog, the dispatch, then the current project's paper file
// ("PaperSize") rewritten with the custom paper and the plot size, whatever
// the mode and its outcome (nothing is written without a current project).
PrintOutcome Plot_start_print(const PrintRequest &request);
// Dispatch by PLOT_MODE_PRINT (0 printer, 1 PostScript file, 2 EPS file,
// 3 command file); counts the print in the usage counters.
PrintOutcome Plot_start_printDO(const PrintRequest &request);
// The three PostScript modes: read copies and plot size from the request
// and print the current window, or with "Use page setting" the current
// page (print/page_print.h).
PrintOutcome Plot_tospooler(const PrintRequest &request);
PrintOutcome Plot_todiskfile(const PrintRequest &request);
PrintOutcome Plot_toencapsdiskfile(const PrintRequest &request);

// The current window into a new PostScript (EPS when EPS is 1) file named
// from `field` ("./print" when empty): "Current plot on file name: %s" or
// "Unable to open: %s". Nothing to draw: nothing happens. Returns the final
// name (empty when nothing was written).
std::string Plot_todiskfile2(int type, int copies, double size, const char *field);
// The current window into a temporary file handed to the spooler command;
// the file is removed when the command returns. Reports "Current plot on
// printer", or "Print command failed" when the command fails, or "Unable to
// open temporary file".
void Plot_tospooler2(int type, int copies, double size, const char *command);

// The name in the PostScript file field: its blanks removed, "./print"
// when nothing remains.
std::string Plot_field_file_name(const char *field);
// Copies field: "%d"; unreadable, below 1 or above 10: 1.
int Plot_read_copies(const std::string &text);
// Plot-size field, in the unit shown (unreadable: 15 cm): stored as the
// paper's plot size, clamped by Set_Plot_size and shown again; returns the
// stored size in centimetres.
double Plot_read_plot_size(const std::string &text);

