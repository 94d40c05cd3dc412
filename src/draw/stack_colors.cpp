// Colour table, basic colours and TrueColor pixel words of the image layer
// (see stack_colors.h).
#include "draw/stack_colors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// Turns 8-bit colour components into TrueColor pixel words and fills the lookup tables around
// them. Channel masks become one table per component in ChannelTablesInit; BuildBitWord ORs three
// table entries and picks the bytes an image needs, and buildonecolor reads those bytes back as a
// host integer. BasicTrueColorWords then tries byte layouts until the word for red agrees with the
// server's pixel. The steps share WINDOW_STACK_COLOR and the layout flags, so masks, bits per
// pixel and byte order must be set before words are built, and words built earlier do not follow a
// later flag change.
BasicColor RGB[16] = {
    {0, 0, 0, 0, 0, 0, "Black"},          {255, 255, 255, 1, 0, 0, "White"},
    {255, 0, 0, 2, 0, 0, "Red"},          {0, 255, 0, 3, 0, 0, "Green"},
    {255, 0, 255, 4, 0, 0, "Magenta"},    {0, 0, 0, 5, 0, 0, "Transparent"},
    {0, 0, 255, 6, 0, 0, "Blue"},         {255, 0, 255, 7, 0, 0, "Magenta"},
    {80, 159, 105, 8, 0, 0, "Forest"},    {150, 82, 45, 9, 0, 0, "Sienna"},
    {255, 255, 0, 10, 0, 0, "Yellow"},    {255, 114, 86, 11, 0, 0, "Coral"},
    {156, 62, 206, 12, 0, 0, "Violet"},   {243, 62, 150, 13, 0, 0, "Plum"},
    {0, 255, 255, 14, 0, 0, "Cyan"},      {25, 204, 223, 15, 0, 0, "Turquoise"},
};

ColorMapTable COLORMAP;
StackColorVisuals WINDOW_STACK_COLOR;
int WE_HAVE_TO_SHIFT = 0;
int SHIFT24B = 0;
int IBMSWAP = 1;

int highbit(uint32_t m)
{
    for (int i = 31; i >= 0; --i)
        if (m & (uint32_t(1) << i))
            return i;
    return -1;
}

// Each shift moves bit 7 of a component onto the top bit of its mask, and the mask then drops the
// low bits that do not fit. For mask 0xF800 the highest bit is 15, the shift is -8, and 255
// becomes 0xFF00 & 0xF800 = 0xF800; for 0x001F the shift is 3 and 255 becomes 31. A zero mask
// gives shift 8 and a table of zeros.
void ChannelTablesInit(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask)
{
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    w.red_mask = red_mask;
    w.green_mask = green_mask;
    w.blue_mask = blue_mask;
    w.red_shift = 7 - highbit(red_mask);
    w.green_shift = 7 - highbit(green_mask);
    w.blue_shift = 7 - highbit(blue_mask);
    auto entry = [](int i, int shift, uint32_t mask) {
        uint32_t v = shift >= 0 ? (uint32_t(i) >> shift) : (uint32_t(i) << -shift);
        return int(v & mask);
    };
    for (int i = 0; i < 256; ++i) {
        w.red_table[i] = entry(i, w.red_shift, red_mask);
        w.green_table[i] = entry(i, w.green_shift, green_mask);
        w.blue_table[i] = entry(i, w.blue_shift, blue_mask);
    }
}

// Solves the tridiagonal system for the second derivatives, which are 0 at both ends. The forward
// sweep keeps its factors in y2 and its right-hand side in u; the backward loop then replaces the
// factors by the results. Neighbouring x values must differ because their distances are divisors.
// With fewer than two knots y2 is left unwritten.
void SplineInit(const int *x, const int *y, int n, double *y2)
{
    if (n < 2)
        return;
    std::vector<double> u(size_t(n), 0.0);
    y2[0] = u[0] = 0.0;
    for (int i = 1; i < n - 1; ++i) {
        const double sig = double(x[i] - x[i - 1]) / double(x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        const double d = double(y[i + 1] - y[i]) / double(x[i + 1] - x[i]) -
                         double(y[i] - y[i - 1]) / double(x[i] - x[i - 1]);
        u[size_t(i)] = (6.0 * d / double(x[i + 1] - x[i - 1]) - sig * u[size_t(i - 1)]) / p;
    }
    y2[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[size_t(k)];
}

double SplineEval(const int *x, const int *y, const double *y2, int n, double v)
{
    // Halves the knot range until lo and hi are neighbours. A v outside the knots ends in the
    // first or last interval and is extrapolated from it.
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int k = (hi + lo) / 2;
        if (double(x[k]) > v)
            hi = k;
        else
            lo = k;
    }
    const double h = double(x[hi] - x[lo]);
    if (h == 0.0)
        return 0.0;
    const double a = (double(x[hi]) - v) / h, b = (v - double(x[lo])) / h;
    return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
}

void ComputeGAMLUT()
{
    const int x[4] = {0, 32, 224, 255};
    const int y[4] = {0, 0, 255, 255};
    double y2[4];
    SplineInit(x, y, 4, y2);
    for (int i = 0; i < 256; ++i) {
        const double v = SplineEval(x, y, y2, 4, double(i));
        // The curve can swing below 0 and above 255 next to the flat end pieces, so both sides are
        // clamped before the value is narrowed to a byte.
        const long t = v < 0 ? 0 : long(v);
        WINDOW_STACK_COLOR.contrast[i] = static_cast<unsigned char>(t > 255 ? 255 : t);
    }
}

namespace {

int host_is_little_endian()
{
    // The only non-zero byte is the most significant one, so finding it last in memory means the
    // low byte comes first.
    const uint32_t probe = 0x01000000u;
    unsigned char bytes[4];
    std::memcpy(bytes, &probe, 4);
    return bytes[3] == 1;
}

}  // namespace

void SetLSBFIRST(int order)
{
    // The flag first answers for a big-endian host and is inverted on a little-endian one. There,
    // LSB-first goes 1 to 0 (no swap) and MSB-first goes 0 to 1.
    int flag = order == kArdLsbFirst ? 1 : 0;
    if (host_is_little_endian())
        flag = !flag;
    WINDOW_STACK_COLOR.byte_swap = flag;
}

void BuildBitWord(unsigned char out[4], int r, int g, int b, int bits)
{
    const StackColorVisuals &w = WINDOW_STACK_COLOR;
    // Indices are wrapped to 0..255, so an out-of-range component cannot read past a table.
    const uint32_t v = uint32_t(w.red_table[r & 255]) | uint32_t(w.green_table[g & 255]) |
                       uint32_t(w.blue_table[b & 255]);
    unsigned char B[4];
    // B holds the word in host memory order: on a little-endian host B[0] is the low byte, on a
    // big-endian host B[3] is. The short layouts below take bytes from the front when
    // WE_HAVE_TO_SHIFT is set and from the back otherwise.
    std::memcpy(B, &v, 4);
    const bool swap = w.byte_swap != 0;
    const bool low = WE_HAVE_TO_SHIFT != 0;
    auto put = [out](std::initializer_list<unsigned char> bytes) {
        int i = 0;
        for (unsigned char c : bytes)
            out[i++] = c;
    };
    switch (bits) {
    case 8:
        put({low ? B[0] : B[3]});
        break;
    case 15:
    case 16:
        if (low)
            swap ? put({B[1], B[0]}) : put({B[0], B[1]});
        else
            swap ? put({B[3], B[2]}) : put({B[2], B[3]});
        break;
    case 24:
        if (low)
            swap ? put({B[2], B[1], B[0]}) : put({B[0], B[1], B[2]});
        else
            swap ? put({B[3], B[2], B[1]}) : put({B[1], B[2], B[3]});
        break;
    case 32:
        swap ? put({B[3], B[2], B[1], B[0]}) : put({B[0], B[1], B[2], B[3]});
        break;
    default:
        break;
    }
}

void buildonecolor(unsigned *word, int r, int g, int b)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    unsigned char w[4] = {0, 0, 0, 0};
    const int bits = WINDOW_STACK_COLOR.bits_per_pixel;
    BuildBitWord(bytes, r, g, b, bits);
    *word = 0;
    switch (bits) {
    case 24: {
        // Starting at byte 1 leaves byte 0 zero. On a little-endian host this moves the three
        // bytes up by 8 bits in the word.
        const int at = SHIFT24B ? 1 : 0;
        std::memcpy(w + at, bytes, 3);
        std::memcpy(word, w, 4);
        break;
    }
    case 15:
    case 16: {
        uint16_t v;
        std::memcpy(&v, bytes, 2);
        *word = v;
        break;
    }
    case 32:
        std::memcpy(word, bytes, 4);
        break;
    default:
        break;
    }
}

namespace {

void build_basic_words()
{
    // The stored words are a snapshot of the current layout flags, so this must run again after a
    // flag changes if the words are to follow it.
    for (BasicColor &c : RGB) {
        unsigned w = 0;
        buildonecolor(&w, c.red, c.green, c.blue);
        c.truecolor_word = w;
    }
}

// A 3-byte pixel layout that does not give the server's red back starts
// its bytes one further into the word.
void comp_shift24b(unsigned long q)
{
    // Compares against entry 2, Red, as last built; the words must therefore be up to date before
    // this call. Other pixel sizes are left alone.
    if (WINDOW_STACK_COLOR.bits_per_pixel == 24 && q != RGB[2].truecolor_word) {
        SHIFT24B = 1;
        build_basic_words();
    }
}

}  // namespace

void BasicTrueColorWords(unsigned long server_red)
{
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    const unsigned long p = server_red;
    unsigned red = 0;
    buildonecolor(&red, 255, 0, 0);
    // On a little-endian host a 16-bit mask leaves the two high bytes of the word empty, so red
    // taken from the back of the word comes out as 0. That is the sign to take the front bytes
    // instead.
    if (red == 0)
        WE_HAVE_TO_SHIFT = 1;
    build_basic_words();
    // Looks for a full 0xff byte among the low four bytes of the server's red. Deeper visuals
    // without one, and a red of 0, skip the byte-order comparison further down.
    bool no_ff = true;
    for (int i = 0; i < 4; ++i)
        if (((p >> (8 * i)) & 0xff) == 0xff)
            no_ff = false;
    if ((w.truecolor_depth > 16 && no_ff) || p == 0) {
        if (IBMSWAP == 1 && p == 0xFA1340) {
            SHIFT24B = 0;
            // The swap flag is flipped just while the words are built and is then restored, so the
            // 16 words keep the flipped layout while later calls use the flag as it was.
            w.byte_swap = !w.byte_swap;
            build_basic_words();
            comp_shift24b(p);
            w.byte_swap = !w.byte_swap;
        } else {
            comp_shift24b(p);
        }
        return;
    }
    if (p == RGB[2].truecolor_word)
        return;
    comp_shift24b(p);
    if (p == 0xF8A8) {
        SHIFT24B = 0;
        // Unlike the other flips, this one stays in force after the return.
        w.byte_swap = !w.byte_swap;
        build_basic_words();
        comp_shift24b(p);
        return;
    }
    if (p == RGB[2].truecolor_word)
        return;
    SHIFT24B = 0;
    w.byte_swap = !w.byte_swap;
    unsigned ws = 0;
    buildonecolor(&ws, 255, 0, 0);
    // The differences are unsigned and wrap, so a word just below p counts as very far away. With
    // p = 0xF800, a flipped red of 0xF800 gives 0 and an unflipped 0x00F8 gives 0xFFFF08F8, so the
    // flipped words are taken.
    if (uint32_t(ws - p) < uint32_t(RGB[2].truecolor_word - p)) {
        build_basic_words();
        comp_shift24b(p);
    }
    w.byte_swap = !w.byte_swap;
}

void LutAndColorShiftInit(int count, const int pixels[256])
{
    COLORMAP.lut_count = std::clamp(count, 0, 256);
    // A caller may pass the table itself; std::copy does not allow its destination to start inside
    // the source range, so that copy is skipped. Cells from lut_count on keep their old values.
    if (pixels != COLORMAP.lut_pixel)
        std::copy(pixels, pixels + COLORMAP.lut_count, COLORMAP.lut_pixel);
}

void StackTablesInit()
{
    StackColorVisuals &w = WINDOW_STACK_COLOR;
    for (int k = 0; k < 256; ++k) {
        COLORMAP.red[k] = COLORMAP.green[k] = COLORMAP.blue[k] = static_cast<uint16_t>(k);
        COLORMAP.index_pixel[k] = k;
        w.identity_pixel[k] = k;
    }
    IBMSWAP = std::getenv("QRTSWAP") ? 0 : 1;
    ComputeGAMLUT();
    w.host_little_endian = host_is_little_endian();
}
