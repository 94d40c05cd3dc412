// The stand-alone program's colour sampling for the colour freeze: the
// pixel values that the read dialog shows on screen are added to the
// values the colour table must avoid.
#include "app/dialog_runtime.h"
#include "app/pending_services.h"
#include "app/startup.h"
#include "app/variant.h"

#include <X11/StringDefs.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <unistd.h>

namespace {

// Counts of each pixel value (its low byte) in the root-window area x, y,
// w x h, copied with the windows on top of it.
bool count_screen_pixels(int x, int y, int w, int h, long counts[256])
{
    Window root = RootWindow(display, screen);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(display, screen));
    Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(w), static_cast<unsigned>(h), depth);
    XGCValues values;
    values.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(display, root, GCSubwindowMode, &values);
    XCopyArea(display, root, pixmap, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
    XFreeGC(display, gc);
    XImage *image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    XFreePixmap(display, pixmap);
    if (!image)
        return false;
    std::fill(counts, counts + 256, 0L);
    for (int row = 0; row < h; ++row) {
        if (image->bits_per_pixel == 8) {
            const auto *line = reinterpret_cast<const unsigned char *>(image->data) + row * image->bytes_per_line;
            for (int col = 0; col < w; ++col)
                ++counts[line[col]];
        } else {
            for (int col = 0; col < w; ++col)
                ++counts[XGetPixel(image, col, row) & 0xff];
        }
    }
    XDestroyImage(image);
    return true;
}

bool is_graphic_pixel(int v)
{
    for (const XColor &c : graphic_colors)
        if (c.pixel == static_cast<unsigned long>(v))
            return true;
    return false;
}

bool is_reserved(int v)
{
    for (int i = 0; i < INITC.reserved_count; ++i)
        if (INITC.reserved[i] == v)
            return true;
    return false;
}

}  // namespace

void get_colors_from_WIDGET()
{
    Widget dialog = W_plotstate[ARD_DLG_READ].interface;
    if (!display || !dialog)
        return;
    while (!XtIsRealized(dialog) || !XtWindow(dialog)) {
        just_a_look();
        if (XtIsRealized(dialog))
            break;
        sleep(1);
    }

    // Where the dialog is on screen, with a margin for a title bar above
    // and a frame on the left.
    Position root_x = 0, root_y = 0;
    XtTranslateCoords(dialog, 0, 0, &root_x, &root_y);
    Dimension width = 0, height = 0;
    XtVaGetValues(dialog, XtNwidth, &width, XtNheight, &height, nullptr);
    int x = std::max(root_x - 8, 0), y = std::max(root_y - 30, 0);
    const int w = std::min<int>(width, DisplayWidth(display, screen) - x);
    const int h = std::min<int>(height, DisplayHeight(display, screen) - y);
    if (w <= 0 || h <= 0)
        return;

    long counts[256];
    if (!count_screen_pixels(x, y, w, h, counts))
        return;
    const double area = static_cast<double>(w) * h;
    for (int v = 0; v < 256 && INITC.reserved_count < 32; ++v) {
        if (is_graphic_pixel(v) || is_reserved(v))
            continue;
        const double share = static_cast<double>(counts[v]) * 100.0 / area;
        if (share > 0.2) {
            INITC.reserved[INITC.reserved_count] = v;
            INITC.reserved_share[INITC.reserved_count] = static_cast<int>(share);
            ++INITC.reserved_count;
        }
    }

    // Largest share first, each pixel value moving with its share.
    const int n = INITC.reserved_count;
    int order[32];
    std::iota(order, order + n, 0);
    std::stable_sort(order, order + n,
                     [](int a, int b) { return INITC.reserved_share[a] > INITC.reserved_share[b]; });
    int pixels[32], shares[32];
    for (int i = 0; i < n; ++i) {
        pixels[i] = INITC.reserved[order[i]];
        shares[i] = INITC.reserved_share[order[i]];
    }
    std::copy(pixels, pixels + n, INITC.reserved);
    std::copy(shares, shares + n, INITC.reserved_share);
}

void Set_mainwindow_orbeta_colors() {}
