// The surface view's and the stretch dialog's arithmetic without display:
// the line drawer, the composed picture and its labels, overlay geometry
// under deep zoom, zoom and tracking, the stretch histogram and the Apply
// rules.
#include "view3d/surface_view_logic.h"

#include "draw/graph.h"
#include "model/surface_sets.h"
#include "model/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cast comes before the product, so the size is computed as size_t and not as int.
std::vector<uint16_t> blank(int w, int h) { return std::vector<uint16_t>(static_cast<size_t>(w) * h, 0); }

std::vector<std::pair<int, int>> set_pixels(const std::vector<uint16_t> &img, int w)
{
    // The pixels come out row by row, from left to right, and the expected lists below must have
    // the same order. Level 0 is the background, so a line drawn with colour 0 would not show up.
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < img.size(); ++i)
        if (img[i])
            out.emplace_back(static_cast<int>(i % w), static_cast<int>(i / w));
    return out;
}

// A set of `points` points on a grid of columns x columns, holding the
// one triangle tri.
SurfaceData triangle_set(int columns, int points, float *x, float *y, int32_t *tri)
{
    // The zeroed set has no outline and no exclusion table. The coordinate and triangle arrays are
    // only pointed to, so they must outlive the set.
    SurfaceData set{};
    set.columns = set.lines = columns;
    set.point_count = points;
    set.x = x;
    set.y = y;
    set.triangles = tri;
    set.triangle_count = 1;
    return set;
}

SurfaceView whole_view()
{
    // Shows the unit square from origin 0, beside a strip of 100 pixels. units_x and units_y stay
    // 0, so tests that turn pixels back into coordinates set them first.
    SurfaceView v{};
    v.margin = 100;
    v.extent_x = v.extent_y = 1;
    return v;
}

}  // namespace

TEST(LineDrawer, StraightLinesLeaveOutTheirFarEnd)
{
    const int w = 12, h = 12;
    auto img = blank(w, h);
    // The far end (3, 9) is left out.
    bytvec_short(3, 5, 3, 9, img.data(), w, h, 7, 0, 0);
    EXPECT_EQ(set_pixels(img, w), (std::vector<std::pair<int, int>>{{3, 5}, {3, 6}, {3, 7}, {3, 8}}));

    img = blank(w, h);
    // The end left out is the right one, column 6, even though it is given first.
    bytvec_short(6, 2, 2, 2, img.data(), w, h, 7, 0, 0);   // drawn from the left end
    EXPECT_EQ(set_pixels(img, w), (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));

    img = blank(w, h);
    // A line without length still sets its one pixel, although longer straight lines lose an end.
    bytvec_short(4, 4, 4, 4, img.data(), w, h, 7, 0, 0);
    EXPECT_EQ(set_pixels(img, w), (std::vector<std::pair<int, int>>{{4, 4}}));
}

TEST(LineDrawer, SlopedLinesAreConnectedAndIncludeBothEnds)
{
    const int w = 40, h = 40;
    const struct {
        // The cases are a shallow line, a steep one running upward, one given from right to left,
        // and the full diagonal.
        int x1, y1, x2, y2;
    } cases[] = {{1, 1, 30, 6}, {2, 30, 5, 1}, {30, 3, 2, 20}, {0, 0, 39, 39}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        auto img = blank(w, h);
        bytvec_short(c.x1, c.y1, c.x2, c.y2, img.data(), w, h, 9, 0, 0);
        EXPECT_EQ(img[c.y1 * w + c.x1], 9);
        EXPECT_EQ(img[c.y2 * w + c.x2], 9);
        // Every column and every row between the ends holds a pixel.
        for (int x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x) {
            // Checking columns and rows catches a drawer that steps along the wrong axis: the line
            // from (2, 30) to (5, 1) covers only 4 columns but 30 rows, so one pixel per column
            // would leave gaps.
            bool any = false;
            for (int y = 0; y < h; ++y)
                any = any || img[y * w + x];
            EXPECT_TRUE(any) << "column " << x;
        }
        for (int y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y) {
            bool any = false;
            for (int x = 0; x < w; ++x)
                any = any || img[y * w + x];
            EXPECT_TRUE(any) << "row " << y;
        }
    }
}

TEST(LineDrawer, ClampsEndsAndDrawsTheSecondColourToTheRight)
{
    const int w = 10, h = 8;
    auto img = blank(w, h);
    // The ends are clamped to columns 0 and 9 first, and then the far end is left out as usual, so
    // column 9 stays empty.
    bytvec_short(-50, 3, 500, 3, img.data(), w, h, 5, 0, 0);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(img[3 * w + x], x < w - 1 ? 5 : 0) << x;

    img = blank(w, h);
    // Rows -3 and 100 are clamped to 0 and 7, and row 7 is the end left out. The second colour
    // lies one column to the right of the first.
    bytvec_short(2, -3, 2, 100, img.data(), w, h, 5, 6, 1);
    for (int y = 0; y < h - 1; ++y) {
        EXPECT_EQ(img[y * w + 2], 5);
        EXPECT_EQ(img[y * w + 3], 6);
    }
    img = blank(w, h);
    // In the last column a right neighbour would have index 1 * 10 + 10 = 20, which is the first
    // pixel of row 2, so the second colour must be dropped.
    bytvec_short(w - 1, 1, w - 1, 1, img.data(), w, h, 5, 6, 1);   // no right neighbour
    EXPECT_EQ(set_pixels(img, w), (std::vector<std::pair<int, int>>{{w - 1, 1}}));
}

TEST(ViewPicture, ColourBarHistogramBarsAndImage)
{
    // The picture is the 30 pixel wide image followed by the 100 pixel strip, so the strip begins
    // at column W.
    const int width = 130, height = 120, margin = 100, W = 30, H = height;
    std::vector<uint16_t> image(static_cast<size_t>(W) * H, 42);
    int hist[256] = {};
    hist[0] = 10;
    // The bar K rows above the bottom shows level K * 255 / H, so the count for K = 60 has to sit
    // at level 127.
    hist[255 * 60 / H] = 5;   // half of the largest count
    std::vector<uint16_t> pic;
    Ard_view_compose(image.data(), width, height, margin, hist, &pic);
    ASSERT_EQ(pic.size(), static_cast<size_t>(width) * height);
    // Reads pic by reference, so it also serves the second picture composed below.
    auto at = [&](int x, int y) { return pic[static_cast<size_t>(y) * width + x]; };
    EXPECT_EQ(at(0, 0), 42);
    EXPECT_EQ(at(W - 1, H - 1), 42);
    // 256 is the empty strip and 257 the bars. Both lie above the levels 0..255, which is why the
    // pixels need 16 bits.
    EXPECT_EQ(at(W, 0), 256);
    for (int K = 0; K < H; ++K)
        for (int c = width - 15; c < width; ++c)
            ASSERT_EQ(at(c, H - 1 - K), K * 255 / H) << K;
    // Bars: 80 columns for the largest count, ending at width - 16.
    EXPECT_EQ(at(width - 16, H - 1), 257);
    EXPECT_EQ(at(width - 96, H - 1), 257);
    EXPECT_EQ(at(width - 97, H - 1), 256);
    // Half of the largest count gives 40 columns, so the bar runs from width - 56 to width - 16.
    EXPECT_EQ(at(width - 56, H - 1 - 60), 257);
    EXPECT_EQ(at(width - 57, H - 1 - 60), 256);
    // An empty level: one pixel at width - 16.
    EXPECT_EQ(at(width - 16, 0), 257);
    EXPECT_EQ(at(width - 17, 0), 256);

    // With all counts zero there is no largest count to divide by; each row must still get its
    // single pixel.
    int none[256] = {};
    Ard_view_compose(image.data(), width, height, margin, none, &pic);
    for (int y = 0; y < H; ++y) {
        EXPECT_EQ(at(width - 16, y), 257);
        EXPECT_EQ(at(width - 17, y), 256);
    }
}

TEST(ViewPicture, ValueLabelsStayInsideTheStripAndAFlatSetHasNone)
{
    SurfaceData set{};
    ContourSet shown{};
    set.zmin = 0;
    set.zmax = 100;
    shown.zmin = 0;
    shown.zmax = 100;
    ViewLabel labels[11];
    const int H = 200;
    const int n = Ard_view_labels(0, 100, set, shown, H, labels);
    ASSERT_GT(n, 5);
    for (int i = 0; i < n; ++i) {
        // Labels too close to the top edge are left out, so the text stays inside the strip.
        EXPECT_GT(labels[i].y, 10);
        EXPECT_LT(labels[i].y, H);
    }
    EXPECT_STREQ(labels[0].text, "0");   // "%.0f" for a high value of 100
    EXPECT_EQ(labels[0].y, H - 1);

    // Displayed range 0..1 over data 0..100: the labels follow the display.
    shown.zmax = 1;
    ASSERT_GT(Ard_view_labels(0, 100, set, shown, H, labels), 0);
    // The number of decimals follows the displayed high value, now 1, and not the data's 100.
    EXPECT_STREQ(labels[0].text, "0.000");

    // A flat set, a flat displayed range, lo = hi: no labels, no division by zero.
    set.zmax = 0;
    EXPECT_EQ(Ard_view_labels(0, 100, set, shown, H, labels), 0);
    // Each limit is restored before the next one is spoiled, so each zero has a single cause.
    set.zmax = 100;
    EXPECT_EQ(Ard_view_labels(5, 5, set, shown, H, labels), 0);
    shown.zmax = shown.zmin;
    EXPECT_EQ(Ard_view_labels(0, 100, set, shown, H, labels), 0);
    shown.zmax = 1;
    EXPECT_EQ(Ard_view_labels(0, NAN, set, shown, H, labels), 0);
}

TEST(ViewPicture, LabelFormatsFollowTheHighValue)
{
    // The size of the high value, without its sign, sets the decimals: none from 100, one from 10,
    // two from 2, three below that. So -250 is treated like 250, and 1.99 already gets three.
    const struct {
        double high;
        const char *text;
    } cases[] = {{100, "3"}, {-250, "3"}, {10, "3.1"}, {99.9, "3.1"}, {2, "3.14"}, {9.99, "3.14"}, {1.99, "3.142"},
                 {0, "3.142"}};
    for (const auto &c : cases) {
        char buf[32];
        Ard_scale_label_text(3.14159, c.high, buf, sizeof buf);
        EXPECT_STREQ(buf, c.text) << c.high;
    }
}

TEST(Overlays, PointsAndWidthsFollowTheView)
{
    SurfaceView v = whole_view();
    double px, py;
    Ard_view_point(v, 200, 100, 0.5, 0.5, &px, &py);
    EXPECT_EQ(px, 99);   // (int)(0.5 * 200 - 0.5)
    EXPECT_EQ(py, 49);
    // y grows upward in the data and downward on the screen, so y = 1 lands in row 0.
    Ard_view_point(v, 200, 100, 0, 1, &px, &py);
    EXPECT_EQ(px, 0);    // -0.5 truncated toward zero
    EXPECT_EQ(py, 0);

    float x[4] = {0.1f, 0.9f, 0.5f, 0.5f}, y[4] = {0.1f, 0.1f, 0.9f, 0.5f};
    int32_t tri[3] = {0, 1, 2};
    // The fourth point belongs to no triangle but must still be drawn as a point.
    SurfaceData set = triangle_set(10, 4, x, y, tri);
    ViewOverlay o;
    Ard_view_overlays(4, set, v, 200, 100, &o);
    EXPECT_EQ(o.thin, 2);   // 3 x 10 <= 100 pixels per unit
    EXPECT_EQ(o.wide, 2);   // 10 x 10 is not above 100 pixels per unit
    EXPECT_EQ(o.triangles.size(), 3u);
    EXPECT_EQ(o.points.size(), 4u);
    // A point is kept as a position and a size, not as two ends: x1 is its column 99 less 1, and
    // x2 is the size 2.
    EXPECT_EQ(o.points[3].x1, 99 - 1);
    EXPECT_EQ(o.points[3].x2, 2);

    set.columns = 70;   // 3 x 70 > 200 pixels per unit
    Ard_view_overlays(3, set, v, 200, 100, &o);
    EXPECT_EQ(o.thin, 1);
    EXPECT_EQ(o.wide, 1);
    EXPECT_TRUE(o.triangles.empty());
}

TEST(Overlays, ATriangleWithOneCornerInsideIsDrawnClipped)
{
    // Corner 0 is in the middle of the view; the other two lie far to the right and far below it.
    float x[3] = {0.5f, 40.f, 0.5f}, y[3] = {0.5f, 0.5f, -30.f};
    int32_t tri[3] = {0, 1, 2};
    uint8_t excluded[1] = {0};
    SurfaceData set = triangle_set(2, 3, x, y, tri);
    set.excluded = excluded;
    SurfaceView v = whole_view();
    ViewOverlay o;
    Ard_view_overlays(1, set, v, 100, 100, &o);
    // The two edges from the inside corner, clipped; the far edge passes
    // outside the picture.
    ASSERT_EQ(o.triangles.size(), 2u);
    for (const auto &s : o.triangles)
        for (int c : {s.x1, s.y1, s.x2, s.y2}) {
            // Clipped ends may lie one pixel outside the picture, at -1 or 100.
            EXPECT_GE(c, -1);
            EXPECT_LE(c, 100);
        }
    // Triangle 0 is marked by the highest bit of the first byte.
    excluded[0] = 0x80;   // triangle 0 excluded
    // The same overlay is filled again, so the empty list also shows that the two old segments are
    // gone.
    Ard_view_overlays(1, set, v, 100, 100, &o);
    EXPECT_TRUE(o.triangles.empty());
    // No corner inside: not drawn.
    excluded[0] = 0;
    // Moves the only inside corner out to the right. The exclusion is lifted first, so the missing
    // triangle is due to its corners alone.
    x[0] = 5;
    Ard_view_overlays(1, set, v, 100, 100, &o);
    EXPECT_TRUE(o.triangles.empty());
}

TEST(Overlays, RegionLoopsBreakAtTheirPenUps)
{
    // The pairs at index 3 and 6 are pen-ups. The first loop has three points but gives only two
    // segments, because a loop is not closed unless its first point is repeated.
    float ox[] = {0.1f, 0.9f, 0.9f, -8421, 0.2f, 0.3f, -8421, 0.5f, 0.6f};
    float oy[] = {0.1f, 0.1f, 0.9f, -8421, 0.2f, 0.3f, -8421, 0.5f, 0.6f};
    SurfaceData set{};
    set.columns = set.lines = 2;
    set.outline_x = ox;
    set.outline_y = oy;
    set.outline_count = 9;
    SurfaceView v = whole_view();
    ViewOverlay o;
    Ard_view_overlays(2, set, v, 100, 100, &o);
    // 0-1, 1-2, then 4-5, then 7-8: no segment reaches a pen-up pair.
    ASSERT_EQ(o.region.size(), 4u);
    for (const auto &s : o.region)
        for (int c : {s.x1, s.y1, s.x2, s.y2}) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, 100);
        }
}

TEST(Overlays, DeepZoomKeepsSegmentsInsideThePicture)
{
    // Ten zooms into a corner: the view shrinks a thousand-fold and more.
    SurfaceView v = whole_view();
    const int W = 300, H = 300;
    // The zoom turns its pixel box into coordinates with these units, so they must match the
    // extent before the first call.
    v.units_x = v.extent_x / W;
    v.units_y = v.extent_y / H;
    // A box from 0 to 60 covers 61 of 300 pixels, so each step multiplies the extent by about
    // 0.203; ten steps leave about 1.2e-7. This needs the zoom to renew the units each time.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Ard_view_zoom(v, 0, 0, 60, 60, W, H));
    EXPECT_LT(v.extent_x, 1e-6);
    float x[3] = {0.f, 1.f, 0.f}, y[3] = {1.f, 1.f, 0.f};
    int32_t tri[3] = {0, 1, 2};
    // The outline starts and ends in the corner zoomed into. Its far points lie about 2.5e9 pixels
    // away, more than an int can hold, so segments must be clipped before they become whole
    // pixels.
    float ox[] = {0.f, 1.f, 0.f, 0.f};
    float oy[] = {1.f, 0.f, 0.f, 1.f};
    SurfaceData set = triangle_set(2, 3, x, y, tri);
    set.outline_x = ox;
    set.outline_y = oy;
    set.outline_count = 4;
    ViewOverlay o;
    Ard_view_overlays(4, set, v, W, H, &o);
    EXPECT_FALSE(o.triangles.empty());
    EXPECT_FALSE(o.region.empty());
    EXPECT_EQ(o.points.size(), 1u);   // the corner point only
    // The points are left out here because their second pair holds a size and not a position.
    for (const auto *list : {&o.triangles, &o.region})
        for (const auto &s : *list)
            for (int c : {s.x1, s.y1, s.x2, s.y2}) {
                EXPECT_GE(c, -1);
                EXPECT_LE(c, W);
            }
}

TEST(Zoom, BoxGivesOriginAndExtent)
{
    SurfaceView v = whole_view();
    const int W = 200, H = 100;
    v.units_x = 1.f / W;
    v.units_y = 1.f / H;
    // Both edges of the box belong to it: columns 50 to 149 make 100 pixels.
    ASSERT_TRUE(Ard_view_zoom(v, 50, 20, 149, 21, W, H));
    EXPECT_FLOAT_EQ(v.origin_x, 50.f / W);
    EXPECT_FLOAT_EQ(v.origin_y, 20.f / H);
    EXPECT_FLOAT_EQ(v.extent_x, 100.f / W);
    EXPECT_FLOAT_EQ(v.extent_y, 2.f / H);   // a box two pixels high shows two rows

    // A refused zoom must leave the view unchanged down to the last byte.
    const SurfaceView before = v;
    EXPECT_FALSE(Ard_view_zoom(v, 500, 10, 900, 50, W, H));   // one pixel wide after clamping
    // A box of a single row is refused, just as one of a single column is.
    EXPECT_FALSE(Ard_view_zoom(v, 10, 5, 20, 5, W, H));
    EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);

    Ard_view_rescale(v);
    EXPECT_EQ(v.origin_x, 0);
    EXPECT_EQ(v.extent_x, 1);
    // A negative extent stands for a reversed axis. Rescaling keeps the direction, so the full
    // view then starts at 1 and runs by -1.
    v.extent_y = -0.5f;
    Ard_view_rescale(v);
    EXPECT_EQ(v.origin_y, 1);
    EXPECT_EQ(v.extent_y, -1);
}

TEST(Tracking, ValueTextAndItsLimits)
{
    SurfaceView v = whole_view();
    // The units match the 10 by 5 image below, so one pixel is a tenth of the width and a fifth of
    // the height.
    v.units_x = 1.f / 10;
    v.units_y = 1.f / 5;
    ContourSet shown{};
    shown.xmin = 0;
    shown.xmax = 100;
    shown.ymin = 0;
    shown.ymax = 50;
    std::vector<float> values(50);
    for (int i = 0; i < 50; ++i)
        values[i] = static_cast<float>(i) * 0.5f;
    SurfaceViewImage img{values.data(), 10, 5};
    char buf[96];
    // Pixel (3, 2) gives x = 3/10 of 100 = 30, y = (1 - 2/5) of 50 = 30, and the value at index 2
    // * 10 + 3 = 23, which is 11.5.
    ASSERT_TRUE(Ard_track_text(v, shown, img, 3, 2, buf, sizeof buf));
    EXPECT_STREQ(buf, "x=  30  y =  30  z= 11.5");
    EXPECT_FALSE(Ard_track_text(v, shown, img, 10, 0, buf, sizeof buf));   // over the strip
    EXPECT_FALSE(Ard_track_text(v, shown, img, 0, 5, buf, sizeof buf));
    EXPECT_FALSE(Ard_track_text(v, shown, img, -1, 0, buf, sizeof buf));
    // An image whose values are gone keeps its size, so the null pointer itself has to be checked.
    SurfaceViewImage dropped{nullptr, 10, 5};
    EXPECT_FALSE(Ard_track_text(v, shown, dropped, 1, 1, buf, sizeof buf));
    // Never negative; huge limits do not overflow.
    shown.xmin = -1000;
    shown.ymax = -1000;
    ASSERT_TRUE(Ard_track_text(v, shown, img, 0, 0, buf, sizeof buf));
    EXPECT_EQ(std::string(buf).substr(0, 16), "x=   0  y =   0 ");
    // At column 9 the coordinate is about 2.7e38, far beyond an int, and must still give a text.
    shown.xmax = 3e38f;
    EXPECT_TRUE(Ard_track_text(v, shown, img, 9, 4, buf, sizeof buf));

    // One pixel along both axes does not count as a move; two pixels along one axis do.
    EXPECT_FALSE(Ard_track_moved(10, 10, 11, 11));
    EXPECT_TRUE(Ard_track_moved(10, 10, 12, 10));
    EXPECT_TRUE(Ard_track_moved(-100, -100, 0, 0));

    // The shell may be up to 4 pixels wider than the picture's 300, and 40 to 59 pixels higher.
    EXPECT_TRUE(Ard_view_shell_fits(300, 340, 300, 300));
    EXPECT_TRUE(Ard_view_shell_fits(304, 359, 300, 300));
    EXPECT_FALSE(Ard_view_shell_fits(305, 340, 300, 300));
    EXPECT_FALSE(Ard_view_shell_fits(300, 360, 300, 300));
}

TEST(StretchHistogram, RampBarsAndAxis)
{
    const int W = 40, H = 20;
    // Values 0..100: 0 sits in bin 0 and is not counted.
    std::vector<float> values = {0, 0, 0, 50, 50, 100, -8421};
    StretchHistogram h;
    Ard_stretch_histogram(values.data(), static_cast<int64_t>(values.size()), 0, 100, 10, 200, W, H, &h);
    ASSERT_EQ(h.levels.size(), static_cast<size_t>(W * H));
    EXPECT_EQ(h.low, 0);
    EXPECT_EQ(h.high, 100);
    EXPECT_DOUBLE_EQ(h.per_row, 5);
    // The ramp runs from the last level at the top toward the first at the bottom. The lowest row
    // gives 200 - 19 * 9.5 = 19.5, cut to 19, so level 10 itself is not reached.
    for (int i = 0; i < H; ++i)
        EXPECT_EQ(h.levels[static_cast<size_t>(i) * W + W - 1],
                  static_cast<int>(200.f - static_cast<float>(i) * 190.f / static_cast<float>(H)));
    auto at = [&](int x, int y) { return h.levels[static_cast<size_t>(y) * W + x]; };
    // Bin 10 (value 50) holds the largest count: a bar over the whole width.
    EXPECT_EQ(at(0, H - 1 - 10), 257);
    EXPECT_EQ(at(W - 17, H - 1 - 10), 257);
    EXPECT_NE(at(W - 15, H - 1 - 10), 257);   // right of W - 16: pure ramp
    // Bin 0 is never counted: its bar is one pixel at W - 16.
    EXPECT_NE(at(W - 17, H - 1), 257);
    EXPECT_EQ(at(W - 16, H - 1), 257);
    // Bin 20 = H is outside: value 100 is not counted either.
    EXPECT_EQ(at(W - 16, 0), 257);
    EXPECT_NE(at(W - 17, 0), 257);

    // A flat surface: axis 0..255.
    Ard_stretch_histogram(values.data(), 3, 7, 7, 0, 255, W, H, &h);
    EXPECT_EQ(h.low, 0);
    EXPECT_EQ(h.high, 255);
    // No count at all: no bars.
    for (int y = 0; y < H; ++y)
        EXPECT_NE(at(W - 16, y), 257);

    // Labels run in tenths of the axis, so number 10 carries the high end. Its row, 19 - 20 = -1,
    // lies just above the picture.
    EXPECT_DOUBLE_EQ(Ard_stretch_label_value(h, 10), 255);
    EXPECT_EQ(Ard_stretch_label_row(H, 0), H - 1);
    EXPECT_EQ(Ard_stretch_label_row(H, 10), -1);
    // Bars end at column W - 16, which would be -6 here, so only the ramp can be drawn.
    Ard_stretch_histogram(values.data(), 3, 0, 1, 0, 255, 10, H, &h);   // too narrow for bars
    EXPECT_EQ(h.levels.size(), static_cast<size_t>(10 * H));
}

namespace {

// The texts typed into the fields and the limits and levels the window should then hold. Equal
// wanted limits mean that the fields read dynamical afterwards.
struct StretchCase {
    const char *min, *max, *lut_low, *lut_high;
    float want_min, want_max;
    int want_first, want_last;
};

}  // namespace

TEST(StretchApply, ValueAndLevelRules)
{
    // A single dynamical limit is filled from the mapping, -3 or 97; reversed or unreadable limits
    // make both -8421. Levels out of range return to their own default and are not clamped: 300
    // and -5 give 0 and 255, where clamping would give 255 and 0.
    const StretchCase cases[] = {
        {"dynamical", "dynamical", "0", "255", -8421, -8421, 0, 255},
        {"5", "5", "0", "255", 5, 5, 0, 255},
        {"dynamical", "20", "0", "255", -3, 20, 0, 255},
        {"10", "dynamical", "0", "255", 10, 97, 0, 255},
        {"30", "20", "0", "255", -8421, -8421, 0, 255},
        {"nan", "inf", "0", "255", -8421, -8421, 0, 255},
        {"10", "20", "300", "-5", 10, 20, 0, 255},
        {"10", "20", "200", "100", 10, 20, 40, 60},   // refused: the old levels stay
        {"10", "20", "100", "200", 10, 20, 100, 200},
        {"10", "20", "x", "y", 10, 20, 0, 255},
    };
    ComputedSurface computed{};
    computed.mapped_low = 1;
    computed.mapped_high = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.lut_low << " " << c.lut_high);
        // A new window for each case keeps the old levels 40 and 60 in place for the case that is
        // refused.
        auto g = std::make_unique<GraphWindow>();
        g->mapping.zmin = -3;
        g->mapping.zmax = 97;
        g->stretch_first = 40;
        g->stretch_last = 60;
        const StretchTexts t =
            Ard_stretch_apply(*g, computed, StretchInput{c.min, c.max, c.lut_low, c.lut_high, "1", "2"});
        EXPECT_EQ(g->stretch_min, c.want_min);
        EXPECT_EQ(g->stretch_max, c.want_max);
        EXPECT_EQ(g->stretch_first, c.want_first);
        EXPECT_EQ(g->stretch_last, c.want_last);
        EXPECT_EQ(t.lut_low, std::to_string(c.want_first));
        EXPECT_EQ(t.lut_high, std::to_string(c.want_last));
        // Dynamical limits show the computed range, here 1, in the data fields; with limits of its
        // own, the window shows those in both places.
        if (c.want_min == c.want_max) {
            EXPECT_EQ(t.min, "dynamical");
            EXPECT_EQ(t.data_min, "1");
        } else {
            EXPECT_EQ(t.min, t.data_min);
        }
        EXPECT_FALSE(t.bar_placed);
        EXPECT_EQ(g->bar.first_color, 0);   // an unplaced bar keeps its levels
        EXPECT_EQ(g->bar.last_color, 0);
    }
}

TEST(StretchApply, PlacedBarLevelsAndLongFields)
{
    auto g = std::make_unique<GraphWindow>();
    // Different x1 and x2 make the bar count as placed, so its level fields take effect.
    g->bar.x1 = 0.1f;
    g->bar.x2 = 0.2f;
    ComputedSurface computed{};
    // Reversed bar levels return to 0 and 255, unlike the reversed stretch levels above, which
    // leave the old ones in place.
    Ard_stretch_apply(*g, computed, StretchInput{"", "", "", "", "30", "20"});
    EXPECT_EQ(g->bar.first_color, 0);
    EXPECT_EQ(g->bar.last_color, 255);
    const StretchTexts t = Ard_stretch_apply(*g, computed, StretchInput{"", "", "", "", "30", "220"});
    EXPECT_EQ(g->bar.first_color, 30);
    EXPECT_EQ(g->bar.last_color, 220);
    EXPECT_TRUE(t.bar_placed);
    EXPECT_EQ(t.bar_low, "30");
    EXPECT_EQ(t.bar_high, "220");

    // A number of 102400 digits is too large for a double. It must not overrun a buffer, and no
    // infinity may reach the window.
    const std::string big(100 * 1024, '9');
    Ard_stretch_apply(*g, computed, StretchInput{big.c_str(), big.c_str(), big.c_str(), big.c_str(), big.c_str(),
                                                 big.c_str()});
    EXPECT_TRUE(std::isfinite(g->stretch_min));
    EXPECT_EQ(g->stretch_first, 0);
    EXPECT_EQ(g->stretch_last, 255);
    EXPECT_EQ(Ard_stretch_read_value("-inf"), -8421.0);
    // Reading stops at the first character that is not part of the number and keeps what came
    // before it.
    EXPECT_EQ(Ard_stretch_read_value("12abc"), 12.0);
}

TEST(StretchApply, CutOffLineGivesMinBelowMax)
{
    StretchHistogram h;
    h.low = 0;
    h.high = 100;
    h.per_row = 1;
    double min, max;
    // Rows count from the top, so the lower end of the line gives the smaller value: 100 - 70 = 30
    // and 100 - 20 = 80, at one unit per row.
    Ard_stretch_cutoff(h, 100, 20, 70, &min, &max);   // dragged down from row 20 to row 70
    EXPECT_EQ(min, 30);
    EXPECT_EQ(max, 80);
}

TEST(StretchTexts, FieldsFollowTheWindow)
{
    auto g = std::make_unique<GraphWindow>();
    ComputedSurface computed{};
    computed.mapped_low = -2.5f;
    computed.mapped_high = 7;
    // No limits are set yet, so the data fields show the mapped range and the limits read
    // dynamical.
    StretchTexts t = Ard_stretch_texts(*g, computed);
    EXPECT_EQ(t.data_min, "-2.5");
    EXPECT_EQ(t.data_max, "7");
    EXPECT_EQ(t.min, "dynamical");
    EXPECT_EQ(t.max, "dynamical");
    EXPECT_EQ(t.lut_low, "0");
    EXPECT_EQ(t.lut_high, "255");
    g->stretch_min = 1;
    g->stretch_max = 2.5f;
    g->stretch_first = 10;
    g->stretch_last = 20;
    // Once the limits differ, the data fields follow them, and the mapped high of 7 is no longer
    // shown.
    t = Ard_stretch_texts(*g, computed);
    EXPECT_EQ(t.min, "1");
    EXPECT_EQ(t.data_max, "2.5");
    EXPECT_EQ(t.lut_high, "20");
}
