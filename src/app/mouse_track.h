// The mouse track: the user draws a curve with button 3 into a table of
// values (the colour-table channel drawing of a client program). The values
// under the pointer are shown in a text field of the caller's.
#pragma once

struct _WidgetRec;

// Lets the user draw into table (size entries) on plot window w: in line
// mode each release of button 3 draws the straight line from where the
// drag started and writes it into the table, the next drag starting from
// its end; in free mode the pointer's path while button 3 is held is
// written as it goes. A press of another button ends it. Nothing happens
// (a bell rings) when the pointer cannot be grabbed, nor on a window
// without a drawing target.
void xplot_gettrack(int w, float *table, int size, _WidgetRec *text, int line_mode);

// Data values under the device point (px, py) of window w's target, as
// the track writes them: the target's plot space, raised to a power of ten
// on an axis whose type is not linear.
void Ard_track_values(int w, int px, int py, double *x, double *y);
