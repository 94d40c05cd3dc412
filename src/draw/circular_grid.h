// The circular (polar) diagram drawn in place of the rectangular grid and
// axes: outer circle, zenith and radius circles, diameters and their
// labels, from the PolarSettings block of the current window.
#pragma once

struct LocalWindow;

// The justification code that keeps a label outside the circle at angle
// a (degrees).
int posit_circ(double a);
// Clips the segment (x1, y1)-(x2, y2) to the rectangle of the last
// DrawGridCircular call, in place; 1 when something of it is inside.
int Ard_clip_line(float *x1, float *y1, float *x2, float *y2);
// Sets the rectangle Ard_clip_line clips to (DrawGridCircular sets it at
// every call).
void Ard_set_circular_clip(float lox, float loy, float hix, float hiy);
