// The colour table in use (USER_LUT) and its installation (drop_lut).
//
// Stand-in until the colour tables are built: USER_LUT holds only the
// identifier of the table in use (initial 2), and drop_lut stores the
// current COLORMAP table into the LUT cells of the program's own colour
// map (8-bit PseudoColor only) instead of building the named table.
#pragma once

#include <cstdint>

// The colour table in use. Fields the colour tables add later go here.
struct UserLut {
    int32_t kind;     // 1 value-range LUT, 0 pixel LUT
    int32_t count;    // entries accepted by the last load
    uint16_t *red, *green, *blue;
    float *low, *high;
    int32_t id;       // 1 .. 14 built-in, -1 a LUT file, 8421 an image's palette
    char *path;       // malloc'd; null when none
};
extern UserLut USER_LUT;

// Installs the table with identifier `type` into COLORMAP and the X colour
// maps. Stand-in: for 1 .. 14, -1 and 8421 the current COLORMAP table goes
// into the LUT cells; any other value does nothing.
void drop_lut(int type);
