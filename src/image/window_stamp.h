// Stamps: small 8-bit pictures of the current plot window, with their own
// 256-entry palette, kept as the icons of saved plots. Indices 0 to 15
// are the basic drawing colours; 16 to 255 stand for entries of the
// program's colour table (COLORMAP).
#pragma once

#include <cstdint>

// A 256-entry palette, components 0..255.
struct StampPalette {
    uint16_t red[256], green[256], blue[256];
};

// Builds a stamp of width x height (out, one index per pixel, rows not
// padded) from a window picture of picture_width x picture_height indices
// with its palette `in` (as TransformImageTo8b gives them). Picture pixel
// (x, y) lands on stamp pixel (x / sx, y / sy) with sx, sy the ratio of the
// two sizes; later pixels win. `palette` gets the basic colours at 0..15
// and zeros above.
//  - rich 0 (curves and frames only): stamp pixels hold the basic colour
//    of the last picture pixel of a basic colour other than 1 (white) that
//    lands on them, else 1.
//  - rich 1 (a surface or a boxed colour scale): every stamp pixel first
//    takes the colour of the last picture pixel landing on it, as a basic
//    colour when the colour is one, else as the nearest colour-table entry
//    from 16 up, whose colour `palette` then holds; the basic colours other
//    than 1 are put over it as with rich 0, so that thin curves stay.
void Ard_stamp_from_picture(const unsigned char *picture, const StampPalette &in, int picture_width,
                            int picture_height, bool rich, unsigned char *out, int width, int height,
                            StampPalette *palette);

// The stamp of the current window, from its export picture (see
// BuildPixmapToExport), into out (width x height bytes) and the palette
// tables (256 entries each, components 0..255). Returns 0 and leaves the
// outputs alone when the window has no back pixmap (it was never drawn,
// or there is no display) or gives no picture.
int DrawWindowXStamps(unsigned char *out, int width, int height, uint16_t *red, uint16_t *green, uint16_t *blue);
