// The page view's preview of the annotations as arithmetic: view pixels of
// page lengths, line widths, the boxes of texts, the outline of a turned
// text, colours of the selection, and the values no X call may be given.
#include <gtest/gtest.h>

#include "draw/device.h"
#include "draw/markup.h"
#include "page/page_preview.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PagePatchItem item(uint8_t kind, float x1, float y1, float x2, float y2, float size, const char *text = nullptr,
                   float angle = 0)
{
    PagePatchItem it{};
    it.kind = kind;
    it.color = 1;   // Blue
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.size = size;
    it.text = const_cast<char *>(text);
    it.angle = angle;
    return it;
}

}  // namespace

TEST(PagePreview, PageLengthsBecomeWholeViewPixelsHeldToSixteenBits)
{
    struct Case {
        float cm, per_pixel;
        int pixels;
    } cases[] = {
        {2.0f, 0.1f, 20},     {0.09f, 0.1f, 0},      {-0.19f, 0.1f, -1},   {29.75f, 0.25f, 119},
        {1e9f, 0.1f, 32767},  {-1e9f, 0.1f, -32768}, {NAN, 0.1f, 0},       {1.0f, NAN, 0},
        {1.0f, 0.0f, 0},      {3.0f, -0.5f, 0},      {INFINITY, 0.1f, 32767},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ard_view_pixels(c.cm, c.per_pixel), c.pixels) << c.cm << " / " << c.per_pixel;
    EXPECT_EQ(Ard_view_coord(40000.7), 32767);
    EXPECT_EQ(Ard_view_coord(-12.9), -12);
    EXPECT_EQ(Ard_view_coord(kNaN), 0);
}

TEST(PagePreview, LinesAreAtLeastOnePixelWide)
{
    EXPECT_EQ(Ard_preview_line_width(0.01f, 0.125f), 1);
    EXPECT_EQ(Ard_preview_line_width(0.0f, 0.125f), 1);
    EXPECT_EQ(Ard_preview_line_width(NAN, 0.1f), 1);
    EXPECT_EQ(Ard_preview_line_width(0.4f, 0.125f), 3);
    EXPECT_EQ(Ard_preview_line_width(1000.0f, 0.0625f), 16000);
}

TEST(PagePreview, BoxesAreDrawnFromTheirSmallerCornerAndLinesInTheirOrder)
{
    // Origin (10, 2), 0.125 cm per pixel across and 0.25 down.
    const PagePatchItem box = item(1, 5, 8, 2, 4, 0.05f);
    PreviewShape s = Ard_preview_shape(box, false, 10, 2, 0.125, 0.25);
    EXPECT_EQ(s.kind, PreviewKind::box);
    EXPECT_EQ(s.x, 10 + 16);
    EXPECT_EQ(s.y, 2 + 16);
    EXPECT_EQ(s.width, 24);
    EXPECT_EQ(s.height, 16);
    EXPECT_EQ(s.line_width, 1);
    EXPECT_EQ(s.foreground, pixcolor[1]);

    for (uint8_t kind : {2, 3}) {
        s = Ard_preview_shape(item(kind, 5, 8, 2, 4, 0.6f), false, 10, 2, 0.125, 0.25);
        EXPECT_EQ(s.kind, PreviewKind::line) << int(kind);
        EXPECT_EQ(s.x, 50);
        EXPECT_EQ(s.y, 34);
        EXPECT_EQ(s.x2, 26);
        EXPECT_EQ(s.y2, 18);
        EXPECT_EQ(s.line_width, 2);
    }
    // Free slots and texts without text draw nothing.
    EXPECT_EQ(Ard_preview_shape(item(255, 1, 1, 2, 2, 1), false, 0, 0, 0.1, 0.1).kind, PreviewKind::none);
    EXPECT_EQ(Ard_preview_shape(item(0, 1, 1, 0, 0, 1), false, 0, 0, 0.1, 0.1).kind, PreviewKind::none);
}

TEST(PagePreview, PositionsFarOffThePaperStayWithinXsRange)
{
    const PreviewShape s = Ard_preview_shape(item(1, -1e30f, 1e30f, 1e30f, NAN, 1e30f), false, 100, 100, 0.125, 0.125);
    EXPECT_EQ(s.x, 100 - 32768);
    EXPECT_EQ(s.y, 100);
    EXPECT_EQ(s.width, 32767 - (100 - 32768));
    EXPECT_EQ(s.height, 32667);
    EXPECT_EQ(s.line_width, 32767);
}

TEST(PagePreview, UnturnedTextsShowOnABoxOfTheirPaperSize)
{
    float w = 0, h = 0;
    my_PSTextExtents(0.8, "Annotated page", &w, &h);
    ASSERT_GT(w, 0);
    const PagePatchItem text = item(0, 3, 4, 0, 0, 0.8f, "Annotated page");
    PreviewShape s = Ard_preview_shape(text, false, 10, 2, 0.125, 0.125);
    EXPECT_EQ(s.kind, PreviewKind::text);
    EXPECT_EQ(s.x, 34);
    EXPECT_EQ(s.y, 34);
    EXPECT_EQ(s.width, int(std::trunc(w / 0.125f)));
    EXPECT_EQ(s.height, int(std::trunc(h / 0.125f)));
    EXPECT_EQ(s.text_background, 1);
    EXPECT_EQ(s.text_colour, pixcolor[1]);

    // The selection: Magenta box and foreground, the letters in the item's colour.
    s = Ard_preview_shape(text, true, 10, 2, 0.125, 0.125);
    EXPECT_EQ(s.foreground, 4);
    EXPECT_EQ(s.text_background, 4);
    EXPECT_EQ(s.text_colour, pixcolor[1]);

    // A box under one pixel in either direction is not drawn.
    EXPECT_EQ(Ard_preview_shape(text, false, 10, 2, 100.0, 0.125).kind, PreviewKind::none);
    EXPECT_EQ(Ard_preview_shape(text, false, 10, 2, 0.125, 100.0).kind, PreviewKind::none);
}

TEST(PagePreview, TurnedTextsAreFilledBoxesTurnedAboutTheirAnchor)
{
    struct Case {
        double angle;
        PreviewPoint p[5];
    } cases[] = {
        // 90 degrees: standing up from the anchor (Y grows downward).
        {90, {{100, 200}, {100, 160}, {110, 160}, {110, 200}, {100, 200}}},
        // 180 degrees: to the left, hanging above.
        {180, {{100, 200}, {60, 200}, {60, 190}, {100, 190}, {100, 200}}},
        // -90: hanging down.
        {-90, {{100, 200}, {100, 240}, {90, 240}, {90, 200}, {100, 200}}},
        // Not a number: folded onto the anchor.
        {kNaN, {{100, 200}, {100, 200}, {100, 200}, {100, 200}, {100, 200}}},
    };
    for (const Case &c : cases) {
        PreviewPoint p[5];
        Ard_preview_text_polygon(100, 200, 40, 10, c.angle, p);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p[i].x, c.p[i].x) << c.angle << " point " << i;
            EXPECT_EQ(p[i].y, c.p[i].y) << c.angle << " point " << i;
        }
    }
    // Far off: each point held to 16 bits, nothing wraps.
    PreviewPoint p[5];
    Ard_preview_text_polygon(32000, -32000, 32767, 32767, 45, p);
    for (const PreviewPoint &q : p) {
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.y, 0);
    }

    // A text item at 90 degrees becomes that polygon at its measured size.
    const PagePatchItem text = item(0, 9, 20, 0, 0, 1.0f, "Up", 90);
    const PreviewShape s = Ard_preview_shape(text, false, 10, 0, 0.125, 0.125);
    ASSERT_EQ(s.kind, PreviewKind::polygon);
    EXPECT_EQ(s.polygon[0].x, 82);
    EXPECT_EQ(s.polygon[0].y, 160);
    EXPECT_EQ(s.polygon[1].y, 160 - s.width);
    EXPECT_EQ(s.polygon[2].x, 82 + s.height);
    const PagePatchItem nan_text = item(0, 9, 20, 0, 0, 1.0f, "Up", NAN);
    EXPECT_EQ(Ard_preview_shape(nan_text, false, 10, 0, 0.125, 0.125).kind, PreviewKind::polygon);
}

TEST(PagePreview, ColoursOutsideTheTablesDrawBlack)
{
    EXPECT_EQ(Ard_preview_colour(0), pixcolor[0]);
    EXPECT_EQ(Ard_preview_colour(12), pixcolor[12]);
    EXPECT_EQ(Ard_preview_colour(200), 0);
    EXPECT_EQ(Ard_preview_colour(-1), 0);
}
