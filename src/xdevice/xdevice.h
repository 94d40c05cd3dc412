// The X screen device: the DeviceInfo that draws on a plot window or on a
// pixmap of the display, with its set-up, its four operations (no end
// operation), the mark painter and the three graphics contexts all
// targets share.
//
// The device's user state is a cell holding the X drawable to draw into;
// the redraw pipeline writes the back pixmap or the window into it
// (set_X_drawable). Colours are curve colour indices drawn in the pixel of
// basic colour RGB[pixcolor[colour]].
#pragma once

#include "draw/device.h"

#include <X11/Xlib.h>

// The text context, also used by other drawing steps for text on the back
// pixmap: function copy, clipped by a window's children, all planes.
extern GC text_gc;

// Fills the record with the screen values (screen_metrics of an area
// 0 x 0), the four operations and the text size (no end operation) and a new cell holding the
// drawable, and marks it a screen device. release_X (draw/device.h) frees
// that cell when the target is replaced; X_drawable and set_X_drawable
// read and change it.
void set_X(Drawable drawable, DeviceInfo *dev);

// Does nothing.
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
            uint16_t *red, uint16_t *green, uint16_t *blue, unsigned long drawable, void *gc, double reserved,
            int kind);
void text_X(void *state, int x, int y, const char *text, int just, int style, double angle, double width_factor,
            double height_factor, int color);
void text_size_X(void *state, const char *text, int style, double width_factor, double height_factor, int *width,
                 int *height);
void seg_X(void *state, int count, const int *segs, int width, int style, int line_style, int color, int join);
void dot_X(void *state, int x, int y, int style, int mark, int color, int size);

// Paints one mark of type 2 to 14 (larger types wrap round to 2..14; 0 and 1
// paint nothing) with the context unchanged.
void PXmarkerX(Drawable drawable, GC gc, int mark, int size, int x, int y);

// What the engine asks of the screen through the shell's hook record
// (base/hooks.h: screen_text_pixels, show_back_pixmap): the text context's
// pixels (nothing before it is made), and window w's back pixmap copied
// whole onto its X window (nothing without one).
void X_text_pixels(unsigned long foreground, int with_background, unsigned long background);
void X_show_back_pixmap(int window);
// The screen's measure of a marked-up text (draw/markup.h: my_XTextExtents).
void X_text_extents(int kind, const char *text, int *width, int *height, double size);
