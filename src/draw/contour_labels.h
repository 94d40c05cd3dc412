// Contour labels of a window (the growable ContourLabel list of its record).
#pragma once

// Frees the window's contour-label list; capacity and count 0.
void clear_contourlabel(int window);
