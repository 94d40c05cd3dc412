// TIFF writing and reading: the tags a written file carries (seen by
// tiffdump), pictures read from files written here through libtiff in both
// byte orders and in strips or tiles, the normalisation for the surface
// reader, the images that are refused and the directory description.
#include "image_fixture.h"

#include "image/digitizer.h"
#include "image/tiff_file.h"

#include <tiffio.h>

#include <dirent.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace image_test;
using ardeno_test::read_file;
using ardeno_test::run;
using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

// Builds small TIFF files from a description, runs the reader and the writer, and compares pixels,
// colour tables, tags and diagnostics. A Layout goes through write_tiff into a file, pad_file
// brings the file up to size, and read_tiff turns the reader's output into a Read that owns its
// pixels; write_and_read chains the three. Files made by tiffwrite are checked with tiffdump and
// libtiff instead, so an error shared by writer and reader cannot cancel out. The data of a Layout
// must hold h rows of row_bytes each.
struct Layout {
    uint32_t w = 4, h = 3;
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    bool bigEndian = false;
    bool lzw = false;
    std::vector<unsigned char> data;  // packed scanlines, row after row
    std::vector<uint16_t> cmap;       // 3 x 2^bits entries for a palette
    // Called after the basic tags and before any pixel is written, so it can add tags or replace
    // those already set.
    std::function<void(TIFF *)> more;
    uint32_t tileWidth = 0, tileLength = 0;  // tiles of this size instead of strips
};

// Rounds a row up to whole bytes: 5 pixels of 4 bits are 20 bits and take 3 bytes. The cast comes
// first so that the product is not formed in 32 bits.
size_t row_bytes(const Layout &s) { return (static_cast<size_t>(s.w) * s.samples * s.bits + 7) / 8; }

// Writes one picture as strips or as tiles. The tags have to be set before the first pixel data,
// because libtiff fixes the layout at that point. The ASSERT macros leave this function alone,
// which is why it returns void, and a caller goes on to its next step after a failure.
void write_tiff(const std::string &path, const Layout &s)
{
    // In libtiff's mode string the second letter is the byte order, b for big-endian and l for
    // little-endian; b does not mean binary as it does for fopen.
    TIFF *t = TIFFOpen(path.c_str(), s.bigEndian ? "wb" : "wl");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, s.lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    if (s.samples == 4) {
        // RGB explains three of the four samples, so the fourth has to be declared; here it is
        // alpha that the colours are not multiplied by.
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (!s.cmap.empty()) {
        // cmap holds all reds, then all greens, then all blues. For 8 bits n is 256, and libtiff
        // takes 2^bits entries from each pointer, so the bit depth must have been set before this.
        size_t n = s.cmap.size() / 3;
        TIFFSetField(t, TIFFTAG_COLORMAP, s.cmap.data(), s.cmap.data() + n, s.cmap.data() + 2 * n);
    }
    if (s.more) s.more(t);
    size_t rb = row_bytes(s);
    if (s.tileWidth) {
        // Each tile holds its part of the rows, zero past the image's edges.
        TIFFSetField(t, TIFFTAG_TILEWIDTH, s.tileWidth);
        TIFFSetField(t, TIFFTAG_TILELENGTH, s.tileLength);
        const size_t tileRow = static_cast<size_t>(TIFFTileRowSize(t));
        // The offsets below step through a packed row in whole tile rows, so libtiff's row size
        // has to agree with the formula of row_bytes.
        ASSERT_EQ(tileRow, (static_cast<size_t>(s.tileWidth) * s.samples * s.bits + 7) / 8);
        std::vector<unsigned char> tile(tileRow * s.tileLength);
        for (uint32_t y = 0; y < s.h; y += s.tileLength)
            for (uint32_t x = 0; x < s.w; x += s.tileWidth) {
                std::fill(tile.begin(), tile.end(), 0);
                // Byte offset of this tile within the packed row, and how many bytes it takes from
                // there. With 37 one-byte pixels and tiles 16 wide, the third tile starts at 32
                // and takes min(16, 5) = 5 bytes. This works below 8 bits too, because the tile
                // widths used are multiples of 16 and each tile therefore starts on a whole byte.
                const size_t from = x / s.tileWidth * tileRow, n = std::min(tileRow, rb - from);
                // Stops at the picture's last row as well: with 23 rows and tiles of 16, the
                // second row of tiles copies 7 rows and the rest stays zero.
                for (uint32_t r = 0; r < s.tileLength && y + r < s.h; ++r)
                    std::copy_n(s.data.begin() + static_cast<long>((y + r) * rb + from), n, tile.begin() + r * tileRow);
                ASSERT_GE(TIFFWriteTile(t, tile.data(), x, y, 0, 0), 0);
            }
        TIFFClose(t);
        return;
    }
    // TIFFWriteScanline takes a writable buffer while the layout is const, so each row goes
    // through this copy.
    std::vector<unsigned char> row(rb);
    for (uint32_t r = 0; r < s.h; ++r) {
        std::copy(s.data.begin() + r * rb, s.data.begin() + (r + 1) * rb, row.begin());
        ASSERT_GE(TIFFWriteScanline(t, row.data(), r, 0), 0);
    }
    TIFFClose(t);
}

// Lets the tile test prove that it compares two different layouts and does not read strips twice.
// The answer is also false when the file cannot be opened.
bool is_tiled(const std::string &path)
{
    TIFF *t = TIFFOpen(path.c_str(), "r");
    if (!t) return false;
    const bool tiled = TIFFIsTiled(t) != 0;
    TIFFClose(t);
    return tiled;
}

// Pads a small fixture past the 256 bytes the reader asks for.
void pad_file(const std::string &path)
{
    // A TIFF finds its directory and data by offset, so zeros after the end change nothing in the
    // picture. Files of 300 bytes or more keep their contents.
    std::string s = read_file(path);
    if (s.size() < 300) s.resize(300, '\0');
    write_file(path, s);
}

struct Read {
    int ok = 0, w = 0, h = 0;
    std::vector<unsigned char> px;
    // Starts from a seeded table whose entry 0 is already 77 in red, so a reader that left the
    // table untouched would fail the identity checks.
    Table table{77};
    std::string message;
};

// Takes over the malloc'd picture: copies w * h bytes, one per pixel whatever the depth in the
// file, and frees it. A null picture leaves px empty, which is what the refusal tests look for. A
// nonzero keep asks for the picture's colours.
Read read_tiff(const std::string &path, int keep)
{
    Read r;
    unsigned char *pic = nullptr;
    r.ok = read_tiff_file(path.c_str(), &pic, &r.w, &r.h, r.table.r, r.table.g, r.table.b, r.message, keep);
    if (pic) {
        r.px.assign(pic, pic + static_cast<size_t>(r.w) * r.h);
        std::free(pic);
    }
    return r;
}

// The file name depends on the byte order alone, so a second call with the same order overwrites
// the first file.
Read write_and_read(const TempDir &dir, const Layout &s, int keep)
{
    std::string path = dir.file(s.bigEndian ? "f_b.tif" : "f_l.tif");
    write_tiff(path, s);
    pad_file(path);
    return read_tiff(path, keep);
}

// True when index i stands for the grey i. The tests expect this table after a refusal, for 1-bit
// pictures and for pictures read without their colours.
bool identity(const Table &t)
{
    for (int i = 0; i < 256; ++i)
        if (t.r[i] != i || t.g[i] != i || t.b[i] != i) return false;
    return true;
}

// tiffdump's lines by tag number: the type and the values.
std::map<int, std::string> dump_tags(const std::string &path)
{
    auto res = run({"tiffdump", path});
    EXPECT_EQ(res.status, 0) << res.err;
    std::map<int, std::string> tags;
    std::istringstream in(res.out);
    std::string line;
    // "Name (number) TYPE (code) count<values>"
    while (std::getline(in, line)) {
        size_t open = line.find(" ("), close = line.find(") ", open + 2);
        // Accepts a line when its first space is the one before the bracket, so the name must be a
        // single word. "ImageWidth (256) LONG (4) 1<640>" passes and is stored under 256 as "LONG
        // (4) 1<640>".
        if (open == std::string::npos || close == std::string::npos || line.find(' ') != open) continue;
        std::string number = line.substr(open + 2, close - open - 2);
        // Brackets may hold something other than a tag number, and std::stoi would throw on text
        // without leading digits.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        tags[std::stoi(number)] = line.substr(close + 2);
    }
    return tags;
}

// Cuts out the text between the first < and the last >, so "SHORT (3) 3<8 8 8>" gives "8 8 8".
// Without a < the result is empty, which makes a missing tag look like one with an empty value;
// presence has to be tested on the map.
std::string values(const std::string &dumped)
{
    auto open = dumped.find('<'), close = dumped.rfind('>');
    if (open == std::string::npos) return "";
    std::string v = dumped.substr(open + 1, close - open - 1);
    // ASCII values end in their NUL, shown as \0.
    if (v.size() >= 2 && v.compare(v.size() - 2, 2, "\\0") == 0) v.resize(v.size() - 2);
    return v;
}

}  // namespace

TEST(TiffWrite, PaletteImageCarriesExactlyItsTags)
{
    TempDir dir;
    Table t(3);
    int depth = 8, w = 640, h = 20;
    std::vector<unsigned char> px = noise(w * h, 1);
    std::string path = dir.file("p.tif");
    tiffwrite(&depth, &w, &h, t.r, t.g, t.b, px.data(), px.data(), px.data(), path.c_str(), "alice", "", "", 1);
    // tiffwrite reports failure by setting the width to -1, so an unchanged width means the file
    // was written.
    ASSERT_EQ(w, 640);
    auto tags = dump_tags(path);
    std::set<int> numbers;
    // Collected before the lookups below, because tags[tag] would insert any number that is
    // missing.
    for (auto &[k, v] : tags) numbers.insert(k);
    EXPECT_EQ(numbers, (std::set<int>{256, 257, 258, 259, 262, 269, 270, 273, 274, 277, 278, 279, 284, 305, 315, 320}));
    // Compression 5 is LZW, which the last argument asks for, and photometric 3 is a palette. Tag
    // 278 counts the rows per strip: at 12, the 20 rows make one full strip and one of 8 rows.
    const std::pair<int, const char *> expected[] = {
        {256, "640"}, {257, "20"}, {258, "8"},  {259, "5"},  {262, "3"},       {269, ""},      {270, ""},
        {274, "1"},   {277, "1"},  {278, "12"}, {284, "1"},  {305, "Morbeta"}, {315, "alice"},
    };
    for (auto [tag, value] : expected) EXPECT_EQ(values(tags[tag]), value) << tag;
    // 768 is three channels of 256 entries. The count is enough here, since the entries themselves
    // are compared through libtiff below.
    EXPECT_NE(tags[320].find("768<"), std::string::npos) << tags[320];

    // Read back with libtiff: the colour map is the table x 257, the pixels
    // are the picture.
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint16_t *r, *g, *b;
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b));
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 stretches 0..255 over the full 16-bit range: 255 * 257 = 65535.
        EXPECT_EQ(r[i], t.r[i] * 257);
        EXPECT_EQ(g[i], t.g[i] * 257);
        EXPECT_EQ(b[i], t.b[i] * 257);
    }
    std::vector<unsigned char> line(TIFFScanlineSize(tif));
    for (int row = 0; row < h; ++row) {
        ASSERT_GE(TIFFReadScanline(tif, line.data(), row, 0), 0);
        ASSERT_TRUE(std::equal(line.begin(), line.begin() + w, px.begin() + row * w)) << row;
    }
    TIFFClose(tif);
}

TEST(TiffWrite, OtherDepthsAndCompression)
{
    TempDir dir;
    Table t;
    struct Case {
        int depth, lzw;
        const char *bits, *photometric, *samples, *compression;
    };
    const Case cases[] = {
        {8, 0, "8", "3", "1", "1"},
        {1, 1, "1", "1", "1", "5"},
        {24, 1, "8 8 8", "2", "3", "5"},
    };
    const int w = 17, h = 5;
    std::vector<unsigned char> p1 = noise(w * h, 1), p2 = noise(w * h, 2), p3 = noise(w * h, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth);
        // Fresh copies for each case, because tiffwrite takes these by pointer and overwrites the
        // width on failure.
        int width = w, height = h, depth = c.depth;
        std::string path = dir.file("d" + std::to_string(c.depth) + ".tif");
        tiffwrite(&depth, &width, &height, t.r, t.g, t.b, p1.data(), p2.data(), p3.data(), path.c_str(), "a", "", "",
                  c.lzw);
        ASSERT_EQ(width, w);
        auto tags = dump_tags(path);
        EXPECT_EQ(values(tags[258]), c.bits);
        EXPECT_EQ(values(tags[262]), c.photometric);
        EXPECT_EQ(values(tags[277]), c.samples);
        EXPECT_EQ(values(tags[259]), c.compression);
        // A colour map belongs to the palette depth alone. count does not insert the tag, unlike
        // the lookups above.
        EXPECT_EQ(tags.count(320), c.depth == 8 ? 1u : 0u);
        if (c.depth == 24) {
            TIFF *tif = TIFFOpen(path.c_str(), "r");
            std::vector<unsigned char> line(TIFFScanlineSize(tif));
            for (int row = 0; row < h; ++row) {
                TIFFReadScanline(tif, line.data(), row, 0);
                for (int x = 0; x < w; ++x) {
                    // The three separate planes come out interleaved, so pixel 2 of a row lies in
                    // bytes 6, 7 and 8.
                    ASSERT_EQ(line[3 * x], p1[row * w + x]);
                    ASSERT_EQ(line[3 * x + 1], p2[row * w + x]);
                    ASSERT_EQ(line[3 * x + 2], p3[row * w + x]);
                }
            }
            TIFFClose(tif);
        }
    }
    // Any other depth (32 included) is refused before a file is made.
    for (int bogus : {7, 32}) {
        NoteCapture notes;
        int width = w, height = h, depth = bogus;
        std::string path = dir.file("bogus.tif");
        tiffwrite(&depth, &width, &height, t.r, t.g, t.b, p1.data(), p2.data(), p3.data(), path.c_str(), "a", "", "",
                  1);
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(notes.has(path + ": bogus depth: " + std::to_string(bogus) + "\n")) << notes.all();
        // Both depths use the same name, so a file left by the first would also show up in the
        // second round.
        EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
    int width = w, height = h, depth = 8;
    // Nothing creates the directory "none", so the file cannot be opened; this failure too is
    // reported through the width.
    tiffwrite(&depth, &width, &height, t.r, t.g, t.b, p1.data(), p1.data(), p1.data(),
              dir.file("none/x.tif").c_str(), "a", "", "", 1);
    EXPECT_EQ(width, -1);
}

TEST(TiffRead, WrittenPaletteImagesReadBackInBothByteOrders)
{
    TempDir dir;
    for (bool big : {false, true}) {
        SCOPED_TRACE(big);
        Layout s;
        s.w = 9;
        s.h = 7;
        s.bigEndian = big;
        s.photometric = PHOTOMETRIC_PALETTE;
        s.lzw = true;
        // The indices stay below 50 although the map has 256 entries; the whole table is still
        // compared below.
        s.data = noise(s.w * s.h, 4, 50);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i) s.cmap.push_back(static_cast<uint16_t>((i * 251 + c * 4000) & 0xffff));
        Read kept = write_and_read(dir, s, 1);
        ASSERT_EQ(kept.ok, 1);
        EXPECT_EQ(kept.w, 9);
        EXPECT_EQ(kept.h, 7);
        EXPECT_EQ(kept.px, s.data);
        for (int i = 0; i < 256; ++i) {
            // Division by 257 undoes the 16-bit scaling and drops the remainder: red entry 10 is
            // stored as 2510 and reads back as 9.
            EXPECT_EQ(kept.table.r[i], s.cmap[i] / 257);
            EXPECT_EQ(kept.table.b[i], s.cmap[512 + i] / 257);
        }
        // Without the colours the reader gives a two-level picture, so the pixels are no longer
        // the file's indices and the palette is replaced by the identity.
        Read flat = write_and_read(dir, s, 0);
        ASSERT_EQ(flat.ok, 1);
        EXPECT_TRUE(identity(flat.table));
        for (size_t i = 0; i < s.data.size(); ++i) ASSERT_TRUE(flat.px[i] == 0 || flat.px[i] == 255);
    }
}

TEST(TiffRead, TwoLevelAndGreyPictures)
{
    TempDir dir;
    // 1-bit, 8 x 2: bit 1 in the majority becomes 255, and then bit 0.
    Layout one;
    one.w = 8;
    one.h = 2;
    one.bits = 1;
    // The highest bit is the leftmost pixel, so 0xFE is seven ones and a zero at pixel 7. The ones
    // lead 15 to 1 and become 255.
    one.data = {0xFE, 0xFF};
    Read r = write_and_read(dir, one, 1);
    ASSERT_EQ(r.ok, 1);
    std::vector<unsigned char> expect(16, 255);
    expect[7] = 0;
    EXPECT_EQ(r.px, expect);
    EXPECT_TRUE(identity(r.table));
    // Now the zeros lead 15 to 1, so they become 255 and the single one at pixel 7 becomes 0.
    one.data = {0x01, 0x00};
    r = write_and_read(dir, one, 0);
    expect.assign(16, 255);
    expect[7] = 0;
    EXPECT_EQ(r.px, expect);

    // All 0 without keep-colours: all 255.
    Layout zero;
    zero.data.assign(12, 0);
    r = write_and_read(dir, zero, 0);
    EXPECT_EQ(r.px, std::vector<unsigned char>(12, 255));

    // 4-bit grey of odd width: the last pixel comes from the high nibble.
    Layout four;
    four.w = 5;
    four.h = 2;
    four.bits = 4;
    // Five pixels of 4 bits fill 20 of the 24 bits of a row. The low nibbles F and 0 of the third
    // bytes are padding and must not appear among the pixels.
    four.data = {0x12, 0x34, 0x5F, 0xAB, 0xCD, 0xE0};
    r = write_and_read(dir, four, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.px, (std::vector<unsigned char>{1, 2, 3, 4, 5, 10, 11, 12, 13, 14}));
    // The grey scale divides by the number of levels and not by the highest level, so the
    // brightest of 16 entries is 239 and not 255.
    EXPECT_EQ(r.table.r[15], 255 * 15 / 16);

    // Keep-colours, min-is-black 8-bit: the brightest entry is 254; min-is-white runs down.
    Layout grey;
    grey.data = noise(12, 3);
    r = write_and_read(dir, grey, 1);
    EXPECT_EQ(r.px, grey.data);
    EXPECT_EQ(r.table.r[255], 254);
    // The same scale with 256 levels: 128 * 255 / 256 = 127.5, cut to 127.
    EXPECT_EQ(r.table.g[128], 127);
    grey.photometric = PHOTOMETRIC_MINISWHITE;
    r = write_and_read(dir, grey, 1);
    EXPECT_EQ(r.table.b[0], 255);
    // The scale subtracted from 255: entry 255 gives 255 - 254 = 1, so black is not quite reached.
    EXPECT_EQ(r.table.b[255], 1);

    // Palette images of fewer bits are unpacked like grey.
    Layout pal;
    pal.w = 3;
    pal.h = 1;
    pal.bits = 2;
    pal.photometric = PHOTOMETRIC_PALETTE;
    pal.data = {0x1B};  // 0, 1, 2 (and 3 in the padding)
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i) pal.cmap.push_back(static_cast<uint16_t>(i * 257 * 80));
    r = write_and_read(dir, pal, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.px, (std::vector<unsigned char>{0, 1, 2}));
    // Entry 2 is stored as 2 * 257 * 80 = 41120, and 41120 / 257 = 160.
    EXPECT_EQ(r.table.g[2], 160);
}

// One picture in strips and in tiles (the tiles overhang the right and
// bottom edges): the same indices and the same colour table, with the
// colours kept and without.
TEST(TiffRead, TiledPicturesReadAsTheirStrips)
{
    TempDir dir;
    auto palette = [](uint16_t bits) {
        std::vector<uint16_t> cmap;
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < (1 << bits); ++i) cmap.push_back(static_cast<uint16_t>((i * 977 + c * 21000) & 0xffff));
        return cmap;
    };
    auto picture = [&](uint32_t w, uint32_t h, uint16_t bits, uint16_t samples, uint16_t photometric) {
        Layout s;
        s.w = w;
        s.h = h;
        s.bits = bits;
        s.samples = samples;
        s.photometric = photometric;
        // The noise also fills the padding bits at the end of a row: 37 pixels of 4 bits are 148
        // bits in 19 bytes, so the last low nibble is random.
        s.data = noise(row_bytes(s) * h, w * 31 + bits, 256);
        if (photometric == PHOTOMETRIC_PALETTE) s.cmap = palette(bits);
        return s;
    };
    struct Case {
        const char *what;
        Layout layout;
        uint32_t tileWidth, tileLength;
    };
    Case cases[] = {
        {"8-bit palette", picture(37, 23, 8, 1, PHOTOMETRIC_PALETTE), 16, 16},
        {"8-bit palette, LZW", picture(37, 23, 8, 1, PHOTOMETRIC_PALETTE), 16, 16},
        {"8-bit palette, big-endian", picture(37, 23, 8, 1, PHOTOMETRIC_PALETTE), 32, 16},
        {"4-bit palette", picture(37, 23, 4, 1, PHOTOMETRIC_PALETTE), 16, 16},
        {"2-bit palette", picture(41, 5, 2, 1, PHOTOMETRIC_PALETTE), 32, 16},
        {"1-bit", picture(45, 20, 1, 1, PHOTOMETRIC_MINISBLACK), 16, 16},
        {"8-bit grey", picture(37, 23, 8, 1, PHOTOMETRIC_MINISBLACK), 16, 48},
        {"4-bit min-is-white", picture(19, 33, 4, 1, PHOTOMETRIC_MINISWHITE), 16, 16},
        {"RGB", picture(37, 23, 8, 3, PHOTOMETRIC_RGB), 16, 16},
        {"RGB with alpha", picture(21, 18, 8, 4, PHOTOMETRIC_RGB), 16, 16},
        {"one tile larger than the picture", picture(37, 23, 8, 1, PHOTOMETRIC_PALETTE), 64, 64},
        {"a picture of one tile", picture(16, 16, 8, 1, PHOTOMETRIC_PALETTE), 16, 16},
    };
    // These flags are set by position and belong to the entries named LZW and big-endian;
    // reordering the table means changing the indices.
    cases[1].layout.lzw = true;
    cases[2].layout.bigEndian = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Copies the pixels and tags and changes nothing but the tile size, so any difference in
        // the results comes from the tile path.
        Layout tiled = c.layout;
        tiled.tileWidth = c.tileWidth;
        tiled.tileLength = c.tileLength;
        const std::string strips = dir.file("strips.tif"), tiles = dir.file("tiles.tif");
        write_tiff(strips, c.layout);
        write_tiff(tiles, tiled);
        // Checked before reading, since the comparison would prove nothing if both files had the
        // same layout.
        ASSERT_FALSE(is_tiled(strips));
        ASSERT_TRUE(is_tiled(tiles));
        pad_file(strips);
        pad_file(tiles);
        for (int keep : {1, 0}) {
            SCOPED_TRACE(keep);
            // The strip file is the reference: this test shows that both layouts agree, while the
            // tests above check the values themselves.
            const Read want = read_tiff(strips, keep);
            ASSERT_EQ(want.ok, 1);
            ASSERT_EQ(want.w, static_cast<int>(c.layout.w));
            ASSERT_EQ(want.h, static_cast<int>(c.layout.h));
            // Created after the strip file is read, so a failure message lists the diagnostics of
            // the tiled read alone.
            NoteCapture notes;
            const Read got = read_tiff(tiles, keep);
            ASSERT_EQ(got.ok, 1) << notes.all();
            EXPECT_EQ(got.w, want.w);
            EXPECT_EQ(got.h, want.h);
            EXPECT_EQ(got.px, want.px);
            EXPECT_TRUE(std::equal(got.table.r, got.table.r + 256, want.table.r));
            EXPECT_TRUE(std::equal(got.table.g, got.table.g + 256, want.table.g));
            EXPECT_TRUE(std::equal(got.table.b, got.table.b + 256, want.table.b));
            // The digitizer's picture, in this colour mode.
            DigitPicture shown, wanted;
            // The digitizer loads files through its own entry point, so the agreement of strips
            // and tiles is checked there again with the same two files.
            ASSERT_EQ(Ard_digit_read_picture(strips.c_str(), 0, keep, wanted), 1);
            ASSERT_EQ(Ard_digit_read_picture(tiles.c_str(), 0, keep, shown), 1);
            EXPECT_EQ(shown.width, wanted.width);
            EXPECT_EQ(shown.height, wanted.height);
            EXPECT_EQ(shown.pixels, wanted.pixels);
        }
    }
}

// A tile whose data do not decode fails the picture with the first row it
// held, as a bad strip does.
TEST(TiffRead, ATileThatDoesNotDecodeFailsThePicture)
{
    TempDir dir;
    Layout s;
    s.w = 40;
    s.h = 40;
    s.photometric = PHOTOMETRIC_PALETTE;
    s.lzw = true;
    s.data = noise(1600, 5);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) s.cmap.push_back(static_cast<uint16_t>(i * 257));
    // A 40 x 40 picture needs 3 x 3 tiles, and the right and bottom ones overhang by 8 pixels.
    s.tileWidth = s.tileLength = 16;
    const std::string path = dir.file("garbled.tif");
    write_tiff(path, s);
    // The tiles' data come before the directory: garbling them leaves the
    // directory readable but no tile.
    std::string bytes = read_file(path);
    // Starts at 8 because the first 8 bytes are the TIFF header with the byte order and the
    // directory's offset; without them the file would not open at all.
    for (size_t i = 8; i < 8 + 1200 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
    write_file(path, bytes);
    NoteCapture notes;
    const Read r = read_tiff(path, 1);
    EXPECT_EQ(r.ok, 0);
    EXPECT_TRUE(r.px.empty());
    // The line is 0 because the first row of tiles covers rows 0 to 15 and its decoding already
    // fails.
    EXPECT_TRUE(notes.has(path + ": bad data read on line: 0\n")) << notes.all();
}

TEST(TiffRead, TrueColourGoesThroughTheQuantiser)
{
    TempDir dir;
    const unsigned char colours[3][3] = {{10, 20, 30}, {200, 0, 5}, {0, 255, 0}};
    for (uint16_t samples : {3, 4}) {
        SCOPED_TRACE(samples);
        Layout s;
        s.w = 6;
        s.h = 4;
        s.samples = samples;
        s.photometric = PHOTOMETRIC_RGB;
        // With values = 3 the noise yields 0, 1 or 2, an index into colours. The alpha bytes vary
        // freely and must not influence the result.
        std::vector<unsigned char> which = noise(24, 8, 3), alpha = noise(24, 9);
        for (size_t i = 0; i < 24; ++i) {
            s.data.insert(s.data.end(), colours[which[i]], colours[which[i]] + 3);
            if (samples == 4) s.data.push_back(alpha[i]);
        }
        Read r = write_and_read(dir, s, 1);
        ASSERT_EQ(r.ok, 1);
        for (size_t i = 0; i < 24; ++i) {
            // Which index a colour receives is the quantiser's choice, so each pixel is compared
            // through the table.
            int k = r.px[i];
            ASSERT_EQ(r.table.r[k], colours[which[i]][0]);
            ASSERT_EQ(r.table.g[k], colours[which[i]][1]);
            ASSERT_EQ(r.table.b[k], colours[which[i]][2]);
        }
    }
}

TEST(TiffRead, RefusedImagesLeaveNothingBehind)
{
    TempDir dir;
    struct Case {
        const char *name;
        Layout layout;
        std::string note;  // after the path
    };
    auto make = [](uint16_t bits, uint16_t samples, uint16_t photometric, uint32_t w = 4) {
        Layout s;
        s.w = w;
        s.bits = bits;
        s.samples = samples;
        s.photometric = photometric;
        s.data.assign(row_bytes(s) * s.h, 1);
        return s;
    };
    // Each entry differs from a readable picture in what its name says and expects its own
    // message. The wide one uses 1 bit per pixel, so its 40000 pixels still take just 5000 bytes a
    // row.
    const Case cases[] = {
        {"16-bit samples", make(16, 1, PHOTOMETRIC_MINISBLACK), ": can't handle more than 8-bits per sample\n"},
        {"two samples", make(8, 2, PHOTOMETRIC_MINISBLACK), ": only handle 1-channel gray scale or 3-channel color\n"},
        {"transparency mask", make(1, 1, PHOTOMETRIC_MASK), ": Don't know how to handle PHOTOMETRIC_MASK\n"},
        {"RGB of 4 bits", make(4, 3, PHOTOMETRIC_RGB), ": bad bits/sample: 4\n"},
        {"separated", make(8, 3, PHOTOMETRIC_SEPARATED), ": unknown photometric (cmap): 5\n"},
        {"wider than 32767", make(1, 1, PHOTOMETRIC_MINISBLACK, 40000), ": image size 40000 x 3 out of range\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("r.tif");
        write_tiff(path, c.layout);
        pad_file(path);
        NoteCapture notes;
        Read r = read_tiff(path, 1);
        EXPECT_EQ(r.ok, 0);
        EXPECT_TRUE(r.px.empty());
        // The table was seeded before the call, so an identity here shows that the reader resets
        // it even when it refuses the picture.
        EXPECT_TRUE(identity(r.table));
        // has compares whole texts, so the path and the closing newline are part of what is
        // expected.
        EXPECT_TRUE(notes.has(path + c.note)) << notes.all();
    }
    // Under 256 bytes.
    Layout tiny;
    // One pixel and no pad_file call, to keep the file below the size limit.
    tiny.w = tiny.h = 1;
    tiny.data = {7};
    write_tiff(dir.file("tiny.tif"), tiny);
    ASSERT_LT(read_file(dir.file("tiny.tif")).size(), 256u);
    EXPECT_EQ(read_tiff(dir.file("tiny.tif"), 1).ok, 0);
    EXPECT_EQ(read_tiff(dir.file("absent.tif"), 1).ok, 0);
}

TEST(TiffRead, LeadingHeaderOnlyBeforeBigEndianFiles)
{
    TempDir dir;
    Layout s;
    s.w = 5;
    s.h = 4;
    s.data = noise(20, 6);
    for (bool big : {true, false}) {
        SCOPED_TRACE(big);
        s.bigEndian = big;
        std::string plain = dir.file("plain.tif");
        write_tiff(plain, s);
        std::string path = dir.file("headed.tif");
        // 128 bytes in front shift the whole file, so the offsets stored in it no longer count
        // from the start of the file.
        write_file(path, std::string(128, 'H') + read_file(plain));
        std::remove(plain.c_str());
        // Lists the directory before and after the read, which shows that the reader leaves no
        // extra file behind in it.
        auto entries = [&] {
            std::set<std::string> names;
            DIR *d = opendir(dir.path().c_str());
            while (dirent *e = readdir(d)) names.insert(e->d_name);
            closedir(d);
            return names;
        };
        // Taken after plain.tif is removed, so the read is the one step between the two listings.
        auto before = entries();
        Read r = read_tiff(path, 1);
        EXPECT_EQ(entries(), before);
        if (big) {
            ASSERT_EQ(r.ok, 1);
            EXPECT_EQ(r.px, s.data);
        } else {
            EXPECT_EQ(r.ok, 0);
        }
    }
}

TEST(TiffRead, DirectoryDescriptionListsTheFieldsSet)
{
    TempDir dir;
    Layout s;
    s.w = 300;
    s.h = 2;
    s.lzw = true;
    s.data = noise(600, 2);
    s.more = [](TIFF *t) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 96.5f);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTRIGHT);
        // The two flags are bits 1 and 4, which is why the description shows both names and the
        // value 5.
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE | FILETYPE_MASK);
        // 4294967295 is 2^32 - 1, the largest 32-bit value, and is described as (infinite).
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4294967295u);
    };
    std::string path = dir.file("d.tif");
    write_tiff(path, s);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // The old text must be gone afterwards, which shows that the description replaces the string
    // and is not appended to it.
    std::string text = "stale";
    TIFFPrint_head(tif, text);
    TIFFClose(tif);
    // The fields follow the description's own order and not the order in which they were set, and
    // 72.0 is shown without decimals.
    EXPECT_EQ(text,
              "  Subfile Type: reduced-resolution image/transparency mask (5 = 0x5)\n"
              "  Image Width: 300 Image Length: 2\n"
              "  Resolution: 72, 96.5 pixels/cm\n"
              "  Bits/Sample: 8\n"
              "  Compression Scheme: Lempel-Ziv & Welch encoding\n"
              "  Photometric Interpretation: min-is-black\n"
              "  Orientation: row 0 bottom, col 0 rhs\n"
              "  Samples/Pixel: 1\n"
              "  Rows/Strip: (infinite)\n"
              "  Planar Configuration: single image plane\n");

    // The reader hands the same text back.
    pad_file(path);
    Read r = read_tiff(path, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.message, text);
}
