// Saved plot icons (see plot_icons.h).
#include "project/plot_icons.h"

#include "draw/stack_colors.h"
#include "project/plot_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Three planes of 256 bytes, red, green then blue, 768 in all. They lie plane after plane in the
// file, so a single memcpy fills pal[3][256].
constexpr size_t kPalette = 3 * 256;

int32_t le32(const uint8_t *p)
{
    // The top byte is shifted as unsigned, because a byte of 128 or more shifted by 24 does not
    // fit a signed int.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Index map of a palette: 0-15 kept, 16-255 to the nearest COLORMAP entry
// among 16-255 (the first of equals).
void match_colours(const uint8_t pal[3][256], uint8_t map[256])
{
    for (int i = 0; i < 16; ++i)
        map[i] = static_cast<uint8_t>(i);
    for (int i = 16; i < 256; ++i) {
        // A negative best means no candidate yet, so entry 16 is always taken first; the strict
        // comparison below then keeps the earlier of two equal distances.
        long best = -1;
        int at = 16;
        for (int j = 16; j < 256; ++j) {
            const long dr = pal[0][i] - static_cast<long>(COLORMAP.red[j]);
            const long dg = pal[1][i] - static_cast<long>(COLORMAP.green[j]);
            const long db = pal[2][i] - static_cast<long>(COLORMAP.blue[j]);
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                at = j;
            }
        }
        map[i] = static_cast<uint8_t>(at);
    }
}

// Where the icon's palette and size lie: the offset of the index bytes,
// or 0 when the header announces no icon or the bytes are short.
size_t icon_head(const uint8_t *data, size_t size, uint8_t pal[3][256], int *w, int *h)
{
    if (size < 4)
        return 0;
    const int32_t flags = le32(data);
    size_t at = 4;
    // Palette entries that the old form does not set stay black.
    std::memset(pal, 0, kPalette);
    if (flags & PLOT_ICON_PALETTE) {
        // The header word, two skipped words and the palette need 4 + 8 + 768 = 780 bytes.
        if (size < at + 8 + kPalette)
            return 0;
        std::memcpy(pal, data + at + 8, kPalette);
        at += 8 + kPalette;
    } else if (flags & PLOT_ICON_OLD) {
        // Without a stored palette the size words follow the header word directly, so the offset
        // stays at 4.
        for (int k = 0; k < 16; ++k) {
            pal[0][k] = static_cast<uint8_t>(RGB[k].red);
            pal[1][k] = static_cast<uint8_t>(RGB[k].green);
            pal[2][k] = static_cast<uint8_t>(RGB[k].blue);
        }
    } else {
        return 0;
    }
    if (size < at + 8)
        return 0;
    *w = le32(data + at);
    *h = le32(data + at + 4);
    // The first index byte is at 12 for an old icon and at 788 with a palette. A real offset is
    // therefore never 0, which is free to mean failure.
    return at + 8;
}

// The icon's pixels from `bytes`, matched: 1, or 0 on a bad size.
int finish(const uint8_t pal[3][256], const uint8_t *bytes, size_t available, int w, int h, uint8_t **pixels)
{
    // Width and height are known to be positive before the casts, and the product is taken in 64
    // bits, so a huge size cannot wrap round and pass the test.
    if (w < 1 || h < 1 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > available)
        return 0;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    uint8_t *p = static_cast<uint8_t *>(std::malloc(n + 1));
    if (!p)
        return 0;
    uint8_t map[256];
    match_colours(pal, map);
    for (size_t i = 0; i < n; ++i)
        p[i] = map[bytes[i]];
    p[n] = 0;
    *pixels = p;
    return 1;
}

}  // namespace

int Plot_decode_icon(const uint8_t *data, size_t size, uint8_t **pixels, int *w, int *h)
{
    *pixels = nullptr;
    *w = *h = 0;
    uint8_t pal[3][256];
    int iw = 0, ih = 0;
    // A non-zero offset never exceeds size, so size - at below cannot wrap.
    const size_t at = icon_head(data, size, pal, &iw, &ih);
    if (at == 0 || !finish(pal, data + at, size - at, iw, ih, pixels))
        return 0;
    *w = iw;
    *h = ih;
    return 1;
}

int PlotGraReadIcon(const char *name, uint8_t **pixels, int *w, int *h)
{
    *pixels = nullptr;
    *w = *h = 0;
    const int fd = PlotGraFileOpen(name, 1);
    if (fd < 0)
        return 0;
    struct stat st;
    // Room for the longest head, 788 bytes. For an old icon the read runs on into the pixels,
    // which does no harm: they are read again from the offset icon_head gives.
    std::vector<uint8_t> head(4 + 8 + kPalette + 8);
    // A file shorter than the buffer gives a smaller count, and icon_head checks against that
    // count rather than the buffer's size.
    ssize_t got = fstat(fd, &st) == 0 ? pread(fd, head.data(), head.size(), 0) : -1;
    int result = 0;
    if (got > 0) {
        uint8_t pal[3][256];
        int iw = 0, ih = 0;
        const size_t at = icon_head(head.data(), static_cast<size_t>(got), pal, &iw, &ih);
        const uint64_t file = static_cast<uint64_t>(st.st_size);
        // The area is held against the file's size before the buffer is made, so a damaged width
        // or height cannot ask for more memory than the file has bytes.
        if (at && iw >= 1 && ih >= 1 && static_cast<uint64_t>(iw) * static_cast<uint64_t>(ih) <= file - at) {
            std::vector<uint8_t> bytes(static_cast<size_t>(iw) * static_cast<size_t>(ih));
            size_t done = 0;
            while (done < bytes.size()) {
                // pread may deliver less than asked, so reading goes on at at + done. End of file
                // or an error leaves done short, and the result stays 0.
                const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            if (done == bytes.size() && finish(pal, bytes.data(), bytes.size(), iw, ih, pixels)) {
                *w = iw;
                *h = ih;
                result = 1;
            }
        }
    }
    close(fd);
    return result;
}

std::vector<uint16_t> Plot_scale_icon(const uint8_t *pixels, int w, int h, int W, int H, int *W4)
{
    // A width of 103 gives 100 columns; zero or a negative width gives none.
    const int cols = W > 0 ? W / 4 * 4 : 0;
    const int rows = H > 0 ? H : 0;
    *W4 = cols;
    std::vector<uint16_t> out(static_cast<size_t>(cols) * static_cast<size_t>(rows), 257);
    if (!pixels || cols == 0 || rows == 0 || w < 1 || h < 1)
        return out;
    // Icon pixels per target cell. Shrinking 100 columns to 50 gives 2, and column 7 lands in 3;
    // enlarging 50 to 100 gives 0.5, column 7 lands in 14 and cell 15 keeps 257. When several
    // pixels share a cell, the last one wins.
    const float sx = static_cast<float>(w) / static_cast<float>(cols);
    const float sy = static_cast<float>(h) / static_cast<float>(rows);
    for (int r = 0; r < h; ++r) {
        const int tr = static_cast<int>(static_cast<float>(r) / sy);
        // Float rounding could give an index equal to the row count, which would lie outside the
        // buffer.
        if (tr >= rows)
            continue;
        for (int c = 0; c < w; ++c) {
            const int tc = static_cast<int>(static_cast<float>(c) / sx);
            if (tc >= cols)
                continue;
            const uint8_t v = pixels[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)];
            out[static_cast<size_t>(tr) * static_cast<size_t>(cols) + static_cast<size_t>(tc)] =
                static_cast<uint16_t>(v <= 15 ? v + 256 : v);
        }
    }
    return out;
}
