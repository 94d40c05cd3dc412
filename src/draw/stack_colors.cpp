// Visuals, screen record, colour table and basic colours of the image layer
// (see stack_colors.h).
#include "draw/stack_colors.h"

#include "base/globals.h"
#include "draw/screen.h"

#include <algorithm>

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

ColorMapTable COLORMAP;
ScreenDef SCREEN_DEF;
StackColorVisuals WINDOW_STACK_COLOR;

namespace {

// The display the screen record was made on: a second set-up on the same
// display keeps its colour map and context.
Display *screen_def_display;

void choose_visuals(Display *dpy)
{
    const int scr = DefaultScreen(dpy);
    Visual *v = DefaultVisual(dpy, scr);
    const int d = DefaultDepth(dpy, scr);
    WINDOW_STACK_COLOR = StackColorVisuals{};
    switch (v->c_class) {
    case PseudoColor:
        if (d == 8)
            WINDOW_STACK_COLOR.pseudo8 = v;
        break;
    case TrueColor:
    case DirectColor:
        WINDOW_STACK_COLOR.truecolor = v;
        break;
    case StaticGray:
    case GrayScale:
        WINDOW_STACK_COLOR.grey = v;
        break;
    default:
        break;
    }
}

void make_screen_def(Display *dpy)
{
    const int scr = DefaultScreen(dpy);
    if (screen_def_display == dpy && SCREEN_DEF.copy_gc)
        return;
    SCREEN_DEF.visual = DefaultVisual(dpy, scr);
    SCREEN_DEF.depth = DefaultDepth(dpy, scr);
    SCREEN_DEF.default_colormap = DefaultColormap(dpy, scr);
    if (WINDOW_STACK_COLOR.pseudo8)
        SCREEN_DEF.own_colormap = XCreateColormap(dpy, RootWindow(dpy, scr), SCREEN_DEF.visual, AllocAll);
    else
        SCREEN_DEF.own_colormap = SCREEN_DEF.default_colormap;
    SCREEN_DEF.copy_gc = XCreateGC(dpy, RootWindow(dpy, scr), 0, nullptr);
    screen_def_display = dpy;
}

void allocate_basic_colours(Display *dpy)
{
    Colormap map = DefaultColormap(dpy, DefaultScreen(dpy));
    for (int i = 0; i < 16; ++i) {
        if (i == 5) {  // transparent draws as black
            RGB[i].pixel = RGB[0].pixel;
            RGB[i].allocated = 0;
            continue;
        }
        XColor c{};
        c.red = static_cast<unsigned short>(RGB[i].red * 257);
        c.green = static_cast<unsigned short>(RGB[i].green * 257);
        c.blue = static_cast<unsigned short>(RGB[i].blue * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        if (XAllocColor(dpy, map, &c)) {
            RGB[i].pixel = c.pixel;
            RGB[i].allocated = 1;
        } else {
            RGB[i].pixel = RGB[0].pixel;
            RGB[i].allocated = 0;
        }
    }
}

}  // namespace

int StackWindowInit(int)
{
    for (int k = 0; k < 256; ++k) {
        COLORMAP.red[k] = COLORMAP.green[k] = COLORMAP.blue[k] = static_cast<uint16_t>(k);
        COLORMAP.index_pixel[k] = k;
    }
    Display *dpy = display;
    if (!dpy)
        return 1;
    choose_visuals(dpy);
    make_screen_def(dpy);
    allocate_basic_colours(dpy);
    return 1;
}

void LutAndColorShiftInit(int count, const int pixels[256])
{
    COLORMAP.lut_count = std::clamp(count, 0, 256);
    if (pixels != COLORMAP.lut_pixel)
        std::copy(pixels, pixels + COLORMAP.lut_count, COLORMAP.lut_pixel);
}

int IsDefaultPseudo()
{
    return WINDOW_STACK_COLOR.pseudo8 && SCREEN_DEF.visual == WINDOW_STACK_COLOR.pseudo8;
}
int IsDefaultTrueColor()
{
    return WINDOW_STACK_COLOR.truecolor && SCREEN_DEF.visual == WINDOW_STACK_COLOR.truecolor;
}
int IsDefaultGrayScale()
{
    return WINDOW_STACK_COLOR.grey && SCREEN_DEF.visual == WINDOW_STACK_COLOR.grey;
}
