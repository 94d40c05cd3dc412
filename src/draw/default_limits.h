// Default limits of a window computed from its data: what every reader
// applies after reading and what "Rescale" applies.
#pragma once

// Default limits last computed for each window number.
extern float xmiDef[12], xmaDef[12], ymiDef[12], ymaDef[12];

// Computes the current window's default limits from its shown curves (and
// its mapped surface), stores them in the default arrays and as the
// window's limits, restores a saved formula-axis domain and redraws unless
// NODISPLAY. The widget argument (a plot window's drawing area) is not used
// yet: null keeps the current window.
void Plot_defaults(void *widget);
// The same, but the limits change only when the data reach outside them.
void Plot_defaults_with_test(void *widget);
