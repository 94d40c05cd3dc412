// Placement and drawing of contour labels: each label entry walks its span
// of the contour curve in device units and puts its text, turned to the
// segment, every `distance` units where it overlaps no label placed
// before in the same drawing. Owns the placement table of one drawing.
#include "draw/contour_labels.h"

#include "base/hooks.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/screen.h"
#include "draw/windows.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Size of the placement table, and so the bound for every index into it.
constexpr int kPlacedMax = 1000;
// Centre x, centre y, width and height of each label placed in this drawing.
std::vector<std::array<int, 4>> contour_label;

// The tens digit of the setting selects the colour: 21 gives 16, 13 the curve's own colour, 50
// gives 5. The units digit is read separately, where the text style is chosen.
int label_colour(int background, int curve_colour)
{
    switch (background / 10 % 10) {
    case 1: return curve_colour;
    case 2: return 16;
    case 3: return 3;
    default: return background / 10 % 10;
    }
}

}  // namespace

// Tests a label against those already placed and, if it is free, records it and returns 1; on an
// overlap it returns 0 and records nothing. Each label counts as a circle with its diagonal as
// diameter, so the angle of the text does not matter.
int Check_labposition(int *placed, int x, int y, int width, int height, double hsize, double vsize)
{
    // DrawContoursLabels empties the table when it finishes; this builds it again for a call made
    // outside that drawing.
    if (contour_label.size() < kPlacedMax)
        contour_label.assign(kPlacedMax, {0, 0, 0, 0});
    const int n = std::clamp(*placed, 0, kPlacedMax);
    const int g = static_cast<int>(std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height));
    const float s = static_cast<float>(std::max(hsize, vsize));
    for (int j = 0; j < n; ++j) {
        const auto &p = contour_label[j];
        const int gj = static_cast<int>(std::sqrt(static_cast<double>(p[2]) * p[2] + static_cast<double>(p[3]) * p[3]));
        // Two 30 by 40 labels at size 1 have diagonals of 50, so reach is 50: centres 49 apart are
        // refused, centres 50 apart accepted.
        const float reach = static_cast<float>(g + gj) * s * 0.5f;
        const int64_t dx = x - p[0], dy = y - p[1];
        if (reach * reach > static_cast<float>(dx * dx + dy * dy))
            return 0;
    }
    // The count stops at 999, so the slot stays inside the table; from then on each new label is
    // written to the last slot.
    const int slot = std::min(n, kPlacedMax - 1);
    contour_label[slot] = {x, y, width, height};
    *placed = std::min(n + 1, kPlacedMax - 1);
    return 1;
}

// Gives a curve point both as converted axis values and as device coordinates. On a 0 return the
// outputs are untouched, so callers must not read them. A point counts as missing only when both
// coordinates are ARD_MISSING.
int xyconvert(const LocalWindow *T, int window, int curve, int point, float *X, float *Y, int *dx, int *dy)
{
    if (!T || !Ard_valid_window(window) || !Ard_valid_slot(curve))
        return 0;
    GraphWindow &g = GRAPH[window];
    const CurveData &d = g.curves[curve];
    if (point < 0 || point >= d.held || !d.X || !d.Y)
        return 0;
    const float x = d.X[point], y = d.Y[point];
    if (x == ARD_MISSING && y == ARD_MISSING)
        return 0;
    float px = x, py = y;
    xplot_convert_1(0, g.axis[AXIS_X].type, x, y, &px, g.axis[AXIS_X].formula);
    xplot_convert_1(1, g.axis[AXIS_Y].type, x, y, &py, g.axis[AXIS_Y].formula);
    *X = px;
    *Y = py;
    // Points outside the axis range are put on the edge of the plot area in device units only. X
    // and Y stay unlimited, so the caller can still tell that the point lies outside.
    if (px < T->ps_low_x)
        *dx = T->left;
    else if (px > T->ps_high_x)
        *dx = T->right;
    else
        *dx = T->left + static_cast<int>((px - T->ps_low_x) / T->x_units + 0.5f);
    if (py < T->ps_low_y)
        *dy = T->bottom;
    else if (py > T->ps_high_y)
        *dy = T->top;
    else
        *dy = T->bottom - static_cast<int>((py - T->ps_low_y) / T->y_units + 0.5f);
    return 1;
}

void DrawAnnotations_contourOnPixmap(LocalWindow *T, int window, int /*entry*/, int *placed, double distance,
                                     const ContourLabel &label)
{
    if (!T || label.state == 0 || !Ard_valid_window(window) || !Ard_valid_slot(label.curve))
        return;
    const GraphWindow &g = GRAPH[window];
    // The extra zeroed character ends the string even when the label fills all ARD_CLABEL_TEXT
    // characters.
    char text[ARD_CLABEL_TEXT + 1] = {};
    std::copy(label.text, label.text + ARD_CLABEL_TEXT, text);
    const FilteredText coded(text);
    if (coded.empty())
        return;

    int width = 0, height = 0;
    double mx, my;
    if (HARDCOPY) {
        float w = 0, h = 0;
        my_PSTextExtents(170, text, &w, &h);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        mx = my_magnify_x;
        my = my_magnify_y;
    } else {
        my_XTextExtents(0, text, &width, &height, 0);
        width += 2;
        height += 2;
        // On the screen a magnification above 1 is not applied to contour labels; on paper it is.
        mx = std::min(1.0f, my_magnify_x);
        my = std::min(1.0f, my_magnify_y);
    }
    const double hsize = mx * g.clabel_height, vsize = my * g.clabel_height;
    // The units digit of the setting selects the boxed style, the tens digit the colour: 21 is
    // boxed text in colour 16.
    const int style = g.clabel_background % 10 == 1 ? TEXT_SMALL_BOXED : TEXT_SMALL;
    const int colour = label_colour(g.clabel_background, g.color[label.curve]);

    const double d = distance;
    // Starts with part of the distance already covered, so the first label comes early and curves
    // with neighbouring numbers get theirs at different places. For a distance of 100, curve 5
    // starts at 60 and curve 7 at 80.
    double walked = d * 0.6 + (label.curve % 5) * 0.1 * d;
    // A span of five points or fewer gets no label.
    if (label.last - label.first <= 4)
        return;
    // The span starts at its first point that is not missing.
    float PX = 0, PY = 0;
    int px = 0, py = 0;
    int i = label.first;
    while (i <= label.last && !xyconvert(T, window, label.curve, i, &PX, &PY, &px, &py))
        ++i;
    if (i > label.last)
        return;
    // Anchor from which the distance to each segment's midpoint is taken. It moves only when a
    // label is placed or a gap is crossed.
    int ax = px, ay = py;
    for (++i; i <= label.last; ++i) {
        float CX, CY;
        int cx, cy;
        if (!xyconvert(T, window, label.curve, i, &CX, &CY, &cx, &cy)) {
            // Skips the gap and starts again at the next point present, so no label is put on a
            // segment that bridges missing points. The distance walked so far is kept.
            while (i <= label.last && !xyconvert(T, window, label.curve, i, &PX, &PY, &px, &py))
                ++i;
            ax = px;
            ay = py;
            continue;
        }
        const int midx = static_cast<int>((static_cast<double>(px) + cx) / 2);
        const int midy = static_cast<int>((static_cast<double>(py) + cy) / 2);
        walked += std::hypot(static_cast<double>(midx - ax), static_cast<double>(midy - ay));
        if (walked > d) {
            const float mpx = (PX + CX) / 2, mpy = (PY + CY) / 2;
            // Tested on the axis values, since the device coordinates were already limited to the
            // plot area. Taking min and max allows for an axis that runs from high to low.
            const bool inside = mpx >= std::min(T->ps_low_x, T->ps_high_x) && mpx <= std::max(T->ps_low_x, T->ps_high_x) &&
                                mpy >= std::min(T->ps_low_y, T->ps_high_y) && mpy <= std::max(T->ps_low_y, T->ps_high_y);
            if (inside) {
                // atan stays between -90 and 90 degrees, so the text is never upside down. A
                // vertical segment is handled apart because its slope would divide by zero.
                const double angle = PX == CX ? -90.0 : std::atan((CY - PY) / (CX - PX)) * 57.29579143313326;
                // Called only for a midpoint inside the plot, because a successful check also
                // takes up a place in the table.
                if (Check_labposition(placed, midx, midy, width, height, hsize, vsize)) {
                    T->dev.text(T->dev.user, midx, midy, coded.c_str(), JUST_LEFT_CENTER, style, angle, hsize, vsize,
                                colour);
                    ax = midx;
                    ay = midy;
                }
            }
            // Reset even when the label was refused or lay outside, so the next try comes after a
            // further stretch and not on the very next segment.
            walked = 0;
        }
        PX = CX;
        PY = CY;
        px = cx;
        py = cy;
    }
}

void DrawAnnotations_contour(LocalWindow *T, int window, int entry, int *placed, double distance,
                             const ContourLabel &label)
{
    if (!T)
        return;
    // Paper output and targets without a display or a screen have no back pixmap to keep up to
    // date, so the labels go straight to the current target.
    if (HARDCOPY || !shell_hooks.engine_display() || !T->dev.screen) {
        DrawAnnotations_contourOnPixmap(T, window, entry, placed, distance, label);
        return;
    }
    const unsigned long current = X_drawable(&T->dev);
    // The pixmap must belong to the window being drawn on, which is looked up from the drawable;
    // the window argument serves only when that finds none.
    int w = get_windownum(current);
    if (w < 0)
        w = window;
    const unsigned long back = w >= 1 && w < ARD_MAXWIN && xplot_windows[w] ? mainplotwindow[w].back_pixmap : 0;
    if (!back) {
        DrawAnnotations_contourOnPixmap(T, window, entry, placed, distance, label);
        return;
    }
    // Into the back pixmap, which then goes to the window whole, so that an
    // expose that restores the pixmap keeps the labels.
    set_X_drawable(&T->dev, back);
    DrawAnnotations_contourOnPixmap(T, window, entry, placed, distance, label);
    // The former drawable is put back before the pixmap is shown, so later steps draw where they
    // did before.
    set_X_drawable(&T->dev, current);
    shell_hooks.show_back_pixmap(w);
}

void DrawContoursLabels(LocalWindow *T, int window)
{
    if (!T || !Ard_valid_window(window))
        return;
    const GraphWindow &g = GRAPH[window];
    if (!g.clabels || g.clabels_drawn == 0)
        return;
    // The table and the placed count serve all entries of this drawing, so labels of different
    // curves avoid each other too. Earlier entries take their places first.
    contour_label.assign(kPlacedMax, {0, 0, 0, 0});
    int placed = 0;
    // Limited by the capacity so that a larger count cannot lead past the array.
    const int n = std::min(g.clabel_count, g.clabel_capacity);
    for (int e = 0; e < n; ++e) {
        const ContourLabel label = g.clabels[e];
        if (is_a_curve(label.curve, window))
            DrawAnnotations_contour(T, window, e, &placed, idl_dist, label);
    }
    contour_label.clear();
    contour_label.shrink_to_fit();
}
