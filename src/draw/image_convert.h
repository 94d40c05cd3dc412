// Conversion of index data into X images for the screen.
//
// Stand-in until the image layer is built: LoadDirectImage makes no image
// (the image pointer stays null, so callers draw nothing) and releases the
// data when asked to.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// data: index data of `kind` (0 basic-colour bytes, 1 colour-table bytes,
// 2 mixed 16-bit values), width x height, rows not padded; red, green,
// blue: the 256-entry colour table (or null); pixels: the pixel of each
// colour-table entry (null: identity); *image: the new ZPixmap image, which
// the caller puts and destroys; release: 1 releases (free) the data.
void LoadDirectImage(void *data, void *data2, void *data3, int width, int height, uint16_t *red,
                     uint16_t *green, uint16_t *blue, int reduction, int *pixels, XImage **image, int depth,
                     Visual *visual, int kind, int release);
