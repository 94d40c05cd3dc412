// The EPS bounding box: one accumulator (bb_lim) that the hardcopy path,
// the page print and the command language's bounding-box pass widen
// before the header of an EPS document is written, and the rules by which
// the header writes it. Page cells and page annotations are accumulated in
// points. A single plot is accumulated in the screen units of the window
// being printed; the header turns that box into points through the
// drawing area given by psLimit_init, so that it holds the drawing.
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "base/globals.h"

#include <algorithm>
#include <cmath>

namespace {

PsBox bb_lim{-1, -1, -1, -1, 0};
// The drawing area of a single plot, in the accumulator's units (the
// rectangle of the last psLimit_init); 0 when none was given.
int ref_width = 0, ref_height = 0;
// Margin in points around a single plot's box, for lines and marks drawn
// on the edge of the drawing area (half a thick line, a marker's radius).
constexpr int kEdgePad = 4;

void widen(int l, int r, int b, int t)
{
    if (bb_lim.left < 0) {
        bb_lim.left = l;
        bb_lim.right = r;
        bb_lim.bottom = b;
        bb_lim.top = t;
        return;
    }
    bb_lim.left = std::min(bb_lim.left, l);
    bb_lim.right = std::max(bb_lim.right, r);
    bb_lim.bottom = std::min(bb_lim.bottom, b);
    bb_lim.top = std::max(bb_lim.top, t);
}

// A page length in points: cut to whole centimetres (inches with INCH)
// first, then converted.
int page_points(double v)
{
    double whole = std::trunc(v);
    if (!(std::fabs(whole) < 1e7))
        return 0;
    return INCH ? int(whole * 72) : int(whole * 72 / 2.54);
}

}  // namespace

void ps_init_limit()
{
    bb_lim.left = bb_lim.right = bb_lim.bottom = bb_lim.top = -1;
    ref_width = ref_height = 0;
}

void psLimit_init(int left, int bottom, int right, int top)
{
    widen(left, right, bottom, top);
    bb_lim.min_width = 0;
    ref_width = right - left;
    ref_height = top - bottom;
}

void psLimit(int left_ext, int lower_ext, int right_ext, int upper_ext, int min_width, int area_left,
             int area_top, int area_width, int area_height)
{
    (void)area_width;
    bb_lim.left -= std::max(0, left_ext - area_left);
    bb_lim.bottom -= std::max(0, lower_ext - area_top);
    bb_lim.right += right_ext;
    bb_lim.top += std::max(0, upper_ext - area_height);
    if (min_width > 0)
        bb_lim.min_width = min_width;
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
    widen(left, left + w, bottom, bottom + h);
}

void psLimit_pageannot(double x1, double y1, double x2, double y2)
{
    int ax = page_points(x1), ay = page_points(y1), bx = page_points(x2), by = page_points(y2);
    widen(std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by));
}

PsBox ps_bbox_current() { return bb_lim; }

PsBox ps_bbox_single_rules(PsBox b)
{
    if (b.left < 0)
        b.right -= b.left;
    if (b.bottom < 0)
        b.top -= b.bottom;
    if (b.min_width > 0 && b.right - b.left < b.min_width) {
        int d = (b.min_width - (b.right - b.left)) / 2;
        b.right += d;
        b.left -= d;
    }
    return b;
}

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
        ps_printf("%%%%BoundingBox: %d %d %d %d\n", bb_lim.left, bb_lim.bottom, bb_lim.right, bb_lim.top);
        return bb_lim.top;
    }
    if (ref_width <= 0 || ref_height <= 0) {
        // No drawing area was given: the box is the drawing area itself.
        ps_init_limit();
        psLimit_init(0, 0, int(std::ceil(currentUserInfo.width_points)),
                     int(std::ceil(currentUserInfo.height_points)));
    }
    PsBox p = ps_bbox_to_points(ps_bbox_single_rules(bb_lim), currentUserInfo.width_points,
                                currentUserInfo.height_points);
    if (!ROTATE) {
        ps_printf("%%%%BoundingBox: %d %d %d %d\n", p.left, p.bottom, p.right, p.top);
        return p.top;
    }
    // Turned by 90 degrees and moved down by the top: the drawing's
    // heights become page x from 0 to top - bottom, its x the page y.
    ps_printf("%%%%BoundingBox: %d %d %d %d\n", 0, p.left, p.top - p.bottom, p.right);
    return p.top;
}
