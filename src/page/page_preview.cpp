// The page view's preview of the page annotations (see page_preview.h).
#include "page/page_preview.h"

#include "draw/device.h"
#include "draw/markup.h"

#include <algorithm>
#include <cmath>

// Turns one page annotation into a shape in view pixels for the shell to draw. Ard_preview_shape
// sets the colours, then branches on the item's kind, taking line width and turned outlines from
// the helpers here and its scaling from the page view's conversions. An early return leaves the
// kind at none, so nothing is drawn.
int Ard_preview_colour(int colour)
{
    const int graphic = colour >= 0 && colour < 18 ? pixcolor[colour] : 0;
    return graphic >= 0 && graphic < 16 ? graphic : 0;
}

int Ard_preview_line_width(float thickness, float cm_per_pixel_y)
{
    // A thickness of 0.01 at 0.05 cm per pixel cuts to 0 and is raised to 1, so thin lines stay
    // visible.
    const int w = Ard_view_pixels(thickness, cm_per_pixel_y);
    return w < 1 ? 1 : w;
}

void Ard_preview_text_polygon(int x, int y, int width, int height, double angle, PreviewPoint out[5])
{
    // View Y grows downward, so a counter-clockwise angle is taken from a full turn. A 100 x 20
    // box at (50, 200) turned by 90 runs up to (50, 100), then across to (70, 100) and back down
    // to (70, 200).
    const float theta = 6.2831853f - static_cast<float>(angle) * 3.1415927f / 180.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const int ax = Ard_view_coord(std::cos(theta) * w), ay = Ard_view_coord(std::sin(theta) * w);
    const int cx = Ard_view_coord(std::cos(theta + 1.57079f) * h), cy = Ard_view_coord(std::sin(theta + 1.57079f) * h);
    // The sums are made in double and clamped below, so the cast to int16_t cannot overflow.
    const double xs[5] = {double(x), double(x) + ax, double(x) + ax + cx, double(x) + cx, double(x)};
    const double ys[5] = {double(y), double(y) + ay, double(y) + ay + cy, double(y) + cy, double(y)};
    for (int i = 0; i < 5; ++i)
        out[i] = {static_cast<int16_t>(Ard_view_coord(xs[i])), static_cast<int16_t>(Ard_view_coord(ys[i]))};
}

PreviewShape Ard_preview_shape(const PagePatchItem &item, bool selected, int origin_x, int origin_y,
                               double cm_per_pixel_x, double cm_per_pixel_y)
{
    const float scale_x = static_cast<float>(cm_per_pixel_x), scale_y = static_cast<float>(cm_per_pixel_y);
    PreviewShape s;
    if (item.kind > 3)
        return s;
    s.text_colour = Ard_preview_colour(item.color);
    s.foreground = selected ? 4 : s.text_colour;
    s.text_background = selected ? 4 : 1;
    auto px = [&](float cm) { return Ard_view_coord(origin_x + double(Ard_view_pixels(cm, scale_x))); };
    auto py = [&](float cm) { return Ard_view_coord(origin_y + double(Ard_view_pixels(cm, scale_y))); };
    if (item.kind == 0) {
        if (!item.text)
            return s;
        s.x = px(item.x1);
        s.y = py(item.y1);
        float w = 0, h = 0;
        my_PSTextExtents(item.size, item.text, &w, &h);
        s.width = Ard_view_pixels(w, scale_x);
        s.height = Ard_view_pixels(h, scale_y);
        if (item.angle == 0) {
            // No image of a box under one pixel.
            if (s.width >= 1 && s.height >= 1)
                s.kind = PreviewKind::text;
            return s;
        }
        s.kind = PreviewKind::polygon;
        Ard_preview_text_polygon(s.x, s.y, s.width, s.height, item.angle, s.polygon);
        return s;
    }
    s.line_width = Ard_preview_line_width(item.size, scale_y);
    const int x1 = px(item.x1), y1 = py(item.y1), x2 = px(item.x2), y2 = py(item.y2);
    // These numbers differ from the dialog's type_menu: kind 1 is drawn as a box here, and kinds 2
    // and 3 both as a straight line.
    if (item.kind == 1) {
        s.kind = PreviewKind::box;
        // The corners may come in any order: x1 = 80 and x2 = 30 give x = 30 and width 50.
        s.x = x1 < x2 ? x1 : x2;
        s.y = y1 < y2 ? y1 : y2;
        s.width = (x1 < x2 ? x2 : x1) - s.x;
        s.height = (y1 < y2 ? y2 : y1) - s.y;
        return s;
    }
    s.kind = PreviewKind::line;
    s.x = x1;
    s.y = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}
