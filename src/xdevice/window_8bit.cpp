// A window image read from the X server back into one byte per pixel and a
// 256-entry palette, for the image files and the image exchanges: each
// pixel is matched against the words of the basic colours and of the
// colour table (built once per call, then looked up by value), and the
// colours found are packed into the palette.
#include "xdevice/window_8bit.h"

#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "image/cell_map.h"
#include "xdevice/image_convert.h"
#include "xdevice/screen_redraw.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr unsigned kUnmatched = 257;  // drawn as white

// The value a pixel is compared by, from its bytes in the image row.
uint32_t pixel_key(const unsigned char *p, int bits, uint32_t mask32)
{
    uint32_t v = 0;
    if (bits == 15 || bits == 16) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        v = s;
    } else if (bits == 24) {
        std::memcpy(&v, p, 3);
    } else {
        std::memcpy(&v, p, 4);
        v &= mask32;
    }
    return v;
}

// The pixel words of the basic colours and of the colour table, as the
// server returns them in a window image, mapped to their codes (first
// match wins: basic colours before the colour table).
std::unordered_map<uint32_t, unsigned> word_codes(int bits, const uint16_t *red, const uint16_t *green,
                                                  const uint16_t *blue)
{
    int basic[16] = {};
    int table[256] = {};
    for (int k = 0; k < 16; ++k) {
        unsigned char b[4] = {0, 0, 0, 0};
        BuildBitWord(b, RGB[k].red, RGB[k].green, RGB[k].blue, bits);
        std::memcpy(&basic[k], b, 4);
    }
    const bool have_table = red && green && blue;
    for (int i = 0; i < 256; ++i) {
        unsigned char b[4] = {0, 0, 0, 0};
        if (have_table)
            BuildBitWord(b, red[i] & 255, green[i] & 255, blue[i] & 255, bits);
        else
            BuildBitWord(b, i, i, i, bits);
        std::memcpy(&table[i], b, 4);
    }
    ScreenCorrectLutValues(table, basic, 256, 16);
    std::unordered_map<uint32_t, unsigned> codes;
    const bool narrow = bits == 15 || bits == 16;
    for (int k = 0; k < 16; ++k)
        codes.emplace(narrow ? uint32_t(basic[k]) & 0xFFFF : uint32_t(basic[k]), 256u + unsigned(k));
    for (int i = 0; i < 256; ++i)
        codes.emplace(narrow ? uint32_t(table[i]) & 0xFFFF : uint32_t(table[i]), unsigned(i));
    return codes;
}

// The code of each pixel of the image: the colour table entry (0-255) or
// 256 + the basic colour whose pixel word it holds, else kUnmatched. An
// 8-bit image is matched against the basic colours' and the table's pixel
// values (pixels, when given).
std::vector<uint16_t> pixel_codes(const XImage *image, const int *pixels, const uint16_t *red,
                                  const uint16_t *green, const uint16_t *blue)
{
    const size_t w = size_t(image->width), h = size_t(image->height);
    const size_t n = w * h;
    const int bits = image->bits_per_pixel;
    const size_t line = size_t(image->bytes_per_line);
    const auto *data = reinterpret_cast<const unsigned char *>(image->data);
    std::vector<uint16_t> code(n, uint16_t(kUnmatched));
    if (bits == 8) {
        int by_byte[256];
        for (int v = 0; v < 256; ++v) {
            by_byte[v] = int(kUnmatched);
            bool found = false;
            for (int j = 0; j < 16 && !found; ++j)
                if (RGB[j].pixel == static_cast<unsigned long>(v)) {
                    by_byte[v] = 256 + j;
                    found = true;
                }
            for (int i = 0; i < 256 && !found && pixels; ++i)
                if (pixels[i] == v) {
                    by_byte[v] = i;
                    found = true;
                }
        }
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                code[y * w + x] = uint16_t(by_byte[data[y * line + x]]);
    } else if (bits == 15 || bits == 16 || bits == 24 || bits == 32) {
        const auto codes = word_codes(bits, red, green, blue);
        const size_t b = bits == 24 ? 3 : bits == 32 ? 4 : 2;
        const uint32_t mask32 = WINDOW_STACK_COLOR.byte_swap ? 0xFFFFFF00u : 0x00FFFFFFu;
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                auto it = codes.find(pixel_key(data + y * line + x * b, bits, mask32));
                if (it != codes.end())
                    code[y * w + x] = uint16_t(it->second);
            }
    }
    return code;
}

// A 1-bit image: its clear pixels become entry 0 (black) in bytes, its set
// ones keep what bytes held; entry 1 is white.
void one_bit_picture(const XImage *image, unsigned char *bytes, uint16_t *out_red, uint16_t *out_green,
                     uint16_t *out_blue)
{
    const size_t w = size_t(image->width), h = size_t(image->height);
    const size_t line = size_t(image->bytes_per_line);
    const auto *data = reinterpret_cast<const unsigned char *>(image->data);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            if (!BitRead(int(x), data + y * line))
                bytes[y * w + x] = 0;
    for (int i = 0; i < 256; ++i)
        out_red[i] = out_green[i] = out_blue[i] = 0;
    out_red[1] = out_green[1] = out_blue[1] = 255;
}

// The palette being built and the entry each pixel code goes to.
struct Palette {
    uint16_t *red, *green, *blue;                 // the 256 entries written
    const uint16_t *t_red, *t_green, *t_blue;     // the colour table; none: grey levels
    int index_of[1024];

    Palette(uint16_t *r, uint16_t *g, uint16_t *b, const uint16_t *tr, const uint16_t *tg, const uint16_t *tb)
        : red(r), green(g), blue(b), t_red(tr), t_green(tg), t_blue(tb)
    {
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = 0;
        for (int i = 0; i < 1024; ++i)
            index_of[i] = i < 256 ? i : 1;
    }
    bool have_table() const { return t_red && t_green && t_blue; }
    // Basic colour k into entry; its pixels go there.
    void basic_into(int k, int entry)
    {
        red[entry] = uint16_t(RGB[k].red);
        green[entry] = uint16_t(RGB[k].green);
        blue[entry] = uint16_t(RGB[k].blue);
        index_of[256 + k] = entry;
    }
    // The colour of table entry i into entry.
    void table_colour(int i, int entry)
    {
        red[entry] = have_table() ? t_red[i] : uint16_t(i);
        green[entry] = have_table() ? t_green[i] : uint16_t(i);
        blue[entry] = have_table() ? t_blue[i] : uint16_t(i);
    }
};

// Room for everything: the table entries keep their index and the basic
// colours in use take the free entries, in order.
void basic_colours_into_free_entries(Palette &pal, const std::vector<size_t> &count)
{
    int next_free = 0;
    for (int k = 0; k < 16; ++k) {
        if (!count[size_t(256 + k)])
            continue;
        while (next_free < 256 && count[size_t(next_free)])
            ++next_free;
        if (next_free < 256)
            pal.basic_into(k, next_free++);
    }
}

// Too many colours: the basic colours in use take the first entries and the
// table is reduced into the cells behind them.
void reduce_behind_basic_colours(Palette &pal, const std::vector<size_t> &count, int t, int c_basic)
{
    int cells[256];
    const int ncells = t - c_basic;
    for (int i = 0; i < 256; ++i)
        cells[i] = c_basic + i;
    int map[256];
    uint16_t gr[256], gg[256], gb[256];
    const bool have_table = pal.have_table();
    for (int i = 0; i < 256; ++i) {
        gr[i] = have_table ? pal.t_red[i] : uint16_t(i);
        gg[i] = have_table ? pal.t_green[i] : uint16_t(i);
        gb[i] = have_table ? pal.t_blue[i] : uint16_t(i);
    }
    ColorCheckUsersFreeze(ncells, cells, map, gr, gg, gb);
    for (int e = 0; e < 256; ++e) {
        const int cell = map[e] < 0 || map[e] > 255 ? 0 : map[e];
        pal.table_colour(e, cell);
        pal.index_of[e] = cell;
    }
    int entry = 0;
    for (int k = 0; k < 16; ++k)
        if (count[size_t(256 + k)])
            pal.basic_into(k, entry++);
}

}  // namespace

void TransformImageTo8b(XImage *image, unsigned char **out, uint16_t *red, uint16_t *green, uint16_t *blue,
                        int *pixels, int, uint16_t *out_red, uint16_t *out_green, uint16_t *out_blue)
{
    if (!image || !out || !image->data || image->width <= 0 || image->height <= 0)
        return;
    const size_t n = size_t(image->width) * size_t(image->height);
    if (!*out) {
        *out = static_cast<unsigned char *>(std::malloc(n));
        if (!*out)
            return;
        std::memset(*out, 1, n);
    }
    unsigned char *bytes = *out;
    if (image->bits_per_pixel == 1) {
        one_bit_picture(image, bytes, out_red, out_green, out_blue);
        return;
    }

    const std::vector<uint16_t> code = pixel_codes(image, pixels, red, green, blue);

    // The codes in use.
    std::vector<size_t> count(1024, 0);
    for (uint16_t c : code)
        ++count[c];
    int t = 0, c_basic = 0;
    for (int i = 0; i < 256; ++i)
        t += count[size_t(i)] > 0;
    for (int i = 256; i < 1024; ++i)
        c_basic += count[size_t(i)] > 0;

    Palette pal(out_red, out_green, out_blue, red, green, blue);
    if (t == 0) {
        for (int k = 0; k < 16; ++k)
            pal.basic_into(k, k);
    } else {
        for (int i = 0; i < 256; ++i)
            pal.table_colour(i, i);
        if (t + c_basic <= 256)
            basic_colours_into_free_entries(pal, count);
        else
            reduce_behind_basic_colours(pal, count, t, c_basic);
    }
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(pal.index_of[code[i]]);
}

int Ard_window_picture(unsigned char **picture, int *width, int *height, uint16_t *red, uint16_t *green,
                       uint16_t *blue)
{
    XImage *image = nullptr;
    int background = 0;
    BuildPixmapToExport(&image, width, height, &background);
    if (!image)
        return 1;
    GraphWindow &g = GRAPH[windownum];
    *picture = nullptr;
    if (is_a_domap(windownum))
        TransformImageTo8b(image, picture, g.lut_red, g.lut_green, g.lut_blue, g.lut_pixels, background, red,
                           green, blue);
    else
        TransformImageTo8b(image, picture, COLORMAP.red, COLORMAP.green, COLORMAP.blue, COLORMAP.index_pixel,
                           background, red, green, blue);
    XDestroyImage(image);
    return *picture ? 0 : 2;
}
