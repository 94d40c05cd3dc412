// The exchange with the sibling image program, which starts the server as
// the client library does but sends its colours (frames 11 and 18) where a
// client sends its hello, later sends colour tables (18) and colour-table
// curves (19), and receives plot images (30) and colour tables (31).
//
// Every frame from the sibling is checked before anything is copied: its
// fields must be there with their types, lists are cut to the records
// (256 pixels, cells and table values, 16 basic colours), a field is read
// only up to its count, a frame 18 has 3 fields or at least 7, and each
// field of a frame 19 holds at least 256 values.
#pragma once

#include "draw/stack_colors.h"
#include "netframe/net_frame.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

// What the sibling sent at start-up.
struct NetColours {
    int colour_count;      // field 0 of frame 11
    int pixel_count;       // entries of `pixels` sent (field 1 of frame 11)
    int cell_count;        // entries of `cells` sent (field 1 of frame 18)
    int basic_count;       // entries of `basic` sent (field 2 of frame 18)
    int has_tables;        // frame 18 carried the colour tables
    int32_t pixels[256];
    ArdColor cells[256];
    XColor basic[16];
    int basic_pixels[16];  // the pixel of each basic colour
    uint8_t pixel_bytes[256];
    int pixel_byte_count;  // entries of `pixel_bytes` sent (field 2 of frame 11)
    uint16_t red[256], green[256], blue[256];
    int table_count[3];    // entries of each table sent
};
extern NetColours NET_COLORS;

// Results of Ard_read_sibling_colours.
enum SiblingStart {
    ARD_START_NO_FRAME = -2,     // the first frame could not be read
    ARD_START_WRONG_SECOND = -1, // a sibling's first frame not followed by a good frame 18
    ARD_START_CLIENT = 0,        // any other first frame (a client's hello): consumed
    ARD_START_SIBLING = 1,       // frames 11 and 18 stored in NET_COLORS
};
// Reads the first frame of connection fd and, after a good frame 11, the
// second; sets XTSETSENSITIVE once a good frame 11 has come. A frame 11
// that does not hold its fields counts as any other first frame.
int Ard_read_sibling_colours(int fd);

// True while the connection to the peer is open (frames 30 and 31 are
// written only then).
bool Ard_sibling_connected();
// Sends frame 31 on the connection: the channel (0 red, 1 green, 2 blue,
// 3 grey) and its 256 values, or for channel 3 the three tables. False
// when nothing could be sent (no connection, a failed write).
bool Plot_LUT_send(int channel, const int16_t *red, const int16_t *green, const int16_t *blue);

// ---- The plot image ------------------------------------------------------

// Turns palette indices into basic-colour numbers 0..15, given the
// palette's 256 red, green and blue values (0..255): each basic colour but
// the transparent one (5) claims the palette entry nearest to it (the
// first within a squared distance below 10, else the first nearest) unless
// an earlier one did; indices above 15 become 1 (white), the others take
// what claimed them, or stay.
void Ard_relabel_to_basic(unsigned char *pixels, size_t count, const uint16_t red[256], const uint16_t green[256],
                          const uint16_t blue[256]);
// Rows top..bottom - 1 and columns left..width - 1 of a width x height
// image of basic colours around what is not background (1): three rows and
// columns of margin before, six rows after; the whole image when it is all
// background.
struct PlotImageCrop {
    int top, bottom, left;
};
PlotImageCrop Ard_crop_plot_image(const unsigned char *pixels, int width, int height);
// Sends a width x height image of basic colours as frame 30, cropped as
// above. False when nothing could be sent.
bool Ard_send_plot_image(const unsigned char *pixels, int width, int height);
