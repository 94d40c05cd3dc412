// Contour labels of a window: the growable ContourLabel list of its record,
// its two settings (labels drawn, background) and the placement and drawing
// of the labels along their curves.
#pragma once

#include "draw/graph.h"

// Frees the window's contour-label list; capacity and count 0.
void clear_contourlabel(int window);

// Removes the labels of one curve from the window's list, keeping the
// order of the others; the entries freed at the end read as empty.
void clear_one_contourlabel(int window, int curve);

// Appends a label of `curve` for the span first..last (text cut to 11
// characters, null: empty) with the draw flag `state`; creates the list
// with 64 entries, and grows it by 64, as needed.
void set_contourlabel(int window, int curve, int first, int last, const char *text, int state);
// Creates an empty list of 64 entries when the window has none.
void cre_contourlabel(int window);
// Grows the list by 64 entries, keeping the entries it holds.
void add_space_contourlabel(int window);
// Sets the draw flag of every label of the curve.
void xplot_dolabelcont(int window, int curve, int state);
// Contour labels drawn (0: none).
void set_DRAWcontour_label(int window, int value);
// The background word: a value above 9 replaces the tens digit, one of 9
// or less the units digit.
void set_BACKcontour_label(int window, int value);

struct LocalWindow;

// Draws one label entry along its curve span (on the screen into the back
// pixmap, which then goes to the window), respectively onto the target's
// current drawable. *placed counts the labels placed in this drawing;
// distance is the device distance walked between labels.
void DrawAnnotations_contour(LocalWindow *target, int window, int entry, int *placed, double distance,
                             const ContourLabel &label);
void DrawAnnotations_contourOnPixmap(LocalWindow *target, int window, int entry, int *placed, double distance,
                                     const ContourLabel &label);

// Accepts and records a label box at (x, y) of width x height device units
// drawn at the given sizes unless it overlaps a label placed in this
// drawing: 1 accepted, 0 overlapping. At most 1000 are kept (the last is
// overwritten beyond).
int Check_labposition(int *placed, int x, int y, int width, int height, double hsize, double vsize);

// Point `point` of the window's curve in plot space (*X, *Y) and as a
// device point clamped to the plot area (*dx, *dy): 0 when it is missing
// (both coordinates -8421) or outside the curve, else 1.
int xyconvert(const LocalWindow *target, int window, int curve, int point, float *X, float *Y, int *dx, int *dy);
