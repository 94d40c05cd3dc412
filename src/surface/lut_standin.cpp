// Stand-in installation of the colour table in use (see lut.h).
#include "surface/lut.h"

#include "draw/screen.h"
#include "draw/stack_colors.h"

#include <X11/Xlib.h>

UserLut USER_LUT = {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 2, nullptr};

// STAND-IN(surface): builds the named colour table (built-in, user LUT or
// the current one) into COLORMAP, then into the X colour maps.
void drop_lut(int type)
{
    if (!((type >= 1 && type <= 14) || type == -1 || type == 8421))
        return;
    if (!display || !IsDefaultPseudo() || COLORMAP.lut_count <= 0)
        return;
    // Cell c shows the table entry at the middle of the indices it serves.
    const int n = COLORMAP.lut_count;
    XColor cells[256];
    for (int c = 0; c < n; ++c) {
        const int k = (c * 256 + 128) / n;
        cells[c].pixel = static_cast<unsigned long>(COLORMAP.lut_pixel[c]);
        cells[c].red = static_cast<unsigned short>(COLORMAP.red[k] * 257);
        cells[c].green = static_cast<unsigned short>(COLORMAP.green[k] * 257);
        cells[c].blue = static_cast<unsigned short>(COLORMAP.blue[k] * 257);
        cells[c].flags = DoRed | DoGreen | DoBlue;
    }
    // Only the program's own map: after a colour freeze the cells are not
    // ours in the default map.
    if (SCREEN_DEF.own_colormap && SCREEN_DEF.own_colormap != SCREEN_DEF.default_colormap)
        XStoreColors(display, SCREEN_DEF.own_colormap, cells, n);
}
