// Visuals, screen record, colour table and basic colours of the image layer
// (see stack_colors.h).
#include "draw/stack_colors.h"

#include "base/exit.h"
#include "base/globals.h"
#include "draw/screen.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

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
int WE_HAVE_TO_SHIFT = 0;
int SHIFT24B = 0;
int IBMSWAP = 1;

int highbit(uint32_t m)
{
    for (int i = 31; i >= 0; --i)
        if (m & (uint32_t(1) << i))
            return i;
    return -1;
}

void ChannelTablesInit(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask)
{
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    w.red_mask = red_mask;
    w.green_mask = green_mask;
    w.blue_mask = blue_mask;
    w.red_shift = 7 - highbit(red_mask);
    w.green_shift = 7 - highbit(green_mask);
    w.blue_shift = 7 - highbit(blue_mask);
    auto entry = [](int i, int shift, uint32_t mask) {
        uint32_t v = shift >= 0 ? (uint32_t(i) >> shift) : (uint32_t(i) << -shift);
        return int(v & mask);
    };
    for (int i = 0; i < 256; ++i) {
        w.red_table[i] = entry(i, w.red_shift, red_mask);
        w.green_table[i] = entry(i, w.green_shift, green_mask);
        w.blue_table[i] = entry(i, w.blue_shift, blue_mask);
    }
}

void SplineInit(const int *x, const int *y, int n, double *y2)
{
    if (n < 2)
        return;
    std::vector<double> u(size_t(n), 0.0);
    y2[0] = u[0] = 0.0;
    for (int i = 1; i < n - 1; ++i) {
        const double sig = double(x[i] - x[i - 1]) / double(x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        const double d = double(y[i + 1] - y[i]) / double(x[i + 1] - x[i]) -
                         double(y[i] - y[i - 1]) / double(x[i] - x[i - 1]);
        u[size_t(i)] = (6.0 * d / double(x[i + 1] - x[i - 1]) - sig * u[size_t(i - 1)]) / p;
    }
    y2[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[size_t(k)];
}

double SplineEval(const int *x, const int *y, const double *y2, int n, double v)
{
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int k = (hi + lo) / 2;
        if (double(x[k]) > v)
            hi = k;
        else
            lo = k;
    }
    const double h = double(x[hi] - x[lo]);
    if (h == 0.0)
        return 0.0;
    const double a = (double(x[hi]) - v) / h, b = (v - double(x[lo])) / h;
    return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
}

void ComputeGAMLUT()
{
    const int x[4] = {0, 32, 224, 255};
    const int y[4] = {0, 0, 255, 255};
    double y2[4];
    SplineInit(x, y, 4, y2);
    for (int i = 0; i < 256; ++i) {
        const double v = SplineEval(x, y, y2, 4, double(i));
        const long t = v < 0 ? 0 : long(v);
        WINDOW_STACK_COLOR.contrast[i] = static_cast<unsigned char>(t > 255 ? 255 : t);
    }
}

namespace {

int host_is_little_endian()
{
    const uint32_t probe = 0x01000000u;
    unsigned char bytes[4];
    std::memcpy(bytes, &probe, 4);
    return bytes[3] == 1;
}

}  // namespace

void SetLSBFIRST(int order)
{
    int flag = order == LSBFirst ? 1 : 0;
    if (host_is_little_endian())
        flag = !flag;
    WINDOW_STACK_COLOR.byte_swap = flag;
}

void BuildBitWord(unsigned char out[4], int r, int g, int b, int bits)
{
    const StackColorVisuals &w = WINDOW_STACK_COLOR;
    const uint32_t v = uint32_t(w.red_table[r & 255]) | uint32_t(w.green_table[g & 255]) |
                       uint32_t(w.blue_table[b & 255]);
    unsigned char B[4];
    std::memcpy(B, &v, 4);
    const bool swap = w.byte_swap != 0;
    const bool low = WE_HAVE_TO_SHIFT != 0;
    auto put = [out](std::initializer_list<unsigned char> bytes) {
        int i = 0;
        for (unsigned char c : bytes)
            out[i++] = c;
    };
    switch (bits) {
    case 8:
        put({low ? B[0] : B[3]});
        break;
    case 15:
    case 16:
        if (low)
            swap ? put({B[1], B[0]}) : put({B[0], B[1]});
        else
            swap ? put({B[3], B[2]}) : put({B[2], B[3]});
        break;
    case 24:
        if (low)
            swap ? put({B[2], B[1], B[0]}) : put({B[0], B[1], B[2]});
        else
            swap ? put({B[3], B[2], B[1]}) : put({B[1], B[2], B[3]});
        break;
    case 32:
        swap ? put({B[3], B[2], B[1], B[0]}) : put({B[0], B[1], B[2], B[3]});
        break;
    default:
        break;
    }
}

void buildonecolor(unsigned *word, int r, int g, int b)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    unsigned char w[4] = {0, 0, 0, 0};
    const int bits = WINDOW_STACK_COLOR.bits_per_pixel;
    BuildBitWord(bytes, r, g, b, bits);
    *word = 0;
    switch (bits) {
    case 24: {
        const int at = SHIFT24B ? 1 : 0;
        std::memcpy(w + at, bytes, 3);
        std::memcpy(word, w, 4);
        break;
    }
    case 15:
    case 16: {
        uint16_t v;
        std::memcpy(&v, bytes, 2);
        *word = v;
        break;
    }
    case 32:
        std::memcpy(word, bytes, 4);
        break;
    default:
        break;
    }
}

namespace {

void build_basic_words()
{
    for (BasicColor &c : RGB) {
        unsigned w = 0;
        buildonecolor(&w, c.red, c.green, c.blue);
        c.truecolor_word = w;
    }
}

// A 3-byte pixel layout that does not give the server's red back starts
// its bytes one further into the word.
void comp_shift24b(unsigned long q)
{
    if (WINDOW_STACK_COLOR.bits_per_pixel == 24 && q != RGB[2].truecolor_word) {
        SHIFT24B = 1;
        build_basic_words();
    }
}

}  // namespace

void BasicTrueColorWords(unsigned long server_red)
{
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    const unsigned long p = server_red;
    unsigned red = 0;
    buildonecolor(&red, 255, 0, 0);
    if (red == 0)
        WE_HAVE_TO_SHIFT = 1;
    build_basic_words();
    bool no_ff = true;
    for (int i = 0; i < 4; ++i)
        if (((p >> (8 * i)) & 0xff) == 0xff)
            no_ff = false;
    if ((w.truecolor_depth > 16 && no_ff) || p == 0) {
        if (IBMSWAP == 1 && p == 0xFA1340) {
            SHIFT24B = 0;
            w.byte_swap = !w.byte_swap;
            build_basic_words();
            comp_shift24b(p);
            w.byte_swap = !w.byte_swap;
        } else {
            comp_shift24b(p);
        }
        return;
    }
    if (p == RGB[2].truecolor_word)
        return;
    comp_shift24b(p);
    if (p == 0xF8A8) {
        SHIFT24B = 0;
        w.byte_swap = !w.byte_swap;
        build_basic_words();
        comp_shift24b(p);
        return;
    }
    if (p == RGB[2].truecolor_word)
        return;
    SHIFT24B = 0;
    w.byte_swap = !w.byte_swap;
    unsigned ws = 0;
    buildonecolor(&ws, 255, 0, 0);
    if (uint32_t(ws - p) < uint32_t(RGB[2].truecolor_word - p)) {
        build_basic_words();
        comp_shift24b(p);
    }
    w.byte_swap = !w.byte_swap;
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
    WINDOW_STACK_COLOR.pseudo8 = c.pseudo8;
    WINDOW_STACK_COLOR.truecolor = c.truecolor;
    WINDOW_STACK_COLOR.grey = c.grey;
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
    const StackColorVisuals &w = WINDOW_STACK_COLOR;
    int all_writable = 0;
    if (Visual *v = OwnColormapVisual({w.pseudo8, w.truecolor, w.grey, w.truecolor_depth}, SCREEN_DEF.visual,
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
    StackColorVisuals &w = WINDOW_STACK_COLOR;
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
    if (XAllocNamedColor(dpy, WINDOW_STACK_COLOR.truecolor_colormap, "red", &red, &exact))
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
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    for (int k = 0; k < 256; ++k) {
        COLORMAP.red[k] = COLORMAP.green[k] = COLORMAP.blue[k] = static_cast<uint16_t>(k);
        COLORMAP.index_pixel[k] = k;
        w.identity_pixel[k] = k;
    }
    IBMSWAP = std::getenv("QRTSWAP") ? 0 : 1;
    ComputeGAMLUT();
    w.host_little_endian = host_is_little_endian();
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
    if (w.truecolor) {
        ChannelTablesInit(uint32_t(w.truecolor->red_mask), uint32_t(w.truecolor->green_mask),
                          uint32_t(w.truecolor->blue_mask));
    } else {
        ChannelTablesInit(0, 0, 0);
        w.red_shift = w.green_shift = w.blue_shift = 0;
    }
    probe_image_layout(dpy, SCREEN_DEF.visual, SCREEN_DEF.depth);
    if (w.truecolor && !IsDefaultTrueColor())
        probe_image_layout(dpy, w.truecolor, w.truecolor_depth);
    if (w.pseudo8)
        allocate_basic_colours(dpy);
    if (w.truecolor)
        truecolor_basic_colours(dpy, mode);
    if (w.grey)
        grey_basic_colours(dpy);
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
