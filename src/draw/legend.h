// The legend: one row per drawable curve that no legend entry masks, each
// a sample of the curve (a short line, three marks) and its legend texts,
// stacked from the window's legend origin at its row spacing.
#pragma once

struct LocalWindow;

// Draws the legend of the current window (GRWIN) on the target; nothing
// when the window has no curve with data.
void DrawLegend(LocalWindow *target);

// 0 when a legend entry of the current window masks curve `curve`, else 1.
// Every feature that counts legend rows asks this.
int NotMaskLegend(int curve);
