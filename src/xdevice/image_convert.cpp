// Index data into X images (see image_convert.h): pixel values are looked
// up in 256-entry tables built once per image, then written byte by byte in
// the image's own byte order.
#include "xdevice/image_convert.h"

#include "base/sysutil.h"
#include "draw/screen.h"
#include "xdevice/screen_colors.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The value of pixel i of the index data: bytes for kinds 0 and 1, 16-bit
// values for kind 2.
unsigned index_value(const void *data, int kind, size_t i)
{
    // The index counts pixels, not bytes: pixel 5 of kind 2 is read from bytes 10 and 11 of the
    // data, so a kind 2 buffer must hold two bytes per pixel.
    if (kind == 2)
        return static_cast<const uint16_t *>(data)[i];
    return static_cast<const unsigned char *>(data)[i];
}

// Builds the empty image: a cleared buffer that holds every row with room
// to spare. Null when the X library refuses the size or memory runs out.
XImage *new_image(Visual *visual, int depth, int width, int height)
{
    if (!display || !visual || width <= 0 || height <= 0)
        return nullptr;
    // No data is handed over and bytes_per_line is passed as 0, so Xlib works out the row length
    // from the width and the pad. The buffer can only be sized after this call.
    XImage *img = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width),
                               unsigned(height), BitmapPad(display), 0);
    if (!img)
        return nullptr;
    const size_t bpp = size_t((img->bits_per_pixel + 7) / 8);
    const size_t w = size_t(width), h = size_t(height);
    const size_t line = img->bytes_per_line > 0 ? size_t(img->bytes_per_line) : 0;
    // The spare room is only in the allocation. At width 100 and 32 bits a line is 400 bytes and
    // row is 416, yet rows are still addressed by bytes_per_line, so the surplus collects at the
    // end of the buffer.
    const size_t row = std::max(line, bpp * (w + 4));
    // Dividing the largest size by h tests the product before it is formed; a wrapped row * h
    // would give a buffer too small for the image. h is at least 1 here.
    if (line == 0 || row > std::numeric_limits<size_t>::max() / h) {
        XDestroyImage(img);
        return nullptr;
    }
    // The buffer must come from the malloc family because XDestroyImage frees it with the image.
    // It must be zeroed because the fill functions skip some pixels and some bytes and count on
    // those being 0.
    img->data = static_cast<char *>(std::calloc(row * h, 1));
    if (!img->data) {
        XDestroyImage(img);
        return nullptr;
    }
    return img;
}

// PseudoColor visual: each pixel's value from the pixel table or a basic
// colour; its low byte is the pixel's least significant byte.
void fill_pseudo(XImage *img, const void *data, int kind, const int *pixels)
{
    const int bits = img->bits_per_pixel;
    const int b = (bits + 7) / 8;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return;
    // Offset of the least significant byte within a pixel: for 32 bits it is 3 when the most
    // significant byte comes first and 0 otherwise.
    const int low = (bits == 8 || img->byte_order != MSBFirst) ? 0 : b - 1;
    const size_t w = size_t(img->width);
    for (size_t y = 0; y < size_t(img->height); ++y) {
        auto *row = reinterpret_cast<unsigned char *>(img->data) + y * size_t(img->bytes_per_line);
        for (size_t x = 0; x < w; ++x) {
            // The index data has no row padding, so its position advances by the width, while the
            // image row above advances by bytes_per_line. The two strides must not be mixed.
            const unsigned v = index_value(data, kind, y * w + x);
            unsigned long value;
            if (kind == 0) {
                // Skipping the pixel keeps the 0 of the cleared buffer, which is how a kind 0
                // value outside the basic colours gets pixel 0.
                if (v > 15)
                    continue;
                value = RGB[v].pixel;
            } else if (kind == 1 || v <= 255) {
                value = static_cast<unsigned long>(pixels[v & 255]);
            } else {
                // Values above 255 wrap into the basic colours: 259 gives k = 3 and so basic
                // colour 3, while 300 gives k = 44, which falls back to basic colour 0.
                const unsigned k = v % 256;
                value = RGB[k <= 15 ? k : 0].pixel;
            }
            // One byte per pixel is written, so the other bytes of a wider pixel stay 0 from the
            // cleared buffer.
            row[x * size_t(b) + size_t(low)] = static_cast<unsigned char>(value & 0xff);
        }
    }
}

// TrueColor visual: the bytes of each pixel from the words of the basic
// colours and of the colour table.
void fill_truecolor(XImage *img, const void *data, int kind, const uint16_t *red, const uint16_t *green,
                    const uint16_t *blue)
{
    const int bits = img->bits_per_pixel;
    const int b = (bits + 7) / 8;
    // A table word has four bytes and the copy below takes b of them, so a larger b would read
    // past the word. An image refused here stays all 0.
    if (b < 2 || b > 4)
        return;
    // Only the first 16 words of basic are filled, but it has 256 so that every kind 0 byte is a
    // valid index; a byte of 16 or more finds a zero word and gives pixel 0.
    unsigned char basic[256][4] = {};
    unsigned char table[256][4] = {};
    for (int k = 0; k < 16; ++k)
        BuildBitWord(basic[k], RGB[k].red, RGB[k].green, RGB[k].blue, bits);
    // The three components are used together or not at all: if one pointer is null, the grey ramp
    // i, i, i replaces the whole table.
    const bool have_table = red && green && blue;
    for (int i = 0; i < 256; ++i) {
        if (have_table)
            BuildBitWord(table[i], red[i] & 255, green[i] & 255, blue[i] & 255, bits);
        else
            BuildBitWord(table[i], i, i, i, bits);
    }
    const size_t w = size_t(img->width);
    for (size_t y = 0; y < size_t(img->height); ++y) {
        auto *row = reinterpret_cast<unsigned char *>(img->data) + y * size_t(img->bytes_per_line);
        for (size_t x = 0; x < w; ++x) {
            const unsigned v = index_value(data, kind, y * w + x);
            const unsigned char *word;
            if (kind == 0)
                word = basic[v & 255];
            else if (kind == 1 || v <= 255)
                word = table[v & 255];
            else
                word = basic[v % 256];
            // The words are copied as they stand, with no look at the image's byte order here.
            // That order has to be set through SetLSBFIRST before this function builds its tables.
            std::memcpy(row + x * size_t(b), word, size_t(b));
        }
    }
}

// One-bit grey visual: the grey level of each pixel's colour through the
// contrast curve, dithered.
void fill_grey(XImage *img, const void *data, int kind, const uint16_t *red, const uint16_t *green,
               const uint16_t *blue)
{
    const StackColorVisuals &st = WINDOW_STACK_COLOR;
    const size_t n = size_t(img->width) * size_t(img->height);
    std::vector<unsigned char> grey(n, 0);
    const bool have_table = red && green && blue;
    for (size_t i = 0; i < n; ++i) {
        const unsigned v = index_value(data, kind, i);
        // A level of -1 means that no colour was found, as for a kind 0 value above 15. It
        // bypasses the contrast curve and becomes intensity 0.
        int level = -1;
        if (kind == 1 || (kind == 2 && v <= 255)) {
            level = have_table ? INTENS(red[v & 255], green[v & 255], blue[v & 255])
                               : INTENS(v & 255, v & 255, v & 255);
        } else {
            const unsigned k = kind == 0 ? v : v % 256;
            if (k <= 15)
                level = INTENS(unsigned(RGB[k].red), unsigned(RGB[k].green), unsigned(RGB[k].blue));
        }
        grey[i] = level < 0 ? 0 : st.contrast[level & 255];
    }
    // The intensities were stored without row padding, width values to a row, which is the layout
    // TransformImage1b reads.
    TransformImage1b(img->width, img->height, grey.data(), img);
}

}  // namespace

XImage *(*load_direct_image_maker)(Visual *visual, int depth, int width, int height) = nullptr;

void LoadDirectImage(void *data, void *data2, void *data3, int width, int height, uint16_t *red,
                     uint16_t *green, uint16_t *blue, int, int *pixels, XImage **image, int depth,
                     Visual *visual, int kind, int release)
{
    const StackVisuals &w = STACK_VISUALS;
    XImage *img = nullptr;
    // The test for a null visual comes first so that a null argument does not match a truecolor
    // entry that is itself null. The grey test below works the same way.
    const bool truecolor = visual && visual == w.truecolor;
    const bool grey = visual && visual == w.grey;
    if (data && kind >= 0 && kind <= 2) {
        // For any visual that is neither the TrueColor nor the grey one, the PseudoColor visual is
        // preferred and the caller's own visual is the fallback.
        Visual *on = truecolor ? w.truecolor : grey ? w.grey : (w.pseudo8 ? w.pseudo8 : visual);
        img = load_direct_image_maker ? load_direct_image_maker(on, depth, width, height)
                                      : new_image(on, depth, width, height);
        if (img) {
            // This must come before the fill functions, because the TrueColor words are built from
            // the byte order set here.
            SetLSBFIRST(img->byte_order);
            if (grey)
                fill_grey(img, data, kind, red, green, blue);
            else if (truecolor)
                fill_truecolor(img, data, kind, red, green, blue);
            else
                fill_pseudo(img, data, kind, pixels ? pixels : WINDOW_STACK_COLOR.identity_pixel);
        }
    }
    // The caller's pointer is written even when nothing was made, so it never keeps an old value.
    // Without a pointer to receive it, the image has no owner and is destroyed.
    if (image)
        *image = img;
    else if (img)
        XDestroyImage(img);
    // This stands outside the tests above, so the blocks are released even when the kind is
    // refused or no image is made. The caller must not use them afterwards if release is set.
    if (release) {
        Ard_free_block(data);
        Ard_free_block(data2);
        Ard_free_block(data3);
    }
}

// ---- Screen words ---------------------------------------------------------

void ScreenCorrectLutValues(int *a, int *b, int count_a, int count_b)
{
    const StackVisuals &w = STACK_VISUALS;
    // Both lists share a single row of 1024 pixels, so their counts together must fit in it.
    if (!display || !w.truecolor || count_a < 0 || count_b < 0 || count_a + count_b > 1024)
        return;
    const int scr = DefaultScreen(display);
    const int depth = DefaultDepth(display, scr);
    XImage *img = new_image(w.truecolor, depth, 1024, 1);
    if (!img)
        return;
    const size_t p = size_t((img->bits_per_pixel + 7) / 8);
    auto *row = reinterpret_cast<unsigned char *>(img->data);
    size_t at = 0;
    auto put = [&](const int *words, int n) {
        for (int i = 0; i < n; ++i, at += p)
            std::memcpy(row + at, &words[i], std::min(p, sizeof(int)));
    };
    // b goes first and a follows directly behind it: with 256 words in b, the first word of a is
    // pixel 256. The reading below must keep the same order.
    put(b, count_b);
    put(a, count_a);
    Pixmap pm = XCreatePixmap(display, RootWindow(display, scr), 1024, 1, unsigned(depth));
    GC gc = SCREEN_DEF.copy_gc ? SCREEN_DEF.copy_gc : DefaultGC(display, scr);
    XPutImage(display, pm, gc, img, 0, 0, 0, 0, 1024, 1);
    XDestroyImage(img);
    // The server handles requests in order, so the image read back holds the pixels just put, as
    // the pixmap stored them. If the read fails, both lists keep their old words.
    XImage *back = XGetImage(display, pm, 0, 0, 1024, 1, AllPlanes, ZPixmap);
    XFreePixmap(display, pm);
    if (!back)
        return;
    // The pixel size is taken from the image that came back, not from the one sent, because the
    // reading below steps through that image's data.
    const size_t q = std::min(size_t((back->bits_per_pixel + 7) / 8), sizeof(int));
    const auto *got = reinterpret_cast<const unsigned char *>(back->data);
    at = 0;
    auto take = [&](int *words, int n) {
        for (int i = 0; i < n; ++i, at += q) {
            // When a pixel has fewer bytes than an int, the copy fills only part of the word;
            // clearing it first keeps bytes of the old value out of the result.
            words[i] = 0;
            std::memcpy(&words[i], got + at, q);
        }
    };
    take(b, count_b);
    take(a, count_a);
    XDestroyImage(back);
}

// ---- Scaling and mirroring ------------------------------------------------

int BitRead(int n, const unsigned char *row)
{
    // Pixel 0 is the top bit of byte 0. For n = 10 the byte is row[1] and the shift is 5.
    return (row[n / 8] >> (7 - n % 8)) & 1;
}

void BitSet(int n, unsigned char *row)
{
    // Bits are only ever switched on, so a caller must start from a cleared row; a 0 pixel is made
    // by not calling this.
    row[n / 8] = static_cast<unsigned char>(row[n / 8] | (1u << (7 - n % 8)));
}

namespace {

// Bytes per pixel for the bit counts the copies handle; 0 for others.
size_t copy_bytes(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// A cleared buffer for the image's rows; null when memory runs out.
char *cleared_rows(const XImage *img)
{
    if (img->height <= 0 || img->bytes_per_line <= 0)
        return nullptr;
    // The zeros are part of the result: callers leave out pixels that are 0 or lie outside the
    // source. calloc also refuses a product of its two arguments that overflows.
    return static_cast<char *>(std::calloc(size_t(img->height), size_t(img->bytes_per_line)));
}

// Destination pixel (i, j) takes source pixel (col(i), row(j)) when that
// lies inside the source.
template <typename Col, typename Row>
void sample(XImage *src, XImage *dst, Col col, Row row)
{
    // The old buffer of the destination goes before the source is read, so the two images must not
    // share data. From here on the destination holds either a cleared buffer or null, even if the
    // copy is then refused.
    std::free(dst->data);
    dst->data = cleared_rows(dst);
    if (!dst->data || !src->data || dst->bits_per_pixel != src->bits_per_pixel)
        return;
    const int bits = src->bits_per_pixel;
    const size_t b = copy_bytes(bits);
    if (bits != 1 && b == 0)
        return;
    for (int j = 0; j < dst->height; ++j) {
        const long sy = row(j);
        // A row outside the source is skipped whole and stays 0; this also catches the -1 that
        // trunc_index returns for an unusable position.
        if (sy < 0 || sy >= src->height)
            continue;
        const auto *in = reinterpret_cast<const unsigned char *>(src->data) + size_t(sy) * size_t(src->bytes_per_line);
        auto *out = reinterpret_cast<unsigned char *>(dst->data) + size_t(j) * size_t(dst->bytes_per_line);
        for (int i = 0; i < dst->width; ++i) {
            const long sx = col(i);
            if (sx < 0 || sx >= src->width)
                continue;
            if (bits == 1) {
                if (BitRead(int(sx), in))
                    BitSet(i, out);
            } else {
                std::memcpy(out + size_t(i) * b, in + size_t(sx) * b, b);
            }
        }
    }
}

// Truncation of a single-precision value, kept in range before the
// conversion.
long trunc_index(float v)
{
    // The condition is negated so that a NaN, which fails both comparisons, also yields -1.
    // Converting a float that does not fit the integer type is undefined, hence the test before
    // the cast.
    if (!(v > -1e9f && v < 1e9f))
        return -1;
    // The cast truncates toward zero, so a position of -0.5 becomes 0 and takes the first source
    // pixel instead of being skipped.
    return long(v);
}

}  // namespace

void CopyImageToImage(XImage *source, XImage *dest)
{
    if (!source || !dest || dest->width <= 0 || dest->height <= 0)
        return;
    // Source pixels per destination pixel. Shrinking 100 columns to 50 gives 2, so column 3 reads
    // column 6; stretching 2 to 4 gives 0.5, so columns 0 to 3 read 0, 0, 1, 1. The check above
    // keeps the divisors from being 0.
    const float sx = float(double(source->width) / double(dest->width));
    const float sy = float(double(source->height) / double(dest->height));
    sample(source, dest, [sx](int i) { return trunc_index(float(i) * sx); },
           [sy](int j) { return trunc_index(float(j) * sy); });
}

void CopyImageToImage2(XImage *source, XImage *dest, int x0, int y0, double step_x, double step_y)
{
    if (!source || !dest)
        return;
    const float fx = float(step_x), fy = float(step_y), ox = float(x0), oy = float(y0);
    sample(source, dest, [fx, ox](int i) { return trunc_index(float(i) * fx + ox); },
           [fy, oy](int j) { return trunc_index(float(j) * fy + oy); });
}

void UpSideDownImage(XImage *image)
{
    if (!image || !image->data)
        return;
    char *rows = cleared_rows(image);
    if (!rows)
        return;
    const size_t line = size_t(image->bytes_per_line);
    const size_t h = size_t(image->height);
    // Whole lines are moved, padding included, so the bits per pixel do not matter. With three
    // rows, row 0 goes to 2, row 1 stays and row 2 goes to 0.
    for (size_t i = 0; i < h; ++i)
        std::memcpy(rows + (h - 1 - i) * line, image->data + i * line, line);
    std::free(image->data);
    image->data = rows;
}

void LeftSideRightImage(XImage *image)
{
    if (!image || !image->data)
        return;
    char *rows = cleared_rows(image);
    if (!rows)
        return;
    const int bits = image->bits_per_pixel;
    const size_t b = copy_bytes(bits);
    const size_t line = size_t(image->bytes_per_line);
    const int w = image->width;
    for (size_t j = 0; j < size_t(image->height); ++j) {
        const auto *in = reinterpret_cast<const unsigned char *>(image->data) + j * line;
        auto *out = reinterpret_cast<unsigned char *>(rows) + j * line;
        for (int x = 0; x < w; ++x) {
            if (bits == 1) {
                if (BitRead(x, in))
                    BitSet(w - 1 - x, out);
            } else if (b) {
                std::memcpy(out + size_t(w - 1 - x) * b, in + size_t(x) * b, b);
            }
        }
    }
    // The old rows are released only after the last read from them, and an allocation failure
    // returns earlier, leaving the image as it was.
    std::free(image->data);
    image->data = rows;
}

// ---- One-bit dithering ----------------------------------------------------

void TransformImage1b(int width, int height, const unsigned char *intensities, XImage *image)
{
    if (!image || !image->data || !intensities || width <= 0 || height <= 0)
        return;
    const StackColorVisuals &st = WINDOW_STACK_COLOR;
    // A one-bit image can store just the lowest bit of a pixel value, and white may be either 0 or
    // 1 depending on the screen.
    const int white = int(st.white_pixel & 1), black = int(st.black_pixel & 1);
    const bool msb = image->bitmap_bit_order == MSBFirst;
    const size_t w = size_t(width);
    // Two rows of working values are enough, since error is passed no further than the row below.
    // They are ints because an intensity plus its error can leave the range 0 to 255.
    std::vector<int> cur(w), next(w);
    // The first row is loaded into next because the loop begins with a swap that makes it the
    // current one.
    for (size_t x = 0; x < w; ++x)
        next[x] = intensities[x];
    for (int y = 0; y < height; ++y) {
        // The swap brings in the row that already carries error from the row above. What is left
        // in next is stale and is overwritten below, except on the last row, where next is not
        // used.
        cur.swap(next);
        const bool last_row = y == height - 1;
        if (!last_row)
            for (size_t x = 0; x < w; ++x)
                next[x] = intensities[size_t(y + 1) * w + x];
        auto *row = reinterpret_cast<unsigned char *>(image->data) + size_t(y) * size_t(image->bytes_per_line);
        for (size_t x = 0; x < w; ++x) {
            const int e = cur[x];
            int bit, err;
            // The error is the wanted value minus the one shown. A value of 200 is shown as 255,
            // so err is -55; the shares are -24 to the right, -17 below, -10 below left and -3
            // below right, with the divisions cutting toward zero.
            if (e > 127) {
                bit = white;
                err = e - 255;
            } else {
                bit = black;
                err = e;
            }
            if (bit) {
                const int shift = msb ? 7 - int(x % 8) : int(x % 8);
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (1u << shift));
            } else {
                // The bit is cleared explicitly, not left alone, so the result does not depend on
                // what the image buffer held before.
                const int shift = msb ? 7 - int(x % 8) : int(x % 8);
                row[x / 8] = static_cast<unsigned char>(row[x / 8] & ~(1u << shift));
            }
            // The multiplication comes before the division; 7 / 16 on its own would be 0 in
            // integers. At the right edge this share is dropped.
            if (x + 1 < w)
                cur[x + 1] += err * 7 / 16;
            if (!last_row) {
                next[x] += err * 5 / 16;
                if (x > 0)
                    next[x - 1] += err * 3 / 16;
                if (x + 1 < w)
                    next[x + 1] += err * 1 / 16;
            }
        }
    }
}
