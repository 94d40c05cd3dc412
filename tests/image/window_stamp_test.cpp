// Stamps made from window pictures: the reduction to the stamp's size,
// the basic colours over everything, the rich stamp's colour-table
// matching, and no stamp without a drawn window.
#include <gtest/gtest.h>

#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "image/window_stamp.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 150;

// A picture palette as TransformImageTo8b packs one when a colour-table
// entry is in use: table colours keep their index, the basic colours in
// use take free entries.
struct PicturePalette {
    StampPalette p{};
    void set(int entry, int r, int g, int b)
    {
        p.red[entry] = static_cast<uint16_t>(r);
        p.green[entry] = static_cast<uint16_t>(g);
        p.blue[entry] = static_cast<uint16_t>(b);
    }
    void basic(int entry, int k) { set(entry, RGB[k].red, RGB[k].green, RGB[k].blue); }
};

void expect_basic_palette(const StampPalette &p, bool table_above)
{
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(p.red[k], RGB[k].red) << k;
        EXPECT_EQ(p.green[k], RGB[k].green) << k;
        EXPECT_EQ(p.blue[k], RGB[k].blue) << k;
    }
    for (int j = 16; j < 256; ++j) {
        EXPECT_EQ(p.red[j], table_above ? COLORMAP.red[j] : 0) << j;
        EXPECT_EQ(p.blue[j], table_above ? COLORMAP.blue[j] : 0) << j;
    }
}

class Stamp : public testing::Test {
protected:
    ColorMapTable kept = COLORMAP;
    void SetUp() override
    {
        // A grey ramp, with entry 200 a pure orange.
        for (int i = 0; i < 256; ++i)
            COLORMAP.red[i] = COLORMAP.green[i] = COLORMAP.blue[i] = static_cast<uint16_t>(i);
        COLORMAP.red[200] = 255;
        COLORMAP.green[200] = 128;
        COLORMAP.blue[200] = 0;
    }
    void TearDown() override { COLORMAP = kept; }
};

}  // namespace

// Curves only: where the picture is of the stamp's size, the stamp is the
// picture's basic-colour indices where they are not 1, and 1 elsewhere:
// colour-table pixels and the picture's white included.
TEST_F(Stamp, CurvesOnlyKeepTheBasicColoursOfThePicture)
{
    PicturePalette in;
    for (int k = 0; k < 16; ++k)
        in.basic(k, k);
    in.set(40, 12, 200, 99);   // a colour-table colour, no basic one
    std::vector<unsigned char> picture(kSide * kSide, 1);
    for (int x = 0; x < kSide; ++x) {
        picture[20 * kSide + x] = 2;   // red row
        picture[x * kSide + 30] = 6;   // blue column, over the red row
        picture[90 * kSide + x] = 40;
    }
    picture[0] = 0;
    picture[kSide * kSide - 1] = 15;
    std::vector<unsigned char> out(kSide * kSide, 77);
    StampPalette pal;
    std::memset(&pal, 0x5a, sizeof pal);
    Ard_stamp_from_picture(picture.data(), in.p, kSide, kSide, false, out.data(), kSide, kSide, &pal);
    for (int i = 0; i < kSide * kSide; ++i) {
        const int expected = picture[i] == 40 ? 1 : picture[i];
        ASSERT_EQ(out[i], expected) << "pixel " << i % kSide << ", " << i / kSide;
    }
    expect_basic_palette(pal, false);
}

// Basic colours packed elsewhere in the picture's palette are found by
// their colour; a table entry with a basic colour's components counts as
// that basic colour.
TEST_F(Stamp, BasicColoursAreFoundByTheirComponents)
{
    PicturePalette in;
    in.basic(0, 1);     // white
    in.basic(17, 2);    // red
    in.basic(3, 14);    // cyan
    in.set(5, 0, 0, 255);   // the components of blue (6)
    std::vector<unsigned char> picture(kSide * kSide, 0);
    picture[10] = 17;
    picture[11] = 3;
    picture[12] = 5;
    std::vector<unsigned char> out(kSide * kSide);
    StampPalette pal;
    Ard_stamp_from_picture(picture.data(), in.p, kSide, kSide, false, out.data(), kSide, kSide, &pal);
    EXPECT_EQ(out[10], 2);
    EXPECT_EQ(out[11], 14);
    EXPECT_EQ(out[12], 6);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[13], 1);
}

// A larger picture is reduced: pixel (x, y) lands on (x / sx, y / sy); a
// one-pixel curve survives the reduction wherever it lies.
TEST_F(Stamp, ReductionKeepsThinCurvesOfABiggerPicture)
{
    PicturePalette in;
    for (int k = 0; k < 16; ++k)
        in.basic(k, k);
    const int width = 451, height = 300;   // sx = 3.0067, sy = 2
    for (int line = 0; line < 3; ++line) {
        std::vector<unsigned char> picture(static_cast<size_t>(width) * height, 1);
        for (int x = 0; x < width; ++x)
            picture[static_cast<size_t>(101 + line) * width + x] = 3;   // one green row
        std::vector<unsigned char> out(kSide * kSide);
        StampPalette pal;
        Ard_stamp_from_picture(picture.data(), in.p, width, height, false, out.data(), kSide, kSide, &pal);
        const int row = (101 + line) / 2;
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(out[static_cast<size_t>(row) * kSide + x], 3) << "row " << row << " column " << x;
        int green = 0;
        for (unsigned char v : out)
            green += v == 3;
        EXPECT_EQ(green, kSide);
    }

    // A smaller picture leaves the stamp pixels it does not reach at 1.
    std::vector<unsigned char> small(75 * 75, 2);
    std::vector<unsigned char> out(kSide * kSide);
    StampPalette pal;
    Ard_stamp_from_picture(small.data(), in.p, 75, 75, false, out.data(), kSide, kSide, &pal);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2 * kSide + 2], 2);
    EXPECT_EQ(out[kSide], 1);
}

// A surface or boxed scale: colour-table colours become the nearest table
// entry from 16 up, whose colour the palette holds; the curves drawn over
// stay in their basic colours.
TEST_F(Stamp, RichStampMatchesTableColoursAndKeepsCurvesOnTop)
{
    PicturePalette in;
    in.basic(0, 1);
    in.basic(1, 2);
    in.set(2, 250, 120, 10);   // nearest: entry 200 (orange)
    in.set(3, 3, 3, 3);        // nearest from 16 up: 16
    in.set(4, 100, 102, 101);  // grey 101
    in.basic(5, 0);            // black: basic colour 0 (before Transparent)
    std::vector<unsigned char> picture(kSide * kSide, 2);
    for (int x = 0; x < kSide; ++x) {
        picture[static_cast<size_t>(x)] = 3;
        picture[static_cast<size_t>(kSide) + x] = 4;
        picture[static_cast<size_t>(2 * kSide) + x] = 1;
        picture[static_cast<size_t>(3 * kSide) + x] = 0;   // white over the surface
        picture[static_cast<size_t>(4 * kSide) + x] = 5;
    }
    std::vector<unsigned char> out(kSide * kSide);
    StampPalette pal;
    Ard_stamp_from_picture(picture.data(), in.p, kSide, kSide, true, out.data(), kSide, kSide, &pal);
    EXPECT_EQ(out[0], 16);
    EXPECT_EQ(out[kSide], 101);
    EXPECT_EQ(out[2 * kSide], 2);
    EXPECT_EQ(out[3 * kSide], 1);
    EXPECT_EQ(out[4 * kSide], 0);
    EXPECT_EQ(out[100 * kSide + 7], 200);
    expect_basic_palette(pal, true);
}

// Without a drawn window (here: no display at all) there is no stamp, and
// the caller's buffers are left as they were.
TEST_F(Stamp, NoDrawnWindowNoStamp)
{
    std::vector<unsigned char> out(kSide * kSide, 9);
    uint16_t r[256], g[256], b[256];
    std::fill(r, r + 256, 7);
    std::fill(g, g + 256, 7);
    std::fill(b, b + 256, 7);
    Ard_set_current_window(1);
    EXPECT_EQ(DrawWindowXStamps(out.data(), kSide, kSide, r, g, b), 0);
    for (unsigned char v : out)
        ASSERT_EQ(v, 9);
    EXPECT_EQ(r[0], 7);
    EXPECT_EQ(b[255], 7);
}
