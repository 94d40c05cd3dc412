// The image layer's colour state: the 16 basic drawing colours (RGB) and
// the set-up that gives them their pixels.
//
// Stand-in until the image layer is built: StackWindowInit only allocates
// the 16 basic colours by their red, green and blue values in the default
// colour map of `display` (read-only shared cells, on TrueColor and
// PseudoColor alike). Visual choice, the colour tables, COLORMAP and
// SCREEN_DEF come with the image layer.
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

// Sets up the basic colours on `display`. A colour that cannot be allocated
// takes the pixel of entry 0 and stays not allocated. Returns 1.
int StackWindowInit(int mode);
