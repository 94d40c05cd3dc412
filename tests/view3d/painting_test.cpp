// The 3-D surface picture: the adding switches, fill lines, the faces in
// every drawing order, hole filling, the hardcopy size and basic colours,
// and the grid and face curves it leaves in the window.
#include "draw/engine_fixture.h"

#include "base/hooks.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "model/view3d_projection.h"
#include "view3d/image3d.h"
#include "view3d/raster.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Marks an undefined point in the value grid. The source arrays use the positive 8421 for a pixel
// that no point has painted.
constexpr float U = -8421.0f;

// Holds the height grid, its colour levels and the painted pixels, all W by H and stored row by
// row. Every point has level 40 unless a test says otherwise, so counting 40 counts surface
// pixels.
struct Picture {
    int W, H;
    std::vector<float> values;
    std::vector<uint16_t> levels;
    std::vector<uint16_t> image;

    Picture(int w, int h, float fill = U, uint16_t level = 40)
        : W(w), H(h), values(size_t(w) * h, fill), levels(size_t(w) * h, level), image(size_t(w) * h)
    {
    }
    float &at(int row, int col) { return values[size_t(row) * W + col]; }
    uint16_t pixel(int row, int col) const { return image[size_t(row) * W + col]; }
    long count(uint16_t value) const { return std::count(image.begin(), image.end(), value); }
    // The image size has to be in the view before the projection is computed, and both before
    // painting. They stay in v, so a test can project points with the same view afterwards. A null
    // target paints a preview, which leaves no curves in the window.
    void paint(View3D &v, double lo, double hi, LocalWindow *target = nullptr, int window = 1)
    {
        v.image_width = W;
        v.image_height = H;
        proj_persp3D(v.right_left, v.up_down, &v);
        compute_image3D(target, window, values.data(), levels.data(), image.data(), W, H, lo, hi, &v);
    }
};

// Builds a view with the given switches on and shift and ground at 0. The drawing order is derived
// from the angles here, so it belongs to these angles only.
View3D view(double ud, double rl, std::initializer_list<int> adding)
{
    View3D v{};
    v.up_down = static_cast<float>(ud);
    v.right_left = static_cast<float>(rl);
    v.order = order_from_angles3D(v.up_down, v.right_left);
    v.stretch = 2.0f;
    v.grid_size = 20;
    v.grid_thickness = 2;
    v.grid_color = 0;
    for (int a : adding)
        v.adding[a] = 1;
    return v;
}

// Indices into View3D::adding; a plain enum, so that they convert to int in the lists given to
// view().
enum { TOP = 0, BOTTOM = 1, GRID = 2, SURFACE = 3, TOPCURVE = 4, BOTTOMCURVE = 5 };

// HARDCOPY and the computed surface are global, so they are reset before the base fixture is torn
// down and the next test starts on the screen settings.
class Paint3DTest : public EngineTest {
protected:
    void TearDown() override
    {
        clear_RealComputedSurface(1);
        HARDCOPY = 0;
        EngineTest::TearDown();
    }
    static int curves_of_type(int window, int type)
    {
        int n = 0;
        // Each slot adds 1 when it exists and has the asked type, and 0 otherwise.
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            n += GRAPH[window].exist[c] && GRAPH[window].curve_type[c] == type;
        return n;
    }
};

TEST_F(Paint3DTest, SurfaceSwitchedOnWhenNothingElseIsAsked)
{
    // The faces alone do not count as a request for something else: Surface is still switched on
    // beside them. Grid or either face curve leaves it off.
    const struct {
        std::initializer_list<int> given;
        int surface;
    } cases[] = {{{}, 1}, {{TOP}, 1}, {{TOP, BOTTOM}, 1}, {{GRID}, 0}, {{TOPCURVE}, 0}, {{BOTTOMCURVE}, 0}};
    for (const auto &c : cases) {
        Picture p(20, 20, 1.0f);
        View3D v = view(30, 30, c.given);
        p.paint(v, 0, 2);
        // The switch is read from the caller's view, as painting writes its decision back there.
        EXPECT_EQ(v.adding[SURFACE], c.surface);
    }
}

TEST_F(Paint3DTest, FillLinesRunFromTheHeightToTheGround)
{
    // One defined point; heights over 0..2 at stretch 2 are value - 1.
    auto single = [](float value, float ground) {
        auto p = std::make_unique<Picture>(40, 40);
        // Row and column 20 of 40 are the centre of the grid, x = y = 0, because 20 / 20 - 1 = 0.
        p->at(20, 20) = value;
        View3D v = view(30, 30, {SURFACE});
        // The ground is given in the units of the values, so 0 lies at height -1 and 2 at height
        // +1.
        v.ground = ground;
        p->paint(v, 0, 2);
        return p;
    };
    // Finds the first and last row holding the colour. Without such a pixel, first stays at H and
    // last at -1.
    auto rows_of = [](const Picture &p, uint16_t colour, int *first, int *last) {
        *first = p.H, *last = -1;
        for (int r = 0; r < p.H; ++r)
            for (int c = 0; c < p.W; ++c)
                if (p.pixel(r, c) == colour) {
                    *first = std::min(*first, r);
                    *last = std::max(*last, r);
                }
    };
    // Height exactly 0: the point alone.
    EXPECT_EQ(single(1.0f, 0.0f)->count(40), 1);
    // Above the ground: down to it. Below it: up to it.
    int top_row, bottom_row, first, last;
    // This view serves only to project the expected rows; it needs the same angles and image size
    // as the painted ones.
    View3D v = view(30, 30, {});
    v.image_width = v.image_height = 40;
    proj_persp3D(30, 30, &v);
    int c;
    proj_trd(0, 0, 1, &c, &top_row, &v);      // value 2
    proj_trd(0, 0, -1, &c, &bottom_row, &v);  // value 0
    // Rows grow downwards, so the point of value 2 is the first row of its line and the line runs
    // down towards the ground.
    auto high = single(2.0f, 0.0f);
    rows_of(*high, 40, &first, &last);
    EXPECT_EQ(first, top_row);
    EXPECT_GT(last, first + 5);
    EXPECT_LE(last, bottom_row);
    // With the ground at 2 and the value at 0 the line runs the other way, and the point is its
    // last row.
    auto low = single(0.0f, 2.0f);
    rows_of(*low, 40, &first, &last);
    EXPECT_EQ(last, bottom_row);
    EXPECT_GE(first, top_row);
    EXPECT_LT(first, last - 5);
}

TEST_F(Paint3DTest, FacesTakeTheColourLevelsInEveryOrder)
{
    // At 30 degrees up, these four angles give the drawing orders 0, 1, 2 and 3, which the
    // assertion below confirms.
    const double rl[4] = {30, 90, 180, -90};
    for (int order = 0; order < 4; ++order) {
        for (int face : {TOP, BOTTOM}) {
            Picture p(60, 50, 1.0f, 77);
            // Grid is asked as well because a face alone would switch Surface on, and its pixels
            // have level 77 too.
            View3D v = view(30, rl[order], {face, GRID});
            ASSERT_EQ(v.order, order);
            p.paint(v, 0, 2);
            EXPECT_GT(p.count(77), 100) << order << " " << face;
            // Basic colours lie above the 256 surface levels: colour c is stored as pixcolor[c] +
            // 256.
            const uint16_t grid = static_cast<uint16_t>(pixcolor[0] + 256);
            for (uint16_t px : p.image)
                ASSERT_TRUE(px == 77 || px == kPix3DWhite || px == grid) << px;
        }
    }
}

TEST_F(Paint3DTest, GridWithoutSurfaceLeavesWhiteUnderTheGrid)
{
    Picture p(80, 60, 0.0f);
    // A slope from 0 to 138 / 140 * 2, about 1.97, which stays inside the painted range of 0 to 2.
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 80; ++c)
            p.at(r, c) = static_cast<float>(r + c) / 140.0f * 2;
    View3D v = view(30, 30, {GRID});
    p.paint(v, 0, 2);
    const uint16_t grid = static_cast<uint16_t>(pixcolor[0] + 256);
    EXPECT_GT(p.count(grid), 50);
    // Grid and white together make up the whole picture, so no pixel of level 40 is left over.
    EXPECT_EQ(p.count(grid) + p.count(kPix3DWhite), static_cast<long>(p.image.size()));
}

TEST_F(Paint3DTest, HolesOfFourPixelsAreFilledFromTheLeft)
{
    // Rows: 5, four empty, 9 (filled with 5); 5, five empty, 9 (not).
    const int W = 14;
    std::vector<uint16_t> image(W * 2, kPix3DEmpty);
    std::vector<int32_t> source(W * 2, 8421);
    image[0] = 5, image[5] = 9, image[W + 0] = 5, image[W + 6] = 9;
    source[0] = 3;
    proj_smooth3D(image.data(), source.data(), W, 2);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(image[k], 5) << k;
        // A filled pixel also takes over the source of the pixel it copies, so picture and sources
        // keep agreeing.
        EXPECT_EQ(source[k], 3) << k;
    }
    // The wider gap stays empty as a whole, not just its first pixel. The column pass changes
    // nothing here either, as there is no surface pixel below the second row.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(image[W + k], kPix3DEmpty) << k;

    // The same down two columns.
    std::vector<uint16_t> down(2 * W, kPix3DEmpty);
    std::vector<int32_t> down_source(2 * W, 8421);
    down[0] = 5, down[5 * 2] = 9, down[1] = 5, down[6 * 2 + 1] = 9;
    down_source[0] = 3;
    proj_smooth3D(down.data(), down_source.data(), 2, W);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(down[k * 2], 5) << k;
        EXPECT_EQ(down_source[k * 2], 3) << k;
    }
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(down[k * 2 + 1], kPix3DEmpty) << k;
}

// Hole filling one line at a time, rows first and then columns, as the
// rule reads: a check of the columns, which are filled all at once.
void fill_holes_line_by_line(std::vector<uint16_t> &image, std::vector<int32_t> *source, int W, int H)
{
    // Levels 0 to 255 are surface; empty, face and grid pixels have larger values.
    auto surface = [](uint16_t p) { return p <= 255; };
    // One routine serves both directions: a row has step 1 and a column step W, with base at its
    // first pixel.
    auto line = [&](size_t base, size_t step, int count) {
        auto at = [&](int k) -> uint16_t & { return image[base + size_t(k) * step]; };
        bool have = false;
        uint16_t last = 0;
        int32_t last_source = 0;
        for (int k = 0; k < count; ++k) {
            const uint16_t p = at(k);
            // A surface pixel becomes the one to copy into the gap that follows, together with its
            // source.
            if (surface(p)) {
                have = true;
                last = p;
                if (source)
                    last_source = (*source)[base + size_t(k) * step];
                continue;
            }
            // A face or grid pixel is left alone but does not end the run, so an empty pixel
            // behind it can still take the last surface value.
            if (p != kPix3DEmpty || !have)
                continue;
            // Looks at most four pixels ahead. With surface at 0 and 5, pixel 1 sees pixel 5 and
            // is filled; with the next surface at 6 it sees nothing.
            bool near = false;
            for (int m = k + 1; m <= k + 4 && m < count; ++m)
                near = near || surface(at(m));
            if (near) {
                at(k) = last;
                if (source)
                    (*source)[base + size_t(k) * step] = last_source;
            } else {
                // Forgetting the last surface pixel keeps the rest of a wide gap empty. Otherwise
                // pixel 2 of a five-pixel gap would see pixel 6 and be filled.
                have = false;
            }
        }
    };
    // Rows come before columns, so the column pass also copies from pixels the row pass has
    // filled.
    for (int i = 0; i < H; ++i)
        line(size_t(i) * W, 1, W);
    for (int j = 0; j < W; ++j)
        line(size_t(j), size_t(W), H);
}

TEST_F(Paint3DTest, HoleFillingOfTheColumnsEqualsFillingOneColumnAtATime)
{
    // Pixels of every kind (surface levels, empty, a face, a grid colour)
    // at random, three in eight empty, so that gaps of one to six empty
    // pixels are common; widths
    // around the eight columns of a step, with and without the sources.
    std::mt19937 random(62);
    // 0 and 255 are the ends of the surface range, 1003 stands for a face and 261 for a grid
    // colour.
    const uint16_t kinds[] = {0, 17, 255, kPix3DEmpty, kPix3DEmpty, kPix3DEmpty, 1003, 261};
    for (int W : {1, 3, 8, 9, 17, 40})
        for (int H : {1, 2, 5, 31})
            for (bool with_source : {false, true}) {
                SCOPED_TRACE(testing::Message() << W << " x " << H << (with_source ? " with sources" : ""));
                std::vector<uint16_t> image(size_t(W) * H);
                std::vector<int32_t> source(image.size());
                for (size_t k = 0; k < image.size(); ++k) {
                    image[k] = kinds[random() % 8];
                    source[k] = static_cast<int32_t>(random() % 1000);
                }
                // The smoothing works in place, so the expected result is made from copies taken
                // before the call.
                std::vector<uint16_t> want = image;
                std::vector<int32_t> want_source = source;
                fill_holes_line_by_line(want, with_source ? &want_source : nullptr, W, H);
                proj_smooth3D(image.data(), with_source ? source.data() : nullptr, W, H);
                EXPECT_EQ(image, want);
                // Compared without sources too: the array was not passed then and has to be
                // unchanged.
                EXPECT_EQ(source, want_source);
            }
}

TEST_F(Paint3DTest, SurfaceEqualsPaintingEveryFillLineFromTheBack)
{
    // Rough heights (many painted runs per picture column) with holes, in
    // every drawing order, upside down, shifted and from a middle ground:
    // the picture equals the one painted the plain way, each point's pixel
    // and fill line in the drawing order, nearer ones over farther ones.
    const int W = 61, H = 47;
    // With odd sizes W / 2 = 30 and H / 2 = 23, so columns 0 to 60 and rows 0 to 46 run exactly
    // from -1 to +1.
    Picture p(W, H);
    unsigned seed = 7;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            // Unsigned arithmetic wraps around by definition, so this sequence gives the same
            // picture in each run.
            seed = seed * 1103515245u + 12345u;
            // About one point in 13 is undefined; the others lie between 0 and 9.99, inside the
            // range 0 to 10 that is painted.
            p.at(r, c) = (seed >> 8) % 13 == 0 ? U : static_cast<float>((seed >> 8) % 1000) / 100.0f;
            p.levels[size_t(r) * W + c] = static_cast<uint16_t>((seed >> 4) % 256);
        }
    const struct {
        double ud, rl;
        float shift, ground;
    } cases[] = {{30, 30, 0, 5}, {30, 90, 0.3f, 5}, {30, 180, 0, 0}, {30, -90, -0.2f, 9}, {150, 30, 0, 5},
                 {-120, 100, 0.1f, 2}};
    for (const auto &c : cases) {
        View3D v = view(c.ud, c.rl, {SURFACE});
        v.shift = c.shift;
        v.ground = c.ground;
        // Painting also leaves the projection in v, and the plain painting below relies on it.
        p.paint(v, 0, 10);

        std::vector<uint16_t> want(size_t(W) * H, kPix3DEmpty);
        std::vector<int32_t> source(size_t(W) * H, 8421);
        int x0, y0, x1, y1;
        proj_trd(0, 0, v.shift, &x1, &y1, &v);
        proj_trd(0, 0, 0, &x0, &y0, &v);
        // The shift acts as a whole number of rows: the distance between the projected origin and
        // the same point raised by the shift. Projecting shifted heights instead could round to
        // other rows.
        const int dz = static_cast<int>(static_cast<float>(static_cast<double>(y1) - y0));
        // Scales a value to 0 to 1, then by the stretch, and lowers it by 1: value 5 gives 5 / 10
        // * 2 - 1 = 0. The float arithmetic matters, as another rounding could move a pixel by a
        // row.
        auto height = [&](float value) { return static_cast<float>((value - 0.0f) / (10.0f - 0.0f)) * v.stretch - 1.0f; };
        const float ground = height(v.ground);
        auto point = [&](int i, int j) {
            const float value = p.at(i, j);
            if (value == U)
                return;
            const float x = static_cast<float>(j) / static_cast<float>(W / 2) - 1.0f;
            const float y = static_cast<float>(i) / static_cast<float>(H / 2) - 1.0f;
            const float z = height(value);
            int col, row, gcol, grow;
            // The row is tested after the shift, because a point inside the picture can be moved
            // out of it.
            if (!proj_trd(x, y, z, &col, &row, &v) || row + dz < 0 || row + dz >= H)
                return;
            row += dz;
            const uint16_t level = p.levels[size_t(i) * W + j];
            // The source is the index of the outer loop: the row in orders 0 and 2, the column in
            // 1 and 3.
            const int index = v.order == 0 || v.order == 2 ? i : j;
            want[size_t(row) * W + col] = level;
            source[size_t(row) * W + col] = index;
            // A point at height exactly 0 gets its pixel but no line, whatever the ground is.
            if (z != 0.0f && proj_trd(x, y, ground, &gcol, &grow, &v))
                draw_line3D(col, row, col, grow + dz, want.data(), source.data(), W, H, level, index);
        };
        // Orders 0 and 2 go through the rows outside, 1 and 3 through the columns; 0 and 1 count
        // up, 2 and 3 down. The inner loop counts up in each order. Later points overwrite earlier
        // ones, so the nearest line has to come last.
        const bool rows_outer = v.order == 0 || v.order == 2;
        const bool outer_up = v.order == 0 || v.order == 1;
        const int outer = rows_outer ? H : W, inner = rows_outer ? W : H;
        for (int a = 0; a < outer; ++a)
            for (int b = 0; b < inner; ++b) {
                const int o = outer_up ? a : outer - 1 - a;
                point(rows_outer ? o : b, rows_outer ? b : o);
            }
        // Holes are filled while they are still marked empty; once they are white, the filling
        // would no longer find them.
        proj_smooth3D(want.data(), source.data(), W, H);
        std::replace(want.begin(), want.end(), kPix3DEmpty, kPix3DWhite);
        EXPECT_EQ(p.image, want) << c.ud << " " << c.rl << " (order " << v.order << ")";
    }
}

TEST_F(Paint3DTest, HardcopyPaintsATenthOfTheDeviceArea)
{
    ComputedSurface &cs = RealComputedSurface[1];
    // The value limits are not set here, so the drawing has to find 0 and 11 by itself.
    cs.columns = 4, cs.rows = 3;
    // The test does not free this block: it belongs to the surface, which TearDown clears.
    cs.values = static_cast<float *>(std::malloc(12 * sizeof(float)));
    for (int k = 0; k < 12; ++k)
        cs.values[k] = static_cast<float>(k);
    VIEW3D[1] = view(30, 30, {SURFACE});
    VIEW3D[1].on = 1;
    HARDCOPY = 1;
    // A tenth of each side is rounded to the nearest pixel: 1004 gives 100 and 705 gives 71. The
    // picture is still spread over the full device size, dw by dh.
    const struct {
        int w, h;
        const char *size;
    } cases[] = {{1000, 700, "w=100 h=70 dw=1000 dh=700"}, {1004, 705, "w=100 h=71 dw=1004 dh=705"}};
    for (const auto &c : cases) {
        ardeno_test::RecordingDevice dev(2000, 2000);
        LocalWindow L;
        L.dev = dev.info;
        L.left = 50, L.top = 60, L.right = 50 + c.w, L.bottom = 60 + c.h;
        Ard_draw_image3d(&L, 1);
        ASSERT_EQ(dev.calls().size(), 1u);
        EXPECT_NE(dev.calls()[0].find(c.size), std::string::npos) << dev.calls()[0];
    }
    // The flat range was found before painting.
    EXPECT_EQ(cs.value_low, 0.0f);
    EXPECT_EQ(cs.value_high, 11.0f);
}

TEST_F(Paint3DTest, WithoutSurfaceNoImageAndAFlatOneLiesAtZero)
{
    VIEW3D[1] = view(30, 30, {SURFACE});
    VIEW3D[1].on = 1;
    ardeno_test::RecordingDevice dev(800, 800);
    LocalWindow L;
    L.dev = dev.info;
    L.left = 10, L.top = 10, L.right = 410, L.bottom = 310;
    // No surface exists for the window at this point, so the drawing must return without a call to
    // the device.
    Ard_draw_image3d(&L, 1);
    EXPECT_TRUE(dev.calls().empty());

    // A flat surface (low == high) is painted at height 0: no fill lines,
    // every point on the rows of the plane z = 0.
    Picture p(40, 40, 3.0f);
    View3D v = view(30, 30, {SURFACE});
    // Equal limits would make the height formula divide by zero, so they need their own case.
    p.paint(v, 3, 3);
    int top, bottom, c;
    // At this view the corner (-1, -1) is the farthest and highest on the picture and (1, 1) the
    // nearest and lowest, which bounds the rows of the plane.
    proj_trd(-1, -1, 0, &c, &top, &v);
    proj_trd(1, 1, 0, &c, &bottom, &v);
    EXPECT_GT(p.count(40), 200);
    for (int r = 0; r < p.H; ++r)
        for (int col = 0; col < p.W; ++col)
            if (p.pixel(r, col) == 40) {
                ASSERT_TRUE(r >= top && r <= bottom) << r;
            }
}

TEST_F(Paint3DTest, FullTableMergesItsClosestPairsForBasicColours)
{
    // 256 entries, each holding pixels, none Black or Red; neighbours are
    // the closest pairs, (0, 1) first, then (2, 3).
    uint16_t red[256], green[256], blue[256];
    std::vector<uint16_t> image;
    for (int e = 0; e < 256; ++e) {
        red[e] = static_cast<uint16_t>(e);
        // Green and blue are constant, so the distance between two entries comes from red alone
        // and is smallest between neighbours.
        green[e] = blue[e] = 100;
        image.push_back(static_cast<uint16_t>(e));
    }
    image.push_back(256);  // Black
    image.push_back(258);  // Red
    image.push_back(261);  // Transparent
    Ard_superpos_bank(static_cast<long>(image.size()), image.data(), red, green, blue);
    // The pixels of entry 0 move to entry 1 and those of 2 to 3. That frees entry 0 for Black and
    // entry 2 for Red, whose colours are then written into the table.
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[2], 3);
    EXPECT_EQ(image[256], 0);
    EXPECT_EQ(image[257], 2);
    EXPECT_EQ(image[258], 65535);
    EXPECT_EQ(red[0], RGB[0].red);
    EXPECT_EQ(green[0], RGB[0].green);
    EXPECT_EQ(red[2], RGB[2].red);
    EXPECT_EQ(blue[2], RGB[2].blue);
    // Two basic colours need two merges, so the next pair is left as it was.
    EXPECT_EQ(image[4], 4);
}


// The basic colours of a print take an entry that holds them already, else
// a free one; Transparent becomes 65535 only beside another basic colour,
// and every other value (levels in use, values past the basic colours)
// stays as it was.
TEST_F(Paint3DTest, BasicColoursTakeAMatchingOrAFreeEntryAndLeaveTheRestAlone)
{
    const uint16_t kRed = 258, kTransparent = 261;
    // In the first case entries 0, 1 and 3 are in use, so Black (256) takes 2 and the basic colour
    // 271 takes 4, while 272 is past the basic colours and stays. In the second, entry 6 already
    // holds Red's colour and is shared although pixels use it.
    struct Case {
        const char *name;
        int red_entry;   // entry holding Red's own colour, -1 none
        std::vector<uint16_t> image, want;
    } cases[] = {
        {"black takes the first free entry", -1,
         {0, 1, 256, 3, 300, kPix3DEmpty, 65535, 271, 272},
         {0, 1, 2, 3, 300, kPix3DEmpty, 65535, 4, 272}},
        {"red takes the entry holding it", 6, {kRed, 6, 0, kRed}, {6, 6, 0, 6}},
        {"transparent beside a basic colour", -1, {kTransparent, 256, 0}, {65535, 1, 0}},
        {"transparent alone stays", -1, {kTransparent, 0, 300}, {kTransparent, 0, 300}},
        {"no basic colour", -1, {0, 255, 1000, kPix3DEmpty}, {0, 255, 1000, kPix3DEmpty}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t red[256], green[256], blue[256];
        // The entries all differ, and the largest red, 255 * 200 + 7 = 51007, still fits 16 bits.
        for (int e = 0; e < 256; ++e) {
            // No entry is a basic colour.
            red[e] = static_cast<uint16_t>(e * 200 + 7);
            green[e] = 12345;
            blue[e] = static_cast<uint16_t>(60000 - e);
        }
        if (c.red_entry >= 0) {
            red[c.red_entry] = static_cast<uint16_t>(RGB[2].red);
            green[c.red_entry] = static_cast<uint16_t>(RGB[2].green);
            blue[c.red_entry] = static_cast<uint16_t>(RGB[2].blue);
        }
        // The bank rewrites the pixels in place, so it works on a copy and the table of cases
        // stays intact.
        std::vector<uint16_t> image = c.image;
        Ard_superpos_bank(static_cast<long>(image.size()), image.data(), red, green, blue);
        EXPECT_EQ(image, c.want);
    }
}
TEST_F(Paint3DTest, GridLinesAndHiddenPoints)
{
    std::vector<int> rows, cols;
    for (int k = 0; k <= 20; ++k) {
        rows.push_back(grid_line_position(0, 300, 20, k));
        cols.push_back(grid_line_position(0, 400, 20, k));
    }
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(rows[k], 15 * k);
        EXPECT_EQ(cols[k], 20 * k);
    }
    EXPECT_EQ(rows[20], 299);
    EXPECT_EQ(cols[20], 399);

    // A source array of one pixel, last painted by index 10.
    const int32_t painted_by_row_10[1] = {10};
    // A grid point stays visible up to five lines behind the one that painted the pixel. In orders
    // 0 and 1 behind means a smaller index, so 5 shows and 4 does not; in 2 and 3 it means a
    // larger one, so 15 shows and 16 does not.
    const struct {
        int order, grid_row, visible;
    } cases[] = {{0, 5, 1}, {0, 4, 0}, {2, 15, 1}, {2, 16, 0}, {1, 5, 1}, {3, 16, 0}};
    // The same number goes in as row and as column, so the case holds for the orders that compare
    // rows and for those that compare columns.
    for (const auto &c : cases)
        EXPECT_EQ(check_posit3D(c.grid_row, c.grid_row, 0, 0, painted_by_row_10, 1, c.order), c.visible)
            << c.order << " " << c.grid_row;
}

class Curves3DTest : public Paint3DTest {
protected:
    void SetUp() override
    {
        Paint3DTest::SetUp();
        GraphWindow &g = GRAPH[1];
        g.xmin = 0, g.xmax = 10, g.ymin = 0, g.ymax = 10;
        g.fit_frame = 0;
    }
    // A dome of height 2 at row 40, column 50. The corner (0, 0) falls to 2 - 4100 / 2000 = -0.05,
    // just below the range of 0 to 2 the tests paint.
    static Picture hill()
    {
        Picture p(100, 80);
        for (int r = 0; r < 80; ++r)
            for (int c = 0; c < 100; ++c)
                p.at(r, c) = static_cast<float>(2 - ((r - 40) * (r - 40) + (c - 50) * (c - 50)) / 2000.0);
        return p;
    }
};

TEST_F(Curves3DTest, GridBecomesOneCurveInItsColourAndThickness)
{
    ardeno_test::RecordingDevice dev;
    LocalWindow L;
    L.dev = dev.info;
    Picture p = hill();
    View3D v = view(30, 30, {GRID, SURFACE});
    v.grid_color = 2;
    v.grid_thickness = 3;
    // Passing a target is what makes the painting leave its grid in the window as a curve.
    p.paint(v, 0, 2, &L);
    ASSERT_EQ(curves_of_type(1, CURVE_DATA3D), 1);
    int slot = -1;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRAPH[1].curve_type[c] == CURVE_DATA3D)
            slot = c;
    EXPECT_EQ(GRAPH[1].color[slot], 2);
    EXPECT_EQ(GRAPH[1].line_width[slot], 3);
    EXPECT_EQ(GRAPH[1].error_bars[slot], 0);
    EXPECT_EQ(GRAPH[1].hist_style[slot], 0);
    EXPECT_EQ(GRAPH[1].point_step[slot], 1);
    for (int k = 0; k < GRAPH[1].curves[slot].held; ++k) {
        const float x = GRAPH[1].curves[slot].X[k], y = GRAPH[1].curves[slot].Y[k];
        // Undefined points separate the runs of the grid and have no position to check.
        if (x != U) {
            ASSERT_TRUE(x >= 0 && x <= 10 && y >= 0 && y <= 10) << x << " " << y;
        }
    }
    // Each new picture replaces it; the preview and switching off leave none.
    p.paint(v, 0, 2, &L);
    EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 1);
    p.paint(v, 0, 2, nullptr);
    EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 0);
    p.paint(v, 0, 2, &L);
    // The hook is global, so it is saved here and put back after the call. gra_clear3D() reaches
    // clear_grid3d through it.
    const auto saved = shell_hooks.view3d_off;
    shell_hooks.view3d_off = clear_grid3d;
    gra_clear3D(1);
    shell_hooks.view3d_off = saved;
    EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 0);
}

TEST_F(Curves3DTest, UndefinedValuesBreakTheGrid)
{
    ardeno_test::RecordingDevice dev;
    LocalWindow L;
    L.dev = dev.info;
    Picture p = hill();
    for (int r = 0; r < 80; ++r)
        p.at(r, 50) = U;   // a cut through the middle
    // From straight above the projection does not mix height into X, so a picture column keeps one
    // X value in the window.
    View3D v = view(90, 0, {GRID});
    p.paint(v, 0, 2, &L);
    int slot = -1;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRAPH[1].curve_type[c] == CURVE_DATA3D)
            slot = c;
    // Stops the test before slot -1 could be used as an index.
    ASSERT_GE(slot, 0);
    const CurveData &d = GRAPH[1].curves[slot];
    // Seen from straight above, column 50 lies at x = 5: no run crosses it.
    for (int k = 0; k + 1 < d.held; ++k) {
        // A pair with an undefined end is a break between runs, not a line.
        if (d.X[k] == U || d.X[k + 1] == U)
            continue;
        // Columns lie about 0.1 apart in X, so the bounds 4.9 and 5.1 allow for one column on
        // either side of the cut.
        EXPECT_FALSE((d.X[k] < 4.9f && d.X[k + 1] > 5.1f) || (d.X[k] > 5.1f && d.X[k + 1] < 4.9f)) << k;
    }
}

TEST_F(Curves3DTest, GridWithMoreLinesThanPixelsStaysOnThePicture)
{
    // Rounded line positions of a grid finer than the picture reach one past
    // its last row or column: such lines are left out, never read beyond the
    // value grid (the sanitizer build catches a read there) nor drawn from
    // what lies past it (two drawings would then differ).
    ardeno_test::RecordingDevice dev;
    LocalWindow L;
    L.dev = dev.info;
    // Each grid has more lines than at least one side of its picture has pixels, up to 500 lines
    // on 30.
    const struct {
        int W, H, grid;
    } cases[] = {{2, 2, 20}, {3, 40, 20}, {40, 3, 20}, {7, 5, 500}, {30, 30, 500}};
    for (const auto &c : cases) {
        Picture p(c.W, c.H);
        for (int r = 0; r < c.H; ++r)
            for (int k = 0; k < c.W; ++k)
                p.at(r, k) = static_cast<float>(r + k) / (c.W + c.H);
        View3D v = view(30, 30, {GRID, SURFACE});
        v.grid_size = c.grid;
        // Paints and returns the X values of the grid curve followed by its Y values, so two
        // drawings can be compared as one list.
        auto grid_curve = [&] {
            p.paint(v, 0, 1, &L);
            std::vector<float> xy;
            for (int s = 0; s < ARD_MAXCURVES; ++s)
                if (GRAPH[1].exist[s] && GRAPH[1].curve_type[s] == CURVE_DATA3D) {
                    const CurveData &d = GRAPH[1].curves[s];
                    xy.insert(xy.end(), d.X, d.X + d.held);
                    xy.insert(xy.end(), d.Y, d.Y + d.held);
                }
            return xy;
        };
        const std::vector<float> first = grid_curve();
        EXPECT_EQ(grid_curve(), first) << c.W << " x " << c.H;
        // The list holds both coordinates, so this checks X and Y against the same limits of 0 to
        // 10.
        for (float x : first)
            ASSERT_TRUE(x == U || (x >= 0 && x <= 10)) << c.W << " x " << c.H << ": " << x;
        p.paint(v, 0, 1);
        // The second preview overwrites p.image, so the first is copied.
        const std::vector<uint16_t> preview = p.image;
        p.paint(v, 0, 1);
        EXPECT_EQ(p.image, preview) << c.W << " x " << c.H;
    }
}

TEST_F(Curves3DTest, FaceCurvesKeepTheSourceStyleAndVectorsTheirScale)
{
    const float x[4] = {1, 5, 9, 5}, y[4] = {1, 5, 1, 9};
    fill_data(1, x, y, 4, 0, CURVE_DATA);
    xplot_color(1, 0, 6);
    xplot_marker(1, 0, 1, 3, 4);
    // The first point is the scale of the vectors, the next two form one vector. The last two
    // entries, a missing point and (0, 0), give no second one.
    const float vx[5] = {0.5f, 2, 1, ARD_MISSING, 0}, vy[5] = {0.3f, 2, 1, ARD_MISSING, 0};
    fill_data(1, vx, vy, 5, 1, CURVE_VECTOR);
    ardeno_test::RecordingDevice dev;
    LocalWindow L;
    L.dev = dev.info;
    Picture p = hill();
    View3D v = view(30, 30, {TOPCURVE, BOTTOMCURVE});
    p.paint(v, 0, 2, &L);
    // Each source curve appears twice, once on the top face and once on the bottom.
    EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 2);
    ASSERT_EQ(curves_of_type(1, CURVE_VECTOR3D), 2);
    // Slots 0 and 1 hold the source curves, so the copies are looked for from slot 2.
    for (int c = 2; c < ARD_MAXCURVES; ++c) {
        const GraphWindow &g = GRAPH[1];
        if (g.curve_type[c] == CURVE_DATA3D) {
            EXPECT_EQ(g.color[c], 6);
            EXPECT_EQ(g.marker_type[c], 3);
            EXPECT_EQ(g.marker_size[c], 4);
            EXPECT_EQ(g.curves[c].held, 4);
        } else if (g.curve_type[c] == CURVE_VECTOR3D) {
            // The scale point is a size and not a position, so it is copied as it is while the
            // vectors are projected.
            EXPECT_EQ(g.curves[c].X[0], 0.5f);
            EXPECT_EQ(g.curves[c].Y[0], 0.3f);
            EXPECT_EQ(g.curves[c].held, 4);   // scale point, one vector, the break
        }
    }
}

TEST_F(Curves3DTest, NoFreeSlotLeavesTheCurvesOut)
{
    const float x[2] = {1, 9}, y[2] = {1, 9};
    // Every slot is taken, so the painting has to give up its curves rather than replace one of
    // the user's.
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        fill_data(1, x, y, 2, c, CURVE_DATA);
    ardeno_test::RecordingDevice dev;
    LocalWindow L;
    L.dev = dev.info;
    Picture p = hill();
    View3D v = view(30, 30, {GRID, SURFACE, TOPCURVE, BOTTOMCURVE});
    p.paint(v, 0, 2, &L);
    EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 0);
    // All the original curves are still there with their type.
    EXPECT_EQ(curves_of_type(1, CURVE_DATA), ARD_MAXCURVES);
}

// A print draws the window twice, to measure its bounding box and then to
// write it; the second drawing keeps the grid and face curves of the
// first only when it paints the same picture.
TEST_F(Curves3DTest, PrintKeepsTheCurvesOfItsMeasuringDrawingOnlyForTheSamePicture)
{
    const float x[3] = {1, 5, 9}, y[3] = {2, 8, 2};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    ardeno_test::RecordingDevice dev(2000, 2000);
    // Lies far outside the limits of 0 to 10, so a newly built curve cannot start with it.
    constexpr float kMark = 12345.0f;
    // Restores all that a case may have changed: the surface and its height range, the view and
    // the X limit.
    auto setup = [] {
        clear_RealComputedSurface(1);
        ComputedSurface &cs = RealComputedSurface[1];
        cs.columns = 5, cs.rows = 4;
        cs.values = static_cast<float *>(std::malloc(20 * sizeof(float)));
        for (int k = 0; k < 20; ++k)
            cs.values[k] = static_cast<float>(k % 7);
        cs.value_low = 0, cs.value_high = 6;
        VIEW3D[1] = view(30, 30, {GRID, SURFACE, BOTTOMCURVE});
        VIEW3D[1].on = 1;
        GRAPH[1].xmax = 10;
    };
    // Pass 1 is the measuring drawing, pass 2 the writing one and 0 a drawing outside a print. The
    // global is reset at once so that the next call does not inherit the pass.
    auto draw = [&](int pass, int width) {
        LocalWindow L;
        L.dev = dev.info;
        L.left = 10, L.top = 10, L.right = 10 + width, L.bottom = 310;
        HARDCOPY_PASS = pass;
        Ard_draw_image3d(&L, 1);
        HARDCOPY_PASS = 0;
    };
    // Marks the first point of every grid and face curve; true when a curve
    // still carries the mark (the curves were kept, not built again).
    auto mark = [&] {
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (GRAPH[1].exist[c] && is3dtype(GRAPH[1].curve_type[c]))
                GRAPH[1].curves[c].X[0] = kMark;
    };
    auto marked = [&] {
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (GRAPH[1].exist[c] && is3dtype(GRAPH[1].curve_type[c]) && GRAPH[1].curves[c].X[0] == kMark)
                return true;
        return false;
    };
    const struct {
        const char *what;
        int pass;
        int width;
        // The lambdas capture nothing, so they convert to plain function pointers; they change the
        // global window state.
        void (*change)();
        bool kept;
    } cases[] = {
        {"same picture", 2, 400, [] {}, true},
        {"another drawing", 0, 400, [] {}, false},
        {"another plot area", 2, 420, [] {}, false},
        {"another angle", 2, 400, [] { VIEW3D[1].right_left = 60; }, false},
        {"other limits", 2, 400, [] { GRAPH[1].xmax = 20; }, false},
        {"another height range", 2, 400, [] { RealComputedSurface[1].value_high = 12; }, false},
        {"another grid size", 2, 400, [] { VIEW3D[1].grid_size = 7; }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setup();
        draw(1, 400);
        // One curve is the grid, the other the bottom-face copy of the data curve.
        ASSERT_EQ(curves_of_type(1, CURVE_DATA3D), 2);
        // The mark is set between the two drawings: it survives if the second keeps the curves and
        // is lost if it builds them again.
        mark();
        c.change();
        draw(c.pass, c.width);
        // Rebuilt curves take the place of the old ones, so the number stays at two in either
        // case.
        EXPECT_EQ(curves_of_type(1, CURVE_DATA3D), 2);
        EXPECT_EQ(marked(), c.kept);
    }
    // Kept once only: a second drawing after the measuring one builds anew.
    setup();
    draw(1, 400);
    draw(2, 400);
    // The mark goes onto the curves after the writing pass has already made use of the measuring
    // one, so nothing is left to keep them for.
    mark();
    draw(2, 400);
    EXPECT_FALSE(marked());
}

// A window whose surface is mapped but not yet resampled gets it from its
// raster on the first drawing; the picture is the one a drawing from the
// kept surface paints, with and without a colour stretch.
TEST_F(Curves3DTest, PictureOfAMappedSurfaceIsThePictureOfItsRaster)
{
    SurfaceData s{};
    // 30 columns by 20 lines make the 600 points. Each height is column times line divided by 10,
    // up to 29 * 19 / 10 = 55.1.
    s.columns = 30, s.lines = 20, s.point_count = 600;
    s.xmin = 0, s.xmax = 10, s.ymin = 0, s.ymax = 10;
    std::vector<float> z(600);
    for (int k = 0; k < 600; ++k)
        z[k] = static_cast<float>((k % 30) * (k / 30)) / 10;
    s.z = z.data();
    ContourSet set{};
    set.xmin = 0, set.xmax = 10, set.ymin = 0, set.ymax = 10;
    xplot_update_mapping(1, s, set);
    GRAPH[1].mapping.shown = 1;
    auto image = [] {
        ardeno_test::RecordingDevice dev(2000, 2000);
        LocalWindow L;
        L.dev = dev.info;
        L.left = 10, L.top = 10, L.right = 310, L.bottom = 210;
        // The limits are filled in by hand because no TransformCompute() runs in this test.
        L.ps_low_x = L.low_x = 0, L.ps_high_x = L.high_x = 10;
        L.ps_low_y = L.low_y = 0, L.ps_high_y = L.high_y = 10;
        Ard_draw_image3d(&L, 1);
        for (const std::string &line : dev.calls())
            if (line.rfind("image ", 0) == 0)
                return line;
        return std::string("no image");
    };
    // With 0 both ends of the stretch are equal and none is applied; with 3 the values from 0 to 3
    // are spread over the levels 20 to 200.
    for (float top : {0.0f, 3.0f}) {
        SCOPED_TRACE(top);
        GraphWindow &g = GRAPH[1];
        g.stretch_min = 0, g.stretch_max = top, g.stretch_first = 20, g.stretch_last = 200;
        VIEW3D[1] = view(30, 30, {GRID, SURFACE, TOP});
        VIEW3D[1].on = 1;
        // Drops the surface kept from the previous round, so the next drawing has to resample the
        // raster.
        clear_RealComputedSurface(1);
        const std::string from_raster = image();
        // The first drawing must have left its surface behind; without it the second would
        // resample as well and the comparison would prove nothing.
        ASSERT_NE(RealComputedSurface[1].values, nullptr);
        EXPECT_EQ(image(), from_raster);
    }
    // The stretch, the surface and the mapping of window 1 are global and have to be undone for
    // later tests.
    GRAPH[1].stretch_min = GRAPH[1].stretch_max = 0;
    clear_RealComputedSurface(1);
    destroy_mapping(1);
}

// The picture a print writes after its measuring drawing is the picture a
// drawing of the window alone paints, whatever changed in between.
TEST_F(Curves3DTest, PrintWritesThePictureOfTheWindowAsItIsAfterMeasuring)
{
    // Puts the surface, the stretch and the view back to the same start, since each case changes
    // one of them and sets up twice.
    auto setup = [] {
        clear_RealComputedSurface(1);
        ComputedSurface &cs = RealComputedSurface[1];
        cs.columns = 40, cs.rows = 30;
        cs.values = static_cast<float *>(std::malloc(40 * 30 * sizeof(float)));
        for (int k = 0; k < 40 * 30; ++k)
            cs.values[k] = static_cast<float>((k * 7) % 13);
        cs.value_low = 0, cs.value_high = 12;
        GRAPH[1].stretch_min = GRAPH[1].stretch_max = 0;
        GRAPH[1].xmax = 10;
        VIEW3D[1] = view(30, 30, {GRID, SURFACE, TOP, BOTTOM});
        VIEW3D[1].on = 1;
    };
    // The image line the device records for one drawing.
    auto image = [](int pass) {
        // A device of its own for each drawing, so the line returned cannot come from an earlier
        // one.
        ardeno_test::RecordingDevice dev(2000, 2000);
        LocalWindow L;
        L.dev = dev.info;
        L.left = 10, L.top = 10, L.right = 410, L.bottom = 310;
        HARDCOPY_PASS = pass;
        Ard_draw_image3d(&L, 1);
        HARDCOPY_PASS = 0;
        for (const std::string &line : dev.calls())
            if (line.rfind("image ", 0) == 0)
                return line;
        return std::string("no image");
    };
    const struct {
        const char *what;
        void (*change)();
    } cases[] = {
        {"nothing", [] {}},
        {"the angle", [] { VIEW3D[1].up_down = 50; }},
        {"the colour stretch",
         [] {
             GRAPH[1].stretch_min = 2;
             GRAPH[1].stretch_max = 5;
         }},
        {"the height range", [] { RealComputedSurface[1].value_high = 24; }},
        {"the faces", [] { VIEW3D[1].adding[TOP] = 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setup();
        c.change();
        // The reference: the change is made first and the window drawn once outside a print.
        const std::string alone = image(0);
        // Starts over from the unchanged window and measures it, so the change falls between the
        // two passes. Anything the writing pass reuses from the measuring one must still fit the
        // changed window.
        setup();
        image(1);
        c.change();
        EXPECT_EQ(image(2), alone);
    }
    GRAPH[1].stretch_min = GRAPH[1].stretch_max = 0;
}

}  // namespace
