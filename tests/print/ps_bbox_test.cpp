// The EPS bounding box: the two accumulators, the page cell and page
// annotation boxes, the single plot's box in points, the measuring device,
// and EPS files whose box holds what ghostscript finds drawn.
#include "ps_fixture.h"

#include "base/globals.h"

#include <sstream>

using ardeno_test::read_file;

namespace {

PsBox box(int l, int r, int b, int t) { return PsBox{l, r, b, t}; }

bool same(const PsBox &a, const PsBox &b)
{
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
}

std::string str(const PsBox &b)
{
    std::ostringstream o;
    o << b.left << " " << b.bottom << " " << b.right << " " << b.top;
    return o.str();
}

struct HeaderBox {
    int llx, lly, urx, ury;
};

HeaderBox header_box(const std::string &doc)
{
    HeaderBox h{0, 0, 0, 0};
    size_t at = doc.find("%%BoundingBox: ");
    if (at != std::string::npos)
        std::sscanf(doc.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &h.llx, &h.lly, &h.urx, &h.ury);
    return h;
}

}  // namespace

TEST_F(PsTest, PlotBoxWidening)
{
    ps_init_limit();
    psLimit_init(10, 20, 300, 200);
    EXPECT_PRED2(same, ps_bbox_current(), box(10, 300, 20, 200));   // an empty box takes the rectangle
    psLimit_init(0, 30, 250, 400);
    EXPECT_PRED2(same, ps_bbox_current(), box(0, 300, 20, 400));

    // A single plot's box starts empty on its drawing area and may reach
    // beyond it on any side (a title wider than the page) without being
    // taken for empty.
    psLimit_plot(1000, 500);
    EXPECT_PRED2(same, ps_bbox_current(), box(-1, -1, -1, -1));
    psLimit_rect(100, 50, 900, 450);
    psLimit_rect(-100, 420, 1100, 550);
    psLimit_rect(500, -50, 400, 0);   // corners in any order
    EXPECT_PRED2(same, ps_bbox_current(), box(-100, 1100, -50, 550));
    // In points of a 100 x 50 point plot, outwards, with the edge margin.
    EXPECT_PRED2(same, ps_bbox_to_points(ps_bbox_current(), 100, 50), box(-14, 114, -9, 59));

    // The page box is another accumulator: neither disturbs the other.
    psLimit_pageannot(1, 1, 2, 2);
    EXPECT_PRED2(same, ps_bbox_current(), box(-100, 1100, -50, 550));
    psLimit_plot(10, 10);
    EXPECT_EQ(str(ps_bbox_page()), "28 28 56 56");
    ps_init_limit();
    EXPECT_PRED2(same, ps_bbox_page(), box(-1, -1, -1, -1));
}

TEST_F(PsTest, PageCellsAndAnnotations)
{
    struct Case {
        double x, y, w, h;
        int landscape, turned, fit;
        PsBox want;
    } cases[] = {
        {2, 3, 10, 8, 0, 0, 0, box(56, 401, 85, 384)},
        {2, 3, 10, 8, 1, 1, 0, box(56, 401, 85, 384)},
        {2, 3, 10, 8, 0, 0, 1, box(43, 424, 78, 413)},
        {2, 3, 10, 8, 1, 0, 1, box(0, 423, 51, 368)},   // a negative left becomes 0
        {2, 3, 10, 8, 0, 1, 0, box(43, 388, 85, 390)},
        {2.9, 3.99, 10.5, 8.7, 0, 0, 0, box(56, 401, 85, 384)},   // whole centimetres only
    };
    for (const Case &c : cases) {
        ps_init_limit();
        psLimit_pageset(c.x, c.y, c.w, c.h, c.landscape, c.turned, c.fit);
        EXPECT_EQ(str(ps_bbox_page()), str(c.want)) << c.landscape << c.turned << c.fit;
    }

    ps_init_limit();
    psLimit_pageannot(3.7, 3.2, 10, 12);
    EXPECT_EQ(str(ps_bbox_page()), "85 85 283 340");
    ps_init_limit();
    psLimit_pageannot(10, 12, 3.7, 3.2);   // corners right to left
    EXPECT_EQ(str(ps_bbox_page()), "85 85 283 340");

    INCH = 1;
    ps_init_limit();
    psLimit_pageannot(1.9, 2, 4, 5.5);
    INCH = 0;
    EXPECT_EQ(str(ps_bbox_page()), "72 144 288 360");

    // A cell of no size does not divide by zero.
    ps_init_limit();
    psLimit_pageset(1, 1, 0, 5, 0, 0, 1);
    EXPECT_GE(ps_bbox_page().right, ps_bbox_page().left);
}

// A single EPS plot printed from a window of 400 x 300 screen units: the
// 19 cm drawing is 538 points wide, wider than the window's 400 units.
TEST_F(PsTest, SinglePlotBoxHoldsTheDrawing)
{
    for (int rotate : {0, 1}) {
        reset_print_flags();
        EPS = 1;
        ROTATE = rotate;
        ps_init_limit();
        psLimit_plot(400, 300);
        psLimit_rect(0, 0, 400, 300 + 40);   // a title reaching 40 units above the area
        std::string name = rotate ? "turned.eps" : "plot.eps";
        std::string p = render(name, [](DeviceInfo &d) {
            int W = d.area_width, H = d.area_height;
            ps_scale();
            int frame[] = {0, 0, W, 0, W, 0, W, H, W, H, 0, H, 0, H, 0, 0};
            d.seg(d.user, 4, frame, 3, 0, 0, 3, 0);
            d.dot(d.user, 0, 0, 2, 14, 0, 3);
            d.dot(d.user, W, H, 2, 14, 0, 3);
            int title[] = {W / 4, -800, 3 * W / 4, -800};   // above the drawing area
            d.seg(d.user, 1, title, 2, 2, 0, 6, 0);
        });
        std::string doc = read_file(p);
        HeaderBox h = header_box(doc);
        auto found = ardeno_test::gs_bbox(p);
        ASSERT_TRUE(found) << name;
        EXPECT_LE(h.llx, found->llx) << name;
        EXPECT_LE(h.lly, found->lly) << name;
        EXPECT_GE(h.urx, found->urx) << name;
        EXPECT_GE(h.ury, found->ury) << name;
        // Not much larger than the drawing either.
        EXPECT_LT(h.urx - h.llx, (found->urx - found->llx) * 1.3) << name;
        if (rotate) {
            EXPECT_NE(doc.find("% Scaling information\n%\n   90 ro\n 0 "), std::string::npos);
        }
    }
}

TEST_F(PsTest, SinglePlotWithoutAGivenBoxTakesTheDrawingArea)
{
    EPS = 1;
    ps_init_limit();
    std::string p = render("nobox.eps", [](DeviceInfo &d) {
        ps_scale();
        int diagonal[] = {0, 0, d.area_width, d.area_height};
        d.seg(d.user, 1, diagonal, 1, 2, 0, 3, 0);
    });
    HeaderBox h = header_box(read_file(p));
    auto found = ardeno_test::gs_bbox(p);
    ASSERT_TRUE(found);
    EXPECT_LE(h.llx, found->llx);
    EXPECT_LE(h.lly, found->lly);
    EXPECT_GE(h.urx, found->urx);
    EXPECT_GE(h.ury, found->ury);
    EXPECT_GE(h.urx, 538);
    EXPECT_GE(h.ury, 425);
}
