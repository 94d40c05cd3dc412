// Basic colours of the image layer (stand-in set-up, see stack_colors.h).
#include "image/stack_colors.h"

#include "app/globals.h"
#include "app/startup.h"

#include <X11/Xlib.h>

// The fourth number is the starting pixel, equal to the index. It stays in force when
// StackWindowInit finds no display, which still returns 1.
BasicColor RGB[16] = {
    {0, 0, 0, 0, 0, 0, "Black"},          {255, 255, 255, 1, 0, 0, "White"},
    {255, 0, 0, 2, 0, 0, "Red"},          {0, 255, 0, 3, 0, 0, "Green"},
    {255, 0, 255, 4, 0, 0, "Magenta"},    {0, 0, 0, 5, 0, 0, "Transparent"},
    {0, 0, 255, 6, 0, 0, "Blue"},         {255, 0, 255, 7, 0, 0, "Magenta"},
    {80, 159, 105, 8, 0, 0, "Forest"},    {150, 82, 45, 9, 0, 0, "Sienna"},
    {255, 255, 0, 10, 0, 0, "Yellow"},    {255, 114, 86, 11, 0, 0, "Coral"},
    {156, 62, 206, 12, 0, 0, "Violet"},   {243, 62, 150, 13, 0, 0, "Plum"},
    {0, 255, 255, 14, 0, 0, "Cyan"},      {25, 204, 223, 15, 0, 0, "Turquoise"},
};

int StackWindowInit(int)
{
    Display *dpy = display;
    if (!dpy)
        return 1;
    Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
    for (int i = 0; i < 16; ++i) {
        // Entry 0 goes through the loop first, so its pixel is settled before entry 5 or a refused
        // colour copies it. If entry 0 itself is refused, it keeps the pixel it had.
        if (i == 5) {  // transparent draws as black
            RGB[i].pixel = RGB[0].pixel;
            RGB[i].allocated = 0;
            continue;
        }
        XColor c{};
        // The factor 257 stretches 0..255 over the 0..65535 of an XColor: 255 gives 65535 and 80
        // gives 20560.
        c.red = static_cast<unsigned short>(RGB[i].red * 257);
        c.green = static_cast<unsigned short>(RGB[i].green * 257);
        c.blue = static_cast<unsigned short>(RGB[i].blue * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        if (XAllocColor(dpy, cmap, &c)) {
            RGB[i].pixel = c.pixel;
            RGB[i].allocated = 1;
        } else {
            RGB[i].pixel = RGB[0].pixel;
            RGB[i].allocated = 0;
        }
    }
    return 1;
}
