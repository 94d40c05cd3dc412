// What other subsystems may call of the hardcopy devices: the hardcopy
// device table, the PostScript device (document set-up, the five device
// operations, the scale and EPS group calls of the hardcopy pipeline), the
// EPS bounding-box accumulator, the names of output files and the error
// report of the hardcopy path.
//
// The PostScript device writes through one process-wide buffer. A document
// begins with the psInit that follows a psEnd (or the first one) and ends
// with psEnd; the output is handed to the stream at ps_grestore and psEnd,
// which is where every hardcopy pass ends, and at ps_flush. The first write
// error of a document is reported once by psEnd as "Unable to write: <name>"
// through do_error, and the truncated document does not stay in its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/staged_file.h"
#include "draw/device.h"
#include "print/print_mode.h"

// ---- Hardcopy device table ---------------------------------------------

// Opens a hardcopy device on `stream`: fills `dev`, writes the head of the
// document, returns 1 (0 when the device cannot be opened). Width and
// height are the plot size in micrometres; sizes are in points; `error`
// is the caller's message buffer (512 bytes); `join` is the line-join flag
// of the page annotations (PostScript only).
using HardcopyInitFn = int (*)(std::FILE *stream, int width_um, int height_um, const char *title_font,
                               double title_size, const char *axis_font, double axis_size,
                               DeviceInfo *dev, char *error, int join);

// One entry of hard_devices. The table owns `name` and `spool_format`
// (malloc'd once by STR_hard_devices, kept for the life of the process).
struct HardcopyDevice {
    char *name;                // shown by the hardcopy options dialog
    HardcopyInitFn init;
    char *spool_format;        // spooler command, %s = printer name
    char default_file[25];
    char default_printer[27];
    float max_size;            // largest plot dimension, cm
    char title_font[28];
    float title_size;          // points
    char axis_font[28];
    float axis_size;           // points
};

inline constexpr int HARD_PS = 1;     // the PostScript entry: every print uses it
inline constexpr int HARD_HPGL = 0;
extern HardcopyDevice hard_devices[2];
extern int hard_count;                // 2 once the table is built

// Builds both entries; called once at start-up.
void STR_hard_devices();

// ---- PostScript device --------------------------------------------------

// The device-open function of the PostScript entry: resets the device
// state, fills `dev`, and writes the header and prolog (when
// PLOT_SETTING_OPEN is set), then the scaling code, or in the closing pass
// of a page (PLOT_SETTING_CLOSE) the page annotations. Returns 1.
int psInit(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
           const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join);

// The device state and the DeviceInfo of a plot of width x height
// micrometres with the given fonts, as psInit sets them up, without
// writing anything (psInit begins with it). What is measured before a
// document begins (psText_extent, the EPS box) is measured in this state.
void ps_device_setup(int width_um, int height_um, const char *title_font, double title_size, const char *axis_font,
                     double axis_size, DeviceInfo *dev);

// "% Set the scale" and "0.06 0.06 scale": after it one unit is one device
// unit (1/1200 inch). Called after the images and colour bars.
void ps_scale();
// " grestore" for EPS, nothing otherwise; called after every rendering.
void ps_grestore();
// " gsave" for EPS, nothing otherwise.
void ps_gsave();

// The five device operations (see draw/device.h for the arguments). The
// state argument is not used: the device keeps one state of its own.
void psImag(void *state, int x, int y, int width, int height, int drawn_width, int drawn_height,
            uint16_t *data, uint16_t *red, uint16_t *green, uint16_t *blue, unsigned long drawable,
            void *gc, double reserved, int kind);
void psSeg(void *state, int count, const int *segs, int width, int style, int line_style, int color,
           int join);
void psDot(void *state, int x, int y, int style, int mark, int color, int size);
void psEnd(void *state, int copies);

// The text operation: titles, labels, legend and annotation texts with
// their markup already turned into control codes. Defined by the
// PostScript text writer (ps_text.cpp); it shares the device state of
// ps_internal.h.
void psText(void *state, int x, int y, const char *text, int just, int style, double angle,
            double width_factor, double height_factor, int color);

// The rectangle psText inks for the same arguments, in device units with Y
// growing downwards, from the glyph metrics of the device's fonts (with
// the white box of a boxed text). It writes nothing; the device
// must have been set up (psInit or ps_device_setup). `inked` is false for
// a text that inks nothing.
struct PsTextExtent {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool inked = false;
};
PsTextExtent psText_extent(int x, int y, const char *text, int just, int style, double angle,
                           double width_factor, double height_factor);
// The text-size operation of the device (see draw/device.h): the width
// and height of what psText inks for the text unturned.
void psText_size(void *state, const char *text, int style, double width_factor, double height_factor, int *width,
                 int *height);

// 0 when the last document psEnd closed was written whole, else its write
// error (an errno value); the report has been made, and the document taken
// out of its file (the file back to the size it had before the document,
// or removed when the document began it). A new document resets it.
int ps_document_error();
// Marks the last document as failed after psEnd (its file could not be
// closed or named): `error`, or EIO for 0.
void ps_set_document_error(int error);

// Writes everything buffered to the output stream and flushes it;
// returns the first write error of the document (an errno value) or 0.
int ps_flush();
// The name used in the write-error report of the current document (the
// file or command the hardcopy writes to). Copied.
void ps_set_output_name(const char *name);

// Folds the basic colours (index values 256 and above, basic colour
// value - 256) of an image into its 256-entry colour table, changing the
// indices and the table in place.
void color_scale_analyze(long npixels, uint16_t *data, uint8_t *red, uint8_t *green, uint8_t *blue);

// ---- EPS bounding box ----------------------------------------------------
// Three accumulators, all emptied by ps_init_limit. The page box takes page
// cells and page annotations, in points, before a page's header, which
// writes it. The plot box takes what a single plot draws, in the units of
// its drawing area, and its header turns it into points. The ink box takes
// what the cells and annotations of a page ink, in points, while the page
// is drawn; its closing pass writes it over the header's box.

void ps_init_limit();
// Widens the plot box by the rectangle (left, bottom, right, top), whose
// size becomes the drawing area.
void psLimit_init(int left, int bottom, int right, int top);
// Starts the box of a single plot: the plot box is emptied and the drawing
// area is area_width x area_height (the units of the rectangles that
// follow, Y growing upwards).
void psLimit_plot(int area_width, int area_height);
// Widens the plot box by a rectangle drawn by the single plot.
void psLimit_rect(int left, int bottom, int right, int top);
// The measuring device of a single plot's box: sets the device up and
// fills `dev` as ps_device_setup does, but with operations that write
// nothing and widen the plot box by what the device would ink (texts as
// psText_extent measures them, segments with their line width, marks with
// their size, images by their rectangle); the box starts empty on the
// device's drawing area.
void ps_measure_setup(int width_um, int height_um, const char *title_font, double title_size,
                      const char *axis_font, double axis_size, DeviceInfo *dev);
// A page cell: lower left corner and size in centimetres (inches with
// INCH), the page's landscape flag, the cell's rotate and fit flags.
void psLimit_pageset(double x, double y, double width, double height, int landscape, int turned, int fit);
// A page annotation given by two corners in any order (cm, or inches).
void psLimit_pageannot(double x1, double y1, double x2, double y2);
// The ink box of the page being printed, which the closing pass of an EPS
// page writes over its header's box. psLimit_pagecell widens it by the
// plot box just measured (the cell's drawing on the measuring device),
// placed on the paper as the cell in Paper_pos with its turn ROTATE is;
// psLimit_pageink by a rectangle of the paper given by two corners in any
// order, in centimetres from the paper's foot. A page's header empties it.
void psLimit_pagecell();
void psLimit_pageink(double x1, double y1, double x2, double y2);

// ---- Output file names ---------------------------------------------------

// Turns the name the user typed (in `name`, a buffer of `size` bytes) into
// the final output name with `extension` (".ps", ".eps", ".com", ".tif",
// ".gif", ".data"): blanks are removed, a leading "~" is expanded
// (tildeExpand), a known extension and two trailing digits are removed,
// then the first free name among base+extension and
// base+"01".."99"+extension is taken. create = 1 creates that file,
// exclusively (an existing file is never opened for writing); create = 0
// only proposes a name and creates nothing; create = 2 proposes a name in
// a folder that lets the program make files there (for a document that
// takes the name once complete, see gra_postcript), creating nothing.
// Returns 1 with the name in `name`; 0 when no candidate can be used (the buffer then holds
// base+extension) or when the name does not fit (the buffer is unchanged),
// with errno saying why: the system's reason when a file cannot be created
// there (no such folder, no permission; the numbered names are then not
// tried), EEXIST when all the names are taken, ENAMETOOLONG when the name
// does not fit.
// A writer never opens a name made with create = 1 again: it reserves the
// name with Plot_reserve_file_name and writes through what that holds.
int Plot_test_file_name(char *name, size_t size, const char *extension, int create);
// The name Plot_test_file_name gives, created exclusively (mode 0666 less
// the mask) and held in `file` (a StagedFile under that name, registered
// as Ard_staged_descriptor says: a writer given the name writes through
// it). The output is written through file->fd() and stays with
// file->keep(), which fails when the name no longer names the file made;
// a file not kept is removed when `file` goes, while its name names it.
// Returns 1 with the name in `name`; 0 as Plot_test_file_name with
// create = 1 (`file` then empty).
int Plot_reserve_file_name(char *name, size_t size, const char *extension, std::optional<StagedFile> &file);
template <size_t N>
int Plot_reserve_file_name(char (&name)[N], const char *extension, std::optional<StagedFile> &file)
{
    return Plot_reserve_file_name(name, N, extension, file);
}
template <size_t N>
int Plot_test_file_name(char (&name)[N], const char *extension, int create)
{
    return Plot_test_file_name(name, N, extension, create);
}
// Expands a leading "~user" (or "~" for the current user) into that user's
// home directory; blanks and tabs before the name are dropped. A "~" of a
// user that does not exist stays as it is. Returns false when the result
// does not fit into `size` bytes (out then holds nothing useful).
bool tildeExpand(char *out, std::size_t size, const char *name);
// The naming rule under Plot_test_file_name: the first name among
// base+extension and base+"01".."99"+extension that nothing has yet,
// copied into `name` (`size` bytes). Returns 1, or 0 when none is free or
// a candidate would not fit (`name` unchanged).
int Plot_first_free_name(const char *base, const char *extension, char *name, size_t size);
// Gives the complete file `fresh` (in the folder of `name`), open at
// `held`, the name `name`, or when something has that name by now, the
// first free one of its numbered variants (the rule above, a .ps or .eps
// kept, the two digits of a numbered name taken off): by a rename that
// never replaces a file, so that nothing that took a name meanwhile is
// lost, and only while `fresh` still names the file held
// (Ard_rename_staged). Returns 1 with the name given in `name`; 0 with
// errno set (EEXIST: every name taken; ARD_STAGED_TAKEN: another file is
// under `fresh`, left as it is, and nothing was published), and `fresh`
// is then left as it is.
int Plot_publish_file(const char *fresh, int held, char *name, size_t size);

// ---- Error report of the hardcopy path -----------------------------------

// Reports a failure of the drawing or hardcopy path (the message may hold
// several lines): in the modal error box when it can be shown, else as a
// message (Plot_message). While an ErrorReportRoad lives, no box is shown:
// the message is reported as a message and kept by the road. Returns 2.
int do_error(const char *message);

// The failures of a road that nobody may be at the screen for (a request
// of a client, a command file): while one lives, do_error never waits on
// the modal box, and the road keeps what do_error said, so that the
// failure goes back the way the request came. Roads nest: the innermost
// keeps the messages.
class ErrorReportRoad {
  public:
    ErrorReportRoad();
    ~ErrorReportRoad();
    ErrorReportRoad(const ErrorReportRoad &) = delete;
    ErrorReportRoad &operator=(const ErrorReportRoad &) = delete;
    // What do_error said on this road, its messages one after the other.
    const std::string &said() const { return said_; }
    // True while some road lives.
    static bool active();

  private:
    friend int do_error(const char *message);
    ErrorReportRoad *outer_;
    std::string said_;
};
