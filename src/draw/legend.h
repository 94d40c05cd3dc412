// The legend: one row per drawable curve that no legend entry masks, each
// a sample of the curve (a short line, three marks) and its legend texts,
// stacked from the window's legend origin at its row spacing.
//
// The rows' placement (Ard_legend_rows) is with the annotation geometry,
// draw/annot_geometry.h; the mask test NotMaskLegend with the content
// tests of draw/windows.h.
#pragma once

struct LocalWindow;

// Draws the legend of the current window (GRWIN) on the target; nothing
// when the window has no curve with data.
void DrawLegend(LocalWindow *target);
