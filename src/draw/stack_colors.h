// The image layer's colour state: the visuals found at start-up, the screen
// record (SCREEN_DEF), the current 256-entry colour table (COLORMAP) and the
// 16 basic drawing colours (RGB), with the set-up that fills them.
//
// StackWindowInit chooses the visuals, makes the program's colour maps, sets
// identity colour tables, the contrast table and the TrueColor channel
// tables, and allocates the basic colours (read-only shared cells in the
// default colour map, or TrueColor words).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <utility>
#include <vector>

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

// The current colour table. The LUT cells are the colour cells the program
// holds for surfaces and images (0 .. 96 of them, only on an 8-bit
// PseudoColor default visual); `index_pixel` maps each of the 256 table
// indices to the pixel that shows it.
struct ColorMapTable {
    int lut_count;                    // number of LUT cells
    XColor base[256];                 // the colour base: one X colour per pixel value
    int lut_pixel[256];               // pixel of each LUT cell, first lut_count used
    int index_pixel[256];             // pixel of each table index
    uint16_t red[256], green[256], blue[256];  // the table, 0 .. 255 each
};
extern ColorMapTable COLORMAP;

// The default screen as the program uses it. own_colormap is the program's
// own map on the default visual when that is a chosen visual (made by
// StackWindowInit): a writable copy of the default map on an 8-bit
// PseudoColor visual, a map with no entry allocated on TrueColor or grey;
// else the default map itself. copy_gc is a plain copy-function context on
// the root window. All null/0 without display.
struct ScreenDef {
    Visual *visual;
    int depth;
    Colormap own_colormap;
    Colormap default_colormap;
    GC copy_gc;
};
extern ScreenDef SCREEN_DEF;

// The visuals found at start-up and the tables that turn 8-bit red, green
// and blue components into pixel words of the TrueColor visual.
// pseudo8, truecolor, grey: the visuals Window_Screen_Init chose (with the
// set-up's mode 1 only the default visual remains); null when not.
// truecolor_colormap (on the TrueColor visual, nothing allocated) and
// colormap_8bit (on the PseudoColor visual, every entry writable, else on
// the grey visual) are 0 when their visual is missing.
struct StackColorVisuals {
    Visual *pseudo8;
    Visual *truecolor;
    Visual *grey;
    int truecolor_depth;
    Colormap truecolor_colormap;
    Colormap colormap_8bit;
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
// Sets the byte-swap flag from an image byte order (LSBFirst, MSBFirst):
// 1 exactly when it differs from the host's.
void SetLSBFIRST(int order);
// Writes the bytes of the pixel (r, g, b) (0..255 each) for an image of
// `bits` bits per pixel in the X server's order: 1 byte for 8, 2 for 15
// and 16, 3 for 24, 4 for 32; nothing for other counts.
void BuildBitWord(unsigned char out[4], int r, int g, int b, int bits);
// The whole pixel word of (r, g, b) for the current bits per pixel: the
// bytes of BuildBitWord as a host integer (3-byte pixels at SHIFT24B); 0
// for other depths.
void buildonecolor(unsigned *word, int r, int g, int b);

// The screen as the visual search sees it: its depths in order with the
// number of visuals each offers, and the server's visual list in order.
struct ScreenVisuals {
    Visual *default_visual;
    std::vector<std::pair<int, int>> depths;  // depth, visuals it offers
    std::vector<XVisualInfo> visuals;
};
ScreenVisuals ReadScreenVisuals(Display *dpy);
// Replaces what the set-up reads from the server by `list` (null: read the
// server again). For displays Xvfb cannot offer.
void SetScreenVisuals(const ScreenVisuals *list);

// The visual of wanted depth `wanted` on the screen (null when none), with
// the depth the search settled on in *depth:
// 1: the first StaticGray visual of depth 1 when the screen offers depth 1;
// 24: the first TrueColor visual of depth 24, 16, 15 or 8 when a depth above
// 8 is offered (24, else 15, else 16); otherwise, and for other wanted
// depths, the first PseudoColor visual of the depth found.
Visual *FoundVisual(const ScreenVisuals &screen, int wanted, int *depth);

struct VisualChoice {
    Visual *pseudo8, *truecolor, *grey;
    int truecolor_depth;
};
// Chooses the PseudoColor (8-bit) and TrueColor visuals, and a one-bit
// grey visual when neither remains. With mode not 0 a visual that is not
// the default one is dropped. All null: no usable visual.
VisualChoice Window_Screen_Init(const ScreenVisuals &screen, int mode);

// The visual of the program's own colour map: the chosen visual that is the
// default one (PseudoColor, TrueColor or grey), null when none is; with
// *all_writable 1 for PseudoColor (every entry writable), else 0 (no entry
// allocated).
Visual *OwnColormapVisual(const VisualChoice &c, Visual *default_visual, int *all_writable);

// Sets up the image layer on `display`: visuals, SCREEN_DEF, identity
// colour tables in COLORMAP (index k gives k, k, k and pixel k), and the
// basic colours. A basic colour that cannot be allocated takes the pixel of
// entry 0 and stays not allocated. Prints "XCreateColormap 24b" when a
// TrueColor visual is chosen; with no usable visual prints "NO WAY NO
// VISUAL!!!" and ends the program (status -1). Without display only the
// tables are set. Returns 1.
int StackWindowInit(int mode);

// The TrueColor words of the 16 basic colours for a server whose pixel of
// "red" is `server_red` (0 when it could not be allocated): builds them
// and settles the word layout (WE_HAVE_TO_SHIFT, SHIFT24B, byte-swap flag)
// that gives the server's own red back.
void BasicTrueColorWords(unsigned long server_red);

// Records the number of LUT cells and their pixels for the image layer.
void LutAndColorShiftInit(int count, const int pixels[256]);

// Whether the default visual is the 8-bit PseudoColor, the TrueColor or
// the grey-scale visual found by StackWindowInit.
int IsDefaultPseudo();
int IsDefaultTrueColor();
int IsDefaultGrayScale();
