// Images of the PostScript device: psImag writes a raster of colour
// indices as a colour table and run-length coded pixels read back by the
// drawcolorimage procedure it defines; color_scale_analyze first folds the
// basic colours drawn over an image (index values 256 and above) into the
// image's 256-entry table. psImag owns and frees the index array it is
// given.
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/stack_colors.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kBasicFirst = 256;   // index values from here on are basic colours
constexpr int kBasicCount = 16;

// A basic colour index value (256 + basic colour); values beyond the 16
// basic colours wrap round to them, so that no table is read out of range.
inline uint16_t basic_value(uint16_t v)
{
    return uint16_t(kBasicFirst + (v - kBasicFirst) % kBasicCount);
}

inline void put_hex_byte(char *p, unsigned v)
{
    static const char digits[] = "0123456789abcdef";
    p[0] = digits[(v >> 4) & 15];
    p[1] = digits[v & 15];
}

}  // namespace

void color_scale_analyze(long npixels, uint16_t *data, uint8_t *red, uint8_t *green, uint8_t *blue)
{
    if (npixels <= 0 || !data)
        return;
    long count[kBasicFirst + kBasicCount] = {0};
    bool any_basic = false;
    for (long p = 0; p < npixels; ++p) {
        if (data[p] >= kBasicFirst) {
            data[p] = basic_value(data[p]);
            any_basic = true;
        }
        ++count[data[p]];
    }
    if (!any_basic)
        return;

    auto set_entry = [&](int k, int basic) {
        red[k] = uint8_t(RGB[basic].red);
        green[k] = uint8_t(RGB[basic].green);
        blue[k] = uint8_t(RGB[basic].blue);
    };
    auto relabel = [&](auto &&rule) {
        for (long p = 0; p < npixels; ++p)
            data[p] = rule(data[p]);
    };

    // Placing pass: each basic colour takes the lowest entry no pixel uses.
    bool taken[kBasicFirst] = {false};
    bool placed[kBasicCount] = {false};
    bool unplaced = false;
    for (int v = kBasicFirst; v < kBasicFirst + kBasicCount; ++v) {
        if (count[v] == 0)
            continue;
        int k = 0;
        while (k < kBasicFirst && (count[k] != 0 || taken[k]))
            ++k;
        if (k == kBasicFirst) {
            unplaced = true;
            continue;
        }
        taken[k] = true;
        placed[v - kBasicFirst] = true;
        uint16_t from = uint16_t(v), to = uint16_t(k);
        relabel([=](uint16_t d) { return d == from ? to : d; });
        set_entry(k, v - kBasicFirst);
    }
    if (!unplaced)
        return;

    // Merging pass: the two closest entries become one, freeing an entry.
    // Entries that took a basic colour above keep it.
    bool touched[kBasicFirst] = {false};
    for (int k = 0; k < kBasicFirst; ++k)
        touched[k] = taken[k];
    for (int v = kBasicFirst; v < kBasicFirst + kBasicCount; ++v) {
        if (count[v] == 0 || placed[v - kBasicFirst])
            continue;
        long best = -1;
        int bm = -1, be = -1;
        for (int m = 0; m < kBasicFirst; ++m) {
            if (touched[m])
                continue;
            for (int e = 0; e < kBasicFirst; ++e) {
                if (e == m || touched[e])
                    continue;
                long dr = long(red[m]) - red[e], dg = long(green[m]) - green[e], db = long(blue[m]) - blue[e];
                long dist = dr * dr + dg * dg + db * db;
                if (best < 0 || dist < best) {
                    best = dist;
                    bm = m;
                    be = e;
                }
            }
        }
        if (bm < 0) {
            // No two entries left to merge: draw the colour with entry 0.
            uint16_t from = uint16_t(v);
            relabel([=](uint16_t d) { return d == from ? uint16_t(0) : d; });
            continue;
        }
        uint16_t from = uint16_t(v), m = uint16_t(bm), e = uint16_t(be);
        relabel([=](uint16_t d) { return d == m ? e : d == from ? m : d; });
        set_entry(bm, v - kBasicFirst);
        touched[bm] = touched[be] = true;
    }
}

void ps_write_runs(long npixels, const uint16_t *data)
{
    if (npixels <= 0)
        return;
    // Runs are found by a tight scan for the next different pixel, cut
    // into pieces of at most 256, and gathered in a local buffer that goes
    // to the writer in large pieces.
    constexpr size_t kFlushAt = 4096;
    char buffer[kFlushAt + 8];
    size_t used = 0;
    int on_line = 0;
    auto emit = [&](long length, uint16_t value) {
        put_hex_byte(buffer + used, unsigned(length - 1));
        put_hex_byte(buffer + used + 2, value);
        used += 4;
        if (++on_line > 35) {
            buffer[used++] = '\n';
            on_line = 0;
        }
        if (used >= kFlushAt) {
            ps_put(std::string_view(buffer, used));
            used = 0;
        }
    };
    for (long p = 0; p < npixels;) {
        const uint16_t value = data[p];
        long q = p + 1;
        while (q < npixels && data[q] == value)
            ++q;
        long length = q - p;
        for (; length > 256; length -= 256)
            emit(256, value);
        emit(length, value);
        p = q;
    }
    ps_put(std::string_view(buffer, used));
}

void psImag(void *state, int x, int y, int width, int height, int drawn_width, int drawn_height,
            uint16_t *data, uint16_t *red, uint16_t *green, uint16_t *blue, unsigned long drawable,
            void *gc, double reserved, int kind)
{
    (void)state;
    (void)drawable;
    (void)gc;
    (void)reserved;
    (void)kind;
    if (width <= 0 || height <= 0 || !data) {
        Ard_free_block(data);
        return;
    }
    long npixels = long(width) * long(height);

    uint8_t r8[256], g8[256], b8[256];
    for (int i = 0; i < 256; ++i) {
        r8[i] = red ? uint8_t(red[i] & 0xff) : 0;
        g8[i] = green ? uint8_t(green[i] & 0xff) : 0;
        b8[i] = blue ? uint8_t(blue[i] & 0xff) : 0;
    }
    color_scale_analyze(npixels, data, r8, g8, b8);

    ps_put("gsave \n");
    ps_put("% Information from the image:\n");
    ps_printf("%%  width = %d, height = %d\n", width, height);
    ps_put("/buffer 2 string def\n"
           "/rgbmap 768 string def\n"
           "/rgb (000) def\n"
           "/pixels 768 string def\n");
    ps_put("/drawcolorimage {\n");
    ps_printf("  %d %d 8 \n", width, height);
    ps_printf("  [%d 0 0 %d 0 %d]\n", width, -height, height);
    ps_put("  {currentfile buffer readhexstring pop pop\n"
           "   % each run: pixel count - 1, colour index\n"
           "   /npixels buffer 0 get 1 add 3 mul store\n"
           "   /color buffer 1 get 3 mul store\n"
           "   rgb 0 rgbmap color 3 getinterval putinterval\n"
           "   0 3 npixels 1 sub { pixels exch rgb putinterval } for\n"
           "   pixels 0 npixels getinterval\n"
           "  }\n");
    ps_put("  false 3\n"
           "  colorimage\n"
           "} bind def\n");

    // Placed in points (the scale operator comes after the images), to a
    // hundredth of a point: whole points would shift and shrink an image
    // by up to a point against the lines and texts drawn in device units,
    // a colour bar against its own labels.
    int device_height = currentUserInfo.device_height;
    const double sx = drawn_width * 0.06, sy = drawn_height * 0.06;
    ps_put("matrix currentmatrix\n");
    ps_printf(" %.2f %.2f translate\n", x * 0.06, (device_height - y - drawn_height) * 0.06);
    ps_printf(" %.2f %.2f scale\n", sx != 0 ? sx : 1.0, sy != 0 ? sy : 1.0);
    ps_put("\n% get rgb color table\n"
           "currentfile rgbmap readhexstring pop pop\n");

    char entry[8];
    entry[6] = ' ';
    if (TYPE_PS == 1) {
        ps_put("ffffff ");
        for (int j = 1; j < 256; ++j) {
            put_hex_byte(entry, unsigned(j));
            put_hex_byte(entry + 2, unsigned(j));
            put_hex_byte(entry + 4, unsigned(j));
            ps_put(std::string_view(entry, 7));
            if (j % 10 == 0)
                ps_put_char('\n');
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            put_hex_byte(entry, r8[i]);
            put_hex_byte(entry + 2, g8[i]);
            put_hex_byte(entry + 4, b8[i]);
            ps_put(std::string_view(entry, 7));
            if ((i + 1) % 10 == 0)
                ps_put_char('\n');
        }
    }
    ps_put_char('\n');

    ps_put("drawcolorimage\n");
    ps_write_runs(npixels, data);
    // The colour table was read by the readhexstring above, whose
    // "pop pop" on the same line went with it as data: its string and
    // flag are still on the stack.
    ps_put("\n pop pop setmatrix\n \n");
    ps_put("grestore \n");
    Ard_free_block(data);
}
