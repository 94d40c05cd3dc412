// Curve drawing: every two-dimensional curve of the current window (lines,
// marks, error bars, histogram steps and bars, vector arrows) drawn onto a
// drawing target through its device's segment and dot operations.
//
// Lines are buffered per run (an undefined point, X and Y both -8421,
// breaks a run) and sent in calls of at most the device's maximum number
// of segments; segments that collapse to one device point are dropped;
// marks of dense curves are thinned through the map of ANALHISTO.
#pragma once

struct LocalWindow;

// Draws the 2-D curves of the current window (GRWIN) on the target. The 3-D
// curve kinds are left to the 3-D drawing.
void DrawData(LocalWindow *target);

// Flushes a run of `count` buffered segments (x1 y1 x2 y2 each) of curve
// `curve`: the closing mark at point `index` (a curve's single point when
// the index is 0 and nothing is buffered), the lines in batches, and for
// vector curves the arrow head, whose size is the border pad times `head`.
// `segs` must have room for count + 1 segments.
void handle_last_mark(LocalWindow *target, int curve, int count, int *segs, int index, int type,
                      double head);

// The value when it is above 0 (or not a number), else 10 to the power of
// `exponent`: where a non-positive value is drawn on a logarithmic axis.
float bar_test_value(double value, double exponent);

// Mark thinning: 1 when a mark at (x, y) of the map of ANALHISTO (device
// units relative to the map, plus 1) is to be drawn, and records it; 0
// when that position, or one just above or below it, already has a mark.
int AnalTestMem(int x, int y, int mark);
