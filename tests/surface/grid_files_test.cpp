// The surface grid files: text grids, X Y Z rows, binary grids and images,
// on small fixtures written for each case.
#include "surface_fixture.h"
#include "image/gif_file.h"
#include "read/lexer.h"
#include "read/surface_files.h"
#include "read/zequation.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace surface_test;

namespace {

// The result starts at -1, which neither a successful read (1) nor a refused one (0) returns in
// these tests.
struct Read {
    int result = -1;
    std::string out;
};

ardeno_test::TempDir &dir()
{
    // Built on first use and kept until the program ends, so all cases share one directory and
    // overwrite each other's files.
    static ardeno_test::TempDir d;
    return d;
}

std::string fixture(const std::string &name, const std::string &content)
{
    const std::string path = dir().file(name);
    ardeno_test::write_file(path, content);
    return path;
}

Read text_read(const std::string &content, int mode, int columns, int lines, int skip = 0)
{
    claim_set();
    ZCOMPUTED.on = 0;
    // The mode is input and output: 0 asks for a grid and 1 for X Y Z rows, and a grid with
    // missing values comes back as 2. It must be set after the set is claimed.
    Gfx[setpointer].mode = mode;
    const std::string path = fixture("grid.txt", content);
    Read r;
    testing::internal::CaptureStdout();
    r.result = Contour_Read_and_Compute(path.c_str(), columns, lines, skip, 0, 1, 2, 0, 0);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

std::vector<float> zs()
{
    // Returns a copy, so the values can still be compared after another read has replaced the
    // set's arrays.
    const SurfaceData &t = Tria[setpointer];
    return std::vector<float>(t.z, t.z + t.point_count);
}

template <typename T>
std::string bytes(const std::vector<T> &v)
{
    // Copies the values in the machine's own byte order, which is also how the reader is expected
    // to take them.
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(T));
}

// With both cut limits at 0 the values pass unclipped, as the 200 and 255 of the 8-bit cases show.
Read bin_read(const std::string &content, int columns, int lines, int kind, int is_signed, double cut_min = 0,
              double cut_max = 0, int zequation = 0)
{
    claim_set();
    ZCOMPUTED.on = zequation;
    const std::string path = fixture("grid.bin", content);
    Read r;
    testing::internal::CaptureStdout();
    r.result = Contour_Read_and_Compute_Bin(path.c_str(), columns, lines, kind, is_signed, cut_min, cut_max, 0, 0);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

}  // namespace

TEST(GridFiles, TextGridLayout)
{
    const std::vector<float> want{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Only the sequence of numbers counts, not the line breaks. In the skip case CR and LF each
    // count as one, so 2 passes a single header line; skipping two whole lines would leave 6 of
    // the 9 values.
    struct Case { const char *name, *text; int skip; } cases[] = {
        {"three lines", "1 2 3\n4 5 6\n7 8 9\n", 0},
        {"one line", "1 2 3 4 5 6 7 8 9\n", 0},
        {"CR LF header, skip 2", "10 20 30\r\n1 2 3\r\n4 5 6\r\n7 8 9\r\n", 2},
        {"tail ignored", "1 2 3\n4 5 6\n7 8 9 10 11\n", 0},
    };
    for (const Case &c : cases) {
        const Read r = text_read(c.text, 0, 3, 3, c.skip);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(zs(), want) << c.name;
        EXPECT_EQ(Gfx[setpointer].mode, 0) << c.name;
    }
    // The first line is the top of the surface.
    const SurfaceData &t = Tria[setpointer];
    EXPECT_EQ(t.x[0], 0.0f);
    EXPECT_EQ(t.y[0], 1.0f);
    EXPECT_EQ(t.y[8], 0.0f);
    // The stored coordinates run from 0 to 1, while the limits keep grid units: 3 columns give
    // 0..2.
    EXPECT_EQ(t.xmax, 2.0f);
    EXPECT_EQ(t.ymax, 2.0f);
    EXPECT_EQ(t.zmin, 1.0f);
    EXPECT_EQ(t.zmax, 9.0f);
    // This equals the square of 1.9 grid steps of 1/2: 0.95 * 0.95 = 0.9025.
    EXPECT_FLOAT_EQ(t.threshold, 1.9f * 1.9f / 4);
    EXPECT_EQ(VIEWDATA[setpointer].width, 400);
}

TEST(GridFiles, TextGridMissingAndOverflowingValues)
{
    // -8421 marks an undefined value and is not counted in OVER; 1e39 exceeds the largest float,
    // about 3.4e38, and is. Either way 15 of 16 points remain and the set has to be triangulated.
    struct Case { const char *name, *text; int over; } cases[] = {
        {"undefined value", "1 2 3 4\n5 -8421 7 8\n9 10 11 12\n13 14 15 16\n", 0},
        {"beyond the float range", "1 2 3 4\n5 1e39 7 8\n9 10 11 12\n13 14 15 16\n", 1},
    };
    for (const Case &c : cases) {
        const Read r = text_read(c.text, 0, 4, 4);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(OVER, c.over) << c.name;
        EXPECT_EQ(Tria[setpointer].point_count, 15) << c.name;
        EXPECT_EQ(Gfx[setpointer].mode, 2) << c.name;
        EXPECT_GT(Tria[setpointer].triangle_count, 0) << c.name;
        EXPECT_EQ(Tria[setpointer].outline_count, 0) << c.name;   // the region comes from the view
    }
    const Read few = text_read("1 2 3\n4 5 6\n7 8\n", 0, 3, 3);
    EXPECT_EQ(few.result, 0);
    EXPECT_EQ(few.out, "\n Incorrect size or Binary file \n");
    // Eight of nine values are refused as a whole, and no half-filled arrays stay in the set.
    EXPECT_EQ(Tria[setpointer].x, nullptr);
}

TEST(GridFiles, XYZRows)
{
    const Read three = text_read("0 0 1\n1 0 2\n0 1 3\n", 1, 3, 0);
    EXPECT_EQ(three.result, 0);
    EXPECT_EQ(three.out, "");

    std::string rows;
    // X takes 0, 2, ... 18 and Y takes 5, 6, ... 14: a regular 10 x 10 field of points given as
    // loose rows.
    for (int i = 0; i < 100; ++i)
        rows += std::to_string(i % 10 * 2) + " " + std::to_string(i / 10 + 5) + " " + std::to_string(i) + "\n";
    const Read hundred = text_read(rows + "1 2\n", 1, 3, 0);   // the incomplete row is dropped
    EXPECT_EQ(hundred.result, 1);
    const SurfaceData &t = Tria[setpointer];
    EXPECT_EQ(t.point_count, 100);
    EXPECT_EQ(t.columns, 10);
    EXPECT_EQ(t.lines, 10);
    EXPECT_EQ(t.xmin, 0.0f);
    EXPECT_EQ(t.xmax, 18.0f);
    EXPECT_EQ(t.ymin, 5.0f);
    EXPECT_EQ(t.ymax, 14.0f);
    // X is scaled to 0..1 by its own range, so 18 becomes 1 while xmax keeps 18.
    EXPECT_EQ(t.x[99], 1.0f);
    // A triangulation of n points with h on the border has 2n - 2 - h triangles. The 10 x 10 field
    // has 4 * 9 = 36 border points, giving 162, two for each of its 81 cells.
    EXPECT_EQ(t.triangle_count, 2 * 100 - 2 - 36);

    // A row with a value beyond the float range is skipped and counted.
    const Read over = text_read(rows + "1 1e39 1\n", 1, 3, 0);
    EXPECT_EQ(over.result, 1);
    EXPECT_EQ(OVER, 1);
    EXPECT_EQ(Tria[setpointer].point_count, 100);

    // A row length beyond any file costs nothing: too few rows.
    EXPECT_EQ(text_read(rows, 1, 2000000000, 0).result, 0);

    // All X equal: no surface, and the file is named.
    const Read flat = text_read("1 0 1\n1 1 2\n1 2 3\n1 3 4\n1 4 5\n", 1, 3, 0);
    EXPECT_EQ(flat.result, 0);
    EXPECT_NE(flat.out.find(dir().file("grid.txt")), std::string::npos) << flat.out;
}

TEST(GridFiles, BinaryKinds)
{
    // Signed reading turns byte 200 into 200 - 256 = -56. In the last case 16 bytes arrive for a
    // grid of 8; the surplus is halved, so 4 bytes are passed at the front and 4 are left at the
    // end.
    struct Case { const char *name; std::string data; int kind, is_signed; float first, last; } cases[] = {
        {"8-bit", bytes(std::vector<uint8_t>{200, 1, 2, 255}), 2, 0, 200, 255},
        {"8-bit signed", bytes(std::vector<uint8_t>{200, 1, 2, 255}), 2, 1, -56, -1},
        {"16-bit", bytes(std::vector<uint16_t>{60000, 1, 2, 3}), 3, 0, 60000, 3},
        {"16-bit signed", bytes(std::vector<int16_t>{-3, 1, 2, 3}), 3, 1, -3, 3},
        {"32-bit", bytes(std::vector<uint32_t>{4000000000u, 1, 2, 3}), 4, 0, 4e9f, 3},
        {"32-bit signed", bytes(std::vector<int32_t>{-7, 1, 2, 3}), 4, 1, -7, 3},
        {"float", bytes(std::vector<float>{1.5f, 1, 2, -2.5f}), 5, 0, 1.5f, -2.5f},
        {"16-bit signed with a record word",
         bytes(std::vector<int16_t>{99, 99, -3, 1, 2, 3, 99, 99}), 3, 1, -3, 3},
    };
    for (const Case &c : cases) {
        const Read r = bin_read(c.data, 2, 2, c.kind, c.is_signed);
        ASSERT_EQ(r.result, 1) << c.name;
        const std::vector<float> z = zs();
        // Fatal, because front and back need a vector that is not empty.
        ASSERT_EQ(z.size(), 4u) << c.name;
        EXPECT_EQ(z.front(), c.first) << c.name;
        EXPECT_EQ(z.back(), c.last) << c.name;
        EXPECT_EQ(Tria[setpointer].triangle_count, 2) << c.name;
    }
}

TEST(GridFiles, BinaryChecks)
{
    const float nan = std::nanf("");
    const Read n = bin_read(bytes(std::vector<float>{1, nan, nan, 4, 5, 6}), 3, 2, 5, 0);
    EXPECT_EQ(n.result, 1);
    // Two values are NaN but the message appears once; both points are dropped, leaving 4 of 6.
    EXPECT_EQ(n.out, "\n Not a numbers in file ???? \n");
    EXPECT_EQ(Tria[setpointer].point_count, 4);
    EXPECT_EQ(Gfx[setpointer].mode, 2);

    // Values outside 10..20 are moved to the nearer limit, so 5 becomes 10 and 25 becomes 20. The
    // undefined value is dropped and not raised to 10.
    const Read cut = bin_read(bytes(std::vector<float>{5, 25, -8421, 15}), 2, 2, 5, 0, 10, 20);
    EXPECT_EQ(cut.result, 1);
    EXPECT_EQ(zs(), (std::vector<float>{10, 20, 15}));

    const Read shorter = bin_read(bytes(std::vector<uint16_t>{1, 2, 3}), 2, 2, 3, 0);
    EXPECT_EQ(shorter.result, 0);
    EXPECT_EQ(shorter.out, "\n Incorrect size or Binary file \n");

    // A size that no file holds is refused before anything is allocated.
    const Read huge = bin_read(bytes(std::vector<uint16_t>{1, 2, 3, 4}), 2000000000, 2000000000, 3, 0);
    EXPECT_EQ(huge.result, 0);
    // The grid would take 4e18 values of 4 bytes, or 1.6e19 bytes, which is beyond a signed 64-bit
    // integer, so the size check has to hold up against overflow too.
    EXPECT_EQ(bin_read(bytes(std::vector<float>{1, 2, 3, 4}), 2000000000, 2000000000, 5, 0).result, 0);
    EXPECT_EQ(bin_read("", 1, 2, 2, 0).result, 0);

    int columns = 0, lines = 3;
    // Relies on the read just above, which left grid.bin empty.
    Bin_Calculate_xy(dir().file("grid.bin").c_str(), &columns, &lines, 2);
    EXPECT_EQ(columns, 0);   // an empty file: 0 columns
}

TEST(GridFiles, Images)
{
    uint16_t red[256], green[256], blue[256];
    // The palette maps each index to itself, so the r[15] check below shows that the colours came
    // through the file in order.
    for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    auto *pic = static_cast<unsigned char *>(std::malloc(12));
    // The 12 pixels hold 10 to 21, which are the lowest and highest index expected back.
    for (int i = 0; i < 12; ++i) pic[i] = static_cast<unsigned char>(10 + i);
    const std::string gif = dir().file("pic.gif");
    ASSERT_EQ(gifwrite(gif.c_str(), red, green, blue, 4, 3, pic, ""), 0);
    claim_set();
    ZCOMPUTED.on = 0;
    int lo = -1, hi = -1;
    uint16_t r[256], g[256], b[256];
    ASSERT_EQ(Contour_Read_and_Compute_Tiff(0, gif.c_str(), &lo, &hi, r, g, b), 1);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 21);
    EXPECT_EQ(r[15], 15);
    EXPECT_EQ(Tria[setpointer].columns, 4);
    EXPECT_EQ(Tria[setpointer].lines, 3);
    EXPECT_EQ(Tria[setpointer].z[0], 10.0f);
    EXPECT_EQ(Tria[setpointer].y[0], 1.0f);

    // The literal becomes a string only up to its NUL, so the file holds the three bytes II*, the
    // start of a TIFF header and nothing more.
    const std::string tiny = fixture("short.tif", "II*\0 not an image");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Contour_Read_and_Compute_Tiff(0, tiny.c_str(), &lo, &hi, r, g, b), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Data read failed: " + tiny + " \n");
}

TEST(GridFiles, ZEquationWhileReading)
{
    claim_set();
    Ard_zcomputed_store("z*2");
    ZCOMPUTED.on = 1;
    Gfx[setpointer].mode = 0;
    const std::string path = fixture("z.txt", "1 2\n3 4\n");
    ASSERT_EQ(Contour_Read_and_Compute(path.c_str(), 2, 2, 0, 0, 1, 2, 0, 0), 1);
    EXPECT_EQ(zs(), (std::vector<float>{2, 4, 6, 8}));
    // The limits come from the computed values: 4 * 2 = 8, not the 4 in the file.
    EXPECT_EQ(Tria[setpointer].zmax, 8.0f);
    // The undefined value has to be dropped before the equation runs; doubled to -16842 it would
    // pass for a real value.
    const Read b = bin_read(bytes(std::vector<float>{1, -8421, 3, 4}), 2, 2, 5, 0, 0, 0, 1);
    // bin_read left the switch on, and as a global it would double the values of later reads.
    ZCOMPUTED.on = 0;
    EXPECT_EQ(b.result, 1);
    EXPECT_EQ(zs(), (std::vector<float>{2, 6, 8}));
}
