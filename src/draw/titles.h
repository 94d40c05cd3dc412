// The plot title, the free annotations (text, box, line, symbol, arrow,
// extra axis) and the legend texts, drawn through a target's device.
//
// Annotation positions are plot-area fractions (kinds 0 to 9), data
// coordinates turned into fractions at their first drawing (10 to 19: the
// slot is rewritten and its kind lowered by 10), or data coordinates for
// good (20 to 29). Positions are not clipped to the plot area.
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

// Draws the highest-numbered occupied slot made for the current window
// (not a legend text), on that window's target.
void drawlastannotation();
// The same for a window number (socket server); nothing in headless mode.
void drawlastannotation2(int window);

// Device points (x1, y1), (x2, y2) and plot-area fractions X1..Y2 of slot
// `slot` of window `window` on the target. Texts and symbols have no
// second point: x2, y2 are 0 and X2, Y2 the stored values.
void gra_compute_relative_annotation(int window, const LocalWindow *target, int slot, float *X1,
                                     float *Y1, float *X2, float *Y2, int *x1, int *y1, int *x2,
                                     int *y2);

// The legend texts of curve `curve`, the first one border pad to the right
// of (x, y), each further one a pad further on.
void drawlegendannotation(LocalWindow *target, int curve, int x, int y);
