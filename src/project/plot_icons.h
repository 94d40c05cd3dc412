// The icon of a saved plot read back without the rest of the file, its
// colours matched to the program's colour table, and its scaling into a
// drawing area of another size.
//
// Icon block (after the header word): with header bit PLOT_ICON_PALETTE
// two unused words and a 3 x 256-byte palette, then width, height and
// width x height index bytes; with only PLOT_ICON_OLD the block has no
// palette (entries 0-15 are the basic colours, the rest black).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the icon at the start of a plot file's bytes: 1 with a malloc'd
// buffer of width x height indices (one spare byte) matched to COLORMAP,
// or 0 with a null buffer when the file has no icon, a width or height
// below 1, or is shorter than the icon it announces.
int Plot_decode_icon(const uint8_t *data, size_t size, uint8_t **pixels, int *w, int *h);
// The same for the saved plot `name` (relative to the base directory),
// reading only the header and the icon. A missing file gives 0, with no
// message.
int PlotGraReadIcon(const char *name, uint8_t **pixels, int *w, int *h);

// The w x h icon scaled into an area of W x H: *W4 = W rounded down to a
// multiple of 4; gives W4 x H 16-bit indices (256 + k for basic colour k),
// 257 where no icon pixel lands.
std::vector<uint16_t> Plot_scale_icon(const uint8_t *pixels, int w, int h, int W, int H, int *W4);
