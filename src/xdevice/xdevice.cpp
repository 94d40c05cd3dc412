// The X screen device: set-up, the four drawing operations, the mark
// painter and the shared graphics contexts.
#include "xdevice/xdevice.h"

#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "model/limits.h"
#include "xdevice/image_convert.h"
#include "xdevice/rotated_text.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

GC text_gc;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The segment and dot contexts, and the display all three were made on.
GC seg_gc;
GC dot_gc;
bool dot_gc_unclipped;   // dot_gc has no clip mask (Xlib sends every clip-mask change)
Display *gc_display;

// Contexts made on another display are forgotten (that display is gone).
void check_gc_display()
{
    if (gc_display != disp) {
        text_gc = seg_gc = dot_gc = nullptr;
        gc_display = disp;
    }
}

// The shared contexts are made on the root window, which serves every
// window and pixmap of the default depth and outlives them all: a context
// made on a window that is then destroyed would be lost with it.
Drawable gc_root() { return RootWindow(disp, DefaultScreen(disp)); }

Drawable state_drawable(void *state) { return state ? *static_cast<Drawable *>(state) : 0; }

// The pixel of a curve colour index; an index outside the table draws black.
// In reverse video black (basic colour 0) and white (1) change places.
unsigned long colour_pixel(int color)
{
    int basic = (color >= 0 && color < 18) ? pixcolor[color] : 0;
    if (basic < 0 || basic > 15)
        basic = 0;
    if (reverse_video && basic <= 1)
        basic = 1 - basic;
    return RGB[basic].pixel;
}

short narrow(int v) { return short(std::clamp(v, -32768, 32767)); }

XPoint point(int x, int y) { return XPoint{narrow(x), narrow(y)}; }

}  // namespace

// ---- Set-up ------------------------------------------------------------

void set_X(Drawable drawable, DeviceInfo *dev)
{
    *dev = screen_metrics(0, 0);
    dev->image = imag_X;
    dev->text = text_X;
    dev->text_size = text_size_X;
    dev->seg = seg_X;
    dev->dot = dot_X;
    dev->end = nullptr;
    dev->user = new Drawable(drawable);
    dev->screen = true;
}

void init_X() {}

// ---- Contexts ----------------------------------------------------------

GC textGC(Drawable, XFontStruct *font, unsigned long background)
{
    check_gc_display();
    if (!text_gc) {
        XGCValues v{};
        v.function = GXcopy;
        v.plane_mask = AllPlanes;
        // Text drawn straight onto a plot window is clipped by the widgets
        // over it.
        text_gc = XCreateGC(disp, gc_root(), GCFunction | GCPlaneMask, &v);
    }
    if (font)
        XSetFont(disp, text_gc, font->fid);
    XSetBackground(disp, text_gc, background);
    return text_gc;
}

GC segGC(Drawable, unsigned long foreground, int dashed, int width, const char *dashes, int ndash)
{
    check_gc_display();
    if (!seg_gc)
        seg_gc = XCreateGC(disp, gc_root(), 0, nullptr);
    XSetForeground(disp, seg_gc, foreground);
    XSetLineAttributes(disp, seg_gc, unsigned(width), dashed ? LineOnOffDash : LineSolid, CapButt, JoinMiter);
    if (dashes && ndash > 0)
        XSetDashes(disp, seg_gc, 0, dashes, ndash);
    return seg_gc;
}

GC dotGC(Drawable, unsigned long foreground, Pixmap clip, int clip_x, int clip_y)
{
    check_gc_display();
    if (!dot_gc) {
        dot_gc = XCreateGC(disp, gc_root(), 0, nullptr);
        dot_gc_unclipped = true;
    }
    XSetForeground(disp, dot_gc, foreground);
    // Marks draw unclipped one after another: the context is changed only
    // when a clip mask comes or goes (without one its origin does nothing).
    if (clip != None || !dot_gc_unclipped) {
        XSetClipMask(disp, dot_gc, clip);
        XSetClipOrigin(disp, dot_gc, clip_x, clip_y);
        dot_gc_unclipped = clip == None;
    }
    return dot_gc;
}

void close_X_contexts()
{
    if (gc_display && gc_display == disp) {
        for (GC *gc : {&text_gc, &seg_gc, &dot_gc})
            if (*gc)
                XFreeGC(disp, *gc);
    }
    text_gc = seg_gc = dot_gc = nullptr;
    gc_display = nullptr;
}

// ---- Images ------------------------------------------------------------

void imag_X(void *, int x, int y, int width, int height, int, int, uint16_t *data, uint16_t *red,
            uint16_t *green, uint16_t *blue, unsigned long drawable, void *gc, double, int kind)
{
    if (kind < 0 || kind > 2 || !disp || !data || width <= 0 || height <= 0) {
        Ard_free_block(data);
        return;
    }
    int scr = DefaultScreen(disp);
    // Kinds 0 and 1 hold colour-table entries, one byte each for the image
    // layer; kind 0 shows them through the identity, kinds 1 and 2 through
    // the cells that draw each entry.
    void *index = data;
    if (kind != 2) {
        const size_t n = size_t(width) * size_t(height);
        auto *bytes = static_cast<unsigned char *>(std::malloc(n));
        if (!bytes) {
            Ard_free_block(data);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<unsigned char>(data[i] > 255 ? 255 : data[i]);
        Ard_free_block(data);
        index = bytes;
    }
    XImage *image = nullptr;
    LoadDirectImage(index, nullptr, nullptr, width, height, red, green, blue, 1,
                    kind == 0 ? nullptr : COLORMAP.index_pixel, &image, DefaultDepth(disp, scr),
                    DefaultVisual(disp, scr), kind == 2 ? 2 : 1, 1);
    if (!image)
        return;
    XPutImage(disp, drawable, static_cast<GC>(gc), image, 0, 0, x, y, unsigned(width), unsigned(height));
    XDestroyImage(image);
}

// ---- Segments ----------------------------------------------------------

void seg_X(void *state, int count, const int *segs, int width, int style, int line_style, int color, int)
{
    Drawable d = state_drawable(state);
    if (!disp || !d || !segs || count <= 0)
        return;
    std::vector<XSegment> xs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int *s = segs + 4 * i;
        xs[size_t(i)] = XSegment{narrow(s[0]), narrow(s[1]), narrow(s[2]), narrow(s[3])};
    }

    int line_width = width;
    int dashed = 0;
    const char *dashes = nullptr;
    int ndash = 0;
    switch (style) {
    case 0:
        dashed = line_style != 0;
        break;
    case 1:
    case 4:
        line_width = zeroWidth;
        dashed = line_style != 0;
        break;
    case 3:
        line_width = axisWidth + 2;
        dashed = line_style != 0;
        break;
    default:
        if (line_style > 0) {
            const LineStyleEntry &e = lineStyle[std::min(line_style, 7)];
            dashed = e.count > 0;
            dashes = e.dashes;
            ndash = e.count;
        }
        break;
    }
    line_width = line_width >= 3 ? line_width - 2 : 1;

    GC gc = segGC(d, colour_pixel(color), dashed, line_width, dashes, ndash);
    if (!dashed) {
        XDrawSegments(disp, d, gc, xs.data(), count);
        return;
    }
    // X restarts the dash pattern on every segment of a segment request, so
    // a curve of short segments would look solid. Each run of segments that
    // start where the one before ended goes out as one polyline instead,
    // along which the pattern carries on.
    std::vector<XPoint> run;
    for (int i = 0; i < count; ++i) {
        const XSegment &s = xs[size_t(i)];
        if (i > 0 && (s.x1 != xs[size_t(i - 1)].x2 || s.y1 != xs[size_t(i - 1)].y2)) {
            XDrawLines(disp, d, gc, run.data(), int(run.size()), CoordModeOrigin);
            run.clear();
        }
        if (run.empty())
            run.push_back(XPoint{s.x1, s.y1});
        run.push_back(XPoint{s.x2, s.y2});
    }
    XDrawLines(disp, d, gc, run.data(), int(run.size()), CoordModeOrigin);
}

// ---- Dots and marks ----------------------------------------------------

void dot_X(void *state, int x, int y, int style, int mark, int color, int size)
{
    Drawable d = state_drawable(state);
    if (!disp || !d)
        return;
    unsigned long fg = colour_pixel(color);
    if (style == 0) {
        GC gc = dotGC(d, fg, None, 0, 0);
        XDrawPoint(disp, d, gc, x, y);
    } else if (style == 1 || (style == 2 && mark == 1)) {
        int x0 = x - dot_w / 2, y0 = y - dot_h / 2;
        GC gc = dotGC(d, fg, dotMap, x0, y0);
        XFillRectangle(disp, d, gc, x0, y0, unsigned(dot_w), unsigned(dot_h));
    } else if (style == 2) {
        GC gc = dotGC(d, fg, None, 0, 0);
        PXmarkerX(d, gc, mark, size, x, y);
    }
}

void PXmarkerX(Drawable drawable, GC gc, int mark, int size, int x, int y)
{
    if (mark < 2)
        return;
    int shape = mark <= 14 ? mark : (mark - 2) % 13 + 2;
    // Sizes beyond any screen are held at a size that still fits the
    // 16-bit coordinates of the requests.
    int z = size > 0 ? std::min(size, 10000) : 1;
    int m = size == 0 ? 1 : 0;
    double l = 0.4 * z + 0.6;
    int r3 = std::max(int(3 * l) - m, 1);
    int r2 = std::max(int(2 * l) - m, 1);

    auto outline = [&](std::vector<XPoint> pts, bool filled) {
        XDrawLines(disp, drawable, gc, pts.data(), int(pts.size()), CoordModeOrigin);
        if (filled)
            XFillPolygon(disp, drawable, gc, pts.data(), int(pts.size()), Convex, CoordModeOrigin);
    };
    auto diamond = [&] {
        return std::vector<XPoint>{point(x - r3, y), point(x, y - r3), point(x + r3, y), point(x, y + r3),
                                   point(x - r3, y)};
    };
    auto triangle = [&](int dir) {  // dir -1: apex up, +1: apex down
        int d3 = 2 * r3 / 3;
        return std::vector<XPoint>{point(x, y + dir * r3), point(x - r3, y - dir * d3), point(x + r3, y - dir * d3),
                                   point(x, y + dir * r3)};
    };
    auto octagon = [&] {
        int r = r2, h = r / 2;
        return std::vector<XPoint>{point(x - h, y + r), point(x - r, y + h), point(x - r, y - h),
                                   point(x - h, y - r), point(x + h, y - r), point(x + r, y - h),
                                   point(x + r, y + h), point(x + h, y + r), point(x - h, y + r)};
    };

    switch (shape) {
    case 2:
        XDrawPoint(disp, drawable, gc, x, y);
        break;
    case 3: {
        XSegment s[2] = {{narrow(x - r3), narrow(y), narrow(x + r3), narrow(y)},
                         {narrow(x), narrow(y - r3), narrow(x), narrow(y + r3)}};
        XDrawSegments(disp, drawable, gc, s, 2);
        break;
    }
    case 4: {
        XSegment s[2] = {{narrow(x - r2), narrow(y - r2), narrow(x + r2), narrow(y + r2)},
                         {narrow(x + r2), narrow(y - r2), narrow(x - r2), narrow(y + r2)}};
        XDrawSegments(disp, drawable, gc, s, 2);
        break;
    }
    case 5:
        XDrawRectangle(disp, drawable, gc, x - r2, y - r2, unsigned(2 * r2), unsigned(2 * r2));
        break;
    case 6:
    case 11:
        outline(diamond(), shape == 11);
        break;
    case 7:
    case 12:
        outline(triangle(-1), shape == 12);
        break;
    case 8:
    case 13:
        outline(triangle(1), shape == 13);
        break;
    case 9:
    case 14:
        outline(octagon(), shape == 14);
        break;
    case 10:
        XFillRectangle(disp, drawable, gc, x - r2, y - r2, unsigned(2 * r2 + 1), unsigned(2 * r2 + 1));
        break;
    }
}

// ---- Texts -------------------------------------------------------------

namespace {

enum GroupKind : char { GROUP_SYMBOL = kMarkSymbol, GROUP_RAISE = kMarkRaise, GROUP_LOWER = kMarkLower };

// The open groups of a text; an opening beyond kMaxGroups is reported and
// takes effect without being recorded.
struct GroupStack {
    char kinds[kMaxGroups];
    int depth = 0;
    void push(char kind)
    {
        if (depth >= kMaxGroups) {
            std::printf("Too much braces\n");
            return;
        }
        kinds[depth++] = kind;
    }
    char pop() { return depth > 0 ? kinds[--depth] : 0; }
};

bool is_code(char c) { return c == kMarkSymbol || c == kMarkRaise || c == kMarkLower || c == kMarkEnd; }

// At a group end: whether the closed group and the opposite script that
// follows at once stack above each other.
bool stacks(char closed, char next)
{
    return (closed == GROUP_RAISE && next == kMarkLower) || (closed == GROUP_LOWER && next == kMarkRaise);
}

void text_extents(XFontStruct *font, const char *s, size_t n, XCharStruct *cs)
{
    int dir, asc, desc;
    *cs = XCharStruct{};
    XTextExtents(font, s, int(n), &dir, &asc, &desc, cs);
}

// The ink width (left plus right bearing) of a run of n characters. X's
// character metrics are 16-bit, so a run that could pass 32767 pixels is
// measured in pieces, each but the last counted by its advance.
long run_extent(XFontStruct *font, const char *s, size_t n)
{
    constexpr size_t kPiece = 256;
    XCharStruct cs;
    long advance = 0;
    if (long(n) * std::max<long>(font->max_bounds.width, 1) > 32767)
        for (; n > kPiece; s += kPiece, n -= kPiece) {
            text_extents(font, s, kPiece, &cs);
            advance += cs.width;
        }
    text_extents(font, s, n, &cs);
    return advance + cs.lbearing + cs.rbearing;
}

int font_property(XFontStruct *font, Atom atom, int fallback)
{
    unsigned long v;
    return XGetFontProperty(font, atom, &v) ? int(v) : fallback;
}

// The lines of a text, split at its newlines.
std::vector<std::string> text_lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            return lines;
        start = nl + 1;
    }
}

// A block of lines as the font measures them, markup codes and all: the
// ink width of the widest line and the height of them all.
struct BlockSize {
    int width = 0, height = 0;
};

BlockSize block_size(XFontStruct *font, const std::vector<std::string> &lines)
{
    BlockSize size;
    for (const auto &line : lines) {
        XCharStruct cs;
        text_extents(font, line.data(), line.size(), &cs);
        size.height += font->ascent + font->descent;
        size.width = std::max(size.width, cs.lbearing + cs.rbearing);
    }
    return size;
}

struct Spot {
    int x, y;
};

// Where the first line starts for a block aligned (1 to 9, as
// XRotDrawAlignedString counts) at (x, y), the text running along (c, -s):
// a middle row starts half the block higher, a bottom row the whole block;
// a centred column a quarter of its width to the left, a right column half
// of it. The start stays on the drawable.
Spot block_origin(int align, double c, double s, BlockSize block, int x, int y)
{
    const int H = block.height, W = block.width;
    int x0 = x, y0 = y;
    if (align >= 4 && align <= 6) {
        x0 = x - int(s * H / 2);
        y0 = y - int(c * H / 2);
    } else if (align >= 7) {
        x0 = x - int(s * H);
        y0 = y - int(c * H);
    }
    if (align == 3 || align == 6 || align == 9) {
        x0 = x - int(c * W / 2);
        y0 = y + int(s * W / 2);
    } else if (align == 2 || align == 5 || align == 8) {
        x0 = x - int(c * W / 4);
        y0 = y + int(s * W / 4);
    }
    return {std::max(x0, 0), std::max(y0, 0)};
}

// The pen that lays marked-up text out piece by piece: where the next piece
// goes and how it is aligned, its font and magnification, and the groups
// (symbol, raised, lowered) open there.
struct MarkPen {
    double angle;  // radians
    double mx, my;  // the magnification in force
    double c, s;    // mx times the cosine and the sine of the angle
    int x, y;
    int align;  // of the next piece, 1 to 9
    XFontStruct *font;
    bool stacking = false;  // the next piece stands over the last one, with no advance
    int line_height = -1;   // of the last piece measured; -1 before any
    GroupStack groups;

    void magnify(double f)
    {
        mx *= f;
        my *= f;
        XRotSetMagnification(mx, my);
        c = mx * std::cos(angle);
        s = mx * std::sin(angle);
    }
    // Across the baseline by dy pixels.
    void up(int dy)
    {
        x -= int(s * dy);
        y -= int(c * dy);
    }
    void down(int dy)
    {
        x += int(s * dy);
        y += int(c * dy);
    }

    // Past a piece just drawn: along the baseline by its ink width (half of
    // it for a centred piece, none for a right-aligned piece or a stacked
    // script); the pieces after it go on from their left end, in the same row.
    void step_past(const std::string &piece)
    {
        XCharStruct cs;
        text_extents(font, piece.data(), piece.size(), &cs);
        int w = stacking ? 0 : cs.lbearing + cs.rbearing;
        line_height = font->ascent + font->descent;
        if (align == 2 || align == 5 || align == 8) {
            x += int(c * w / 2);
            y -= int(s * w / 2);
        } else if (align != 3 && align != 6 && align != 9) {
            x += int(c * w);
            y -= int(s * w);
        }
        if (align == 2 || align == 3)
            align = 1;
        else if (align == 5 || align == 6)
            align = 4;
        else if (align == 8 || align == 9)
            align = 7;
    }
};

// A marked-up text drawn on one drawable: the fonts it switches between and
// how far its scripts leave the baseline.
struct MarkedText {
    Drawable d;
    GC gc;
    int background;
    XFontStruct *font;    // the text's own
    XFontStruct *symbol;  // of symbol groups
    int sup_y, sub_y;

    // A mark opens a group (symbol font, or a raised or lowered script at
    // 0.65 of the size) or closes the last one opened.
    void mark(char code, MarkPen &pen) const
    {
        switch (code) {
        case kMarkSymbol:
            pen.groups.push(GROUP_SYMBOL);
            pen.font = symbol;
            break;
        case kMarkRaise:
            pen.groups.push(GROUP_RAISE);
            pen.up(sup_y);
            pen.magnify(0.65);
            break;
        case kMarkLower:
            pen.groups.push(GROUP_LOWER);
            pen.down(sub_y);
            pen.magnify(0.65);
            break;
        case kMarkEnd:
            switch (pen.groups.pop()) {
            case GROUP_RAISE:
                pen.magnify(1 / 0.65);
                pen.down(sup_y);
                break;
            case GROUP_LOWER:
                pen.magnify(1 / 0.65);
                pen.up(sub_y);
                break;
            case GROUP_SYMBOL:
                pen.font = font;
                break;
            default:
                break;
            }
            break;
        }
    }

    // Draws one line, the pieces between marks one by one.
    void draw_line(const std::string &line, bool last_line, MarkPen &pen) const
    {
        for (size_t p = 0;;) {
            size_t q = p;
            while (q < line.size() && !is_code(line[q]))
                ++q;
            std::string piece = line.substr(p, q - p);
            char code = q < line.size() ? line[q] : 0;
            if (!piece.empty())
                XRotDrawAlignedString(disp, pen.font, pen.angle, d, gc, pen.x, pen.y, piece.c_str(), pen.align,
                                      background);
            if (code == kMarkEnd) {
                char closed = pen.groups.depth > 0 ? pen.groups.kinds[pen.groups.depth - 1] : 0;
                pen.stacking = stacks(closed, q + 1 < line.size() ? line[q + 1] : 0);
            }
            if (code || !last_line)
                pen.step_past(piece);
            if (!code)
                return;
            mark(code, pen);
            p = q + 1;
        }
    }
};

}  // namespace

void text_X(void *state, int x, int y, const char *text, int just, int style, double angle, double width_factor,
            double height_factor, int color)
{
    if (blk_chain(text) == 0)
        return;
    Drawable d = state_drawable(state);
    // The screen has one axis font for the axis and the small styles; a
    // style outside the rule draws in it too.
    const TextFace face = text_face(style, width_factor, height_factor);
    const bool title = face.font == FONT_TITLE;
    XFontStruct *font = title ? titleFont : axisFont;
    if (!disp || !d || !font)
        return;
    int background = face.boxed;
    GC gc = textGC(d, font, background ? RGB[1].pixel : bgPixel);
    XSetForeground(disp, gc, colour_pixel(color));

    double a = angle * kPi / 180.0;
    double mx = face.x, my = face.y;
    XRotSetMagnification(mx, my);

    static constexpr int kAlign[9] = {5, 4, 1, 2, 3, 6, 9, 8, 7};
    int align = (just >= 0 && just <= 8) ? kAlign[just] : 0;

    std::string buf(std::strlen(text) + 1, '\0');
    filt_acc(text, buf.data());
    buf.resize(std::strlen(buf.c_str()));
    if (buf.find_first_of("\x01\x02\x03") == std::string::npos) {
        XRotDrawAlignedString(disp, font, a, d, gc, x, y, buf.c_str(), align, background);
        return;
    }

    // Laid out piece by piece.
    XFontStruct *symbol = title ? symbBFont : symbFont;
    const MarkedText marked{d, gc, background, font, symbol ? symbol : font,
                            font_property(font, XA_SUPERSCRIPT_Y, 5), font_property(font, XA_SUBSCRIPT_Y, 5)};
    const std::vector<std::string> lines = text_lines(buf);
    const BlockSize block = block_size(font, lines);
    double c = mx * std::cos(a), s = mx * std::sin(a);
    const Spot origin = block_origin(align, c, s, block, x, y);
    MarkPen pen{a, mx, my, c, s, origin.x, origin.y, align, font, false, -1, {}};
    for (size_t li = 0; li < lines.size(); ++li) {
        marked.draw_line(lines[li], li + 1 == lines.size(), pen);
        // The next line starts below the first by as many lines, each as
        // high as the last piece measured.
        int n = int(li) + 1;
        int lh = pen.line_height < 0 ? block.height : pen.line_height;
        pen.x = origin.x + int(pen.s * lh * n);
        pen.y = origin.y + int(pen.c * lh * n);
    }
}

void text_size_X(void *, const char *text, int style, double width_factor, double height_factor, int *width,
                 int *height)
{
    *width = *height = 0;
    const TextFace face = text_face(style, width_factor, height_factor);
    XFontStruct *font = face.font == FONT_TITLE ? titleFont : axisFont;
    if (!text || !font)
        return;
    std::string buf(std::strlen(text) + 1, '\0');
    filt_acc(text, buf.data());
    buf.resize(std::strlen(buf.c_str()));
    // The markup codes take no width of their own.
    std::erase_if(buf, [](char c) { return c != '\n' && static_cast<unsigned char>(c) < ' '; });
    const BlockSize block = block_size(font, text_lines(buf));
    *width = static_cast<int>(std::lround(block.width * face.x));
    *height = static_cast<int>(std::lround(block.height * face.y));
}

void X_text_extents(int kind, const char *text, int *width, int *height, double size)
{
    *width = 0;
    *height = 0;
    XFontStruct *start = kind == 1 ? titleFont : axisFont;
    XFontStruct *symbol = kind == 1 ? symbBFont : symbFont;
    if (!text || !*text || !start)
        return;
    size_t len = std::strlen(text);
    std::string coded(std::max<size_t>(filtlen_out_size(len), len > 511 ? 2 * len : 1024), '\0');
    filtlen(text, coded.data());
    std::string buf(std::strlen(coded.c_str()) + 1, '\0');
    filt_acc(coded.c_str(), buf.data());
    buf.resize(std::strlen(buf.c_str()));

    double mx = size > 0 ? size * my_magnify_x : my_magnify_x;
    double my = size > 0 ? size * my_magnify_y : my_magnify_y;
    XFontStruct *cur = start;
    GroupStack groups;
    bool stacking = false;
    int line_w = 0, line_h = 0, last_h = 0, widest = 0, total = 0;
    bool after_break = false;

    for (size_t p = 0; p <= buf.size();) {
        size_t q = p;
        while (q < buf.size() && !is_code(buf[q]) && buf[q] != '\n')
            ++q;
        char code = q < buf.size() ? buf[q] : 0;
        if (code == kMarkEnd) {
            char closed = groups.depth > 0 ? groups.kinds[groups.depth - 1] : 0;
            stacking = stacks(closed, q + 1 < buf.size() ? buf[q + 1] : 0);
        }
        if (q > p) {
            if (!stacking)
                line_w = int(line_w + double(run_extent(cur, buf.data() + p, q - p)) * mx);
            line_h = std::max(line_h, int((cur->ascent + cur->descent) * my));
            after_break = false;
        }
        if (code == '\n' || code == 0) {
            if (after_break && q == p && code == '\n') {
                total += last_h;  // a further new-line directly following
            } else {
                total += line_h;
                widest = std::max(widest, line_w);
                last_h = line_h;
                line_w = line_h = 0;
            }
            after_break = code == '\n';
            stacking = false;
            if (!code)
                break;
        } else if (code == kMarkSymbol) {
            groups.push(GROUP_SYMBOL);
            cur = symbol ? symbol : start;
        } else if (code == kMarkRaise || code == kMarkLower) {
            groups.push(code);
            mx *= 0.65;
            my *= 0.65;
        } else if (code == kMarkEnd) {
            char g = groups.pop();
            if (g == GROUP_SYMBOL) {
                cur = start;
            } else if (g == GROUP_RAISE || g == GROUP_LOWER) {
                mx /= 0.65;
                my /= 0.65;
            }
        }
        p = q + 1;
    }
    *width = widest;
    *height = total;
}

// ---- The shell's calls -------------------------------------------------

void X_text_pixels(unsigned long foreground, int with_background, unsigned long background)
{
    if (!disp || !text_gc)
        return;
    XSetForeground(disp, text_gc, foreground);
    if (with_background)
        XSetBackground(disp, text_gc, background);
}

void X_show_back_pixmap(int window)
{
    if (!disp || window < 1 || window >= ARD_MAXWIN || !xplot_windows[window])
        return;
    const PlotWindowWidgets &p = mainplotwindow[window];
    if (!p.back_pixmap)
        return;
    GC copy = XCreateGC(disp, xplot_windows[window], 0, nullptr);
    XCopyArea(disp, p.back_pixmap, xplot_windows[window], copy, 0, 0,
              static_cast<unsigned>(std::max(p.pixmap_width, 0)), static_cast<unsigned>(std::max(p.pixmap_height, 0)),
              0, 0);
    XFreeGC(disp, copy);
}
