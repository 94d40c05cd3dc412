// The engine's pointer tools on a plot window: rubber-band zoom, zone
// selection and clear zone, the value read-out and the value extraction to
// a file, and the placement of annotations (text, symbol, line, arrow,
// box) before they are stored.
//
// Each tool grabs the pointer on the window's X window with zoomCursor,
// shows the data coordinates under the pointer in the window's read-out
// field and runs its own event loop until the gesture ends; a refused grab
// rings the bell and changes nothing. The loops also wait on the program's
// deferred-signal pipe, so an interrupt during a drag leaves through the
// exit path. What a gesture yields is applied by the plain functions below
// (box acceptance, zoom, clear zone, position by coordinate mode), which
// need no display.
#pragma once

#include <cstdio>

union _XEvent;
struct LocalWindow;
class StagedFile;

// ---- Without a display --------------------------------------------------

// A dragged box is used only when it is flat in neither direction and
// wider or higher than 20 pixels.
int Ard_box_accepted(int x0, int y0, int x1, int y1);
// A zoom box must also be large relative to its values: |min - max| / |max|
// at least 1e-6 on both axes (a ratio that is no number passes).
int Ard_box_relative_ok(float xmin, float xmax, float ymin, float ymax);

// Zooms window w to the data box: with clamp, kept within the bounds; a
// formula axis whose formula uses both variables has its domains saved
// (once) and unset; then the limits and a deferred full redraw. Returns 1.
int Ard_zoom_to(int w, int clamp, float xlow, float xhigh, float ylow, float yhigh, float xmin, float xmax,
                float ymin, float ymax, double ratio);

// Removes from curve `slot` of window w the points inside the data box, in
// place: a leading gap stays first, a repeated point or gap is dropped, and
// the points on both sides of a removed stretch become neighbours. A curve
// left empty (or with its leading gap alone) is cleared.
void Ard_clear_zone_curve(int w, int slot, float xmin, float xmax, float ymin, float ymax);
// The same on every shown curve of the window.
void Ard_clear_zone(int w, float xmin, float xmax, float ymin, float ymax);

// Position of the device point (px, py) of target T in coordinate mode
// `mode`: 0 fractions of the plot area (from its left and top edges), 1
// and 2 data coordinates. Returns 0, writing nothing, for another mode.
int Ard_place_point(int w, LocalWindow *T, int mode, int px, int py, float *X, float *Y);
// What a placement gesture from (x0, y0) to (x1, y1) gives each shape: a
// text or a mark is placed where the button went down, whatever the rest;
// a line or an arrow only when its ends lie apart; a box (and so a colour
// bar) only when it is flat in neither direction. A click, or a drag that
// comes back to its start, gives a shape no length: nothing is placed and
// the tool reports kNoLengthMessage.
enum PlacedShape { PLACE_TEXT, PLACE_MARK, PLACE_LINE, PLACE_ARROW, PLACE_BOX };
int Ard_gesture_places(int shape, int x0, int y0, int x1, int y1);
inline constexpr const char *kNoLengthMessage =
    "Nothing placed: drag with the button held to give it a length";

// A dragged box: the top-left corner first, then the bottom-right one.
int Ard_place_box(int w, LocalWindow *T, int mode, int x0, int y0, int x1, int y1, float *X1, float *Y1,
                  float *X2, float *Y2);
// A dragged arrow: the tail is the start point one unit left and up.
int Ard_place_arrow(int w, LocalWindow *T, int mode, int x0, int y0, int x1, int y1, float *X1, float *Y1,
                    float *X2, float *Y2);

// One line of the value file: " %g   %g\n" in the "C" locale.
void Ard_write_value_line(std::FILE *f, float x, float y);

// ---- The pointer loops ---------------------------------------------------

// The next X event while the pointer is grabbed; a deferred signal that
// arrives meanwhile is handled (the program ends).
void Ard_next_grab_event(_XEvent *event);

// Rubber-band zoom of window w; clamp keeps the new limits within the
// bounds. Nothing happens on a window without a drawing target.
void xplot_zoom(int w, int clamp, int xlow, int xhigh, int ylow, int yhigh);
// Rubber-band zone: writes the box's data limits, or nothing when the box
// is too small.
void xplot_zoomFL(int w, float *xmin, float *ymin, float *xmax, float *ymax);
// Rubber-band zone whose points are removed from every shown curve; the
// caller redraws.
void xplot_clearzone(int w);
// Shows the data coordinates under the pointer until button 1 or 3.
void xplot_value(int w);
// Writes the data coordinates of each button-1 pick into `file` (a name
// reserved for them, written through its descriptor) until button 3. The
// file stays with what was written (StagedFile::keep) on every path; a
// write that fails, or a name that names another file by now, is said
// ("Unable to write: <name> (<reason>)") and the file goes with `file`.
void xplot_valuextract(int w, StagedFile &file);

// Placements. Each returns 1 with its outputs written; 0, writing nothing,
// when the grab is refused, the window has no X window, there is no
// current target, the mode is not 0, 1 or 2, Escape was pressed, or the
// gesture gave a line, arrow or box no length (Ard_gesture_places; then
// the message report says so).
int xplot_set_text(int w, int width, int height, float *X, float *Y, double angle, int mode);
int xplot_set_symb(int w, float *X, float *Y, int mode);
int xplot_set_line(int w, float *X1, float *Y1, float *X2, float *Y2, int mode);
int xplot_set_arr(int w, float *X1, float *Y1, float *X2, float *Y2, int mode);
int xplot_set_box(int w, float *X1, float *Y1, float *X2, float *Y2, int mode);
