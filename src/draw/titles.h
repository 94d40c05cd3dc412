// The plot title, the free annotations (text, box, line, symbol, arrow,
// extra axis) and the legend texts, drawn through a target's device.
//
// Annotation positions are plot-area fractions (kinds 0 to 9), data
// coordinates turned into fractions at their first drawing (10 to 19: the
// slot is rewritten and its kind lowered by 10), or data coordinates for
// good (20 to 29). Positions are not clipped to the plot area.
//
// The features reach these through two other headers: the drawing of the
// last annotation and of a curve's legend texts at once is with the redraw
// entries (draw/redraw.h), where a slot lies on a target with the
// annotation geometry (draw/annot_geometry.h).
#pragma once

struct LocalWindow;

// The title of the current window, centred above the plot area (above a
// top extra axis); a blank title or one beginning with "@" is not drawn.
void DrawTitle(LocalWindow *target);

// Every annotation of the current window made for it (legend texts are
// drawn with the legend).
void DrawAnnotations(LocalWindow *target);
// One annotation slot of the current window; on the screen it also goes
// into the window's back pixmap so that an expose keeps it.
void DrawAnnotations_Comm(LocalWindow *target, int slot, int kind);
// One annotation slot on the target's current drawable.
void DrawAnnotations_CommOnPixmap(LocalWindow *target, int slot, int kind);
