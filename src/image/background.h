// The grey picture shown in empty plot windows: 320 x 320 levels (4 .. 254)
// stored run-length packed in the program, unpacked, stretched over the
// colour table with a shift that changes from run to run, and enlarged to
// 640 x 640 colour-table indices.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

constexpr int kBackgroundSide = 320;

// The stored picture unpacked, row after row from the top: 0xFF, count,
// value repeats value count times; any other byte is one pixel.
std::vector<unsigned char> background_unpacked();
// Unpacks a run-length text as above; pixels past `limit` are dropped.
std::vector<unsigned char> background_unpack(const unsigned char *packed, size_t size, size_t limit);
// The shift of a run started at `now`: 0 .. 127, the same within one second.
// Drawn from a generator of its own; the process-wide one is not touched.
int background_shift(std::time_t now);
// The colour-table index of grey level g: levels 30 .. 255 stretched over
// 0 .. 255, rotated by the shift.
int background_index(int g, int shift);
// The 640 x 640 colour-table indices of the picture with the given shift
// (each pixel a 2 x 2 block); malloc'd, null when memory runs out.
unsigned char *background_indices(int shift);
