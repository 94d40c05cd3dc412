// Hardcopy of a window record: the window is drawn through a hardcopy
// device (the PostScript entry of the device table) into a file, from its
// record rather than from the screen; the screen target only lends its
// drawing-area proportions and plot margins and is never changed.
#pragma once

#include <cstddef>
#include <string>

#include "print/ps_device.h"

// Prints window `window` (0..11; others are ignored): makes it current and,
// with use_window_target set, draws through a copy of the window's own
// drawing target (nothing is printed when it has none); otherwise through
// a copy of the current target (gra_win_info). The output is written to
// `file` as do_hardcopy says. size: the longer side of the plot area in
// cm; colour: 0 black and white, 1 grey, 2 colour. Returns the name of the
// file written (a whole document may have taken a numbered variant of
// `file`), empty when nothing was written or the document failed.
// A whole document under `new_name` (a name chosen as free, created by
// nobody) never goes into a file that took that name meanwhile.
std::string gra_postcript(int window, int copies, double size, const char *file, int colour,
                          int use_window_target, bool new_name = false);

// Opens the output: with a spooler command pattern `spool` (its %s the
// printer name `file`, passed to the shell as one quoted argument), the
// command's standard input; a temporary file the program holds open
// (Ard_staged_descriptor: a page collected, a document for the spooler)
// through the descriptor it holds, appending; otherwise `file` as it stands (a leading "~"
// is expanded where the name is chosen, by Plot_test_file_name) for
// appending when it exists; a whole PostScript document for a name that
// nothing has yet is written into a fresh file beside it (a short name of
// its own, so it fits whatever the length of the name) and takes the name
// once complete by a rename that never replaces a file (the next free
// numbered variant when something took the name meanwhile, see
// Plot_publish_file); a failed one is removed, so no part of a document is
// ever left under a name; an interrupt, a termination or a hang-up
// removes the fresh file and nothing else, and a document that cannot be
// staged so is refused, not written. Then
// works out the page size (or takes the page cell's) and
// the EPS bounding box, opens the device with `init`, runs the hardcopy
// pipeline on a copy of `target`, ends the page (not for a page cell) and
// closes the output. An output that cannot be opened, and a spooler
// command that ends with a non-zero status, are reported through do_error.
// Returns the name of the file written, empty for a spooler command, when
// nothing was written or the document failed (ps_document_error).
std::string do_hardcopy(LocalWindow *target, HardcopyInitFn init, const char *spool, const char *file,
                        double size, const char *title_font, double title_size, const char *axis_font,
                        double axis_size, int copies, int colour, bool new_name = false);

