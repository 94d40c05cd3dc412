// Frozen curve styles of the curve-settings file.
#pragma once

// Gives the curve of that slot the frozen style of the same curve number
// (colour, line, marker and their sizes, point step).
// Stand-in until the curve-settings file exists: the curve keeps its style.
void setup_userfixsetting(int slot);
