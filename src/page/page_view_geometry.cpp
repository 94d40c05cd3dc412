// The page view's arithmetic (see page_view_geometry.h).
#include "page/page_view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out where the paper, its centimetre grid, the cells, the logo and the cell icons lie in
// view pixels. Ard_page_view_layout has to succeed first, because it sets the origin and the
// centimetres per pixel that the grid, cell and logo functions use. Positions are held in the
// signed 16-bit range by Ard_view_coord. The icon functions scale, turn and cut an icon's pixels
// separately from that geometry. No state is kept between calls.
constexpr double kMinCoord = -32768.0, kMaxCoord = 32767.0;

int size16(double v)
{
    // The negated test also sends NaN to 0, and the upper limit is checked before the cast, which
    // would be undefined for a larger value.
    if (!(v > 0))
        return 0;
    return v >= 65535.0 ? 65535 : static_cast<int>(v);
}

// The lines at each whole centimetre 0 < k < extent: trunc(k / cm_per_pixel
// + origin), in single precision. When a centimetre spans a pixel or less
// the lines cover every column from the first to the last, which is what
// is returned then, so that a paper of any size gives at most one line per
// pixel.
std::vector<int> grid_lines(float extent, float origin, float cm_per_pixel)
{
    std::vector<int> out;
    // Written as negations so that NaN gives no lines. A paper of 1 cm or less has no whole
    // centimetre inside it.
    if (!(extent > 1) || !(cm_per_pixel > 0) || !std::isfinite(extent))
        return out;
    auto at = [&](double k) {
        return Ard_view_coord(std::trunc(static_cast<float>(k) / cm_per_pixel + origin));
    };
    if (cm_per_pixel >= 1.0f) {
        // The last whole centimetre strictly inside the paper: 29.7 gives 29, and 21 gives 20
        // because the edge itself is not a grid line.
        const double last_k = std::ceil(static_cast<double>(extent)) - 1.0;
        const int first = at(1.0), last = at(last_k);
        for (int c = first; c <= last; ++c)
            out.push_back(c);
        return out;
    }
    // Here extent < the paper's pixels, so fewer than 65536 steps.
    for (int k = 1; k < extent; ++k) {
        const int c = at(k);
        // Coordinates clamped to the same limit would repeat; only the first is kept.
        if (out.empty() || out.back() != c)
            out.push_back(c);
    }
    return out;
}

}  // namespace

int Ard_view_coord(double v)
{
    // NaN has to be caught before the clamp, which would pass it on to an undefined cast.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), kMinCoord, kMaxCoord));
}

int Ard_view_pixels(float cm, float cm_per_pixel)
{
    // A zero, negative or NaN scale gives 0 pixels instead of a division.
    if (!(cm_per_pixel > 0))
        return 0;
    return Ard_view_coord(static_cast<double>(cm / cm_per_pixel));
}

bool Ard_page_view_layout(int width, int height, float paper_width, float paper_height, int landscape,
                          PageViewGeometry &g, PagePaper &paper)
{
    // The view size is stored even when the layout is refused; the other fields and the paper then
    // keep their old values.
    g.width = width;
    g.height = height;
    if (!(paper_width > 0) || !(paper_height > 0) || !std::isfinite(paper_width) || !std::isfinite(paper_height))
        return false;
    const float r = landscape ? paper_height / paper_width : paper_width / paper_height;
    if (!(r > 0) || !std::isfinite(r))
        return false;
    // The paper is fitted to the width first, with 4 pixels to spare, and to the height only if it
    // comes out too tall. In a 404 x 300 view, upright 21 x 29.7 paper gives 400 x 565, which is
    // too tall, so it becomes 209 x 296 with its corner at (97, 2).
    float pw = static_cast<float>(width - 4);
    float ph = std::trunc(pw / r);
    if (static_cast<float>(height) < ph) {
        ph = static_cast<float>(height - 4);
        pw = std::trunc(ph * r);
    }
    if (!(pw >= 1) || !(ph >= 1) || pw > 65535 || ph > 65535)
        return false;
    const int ipw = static_cast<int>(pw), iph = static_cast<int>(ph);
    paper.rect = {(width - ipw) / 2, (height - iph) / 2, ipw, iph};
    paper.extent_x = landscape ? paper_height : paper_width;
    paper.extent_y = landscape ? paper_width : paper_height;
    g.origin_x = static_cast<float>(paper.rect.x);
    g.origin_y = static_cast<float>(paper.rect.y);
    // Each axis is divided by its own cut pixel count, so the paper's extent matches its rectangle
    // exactly, and the two scales may differ slightly: 21 / 209 against 29.7 / 296.
    g.cm_per_pixel_x = paper.extent_x / pw;
    g.cm_per_pixel_y = paper.extent_y / ph;
    return true;
}

std::vector<int> Ard_page_grid_columns(const PageViewGeometry &g, const PagePaper &paper)
{
    return grid_lines(paper.extent_x, g.origin_x, g.cm_per_pixel_x);
}

std::vector<int> Ard_page_grid_rows(const PageViewGeometry &g, const PagePaper &paper)
{
    return grid_lines(paper.extent_y, g.origin_y, g.cm_per_pixel_y);
}

std::vector<PageViewPoint> Ard_page_grid_polyline(const PageViewGeometry &g, const PagePaper &paper, bool vertical)
{
    const PageViewRect &p = paper.rect;
    const std::vector<int> lines = vertical ? Ard_page_grid_columns(g, paper) : Ard_page_grid_rows(g, paper);
    std::vector<PageViewPoint> out;
    out.reserve(lines.size() * 2);
    const int near = vertical ? p.y : p.x;
    const int far = Ard_view_coord(static_cast<double>(near) + (vertical ? p.height : p.width));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every second line runs backwards, so one polyline draws the whole grid and its joining
        // pieces lie along the paper's edges. Columns 10 and 20 on a paper from 0 to 100 give (10,
        // 0), (10, 100), (20, 100), (20, 0).
        const int a = i % 2 == 0 ? near : far, b = i % 2 == 0 ? far : near;
        if (vertical) {
            out.push_back({lines[i], a});
            out.push_back({lines[i], b});
        } else {
            out.push_back({a, lines[i]});
            out.push_back({b, lines[i]});
        }
    }
    return out;
}

PageViewRect Ard_page_cell_rect(const PageCell &cell, const PageViewGeometry &g)
{
    const int cx = Ard_view_pixels(cell.x, g.cm_per_pixel_x), cy = Ard_view_pixels(cell.y, g.cm_per_pixel_y);
    const int cw = Ard_view_pixels(cell.width, g.cm_per_pixel_x), ch = Ard_view_pixels(cell.height, g.cm_per_pixel_y);
    // Offset and origin are each cut to whole pixels before they are added; a negative size
    // becomes an empty rectangle.
    return {Ard_view_coord(static_cast<double>(g.origin_x) + cx), Ard_view_coord(static_cast<double>(g.origin_y) + cy),
            std::max(cw, 0), std::max(ch, 0)};
}

int Ard_page_cell_at(const PageLayout &page, const PageViewGeometry &g, int x, int y)
{
    for (int i = 0; i < ARD_PAGE_CELLS; ++i) {
        const PageCell &c = page.cell[i];
        // A width of 0 marks a cell that is not in use.
        if (c.width == 0)
            continue;
        const PageViewRect r = Ard_page_cell_rect(c, g);
        // The border does not count: x = 10 with width 5 accepts 11 to 14. Where cells overlap,
        // the lowest index wins.
        if (r.x < x && x < r.x + r.width && r.y < y && y < r.y + r.height)
            return i;
    }
    return -1;
}

PageViewRect Ard_page_logo_rect(float logo_x, float logo_y, float wfactor, float hfactor, const PageViewGeometry &g)
{
    const int left = Ard_view_coord(static_cast<double>(logo_x / g.cm_per_pixel_x + g.origin_x));
    const int bottom = Ard_view_coord(static_cast<double>(logo_y / g.cm_per_pixel_y + g.origin_y));
    // A factor of 1 stands for 15.0 by 12.8 cm: at 0.25 cm per pixel that is 60 by 51 pixels. The
    // logo's Y is its bottom edge, so the height is taken off to find the top.
    const int width = size16(std::trunc(static_cast<double>(wfactor) * 15.0 / g.cm_per_pixel_x));
    const int height = size16(std::trunc(static_cast<double>(hfactor) * 12.8 / g.cm_per_pixel_y));
    const int top = std::max(Ard_view_coord(static_cast<double>(bottom) - height), 0);
    return {left, top, width, height};
}

bool Ard_cell_icon_size(float rect_width, float rect_height, bool turned, int *width, int *height)
{
    const int w = size16(std::trunc(static_cast<double>(turned ? rect_height : rect_width)));
    const int h = size16(std::trunc(static_cast<double>(turned ? rect_width : rect_height)));
    *width = w - w % 4;
    *height = h;
    // The width has been cut to a multiple of four, so 103 gives 100, and a width under 4 gives 0
    // and is refused.
    return *width >= 1 && *height >= 1;
}

std::vector<uint8_t> Ard_cell_icon_image(const uint8_t *icon, int icon_width, int icon_height, int width, int height,
                                         bool turned)
{
    return Ard_cell_icon_image(icon, icon_width, icon_height, width, height, turned, {0, 0, width, height});
}

std::vector<uint8_t> Ard_cell_icon_image(const uint8_t *icon, int icon_width, int icon_height, int width, int height,
                                         bool turned, const PageViewRect &part)
{
    const int pw = std::max(part.width, 0), ph = std::max(part.height, 0);
    // The image starts filled with 1, which is also what a missing icon or an empty size returns;
    // icon pixels of value 1 can therefore be skipped below.
    std::vector<uint8_t> image(static_cast<size_t>(pw) * ph, 1);
    if (!icon || icon_width < 1 || icon_height < 1 || width < 1 || height < 1 || image.empty())
        return image;
    // Icon pixels per image pixel. A turned icon has its width along the image's height, so the
    // sides are swapped.
    const float sx = static_cast<float>(icon_width) / static_cast<float>(turned ? height : width);
    const float sy = static_cast<float>(icon_height) / static_cast<float>(turned ? width : height);
    // Icon pixel k of a side of n pixels lands at trunc(k / step) of a side
    // of `size` and covers it up to where pixel k + 1 lands (the last one to
    // the edge), so an icon smaller than its image leaves no pixel out.
    const auto span = [](int k, int n, float step, int size) {
        const int from = static_cast<int>(std::trunc(static_cast<float>(k) / step));
        const int next = k + 1 < n ? static_cast<int>(std::trunc(static_cast<float>(k + 1) / step)) : size;
        // At least one pixel is covered even when the icon shrinks: 8 pixels into 4 put pixels 0
        // and 1 both on 0, and the later one that is not 1 stays. Enlarging 4 into 16, pixel 1
        // covers 4 to 7.
        return std::pair<int, int>{from, std::min(std::max(next, from + 1), size)};
    };
    for (int r = 0; r < icon_height; ++r) {
        for (int c = 0; c < icon_width; ++c) {
            const uint8_t v = icon[static_cast<size_t>(r) * icon_width + c];
            if (v == 1)
                continue;
            // Turned, icon rows become columns and the icon's columns run from bottom to top,
            // which is a quarter turn counter-clockwise: the top right corner lands at the top
            // left.
            const auto [col0, col1] = turned ? span(r, icon_height, sy, width) : span(c, icon_width, sx, width);
            const auto [row0, row1] =
                turned ? span(icon_width - 1 - c, icon_width, sx, height) : span(r, icon_height, sy, height);
            // Spans are in whole-image pixels; taking off the part's corner and limiting to its
            // size keeps each write inside the buffer.
            for (int y = std::max(row0 - part.y, 0); y < std::min(row1 - part.y, ph); ++y)
                for (int x = std::max(col0 - part.x, 0); x < std::min(col1 - part.x, pw); ++x)
                    image[static_cast<size_t>(y) * pw + x] = v;
        }
    }
    return image;
}

std::vector<uint16_t> Ard_cell_icon_indices(const std::vector<uint8_t> &image)
{
    std::vector<uint16_t> out(image.size());
    // Values 0..15 move to 256..271 and the others stay, so the result needs 16 bits.
    std::transform(image.begin(), image.end(), out.begin(),
                   [](uint8_t v) { return static_cast<uint16_t>(v <= 15 ? v + 256 : v); });
    return out;
}

PageViewRect Ard_visible_part(int x, int y, int width, int height, int area_width, int area_height)
{
    // The result is in the item's own pixels, the form Ard_cell_icon_image takes as its part. An
    // item 100 wide at x = -30 in an area 80 wide shows from its pixel 30, 70 wide.
    const long x0 = std::max(0L, -static_cast<long>(x)), y0 = std::max(0L, -static_cast<long>(y));
    const long x1 = std::min(static_cast<long>(width), static_cast<long>(area_width) - x);
    const long y1 = std::min(static_cast<long>(height), static_cast<long>(area_height) - y);
    if (x1 <= x0 || y1 <= y0)
        return {static_cast<int>(x0), static_cast<int>(y0), 0, 0};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
