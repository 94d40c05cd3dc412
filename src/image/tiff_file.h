// TIFF files in and out. libtiff reads and writes the container; this
// code decides which images are taken, how samples become colour-table
// indices, reduces true colour to 256 colours, normalises pictures for the
// surface reader and the digitizer, and sets exactly the tags a written
// file carries.
#pragma once

#include <cstdint>
#include <string>

typedef struct tiff TIFF;

// Reads a picture: *picture (a new (width + 8) x height buffer, the picture
// in its first width x height bytes, rows from the top; the caller releases
// it with std::free), *width, *height, the 256-entry tables and the
// directory description in `message`. keepColours 0 makes every picture
// two-level (0 and 255, identity table). Strips and tiles read alike.
// Returns 1, or 0 on failure (then nothing is allocated; the reason went
// to TIFerror).
int read_tiff_file(const char *path, unsigned char **picture, int *width, int *height, uint16_t *red,
                   uint16_t *green, uint16_t *blue, std::string &message, int keepColours);

// mode 0 reads the header only (width, height, depth 1, 8 or 24); mode 1
// also reads the pixels into the planes (the first only unless depth is
// 24), each *width x *height bytes, with *width and *height as the target
// size, and fills the entries of the tables the image uses. *width is -1
// on failure.
void tiffread(int mode, uint16_t *red, uint16_t *green, uint16_t *blue, int *width, int *height, int *depth,
              unsigned char *plane1, unsigned char *plane2, unsigned char *plane3, const char *path,
              std::string &message);

// 1 when the file can be read (at least 256 bytes); *offset is where the
// TIFF data begins: 128 behind a leading header, else 0.
int Orb_readfilechecktif(const char *path, long *offset);

// The fields the image's directory has set, one line each.
void TIFFPrint_head(TIFF *tif, std::string &text);

// Writes a depth 1 (packed rows), 8 (palette) or 24 (RGB) picture; for
// depths 1 and 8 only the first plane is used. *width becomes -1 when the
// file cannot be opened or written or the depth or size is refused (then
// no file is made).
void tiffwrite(const int *depth, int *width, const int *height, const uint16_t *red, const uint16_t *green,
               const uint16_t *blue, const unsigned char *plane1, const unsigned char *plane2,
               const unsigned char *plane3, const char *path, const char *artist, const char *documentName,
               const char *description, int lzw);
// The same picture written through fd, a file the caller made and holds
// (the descriptor stays open; `name` names it in the reports), at its
// current offset. Returns 0 when written; otherwise the reason: EINVAL
// when the depth or size is refused (nothing is written then), else the
// errno of the write that failed.
int tiffwrite_fd(int fd, const char *name, int depth, int width, int height, const uint16_t *red,
                 const uint16_t *green, const uint16_t *blue, const unsigned char *plane1,
                 const unsigned char *plane2, const unsigned char *plane3, const char *artist,
                 const char *documentName, const char *description, int lzw);
