// GIF writing and reading: the bytes the writer lays out, pictures read back
// from files written here (by the writer, by giflib directly, or byte by
// byte), and the reader's handling of unusual and broken files.
#include "image_fixture.h"

#include "image/gif_file.h"

#include <gif_lib.h>

#include <cstdio>
#include <map>
#include <unistd.h>

using namespace image_test;
using ardeno_test::read_file;
using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

// Checks GIF writing and reading down to single bytes. Most tests write a small file with
// gifwrite, take its bytes as a string, patch or splice them, and read the result with gifread,
// comparing pixels, colour table and messages. Where the writer cannot produce a needed stream,
// giflib or the LZW encoder below supplies it. Byte positions rest on the writer's fixed layout:
// 13 bytes of header and screen descriptor, 768 of colour table, an optional comment, then the
// image. The global inter_mess holds the last read's description, so tests that check it reset it
// first.
struct ReadResult {
    int ok = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> picture;
    Table table{99};
};

// The reader hands back a malloc'ed picture that the caller must free; it is copied into the
// vector and released here. The pointer starts as null, so a read that delivers no picture leaves
// the vector empty.
ReadResult read_gif(const std::string &path, int mode = 1)
{
    ReadResult r;
    unsigned char *pic = nullptr;
    r.ok = gifread(mode, r.table.r, r.table.g, r.table.b, &r.width, &r.height, &pic, path.c_str());
    if (pic) {
        r.picture.assign(pic, pic + static_cast<size_t>(r.width) * r.height);
        std::free(pic);
    }
    return r;
}

// Returns the bytes of the finished file, ready for a test to patch and write again. The writer
// takes over its pixel buffer, so it gets an owned copy.
std::string write_gif(const std::string &path, const Table &t, int w, int h, const std::vector<unsigned char> &px,
                      const char *comment)
{
    EXPECT_EQ(gifwrite(path.c_str(), t.r, t.g, t.b, w, h, owned_copy(px), comment), 0);
    return read_file(path);
}

// Where the first image descriptor (0x2C) of a written file starts.
size_t image_start(const std::string &gif, size_t base = 0)
{
    // The 6-byte signature and the 7-byte screen descriptor make 13; 256 colours of 3 bytes make
    // 768. For a file with the comment "abc" the result is 781 + 2 for the extension's start, + 4
    // for the one block and + 1 for the end mark: 788.
    size_t pos = base + 13 + 768;
    if (gif[base + 4] == '9') {  // a comment extension comes first
        pos += 2;
        while (unsigned char n = static_cast<unsigned char>(gif[pos])) pos += n + 1;
        // Steps over the zero byte that ends the comment's blocks.
        ++pos;
    }
    return pos;
}

// An LZW encoder that never restarts its code table: once the table is
// full the codes go on at 12 bits, as the format allows.
std::string lzw_without_clear(const std::vector<unsigned char> &px, int codeSize)
{
    // With a code size of 8 the clear code is 256, the end code 257 and the first free code 258,
    // and codes start out 9 bits wide.
    const int clear = 1 << codeSize, eof = clear + 1;
    int bits = codeSize + 1, maxcode = (1 << bits) - 1, next = clear + 2;
    std::vector<unsigned char> out;
    unsigned long acc = 0;
    int held = 0;
    // Codes are packed from the lowest bit upward, and whole bytes are moved out as soon as they
    // are full, so at most 7 bits are left waiting.
    auto emit = [&](int code) {
        acc |= static_cast<unsigned long>(code) << held;
        held += bits;
        while (held >= 8) {
            out.push_back(acc & 0xff);
            acc >>= 8;
            held -= 8;
        }
        // This test runs before the caller adds the entry for the code just sent, because a
        // decoder is one entry behind the encoder. Once 511 is in use, the next code still goes
        // out in 9 bits and the ones after it in 10. Widening one code sooner would put the
        // decoder out of step for the rest of the stream.
        if (next > maxcode && bits < 12) {
            ++bits;
            maxcode = bits == 12 ? 4096 : (1 << bits) - 1;
        }
    };
    // The key is the code of the string so far plus the next pixel; the value is the code for the
    // longer string.
    std::map<std::pair<int, int>, int> dict;
    emit(clear);
    // Needs at least one pixel.
    int ent = px[0];
    for (size_t i = 1; i < px.size(); ++i) {
        auto it = dict.find({ent, px[i]});
        if (it != dict.end()) {
            ent = it->second;
            continue;
        }
        emit(ent);
        // After code 4095 no entry is added and no clear code is sent, so the rest of the picture
        // is coded with the table as it stands.
        if (next < 4096) dict[{ent, px[i]}] = next++;
        ent = px[i];
    }
    emit(ent);
    emit(eof);
    // Sends the last incomplete byte, its upper bits zero; without it the end code could be cut
    // off.
    if (held > 0) out.push_back(acc & 0xff);
    // The image data starts with the code size, followed by blocks that each begin with their
    // length, at most 255, and a zero length as the end mark.
    std::string blocks(1, static_cast<char>(codeSize));
    for (size_t i = 0; i < out.size(); i += 255) {
        size_t n = std::min<size_t>(255, out.size() - i);
        blocks += static_cast<char>(n);
        blocks.append(reinterpret_cast<const char *>(out.data() + i), n);
    }
    blocks += '\0';
    return blocks;
}

// Low byte first, as GIF stores its numbers: 200 becomes C8 00. Building the string from two
// characters keeps the zero byte.
std::string le16(int v) { return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }

}  // namespace

TEST(GifWrite, OnePixelWithCommentIsLaidOutByteForByte)
{
    TempDir dir;
    Table t;
    std::string gif = write_gif(dir.file("a.gif"), t, 1, 1, {0}, "abc");
    // 13 for header and screen descriptor, 768 for the colours, 7 for the comment, 10 for the
    // image descriptor, 7 for the image data and 1 for the trailer.
    ASSERT_EQ(gif.size(), 806u);
    std::string expect = "GIF89a";
    // F7 says that a global table follows and that it has 2^(7+1) = 256 entries. The explicit
    // lengths in this test keep the zero bytes inside the strings.
    expect += std::string("\x01\x00\x01\x00\xF7\x00\x00", 7);
    for (int i = 0; i < 256; ++i) {
        expect += static_cast<char>(t.r[i]);
        expect += static_cast<char>(t.g[i]);
        expect += static_cast<char>(t.b[i]);
    }
    // The text is a separate literal because \x03 followed directly by "abc" would be read as one
    // longer hexadecimal escape.
    expect += std::string("\x21\xFE\x03" "abc" "\x00", 7);
    expect += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    // Three 9-bit codes, clear 256, pixel 0 and end 257, are packed lowest bit first. Their set
    // bits are number 8, 18 and 26 of the 27, which gives the four bytes 00 01 04 04.
    expect += std::string("\x08\x04\x00\x01\x04\x04\x00\x3B", 8);
    EXPECT_EQ(gif, expect);
}

TEST(GifWrite, CommentDecidesTheVersionAndIsChunked)
{
    TempDir dir;
    Table t;
    // A null and an empty comment are treated alike: no extension is written, which saves its 7
    // bytes, and the older version is named in the header.
    for (const char *comment : {static_cast<const char *>(nullptr), ""}) {
        std::string gif = write_gif(dir.file("b.gif"), t, 1, 1, {0}, comment);
        EXPECT_EQ(gif.substr(0, 6), "GIF87a");
        EXPECT_EQ(gif.size(), 806u - 7);
        EXPECT_EQ(gif[13 + 768], '\x2C');
    }
    std::string comment(600, 'q');
    std::string gif = write_gif(dir.file("c.gif"), t, 1, 1, {0}, comment.c_str());
    size_t at = 13 + 768;
    ASSERT_EQ(gif.substr(at, 2), "\x21\xFE");
    at += 2;
    std::vector<int> chunks;
    while (unsigned char n = static_cast<unsigned char>(gif[at])) {
        chunks.push_back(n);
        EXPECT_EQ(gif.substr(at + 1, n), std::string(n, 'q'));
        at += n + 1;
    }
    // 255 + 255 + 90 = 600: a length must fit one byte, so longer comments are split.
    EXPECT_EQ(chunks, (std::vector<int>{255, 255, 90}));
    EXPECT_EQ(gif[at + 1], '\x2C');
}

TEST(GifWrite, FailuresAreReportedAndThePictureIsReleased)
{
    TempDir dir;
    Table t;
    testing::internal::CaptureStderr();
    // A file that cannot be opened gives 1 and a line on stderr; failures after that point give
    // -1. Each call gets its own owned copy, as nothing here frees it.
    int result = gifwrite(dir.file("no/such/dir.gif").c_str(), t.r, t.g, t.b, 2, 2, owned_copy({1, 2, 3, 4}), "x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WriteGIF: file not open for writing\n");
    EXPECT_EQ(result, 1);
    // A full device: the writes fail, and so does the result.
    EXPECT_EQ(gifwrite("/dev/full", t.r, t.g, t.b, 64, 64, owned_copy(noise(64 * 64, 1)), "x"), -1);
    EXPECT_EQ(gifwrite(dir.file("z.gif").c_str(), t.r, t.g, t.b, 0, 5, owned_copy({}), "x"), -1);
    // An empty picture is refused before the file is created, so no stub is left behind.
    EXPECT_NE(access(dir.file("z.gif").c_str(), F_OK), 0);
}

TEST(GifRead, WrittenPicturesReadBackIdentical)
{
    TempDir dir;
    struct Case {
        const char *name;
        int w, h;
        std::vector<unsigned char> px;
    };
    // The noise picture is large enough for the writer to restart its code
    // table several times.
    const Case cases[] = {
        {"one pixel", 1, 1, {200}},
        {"ramp", 256, 3, noise(256 * 3, 3, 4)},
        {"noise", 301, 207, noise(301 * 207, 7)},
    };
    // The full table is compared as well as the pixels, since a swap of two colour columns would
    // leave the pixels right.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Table t(5);
        write_gif(dir.file("w.gif"), t, c.w, c.h, c.px, "me");
        ReadResult r = read_gif(dir.file("w.gif"));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
        EXPECT_EQ(r.picture, c.px);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(r.table.r[i], t.r[i]);
            EXPECT_EQ(r.table.g[i], t.g[i]);
            EXPECT_EQ(r.table.b[i], t.b[i]);
        }
    }
}

TEST(GifRead, DescriptionOfTheLastReadAndModeZero)
{
    TempDir dir;
    Table t;
    std::string gif = write_gif(dir.file("d.gif"), t, 7, 3, noise(21, 2), "x");
    // Cleared first, so the text checked below must come from this read.
    inter_mess.reset();
    ReadResult r = read_gif(dir.file("d.gif"));
    ASSERT_EQ(r.ok, 1);
    ASSERT_TRUE(inter_mess);
    EXPECT_STREQ(inter_mess.get(), ("GIF89, 8 bits per pixel, non-interlaced.  (" + std::to_string(gif.size()) +
                                    " bytes)\n width = 7 height = 3")
                                       .c_str());
    inter_mess.reset();

    // Mode 0 stops at the first image descriptor with its size.
    unsigned char *untouched = reinterpret_cast<unsigned char *>(&r);
    unsigned char *pic = untouched;
    int w = 0, h = 0;
    EXPECT_EQ(gifread(0, t.r, t.g, t.b, &w, &h, &pic, dir.file("d.gif").c_str()), 1);
    EXPECT_EQ(pic, untouched);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    EXPECT_FALSE(inter_mess);
}

TEST(GifRead, LeadingHeaderAndUnknownBlocks)
{
    TempDir dir;
    Table t;
    std::vector<unsigned char> px = noise(40 * 30, 4);
    std::string gif = write_gif(dir.file("e.gif"), t, 40, 30, px, "abc");
    // A GIF that begins 128 bytes into the file is still found and read.
    std::string headed = std::string(128, 'h') + gif;
    write_file(dir.file("h.gif"), headed);
    ReadResult r = read_gif(dir.file("h.gif"));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.picture, px);

    // A stray byte before the image: its offset counts the header.
    size_t at = image_start(headed, 128);
    std::string stray = headed.substr(0, at) + '\x99' + headed.substr(at);
    write_file(dir.file("s.gif"), stray);
    NoteCapture notes;
    char expect[80];
    std::snprintf(expect, sizeof expect, "Unknown block type (0x99) at offset 0x%x", static_cast<unsigned>(at));
    EXPECT_EQ(read_gif(dir.file("s.gif")).ok, 0);
    EXPECT_TRUE(notes.has(expect)) << notes.all();

    // The same byte after the image ends the read with the image.
    std::string after = gif.substr(0, gif.size() - 1) + "\x99" + "\x3B";
    write_file(dir.file("t.gif"), after);
    EXPECT_EQ(read_gif(dir.file("t.gif")).picture, px);

    // No signature at the start and none after 128 bytes either.
    write_file(dir.file("n.gif"), std::string(300, 'x'));
    EXPECT_EQ(read_gif(dir.file("n.gif")).ok, 0);
    EXPECT_TRUE(notes.has("not a GIF file"));
    EXPECT_EQ(read_gif(dir.file("absent.gif")).ok, 0);
    EXPECT_TRUE(notes.has("can't open file"));
}

TEST(GifRead, AspectByteIsAnErrorOnlyInGif87a)
{
    TempDir dir;
    Table t;
    std::vector<unsigned char> px = noise(9, 1);
    // The empty comment yields a GIF87a file and "c" a GIF89a file, so one loop covers both
    // versions.
    for (const char *comment : {"", "c"}) {
        std::string gif = write_gif(dir.file("a.gif"), t, 3, 3, px, comment);
        // Byte 12 is the last of the screen descriptor. GIF87a expects zero there, while GIF89a
        // uses it for the pixel aspect ratio.
        gif[12] = 49;
        write_file(dir.file("a.gif"), gif);
        NoteCapture notes;
        ReadResult r = read_gif(dir.file("a.gif"));
        if (gif[4] == '7') {
            EXPECT_EQ(r.ok, 0);
            EXPECT_TRUE(notes.has("corrupt GIF file (screen descriptor)"));
        } else {
            EXPECT_EQ(r.ok, 1);
            EXPECT_EQ(r.picture, px);
        }
    }
}

TEST(GifRead, WithoutAColourTableTheEgaColoursFillAllEntries)
{
    TempDir dir;
    Table t;
    std::vector<unsigned char> px = noise(25, 9, 16);
    std::string gif = write_gif(dir.file("a.gif"), t, 5, 5, px, "");
    // The same file with the global table taken out.
    std::string bare = gif.substr(0, 10) + '\x07' + gif.substr(11, 2) + gif.substr(13 + 768);
    write_file(dir.file("b.gif"), bare);
    NoteCapture notes;
    ReadResult r = read_gif(dir.file("b.gif"));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.picture, px);
    for (int i = 0; i < 256; ++i) {
        // The 16 colours repeat through the table: entry 17 is the same as entry 1.
        EXPECT_EQ(r.table.r[i], EGApalette[i % 16][0]);
        EXPECT_EQ(r.table.g[i], EGApalette[i % 16][1]);
        EXPECT_EQ(r.table.b[i], EGApalette[i % 16][2]);
    }
    EXPECT_TRUE(notes.has(dir.file("b.gif") + ":  No colormap in this GIF file.  Assuming EGA colors."));
}

TEST(GifRead, OfTwoImagesTheFirstIsTaken)
{
    TempDir dir;
    Table t;
    std::vector<unsigned char> first = noise(12 * 10, 1), second = noise(6 * 4, 2);
    std::string a = write_gif(dir.file("a.gif"), t, 12, 10, first, "x");
    std::string b = write_gif(dir.file("b.gif"), t, 6, 4, second, "");
    size_t bImage = image_start(b);
    // The first file without its trailer, then the second file's image descriptor and data without
    // header or trailer, then one trailer for both.
    std::string both = a.substr(0, a.size() - 1) + b.substr(bImage, b.size() - 1 - bImage) + "\x3B";
    write_file(dir.file("c.gif"), both);
    ReadResult r = read_gif(dir.file("c.gif"));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.width, 12);
    EXPECT_EQ(r.picture, first);
}

TEST(GifRead, InterlacedRowsArePlacedByPass)
{
    TempDir dir;
    // Four rows in stream order; an interlaced 4-row image stores them in
    // rows 0, 2, 1, 3.
    const int w = 5;
    std::vector<unsigned char> stream;
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < w; ++x) stream.push_back(static_cast<unsigned char>(10 * row + x));
    int err = 0;
    GifFileType *g = EGifOpenFileName(dir.file("i.gif").c_str(), false, &err);
    ASSERT_NE(g, nullptr);
    GifColorType colours[256] = {};
    ColorMapObject *map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(g, w, 4, 8, 0, map);
    // The true marks the image as interlaced. The lines are written in stream order, so the reader
    // has to place them.
    EGifPutImageDesc(g, 0, 0, w, 4, true, nullptr);
    for (int row = 0; row < 4; ++row) EGifPutLine(g, stream.data() + row * w, w);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);

    ReadResult r = read_gif(dir.file("i.gif"));
    ASSERT_EQ(r.ok, 1);
    // The passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. With four rows, the first
    // gives row 0, the second nothing, the third row 2 and the last rows 1 and 3.
    const int order[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k)
        for (int x = 0; x < w; ++x) EXPECT_EQ(r.picture[order[k] * w + x], stream[k * w + x]) << k << "," << x;
    // The leading space matters: "non-interlaced." has a hyphen there and does not match.
    EXPECT_NE(std::string(inter_mess.get()).find(" interlaced."), std::string::npos);
    inter_mess.reset();
}

TEST(GifRead, TruncatedFilesGiveTheDecodedPart)
{
    TempDir dir;
    Table t;
    const int w = 64, h = 64;
    std::vector<unsigned char> px = noise(w * h, 11, 8);
    std::string gif = write_gif(dir.file("a.gif"), t, w, h, px, "");
    // Keeps the header, the colours, the 10-byte descriptor, the code size byte and half of what
    // follows, so the cut falls inside the compressed data.
    write_file(dir.file("cut.gif"), gif.substr(0, 13 + 768 + 10 + 1 + (gif.size() - 13 - 768 - 11) / 2));
    NoteCapture notes;
    ReadResult r = read_gif(dir.file("cut.gif"));
    ASSERT_EQ(r.ok, 1);
    // Index of the first pixel that differs. It can lie a little beyond the decoded part where the
    // original happens to hold 0, which does not disturb the check for zeros after it.
    size_t k = std::mismatch(r.picture.begin(), r.picture.end(), px.begin()).first - r.picture.begin();
    EXPECT_GT(k, px.size() / 4);
    EXPECT_LT(k, px.size());
    EXPECT_TRUE(std::all_of(r.picture.begin() + k, r.picture.end(), [](unsigned char v) { return v == 0; }));
    EXPECT_TRUE(notes.has(dir.file("cut.gif") + ":  This GIF file seems to be truncated.  Winging it."));

    // An interlaced picture cut short: the rows it did not reach are 0.
    std::string head = gif.substr(0, 13 + 768);
    // The flag 0x40 marks the image as interlaced with no colour table of its own.
    std::string desc = std::string("\x2C", 1) + le16(0) + le16(0) + le16(w) + le16(h) + '\x40';
    std::string data = lzw_without_clear(px, 8);
    write_file(dir.file("i.gif"), head + desc + data.substr(0, data.size() / 3));
    r = read_gif(dir.file("i.gif"));
    ASSERT_EQ(r.ok, 1);
    // Pass 0 (rows 0, 8, ...) is whole; the last rows of pass 3 are not.
    for (int x = 0; x < w; ++x) EXPECT_EQ(r.picture[8 * w + x], px[1 * w + x]);
    for (int x = 0; x < w; ++x) EXPECT_EQ(r.picture[(h - 1) * w + x], 0);
}

TEST(GifRead, CodeStreamsThatFillTheTableDecodeOn)
{
    TempDir dir;
    Table t;
    const int w = 200, h = 150;
    std::vector<unsigned char> px = noise(w * h, 5);
    // A one-pixel file is written just for its header and colours. The image descriptor built next
    // gives 200 by 150, and the picture takes its size from that, not from the screen's 1 by 1.
    std::string gif = write_gif(dir.file("a.gif"), t, 1, 1, {0}, "");
    std::string head = gif.substr(0, 13 + 768);
    std::string desc = std::string("\x2C", 1) + le16(0) + le16(0) + le16(w) + le16(h) + '\0';
    // The 30000 noisy pixels use up the 3838 free codes early, so a large part of the stream is
    // decoded with a full table.
    write_file(dir.file("full.gif"), head + desc + lzw_without_clear(px, 8) + "\x3B");
    ReadResult r = read_gif(dir.file("full.gif"));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.picture, px);

    // Pixels are masked by the screen's colour-table size.
    std::string small = head;
    // The low bits hold 1, which means 2^(1+1) = 4 colours and a mask of 3. The codes themselves
    // still have size 8, so a decoded 200 becomes 200 & 3 = 0.
    small[10] = '\x01';  // 4 colours, no colour table
    small = small.substr(0, 13);
    write_file(dir.file("mask.gif"), small + desc + lzw_without_clear(px, 8) + "\x3B");
    r = read_gif(dir.file("mask.gif"));
    ASSERT_EQ(r.ok, 1);
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(r.picture[i], px[i] & 3) << i;

    // A code size above 8 is refused, and with it the only image.
    std::string wide = head + desc + lzw_without_clear(px, 8) + "\x3B";
    // The code size byte directly follows the 10-byte image descriptor, which itself follows the
    // header and the colours.
    wide[13 + 768 + 10] = 9;
    write_file(dir.file("wide.gif"), wide);
    NoteCapture notes;
    EXPECT_EQ(read_gif(dir.file("wide.gif")).ok, 0);
    EXPECT_TRUE(notes.has("no image data found in GIF file")) << notes.all();
}

TEST(GifRead, ImagesLargerThanTheirDataAreNotTaken)
{
    TempDir dir;
    Table t;
    std::string gif = write_gif(dir.file("a.gif"), t, 1, 1, {0}, "");
    size_t at = image_start(gif);
    // These four bytes are the descriptor's width and height. The image now claims over four
    // thousand million pixels, while its data is four bytes of codes, so the reader must turn it
    // down.
    gif[at + 5] = gif[at + 6] = gif[at + 7] = gif[at + 8] = '\xff';  // 65535 x 65535
    write_file(dir.file("big.gif"), gif);
    NoteCapture notes;
    EXPECT_EQ(read_gif(dir.file("big.gif")).ok, 0);
    EXPECT_TRUE(notes.has("couldn't malloc 'picptr'"));
    EXPECT_TRUE(notes.has("no image data found in GIF file"));

    // A local colour table that runs past the end of the file leaves no
    // data for the image, however large it says it is.
    std::string cut = gif.substr(0, at + 10);
    // The flags now promise a local table of 256 colours, of which not one byte is present.
    cut[at + 9] = '\x87';
    write_file(dir.file("cut.gif"), cut);
    NoteCapture cut_notes;
    EXPECT_EQ(read_gif(dir.file("cut.gif")).ok, 0);
    EXPECT_TRUE(cut_notes.has("couldn't malloc 'picptr'")) << cut_notes.all();
}
