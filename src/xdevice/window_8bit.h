// Window images read back from the X server as 8-bit pictures with their
// palette, for the image files, the stamps of saved plots, the animation
// frames and the image exchanges.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// A window image (read from the X server) as one byte per pixel, width x
// height, rows not padded, with a 256-entry palette: the pixels of the
// basic colours and of the colour table (red, green, blue, 0..255 each;
// null: grey levels) whose entries are drawn with `pixels` become palette
// indices; a pixel that matches nothing is white. *out null: a buffer is
// allocated (the caller frees it; it stays null when memory runs out);
// otherwise the caller's buffer of width x height bytes is written.
// `background` is not read. out_red, out_green, out_blue: the palette
// (256 entries each, 0..255), written by the call.
void TransformImageTo8b(XImage *image, unsigned char **out, uint16_t *red, uint16_t *green, uint16_t *blue,
                        int *pixels, int background, uint16_t *out_red, uint16_t *out_green,
                        uint16_t *out_blue);


// The current window's export picture (BuildPixmapToExport, xdevice/screen_redraw.h)
// through TransformImageTo8b, with the window's own colour table when it
// shows a colour map, else the program's (COLORMAP): *picture (allocated;
// the caller frees it), its size, and its palette in red, green and blue
// (256 entries each, 0..255). 0: made; 1: no export image (no display, no
// back pixmap); 2: the image could not be converted. The lower floors
// reach it through the hook record (window_picture).
int Ard_window_picture(unsigned char **picture, int *width, int *height, uint16_t *red, uint16_t *green,
                       uint16_t *blue);
