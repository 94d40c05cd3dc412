// Rotated and magnified text in X core fonts.
//
// The screen device paints every text piece through these calls. A text that
// is neither turned nor magnified is drawn with plain X text requests; any
// other text is rendered into a 1-bit bitmap, magnified, turned by inverse
// mapping into a second bitmap and painted through it as a stipple, so only
// the text's own pixels change. Texts may have several lines (new-line
// characters, with an alignment) and are placed by one of nine points of
// their box. The module owns its settings (magnification, box pad) and its
// cache of rendered texts, which keeps nothing (its size limit is 0 bytes).
#pragma once

#include <X11/Xlib.h>

#include <array>

// Alignment codes, the point of the text's box placed on (x, y):
//   1 top-left     2 top-centre     3 top-right
//   4 middle-left  5 middle-centre  6 middle-right
//   7 bottom-left  8 bottom-centre  9 bottom-right
//   0 no alignment: the left end of the baseline; the text is one line even
//     when it holds new-line characters (with 1 to 9 they separate lines).

// Each call draws `text` turned counter-clockwise by `angle` (radians) with
// the current magnification. They return 0 when drawn (or nothing to draw)
// and 1 when a bitmap or context could not be made (nothing is drawn).
int XRotDrawString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x, int y,
                   const char *text);
int XRotDrawImageString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x, int y,
                        const char *text);
// With `background` non-zero the text's box is first filled with the
// context's background colour.
int XRotDrawAlignedString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x,
                          int y, const char *text, int alignment, int background = 0);
int XRotDrawAlignedImageString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x,
                               int y, const char *text, int alignment);

// Sets each factor only when it is greater than 0.
void XRotSetMagnification(double x, double y);
// Sets the pad added round extents boxes unless it is negative; returns the pad in force.
int XRotSetBoundingBoxPad(int pad);

// The turned box of the aligned text, grown by the pad: four corners and the
// first again.
std::array<XPoint, 5> XRotTextExtents(Display *dpy, XFontStruct *font, double angle, int x, int y,
                                      const char *text, int alignment);

// Tokenizer over one text at a time: a call with a text starts over on it, a
// call with null continues. Returns the run up to the first separator (which
// is overwritten with a zero), an empty run between adjacent separators, and
// null once the end has been passed. An empty separator set never splits.
char *my_strtok(char *text, const char *separators);
