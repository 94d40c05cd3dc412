// The image layer's colour state: the visuals found at start-up, the screen
// record (SCREEN_DEF), the current 256-entry colour table (COLORMAP) and the
// 16 basic drawing colours (RGB), with the set-up that fills them.
//
// Partial image layer: StackWindowInit chooses the visuals, makes the
// program's own colour map, sets identity colour tables and allocates the
// basic colours (read-only shared cells in the default colour map).
// Gamma table and colour-channel shifts come with the image windows.
#pragma once

#include <X11/Xlib.h>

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

// The default screen as the program uses it. own_colormap is a writable
// copy of the default map on an 8-bit PseudoColor default visual (made by
// StackWindowInit), else the default map itself; copy_gc is a plain
// copy-function context on the root window. All null/0 without display.
struct ScreenDef {
    Visual *visual;
    int depth;
    Colormap own_colormap;
    Colormap default_colormap;
    GC copy_gc;
};
extern ScreenDef SCREEN_DEF;

// The visuals found at start-up: the default visual when it is 8-bit
// PseudoColor, TrueColor or grey-scale (StaticGray/GrayScale); null when not.
struct StackColorVisuals {
    Visual *pseudo8;
    Visual *truecolor;
    Visual *grey;
};
extern StackColorVisuals WINDOW_STACK_COLOR;

// Sets up the image layer on `display`: visuals, SCREEN_DEF, identity
// colour tables in COLORMAP (index k gives k, k, k and pixel k), and the
// basic colours. A basic colour that cannot be allocated takes the pixel of
// entry 0 and stays not allocated. Without display only the tables are set.
// Returns 1.
int StackWindowInit(int mode);

// Records the number of LUT cells and their pixels for the image layer.
void LutAndColorShiftInit(int count, const int pixels[256]);

// Whether the default visual is the 8-bit PseudoColor, the TrueColor or
// the grey-scale visual found by StackWindowInit.
int IsDefaultPseudo();
int IsDefaultTrueColor();
int IsDefaultGrayScale();
