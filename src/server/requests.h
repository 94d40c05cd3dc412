// The client's requests on the window records: window selection, the
// curve, axis and title requests, the default limits a curve gives its
// window, pick coordinates, world maps, and the checked access to a
// received frame's fields that every request handler goes through.
#pragma once

#include "netframe/net_frame.h"

#include <cstdint>
#include <string>

// ---- Checked field access -------------------------------------------------

// True when the frame holds the fields a request reads, from field `first`
// on: one letter per field, 'i' i32, 'f' float, 't' text, '.' any type (a
// field the request skips). Every 'i' and 'f' field holds at least one
// element; every float of an 'f' field is finite. Fields beyond the
// signature are not looked at.
bool net_fields_match(const NetFrame *frame, const char *signature, int first = 0);
// First element of a field the signature has checked, and its arrays.
int32_t net_int(const NetFrame *frame, int index);
float net_float(const NetFrame *frame, int index);
const int32_t *net_ints(const NetFrame *frame, int index);
const float *net_floats(const NetFrame *frame, int index);
int32_t net_count(const NetFrame *frame, int index);
// The frame the input loop is serving, as the codec read it: its fields are
// malloc'd blocks that a request may take over. Null while no such frame
// is served (frames built in memory are only read).
extern NetFrame *net_owned_frame;

// ---- Window state of the requests ------------------------------------------

// Per window number: [0] the X limits are fixed, [1] the Y limits are
// fixed. Set by the axis requests, cleared by the append request, read by
// compute_plot_limits. A window reset does not clear them.
extern int16_t mimadone[12][2];
// Per window number the size factors title, X labels, Y labels, X title,
// Y title (1.0 at start); while the X (Y) label factor is exactly 1.0 an
// axis request may set the label height itself.
extern float implicit_size[12][5];

// ---- Window selection and data requests ------------------------------------

// Kinds of anal_window_noSTRANGE.
enum WindowRequestKind {
    WREQ_TITLE = 0,      // 15
    WREQ_XAXIS = 1,      // 45
    WREQ_YAXIS = 2,      // 46
    WREQ_AXES = 3,       // 16
    WREQ_DATA = 4,       // 12
    WREQ_APPEND = 5,     // 56
    WREQ_BARS = 6,       // 84
    WREQ_ERRORBARS = 7,  // 87
    WREQ_ZAXIS = 8,      // 94
    WREQ_ARROWS = 9,     // 95
};

// Makes the request's window current (numbers outside 1..11 mean the
// current window; window 0 under -NODISPLAY) and opens its plot window
// when it has none. *window receives the number used.
void anal_window_no(int *window);
// Checks the frame for that kind (field types, counts against the arrays
// sent, curve slots 0..511) and, when it holds, applies it to the window
// and closes as a selection does. False, with nothing changed, for a frame
// that does not hold.
bool anal_window_noSTRANGE(int *window, int kind, const NetFrame *frame);
// A slot about to receive a curve of a request loses what an earlier
// curve of it left: pairs of error bars, histogram bars and a point step.
// These style fields outlive the clearing of the slot's points, so without
// this a curve or a contour level drawn into a former error-bar slot comes
// out as separate bars.
void plain_slot(int w, int c);
// plain_slot on every slot of window w that holds no points: the surface
// requests call it before they draw, as their level and overlay curves take
// whichever free slots the contour drawing picks.
void plain_free_slots(int w);
// Widens window w's default limits by curve slot c and applies them unless
// the window's limits are fixed.
void compute_plot_limits(int w, int c);
// Two picked points given as fractions of the current window's plot area
// (from its left and top edges) into plot coordinates.
void convertRLUS(float *x1, float *y1, float *x2, float *y2);

// ---- World maps --------------------------------------------------------------

// Draws every map layer whose flag is set into the current window, each
// as a new curve clipped to the longitude and latitude box (a box of zero
// width or height: the whole world). The arrays hold at least 8 entries.
void Plot_drawWorldMaps(const int32_t *flags, double xmin, double xmax, double ymin, double ymax,
                        const int32_t *colors, const int32_t *styles, const int32_t *marks,
                        const int32_t *widths, const int32_t *marksizes, const char *dir);
// Reads one map layer file (dir/file_name, or file_name alone when dir has
// one character or none) and adds it to the current window. 1 when a curve
// was added.
int Orb_drop_world_map_accur(const char *dir, const char *file_name, int color, int style, int mark,
                             int width, int marksize, double xmin, double xmax, double ymin,
                             double ymax);

// ---- Colour scales -------------------------------------------------------------

// 50: the window's colour bar at x, y, width, height (fractions of the
// plot area), colour indexes 0..255.
bool Ard_net_colour_bar(const NetFrame *frame);         // 50
// 67: a colour bar (mode 0) or boxed scale with its labels; false (frame
// refused) when the label size bits are not a finite float.
bool Ard_net_colour_scale(const NetFrame *frame);       // 67

// ---- Surfaces, 3-D view, image export and colour tables --------------------

// The name of a request the dispatcher carries out, or null.
const char *Ard_net_request_name(int32_t code);
bool Ard_net_grid_surface(const NetFrame *frame);       // 49
// 66 (checks its own frame: 23 or 24 fields; refused whole otherwise, and
// so are fewer than three points, all X or all Y equal, or points that
// give no triangle).
bool Ard_net_scattered_surface(const NetFrame *frame);  // 66
// 120 (checks its own frame: 28 or 29 fields; refused whole otherwise).
bool Ard_net_build_surface(const NetFrame *frame);      // 120
bool Ard_net_view3d(const NetFrame *frame);             // 86
bool Ard_net_image_export(const NetFrame *frame);       // 89, kind 2
// The answer frame 89 to an output request that asked for one (field 8
// 1): field 0 1 when the output was made, else 0; field 1 what was not
// made and why, in one line (empty when made).
void Ard_net_answer_output(bool made, const std::string &failure);
// The size request 47 used for a window: an image export of a window whose
// drawing area is not that size less 31 pixels of menu bar says the size
// written.
void Ard_net_note_window_size(int window, int width, int height);
// 18 and 19, from the sibling image program (server/sibling.cpp): each
// checks its own frame and refuses it whole (false) when a field it needs
// is missing, mistyped or short.
bool Ard_net_colour_tables(const NetFrame *frame);      // 18
bool Ard_net_lut_curves(const NetFrame *frame);         // 19
