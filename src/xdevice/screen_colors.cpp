// Visuals, screen record and colour allocation of the image layer (see
// screen_colors.h).
#include "xdevice/screen_colors.h"

#include "base/exit.h"
#include "base/globals.h"
#include "draw/screen.h"

#include <cstdio>
#include <initializer_list>

ScreenDef SCREEN_DEF;
StackVisuals STACK_VISUALS;

static_assert(LSBFirst == kArdLsbFirst && MSBFirst == kArdMsbFirst);
static_assert(DoRed == kArdDoRed && DoGreen == kArdDoGreen && DoBlue == kArdDoBlue);

XColor Ard_xcolor(const ArdColor &c)
{
    XColor x{};
    x.pixel = c.pixel;
    x.red = c.red;
    x.green = c.green;
    x.blue = c.blue;
    x.flags = c.flags;
    x.pad = c.pad;
    return x;
}

ArdColor Ard_color_cell(const XColor &x)
{
    return ArdColor{x.pixel, x.red, x.green, x.blue, x.flags, x.pad};
}

namespace {

// The list the set-up uses instead of the server's, when one is given.
const ScreenVisuals *screen_visuals_override;

Visual *first_visual(const ScreenVisuals &screen, int c_class, int depth)
{
    for (const XVisualInfo &v : screen.visuals)
        if (v.c_class == c_class && v.depth == depth)
            return v.visual;
    return nullptr;
}

}  // namespace

ScreenVisuals ReadScreenVisuals(Display *dpy)
{
    ScreenVisuals screen;
    const int scr = DefaultScreen(dpy);
    screen.default_visual = DefaultVisual(dpy, scr);
    const Screen *s = ScreenOfDisplay(dpy, scr);
    for (int i = 0; i < s->ndepths; ++i)
        screen.depths.emplace_back(s->depths[i].depth, s->depths[i].nvisuals);
    XVisualInfo wanted{};
    wanted.screen = scr;
    int n = 0;
    XVisualInfo *list = XGetVisualInfo(dpy, VisualScreenMask, &wanted, &n);
    if (list) {
        screen.visuals.assign(list, list + n);
        XFree(list);
    }
    return screen;
}

void SetScreenVisuals(const ScreenVisuals *list)
{
    screen_visuals_override = list;
}

Visual *FoundVisual(const ScreenVisuals &screen, int wanted, int *depth)
{
    bool seen15 = false, seen16 = false, seen1 = false;
    int d = 0;
    for (const auto &[dep, count] : screen.depths) {
        if (count <= 0)
            continue;
        seen15 = seen15 || dep == 15;
        seen16 = seen16 || dep == 16;
        seen1 = seen1 || dep == 1;
        if (dep == wanted) {
            d = dep;
            break;
        }
    }
    Visual *v = nullptr;
    if (wanted == 1 && seen1) {
        v = first_visual(screen, StaticGray, 1);
    } else if (wanted == 24) {
        if (d == 0)
            d = seen15 ? 15 : seen16 ? 16 : 0;
        if (d > 8) {
            for (int td : {24, 16, 15, 8})
                if ((v = first_visual(screen, TrueColor, td)))
                    break;
        } else {
            v = first_visual(screen, PseudoColor, d);
        }
    } else {
        v = first_visual(screen, PseudoColor, d);
    }
    *depth = d;
    return v;
}

VisualChoice Window_Screen_Init(const ScreenVisuals &screen, int mode)
{
    int cls = 0, depth = 0;
    bool found = false;
    for (const XVisualInfo &v : screen.visuals)
        if (screen.default_visual && v.visual == screen.default_visual) {
            cls = v.c_class;
            depth = v.depth;
            found = true;
            break;
        }
    if (!found)
        std::printf("NO  DEFAULT VISUAL MATCHING!!\n");
    Visual *const def = screen.default_visual;
    VisualChoice c{};
    int d = 0;
    if (found && cls == PseudoColor && depth == 8) {
        c.pseudo8 = def;
    } else {
        c.pseudo8 = FoundVisual(screen, 8, &d);
        if (d != 8)
            c.pseudo8 = FoundVisual(screen, 16, &d);
    }
    if (mode != 0 && c.pseudo8 != def)
        c.pseudo8 = nullptr;
    if (found && cls == TrueColor) {
        c.truecolor = def;
        c.truecolor_depth = depth;
    } else {
        c.truecolor = FoundVisual(screen, 24, &c.truecolor_depth);
    }
    if (mode != 0 && c.truecolor != def)
        c.truecolor = nullptr;
    if (!c.truecolor)
        c.truecolor_depth = 0;
    if (!c.pseudo8 && !c.truecolor)
        c.grey = FoundVisual(screen, 1, &d);
    return c;
}

Visual *OwnColormapVisual(const VisualChoice &c, Visual *default_visual, int *all_writable)
{
    *all_writable = 0;
    if (!default_visual)
        return nullptr;
    if (c.pseudo8 == default_visual) {
        *all_writable = 1;
        return default_visual;
    }
    if (c.truecolor == default_visual || c.grey == default_visual)
        return default_visual;
    return nullptr;
}

namespace {

// The display the screen record was made on: a second set-up on the same
// display keeps its colour map and context.
Display *screen_def_display;

void choose_visuals(Display *dpy, int mode)
{
    const ScreenVisuals read = screen_visuals_override ? ScreenVisuals{} : ReadScreenVisuals(dpy);
    const VisualChoice c = Window_Screen_Init(screen_visuals_override ? *screen_visuals_override : read, mode);
    if (!c.pseudo8 && !c.truecolor && !c.grey) {
        std::printf("NO WAY NO VISUAL!!!\n");
        std::fflush(stdout);
        Plot_exitquit();
    }
    STACK_VISUALS.pseudo8 = c.pseudo8;
    STACK_VISUALS.truecolor = c.truecolor;
    STACK_VISUALS.grey = c.grey;
    WINDOW_STACK_COLOR.truecolor_depth = c.truecolor ? c.truecolor_depth : 0;
}

void make_screen_def(Display *dpy)
{
    const int scr = DefaultScreen(dpy);
    if (screen_def_display == dpy && SCREEN_DEF.copy_gc)
        return;
    SCREEN_DEF.visual = DefaultVisual(dpy, scr);
    SCREEN_DEF.depth = DefaultDepth(dpy, scr);
    SCREEN_DEF.default_colormap = DefaultColormap(dpy, scr);
    const StackVisuals &w = STACK_VISUALS;
    int all_writable = 0;
    if (Visual *v = OwnColormapVisual({w.pseudo8, w.truecolor, w.grey, WINDOW_STACK_COLOR.truecolor_depth},
                                      SCREEN_DEF.visual,
                                      &all_writable))
        SCREEN_DEF.own_colormap =
            XCreateColormap(dpy, RootWindow(dpy, scr), v, all_writable ? AllocAll : AllocNone);
    else
        SCREEN_DEF.own_colormap = SCREEN_DEF.default_colormap;
    SCREEN_DEF.copy_gc = XCreateGC(dpy, RootWindow(dpy, scr), 0, nullptr);
    screen_def_display = dpy;
}

// The basic colours by name in the default colour map: black and white
// always count as allocated (on failure they keep pixels 0 and 1); a name
// the server does not know ("Transparent", "Forest") draws as black and
// stays unallocated, so the colour set-up of the main windows gives it a
// cell of its own. The server's shade of a name may differ from the
// entry's components; images and exports use the components.
void allocate_basic_colours(Display *dpy)
{
    const Colormap map = DefaultColormap(dpy, DefaultScreen(dpy));
    const char *const first[2] = {"black", "white"};
    const char *const missing[2] = {"No Black Color", "No White Color"};
    for (int i = 0; i < 2; ++i) {
        XColor cell{}, exact{};
        if (XAllocNamedColor(dpy, map, first[i], &cell, &exact))
            RGB[i].pixel = cell.pixel;
        else
            std::printf("%s\n", missing[i]);
        RGB[i].allocated = 1;
    }
    for (int i = 2; i < 16; ++i) {
        XColor cell{}, exact{};
        if (XAllocNamedColor(dpy, map, RGB[i].name, &cell, &exact)) {
            RGB[i].pixel = cell.pixel;
            RGB[i].allocated = 1;
        } else {
            RGB[i].pixel = RGB[0].pixel;
            RGB[i].allocated = 0;
        }
    }
    std::fflush(stdout);
}

// The 8-bit and TrueColor colour maps on the chosen visuals (the set-up
// runs once at start-up).
void make_visual_colormaps(Display *dpy)
{
    StackVisuals &w = STACK_VISUALS;
    const Window root = RootWindow(dpy, DefaultScreen(dpy));
    w.colormap_8bit = 0;
    if (w.pseudo8)
        w.colormap_8bit = XCreateColormap(dpy, root, w.pseudo8, AllocAll);
    else if (w.grey)
        w.colormap_8bit = XCreateColormap(dpy, root, w.grey, AllocNone);
    w.truecolor_colormap = 0;
    if (w.truecolor) {
        std::printf("XCreateColormap 24b\n");
        std::fflush(stdout);
        w.truecolor_colormap = XCreateColormap(dpy, root, w.truecolor, AllocNone);
    }
}

// Black and white by name in the default colour map on a one-bit display;
// every other basic colour draws black.
void grey_basic_colours(Display *dpy)
{
    const char *names[2] = {"black", "white"};
    for (int i = 0; i < 2; ++i) {
        XColor cell{}, exact{};
        if (XAllocNamedColor(dpy, SCREEN_DEF.default_colormap, names[i], &cell, &exact))
            RGB[i].pixel = cell.pixel;
        RGB[i].allocated = 1;
    }
    for (int i = 2; i < 16; ++i) {
        RGB[i].pixel = RGB[0].pixel;
        RGB[i].allocated = 1;
    }
}

}  // namespace

namespace {

// Byte order and bits per pixel of images on the visual.
void probe_image_layout(Display *dpy, Visual *v, int depth)
{
    XImage *probe = XCreateImage(dpy, v, unsigned(depth), ZPixmap, 0, nullptr, 10, 10, BitmapPad(dpy), 0);
    if (!probe)
        return;
    SetLSBFIRST(probe->byte_order);
    WINDOW_STACK_COLOR.bits_per_pixel = probe->bits_per_pixel;
    XDestroyImage(probe);
}

// The basic colours on a TrueColor visual: their words laid out as the
// server's own "red" shows; with mode not 0 on the default visual they are
// also their pixels.
void truecolor_basic_colours(Display *dpy, int mode)
{
    XColor red{}, exact{};
    unsigned long p = 0;
    if (XAllocNamedColor(dpy, STACK_VISUALS.truecolor_colormap, "red", &red, &exact))
        p = red.pixel;
    BasicTrueColorWords(p);
    for (BasicColor &c : RGB) {
        if (mode != 0 && IsDefaultTrueColor())
            c.pixel = c.truecolor_word;
        c.allocated = &c != &RGB[5];
    }
}

}  // namespace

int StackWindowInit(int mode)
{
    StackTablesInit();
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    const StackVisuals &v = STACK_VISUALS;
    Display *dpy = display;
    if (!dpy)
        return 1;
    choose_visuals(dpy, mode);
    make_screen_def(dpy);
    const int scr = DefaultScreen(dpy);
    w.white_pixel = WhitePixel(dpy, scr);
    w.black_pixel = BlackPixel(dpy, scr);
    WE_HAVE_TO_SHIFT = 0;
    SHIFT24B = 0;
    make_visual_colormaps(dpy);
    if (v.truecolor) {
        ChannelTablesInit(uint32_t(v.truecolor->red_mask), uint32_t(v.truecolor->green_mask),
                          uint32_t(v.truecolor->blue_mask));
    } else {
        ChannelTablesInit(0, 0, 0);
        w.red_shift = w.green_shift = w.blue_shift = 0;
    }
    probe_image_layout(dpy, SCREEN_DEF.visual, SCREEN_DEF.depth);
    if (v.truecolor && !IsDefaultTrueColor())
        probe_image_layout(dpy, v.truecolor, w.truecolor_depth);
    if (v.pseudo8)
        allocate_basic_colours(dpy);
    if (v.truecolor)
        truecolor_basic_colours(dpy, mode);
    if (v.grey)
        grey_basic_colours(dpy);
    return 1;
}

int IsDefaultPseudo()
{
    return STACK_VISUALS.pseudo8 && SCREEN_DEF.visual == STACK_VISUALS.pseudo8;
}
int IsDefaultTrueColor()
{
    return STACK_VISUALS.truecolor && SCREEN_DEF.visual == STACK_VISUALS.truecolor;
}
int IsDefaultGrayScale()
{
    return STACK_VISUALS.grey && SCREEN_DEF.visual == STACK_VISUALS.grey;
}
