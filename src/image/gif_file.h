// GIF files in and out.
//
// The reader turns the first image of a GIF87a or GIF89a file (optionally
// behind a 128-byte leading header) into a picture of one byte per pixel,
// each an index into three 256-entry colour tables of 16-bit values 0 to
// 255; giflib decodes the LZW data, everything around it is read here. The
// writer stores such a picture with its colour table as an 8-bit GIF; giflib
// codes the LZW data and lays out the blocks.
#pragma once

#include <cstdint>
#include <memory>

// A one-line description of the last picture read. Each successful read
// replaces it; a caller may release it (reset) once it has used it.
extern std::unique_ptr<char[]> inter_mess;

// The 16 colours of an image that has no colour table (red, green, blue).
extern const unsigned char EGApalette[16][3];

// mode 1 reads the picture, mode 0 stops at the first image descriptor.
// red, green, blue: 256 entries each, filled from the file's colour tables
// (entries a table does not cover keep what they held). *width, *height:
// the first image's size. *picture (mode 1): a new width x height picture,
// rows from the top, which the caller releases with std::free.
// Returns 1 on success, 0 on failure; the failure text goes to PRINTF.
int gifread(int mode, uint16_t *red, uint16_t *green, uint16_t *blue, int *width, int *height,
            unsigned char **picture, const char *path);

// Writes the width x height picture with the low bytes of the 256-entry
// tables as one image: GIF89a with a comment extension when the comment is
// not empty, else GIF87a. Takes over the picture (allocated with malloc) and
// releases it on every path. Returns 0 when written, -1 when a write failed
// (or the size is outside 1 ... 65535; then no file is made), 1 when the file
// cannot be opened.
int gifwrite(const char *path, const uint16_t *red, const uint16_t *green, const uint16_t *blue, int width,
             int height, unsigned char *picture, const char *comment);
// The same written through fd, a file the caller made and holds (the
// descriptor stays open), at its current offset. Returns 0 when written;
// otherwise the reason: EINVAL when the size is refused (nothing is
// written then), else the errno of the write that failed.
int gifwrite_fd(int fd, const uint16_t *red, const uint16_t *green, const uint16_t *blue, int width, int height,
                unsigned char *picture, const char *comment);
