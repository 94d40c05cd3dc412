// Colour quantisation by median cut: a true-colour picture given as three
// 8-bit planes becomes one index byte per pixel and a colour table of at
// most the wanted number of entries.
#pragma once

#include <cstdint>

// columns x rows pixels; indices: columns x rows bytes (out); red, green,
// blue: `wanted` entries each (out, values 0 to 255; entries beyond the
// colours found are black); the planes are read, row by row. Returns 0, or
// -1 after a failure (wanted outside 1 ... 256 is one; then the indices and the table are incomplete, and
// the failure text has gone to PRINTF). The same value stays in
// ppmquant_error until the next call.
int ppmquant(int columns, int rows, int wanted, unsigned char *indices, uint16_t *red, uint16_t *green,
             uint16_t *blue, const unsigned char *redPlane, const unsigned char *greenPlane,
             const unsigned char *bluePlane);

// The error state of the last quantisation: 0, or -1 after a failure.
extern int ppmquant_error;
