// Rotated and magnified text in X core fonts: rendering of text bitmaps,
// their magnification and rotation by inverse mapping, painting through a
// stipple, and the extents of an aligned turned text.
//
// Owns the module settings (magnification, extents pad) and the cache of
// rendered texts. The cache's size limit is 0 bytes, so every turned text is
// rendered, painted and freed; the matching rules are kept for a larger limit.
#include "xdevice/rotated_text.h"

#include "xdevice/xhandles.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr long kCacheSizeLimit = 0;

// Module settings: magnification (both 1.0 at start) and the extents pad.
struct RotStyle {
    float magnify_x = 1.0f;
    float magnify_y = 1.0f;
    int bbx_pad = 0;
};
RotStyle style;

// One rendered text. The item owns its bitmap and its copy of the text; the
// cache owns the items it keeps.
struct RotatedTextItem {
    ard_x::PixmapHandle bitmap;  // depth 1, cols_out x rows_out, set bits are ink
    std::string text;
    Atom font_name = None;       // the font's FONT property (its name), None when it has none
    Font fid = 0;                // compared instead of the name when there is none
    float angle = 0;             // radians, in [0, 2 pi)
    int align = 0;
    float magnify_x = 1, magnify_y = 1;
    int max_width = 0, max_height = 0;  // the unmagnified box
    int cols_out = 0, rows_out = 0;     // the turned bitmap, both odd
    int nl = 1;                         // lines
    std::vector<float> corners_x, corners_y;  // 4 x nl points outlining the lines, magnified
    long size = 0;                      // bytes of the turned bitmap
    bool cached = false;
};

std::list<std::unique_ptr<RotatedTextItem>> first_text_item;
long text_cache_size = 0;

double normalise_angle(double angle)
{
    while (angle < 0)
        angle += kTwoPi;
    while (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

int count_lines(const char *text, int align)
{
    if (align == 0)
        return 1;
    int nl = 1;
    size_t len = std::strlen(text);
    for (size_t i = 0; i + 1 < len; ++i)
        if (text[i] == '\n')
            ++nl;
    return nl;
}

// The nl lines of the text as the painting splits them.
std::vector<std::string> split_lines(const char *text, int align, int nl)
{
    std::string copy(text);
    const char *sep = align == 0 ? "" : "\n";
    std::vector<std::string> lines;
    char *tok = my_strtok(copy.data(), sep);
    for (int i = 0; i < nl; ++i) {
        lines.emplace_back(tok ? tok : "");
        tok = my_strtok(nullptr, sep);
    }
    return lines;
}

int rbearing_of(XFontStruct *font, const std::string &line)
{
    int dir, asc, desc;
    XCharStruct overall{};
    XTextExtents(font, line.c_str(), int(line.size()), &dir, &asc, &desc, &overall);
    return overall.rbearing;
}

// The font's name as the atom of its FONT property: one name has one atom on
// a server, so fonts compare by name without asking the server for it.
Atom font_name_of(XFontStruct *font)
{
    unsigned long value = 0;
    return XGetFontProperty(font, XA_FONT, &value) ? Atom(value) : None;
}

// Horizontal offset of a line inside the box, by alignment class.
int line_offset(int align, int box_width, int rbearing)
{
    switch (align) {
    case 2: case 5: case 8:
        return (box_width - rbearing) / 2;
    case 3: case 6: case 9:
        return box_width - rbearing;
    default:
        return 0;
    }
}

// A zeroed 1-bit image, most significant bit first, rows of (width-1)/8+1 bytes.
ard_x::ImagePtr MakeXImage(Display *dpy, int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    int bpl = (width - 1) / 8 + 1;
    char *data = static_cast<char *>(std::calloc(size_t(bpl), size_t(height)));
    if (!data)
        return nullptr;
    XImage *img = XCreateImage(dpy, DefaultVisual(dpy, DefaultScreen(dpy)), 1, XYBitmap, 0, data,
                               unsigned(width), unsigned(height), 8, bpl);
    if (!img) {
        std::free(data);
        return nullptr;
    }
    img->byte_order = MSBFirst;
    img->bitmap_bit_order = MSBFirst;
    return ard_x::ImagePtr(img);
}

inline bool get_bit(const XImage *img, int x, int y)
{
    auto row = reinterpret_cast<const unsigned char *>(img->data) + size_t(y) * size_t(img->bytes_per_line);
    return row[x / 8] & (128u >> (x % 8));
}

inline void set_bit(XImage *img, int x, int y)
{
    auto row = reinterpret_cast<unsigned char *>(img->data) + size_t(y) * size_t(img->bytes_per_line);
    row[x / 8] = static_cast<unsigned char>(row[x / 8] | (128u >> (x % 8)));
}

// Magnifies a bitmap by the current factors with bilinear weighting of the
// four neighbouring source bits; a new bit is set above one half. A stroke
// one bit thin can fall between the samples (the minus of an exponent,
// drawn at 0.65) or weigh no more than one half at any of them (a diagonal
// of single bits): every set source bit also sets the new bit its centre
// falls in, so that no glyph loses its ink.
ard_x::ImagePtr XRotMagnifyImage(Display *dpy, ard_x::ImagePtr src)
{
    int w = src->width, h = src->height;
    int nw = std::max(1, int(w * style.magnify_x));
    int nh = std::max(1, int(h * style.magnify_y));
    ard_x::ImagePtr dst = MakeXImage(dpy, nw, nh);
    if (!dst)
        return nullptr;
    double step_x = 1.0 / style.magnify_x, step_y = 1.0 / style.magnify_y;
    double sy = 0;
    for (int j = 0; j < nh; ++j, sy += step_y) {
        int iy = int(sy);
        double fy = sy - iy;
        if (iy >= h - 1) {  // last source row: no row below
            iy = h - 1;
            fy = 0;
        }
        double sx = 0;
        for (int i = 0; i < nw; ++i, sx += step_x) {
            int ix = int(sx);
            double fx = sx - ix;
            if (ix >= w - 1) {  // last source column: no column to the right
                ix = w - 1;
                fx = 0;
            }
            double v = (1 - fx) * (1 - fy) * get_bit(src.get(), ix, iy);
            if (fx > 0)
                v += fx * (1 - fy) * get_bit(src.get(), ix + 1, iy);
            if (fy > 0) {
                v += (1 - fx) * fy * get_bit(src.get(), ix, iy + 1);
                if (fx > 0)
                    v += fx * fy * get_bit(src.get(), ix + 1, iy + 1);
            }
            if (v > 0.5)
                set_bit(dst.get(), i, j);
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (get_bit(src.get(), x, y))
                set_bit(dst.get(), std::min(nw - 1, int((x + 0.5) * style.magnify_x)),
                        std::min(nh - 1, int((y + 0.5) * style.magnify_y)));
    return dst;
}

// The values of u with lo <= a + b u < hi, widened into [ulo, uhi].
bool narrow_span(double a, double b, double lo, double hi, double &ulo, double &uhi)
{
    if (std::fabs(b) < 1e-12) {
        if (a >= lo && a < hi)
            return true;
        return false;
    }
    double u1 = (lo - a) / b, u2 = (hi - a) / b;
    ulo = std::max(ulo, std::min(u1, u2));
    uhi = std::min(uhi, std::max(u1, u2));
    return ulo <= uhi;
}

// Turns the source bitmap by `angle` counter-clockwise into a new bitmap of
// cols x rows. Each row visits only the columns whose source point can lie
// inside the source.
void rotate_bits(const XImage *src, XImage *dst, double angle)
{
    int w = src->width, h = src->height, cols = dst->width, rows = dst->height;
    double sin_a = std::sin(angle), cos_a = std::cos(angle);
    int ci = (cols - 1) / 2, cj = (rows - 1) / 2;
    for (int j = rows - 1; j >= 0; --j) {
        double v = cj - j;  // upwards
        // source x = w/2 + cos u + sin v, source y = h/2 - (cos v - sin u)
        double ax = w / 2.0 + sin_a * v, ay = h / 2.0 - cos_a * v;
        double ulo = -std::numeric_limits<double>::infinity(), uhi = std::numeric_limits<double>::infinity();
        if (!narrow_span(ax, cos_a, 0, w, ulo, uhi) || !narrow_span(ay, sin_a, 0, h, ulo, uhi))
            continue;
        int i0 = std::max(0, int(std::floor(std::max(ulo, double(-cols)))) + ci - 1);
        int i1 = std::min(cols - 1, int(std::ceil(std::min(uhi, double(cols)))) + ci + 1);
        for (int i = i0; i <= i1; ++i) {
            double u = i - ci;
            double sx = ax + cos_a * u, sy = ay + sin_a * u;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                continue;
            if (get_bit(src, int(sx), int(sy)))
                set_bit(dst, i, j);
        }
    }
}

// The lines of a text in the font on a bitmap of box_w x box_h, each placed
// across the box by the alignment, read back as a 1-bit image; null when a
// pixmap, context or image could not be made.
ard_x::ImagePtr render_lines(Display *dpy, XFontStruct *font, const std::vector<std::string> &lines,
                             const std::vector<int> &rbearing, int align, int box_w, int box_h)
{
    ard_x::PixmapHandle canvas(dpy, XCreatePixmap(dpy, DefaultRootWindow(dpy), unsigned(box_w), unsigned(box_h), 1));
    if (!canvas)
        return nullptr;
    ard_x::GCHandle font_gc(dpy, XCreateGC(dpy, canvas.get(), 0, nullptr));
    if (!font_gc)
        return nullptr;
    XSetForeground(dpy, font_gc.get(), 0);
    XFillRectangle(dpy, canvas.get(), font_gc.get(), 0, 0, unsigned(box_w + 1), unsigned(box_h + 1));
    XSetForeground(dpy, font_gc.get(), 1);
    XSetBackground(dpy, font_gc.get(), 0);
    XSetFont(dpy, font_gc.get(), font->fid);
    const int line_h = font->ascent + font->descent;
    for (size_t i = 0; i < lines.size(); ++i)
        XDrawString(dpy, canvas.get(), font_gc.get(), line_offset(align, box_w, rbearing[i]),
                    font->ascent + int(i) * line_h, lines[i].c_str(), int(lines[i].size()));

    ard_x::ImagePtr grabbed(XGetImage(dpy, canvas.get(), 0, 0, unsigned(box_w), unsigned(box_h), 1, XYPixmap));
    if (!grabbed)
        return nullptr;
    ard_x::ImagePtr bits = MakeXImage(dpy, box_w, box_h);
    if (!bits)
        return nullptr;
    for (int y = 0; y < box_h; ++y)
        for (int x = 0; x < box_w; ++x)
            if (XGetPixel(grabbed.get(), x, y))
                set_bit(bits.get(), x, y);
    return bits;
}

// The item's outline of its magnified lines about the box's centre: down
// the left ends of all lines, then back up their right ends.
void outline_lines(RotatedTextItem &item, const std::vector<int> &rbearing, int line_h)
{
    const float mx = item.magnify_x, my = item.magnify_y;
    const int box_w = item.max_width, box_h = item.max_height;
    std::vector<float> left_x, right_x, top_y, bottom_y;
    for (int i = 0; i < item.nl; ++i) {
        int xoff = line_offset(item.align, box_w, rbearing[size_t(i)]);
        float lx = (xoff - box_w / 2.0f) * mx;
        float ty = (i * line_h - box_h / 2.0f) * my;
        left_x.push_back(lx);
        right_x.push_back(lx + rbearing[size_t(i)] * mx);
        top_y.push_back(ty);
        bottom_y.push_back(ty + line_h * my);
    }
    for (int i = 0; i < item.nl; ++i) {
        item.corners_x.push_back(left_x[size_t(i)]);
        item.corners_y.push_back(top_y[size_t(i)]);
        item.corners_x.push_back(left_x[size_t(i)]);
        item.corners_y.push_back(bottom_y[size_t(i)]);
    }
    for (int i = item.nl - 1; i >= 0; --i) {
        item.corners_x.push_back(right_x[size_t(i)]);
        item.corners_y.push_back(bottom_y[size_t(i)]);
        item.corners_x.push_back(right_x[size_t(i)]);
        item.corners_y.push_back(top_y[size_t(i)]);
    }
}

// The bitmap image turned by `angle` counter-clockwise onto one of odd
// width and height that holds all of it; null when it could not be made.
ard_x::ImagePtr turned_image(Display *dpy, const XImage *src, double angle)
{
    int w = src->width, h = src->height;
    double sin_a = std::sin(angle), cos_a = std::cos(angle);
    int cols = int(std::fabs(sin_a * h) + std::fabs(cos_a * w) + 0.99999 + 2);
    int rows = int(std::fabs(cos_a * h) + std::fabs(sin_a * w) + 0.99999 + 2);
    if (cols % 2 == 0)
        ++cols;
    if (rows % 2 == 0)
        ++rows;
    ard_x::ImagePtr turned = MakeXImage(dpy, cols, rows);
    if (turned)
        rotate_bits(src, turned.get(), angle);
    return turned;
}

// A depth-1 pixmap holding the bitmap image; empty when the pixmap or its
// context could not be made.
ard_x::PixmapHandle bitmap_pixmap(Display *dpy, XImage *img)
{
    const unsigned cols = unsigned(img->width), rows = unsigned(img->height);
    ard_x::PixmapHandle bitmap(dpy, XCreatePixmap(dpy, DefaultRootWindow(dpy), cols, rows, 1));
    if (!bitmap)
        return bitmap;
    ard_x::GCHandle put_gc(dpy, XCreateGC(dpy, bitmap.get(), 0, nullptr));
    if (!put_gc)
        return {};
    XSetForeground(dpy, put_gc.get(), 1);
    XSetBackground(dpy, put_gc.get(), 0);
    XPutImage(dpy, bitmap.get(), put_gc.get(), img, 0, 0, 0, 0, cols, rows);
    return bitmap;
}

// Renders the text into a turned bitmap; null when a bitmap or image could
// not be made.
std::unique_ptr<RotatedTextItem> XRotCreateTextItem(Display *dpy, XFontStruct *font, double angle,
                                                    const char *text, int align)
{
    auto item = std::make_unique<RotatedTextItem>();
    item->text = text;
    item->font_name = font_name_of(font);
    item->fid = font->fid;
    item->angle = float(angle);
    item->align = align;
    item->magnify_x = style.magnify_x;
    item->magnify_y = style.magnify_y;
    item->nl = count_lines(text, align);

    std::vector<std::string> lines = split_lines(text, align, item->nl);
    std::vector<int> rbearing;
    int box_w = 0;
    for (const auto &l : lines) {
        rbearing.push_back(rbearing_of(font, l));
        box_w = std::max(box_w, rbearing.back());
    }
    // A text of blanks has no ink; a bitmap still needs one column.
    box_w = std::max(box_w, 1);
    int line_h = font->ascent + font->descent;
    int box_h = std::max(item->nl * line_h, 1);
    item->max_width = box_w;
    item->max_height = box_h;

    ard_x::ImagePtr src = render_lines(dpy, font, lines, rbearing, align, box_w, box_h);
    if (!src)
        return nullptr;
    outline_lines(*item, rbearing, line_h);
    if (style.magnify_x != 1.0f || style.magnify_y != 1.0f) {
        src = XRotMagnifyImage(dpy, std::move(src));
        if (!src)
            return nullptr;
    }
    ard_x::ImagePtr turned = turned_image(dpy, src.get(), angle);
    if (!turned)
        return nullptr;
    src.reset();

    item->cols_out = turned->width;
    item->rows_out = turned->height;
    item->bitmap = bitmap_pixmap(dpy, turned.get());
    if (!item->bitmap)
        return nullptr;
    item->size = long((item->cols_out - 1) / 8 + 1) * item->rows_out;
    return item;
}

bool item_matches(const RotatedTextItem &item, XFontStruct *font, Atom font_name, double angle, const char *text,
                  int align)
{
    if (item.text != text || std::fabs(item.angle - angle) >= 0.00001)
        return false;
    if (item.magnify_x != style.magnify_x || item.magnify_y != style.magnify_y)
        return false;
    if (font_name == None ? item.fid != font->fid : item.font_name != font_name)
        return false;
    if (item.nl > 1) {
        int a = align == 0 ? 0 : (align - 1) % 3;
        int b = item.align == 0 ? 0 : (item.align - 1) % 3;
        if (a != b)
            return false;
    }
    return true;
}

// Keeps the item when it fits under the size limit, dropping the oldest items
// to make room. The cache takes ownership of an item it keeps.
RotatedTextItem *XRotAddToLinkedList(std::unique_ptr<RotatedTextItem> &item)
{
    RotatedTextItem *raw = item.get();
    if (item->size > kCacheSizeLimit)
        return raw;
    while (!first_text_item.empty() && text_cache_size + item->size > kCacheSizeLimit) {
        text_cache_size -= first_text_item.front()->size;
        first_text_item.pop_front();
    }
    item->cached = true;
    text_cache_size += item->size;
    first_text_item.push_back(std::move(item));
    return raw;
}

// The rendered text from the cache, or a new one. `owner` holds a new item the
// cache did not keep; null when rendering failed.
RotatedTextItem *XRotRetrieveFromCache(Display *dpy, XFontStruct *font, double angle, const char *text,
                                       int align, std::unique_ptr<RotatedTextItem> &owner)
{
    const Atom font_name = font_name_of(font);
    for (auto &it : first_text_item)
        if (item_matches(*it, font, font_name, angle, text, align))
            return it.get();
    owner = XRotCreateTextItem(dpy, font, angle, text, align);
    if (!owner)
        return nullptr;
    return XRotAddToLinkedList(owner);
}

int XRotDrawHorizontalString(Display *dpy, XFontStruct *font, Drawable drawable, GC gc, int x, int y,
                             const char *text, int align, int bg)
{
    ard_x::GCHandle my_gc(dpy, XCreateGC(dpy, drawable, 0, nullptr));
    if (!my_gc)
        return 1;
    XCopyGC(dpy, gc,
            GCFunction | GCPlaneMask | GCForeground | GCBackground | GCFillStyle | GCStipple | GCTileStipXOrigin |
                GCTileStipYOrigin,
            my_gc.get());
    XSetFont(dpy, my_gc.get(), font->fid);

    int nl = count_lines(text, align);
    int height = font->ascent + font->descent;
    int yp;
    switch (align) {
    case 1: case 2: case 3:
        yp = y + font->ascent;
        break;
    case 4: case 5: case 6:
        yp = y + font->ascent - nl * height / 2;
        break;
    case 7: case 8: case 9:
        yp = y + font->ascent - nl * height;
        break;
    default:
        yp = y;
        break;
    }
    for (const auto &line : split_lines(text, align, nl)) {
        int rb = rbearing_of(font, line);
        int xp;
        switch (align) {
        case 2: case 5: case 8:
            xp = x - rb / 2;
            break;
        case 3: case 6: case 9:
            xp = x - rb;
            break;
        default:
            xp = x;
            break;
        }
        if (bg)
            XDrawImageString(dpy, drawable, my_gc.get(), xp, yp, line.c_str(), int(line.size()));
        else
            XDrawString(dpy, drawable, my_gc.get(), xp, yp, line.c_str(), int(line.size()));
        yp += height;
    }
    return 0;
}

// The hot point (the aligned point) relative to the centre of the unturned
// box, y upwards, for a box of w x h unmagnified pixels.
void hot_point(int align, int w, int h, int descent, double &hx, double &hy)
{
    const double mx = style.magnify_x, my = style.magnify_y;
    switch (align) {
    case 1: case 2: case 3:
        hy = h / 2.0 * my;
        break;
    case 4: case 5: case 6:
        hy = 0;
        break;
    case 7: case 8: case 9:
        hy = -h / 2.0 * my;
        break;
    default:
        hy = -(h / 2.0 - descent) * my;
        break;
    }
    switch (align) {
    case 2: case 5: case 8:
        hx = 0;
        break;
    case 3: case 6: case 9:
        hx = w / 2.0 * mx;
        break;
    default:
        hx = -w / 2.0 * mx;
        break;
    }
}

// A point of the unturned box (y downwards from its centre) on the screen.
XPoint place_corner(int x, int y, double cos_a, double sin_a, double cx, double cy, double hx, double hy)
{
    XPoint p;
    p.x = short(x + cos_a * (cx - hx) + sin_a * (cy + hy));
    p.y = short(y + cos_a * (cy + hy) - sin_a * (cx - hx));
    return p;
}

int XRotPaintAlignedString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x, int y,
                           const char *text, int align, int bg)
{
    if (!text || !*text)
        return 0;
    angle = normalise_angle(angle);
    if (angle == 0 && style.magnify_x == 1.0f && style.magnify_y == 1.0f)
        return XRotDrawHorizontalString(dpy, font, drawable, gc, x, y, text, align, bg);

    std::unique_ptr<RotatedTextItem> owner;
    RotatedTextItem *item = XRotRetrieveFromCache(dpy, font, angle, text, align, owner);
    if (!item)
        return 1;

    ard_x::GCHandle my_gc(dpy, XCreateGC(dpy, drawable, 0, nullptr));
    if (!my_gc)
        return 1;
    XCopyGC(dpy, gc, GCFunction | GCPlaneMask | GCForeground | GCBackground, my_gc.get());

    double sin_a = std::sin(angle), cos_a = std::cos(angle);
    double hx, hy;
    hot_point(align, item->max_width, item->max_height, font->descent, hx, hy);
    double hxr = hx * cos_a - hy * sin_a;
    double hyr = hx * sin_a + hy * cos_a;

    XGCValues values;
    XGetGCValues(dpy, gc, GCForeground | GCBackground | GCFillStyle, &values);

    if (bg) {
        std::vector<XPoint> poly;
        for (size_t k = 0; k < item->corners_x.size(); ++k)
            poly.push_back(place_corner(x, y, cos_a, sin_a, item->corners_x[k], item->corners_y[k], hx, hy));
        XSetForeground(dpy, my_gc.get(), values.background);
        XFillPolygon(dpy, drawable, my_gc.get(), poly.data(), int(poly.size()), Complex, CoordModeOrigin);
        XSetForeground(dpy, my_gc.get(), values.foreground);
    }

    int xp = int(x - (item->cols_out / 2 + hxr));
    int yp = int(y - (item->rows_out / 2 - hyr));
    Pixmap stipple = item->bitmap.get();

    // A caller drawing through a stipple sees the text only where its stipple is set.
    ard_x::PixmapHandle combined;
    if (!bg && (values.fill_style == FillStippled || values.fill_style == FillOpaqueStippled)) {
        XGCValues sv;
        XGetGCValues(dpy, gc, GCStipple | GCTileStipXOrigin | GCTileStipYOrigin, &sv);
        if (values.fill_style == FillOpaqueStippled) {
            XSetForeground(dpy, my_gc.get(), values.background);
            XSetFillStyle(dpy, my_gc.get(), FillStippled);
            XSetStipple(dpy, my_gc.get(), stipple);
            XSetTSOrigin(dpy, my_gc.get(), xp, yp);
            XFillRectangle(dpy, drawable, my_gc.get(), xp, yp, unsigned(item->cols_out), unsigned(item->rows_out));
            XSetForeground(dpy, my_gc.get(), values.foreground);
        }
        combined = ard_x::PixmapHandle(
            dpy, XCreatePixmap(dpy, DefaultRootWindow(dpy), unsigned(item->cols_out), unsigned(item->rows_out), 1));
        ard_x::GCHandle and_gc(dpy, XCreateGC(dpy, combined.get(), 0, nullptr));
        if (!combined || !and_gc)
            return 1;
        XSetForeground(dpy, and_gc.get(), 0);
        XFillRectangle(dpy, combined.get(), and_gc.get(), 0, 0, unsigned(item->cols_out), unsigned(item->rows_out));
        XSetForeground(dpy, and_gc.get(), 1);
        XSetFillStyle(dpy, and_gc.get(), FillStippled);
        XSetStipple(dpy, and_gc.get(), sv.stipple);
        XSetTSOrigin(dpy, and_gc.get(), sv.ts_x_origin - xp, sv.ts_y_origin - yp);
        XFillRectangle(dpy, combined.get(), and_gc.get(), 0, 0, unsigned(item->cols_out), unsigned(item->rows_out));
        XSetFillStyle(dpy, and_gc.get(), FillSolid);
        XSetFunction(dpy, and_gc.get(), GXand);
        XCopyArea(dpy, stipple, combined.get(), and_gc.get(), 0, 0, unsigned(item->cols_out),
                  unsigned(item->rows_out), 0, 0);
        stipple = combined.get();
    }

    XSetFillStyle(dpy, my_gc.get(), FillStippled);
    XSetStipple(dpy, my_gc.get(), stipple);
    XSetTSOrigin(dpy, my_gc.get(), xp, yp);
    XFillRectangle(dpy, drawable, my_gc.get(), xp, yp, unsigned(item->cols_out), unsigned(item->rows_out));
    return 0;
}

}  // namespace

int XRotDrawString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x, int y,
                   const char *text)
{
    return XRotPaintAlignedString(dpy, font, angle, drawable, gc, x, y, text, 0, 0);
}

int XRotDrawImageString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x, int y,
                        const char *text)
{
    return XRotPaintAlignedString(dpy, font, angle, drawable, gc, x, y, text, 0, 1);
}

int XRotDrawAlignedString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x,
                          int y, const char *text, int alignment, int background)
{
    return XRotPaintAlignedString(dpy, font, angle, drawable, gc, x, y, text, alignment, background);
}

int XRotDrawAlignedImageString(Display *dpy, XFontStruct *font, double angle, Drawable drawable, GC gc, int x,
                               int y, const char *text, int alignment)
{
    return XRotPaintAlignedString(dpy, font, angle, drawable, gc, x, y, text, alignment, 1);
}

void XRotSetMagnification(double x, double y)
{
    if (x > 0)
        style.magnify_x = float(x);
    if (y > 0)
        style.magnify_y = float(y);
}

int XRotSetBoundingBoxPad(int pad)
{
    if (pad >= 0)
        style.bbx_pad = pad;
    return style.bbx_pad;
}

std::array<XPoint, 5> XRotTextExtents(Display *, XFontStruct *font, double angle, int x, int y, const char *text,
                                      int alignment)
{
    std::array<XPoint, 5> box{};
    if (!text)
        text = "";
    angle = normalise_angle(angle);
    int nl = count_lines(text, alignment);
    int box_w = 0;
    for (const auto &l : split_lines(text, alignment, nl))
        box_w = std::max(box_w, rbearing_of(font, l));
    int box_h = nl * (font->ascent + font->descent);

    double sin_a = std::sin(angle), cos_a = std::cos(angle);
    double hx, hy;
    hot_point(alignment, box_w, box_h, font->descent, hx, hy);
    double w = box_w * double(style.magnify_x), h = box_h * double(style.magnify_y);
    double pad = style.bbx_pad;
    const double cx[4] = {-w / 2 - pad, w / 2 + pad, w / 2 + pad, -w / 2 - pad};
    const double cy[4] = {h / 2 + pad, h / 2 + pad, -h / 2 - pad, -h / 2 - pad};
    for (int k = 0; k < 4; ++k)
        box[size_t(k)] = place_corner(x, y, cos_a, sin_a, cx[k], cy[k], hx, hy);
    box[4] = box[0];
    return box;
}

char *my_strtok(char *text, const char *separators)
{
    static char *pos = nullptr;
    if (text)
        pos = text;
    if (!pos)
        return nullptr;
    char *start = pos;
    char *end = separators[0] ? start + std::strcspn(start, separators) : start + std::strlen(start);
    if (*end == '\0') {
        pos = nullptr;
        return start;
    }
    *end = '\0';
    pos = end + 1;
    return start;
}
