// The annotation preview of the page view and its text renderer (see
// page_preview.h).
#include "app/page_preview.h"

#include "app/colour_setup.h"
#include "draw/markup.h"
#include "draw/screen.h"
#include "xdevice/xfonts.h"
#include "page/page_annotations.h"
#include "page/page_base.h"
#include "page/page_preview.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The rendered text is read back in tiles of at most this many pixels in
// each direction, and only tiles holding pixels the box shows are made;
// past kMaxTiles tiles the rest of the box keeps the background.
constexpr long kTile = 2048;
constexpr int kMaxTiles = 1024;

// X draws at most 255 characters in one image-text request.
constexpr size_t kTextChunk = 255;

int graphic(int index) { return index >= 0 && index < 16 ? index : 0; }

int16_t coord(long v) { return static_cast<int16_t>(std::clamp<long>(v, -32768, 32767)); }

// One line of the text: where it starts in the text, its length (an empty
// line is drawn as one blank) and its baseline in the rendered text.
struct TextLine {
    size_t start, length;
    long baseline;
};

// Draws the characters of text[start, start + length) that fall within
// columns 0..width-1 of the drawable, the line starting at column x, in
// pieces X accepts.
void draw_visible(Drawable d, const char *text, size_t length, long x, int baseline, long width)
{
    size_t k = 0;
    while (k < length) {
        const long w = XTextWidth(titleFont, text + k, 1);
        if (x + w > 0)
            break;
        x += w;
        ++k;
    }
    while (k < length && x < width) {
        size_t n = 0;
        long w = 0;
        while (n < kTextChunk && k + n < length && x + w < width)
            w += XTextWidth(titleFont, text + k + n++, 1);
        XDrawImageString(display, d, graphG2, coord(x), baseline, text + k, static_cast<int>(n));
        x += w;
        k += n;
    }
}

struct OwnedPixmap {
    Pixmap id;
    ~OwnedPixmap()
    {
        if (id)
            XFreePixmap(display, id);
    }
};

struct OwnedImage {
    XImage *image;
    ~OwnedImage()
    {
        if (image)
            XDestroyImage(image);
    }
};

// The text pixel each box pixel shows along one direction: box pixel i
// (first..last-1) shows text pixel trunc(i * step), at most `size` - 1.
std::vector<long> samples(long first, long last, float step, long size)
{
    std::vector<long> at;
    at.reserve(size_t(last - first));
    for (long i = first; i < last; ++i)
        at.push_back(std::min(long(std::trunc(float(i) * step)), size - 1));
    return at;
}

// The text as the preview renders it: its lines, its border and colours,
// and the size of the bordered text before it is stretched over the box.
struct PreviewText {
    const char *text;
    std::vector<TextLine> lines;
    long border, width, height;
    unsigned long bg, fg;
};

// The lines of the text and their baselines below a border of b pixels:
// each line measured as the whole text was, the running height growing by
// each.
std::vector<TextLine> text_lines(const char *text, long b)
{
    std::vector<TextLine> lines;
    long running = 0;
    const size_t length = std::strlen(text);
    std::string one;
    for (size_t start = 0;;) {
        const char *end = std::strchr(text + start, '\n');
        const size_t stop = end ? size_t(end - text) : length;
        one.assign(text + start, stop - start);
        if (one.empty())
            one.assign(1, ' ');
        int lw = 0, lh = 0;
        my_XTextExtents(0, one.c_str(), &lw, &lh, 1.0);
        running += lh + 2 * b;
        lines.push_back({start, stop - start, b + running + 1});
        if (!end)
            return lines;
        start = stop + 1;
    }
}

// Paints columns tx .. tx + tw - 1 and rows ty .. ty + th - 1 of the
// bordered text on a tile of tw x th pixels: the background, the lines
// whose letters reach those rows, and the border.
void paint_tile(Drawable tile, const PreviewText &t, long tx, long ty, long tw, long th)
{
    XSetForeground(display, graphG2, t.bg);
    XFillRectangle(display, tile, graphG2, 0, 0, unsigned(tw), unsigned(th));
    XSetForeground(display, graphG2, t.fg);
    const long b = t.border;
    auto first = std::lower_bound(t.lines.begin(), t.lines.end(), ty - titleFont->descent,
                                  [](const TextLine &l, long row) { return l.baseline < row; });
    for (auto l = first; l != t.lines.end() && l->baseline - titleFont->ascent < ty + th; ++l)
        draw_visible(tile, t.text + l->start, l->length, b + 1 - tx, int(l->baseline - ty), tw);
    if (b > 0) {
        XSetLineAttributes(display, graphG2, unsigned(b), LineSolid, CapButt, JoinMiter);
        const long half = (b + 1) / 2;
        XDrawRectangle(display, tile, graphG2, coord(half - tx), coord(half - ty),
                       unsigned(std::clamp<long>(t.width - b, 0, 65535)),
                       unsigned(std::clamp<long>(t.height - b, 0, 65535)));
    }
}

}  // namespace

void draw_text_on_window(Window window, int x, int y, int width, int height, double, double, int background,
                         int foreground, int border, const char *text)
{
    if (!display || !window || !text || width < 1 || height < 1)
        return;
    Ard_make_graphG2();
    if (!graphG2 || !titleFont)
        return;
    const unsigned long bg = graphic_colors[graphic(background)].pixel;
    const unsigned long fg = graphic_colors[graphic(foreground)].pixel;
    const long b = std::max(border, 0);
    XSetBackground(display, graphG2, bg);
    XSetFont(display, graphG2, titleFont->fid);

    int tw = 0, th = 0;
    my_XTextExtents(0, text, &tw, &th, 1.0);
    const long text_w = long(tw) + 2 * b, text_h = long(th) + 2 * b;
    if (text_w < 1 || text_h < 1)
        return;

    // The part of the box inside the window: box columns i0..i1-1 and rows
    // j0..j1-1. Nothing else of it can show.
    Window root;
    int gx, gy;
    unsigned int ww, wh, bw, wd;
    if (!XGetGeometry(display, window, &root, &gx, &gy, &ww, &wh, &bw, &wd))
        return;
    const long i0 = std::max(0L, -long(x)), i1 = std::min(long(width), long(ww) - x);
    const long j0 = std::max(0L, -long(y)), j1 = std::min(long(height), long(wh) - y);
    if (i0 >= i1 || j0 >= j1)
        return;

    // The whole text stretched over the box by the nearest pixel, as
    // CopyImageToImage samples.
    const std::vector<long> cols = samples(i0, i1, float(double(text_w) / double(width)), text_w);
    const std::vector<long> rows = samples(j0, j1, float(double(text_h) / double(height)), text_h);

    const PreviewText shape{text, text_lines(text, b), b, text_w, text_h, bg, fg};

    const int depth = DefaultDepth(display, screen);
    const long dw = i1 - i0, dh = j1 - j0;
    OwnedImage shown{XCreateImage(display, DefaultVisual(display, screen), unsigned(depth), ZPixmap, 0, nullptr,
                                  unsigned(dw), unsigned(dh), 32, 0)};
    if (!shown.image)
        return;
    shown.image->data = static_cast<char *>(std::malloc(size_t(shown.image->bytes_per_line) * size_t(dh)));
    if (!shown.image->data)
        return;
    for (long j = 0; j < dh; ++j)
        for (long i = 0; i < dw; ++i)
            XPutPixel(shown.image, int(i), int(j), bg);

    // Tiles over the text pixels the box samples: a tile starts at the
    // next sampled row (column) and takes the samples within kTile of it.
    int tiles = 0;
    for (size_t ra = 0; ra < rows.size() && tiles < kMaxTiles;) {
        size_t rb = ra;
        while (rb < rows.size() && rows[rb] < rows[ra] + kTile)
            ++rb;
        const long ty = rows[ra], th_tile = rows[rb - 1] - ty + 1;
        for (size_t ca = 0; ca < cols.size() && tiles < kMaxTiles; ++tiles) {
            size_t cb = ca;
            while (cb < cols.size() && cols[cb] < cols[ca] + kTile)
                ++cb;
            const long tx = cols[ca], tw_tile = cols[cb - 1] - tx + 1;
            OwnedPixmap tile{XCreatePixmap(display, window, unsigned(tw_tile), unsigned(th_tile), unsigned(depth))};
            paint_tile(tile.id, shape, tx, ty, tw_tile, th_tile);
            OwnedImage part{
                XGetImage(display, tile.id, 0, 0, unsigned(tw_tile), unsigned(th_tile), AllPlanes, ZPixmap)};
            if (part.image)
                for (size_t j = ra; j < rb; ++j)
                    for (size_t i = ca; i < cb; ++i)
                        XPutPixel(shown.image, int(i), int(j),
                                  XGetPixel(part.image, int(cols[i] - tx), int(rows[j] - ty)));
            ca = cb;
        }
        ra = rb;
    }
    XPutImage(display, window, graphG2, shown.image, 0, 0, int(x + i0), int(y + j0), unsigned(dw), unsigned(dh));
}

void Plot_drawpageanno(Drawable window, int origin_x, int origin_y, double cm_per_pixel_x, double cm_per_pixel_y)
{
    const PageLayout *p = Ard_current_page();
    if (!p || !display || !window || Plot_getpageannonb() == 0)
        return;
    Ard_make_graphG2();
    if (!graphG2)
        return;
    for (int slot = 0; slot < ARD_PAGE_PATCHES; ++slot) {
        const PagePatchItem &item = p->item[slot];
        if (item.kind > 3)
            continue;
        const PreviewShape s =
            Ard_preview_shape(item, slot == pageshownext, origin_x, origin_y, cm_per_pixel_x, cm_per_pixel_y);
        XSetForeground(display, graphG2, graphic_colors[graphic(s.foreground)].pixel);
        switch (s.kind) {
        case PreviewKind::box:
            XSetLineAttributes(display, graphG2, unsigned(s.line_width), LineSolid, CapButt, JoinMiter);
            XDrawRectangle(display, window, graphG2, s.x, s.y, unsigned(s.width), unsigned(s.height));
            XSetLineAttributes(display, graphG2, 1, LineSolid, CapButt, JoinMiter);
            break;
        case PreviewKind::line:
            XSetLineAttributes(display, graphG2, unsigned(s.line_width), LineSolid, CapButt, JoinMiter);
            XDrawLine(display, window, graphG2, s.x, s.y, s.x2, s.y2);
            XSetLineAttributes(display, graphG2, 1, LineSolid, CapButt, JoinMiter);
            break;
        case PreviewKind::text:
            draw_text_on_window(window, s.x, s.y, s.width, s.height, cm_per_pixel_x, cm_per_pixel_y,
                                s.text_background, s.text_colour, 0, item.text);
            break;
        case PreviewKind::polygon: {
            XPoint pts[5];
            for (int i = 0; i < 5; ++i)
                pts[i] = {s.polygon[i].x, s.polygon[i].y};
            XFillPolygon(display, window, graphG2, pts, 5, Convex, CoordModeOrigin);
            break;
        }
        case PreviewKind::none:
            break;
        }
    }
    XSetForeground(display, graphG2, graphic_colors[0].pixel);
}
