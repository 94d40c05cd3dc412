// The X half of the window drawing defaults (see xdefaults.h).
#include "draw/xdefaults.h"

#include "base/exit.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/xdevice.h"

#include <X11/cursorfont.h>

#include <cstdio>
#include <cstring>

// Gathers the screen-wide drawing values in one pass of xplot_Xsets: it takes over the program's
// display, reads the default screen's visual, depth and colormap, and derives the pixels, dash
// lists, dot bitmap and cursors from them. The colormap and the pixels have to be set before the
// cursors, because make_cursor looks their colours up there. Without a display only the paper and
// logo values are set.
const char *Prog_Name = "Ardeno";
Display *disp;
Visual *vis;
// Holds the number of planes only briefly: xplot_Xsets turns it into a flag, 1 for a screen of at
// most 3 planes and 0 for a deeper one.
int depth;
Colormap cmap;
unsigned long black_pixel, white_pixel;
unsigned long bdrPixel, bgPixel, zeroPixel, normPixel;
int zeroWidth = 1;
int axisWidth = 0;

LineStyleEntry lineStyle[8];
const char *const defStyle[8] = {"11", "22", "33", "66", "AA", "FF", "C424", "F313"};

const unsigned char dot_bits[8] = {0x00, 0x3c, 0x7e, 0x7e, 0x7e, 0x7e, 0x3c, 0x00};
const int dot_w = 8, dot_h = 8;
Pixmap dotMap;

Cursor zoomCursor;
Cursor theCursor;

namespace {

// The display the dot bitmap was made on (it is made again on another).
Display *dot_display;

// XRecolorCursor works with red, green and blue values, not pixels, so both pixels are first
// looked up in the colormap.
Cursor make_cursor(unsigned int shape)
{
    Cursor c = XCreateFontCursor(disp, shape);
    XColor fg{}, bg{};
    fg.pixel = normPixel;
    bg.pixel = bgPixel;
    XQueryColor(disp, cmap, &fg);
    XQueryColor(disp, cmap, &bg);
    XRecolorCursor(disp, c, &fg, &bg);
    return c;
}

}  // namespace

// Converts hex digits to dash lengths in place: "C424" becomes the bytes 12, 4, 2, 4 and returns
// 4. The result is no longer text, so use the count, not a terminator. Null or a character that is
// no hex digit gives 0; a pattern longer than n - 1 is cut.
int ProcessStyle(const char *pattern, char *out, int n)
{
    if (n <= 0)
        return 0;
    std::strncpy(out, pattern ? pattern : "", size_t(n - 1));
    out[n - 1] = '\0';
    int count = 0;
    for (char *p = out; *p; ++p, ++count) {
        char c = *p;
        if (c >= '0' && c <= '9')
            *p = char(c - '0');
        else if (c >= 'a' && c <= 'f')
            *p = char(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            *p = char(c - 'A' + 10);
        else
            return 0;
    }
    return count;
}

void xplot_Xsets(int full)
{
    disp = display;
    shell_hooks.reset_paper_size();
    if (full) {
        Main_Logo_FILE[0] = '\0';
        Main_Logo.on = 1;
        Main_Logo.x = 1.0f;
        Main_Logo.y = 2.7f;
        Main_Logo.scale_x = 0.14f;
        Main_Logo.scale_y = 0.14f;
        std::snprintf(SIGNATURE, sizeof SIGNATURE, "%s", "Q.E.V. Computer Team");
    }
    if (!disp)
        return;
    XSetErrorHandler(XErrHandler);
    XSetIOErrorHandler(XIOErrHandler);

    int scr = DefaultScreen(disp);
    vis = DefaultVisual(disp, scr);
    depth = DefaultDepth(disp, scr);
    cmap = DefaultColormap(disp, scr);
    black_pixel = BlackPixel(disp, scr);
    white_pixel = WhitePixel(disp, scr);
    bdrPixel = black_pixel;
    depth = depth <= 3 ? 1 : 0;
    for (auto &g : GRAPH)
        g.monochrome = depth;

    for (int i = 0; i < 8; ++i)
        lineStyle[i].count = ProcessStyle(defStyle[i], lineStyle[i].dashes, int(sizeof lineStyle[i].dashes));
    // On a deeper screen style 0 has no dash list; a monochrome one keeps the lengths 1, 1.
    if (!depth)
        lineStyle[0].count = 0;

    bgPixel = white_pixel;
    zeroPixel = black_pixel;
    normPixel = black_pixel;

    // A pixmap number means something only on the connection that made it, so one from another
    // display is dropped without being freed.
    if (dotMap && dot_display == disp)
        XFreePixmap(disp, dotMap);
    dotMap = XCreateBitmapFromData(disp, RootWindow(disp, scr), reinterpret_cast<const char *>(dot_bits),
                                   unsigned(dot_w), unsigned(dot_h));
    dot_display = disp;

    if (!zoomCursor)
        zoomCursor = make_cursor(XC_crosshair);
    if (!theCursor)
        theCursor = make_cursor(XC_top_left_arrow);
}

// Returning lets the program go on after a failed request; Xlib ignores the value.
int XErrHandler(Display *, XErrorEvent *event)
{
    std::fprintf(stderr, "X Error: %s", ux11_error(event));
    return 0;
}

int XIOErrHandler(Display *)
{
    std::fprintf(stderr, "Fatal X Error: the connection to the display was lost\n");
    Plot_exitquit();
}
