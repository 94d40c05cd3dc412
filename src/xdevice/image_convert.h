// Conversion of index data into X images for the screen.
//
// LoadDirectImage is the one road by which index data reaches the screen:
// it builds a ZPixmap image for the PseudoColor, TrueColor or one-bit grey
// visual chosen by the colour set-up (screen_colors.h). Around it: the
// screen's own words for table colours, scaling, mirroring and dithering.
// Window images back to 8-bit pictures: xdevice/window_8bit.h.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// data: index data of `kind`, width x height, rows not padded:
//   0: bytes, 0..15 a basic colour, other values leave the pixel 0;
//   1: bytes, colour-table entries;
//   2: 16-bit values, 0..255 a colour-table entry, 256 + k basic colour k
//      (basic colour 0 when k > 15).
// red, green, blue: the 256-entry colour table, components 0..255 (null:
// grey levels i, i, i); pixels: the pixel of each colour-table entry (null:
// the identity); depth, visual: those of the drawable the image goes to;
// *image: the new image, which the caller puts and destroys, or null when
// none can be made (a size the X library refuses, no memory); release: 1
// releases (free) data, data2 and data3 whatever happens. `reduction` is
// not used by these kinds.
void LoadDirectImage(void *data, void *data2, void *data3, int width, int height, uint16_t *red,
                     uint16_t *green, uint16_t *blue, int reduction, int *pixels, XImage **image, int depth,
                     Visual *visual, int kind, int release);

// When set, LoadDirectImage takes its empty image from here instead of
// the X library (an image with a layout the test server cannot offer).
// The image must own a cleared buffer of bytes_per_line x height.
extern XImage *(*load_direct_image_maker)(Visual *visual, int depth, int width, int height);

// Replaces each of the `count_a` words of `a` and `count_b` words of `b`
// by the pixel the X server stores for it on the TrueColor visual, so that
// they compare equal with the pixels of window images. Nothing changes
// without a display or TrueColor visual.
void ScreenCorrectLutValues(int *a, int *b, int count_a, int count_b);

// Nearest-neighbour scaling of `source` into `dest`, which has the same
// bits per pixel (1, 8, 15, 16, 24 or 32; others leave it cleared): dest's
// data becomes a new cleared buffer (a buffer it had is released; null
// when memory runs out). Destination pixel (x, y) takes source pixel
// (trunc(x * sw / dw), trunc(y * sh / dh)) in single precision.
void CopyImageToImage(XImage *source, XImage *dest);
// The same with source column trunc(i * step_x + x0) and row
// trunc(j * step_y + y0); pixels outside the source stay 0.
void CopyImageToImage2(XImage *source, XImage *dest, int x0, int y0, double step_x, double step_y);
// Reverse the order of the image's rows, or the pixels of every row, in a
// new buffer that replaces the old one (unchanged when memory runs out).
void UpSideDownImage(XImage *image);
void LeftSideRightImage(XImage *image);
// Bit n of a row of one-bit pixels, most significant bit first.
int BitRead(int n, const unsigned char *row);
void BitSet(int n, unsigned char *row);
// Dithers width x height intensities (0..255) into the one-bit rows of
// `image` (Floyd-Steinberg): above 127 the white pixel's low bit, else the
// black pixel's.
void TransformImage1b(int width, int height, const unsigned char *intensities, XImage *image);
