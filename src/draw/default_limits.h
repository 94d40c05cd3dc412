// Default limits of a window computed from its data: what every reader
// applies after reading and what "Rescale" applies.
#pragma once

// Default limits last computed for each window number.
extern float xmiDef[12], xmaDef[12], ymiDef[12], ymaDef[12];

// Makes the plot window of the widget (its drawing area) current (null
// keeps the current window), computes its default limits from its shown
// curves (and its mapped surface), stores them in the default arrays and as
// the window's limits, restores a saved formula-axis domain (refreshing the
// axis dialog's domain fields) and, unless NODISPLAY, redraws and refreshes
// the axis dialog's limit fields.
void Plot_defaults(void *widget);
// The same, but the limits change only when the data reach outside them;
// the limit fields are refreshed only then (the redraw happens anyway).
void Plot_defaults_with_test(void *widget);
