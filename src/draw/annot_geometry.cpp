// Arrow heads, rotated text outlines and default extra-axis lines.
#include "draw/annot_geometry.h"

#include "draw/device.h"
#include "draw/layout.h"

#include <cmath>

int Ard_device_coord(double v)
{
    // NaN is the only value that differs from itself. It has to be caught first, because both
    // range tests below are false for it and it would reach the cast.
    if (!(v == v))
        return 0;
    // Casting a double outside the range of int is undefined in C++, so large values are cut
    // before the cast.
    if (v > 2e9)
        return 2000000000;
    if (v < -2e9)
        return -2000000000;
    return static_cast<int>(v);
}

namespace {

int trunc_int(double v) { return Ard_device_coord(v); }
int16_t trunc16(double v) { return static_cast<int16_t>(Ard_device_coord(v)); }

}  // namespace

void xplot_draw_arrow(int w, int l, int X1, int Y1, int X2, int Y2, int *AX, int *AY, int *BX,
                      int *BY)
{
    double g = static_cast<double>(X2) - X1;
    double h = static_cast<double>(Y1) - Y2;   // Y up
    const double d = std::sqrt(g * g + h * h);
    // Leaves before the division by the length.
    if (d == 0)
        return;
    g /= d;
    h /= d;
    // The tip is expressed in axes turned to the shaft: m is its place across the shaft and r its
    // place along it, less the head length. The lines below step half the width to either side and
    // turn back. For a shaft from (0, 10) to (10, 10) with w 4 and l 3, m is 10 and r is 7, giving
    // (7, 8) and (7, 12).
    const double m = h * X2 + g * Y2;
    const double o = w / 2;
    const double r = g * X2 - h * Y2 - l;
    *AX = trunc_int(h * (m - o) + g * r + 0.5);
    *AY = trunc_int(g * (m - o) - r * h + 0.5);
    *BX = trunc_int(g * r + h * (m + o) + 0.5);
    *BY = trunc_int(-r * h + g * (m + o) + 0.5);
}

void computeSegment(int X, int Y, int w, int h, double angle, OutlineSegment out[4], int *shift,
                    int j)
{
    // Device y runs downward, so the sign of the angle is flipped to turn counter-clockwise on the
    // screen.
    const float theta = static_cast<float>(angle * 3.141592 / -180.0 + 6.2831853);
    const float s = std::sin(theta), c = std::cos(theta);
    const float cp = std::cos(theta + 1.57079f), sp = std::sin(theta + 1.57079f);

    float x = static_cast<float>(X), y = static_cast<float>(Y);
    // The shift runs along the turned axes of the box. At angle 0, code 4 with w 40 moves x from
    // 100 to 80, so the box spans 80 to 120.
    if (shift) {
        switch (j) {
        case 0: case 1: x -= 0.5f * s * h; y -= 0.5f * c * h; break;
        case 3: case 7: x -= 0.25f * c * w; y -= 0.25f * s * w; break;
        case 4: case 5: case 6: x -= 0.5f * c * w; y -= 0.5f * s * w; break;
        case 8: x -= s * h; y -= c * h; break;
        default: break;
        }
    }
    // Both edge vectors are truncated once and shared by all four segments, so that the corners
    // meet exactly.
    const int ux = trunc_int(c * w), uy = trunc_int(s * w);
    const int vx = trunc_int(h * cp), vy = trunc_int(h * sp);
    auto seg = [&](OutlineSegment &o, float ax, float ay, float bx, float by) {
        o = {trunc16(ax), trunc16(ay), trunc16(bx), trunc16(by)};
    };
    seg(out[0], x, y, x + ux, y + uy);
    seg(out[1], x, y, x + vx, y + vy);
    seg(out[2], x + ux, y + uy, x + ux + vx, y + uy + vy);
    seg(out[3], x + vx, y + vy, x + ux + vx, y + uy + vy);
}

void xplot_set_ax(int side, int *X1, int *Y1, int *X2, int *Y2)
{
    const LocalWindow &T = *gra_win_info;
    // Replaces a zero page width by 1, to keep the divisions below defined.
    const double ref = X_pos[0] != 0 ? X_pos[0] : 1.0;
    switch (side) {
    case 0: {
        X_pos[2] = 50;
        // Uses the margin of 50 just set. With X_pos[0] at 500 and an area 400 wide, the line
        // stands at 400 * 450 / 500 = 360.
        const int x = trunc_int(T.dev.area_width * (X_pos[0] - 50.0) / ref);
        *X1 = *X2 = x;
        *Y1 = T.top;
        *Y2 = T.bottom;
        break;
    }
    case 1: {
        X_pos[3] = 90;
        const int y = trunc_int(T.dev.area_height * 90.0 / ref);
        *X1 = T.left;
        *X2 = T.right;
        *Y1 = *Y2 = y;
        break;
    }
    case 3:
        *X1 = *X2 = T.left;
        *Y1 = T.top;
        *Y2 = T.bottom;
        break;
    case 4:
        *X1 = T.left;
        *X2 = T.right;
        *Y1 = *Y2 = T.bottom;
        break;
    default:
        break;
    }
}
