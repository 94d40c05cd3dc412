// The arithmetic of the page view, without a display: where the paper, its
// centimetre grid, the cells, the logo box and a cell's icon land in the
// view's pixels, and which cell a pick falls in. All of it is done in
// single precision before truncation (the logo box's size in double), as
// the view draws it.
//
// Page lengths are not bound to the paper (annotations, cells read from a
// file), so every length turned into view pixels saturates to X's 16-bit
// coordinate range, and a NaN gives 0.
#pragma once

#include "model/page_layout.h"
#include "page/page_dialogs.h"

#include <cstdint>
#include <vector>

// A rectangle in view pixels, in X's ranges: position -32768..32767, size
// 0..65535.
struct PageViewRect {
    int x, y, width, height;
};
struct PageViewPoint {
    int x, y;
};

// The paper's rectangle in the view and the centimetres it spans along X
// and Y (paper width and height, swapped on a landscape page).
struct PagePaper {
    PageViewRect rect;
    float extent_x, extent_y;
};

// A page length (cm) in whole view pixels: trunc(cm / cm_per_pixel),
// saturated to -32768..32767; NaN (and a scale that is not positive) gives 0.
int Ard_view_pixels(float cm, float cm_per_pixel);
// A view coordinate or offset saturated to X's 16-bit signed range.
int Ard_view_coord(double v);

// Lays the paper of paper_width x paper_height cm (turned for landscape)
// into an area of width x height pixels: the paper is 4 pixels narrower
// than the area (or 4 lower, when it would not fit), centred. Writes the
// area's size into g always; its origin and scale only when the paper
// covers at least one pixel each way, which is what the result tells (a
// paper size that is not positive or not finite gives none). `paper` gets
// the rectangle and extents when the result is true.
bool Ard_page_view_layout(int width, int height, float paper_width, float paper_height, int landscape,
                          PageViewGeometry &g, PagePaper &paper);

// The columns of the vertical grid lines, at each whole centimetre k with
// 0 < k < extent_x, left to right and without repeats; the rows of the
// horizontal lines likewise.
std::vector<int> Ard_page_grid_columns(const PageViewGeometry &g, const PagePaper &paper);
std::vector<int> Ard_page_grid_rows(const PageViewGeometry &g, const PagePaper &paper);
// The grid lines as one polyline each way, joined along the paper border:
// down the first column, along the bottom edge, up the second, along the
// top edge, ...; along the first row from left to right, down the right
// edge, back along the second, down the left edge, ...
std::vector<PageViewPoint> Ard_page_grid_polyline(const PageViewGeometry &g, const PagePaper &paper, bool vertical);

// A cell's rectangle in the view.
PageViewRect Ard_page_cell_rect(const PageCell &cell, const PageViewGeometry &g);
// The first cell in use (0..35) that holds (x, y) strictly inside its
// rectangle, or -1.
int Ard_page_cell_at(const PageLayout &page, const PageViewGeometry &g, int x, int y);

// The logo box: 15 x 12.8 cm times its factors, placed by its lower-left
// corner; a top above the area is moved to row 0 (the height stays).
PageViewRect Ard_page_logo_rect(float logo_x, float logo_y, float wfactor, float hfactor, const PageViewGeometry &g);

// The size of a cell's icon image for the plot rectangle (pixels) that the
// cell's placement gives: whole pixels, width and height swapped for a
// turned cell, the width cut down to a multiple of 4. False when either
// side comes out below 1 (no image is made).
bool Ard_cell_icon_size(float rect_width, float rect_height, bool turned, int *width, int *height);
// The icon image: width x height bytes of value 1 (white) into which the
// icon's pixels other than 1 are copied by nearest-pixel sampling, source
// pixel by source pixel; a turned cell receives the icon turned a quarter
// counter-clockwise.
std::vector<uint8_t> Ard_cell_icon_image(const uint8_t *icon, int icon_width, int icon_height, int width, int height,
                                         bool turned);
// The same, made only for `part` of the width x height image (the rest
// would fall outside the view): part.width x part.height bytes.
std::vector<uint8_t> Ard_cell_icon_image(const uint8_t *icon, int icon_width, int icon_height, int width, int height,
                                         bool turned, const PageViewRect &part);
// The icon image in the 16-bit form of the screen conversion, as the saved
// plots' icons are shown: a value 0..15 is basic colour 256 + value (1 the
// white background), any other an entry of the colour table.
std::vector<uint16_t> Ard_cell_icon_indices(const std::vector<uint8_t> &image);
// The part of a width x height image put at (x, y) that lies in an area of
// area_width x area_height pixels, in the image's coordinates; empty
// (width or height 0) when none does.
PageViewRect Ard_visible_part(int x, int y, int width, int height, int area_width, int area_height);
