// The mouse track: the user draws a curve with button 3 into a table of
// values (the colour-table channel drawing of a client program). The values
// under the pointer are shown in a text field of the caller's.
#pragma once

// The track itself, xplot_gettrack, is in app/shell_calls.h.
#include "app/shell_calls.h"

// Data values under the device point (px, py) of window w's target, as
// the track writes them: the target's plot space, raised to a power of ten
// on an axis whose type is not linear.
void Ard_track_values(int w, int px, int py, double *x, double *y);
