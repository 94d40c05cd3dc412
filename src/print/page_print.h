// Printing the current page of cells: every used cell's saved plot is
// loaded in turn into window 0, placed in its rectangle and rendered into
// one PostScript or EPS document, and a closing pass writes the page
// annotations and ends the page. The document goes to a file, or through
// a temporary file to the user's spooler command (run as every print
// command is, the file a separate argument: Ard_run_user_command).
//
// Also here: the off-screen drawing target that page cells and command
// files render through, the EPS box of a page, and the table of window
// fingerprints that links page cells back to plot windows.
#pragma once

#include <cstdint>
#include <string>

// ---- Off-screen drawing target -------------------------------------------

// Makes local_win the drawing target (gra_win_info) of window `window`
// (0..11): a drawing area of width x height pixels with a plot window's
// metrics that never draws itself, the window's limits and axis types,
// the units per pixel, the extra-axis sides and the plot area.
void Ard_local_target(int window, int width, int height);
// The target of a page cell: local_win made from the current window on a
// drawing area of 640 x 640.
void Plot_init_local_win();

// ---- Window fingerprints ---------------------------------------------------

// What identifies the plot of a window: axis scale types, curve count and
// limits. One entry per window number; all zero at start.
struct WindowFingerprint {
    int32_t xtype, ytype;
    int32_t curves;
    float xmin, xmax, ymin, ymax;
};
extern WindowFingerprint save_settings[12];

// Records the current window's fingerprint under its window number.
void upload_settings();
// The first window number whose recorded fingerprint equals the current
// window's (same curve count, same four limits exactly, same axis types),
// else the current window number.
int find_windownum();

// ---- Page print ---------------------------------------------------------------

// Window 0 emptied and reset for the next saved plot of a page, without fits.
void Ard_empty_window0();

// The EPS box of the current page (ps_init_limit first): every used cell
// with its rotate and fit flags, and with DRAW_PAGE_ANNOT the box, line and
// arrow annotations by their two corners and the texts by an estimate (0.6
// x height per character along the text, one height above the anchor,
// turned by the text's angle). `landscape`: the page is printed turned.
void define_bb(int landscape);
// Widens the ink box of the page being printed (psLimit_pageink) by the
// page annotations of page_patch as the closing pass draws them, on a page
// printed turned when `landscape` is set: lines, boxes and arrows with
// their thickness, texts by the estimate of define_bb.
void Ard_page_annotations_ink(int landscape);

// The current page into a new PostScript file, EPS when EPS is 1 (no logo
// then), named from `field` with its blanks removed ("./print" when
// empty). Without a current page, or without a used cell whose saved plot
// can be opened, nothing happens. Reports "Page nr: %d on file name: %s",
// "Unable to open: %s", and "UNLOADABLE SAVED PLOT" for each cell whose
// saved plot cannot be read (the page goes on without it). Returns the
// final name (empty when nothing was written). The window current before,
// ROTATE, the logo and the read modes are as they were afterwards; window
// 0 is left empty.
std::string Plot_todiskfile3(int type, int copies, const char *field);
// The current page through a temporary file to the spooler command; the
// file is removed when the command returns. Reports "Page nr: %d on
// printer", or "Print command failed", or "Unable to open temporary file".
void Plot_tospooler3(int type, int copies, const char *command);
