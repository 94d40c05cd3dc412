// Pointer selection tools shared by every feature that picks a box or a
// line with the mouse: the XOR echo context (echoGC), the echo drawing, the
// modal rubber-band loops, a coordinate read-out and two direct line
// operations. Owns echoGC, DRAW_MASK and MASK_NO; zoomCursor lives with the
// X drawing defaults (xdevice/xdefaults.h).
//
// The loops grab the pointer and read the X event queue themselves until
// the button is released; they must not be entered again from a callback
// they dispatch.
#pragma once

// The modal loops ob_get_box and ob_get_line, which the server or the programs call too, are in
// app/shell_calls.h.
#include "app/shell_calls.h"

#include <X11/Xlib.h>

#include <cstdint>

struct _WidgetRec;

// XOR context of every rubber-band and highlight echo: all bits of the
// foreground set (32 on TrueColor, 8 otherwise), line width 2.
extern GC echoGC;
// Plane masks of rotated echoes: mask k has bit k in each byte and bit 0
// in the lowest byte.
extern const uint32_t DRAW_MASK[8];
// Index of the plane mask last used (0 .. 7).
extern int MASK_NO;

// Makes zoomCursor and echoGC when they do not exist yet.
void init_cursors();
// *gc becomes echoGC, made first when it does not exist yet (null without
// a display).
void create_echoGC(GC *gc);
// kind 0: the line (x0, y0)-(x1, y1); kind 1: the outline of the rectangle
// with those corners; other kinds nothing. rotate != 0 first moves gc's
// plane mask to the next DRAW_MASK. Flushes.
void drawmarkers(int kind, int rotate, Drawable d, GC gc, int x0, int y0, int x1, int y1);
// Writes "%5d  %5d\n" with y then x into the text field, when given.
void draw_values(_WidgetRec *text, int x, int y);
// One solid line in graphic colour `colour` (0 .. 15) with graphG2. Flushes.
void ob_draw_line(Drawable d, int x0, int y0, int x1, int y1, int colour, int width);
// A cross of two diagonals 3 pixels each way, colour 2, width 2.
void draw_cross(Drawable d, int x, int y);
