// Images: the pixel runs, the colour table (and the grey ramp of a grey
// print), the folding of basic colours into the table, and the picture
// ghostscript draws from them.
#include "ps_fixture.h"

#include "print/ps_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using ardeno_test::read_file;

namespace {

uint16_t *pixels_of(const std::vector<uint16_t> &v)
{
    auto *p = static_cast<uint16_t *>(std::malloc(v.size() * sizeof(uint16_t)));
    std::memcpy(p, v.data(), v.size() * sizeof(uint16_t));
    return p;
}

struct Table {
    uint16_t r[256] = {}, g[256] = {}, b[256] = {};
};

// The text of `doc` after `from` and up to `to` (the rest when no `to`
// follows); "" when `from` is missing.
std::string between(const std::string &doc, const std::string &from, const std::string &to)
{
    size_t at = doc.find(from);
    if (at == std::string::npos)
        return "";
    at += from.size();
    return doc.substr(at, doc.find(to, at) - at);
}

// The text between "drawcolorimage\n" (the call) and the end of the runs.
std::string runs_of(const std::string &doc)
{
    return between(doc, "\ndrawcolorimage\n", "\n pop pop setmatrix");
}

// The colour table written after "readhexstring pop pop".
std::string table_of(const std::string &doc)
{
    return between(doc, "currentfile rgbmap readhexstring pop pop\n", "drawcolorimage\n");
}

}  // namespace

TEST(PsRuns, RunsOfEqualPixels)
{
    struct Case {
        std::vector<uint16_t> pixels;
        std::string runs;
    } cases[] = {
        {std::vector<uint16_t>(300, 5), "ff052b05"},   // 256 + 44
        {std::vector<uint16_t>(256, 7), "ff07"},
        {std::vector<uint16_t>(257, 7), "ff070007"},
        {{1}, "0001"},
        {{1, 1, 2, 2, 2, 255}, "01010202 00ff"},
        {{1, 1, 2, 2, 2, 256 + 3, 256 + 3}, "01010202 0103"},   // the low byte of a basic colour
        {{}, ""},
    };
    for (auto &c : cases) {
        char *buf = nullptr;
        size_t len = 0;
        std::FILE *mem = open_memstream(&buf, &len);
        ps_out_attach(mem);
        ps_write_runs(long(c.pixels.size()), c.pixels.data());
        ps_out_flush();
        ps_out_attach(nullptr);
        std::fclose(mem);
        std::string got(buf, len);
        std::free(buf);
        std::string want = c.runs;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_EQ(got, want);
    }

    // Many short runs and long ones in turn: 36 runs to a line, every run
    // whole across the writer's pieces.
    std::vector<uint16_t> pixels;
    std::string want;
    int on_line = 0;
    auto run = [&](int length, int value, const char *text) {
        pixels.insert(pixels.end(), size_t(length), uint16_t(value));
        want += text;
        if (++on_line > 35) {
            want += '\n';
            on_line = 0;
        }
    };
    for (int k = 0; k < 3000; ++k) {
        run(1, k % 2, k % 2 ? "0001" : "0000");
        if (k % 500 == 0) {
            run(256, 9, "ff09");
            run(3, 9, "0209");
        }
    }
    char *buf = nullptr;
    size_t len = 0;
    std::FILE *mem = open_memstream(&buf, &len);
    ps_out_attach(mem);
    ps_write_runs(long(pixels.size()), pixels.data());
    ps_out_flush();
    ps_out_attach(nullptr);
    std::fclose(mem);
    EXPECT_EQ(std::string(buf, len), want);
    std::free(buf);
}

TEST_F(PsTest, ImageRunsAcrossRowsAndLines)
{
    // 40 x 2 pixels alternating 0 and 1: 80 runs of one pixel, 36 to a line.
    std::vector<uint16_t> v(80);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint16_t(i % 2);
    Table t;
    std::string doc = read_file(render("runs.ps", [&](DeviceInfo &d) {
        d.image(d.user, 0, 0, 40, 2, 4000, 200, pixels_of(v), t.r, t.g, t.b, 0, nullptr, -8421.0, 2);
    }));
    auto lines = lines_of(runs_of(doc));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 36u * 4);
    EXPECT_EQ(lines[1].size(), 36u * 4);
    EXPECT_EQ(lines[2], "00000001000000010000000100000001");
    EXPECT_NE(doc.find("gsave \n% Information from the image:\n%  width = 40, height = 2\n"), std::string::npos);
    EXPECT_NE(doc.find("/drawcolorimage {\n  40 2 8 \n  [40 0 0 -2 0 2]\n"), std::string::npos);
    EXPECT_NE(doc.find("  false 3\n  colorimage\n} bind def\n"), std::string::npos);
    // Placed in points, to a hundredth: (0, 7087 - 0 - 200) x 0.06, scaled
    // to 4000 x 200 units.
    EXPECT_NE(doc.find("matrix currentmatrix\n 0.00 413.22 translate\n 240.00 12.00 scale\n\n% get rgb color table\n"),
              std::string::npos);
    EXPECT_NE(doc.find("\n pop pop setmatrix\n \ngrestore \n"), std::string::npos);
}

TEST_F(PsTest, ColourTableAndGreyRamp)
{
    Table t;
    for (int i = 0; i < 256; ++i) {
        t.r[i] = uint16_t(0x1100 | i);   // only the low byte counts
        t.g[i] = uint16_t(255 - i);
        t.b[i] = 7;
    }
    std::vector<uint16_t> v(4, 3);
    std::string colour = table_of(read_file(render("table.ps", [&](DeviceInfo &d) {
        d.image(d.user, 0, 0, 2, 2, 1000, 1000, pixels_of(v), t.r, t.g, t.b, 0, nullptr, -8421.0, 2);
    })));
    auto lines = lines_of(colour);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "00ff07 01fe07 02fd07 03fc07 04fb07 05fa07 06f907 07f807 08f707 09f607 ");
    EXPECT_EQ(lines[25], "fa0507 fb0407 fc0307 fd0207 fe0107 ff0007 ");

    TYPE_PS = 1;
    std::string grey = table_of(read_file(render("ramp.ps", [&](DeviceInfo &d) {
        d.image(d.user, 0, 0, 2, 2, 1000, 1000, pixels_of(v), t.r, t.g, t.b, 0, nullptr, -8421.0, 2);
    })));
    lines = lines_of(grey);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "ffffff 010101 020202 030303 040404 050505 060606 070707 080808 090909 0a0a0a ");
    EXPECT_EQ(lines[1].substr(0, 14), "0b0b0b 0c0c0c ");
    EXPECT_EQ(lines[25], "fbfbfb fcfcfc fdfdfd fefefe ffffff ");
}

TEST(PsColourFolding, BasicColoursTakeFreeEntries)
{
    uint8_t r[256] = {}, g[256] = {}, b[256] = {};
    r[0] = 9;
    std::vector<uint16_t> v = {0, 1, 256 + 2, 256 + 6, 3, 256 + 2};
    color_scale_analyze(long(v.size()), v.data(), r, g, b);
    // Entry 2 is the lowest unused one, then 4.
    EXPECT_EQ(v, (std::vector<uint16_t>{0, 1, 2, 4, 3, 2}));
    EXPECT_EQ(r[2], 255);
    EXPECT_EQ(g[2], 0);
    EXPECT_EQ(b[4], 255);
    EXPECT_EQ(r[0], 9);

    // Without basic colours nothing changes; a value beyond the 16 basic
    // colours is read as one of them.
    std::vector<uint16_t> plain = {0, 5, 9};
    color_scale_analyze(3, plain.data(), r, g, b);
    EXPECT_EQ(plain, (std::vector<uint16_t>{0, 5, 9}));
    std::vector<uint16_t> wild = {0, 1023, 65535};
    color_scale_analyze(3, wild.data(), r, g, b);
    for (uint16_t p : wild)
        EXPECT_LT(p, 256);
}

TEST(PsColourFolding, FullTableMergesTheClosestPair)
{
    uint8_t r[256], g[256], b[256];
    for (int i = 0; i < 256; ++i) {
        r[i] = uint8_t(i);
        g[i] = uint8_t(255 - i);
        b[i] = uint8_t((i * 2) % 256);
    }
    // Entry 77 is one step from entry 150: the closest pair of the table.
    r[77] = 151, g[77] = 105, b[77] = 44;
    std::vector<uint16_t> v(257);
    for (int i = 0; i < 256; ++i)
        v[size_t(i)] = uint16_t(i);
    v[256] = 256 + 2;   // red over the image
    color_scale_analyze(long(v.size()), v.data(), r, g, b);
    EXPECT_EQ(v[77], 150);   // the pixels of 77 now use its twin
    EXPECT_EQ(v[256], 77);   // red takes entry 77
    EXPECT_EQ(r[77], 255);
    EXPECT_EQ(g[77], 0);
    EXPECT_EQ(b[77], 0);
    EXPECT_EQ(v[150], 150);
}

TEST_F(PsTest, ImageDrawsItsColours)
{
    Table t;
    t.r[0] = 255;   // index 0 red
    t.b[1] = 255;   // index 1 blue
    std::vector<uint16_t> v = {0, 0, 1, 1, 0, 0, 1, 1, 256 + 3, 256 + 3, 256 + 3, 256 + 3};   // 4 x 3, green row
    std::string p = render("draw.ps", [&](DeviceInfo &d) {
        d.image(d.user, 0, 0, 4, 3, d.area_width, d.area_height, pixels_of(v), t.r, t.g, t.b, 0, nullptr,
                -8421.0, 2);
        ps_scale();
    });
    auto img = ardeno_test::gs_render(p);
    ASSERT_TRUE(img);
    // The plot is centred on the page; the image covers it.
    double w = 538.58, h = 425.20;
    double ox = (img->width - w) / 2, oy = (img->height - h) / 2;
    auto at = [&](double fx, double fy) {   // fractions of the plot from its top left
        return img->at(int(ox + fx * w), int(img->height - (oy + (1 - fy) * h)));
    };
    const uint8_t *left = at(0.25, 0.2), *right = at(0.75, 0.5), *bottom = at(0.5, 0.85);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_GT(right[2], 200);
    EXPECT_LT(right[0], 60);
    EXPECT_GT(bottom[1], 200);
    EXPECT_LT(bottom[0], 60);
}
