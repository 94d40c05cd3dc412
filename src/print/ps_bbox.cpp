// The EPS bounding box: three accumulators and the rules by which the
// header writes them. The plot box gathers what a single plot draws, in
// the units of its drawing area (given with the box), measured by drawing
// the plot on the measuring device before the header; the header turns it
// into points. A page's header comes before its cells are drawn: it writes
// the page box, gathered from the cells' rectangles and the page
// annotations by the command language's bounding-box pass or the page
// print, on a line of fixed width. Each cell is then measured as a single
// plot is and its box, placed on the paper, widens the page's ink box, as
// do the annotations the closing pass draws; the closing pass writes the
// ink box over the header's line. They are kept apart, so that a single
// plot between the pass and its page neither takes nor loses the page's
// box.
#include "print/print_mode.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "base/globals.h"
#include "base/sysutil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// One accumulator; an empty one reads (-1, -1, -1, -1).
struct Accumulator {
    PsBox box{-1, -1, -1, -1};
    bool empty = true;

    void clear()
    {
        box = PsBox{-1, -1, -1, -1};
        empty = true;
    }
    void widen(int l, int r, int b, int t)
    {
        if (empty) {
            box = PsBox{l, r, b, t};
            empty = false;
            return;
        }
        box.left = std::min(box.left, l);
        box.right = std::max(box.right, r);
        box.bottom = std::min(box.bottom, b);
        box.top = std::max(box.top, t);
    }
};

Accumulator page_box, plot_box, ink_box;
// The drawing area of the single plot, in the plot box's units; 0 when
// none was given.
int ref_width = 0, ref_height = 0;
// Margin in points around a single plot's box, for lines and marks drawn
// on its edge (half a thick line, a marker's radius).
constexpr int kEdgePad = 4;
// Margin in points around a page annotation's outline: a renderer inks
// a stroke up to about half a point beyond it.
constexpr int kOutlinePad = 2;
// The width of a page's box line, "%%BoundingBox:" and four numbers
// padded with blanks: room for any four ints, so that the closing pass can
// write the measured box over it in place.
constexpr int kPageBoxLine = 64;
// Points per centimetre.
constexpr double kCmPoints = 72 / 2.54;

// A page length in points: cut to whole centimetres (inches with INCH)
// first, then converted.
int page_points(double v)
{
    double whole = std::trunc(v);
    if (!(std::fabs(whole) < 1e7))
        return 0;
    return INCH ? int(whole * 72) : int(whole * 72 / 2.54);
}

// A box in points, unrounded.
struct Extent {
    double left, right, bottom, top;
};

// A plot box (in the units of its drawing area) in points of a plot of the
// given size.
Extent in_points(PsBox b, float width_points, float height_points)
{
    const double sx = ref_width > 0 ? width_points / double(ref_width) : 1.0;
    const double sy = ref_height > 0 ? height_points / double(ref_height) : 1.0;
    return Extent{b.left * sx, b.right * sx, b.bottom * sy, b.top * sy};
}

// The operations of the measuring device: they write nothing and widen the
// plot box by what the device's own operations would ink (device units, Y
// growing downwards as the drawing engine gives them).
void measure(double left, double top, double right, double bottom)
{
    const int H = currentUserInfo.device_height;
    psLimit_rect(int(std::floor(left)), int(std::floor(H - bottom)), int(std::ceil(right)), int(std::ceil(H - top)));
}

void measure_image(void *, int x, int y, int, int, int drawn_width, int drawn_height, uint16_t *data, uint16_t *,
                   uint16_t *, uint16_t *, unsigned long, void *, double, int)
{
    Ard_free_block(data);   // the image operation owns the raster
    if (drawn_width > 0 && drawn_height > 0)
        measure(x, y, double(x) + drawn_width, double(y) + drawn_height);
}

void measure_text(void *, int x, int y, const char *text, int just, int style, double angle, double width_factor,
                  double height_factor, int)
{
    const PsTextExtent e = psText_extent(x, y, text, just, style, angle, width_factor, height_factor);
    if (e.inked)
        measure(e.left, e.top, e.right, e.bottom);
}

void measure_seg(void *, int count, const int *segs, int width, int style, int, int, int)
{
    if (count <= 0 || !segs)
        return;
    const double half = ps_line_width(style, width) / 2.0;
    for (int k = 0; k < count; ++k) {
        const int *s = segs + 4 * k;
        measure(std::min(s[0], s[2]) - half, std::min(s[1], s[3]) - half, std::max(s[0], s[2]) + half,
                std::max(s[1], s[3]) + half);
    }
}

void measure_dot(void *, int x, int y, int style, int mark, int, int size)
{
    const int radius = ps_dot_radius(style, &mark, size);
    if (radius < 0)
        return;
    const double r = radius + 2.0 * currentUserInfo.base_width;   // and half the outline
    measure(x - r, y - r, x + r, y + r);
}

}  // namespace

void ps_measure_setup(int width_um, int height_um, const char *title_font, double title_size,
                      const char *axis_font, double axis_size, DeviceInfo *dev)
{
    ps_device_setup(width_um, height_um, title_font, title_size, axis_font, axis_size, dev);
    dev->image = measure_image;
    dev->text = measure_text;
    dev->seg = measure_seg;
    dev->dot = measure_dot;
    dev->end = nullptr;
    psLimit_plot(dev->area_width, dev->area_height);
}

void ps_init_limit()
{
    page_box.clear();
    plot_box.clear();
    ink_box.clear();
    ref_width = ref_height = 0;
}

void psLimit_init(int left, int bottom, int right, int top)
{
    plot_box.widen(left, right, bottom, top);
    ref_width = right - left;
    ref_height = top - bottom;
}

void psLimit_plot(int area_width, int area_height)
{
    plot_box.clear();
    ref_width = area_width;
    ref_height = area_height;
}

void psLimit_rect(int left, int bottom, int right, int top)
{
    plot_box.widen(std::min(left, right), std::max(left, right), std::min(bottom, top), std::max(bottom, top));
}

void psLimit_pageset(double x, double y, double width, double height, int landscape, int turned, int fit)
{
    int px = page_points(x), py = page_points(y);
    int a = page_points(width), b = page_points(height);
    int big = std::max(a, b), small = std::min(a, b);
    float r = small > 0 ? float(big) / float(small) : 1.0f;
    int left, bottom, w, h;
    if ((landscape != 0) == (turned != 0)) {
        if (fit) {
            left = int(float(px) - 10.0f * r);
            bottom = int(float(py) - 5.0f * r);
            int A = int(a + 0.2 * a);
            w = int(A + 0.1 * r * A);
            int B = int(b + 0.4 * b);
            h = int(B + 0.05 * r * B);
        } else {
            left = int(px + 0.15 * r);
            bottom = int(py + 0.3 * r);
            int A = int(a + 0.15 * a);
            w = int(A + 0.05 * r * A);
            int B = int(b + 0.25 * b);
            h = int(B + 0.05 * r * B);
        }
    } else {
        if (fit) {
            left = int(px - 0.2 * a);
            bottom = int(py - 0.15 * b);
            int A = int(a + 0.25 * a);
            w = int(A + 0.16 * r * A);
            int B = int(b + 0.25 * b);
            h = int(B + 0.1 * r * B);
        } else {
            int A = int(a + 0.15 * a);
            left = int(px - 0.03 * r * A);
            bottom = py;
            w = int(A + 0.05 * r * A);
            h = int(b + 0.35 * b);
        }
    }
    left = std::max(left, 0);
    bottom = std::max(bottom, 0);
    page_box.widen(left, left + w, bottom, bottom + h);
}

void psLimit_pageannot(double x1, double y1, double x2, double y2)
{
    int ax = page_points(x1), ay = page_points(y1), bx = page_points(x2), by = page_points(y2);
    page_box.widen(std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by));
}

void psLimit_pagecell()
{
    if (plot_box.empty)
        return;
    const Extent p = in_points(plot_box.box, currentUserInfo.width_points, currentUserInfo.height_points);
    // The cell's origin on the paper and its turn, as the cell's scaling
    // code places it.
    const double x = Paper_pos[0] * kCmPoints, y = Paper_pos[1] * kCmPoints;
    Extent e;
    if (ROTATE == 1) {
        const double shift = x + Paper_pos[3] * kCmPoints;
        e = Extent{shift - p.top, shift - p.bottom, y + p.left, y + p.right};
    } else if (ROTATE == 2) {
        e = Extent{x - p.right, x - p.left, y - p.top, y - p.bottom};
    } else {
        e = Extent{x + p.left, x + p.right, y + p.bottom, y + p.top};
    }
    if (std::fabs(e.left) < 1e8 && std::fabs(e.right) < 1e8 && std::fabs(e.bottom) < 1e8 && std::fabs(e.top) < 1e8)
        ink_box.widen(int(std::floor(e.left)) - kEdgePad, int(std::ceil(e.right)) + kEdgePad,
                      int(std::floor(e.bottom)) - kEdgePad, int(std::ceil(e.top)) + kEdgePad);
}

void psLimit_pageink(double x1, double y1, double x2, double y2)
{
    const double l = std::min(x1, x2) * kCmPoints, r = std::max(x1, x2) * kCmPoints;
    const double b = std::min(y1, y2) * kCmPoints, t = std::max(y1, y2) * kCmPoints;
    if (std::fabs(l) < 1e8 && std::fabs(r) < 1e8 && std::fabs(b) < 1e8 && std::fabs(t) < 1e8)
        ink_box.widen(int(std::floor(l)) - kOutlinePad, int(std::ceil(r)) + kOutlinePad,
                      int(std::floor(b)) - kOutlinePad, int(std::ceil(t)) + kOutlinePad);
}

bool ps_bbox_page_ink(PsBox *box)
{
    if (ink_box.empty)
        return false;
    *box = ink_box.box;
    return true;
}

int ps_format_page_box(char *line, PsBox b)
{
    char text[kPageBoxLine + 1];
    const int n = std::snprintf(text, sizeof text, "%%%%BoundingBox: %d %d %d %d", b.left, b.bottom, b.right, b.top);
    if (n < 0 || n > kPageBoxLine)
        return 0;
    std::memset(line, ' ', kPageBoxLine);
    std::memcpy(line, text, size_t(n));
    line[kPageBoxLine] = '\n';
    return kPageBoxLine + 1;
}

PsBox ps_bbox_current() { return plot_box.box; }

PsBox ps_bbox_page() { return page_box.box; }

PsBox ps_bbox_to_points(PsBox b, float width_points, float height_points)
{
    const Extent e = in_points(b, width_points, height_points);
    PsBox p = b;
    p.left = int(std::floor(e.left)) - kEdgePad;
    p.bottom = int(std::floor(e.bottom)) - kEdgePad;
    p.right = int(std::ceil(e.right)) + kEdgePad;
    p.top = int(std::ceil(e.top)) + kEdgePad;
    return p;
}

int ps_write_bbox()
{
    if (PLOT_SETTING) {
        // A new page: its cells and annotations will widen the ink box.
        ink_box.clear();
        const PsBox &b = page_box.box;
        char line[kPageBoxLine + 1];
        ps_put(std::string_view(line, size_t(ps_format_page_box(line, b))));
        return b.top;
    }
    if (ref_width <= 0 || ref_height <= 0 || plot_box.empty) {
        // No box was given: the box is the drawing area itself.
        plot_box.clear();
        psLimit_init(0, 0, int(std::ceil(currentUserInfo.width_points)),
                     int(std::ceil(currentUserInfo.height_points)));
    }
    PsBox p = ps_bbox_to_points(plot_box.box, currentUserInfo.width_points, currentUserInfo.height_points);
    if (!ROTATE) {
        ps_printf("%%%%BoundingBox: %d %d %d %d\n", p.left, p.bottom, p.right, p.top);
        return p.top;
    }
    // Turned by 90 degrees and moved down by the top: the drawing's
    // heights become page x from 0 to top - bottom, its x the page y.
    ps_printf("%%%%BoundingBox: %d %d %d %d\n", 0, p.left, p.top - p.bottom, p.right);
    return p.top;
}
