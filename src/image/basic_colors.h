// The 16 basic colours that curves, axes and texts are drawn in (RGB),
// and the grey intensity of a colour (INTENS). Curve colour indices reach
// a basic colour through pixcolor (draw/device.h).
#pragma once

// One basic colour. `pixel` is the entry's own number until an X colour
// is allocated for it.
struct BasicColor {
    int red, green, blue;     // 0..255
    unsigned long pixel;
    unsigned long truecolor;  // the TrueColor pixel word of the colour
    int allocated;            // 1 once an X colour cell holds it
    const char *name;
};

inline constexpr int ARD_BASIC_COLORS = 16;
extern BasicColor RGB[ARD_BASIC_COLORS];

// Grey intensity of a colour: (11 r + 16 g + 5 b) >> 5; 0..255 for
// components 0..255.
inline int INTENS(unsigned r, unsigned g, unsigned b)
{
    return int((11 * (r & 0xffff) + 16 * (g & 0xffff) + 5 * (b & 0xffff)) >> 5);
}
