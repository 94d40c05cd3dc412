// Output commands of the command language and the off-screen drawing
// through which they render a window without a display.
//
// SendToFile / SENDTOPSFILE / SendToEPSFile write PostScript or EPS into a
// new file (never an existing one), SendToPrinter hands a temporary
// PostScript file to the user's command, SendToDisplay shows the result in
// a viewer after the run, AddLogo and SetSignature dress the page. Every
// output leaves a pending clear, so the next plot-building command starts a
// new plot.
#pragma once

#include <string>

// Name of the last PostScript output (kept for the viewer), the printer
// command, and the page file of a page of cells.
extern char post_filename[352];
extern char post_printer[704];
extern char text_set[704];
// Width and height in pixels of each window's drawing area (640 x 640).
extern int WINDOW_RESIZE[12][2];

// ---- Off-screen drawing --------------------------------------------------

// Makes local_win the drawing target of the current window: its limits, a
// drawing area of WINDOW_RESIZE (or of a pending WindowSize), its plot area.
void Ftr_init_local_win();
// Renders the current window through the PostScript device into `file`
// (new_name: see gra_postcript); the name of the file written, empty when
// the document failed.
std::string Ftr_postprep(int copies, double size, const char *file, int type, bool new_name = false);
// Renders the current window into a new file ArdenoTempPr.ps (numbered
// when taken) in the current directory and runs the printer command on it;
// the file is removed afterwards unless the viewer will need it.
void Ftr_tospooler(int copies, double size, int type);
// Ends a page of cells that no output command closed: it is reported and
// its temporary file removed. Nothing when no page is open.
void Ftr_drop_unsent_page();
// One cell of a page of cells (X, Y, width, height in cm).
void Ftr_tosetting(float x, float y, float width, float height, int type, int landscape, int fit);

// ---- Decoders ---------------------------------------------------------------

void Ftrdec_plottofile(char *text);   // SendToFile, SENDTOPSFILE, SendToEPSFile (EPS set by the caller)
void Ftrdec_plottospool(char *text);  // SendToPrinter
void Ftrdec_setting(char *text);      // DrawCell
void Ftrdec_plotlogo(char *text);     // AddLogo
void Ftrdec_signature(char *text);    // SetSignature, Signature
// SendToFile and SENDTOPSFILE: plain PostScript for a single plot, whatever
// EPS the print pass left (a page of cells keeps the kind of its first cell).
void Ftrdec_plottopsfile(char *text);
// SendToEPSFile: EPS on for the call, off afterwards.
void Ftrdec_plottoepsfile(char *text);

// The page annotations of a page of cells, in page lengths (cm, inches with
// the inch unit) from the paper's top-left corner: each stores one item of
// page_patch, which the page's closing pass writes. A line without its
// numbers prints "\nERROR: PageText \n" (PageBox, ...); a negative
// positional X or Y (any negative corner of a box, line or arrow) prints
// "\nERROR: PageText X Y\n"; with all 64 items in use nothing is stored and
// "No free page annotation slot" is reported.
void Ftrdec_pageanno(char *text);     // PageText
void Ftrdec_pagebox(char *text);      // PageBox
void Ftrdec_pageline(char *text);     // PageLine
void Ftrdec_pagearr(char *text);      // PageArrow

// The bounding-box pass of an EPS page of cells: DrawCell, PageText and
// PageBox / PageLine / PageArrow lines widen the box before drawing.
void Ftrdec_bb(char *text);
void Ftrdec_bb_tx(char *text);
void Ftrdec_bb_lin(char *text);

// After all command files of a batch run, when SendToDisplay was given:
// shows the output in the viewer (making one when the run wrote none).
void Ftrdec_display();

// ---- Socket-server entries -------------------------------------------------

// Adds window `window` as one cell of the page being collected.
void Ftrdec_settingfromnet(int window, double x, double y, double width, double height, int type,
                           int landscape, int fit);
// Writes window `window` (or closes the page being collected) into `path`.
// Returns 0 on success, non-zero when the file cannot be written or the
// page cannot be moved there. A page goes into the file the caller holds
// reserved under `path` (Plot_reserve_file_name), through its descriptor,
// which the caller then keeps. A plot is a whole document that takes the
// name once complete, or the next free numbered variant when something
// took it meanwhile (see gra_postcript); `written`, when given, receives
// the name taken.
int Ftr_postprepfromnet(int window, int copies, double size, const char *path, int type,
                        std::string *written = nullptr);
