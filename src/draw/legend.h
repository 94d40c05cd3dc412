// The legend: one row per drawable curve that no legend entry masks, each
// a sample of the curve (a short line, three marks) and its legend texts,
// stacked from the window's legend origin at its row spacing.
#pragma once

#include <vector>

struct LocalWindow;

// A legend row as it is drawn: the curve it shows and the device y of its
// line on the target.
struct DrawnLegendRow {
    int curve;
    int y;
};

// The rows of the current window's legend on the target, in drawing order:
// one per drawable curve that no legend entry masks, at the window's row
// step but never so close that the texts of two rows meet. The drawing,
// the legend editor's row highlight and the pointer's legend band all
// place the rows by this.
std::vector<DrawnLegendRow> Ard_legend_rows(const LocalWindow &target);

// Draws the legend of the current window (GRWIN) on the target; nothing
// when the window has no curve with data.
void DrawLegend(LocalWindow *target);

// 0 when a legend entry of the current window masks curve `curve`, else 1.
// Every feature that counts legend rows asks this.
int NotMaskLegend(int curve);
