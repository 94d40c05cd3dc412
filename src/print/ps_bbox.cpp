// The EPS bounding box: two accumulators, widened before the header of an
// EPS document is written, and the rules by which the header writes them.
// The page box gathers page cells and page annotations, in points, from
// the command language's bounding-box pass; a page's header writes it. The
// plot box gathers what a single plot draws, in the units of its drawing
// area (given with the box), and its header turns it into points. They are
// kept apart, so that a single plot between the pass and its page neither
// takes nor loses the page's box.
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "base/globals.h"
#include "base/sysutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

Accumulator page_box, plot_box;
// The drawing area of the single plot, in the plot box's units; 0 when
// none was given.
int ref_width = 0, ref_height = 0;
// Margin in points around a single plot's box, for lines and marks drawn
// on its edge (half a thick line, a marker's radius).
constexpr int kEdgePad = 4;

// A page length in points: cut to whole centimetres (inches with INCH)
// first, then converted.
int page_points(double v)
{
    double whole = std::trunc(v);
    if (!(std::fabs(whole) < 1e7))
        return 0;
    return INCH ? int(whole * 72) : int(whole * 72 / 2.54);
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
                  double, int)
{
    const PsTextExtent e = psText_extent(x, y, text, just, style, angle, width_factor);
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

PsBox ps_bbox_current() { return plot_box.box; }

PsBox ps_bbox_page() { return page_box.box; }

PsBox ps_bbox_to_points(PsBox b, float width_points, float height_points)
{
    double sx = ref_width > 0 ? width_points / double(ref_width) : 1.0;
    double sy = ref_height > 0 ? height_points / double(ref_height) : 1.0;
    PsBox p = b;
    p.left = int(std::floor(b.left * sx)) - kEdgePad;
    p.bottom = int(std::floor(b.bottom * sy)) - kEdgePad;
    p.right = int(std::ceil(b.right * sx)) + kEdgePad;
    p.top = int(std::ceil(b.top * sy)) + kEdgePad;
    return p;
}

int ps_write_bbox()
{
    if (PLOT_SETTING) {
        const PsBox &b = page_box.box;
        ps_printf("%%%%BoundingBox: %d %d %d %d\n", b.left, b.bottom, b.right, b.top);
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
