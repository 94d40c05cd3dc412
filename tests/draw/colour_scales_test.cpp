// The colour bar and the boxed colour scale drawn through a device that
// keeps every raster it is handed: their orientation, colour indexes, box
// layout, labels and frames, on the screen and on paper, and the
// placement setters.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/colour_scales.h"
#include "draw/draw_steps.h"
#include "model/view3d.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One image call as the device received it: position, size in cells (w, h), drawn size (dw, dh),
// kind and a private copy of the colour indexes. The cells lie row by row from the top, so at(0,
// 14) in a raster 28 wide is element 14 * 28 = 392. keep_image fills these records, and the tests
// compare them with the rectangle they placed.
struct Raster {
    int x, y, w, h, dw, dh, kind;
    std::vector<uint16_t> data;
    uint16_t at(int col, int row) const { return data[static_cast<size_t>(row) * w + col]; }
};

// Shared by the whole file because the device hook is a plain function with nowhere else to put
// its results. SetUp empties it, or a test would count the rasters of the one before.
std::vector<Raster> rasters;

void keep_image(void *, int x, int y, int w, int h, int dw, int dh, uint16_t *data, uint16_t *, uint16_t *,
                uint16_t *, unsigned long, void *, double, int kind)
{
    // The cells must be copied before the block is freed on the next line. The hook releases the
    // block itself, so nothing may keep the data pointer after the call.
    rasters.push_back({x, y, w, h, dw, dh, kind, std::vector<uint16_t>(data, data + static_cast<size_t>(w) * h)});
    Ard_free_block(data);
}

class ColourScaleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        rasters.clear();
        GraphWindow &g = GRAPH[1];
        g.xmin = 0, g.xmax = 100, g.ymin = 0, g.ymax = 100;
        RealComputedSurface[1] = ComputedSurface{};
    }
    void TearDown() override
    {
        clear_color_lab(1);
        clear_colorbox_lab(1);
        // HARDCOPY is global and the paper test sets it; left at 1 it would change how later tests
        // draw.
        HARDCOPY = 0;
        EngineTest::TearDown();
    }

    // A target on window 1 whose plot area is (0,0)-(1000,1000), so that
    // fractions of the plot area are thousandths in device units.
    struct Area : Target {
        // Replaces the layout the base constructor made: 100 data units over 1000 device units,
        // hence 0.1 data unit per device unit. Only the image hook is exchanged, so text and
        // segments still reach the recording device.
        Area() : Target(1000, 1000, 1)
        {
            L.left = L.top = 0;
            L.right = L.bottom = 1000;
            L.ps_low_x = L.low_x = 0, L.ps_high_x = L.high_x = 100;
            L.ps_low_y = L.low_y = 0, L.ps_high_y = L.high_y = 100;
            L.x_units = L.y_units = 0.1f;
            L.dev.image = keep_image;
        }
    };

    // Takes the corners in thousandths of the plot area, which in an Area are device units: 100 to
    // 140 is passed as 0.1 to 0.14 and gives a bar 40 wide. The final 1 selects fractions; the
    // test of data units passes 0 there.
    static void place_bar(float x1, float y1, float x2, float y2, int first = 0, int last = 255)
    {
        xplot_rainbow_silent(1, x1 / 1000, y1 / 1000, x2 / 1000, y2 / 1000, first, last, 1);
    }
    // The list is made of pairs, a place on the scale and then the label to print there, so "0 0
    // 128 128" holds two labels.
    static void labels(ColourScaleLabels &l, const char *list, const char *format = nullptr)
    {
        // The parser takes a writable string, so it gets a copy that includes the closing zero.
        std::vector<char> text(list, list + std::strlen(list) + 1);
        Plot_annalzlvalues(&l, text.data());
        l.size_label = 1.0f;
        if (format)
            Ard_scale_set_format(&l, format);
        l.shown = 1;
    }
    static std::vector<std::string> texts(const ardeno_test::RecordingDevice &d)
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        for (const std::string &c : d.calls())
            if (c.rfind("text ", 0) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(ColourScaleTest, BarRunsFromFirstToOneBelowLastAlongItsLongSide)
{
    Area a;
    // The longer side decides the direction. Upright, the colours fall from 254 in the top row to
    // 0 or 1 at the bottom; lying, they rise from 0 on the left to 254 on the right. The last
    // colour, 255, is never reached.
    place_bar(100, 100, 140, 300);   // 40 x 200: vertical
    DrawRainbow(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    const Raster &v = rasters[0];
    EXPECT_EQ(v.w, 40);
    EXPECT_EQ(v.h, 200);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.at(0, 0), 254);
    EXPECT_LE(v.at(39, 199), 1);
    for (int r = 1; r < v.h; ++r)
        EXPECT_LE(v.at(0, r), v.at(0, r - 1));

    rasters.clear();
    place_bar(100, 100, 500, 140);   // 400 x 40: horizontal
    DrawRainbow(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    const Raster &h = rasters[0];
    EXPECT_EQ(h.w, 400);
    EXPECT_EQ(h.at(0, 0), 0);
    EXPECT_EQ(h.at(399, 39), 254);
    EXPECT_EQ(h.x, 100);
    EXPECT_EQ(h.y, 100);
}

TEST_F(ColourScaleTest, BarOnPaperIsCellsOfTenUnitsCoveringTheRectangle)
{
    Area a;
    HARDCOPY = 1;
    // On paper a cell covers ten units: the width of 202 is cut to 200 and gives 20 columns, the
    // height of 40 gives 4 rows. The last column has colour 19 * 255 / 20 = 242 in integer
    // arithmetic.
    place_bar(100, 100, 302, 140);   // W 202 -> W4 200
    DrawRainbow(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    const Raster &r = rasters[0];
    EXPECT_EQ(r.w, 20);
    EXPECT_EQ(r.h, 4);
    EXPECT_EQ(r.dw, 200);
    EXPECT_EQ(r.dh, 40);
    EXPECT_EQ(r.at(0, 0), 0);
    EXPECT_EQ(r.at(19, 0), 19 * 255 / 20);
}

TEST_F(ColourScaleTest, TinyOrUnplacedBarDrawsNothing)
{
    Area a;
    // Three units is too narrow to draw. The second bar has equal x corners, which is also how a
    // removed placement looks after clear_rainbow.
    place_bar(100, 100, 103, 300);
    DrawRainbow(&a.L, 1, 0);
    place_bar(100, 100, 100, 300);
    DrawRainbow(&a.L, 1, 0);
    EXPECT_TRUE(rasters.empty());
}

TEST_F(ColourScaleTest, SevenBoxesInAHundredUnitsTakeNinetyEightWithTheLastOnTop)
{
    Area a;
    GraphWindow &g = GRAPH[1];
    labels(g.box_labels, "0 0 1 1 2 2 3 3 4 4 5 5 6 6");
    g.stretch_min = 0, g.stretch_max = 6;
    // A height of 100 over seven boxes gives 14 whole units each, so 98 are used. Rows 0 to 13 are
    // the top box and row 14 starts the next, whose colour is 5 * 255 / 6 + 0.5 = 213.
    xplot_rainbow_silent_box(1, 0.1, 0.1, 0.13, 0.2, 0, 255, 1);   // 30 x 100
    DrawRainbowBox(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    const Raster &r = rasters[0];
    EXPECT_EQ(r.w, 28);
    EXPECT_EQ(r.h, 98);
    EXPECT_EQ(r.at(0, 0), 255);    // label 6, the top box
    EXPECT_EQ(r.at(0, 97), 0);     // label 0, the bottom box
    EXPECT_EQ(r.at(0, 13), 255);
    EXPECT_EQ(r.at(0, 14), static_cast<int>(5 * 255.0 / 6 + 0.5));

    // Drops what drawing the boxes may have logged, so that the texts and outlines below come from
    // the label call alone. The top box spans 100 to 114, which puts its label at 107.
    a.dev.clear();
    DrawRainbowBoxLabels(&a.L, 1);
    const std::vector<std::string> t = texts(a.dev);
    ASSERT_EQ(t.size(), 7u);
    // Label 6 stands at the middle of the top box, right of the scale.
    EXPECT_NE(t[6].find("(130,107) just=1"), std::string::npos) << t[6];
    EXPECT_NE(t[6].find("\"6.0\""), std::string::npos) << t[6];
    // Every box has an outline of four segments.
    int outlines = 0;
    for (const std::string &c : a.dev.calls())
        if (c.rfind("seg n=4 width=3", 0) == 0)
            ++outlines;
    EXPECT_EQ(outlines, 7);
}

TEST_F(ColourScaleTest, HiddenOrEmptyBoxListDrawsNoBoxedScale)
{
    Area a;
    GraphWindow &g = GRAPH[1];
    xplot_rainbow_silent_box(1, 0.1, 0.1, 0.13, 0.2, 0, 255, 1);
    DrawRainbowBox(&a.L, 1, 0);
    DrawRainbowBoxLabels(&a.L, 1);
    labels(g.box_labels, "1 2");
    // The helper switches the labels on, so they have to be hidden after it. The first pair of
    // calls covers a placed scale with an empty list, this second one a filled list that is not
    // shown.
    g.box_labels.shown = 0;
    DrawRainbowBox(&a.L, 1, 0);
    DrawRainbowBoxLabels(&a.L, 1);
    EXPECT_TRUE(rasters.empty());
    EXPECT_TRUE(a.dev.calls().empty());
}

TEST_F(ColourScaleTest, BarLabelsBeyondTheEndAreSkippedAndRefusedFormatsDrawOneDecimal)
{
    Area a;
    GraphWindow &g = GRAPH[1];
    g.stretch_min = 0, g.stretch_max = 256;
    place_bar(100, 100, 300, 140);   // horizontal, 200 units for 0..255 of 256
    // 255 is the end; 257 lies within 1 %, 262 beyond it; -1 before the start.
    labels(g.bar_labels, "0 0 128 128 257 257 262 262 -1 -1", "%n%d");
    DrawRainbowLabels(&a.L, 1);
    const std::vector<std::string> t = texts(a.dev);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t[0].find("\"0.0\""), std::string::npos) << t[0];
    EXPECT_NE(t[1].find("\"128.0\""), std::string::npos) << t[1];
    EXPECT_NE(t[2].find("\"257.0\""), std::string::npos) << t[2];
    // Labels below a horizontal bar hang from 0.1 H under it.
    EXPECT_NE(t[0].find("(100,144) just=3"), std::string::npos) << t[0];
}

TEST_F(ColourScaleTest, ValidFormatAndQuotedLabelsAreUsed)
{
    Area a;
    GraphWindow &g = GRAPH[1];
    g.stretch_min = 0, g.stretch_max = 256;
    place_bar(100, 100, 140, 300);   // vertical
    // The format is passed with its own quotes, which do not appear in the result: 1.25 prints as
    // "1.25 K". A quoted label such as "mid" is printed as it stands, without the format.
    labels(g.bar_labels, "0 1.25 100 \"mid\"", "\"%.2f K\"");
    g.bar_labels.position = 1;
    DrawRainbowLabels(&a.L, 1);
    const std::vector<std::string> t = texts(a.dev);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NE(t[0].find("\"1.25 K\""), std::string::npos) << t[0];
    EXPECT_NE(t[0].find("just=5"), std::string::npos) << t[0];
    EXPECT_NE(t[1].find("\"mid\""), std::string::npos) << t[1];
}

TEST_F(ColourScaleTest, BarPlacedInDataUnitsKeepsItsPlaceWhenTheLimitsChange)
{
    Area a;
    GraphWindow &g = GRAPH[1];
    // The corner (10, 90) lies 10 / 0.1 = 100 units from the left and (100 - 90) / 0.1 = 100 from
    // the top. The first drawing changes coord_mode to 10, and from then on the place no longer
    // follows the limits.
    xplot_rainbow_silent(1, 10, 90, 14, 70, 0, 255, 0);   // data units, mode 1
    DrawRainbow(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    EXPECT_EQ(g.bar.coord_mode, 10);
    // A copy, not a reference, because the vector is emptied before the second drawing and the
    // values are still needed for comparison.
    const Raster first = rasters[0];
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 100);
    // The second page shows other limits; the bar stays on the same spot.
    rasters.clear();
    // Limits of 50..60 over 1000 units make 0.01 per unit. Were x = 10 converted again, the bar
    // would land 4000 units left of the area.
    a.L.ps_low_x = a.L.low_x = 50, a.L.ps_high_x = a.L.high_x = 60;
    a.L.x_units = 0.01f;
    DrawRainbow(&a.L, 1, 0);
    ASSERT_EQ(rasters.size(), 1u);
    EXPECT_EQ(rasters[0].x, first.x);
    EXPECT_EQ(rasters[0].y, first.y);
    EXPECT_EQ(rasters[0].w, first.w);
    EXPECT_EQ(rasters[0].h, first.h);
}

TEST_F(ColourScaleTest, ClearingSettersRemoveThePlacementOrHideTheLabels)
{
    GraphWindow &g = GRAPH[1];
    place_bar(100, 100, 140, 300);
    xplot_rainbow_silent_box(1, 0.1, 0.1, 0.13, 0.2, 0, 255, 1);
    labels(g.bar_labels, "1 1");
    labels(g.box_labels, "1 1");
    // One call removes both placements, the bar's and the box's, by making their x corners equal,
    // and hides both sets of labels. The entries survive, so showing them again needs no new list.
    clear_rainbow(1);
    EXPECT_EQ(g.bar.x1, g.bar.x2);
    EXPECT_EQ(g.box.x1, g.box.x2);
    EXPECT_EQ(g.bar_labels.shown, 0);
    EXPECT_EQ(g.box_labels.shown, 0);
    EXPECT_EQ(g.bar_labels.count, 1) << "the lists themselves stay";
}

}  // namespace
