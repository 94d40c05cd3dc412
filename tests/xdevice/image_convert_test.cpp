// Index data into X images: the pixel bytes of the TrueColor tables for
// every layout, the word layout the basic-colour set-up settles on, and
// rasters of the three kinds drawn through the screen device into a pixmap
// and read back at 24 and 8 bits.
#include <gtest/gtest.h>

#include "support/xvfb.h"
#include "support/xpixels.h"

#include "base/globals.h"
#include "draw/device.h"
#include "xdevice/image_convert.h"
#include "xdevice/window_8bit.h"
#include "draw/screen.h"
#include "xdevice/screen_colors.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Saves the colour state a test changes and puts it back.
class SavedColourState {
public:
    // The copies are taken at construction, so a test declares this object before it changes one
    // of these globals. IBMSWAP is not among them: a test that changes it has to put it back
    // itself.
    SavedColourState() : w_(WINDOW_STACK_COLOR), v_(STACK_VISUALS), shift_(WE_HAVE_TO_SHIFT), s24_(SHIFT24B)
    {
        std::memcpy(rgb_, RGB, sizeof rgb_);
    }
    // Runs as well when an ASSERT or a skip leaves the test early, so a failed test does not pass
    // its tables and flags on to the next one in the process.
    ~SavedColourState()
    {
        WINDOW_STACK_COLOR = w_;
        STACK_VISUALS = v_;
        WE_HAVE_TO_SHIFT = shift_;
        SHIFT24B = s24_;
        std::memcpy(RGB, rgb_, sizeof rgb_);
    }

private:
    StackColorVisuals w_;
    StackVisuals v_;
    int shift_, s24_;
    // Copied both ways by the size of this array, so RGB must hold at least 16 entries and
    // BasicColor must stay a type that memcpy may copy.
    BasicColor rgb_[16];
};

// Looks at the first stored byte of a 32-bit 1: it is 1 where the low-order byte comes first and 0
// where the high-order byte does.
bool little_endian_host()
{
    const uint32_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

TEST(ChannelTables, ShiftAndMaskEachComponent)
{
    SavedColourState saved;
    // An empty mask has no top bit and gives -1, which keeps it apart from mask 1, whose top bit
    // is number 0.
    EXPECT_EQ(highbit(0), -1);
    EXPECT_EQ(highbit(1), 0);
    EXPECT_EQ(highbit(0xF800), 15);
    EXPECT_EQ(highbit(0x80000000u), 31);
    ChannelTablesInit(0xF800, 0x07E0, 0x001F);
    // The expected shifts are 7 less the number of the mask's top bit, negative meaning to the
    // left. Red's top bit is 15, so 7 - 15 = -8; green's is 10, giving -3; blue's is 4, giving 3
    // to the right.
    EXPECT_EQ(WINDOW_STACK_COLOR.red_shift, -8);
    EXPECT_EQ(WINDOW_STACK_COLOR.green_shift, -3);
    EXPECT_EQ(WINDOW_STACK_COLOR.blue_shift, 3);
    // A table entry is the shifted component cut to its mask. For green, 255 moved left by 3 is
    // 0x07F8, and the mask 0x07E0 leaves 0x07E0.
    EXPECT_EQ(WINDOW_STACK_COLOR.red_table[255], 0xF800);
    EXPECT_EQ(WINDOW_STACK_COLOR.green_table[255], 0x07E0);
    EXPECT_EQ(WINDOW_STACK_COLOR.blue_table[255], 0x1F);
    EXPECT_EQ(WINDOW_STACK_COLOR.red_table[7], 0);  // below the channel's precision
    // 8 moved left by 8 is 0x0800, the lowest bit of the red mask; 7 gives 0x0700, which lies
    // wholly below it.
    EXPECT_EQ(WINDOW_STACK_COLOR.red_table[8], 0x0800);
}

TEST(BuildBitWord, EveryLayoutAndBitCount)
{
    SavedColourState saved;
    ChannelTablesInit(0xFF0000, 0x00FF00, 0x0000FF);
    // The word that the components 0x12, 0x34 and 0x56 make with these masks. A little-endian host
    // stores it as 56 34 12 00, a big-endian one as 00 12 34 56; naming the expected bytes by
    // their place in B keeps the cases valid on both.
    const uint32_t v = 0x00123456;
    unsigned char B[4];
    std::memcpy(B, &v, 4);  // the word as the host stores it
    struct Case {
        int bits, shift, swap;
        std::vector<int> bytes;  // indices into B
    };
    // Without the shift a pixel takes the last bytes of the stored word, with it the first ones;
    // the swap reverses the bytes taken. So 16 bits with shift and swap give B[1], B[0], which is
    // 34 56 on a little-endian host. At 32 bits the shift changes nothing, and the bit counts of
    // the last row write no byte.
    const Case cases[] = {
        {8, 0, 0, {3}},          {8, 0, 1, {3}},          {8, 1, 0, {0}},          {8, 1, 1, {0}},
        {15, 0, 0, {2, 3}},      {15, 0, 1, {3, 2}},      {15, 1, 0, {0, 1}},      {15, 1, 1, {1, 0}},
        {16, 0, 0, {2, 3}},      {16, 0, 1, {3, 2}},      {16, 1, 0, {0, 1}},      {16, 1, 1, {1, 0}},
        {24, 0, 0, {1, 2, 3}},   {24, 0, 1, {3, 2, 1}},   {24, 1, 0, {0, 1, 2}},   {24, 1, 1, {2, 1, 0}},
        {32, 0, 0, {0, 1, 2, 3}}, {32, 0, 1, {3, 2, 1, 0}}, {32, 1, 0, {0, 1, 2, 3}}, {32, 1, 1, {3, 2, 1, 0}},
        {1, 0, 0, {}},           {4, 1, 1, {}},           {12, 0, 0, {}},          {48, 1, 0, {}},
    };
    for (const Case &c : cases) {
        WE_HAVE_TO_SHIFT = c.shift;
        WINDOW_STACK_COLOR.byte_swap = c.swap;
        // 0xEE is none of the word's bytes, so a byte written past the pixel's own size shows up
        // in the comparison below.
        unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        BuildBitWord(out, 0x12, 0x34, 0x56, c.bits);
        for (size_t i = 0; i < 4; ++i) {
            const int want = i < c.bytes.size() ? B[c.bytes[i]] : 0xEE;
            EXPECT_EQ(out[i], want) << "bits " << c.bits << " shift " << c.shift << " swap " << c.swap
                                    << " byte " << i;
        }
    }
}

TEST(BuildBitWord, SixteenBitServerSwitchesToTheLowOrderLayout)
{
    SavedColourState saved;
    if (!little_endian_host())
        GTEST_SKIP() << "little-endian host only";
    ChannelTablesInit(0xF800, 0x07E0, 0x001F);
    WINDOW_STACK_COLOR.bits_per_pixel = 16;
    WINDOW_STACK_COLOR.truecolor_depth = 16;
    // The server's byte order equals the host's here, so no swap is needed and the flag must come
    // out as 0.
    SetLSBFIRST(LSBFirst);
    EXPECT_EQ(WINDOW_STACK_COLOR.byte_swap, 0);
    WE_HAVE_TO_SHIFT = 0;
    SHIFT24B = 0;
    // Starts as 1, so that the 0 expected below can only come from buildonecolor having written
    // the word.
    unsigned red = 1;
    buildonecolor(&red, 255, 0, 0);
    // Red is 0x0000F800, stored as 00 F8 00 00. With WE_HAVE_TO_SHIFT at 0 a 16-bit pixel takes
    // bytes 2 and 3, both of them 0.
    EXPECT_EQ(red, 0u);  // the high-order bytes of a 16-bit word are empty
    // Given the server's own red, the set-up finds that the unshifted layout yields nothing for
    // it, turns the shift on and builds the words of the basic colours with it.
    BasicTrueColorWords(0xF800);
    EXPECT_EQ(WE_HAVE_TO_SHIFT, 1);
    EXPECT_EQ(RGB[2].truecolor_word, 0xF800u);
    EXPECT_EQ(RGB[1].truecolor_word, 0xFFFFu);
    EXPECT_EQ(RGB[6].truecolor_word, 0x001Fu);
    EXPECT_EQ(RGB[0].truecolor_word, 0u);
}

TEST(BuildBitWord, TheServersRedSettlesTheLayout)
{
    SavedColourState saved;
    if (!little_endian_host())
        GTEST_SKIP() << "little-endian host only";
    // Kept by hand because SavedColourState does not cover it. The checks in this test are
    // EXPECTs, which do not return, so the line that restores it at the end is reached even when a
    // case fails.
    const int ibmswap = IBMSWAP;
    struct Case {
        const char *what;
        int depth, bits;
        uint32_t masks[3];
        int ibmswap;
        unsigned long server_red;
        unsigned red_word;  // the word of basic colour 2 afterwards
        int byte_swap;      // the flag afterwards
    };
    // Where the server's red points to swapped bytes, the word is 0xFF0000 reversed, 0x0000FF00.
    // At 32 bits this leaves byte_swap at 0, while the 16-bit case sets it and gets 0x00F8 from
    // 0xF800. With IBMSWAP at 0 the same server red leaves the word as built, and so does a server
    // red of 0.
    const Case cases[] = {
        {"red as built", 24, 32, {0xFF0000, 0xFF00, 0xFF}, 1, 0xFF0000, 0xFF0000, 0},
        {"no red", 24, 32, {0xFF0000, 0xFF00, 0xFF}, 1, 0, 0xFF0000, 0},
        {"swapping server", 24, 32, {0xFF0000, 0xFF00, 0xFF}, 1, 0xFA1340, 0x0000FF00, 0},
        {"swapping server, QRTSWAP set", 24, 32, {0xFF0000, 0xFF00, 0xFF}, 0, 0xFA1340, 0xFF0000, 0},
        {"16 bits, byte-swapped red", 16, 16, {0xF800, 0x07E0, 0x1F}, 1, 0xF8A8, 0x00F8, 1},
        {"16 bits, red as built", 16, 16, {0xF800, 0x07E0, 0x1F}, 1, 0xF800, 0xF800, 0},
        {"nearer when swapped", 24, 32, {0xFF0000, 0xFF00, 0xFF}, 1, 0x00FF0001, 0x0000FF00, 0},
    };
    for (const Case &c : cases) {
        ChannelTablesInit(c.masks[0], c.masks[1], c.masks[2]);
        WINDOW_STACK_COLOR.truecolor_depth = c.depth;
        WINDOW_STACK_COLOR.bits_per_pixel = c.bits;
        // BasicTrueColorWords may change these flags, so they are reset for each case; otherwise
        // the layout one case settled on would be the starting point of the next.
        WINDOW_STACK_COLOR.byte_swap = 0;
        WE_HAVE_TO_SHIFT = 0;
        SHIFT24B = 0;
        IBMSWAP = c.ibmswap;
        BasicTrueColorWords(c.server_red);
        EXPECT_EQ(RGB[2].truecolor_word, c.red_word) << c.what;
        EXPECT_EQ(WINDOW_STACK_COLOR.byte_swap, c.byte_swap) << c.what;
        EXPECT_EQ(SHIFT24B, 0) << c.what;
    }
    // Packed 24-bit pixels whose word does not give the server's red start
    // one byte further into the word.
    ChannelTablesInit(0xFF0000, 0xFF00, 0xFF);
    WINDOW_STACK_COLOR.truecolor_depth = 24;
    WINDOW_STACK_COLOR.bits_per_pixel = 24;
    WINDOW_STACK_COLOR.byte_swap = 0;
    WE_HAVE_TO_SHIFT = 0;
    SHIFT24B = 0;
    // On a little-endian host red is stored as 00 00 FF 00. The unshifted layout takes bytes 1 to
    // 3, that is 00 FF 00, which reads back as 0x00FF00 and not as the server's 0xFF0000.
    BasicTrueColorWords(0xFF0000);
    EXPECT_EQ(SHIFT24B, 1);
    EXPECT_EQ(RGB[2].truecolor_word, 0xFF0000u);
    IBMSWAP = ibmswap;
}

// A display with the colour set-up done and a pixmap to draw into through
// the screen device.
class ScreenImages : public ::testing::Test {
protected:
    // A skip or an ASSERT returns only from the function it stands in, and an ASSERT needs one
    // that returns void. So the work is in set_up, and a test must return at once when this gives
    // false.
    bool open(int bits, int width, int height)
    {
        set_up(bits, width, height);
        return !IsSkipped() && !HasFatalFailure();
    }
    void set_up(int bits, int width, int height)
    {
        ARDENO_NEED_DISPLAY(name, bits);
        conn_ = std::make_unique<xtest::Connection>(name);
        ASSERT_TRUE(*conn_);
        // The engine works on the globals disp and display, so both are set before StackWindowInit
        // reads the screen's colours. The canvas comes next, since set_X needs its pixmap as the
        // drawing target.
        display = disp = conn_->get();
        StackWindowInit(1);
        canvas_ = std::make_unique<xtest::Canvas>(display, width, height, 0);
        set_X(canvas_->pixmap(), &dev_);
    }
    void TearDown() override
    {
        // Nothing was opened, as after a skip, or a test has already called this itself; a second
        // call must not release the device again.
        if (!display)
            return;
        // Reverse order of set_up: the device lets go of the pixmap, the pixmap goes while its
        // connection is still open, and the globals are cleared before the connection closes so
        // that they never point to a closed one.
        release_X(&dev_);
        canvas_.reset();
        disp = display = nullptr;
        conn_.reset();
    }
    // Draws 16-bit values through the device's image operation at (x, y).
    void draw(const std::vector<uint16_t> &values, int width, int kind, uint16_t *r, uint16_t *g,
              uint16_t *b, int x = 0, int y = 0)
    {
        // The image operation gets a malloc'd copy that is not freed here, so the caller's vector
        // stays its own and can be compared with afterwards.
        auto *data = static_cast<uint16_t *>(std::malloc(values.size() * sizeof(uint16_t)));
        std::memcpy(data, values.data(), values.size() * sizeof(uint16_t));
        // The number of values has to be a multiple of the width: the division drops an incomplete
        // last row.
        const int height = int(values.size()) / width;
        dev_.image(dev_.user, x, y, width, height, width, height, data, r, g, b, canvas_->pixmap(),
                   canvas_->gc(), 0.0, kind);
    }

    std::unique_ptr<xtest::Connection> conn_;
    std::unique_ptr<xtest::Canvas> canvas_;
    DeviceInfo dev_;
};

// A colour table whose entry i is (i, 255 - i, (7 i) mod 256).
struct TestTable {
    uint16_t r[256], g[256], b[256];
    TestTable()
    {
        for (int i = 0; i < 256; ++i) {
            r[i] = uint16_t(i);
            g[i] = uint16_t(255 - i);
            b[i] = uint16_t((7 * i) % 256);
        }
    }
    // Packed as 0xRRGGBB, the pixel of a 24-bit screen with the usual masks. Entry 40 is (40, 215,
    // 24), since 7 * 40 = 280 wraps to 24, and gives 0x28D718. Red equals the index, so no two
    // entries share a value.
    unsigned long rgb(int i) const { return (unsigned long)(r[i]) << 16 | (unsigned long)(g[i]) << 8 | b[i]; }
};

unsigned long basic_rgb(int k)
{
    return (unsigned long)(RGB[k].red) << 16 | (unsigned long)(RGB[k].green) << 8 | (unsigned long)(RGB[k].blue);
}

TEST_F(ScreenImages, KindsOneAndTwoAtTwentyFourBits)
{
    if (!open(24, 256, 3))
        return;
    ASSERT_TRUE(IsDefaultTrueColor());
    TestTable t;
    std::vector<uint16_t> entries(256);
    for (int i = 0; i < 256; ++i)
        entries[i] = uint16_t(i);
    draw(entries, 256, 1, t.r, t.g, t.b, 0, 0);
    // Kind 2 holds both sorts of value: below 256 a table entry, from 256 to 271 basic colour
    // value - 256. Column 201 holds 257 and shows basic colour 1; the 300 from column 216 on is
    // past the last basic colour and shows basic colour 0.
    std::vector<uint16_t> mixed(256);
    for (int i = 0; i < 256; ++i)
        mixed[i] = i < 200 ? uint16_t(i) : i < 216 ? uint16_t(256 + (i - 200)) : uint16_t(300);
    draw(mixed, 256, 2, t.r, t.g, t.b, 0, 1);
    // Kind 0 shows colour-table entries through the identity.
    draw(entries, 256, 0, t.r, t.g, t.b, 0, 2);
    // The pixels come row after row, 256 to a row, so the three drawings start at 0, 256 and 512.
    const std::vector<unsigned long> px = canvas_->pixels();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(px[size_t(i)], t.rgb(i)) << "kind 1, entry " << i;
        const unsigned long want2 = i < 200 ? t.rgb(i) : i < 216 ? basic_rgb(i - 200) : basic_rgb(0);
        EXPECT_EQ(px[size_t(256 + i)], want2) << "kind 2, value " << mixed[size_t(i)];
        EXPECT_EQ(px[size_t(512 + i)], t.rgb(i)) << "kind 0, entry " << i;
    }
    // The basic colours' pixels are their TrueColor words.
    EXPECT_EQ(RGB[2].pixel, 0xFF0000u);
    EXPECT_EQ(RGB[2].truecolor_word, 0xFF0000u);
    EXPECT_EQ(WE_HAVE_TO_SHIFT, 0);
}

TEST_F(ScreenImages, KindsOneAndTwoAtEightBits)
{
    if (!open(8, 256, 2))
        return;
    ASSERT_TRUE(IsDefaultPseudo());
    TestTable t;
    // The cells that draw each entry: a permutation, so a table that is
    // not used would show.
    int saved[256];
    // The table is a global that SavedColourState does not cover. It is put back right after the
    // pixels are read, before the checks.
    std::memcpy(saved, COLORMAP.index_pixel, sizeof saved);
    for (int i = 0; i < 256; ++i)
        COLORMAP.index_pixel[i] = (i * 37 + 11) % 256;
    std::vector<uint16_t> entries(256), mixed(256);
    for (int i = 0; i < 256; ++i) {
        entries[i] = uint16_t(i);
        mixed[i] = i < 200 ? uint16_t(i) : i < 216 ? uint16_t(256 + (i - 200)) : uint16_t(300);
    }
    draw(entries, 256, 1, t.r, t.g, t.b, 0, 0);
    draw(mixed, 256, 2, t.r, t.g, t.b, 0, 1);
    const std::vector<unsigned long> px = canvas_->pixels();
    std::memcpy(COLORMAP.index_pixel, saved, sizeof saved);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(px[size_t(i)], (unsigned long)((i * 37 + 11) % 256)) << "kind 1, entry " << i;
        const unsigned long want2 = i < 200 ? (unsigned long)((i * 37 + 11) % 256)
                                    : i < 216 ? RGB[i - 200].pixel
                                              : RGB[0].pixel;
        EXPECT_EQ(px[size_t(256 + i)], want2) << "kind 2, value " << mixed[size_t(i)];
    }
}

// LoadDirectImage on its own: the values that name no colour, and the
// image's ownership of nothing but its own buffer.
TEST_F(ScreenImages, ValuesOutsideTheKindsRange)
{
    for (int bits : {24, 8}) {
        if (!open(bits, 4, 1))
            return;
        const int scr = DefaultScreen(display);
        // Allocated with malloc because the last argument of the call below is 1, which hands the
        // data over to LoadDirectImage; this test does not free it.
        auto *bytes = static_cast<unsigned char *>(std::malloc(4));
        const unsigned char b0[4] = {20, 2, 255, 6};
        std::memcpy(bytes, b0, 4);
        XImage *img = nullptr;
        LoadDirectImage(bytes, nullptr, nullptr, 4, 1, nullptr, nullptr, nullptr, 0, nullptr, &img,
                        DefaultDepth(display, scr), DefaultVisual(display, scr), 0, 1);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(XGetPixel(img, 0, 0), 0u) << bits;  // 20 names no basic colour
        EXPECT_EQ(XGetPixel(img, 1, 0), RGB[2].pixel) << bits;
        EXPECT_EQ(XGetPixel(img, 2, 0), 0u) << bits;
        EXPECT_EQ(XGetPixel(img, 3, 0), RGB[6].pixel) << bits;
        XDestroyImage(img);

        // Kind 2 through the identity: 257 is white, 300 black, 5 entry 5.
        auto *words = static_cast<uint16_t *>(std::malloc(3 * sizeof(uint16_t)));
        const uint16_t w0[3] = {257, 300, 5};
        std::memcpy(words, w0, sizeof w0);
        LoadDirectImage(words, nullptr, nullptr, 3, 1, nullptr, nullptr, nullptr, 0, nullptr, &img,
                        DefaultDepth(display, scr), DefaultVisual(display, scr), 2, 1);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(XGetPixel(img, 0, 0), RGB[1].pixel) << bits;
        EXPECT_EQ(XGetPixel(img, 1, 0), RGB[0].pixel) << bits;
        // With no colour tables and no cell table an entry stands for itself: cell 5 at 8 bits,
        // and the grey with 5 in each component at 24.
        EXPECT_EQ(XGetPixel(img, 2, 0), bits == 8 ? 5ul : 0x050505ul) << bits;
        XDestroyImage(img);

        // No image for a size the X library refuses; the data is still released.
        auto *big = static_cast<unsigned char *>(std::malloc(1));
        // A pointer that is not null, so that the null expected below proves the call wrote its
        // result even though it made no image.
        img = reinterpret_cast<XImage *>(1);
        LoadDirectImage(big, nullptr, nullptr, 0, 5, nullptr, nullptr, nullptr, 0, nullptr, &img,
                        DefaultDepth(display, scr), DefaultVisual(display, scr), 1, 1);
        EXPECT_EQ(img, nullptr);
        // The next pass opens a display of another depth, so this one is closed first. The
        // framework's own call after the test then finds display null and returns at once.
        TearDown();
    }
}

}  // namespace

namespace {

// An X image made without a display, over a buffer of its own.
struct HandImage {
    XImage img{};
    HandImage(int width, int height, int bits, int byte_order = LSBFirst, int bit_order = MSBFirst)
    {
        img.width = width;
        img.height = height;
        img.format = ZPixmap;
        img.byte_order = byte_order;
        // One-bit images are addressed in units of a byte, so that the bit order alone decides
        // where a pixel lies within its byte.
        img.bitmap_unit = bits == 1 ? 8 : 32;
        img.bitmap_bit_order = bit_order;
        img.bitmap_pad = 32;
        img.depth = bits == 32 ? 24 : bits;
        img.bits_per_pixel = bits;
        // Rows are padded to whole 32-bit words: 11 pixels of 1 bit take 4 bytes, and 13 pixels of
        // 24 bits, 312 bits, take 40.
        img.bytes_per_line = ((width * bits + 31) / 32) * 4;
        img.data = static_cast<char *>(std::calloc(size_t(img.bytes_per_line) * size_t(height), 1));
        // Fills in the functions that XGetPixel and XPutPixel call through the image, chosen by
        // the fields above, so these must be set first.
        XInitImage(&img);
    }
    // The XImage is a member and only the buffer was allocated, so XDestroyImage, which frees the
    // structure too, must not be used on it.
    ~HandImage() { std::free(img.data); }
    unsigned char *row(int y) { return reinterpret_cast<unsigned char *>(img.data) + y * img.bytes_per_line; }
};

// The curve is flat at both ends and steeper than the input in between: from 96 to 160, 64 steps,
// the output goes from 70 to 184, 114 steps. The middle hardly moves, 128 giving 127.
TEST(ContrastTable, TellingValues)
{
    ComputeGAMLUT();
    const unsigned char *c = WINDOW_STACK_COLOR.contrast;
    for (int i = 0; i <= 34; ++i)
        EXPECT_EQ(c[i], 0) << i;
    const std::pair<int, int> cases[] = {{35, 1}, {64, 24}, {96, 70}, {128, 127}, {160, 184}, {192, 230}};
    for (auto [i, v] : cases)
        EXPECT_EQ(c[i], v) << i;
    for (int i = 224; i <= 255; ++i)
        EXPECT_EQ(c[i], 255) << i;
    // Red alone makes 87 of the 255 that the three full components make together, so the
    // components are weighted and the weights add up to the full range.
    EXPECT_EQ(INTENS(255, 0, 0), 87);
    EXPECT_EQ(INTENS(255, 255, 255), 255);
}

// A 16-bit MSB-first image for the PseudoColor path: each pixel value goes
// into the second byte of its two, the first stays clear.
XImage *msb_first_16(Visual *, int depth, int width, int height)
{
    // The structure and its data are separate heap blocks, as XDestroyImage expects when the test
    // releases the image with it.
    XImage *img = static_cast<XImage *>(std::calloc(1, sizeof(XImage)));
    img->width = width;
    img->height = height;
    img->format = ZPixmap;
    img->byte_order = MSBFirst;
    img->bitmap_unit = 16;
    img->bitmap_bit_order = MSBFirst;
    img->bitmap_pad = 16;
    img->depth = depth;
    img->bits_per_pixel = 16;
    img->bytes_per_line = 2 * width;
    img->data = static_cast<char *>(std::calloc(size_t(2 * width * height), 1));
    XInitImage(img);
    return img;
}

TEST(LoadDirectImage, SixteenBitMsbFirstValuesInTheSecondByte)
{
    SavedColourState saved;
    // With neither a TrueColor nor a grey visual set, LoadDirectImage takes the path that looks
    // its pixels up in the table passed in. The maker replaces the image creation, so the test
    // needs no display and can pass a null visual.
    STACK_VISUALS.truecolor = STACK_VISUALS.grey = nullptr;
    load_direct_image_maker = msb_first_16;
    unsigned char index[6] = {0, 1, 2, 200, 254, 255};
    int pixels[256];
    for (int i = 0; i < 256; ++i)
        pixels[i] = 0x1200 + (255 - i);  // only the low byte is written
    XImage *img = nullptr;
    // The last argument is 0 because index is a local array, which must not be freed.
    LoadDirectImage(index, nullptr, nullptr, 3, 2, nullptr, nullptr, nullptr, 0, pixels, &img, 16, nullptr, 1,
                    0);
    // Cleared before the first ASSERT, so that a failure here does not leave later tests making
    // their images with this function.
    load_direct_image_maker = nullptr;
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto *p = reinterpret_cast<unsigned char *>(img->data) + y * img->bytes_per_line + 2 * x;
            EXPECT_EQ(p[0], 0) << x << "," << y;
            EXPECT_EQ(p[1], 255 - index[y * 3 + x]) << x << "," << y;
        }
    XDestroyImage(img);
}

TEST(Dithering, UniformLevels)
{
    SavedColourState saved;
    // With white as 1 and black as 0 a pixel read back says directly whether the dithering made it
    // white.
    WINDOW_STACK_COLOR.white_pixel = 1;
    WINDOW_STACK_COLOR.black_pixel = 0;
    for (int order : {MSBFirst, LSBFirst}) {
        // 11 columns end in the middle of a byte, so the handling of a partly used last byte is
        // covered too.
        HandImage h(11, 4, 1, LSBFirst, order);
        std::vector<unsigned char> half(44, 128), full(44, 255), none(44, 0);
        TransformImage1b(11, 4, half.data(), &h.img);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(XGetPixel(&h.img, x, y), (unsigned long)((x + y) % 2 == 0)) << x << "," << y;
        TransformImage1b(11, 4, full.data(), &h.img);
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(XGetPixel(&h.img, x, 3), 1ul);
        // The second byte holds pixels 8 to 10 in three bits. The five left over are the low ones
        // when the first pixel is the top bit, and the high ones in the other order; they must
        // stay 0.
        EXPECT_EQ(h.row(0)[1] & (order == MSBFirst ? 0x1F : 0xF8), 0);  // unused bits of the last byte
        TransformImage1b(11, 4, none.data(), &h.img);
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(XGetPixel(&h.img, x, 2), 0ul);
    }
}

TEST(Scaling, NearestNeighbourAtEveryBitCount)
{
    for (int bits : {1, 8, 16, 24, 32}) {
        HandImage src(100, 50, bits);
        // XPutPixel keeps only the bits a pixel has, so the expected values are cut the same way.
        // 32 bits is a case of its own because shifting 1ul by 32 is undefined where unsigned long
        // has 32 bits.
        const unsigned long mask = bits == 32 ? 0xFFFFFFFFul : (1ul << bits) - 1;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                XPutPixel(&src.img, x, y, (unsigned long)(x * 131 + y * 7) & mask);
        // Half the width and twice the height, so pixel (x, y) comes from (2x, y / 2): (10, 7)
        // shows the source's (20, 3).
        HandImage dst(50, 100, bits);
        CopyImageToImage(&src.img, &dst.img);
        ASSERT_NE(dst.img.data, nullptr);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(XGetPixel(&dst.img, x, y), (unsigned long)(2 * x * 131 + (y / 2) * 7) & mask)
                    << bits << " bits at " << x << "," << y;
        // A window of the source with steps; outside stays 0.
        HandImage part(10, 4, bits);
        // The window starts at column 95, row 48, and goes 1.5 columns and 1 row a pixel. Pixel 3
        // falls on 95 + 4.5 = 99.5, cut to column 99, the last one; pixel 4 falls on 101, beyond
        // it.
        CopyImageToImage2(&src.img, &part.img, 95, 48, 1.5, 1.0);
        EXPECT_EQ(XGetPixel(&part.img, 0, 0), (unsigned long)(95 * 131 + 48 * 7) & mask);
        EXPECT_EQ(XGetPixel(&part.img, 3, 1), (unsigned long)(99 * 131 + 49 * 7) & mask);
        EXPECT_EQ(XGetPixel(&part.img, 4, 0), 0ul);  // column 101
        EXPECT_EQ(XGetPixel(&part.img, 0, 2), 0ul);  // row 50
    }
    // Different bit counts leave the destination cleared.
    HandImage a(4, 4, 8), b(4, 4, 16);
    // The source is filled with a value other than 0, so that bytes copied in spite of the
    // differing sizes would show.
    std::memset(a.img.data, 7, size_t(a.img.bytes_per_line) * 4);
    CopyImageToImage(&a.img, &b.img);
    EXPECT_EQ(XGetPixel(&b.img, 1, 1), 0ul);
}

TEST(Mirroring, RowsAndColumns)
{
    for (int bits : {1, 8, 16, 24, 32}) {
        HandImage h(13, 3, bits);
        const unsigned long mask = bits == 32 ? 0xFFFFFFFFul : (1ul << bits) - 1;
        auto value = [mask](int x, int y) { return (unsigned long)(x * 977 + y * 31 + 1) & mask; };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x)
                XPutPixel(&h.img, x, y, value(x, y));
        // Both work in place. After the two, (0, 0) holds what was at (12, 2), value 11787, or 11
        // when cut to 8 bits.
        UpSideDownImage(&h.img);
        LeftSideRightImage(&h.img);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(XGetPixel(&h.img, x, y), value(12 - x, 2 - y)) << bits << " bits at " << x << "," << y;
    }
    unsigned char row[2] = {0, 0};
    BitSet(0, row);
    // Pixel 9 is the second one of byte 1, and the first pixel of a byte is its top bit, hence
    // 0x40.
    BitSet(9, row);
    EXPECT_EQ(row[0], 0x80);
    EXPECT_EQ(row[1], 0x40);
    EXPECT_EQ(BitRead(9, row), 1);
    EXPECT_EQ(BitRead(8, row), 0);
}

// Window images of 8 bits per pixel back to indices and a palette.
class EightBitPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 0; k < 16; ++k)
            RGB[k].pixel = 240u + unsigned(k);  // the basic colours' cells
        for (int i = 0; i < 256; ++i) {
            // Entries 0 to 239 have a cell of their own, while 240 to 255 share cell 0. Cells 240
            // to 255 thus belong to the basic colours alone, and a pixel's number tells which sort
            // it is.
            pixels[i] = i < 240 ? i : 0;
            r[i] = uint16_t(i);
            g[i] = uint16_t(255 - i);
            b[i] = uint16_t(i / 2);
        }
    }
    // A member, so it is made before SetUp changes the RGB pixels and puts them back when the
    // fixture is destroyed.
    SavedColourState saved;
    int pixels[256];
    uint16_t r[256], g[256], b[256];
    uint16_t pr[256], pg[256], pb[256];
};

TEST_F(EightBitPicture, BasicColoursAloneKeepTheirNumbers)
{
    HandImage h(4, 1, 8);
    const unsigned char px[4] = {240 + 2, 240 + 6, 240 + 0, 240 + 2};
    std::memcpy(h.img.data, px, 4);
    // A null pointer asks TransformImageTo8b for a buffer of its own, which the caller has to
    // free.
    unsigned char *out = nullptr;
    TransformImageTo8b(&h.img, &out, r, g, b, pixels, 0, pr, pg, pb);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{2, 6, 0, 2}));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(pr[k], RGB[k].red);
        EXPECT_EQ(pg[k], RGB[k].green);
        EXPECT_EQ(pb[k], RGB[k].blue);
    }
    EXPECT_EQ(pr[16] | pg[16] | pb[16], 0);
    std::free(out);
}

TEST_F(EightBitPicture, FewEntriesKeepTheirIndexAndBasicColoursTakeFreeOnes)
{
    HandImage h(5, 1, 8);
    const unsigned char px[5] = {0, 1, 240 + 2, 3, 239};  // 239: an entry; 240 + 2: red
    std::memcpy(h.img.data, px, 5);
    unsigned char *out = nullptr;
    TransformImageTo8b(&h.img, &out, r, g, b, pixels, 0, pr, pg, pb);
    ASSERT_NE(out, nullptr);
    // Cells 0, 1, 3 and 239 are table entries and keep their numbers. Red, cell 242, cannot keep
    // one as high as its cell: it gets 2, the lowest index that no pixel of the image uses.
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{0, 1, 2, 3, 239}));
    EXPECT_EQ(pr[2], 255);  // the first free entry holds red
    EXPECT_EQ(pg[2], 0);
    EXPECT_EQ(pr[239], 239);
    EXPECT_EQ(pg[239], 16);
    std::free(out);
}

TEST_F(EightBitPicture, ManyEntriesAreReducedBehindTheBasicColours)
{
    // 250 colour-table entries and 10 basic colours in a 32-bit image (no
    // display: the words are compared as built).
    ChannelTablesInit(0xFF0000, 0x00FF00, 0x0000FF);
    WINDOW_STACK_COLOR.byte_swap = 0;
    WE_HAVE_TO_SHIFT = 0;
    for (int i = 0; i < 256; ++i)
        b[i] = 17;  // no entry has a basic colour's components
    // 250 entries and these 10 make 260 colours, more than the 256 a palette holds, which forces
    // the reduction.
    const int basic[10] = {0, 1, 2, 3, 4, 6, 8, 9, 10, 11};
    HandImage h(260, 1, 32);
    auto rgb = [](int r, int g, int bl) { return (unsigned long)(r) << 16 | (unsigned long)(g) << 8 | (unsigned long)bl; };
    for (int i = 0; i < 250; ++i)
        XPutPixel(&h.img, i, 0, rgb(r[i], g[i], b[i]));
    for (int k = 0; k < 10; ++k)
        XPutPixel(&h.img, 250 + k, 0, rgb(RGB[basic[k]].red, RGB[basic[k]].green, RGB[basic[k]].blue));
    unsigned char *out = nullptr;
    TransformImageTo8b(&h.img, &out, r, g, b, pixels, 0, pr, pg, pb);
    ASSERT_NE(out, nullptr);
    for (int k = 0; k < 10; ++k) {
        // The basic colours found are packed at the front in order, so the index is the place in
        // the list and not the colour's number: basic colour 6 gets index 5.
        EXPECT_EQ(out[250 + k], k);
        EXPECT_EQ(pr[k], RGB[basic[k]].red) << k;
        EXPECT_EQ(pg[k], RGB[basic[k]].green) << k;
        EXPECT_EQ(pb[k], RGB[basic[k]].blue) << k;
    }
    std::vector<bool> seen(256, false);
    for (int i = 0; i < 250; ++i) {
        EXPECT_GE(out[i], 10) << i;
        EXPECT_LT(out[i], 250) << i;
        // Counts the different cells in use: the 250 entries must share at most 240, but not be
        // merged far below that.
        seen[out[i]] = true;
        // The cell shows a colour near the entry's own.
        EXPECT_LE(std::abs(int(pr[out[i]]) - int(r[i])), 8) << i;
    }
    int cells = 0;
    for (bool s : seen)
        cells += s;
    EXPECT_LE(cells, 240);
    EXPECT_GE(cells, 200);
    std::free(out);
}

TEST_F(EightBitPicture, OneBitImagesAndTheCallersBuffer)
{
    HandImage h(10, 1, 1);
    h.row(0)[0] = 0xA0;  // pixels 0 and 2 set
    std::vector<unsigned char> mine(10, 7);
    unsigned char *out = mine.data();
    TransformImageTo8b(&h.img, &out, r, g, b, pixels, 0, pr, pg, pb);
    // The caller's buffer is used when the pointer is not null. The two set pixels keep the 7 it
    // was filled with and the clear ones are written as 0.
    EXPECT_EQ(mine, (std::vector<unsigned char>{7, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pr[1], 255);
    EXPECT_EQ(pb[1], 255);
    EXPECT_EQ(pr[0] | pr[2] | pr[255], 0);
}

}  // namespace

namespace {

// Kinds 0-2 through LoadDirectImage, a pixmap and TransformImageTo8b: each
// pixel comes back with the components of the first basic colour or table
// entry drawn with its pixel.
class RoundTrip : public ScreenImages, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, KindsComeBackAsTheFirstEntryOfTheirPixel)
{
    const int bits = GetParam();
    if (!open(bits, 300, 1))
        return;
    TestTable t;
    const bool truecolor = IsDefaultTrueColor();
    // Pixel and components of the basic colours, then of the table entries.
    struct Entry {
        unsigned long pixel;
        int r, g, b;
    };
    std::vector<Entry> entries;
    for (int k = 0; k < 16; ++k)
        entries.push_back({RGB[k].pixel, RGB[k].red, RGB[k].green, RGB[k].blue});
    // Table entries follow the 16 basic colours, so entry i is at place 16 + i. Their pixel is the
    // built word on a TrueColor screen and the allocated cell otherwise.
    for (int i = 0; i < 256; ++i) {
        unsigned word = 0;
        if (truecolor)
            buildonecolor(&word, t.r[i], t.g[i], t.b[i]);
        entries.push_back({truecolor ? word : (unsigned long)COLORMAP.index_pixel[i], t.r[i], t.g[i], t.b[i]});
    }
    // Pixels can coincide, and the way back cannot tell their colours apart. With 5-6-5 masks
    // entries 0, (0, 255, 0), and 1, (1, 254, 7), both become 0x07E0, so entry 1 comes back as the
    // first in the list with that pixel.
    auto first_of = [&](unsigned long pixel) {
        for (const Entry &e : entries)
            if (e.pixel == pixel)
                return e;
        return Entry{pixel, -1, -1, -1};
    };
    for (int kind = 0; kind <= 2; ++kind) {
        SCOPED_TRACE(kind);
        // At most 256 colours in all, so that none is merged with another.
        const int n = kind == 0 ? 16 : 240;
        std::vector<unsigned> values(static_cast<size_t>(n));
        std::vector<Entry> want(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The last 16 values of kind 2 are 256 to 271, the basic colours, behind 224 table
            // entries; together they make 240 colours.
            const bool basic = kind == 2 && i >= 224;
            values[size_t(i)] = basic ? unsigned(256 + i - 224) : unsigned(i);
            const size_t own = kind == 0 || basic ? size_t(values[size_t(i)] % 256) : size_t(16 + i);
            want[size_t(i)] = first_of(entries[own].pixel);
        }
        void *data;
        // Kind 2 has values above 255 and needs 16 bits each, whereas kinds 0 and 1 are passed as
        // bytes. LoadDirectImage takes over the buffer, its last argument being 1.
        if (kind == 2) {
            auto *d = static_cast<uint16_t *>(std::malloc(size_t(n) * 2));
            for (int i = 0; i < n; ++i)
                d[i] = uint16_t(values[size_t(i)]);
            data = d;
        } else {
            auto *d = static_cast<unsigned char *>(std::malloc(size_t(n)));
            for (int i = 0; i < n; ++i)
                d[i] = static_cast<unsigned char>(values[size_t(i)]);
            data = d;
        }
        XImage *img = nullptr;
        LoadDirectImage(data, nullptr, nullptr, n, 1, t.r, t.g, t.b, 0, COLORMAP.index_pixel, &img,
                        SCREEN_DEF.depth, SCREEN_DEF.visual, kind, 1);
        ASSERT_NE(img, nullptr);
        XPutImage(display, canvas_->pixmap(), canvas_->gc(), img, 0, 0, 0, 0, unsigned(n), 1);
        XDestroyImage(img);
        XImage *back = XGetImage(display, canvas_->pixmap(), 0, 0, unsigned(n), 1, AllPlanes, ZPixmap);
        ASSERT_NE(back, nullptr);
        unsigned char *out = nullptr;
        uint16_t pr[256], pg[256], pb[256];
        TransformImageTo8b(back, &out, t.r, t.g, t.b, COLORMAP.index_pixel, 0, pr, pg, pb);
        XDestroyImage(back);
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < n; ++i) {
            const Entry &e = want[size_t(i)];
            const int p = out[i];
            // The palette may be arranged in a different order from the table, so the components
            // behind the index are compared and not the index itself.
            EXPECT_EQ(pr[p], e.r) << "value " << values[size_t(i)];
            EXPECT_EQ(pg[p], e.g) << "value " << values[size_t(i)];
            EXPECT_EQ(pb[p], e.b) << "value " << values[size_t(i)];
        }
        std::free(out);
    }
}

// 16 bits brings in entries that share a pixel, and 8 bits the way through the cell table instead
// of built words.
INSTANTIATE_TEST_SUITE_P(Depths, RoundTrip, ::testing::Values(24, 16, 8));

}  // namespace
