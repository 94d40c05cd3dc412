// Pointer input on the page view: wait for a press in the view, grab the
// pointer confined to it, and drag a rubber-band box, a rubber-band line or
// the outline of a turned text box, echoed with the XOR context echoGC.
// Positions are pixels of the view's drawing area; the page dialogs turn
// them into centimetres with Pageannot. Owns the two view cursors and the
// echo rectangle BoxEcho.
//
// Each loop is modal: the events it does not consume are dispatched from
// inside it, one at a time, and it also waits on the deferred-signal pipe.
// Should the view be closed or destroyed by such an event before the
// gesture ends, the loop gives up and places nothing.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// The rubber-band rectangle: its smaller corner and its non-negative size.
struct BoxEchoRect {
    int16_t x, y;
    uint16_t width, height;
};
extern BoxEchoRect BoxEcho;
// Right-pointing arrow (green on white) while a press is awaited;
// left-pointing arrow (red on white) once it came. Made on first use.
extern Cursor cursorWatch;
extern Cursor defaultCursor;

// 1 when window is the page view's drawing area, else -1.
int is_the_cursor_in_a_drawing(Window window);
// Shows cursorWatch, or defaultCursor, in the view.
void set_cursor_watch();
void set_cursor_normal();
// Waits for a press or release in the view (other events are dispatched
// meanwhile), takes the pointer position there and grabs the pointer,
// confined to the view. 1 when the grab succeeded, 0 when it did not; -1
// when the view went away before the press (x, y untouched). `window` is
// not used: the view is the window of the event found.
int ob_grab_cursor(Window window, int *x, int *y);

// The gestures. Each returns 1 with its outputs written, or 0 (outputs
// untouched) when the view is not on the screen or goes away meanwhile.
// A box: corners ordered (x1 <= x2, y1 <= y2); the second corner is the
// last position a motion showed, 2 pixels right of and below the press
// without motion.
int get_box(Window window, float *x1, float *y1, float *x2, float *y2);
// A line from the press to the last position a motion showed (one pixel
// right of and below the press without motion), in drawing order.
int get_line(Window window, float *x1, float *y1, float *x2, float *y2);
// A text box of width x height pixels turned by angle degrees follows the
// pointer while a button is held; (x, y) is its anchor at the release.
int get_text_box(Window window, int width, int height, float *x, float *y, double angle);

// The gestures above on the view's window: the page placements of
// shell_hooks (base/hooks.h).
int Ard_page_get_box(float *x1, float *y1, float *x2, float *y2);
int Ard_page_get_line(float *x1, float *y1, float *x2, float *y2);
int Ard_page_get_text_box(int width, int height, double angle, float *x, float *y);
