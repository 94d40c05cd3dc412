// Decoders of the commands that compute on the current window: Formula,
// Rescale and Extract.
#pragma once

// Formula [min= max= Npoints=] Formula="..." (or positionally: X start,
// X end, number of points, formula): applies a curve formula, then
// rescales unless the Y limits were given by a command.
void Ftrdec_formula(char *text);
// Rescale: the window's limits become the extent of its shown curves.
void Ftrdec_rescale(char *text);
// Extract "name": writes the shown curves inside the window's limits to
// name.data (numbered when taken).
void Ftrdec_extract(char *text);
