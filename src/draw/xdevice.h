// The X screen device: the DeviceInfo that draws on a plot window or on a
// pixmap of the display, with its set-up, its four operations (no end
// operation), the mark painter, the three graphics contexts all targets
// share, and the texts of X errors.
//
// The device's user state is a cell holding the X drawable to draw into;
// the redraw pipeline writes the back pixmap or the window into it
// (set_X_drawable). Colours are curve colour indices drawn in the pixel of
// basic colour RGB[pixcolor[colour]].
#pragma once

#include "draw/device.h"

#include <X11/Xlib.h>

// The text context, also used by other drawing steps for text on the back
// pixmap: function copy, subwindow mode include-inferiors, all planes.
extern GC text_gc;

// Fills the record with the screen values (screen_metrics of an area
// 0 x 0), the four operations (no end operation) and a new cell holding the
// drawable. release_X frees that cell when the target is replaced.
void set_X(Drawable drawable, DeviceInfo *dev);
void release_X(DeviceInfo *dev);
// The drawable of a screen device's cell, and a new one for it.
Drawable X_drawable(const DeviceInfo *dev);
void set_X_drawable(DeviceInfo *dev, Drawable drawable);

// Does nothing (called by the expose handler).
void init_X();

// The shared contexts, made on the first drawable that needs them and set
// for each use.
GC textGC(Drawable drawable, XFontStruct *font, unsigned long background);
GC segGC(Drawable drawable, unsigned long foreground, int dashed, int width, const char *dashes, int ndash);
GC dotGC(Drawable drawable, unsigned long foreground, Pixmap clip, int clip_x, int clip_y);
// Frees the three contexts (before the display is closed).
void close_X_contexts();

// The operations of the screen device (see draw/device.h for the arguments).
void imag_X(void *state, int x, int y, int width, int height, int drawn_width, int drawn_height, uint16_t *data,
            uint16_t *red, uint16_t *green, uint16_t *blue, unsigned long drawable, _XGC *gc, double reserved,
            int kind);
void text_X(void *state, int x, int y, const char *text, int just, int style, double angle, double width_factor,
            double height_factor, int color);
void seg_X(void *state, int count, const int *segs, int width, int style, int line_style, int color, int join);
void dot_X(void *state, int x, int y, int style, int mark, int color, int size);

// Paints one mark of type 2 to 14 (larger types wrap round to 2..14; 0 and 1
// paint nothing) with the context unchanged.
void PXmarkerX(Drawable drawable, GC gc, int mark, int size, int x, int y);

// The name of an X core protocol request ("X_CreateWindow"), or
// "Unknown Request".
const char *req_str(int request_code);
// "<request>: <error text>\n   (minor_code=%d, resourceid=0x%x)\n" for an
// X error, in a static buffer.
char *ux11_error(XErrorEvent *event);
// Fills window attributes from (mask bit, value) pairs ended by 0; returns
// the mask. An unknown bit prints "unknown field to ux11_fill_wattr: %x" and
// aborts.
unsigned long ux11_fill_wattr(XSetWindowAttributes *attrs, ...);
