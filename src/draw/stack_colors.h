// The image layer's colour tables: the current 256-entry colour table
// (COLORMAP), the 16 basic drawing colours (RGB), and the channel tables
// that turn 8-bit red, green and blue components into the pixel words of a
// TrueColor screen. None of it needs a display: the screen side (visuals,
// colour maps, allocation) is in xdevice/screen_colors.h and fills these.
#pragma once

#include <cstdint>

// One of the 16 basic colours. `pixel` is the entry's own number until a
// colour is allocated.
struct BasicColor {
    int red, green, blue;         // 0 .. 255
    unsigned long pixel;
    unsigned long truecolor_word;
    int allocated;                // 0 or 1
    const char *name;
};
// 0 Black, 1 White, 2 Red, 3 Green, 4 Magenta, 5 Transparent (black),
// 6 Blue, 7 Magenta, 8 Forest, 9 Sienna, 10 Yellow, 11 Coral, 12 Violet,
// 13 Plum, 14 Cyan, 15 Turquoise.
extern BasicColor RGB[16];

// Grey intensity of a colour: (11 r + 16 g + 5 b) >> 5; 0..255 for
// components 0..255.
inline int INTENS(unsigned r, unsigned g, unsigned b)
{
    return int((11 * (r & 0xffff) + 16 * (g & 0xffff) + 5 * (b & 0xffff)) >> 5);
}

// One colour cell: a pixel value and its components (0 .. 65535), with the
// components a store sets (kArdDoRed | kArdDoGreen | kArdDoBlue), as the
// X server's colour cell holds them; the screen side converts at its calls.
struct ArdColor {
    unsigned long pixel;
    unsigned short red, green, blue;
    char flags;
    char pad;
};
constexpr char kArdDoRed = 1, kArdDoGreen = 2, kArdDoBlue = 4;

// The current colour table. The LUT cells are the colour cells the program
// holds for surfaces and images (0 .. 96 of them, only on an 8-bit
// PseudoColor default visual); `index_pixel` maps each of the 256 table
// indices to the pixel that shows it.
struct ColorMapTable {
    int lut_count;                    // number of LUT cells
    ArdColor base[256];               // the colour base: one colour cell per pixel value
    int lut_pixel[256];               // pixel of each LUT cell, first lut_count used
    int index_pixel[256];             // pixel of each table index
    uint16_t red[256], green[256], blue[256];  // the table, 0 .. 255 each
};
extern ColorMapTable COLORMAP;

// The tables that turn 8-bit red, green and blue components into pixel
// words of the TrueColor visual, and what the screen set-up found out
// about its pixels (the visuals themselves: STACK_VISUALS,
// xdevice/screen_colors.h). truecolor_depth is 0 without a TrueColor visual.
struct StackColorVisuals {
    int truecolor_depth;
    int byte_swap;                     // 1: image byte order differs from the host's
    int red_shift, green_shift, blue_shift;  // 7 - highbit(mask); < 0 shifts left
    int identity_pixel[256];           // entry i holds i
    uint32_t red_mask, green_mask, blue_mask;
    int red_table[256], green_table[256], blue_table[256];  // (i >> shift) & mask
    int host_little_endian;            // 1 on a least-significant-byte-first host
    int bits_per_pixel;                // of an image on the TrueColor visual, else the default one
    unsigned long white_pixel, black_pixel;
    unsigned char contrast[256];       // grey level shown on a one-bit display (ComputeGAMLUT)
};
extern StackColorVisuals WINDOW_STACK_COLOR;

// Layout of pixel words (see BuildBitWord): 1 takes the low-order bytes of
// the word on a little-endian host. SHIFT24B: the byte at which a 3-byte
// pixel starts inside a 32-bit word. Both 0 at load.
extern int WE_HAVE_TO_SHIFT;
extern int SHIFT24B;
// 1 at load; 0 once the set-up finds QRTSWAP in the environment (any value).
extern int IBMSWAP;

// Fills WINDOW_STACK_COLOR.contrast: the natural cubic spline through
// (0, 0), (32, 0), (224, 255), (255, 255), truncated to 0..255.
void ComputeGAMLUT();
// Natural cubic spline through the n knots (x increasing): second
// derivatives into y2; its value at v (0 when the knots around v coincide).
void SplineInit(const int *x, const int *y, int n, double *y2);
double SplineEval(const int *x, const int *y, const double *y2, int n, double v);

// Index (0..31) of the highest set bit of m; -1 for 0.
int highbit(uint32_t m);
// Sets the channel masks, their shifts and the three channel tables.
void ChannelTablesInit(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask);
// Image byte orders, as the X library numbers them (LSBFirst, MSBFirst).
constexpr int kArdLsbFirst = 0, kArdMsbFirst = 1;
// Sets the byte-swap flag from an image byte order (kArdLsbFirst,
// kArdMsbFirst): 1 exactly when it differs from the host's.
void SetLSBFIRST(int order);
// Writes the bytes of the pixel (r, g, b) (0..255 each) for an image of
// `bits` bits per pixel in the X server's order: 1 byte for 8, 2 for 15
// and 16, 3 for 24, 4 for 32; nothing for other counts.
void BuildBitWord(unsigned char out[4], int r, int g, int b, int bits);
// The whole pixel word of (r, g, b) for the current bits per pixel: the
// bytes of BuildBitWord as a host integer (3-byte pixels at SHIFT24B); 0
// for other depths.
void buildonecolor(unsigned *word, int r, int g, int b);

// The tables of a set-up with or without display: identity colour tables in
// COLORMAP (index k gives k, k, k and pixel k) and in
// WINDOW_STACK_COLOR.identity_pixel, IBMSWAP from the environment, the
// contrast table and the host's byte order.
void StackTablesInit();

// The TrueColor words of the 16 basic colours for a server whose pixel of
// "red" is `server_red` (0 when it could not be allocated): builds them
// and settles the word layout (WE_HAVE_TO_SHIFT, SHIFT24B, byte-swap flag)
// that gives the server's own red back.
void BasicTrueColorWords(unsigned long server_red);

// Records the number of LUT cells and their pixels for the image layer.
void LutAndColorShiftInit(int count, const int pixels[256]);
