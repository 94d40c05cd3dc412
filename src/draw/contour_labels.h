// Contour labels of a window (the growable ContourLabel list of its record).
#pragma once

// Frees the window's contour-label list; capacity and count 0.
void clear_contourlabel(int window);

// Removes the labels of one curve from the window's list, keeping the
// order of the others; the entries freed at the end read as empty.
void clear_one_contourlabel(int window, int curve);
