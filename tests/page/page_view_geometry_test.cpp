// The page view's arithmetic without a display: the paper in the view and
// its grid for the usual papers and for one too long for a fixed table, an
// area too small for any paper, cell and logo rectangles with lengths far
// off the paper, the pick, and the sampling of a cell's icon.
#include <gtest/gtest.h>

#include "page/page_view_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

PageCell cell(float x, float y, float w, float h)
{
    PageCell c{};
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}

}  // namespace

TEST(PageViewGeometry, PaperAndGridInTheArea)
{
    struct Case {
        const char *what;
        int width, height;
        float paper_w, paper_h;
        int landscape;
        PageViewRect rect;
        size_t columns, rows;
    };
    const Case cases[] = {
        {"A4 portrait", 300, 400, 21, 29.7f, 0, {10, 2, 280, 396}, 20, 29},
        {"A4 landscape", 300, 400, 21, 29.7f, 1, {2, 95, 296, 209}, 29, 20},
        // Longer than the 128 cm a fixed 256-point polyline could hold.
        {"200 x 30 cm", 300, 400, 200, 30, 0, {2, 178, 296, 44}, 199, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageViewGeometry g{};
        PagePaper paper{};
        ASSERT_TRUE(Ard_page_view_layout(c.width, c.height, c.paper_w, c.paper_h, c.landscape, g, paper));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(paper.rect.x, c.rect.x);
        EXPECT_EQ(paper.rect.y, c.rect.y);
        EXPECT_EQ(paper.rect.width, c.rect.width);
        EXPECT_EQ(paper.rect.height, c.rect.height);
        EXPECT_EQ(g.origin_x, c.rect.x);
        EXPECT_EQ(g.origin_y, c.rect.y);
        EXPECT_FLOAT_EQ(g.cm_per_pixel_x, paper.extent_x / c.rect.width);
        EXPECT_FLOAT_EQ(g.cm_per_pixel_y, paper.extent_y / c.rect.height);

        const std::vector<int> cols = Ard_page_grid_columns(g, paper), rows = Ard_page_grid_rows(g, paper);
        EXPECT_EQ(cols.size(), c.columns);
        EXPECT_EQ(rows.size(), c.rows);
        // Each line lies on the paper, strictly inside, left to right.
        for (size_t i = 0; i < cols.size(); ++i) {
            EXPECT_GT(cols[i], c.rect.x);
            EXPECT_LT(cols[i], c.rect.x + c.rect.width);
            if (i) {
                EXPECT_GT(cols[i], cols[i - 1]);
            }
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_GT(rows[i], c.rect.y);
            EXPECT_LT(rows[i], c.rect.y + c.rect.height);
        }
        // The polylines go down and up (left and right) each line in turn.
        const auto v = Ard_page_grid_polyline(g, paper, true);
        ASSERT_EQ(v.size(), 2 * cols.size());
        const int top = c.rect.y, bottom = c.rect.y + c.rect.height;
        for (size_t i = 0; i < cols.size(); ++i) {
            EXPECT_EQ(v[2 * i].x, cols[i]);
            EXPECT_EQ(v[2 * i + 1].x, cols[i]);
            EXPECT_EQ(v[2 * i].y, i % 2 ? bottom : top);
            EXPECT_EQ(v[2 * i + 1].y, i % 2 ? top : bottom);
        }
        const auto h = Ard_page_grid_polyline(g, paper, false);
        ASSERT_EQ(h.size(), 2 * rows.size());
        EXPECT_EQ(h[0].x, c.rect.x);
        EXPECT_EQ(h[1].x, c.rect.x + c.rect.width);
        EXPECT_EQ(h[2].x, c.rect.x + c.rect.width);
        EXPECT_EQ(h[3].x, c.rect.x);
    }
    // A4 portrait: the first lines at 1 cm, 13 pixels and a third in.
    PageViewGeometry g{};
    PagePaper paper{};
    ASSERT_TRUE(Ard_page_view_layout(300, 400, 21, 29.7f, 0, g, paper));
    EXPECT_EQ(Ard_page_grid_columns(g, paper).front(), 23);
    EXPECT_EQ(Ard_page_grid_rows(g, paper).front(), 15);
}

TEST(PageViewGeometry, PapersOfAnySizeGiveAtMostALinePerPixel)
{
    // 1 cm under a pixel: every column of the paper between the first and
    // the last line carries one, none twice.
    PageViewGeometry g{};
    PagePaper paper{};
    ASSERT_TRUE(Ard_page_view_layout(300, 400, 1000, 30, 0, g, paper));
    const std::vector<int> cols = Ard_page_grid_columns(g, paper);
    ASSERT_FALSE(cols.empty());
    EXPECT_LE(cols.size(), static_cast<size_t>(paper.rect.width));
    for (size_t i = 1; i < cols.size(); ++i)
        EXPECT_EQ(cols[i], cols[i - 1] + 1);
    EXPECT_LT(cols.back(), paper.rect.x + paper.rect.width);
}

TEST(PageViewGeometry, NoPaperUnderOnePixelAndTheLastScaleStays)
{
    struct Case {
        const char *what;
        int width, height;
        float paper_w, paper_h;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"view 3 pixels wide", 3, 400, 21, 29.7f},
        {"view 4 pixels wide", 4, 400, 21, 29.7f},
        {"view 4 pixels high", 300, 4, 21, 29.7f},
        {"paper too flat for the area", 300, 400, 1e9f, 1},
        {"paper of width 0", 300, 400, 0, 29.7f},
        {"paper of no size", 300, 400, nan, 29.7f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageViewGeometry g{500, 600, 7, 8, 0.5f, 0.25f};
        PagePaper paper{};
        EXPECT_FALSE(Ard_page_view_layout(c.width, c.height, c.paper_w, c.paper_h, 0, g, paper));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.origin_x, 7);
        EXPECT_EQ(g.origin_y, 8);
        EXPECT_EQ(g.cm_per_pixel_x, 0.5f);
        EXPECT_EQ(g.cm_per_pixel_y, 0.25f);
    }
}

TEST(PageViewGeometry, LengthsInPixelsSaturateAndNaNGivesZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Ard_view_pixels(3.0f, 0.5f), 6);
    EXPECT_EQ(Ard_view_pixels(-3.0f, 0.5f), -6);
    EXPECT_EQ(Ard_view_pixels(1e9f, 0.5f), 32767);
    EXPECT_EQ(Ard_view_pixels(-1e9f, 0.5f), -32768);
    EXPECT_EQ(Ard_view_pixels(nan, 0.5f), 0);
    EXPECT_EQ(Ard_view_pixels(3.0f, 0.0f), 0);

    const PageViewGeometry g{300, 400, 10, 20, 0.5f, 0.25f};
    const PageViewRect r = Ard_page_cell_rect(cell(1, 2, 3, 4), g);
    EXPECT_EQ(r.x, 12);
    EXPECT_EQ(r.y, 28);
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.height, 16);
    // A cell far off the paper, or with a NaN, stays in X's ranges.
    const PageViewRect far = Ard_page_cell_rect(cell(1e9f, -1e9f, 1e9f, nan), g);
    EXPECT_EQ(far.x, 32767);
    EXPECT_EQ(far.y, 20 - 32768);
    EXPECT_EQ(far.width, 32767);
    EXPECT_EQ(far.height, 0);
}

TEST(PageViewGeometry, APickFallsStrictlyInsideTheLowestCell)
{
    PageLayout page{};
    const PageViewGeometry g{300, 400, 10, 20, 0.5f, 0.5f};
    page.cell[2] = cell(1, 1, 10, 10);    // pixels 12..32, 22..42
    page.cell[5] = cell(6, 6, 10, 10);    // pixels 22..42, 32..52, over cell 2
    page.cell[7] = cell(0, 20, 0, 10);    // not in use
    struct Case {
        int x, y, want;
    };
    const Case cases[] = {
        {13, 23, 2},  {31, 41, 2},   // just inside cell 2
        {12, 30, -1}, {32, 30, -1},  // on its left and right sides
        {20, 22, -1}, {20, 42, -1},  // on its top and bottom
        {30, 40, 2},                 // in both: the lower number
        {40, 50, 5},  {42, 50, -1},  // cell 5 alone, on its side
        {5, 45, -1},                 // where the unused cell would be
        {200, 300, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ard_page_cell_at(page, g, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(PageViewGeometry, LogoBoxByItsLowerLeftCorner)
{
    const PageViewGeometry g{300, 400, 10, 20, 0.5f, 0.5f};
    // 15 x 12.8 cm at factors 1: 30 x 25 pixels (25.6 cut) above (14, 60).
    PageViewRect r = Ard_page_logo_rect(2, 20, 1, 1, g);
    EXPECT_EQ(r.x, 14);
    EXPECT_EQ(r.y, 35);
    EXPECT_EQ(r.width, 30);
    EXPECT_EQ(r.height, 25);
    r = Ard_page_logo_rect(2, 20, 2, 0.5f, g);
    EXPECT_EQ(r.width, 60);
    EXPECT_EQ(r.height, 12);
    EXPECT_EQ(r.y, 48);
    // A top above the area: from row 0, with its full height.
    r = Ard_page_logo_rect(2, 2, 1, 1, g);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.height, 25);
}

TEST(PageViewGeometry, IconImageSize)
{
    struct Case {
        float w, h;
        bool turned;
        bool made;
        int width, height;
    };
    const Case cases[] = {
        {10.9f, 7.2f, false, true, 8, 7},   // width cut to a multiple of 4
        {10.9f, 7.2f, true, true, 4, 10},   // turned: width from the height
        {12.0f, 5.0f, false, true, 12, 5},
        {3.9f, 50.0f, false, false, 0, 50}, // 0 wide after the cut
        {40.0f, 0.5f, false, false, 40, 0}, // 0 high
    };
    for (const Case &c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(Ard_cell_icon_size(c.w, c.h, c.turned, &w, &h), c.made) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(PageViewGeometry, IconSamplingPlainAndTurnedLeavesItsBackgroundOut)
{
    // 2 x 4 icon, values 10 + 2 row + column.
    std::vector<uint8_t> icon(8);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            icon[r * 2 + c] = static_cast<uint8_t>(10 + 2 * r + c);
    // Plain, same size: a copy.
    EXPECT_EQ(Ard_cell_icon_image(icon.data(), 2, 4, 2, 4, false), icon);
    // Turned a quarter counter-clockwise into 4 x 2: the icon's right
    // column is the top row.
    EXPECT_EQ(Ard_cell_icon_image(icon.data(), 2, 4, 4, 2, true),
              (std::vector<uint8_t>{11, 13, 15, 17, 10, 12, 14, 16}));

    // Halved: the later icon pixel of a pair wins, except the background 1,
    // which is never copied.
    const std::vector<uint8_t> row = {5, 1, 6, 7, 1, 1, 8, 9};
    EXPECT_EQ(Ard_cell_icon_image(row.data(), 8, 1, 4, 1, false), (std::vector<uint8_t>{5, 7, 1, 9}));
    const std::vector<uint8_t> column = {5, 1, 6, 7};   // 1 x 4, turned into 2 x 1
    EXPECT_EQ(Ard_cell_icon_image(column.data(), 1, 4, 2, 1, true), (std::vector<uint8_t>{5, 7}));
    // Enlarged: every icon pixel covers the pixels up to the next one's.
    EXPECT_EQ(Ard_cell_icon_image(row.data(), 8, 1, 16, 1, false),
              (std::vector<uint8_t>{5, 5, 1, 1, 6, 6, 7, 7, 1, 1, 1, 1, 8, 8, 9, 9}));
    // Only a part: the same pixels where they fall in it.
    EXPECT_EQ(Ard_cell_icon_image(row.data(), 8, 1, 16, 1, false, {4, 0, 8, 1}),
              (std::vector<uint8_t>{6, 6, 7, 7, 1, 1, 1, 1}));
}

TEST(PageViewGeometry, AnIconSmallerThanItsCellFillsEveryRowAndColumn)
{
    // 2 x 2 icon: row 0 is 10 11, row 1 is 12 13.
    const std::vector<uint8_t> icon = {10, 11, 12, 13};
    struct Case {
        const char *name;
        int width, height;
        bool turned;
        std::vector<uint8_t> want;
    };
    const Case cases[] = {
        {"twice as large", 4, 4, false, {10, 10, 11, 11, 10, 10, 11, 11, 12, 12, 13, 13, 12, 12, 13, 13}},
        {"uneven steps", 5, 3, false, {10, 10, 11, 11, 11, 12, 12, 13, 13, 13, 12, 12, 13, 13, 13}},
        {"rows stretched", 2, 5, false, {10, 11, 10, 11, 12, 13, 12, 13, 12, 13}},
        {"turned", 3, 5, true, {11, 13, 13, 11, 13, 13, 10, 12, 12, 10, 12, 12, 10, 12, 12}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ard_cell_icon_image(icon.data(), 2, 2, c.width, c.height, c.turned), c.want) << c.name;
    // A large cell: no pixel keeps the fill value.
    const std::vector<uint8_t> big = Ard_cell_icon_image(icon.data(), 2, 2, 300, 217, false);
    EXPECT_EQ(std::count(big.begin(), big.end(), 1), 0);
    const std::vector<uint8_t> turned = Ard_cell_icon_image(icon.data(), 2, 2, 217, 300, true);
    EXPECT_EQ(std::count(turned.begin(), turned.end(), 1), 0);
}

TEST(PageViewGeometry, OnlyThePartOfAnImageInTheViewIsMade)
{
    struct Case {
        int x, y, width, height;
        PageViewRect want;
    };
    const Case cases[] = {
        {10, 20, 40, 30, {0, 0, 40, 30}},                  // inside
        {-15, 280, 40, 30, {15, 0, 25, 20}},               // over the left and bottom edges
        {32767, -32768, 65532, 65535, {0, 32768, 0, 0}},   // a cell far off the paper
        {-32768, -32768, 65532, 65535, {32768, 32768, 300, 300}},
        {300, 0, 40, 30, {0, 0, 0, 0}},                    // right of the area
    };
    for (const Case &c : cases) {
        const PageViewRect r = Ard_visible_part(c.x, c.y, c.width, c.height, 300, 300);
        EXPECT_EQ(r.width, c.want.width) << c.x << "," << c.y;
        EXPECT_EQ(r.height, c.want.height) << c.x << "," << c.y;
        if (c.want.width > 0) {
            EXPECT_EQ(r.x, c.want.x);
            EXPECT_EQ(r.y, c.want.y);
        }
    }
}
