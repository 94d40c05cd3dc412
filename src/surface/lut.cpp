// The fourteen built-in colour tables, their two numberings, and the one
// routine that installs any 256-entry table into COLORMAP, the current
// window and the X colour cells (load_lut_on_window_sht).
#include "surface/lut.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "surface/surface_view.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Indexed by external number, giving the internal id that Ard_builtin_lut and USER_LUT.id use. The
// two arrays are inverse permutations of 1 .. 14, so a change to one needs the matching change in
// the other: external 3 gives 11 here, and entry 11 of conv_inv_lut_index gives back 3.
const int conv_lut_index[15] = {0, 1, 2, 11, 12, 13, 14, 4, 5, 6, 7, 8, 3, 9, 10};
const int conv_inv_lut_index[15] = {0, 1, 2, 12, 7, 8, 9, 10, 11, 13, 14, 3, 4, 5, 6};

namespace {

// Plain channel triple; its range depends on the table, 0 .. 15 in kColor1 and 0 .. 255 in the
// others. Whoever reads a table must supply the matching divisor or scale.
struct Rgb {
    uint8_t r, g, b;
};

// Sixteen key colours of the interpolated tables; color1 in 4-bit steps.
constexpr Rgb kColor1[16] = {{5, 5, 5},  {6, 0, 7},  {8, 0, 6},  {0, 0, 7},   {0, 0, 11},  {0, 0, 15},
                             {0, 8, 14}, {0, 9, 8},  {0, 7, 0},  {0, 8, 0},   {0, 10, 0},  {9, 10, 0},
                             {11, 8, 0}, {9, 0, 0},  {10, 0, 0}, {15, 0, 0}};
constexpr Rgb kUnigeo[16] = {{255, 255, 191}, {255, 255, 127}, {255, 255, 63}, {255, 212, 0},
                             {255, 127, 0},   {255, 85, 0},    {255, 42, 0},   {212, 85, 0},
                             {127, 170, 0},   {0, 212, 0},     {42, 255, 63},  {0, 255, 127},
                             {42, 255, 191},  {0, 212, 255},   {42, 170, 255}, {0, 85, 255}};
constexpr Rgb kUnisei[16] = {{42, 85, 255},  {42, 170, 255}, {42, 212, 255}, {0, 255, 191},
                             {42, 255, 127}, {0, 255, 63},   {42, 255, 63},  {127, 255, 0},
                             {170, 255, 0},  {255, 255, 0},  {255, 170, 0},  {255, 127, 63},
                             {255, 85, 0},   {255, 0, 63},   {255, 42, 127}, {255, 0, 191}};
constexpr Rgb kUnitop[16] = {{42, 170, 0},   {42, 212, 63},  {42, 255, 0},   {85, 255, 0},
                             {127, 255, 0},  {170, 255, 63}, {170, 255, 0},  {212, 255, 0},
                             {255, 255, 0},  {255, 212, 0},  {255, 170, 0},  {255, 127, 0},
                             {212, 127, 63}, {212, 127, 0},  {212, 0, 0},    {127, 42, 0}};

// Stretched to 256 levels by repeating each row four times, with no blending between neighbours.
constexpr Rgb kColorsp[64] = {
    {50, 191, 193},  {0, 147, 143},   {0, 0, 255},     {95, 146, 158},  {34, 34, 152},   {56, 75, 102},
    {176, 226, 255}, {124, 152, 211}, {50, 50, 204},   {106, 106, 141}, {47, 47, 100},   {35, 35, 117},
    {35, 35, 117},   {114, 159, 255}, {126, 136, 171}, {84, 112, 170},  {255, 114, 86},  {0, 255, 255},
    {142, 35, 35},   {218, 170, 0},   {239, 223, 132}, {209, 193, 102}, {0, 255, 0},     {0, 86, 45},
    {85, 86, 47},    {80, 159, 105},  {0, 175, 20},    {50, 129, 75},   {52, 119, 102},  {35, 142, 35},
    {115, 222, 120}, {82, 149, 132},  {65, 172, 65},   {50, 216, 56},   {47, 79, 79},    {84, 84, 84},
    {168, 168, 168}, {179, 179, 126}, {255, 0, 255},   {143, 0, 82},    {255, 135, 0},   {239, 132, 239},
    {139, 32, 139},  {189, 82, 189},  {255, 181, 197}, {197, 72, 155},  {255, 0, 0},     {107, 57, 57},
    {213, 32, 121},  {255, 69, 0},    {243, 62, 150},  {233, 150, 122}, {150, 82, 45},   {222, 184, 135},
    {216, 191, 216}, {0, 0, 1},       {25, 204, 223},  {0, 166, 166},   {0, 210, 210},   {156, 62, 206},
    {138, 43, 226},  {245, 222, 179}, {255, 255, 0},   {173, 255, 47}};

// The 256-entry tables are smooth ramps through five rows: entries 0, 64,
// 128, 192 and 255.
struct Rows {
    Rgb at[5];
};
// The last stop is 255, not 256, so the final segment spans 63 levels and the fifth row is reached
// exactly at the last entry.
constexpr int kRowEntry[5] = {0, 64, 128, 192, 255};

// Integer arithmetic throughout, so the tables can be built at compile time.
constexpr std::array<Rgb, 256> ramp(Rows rows)
{
    std::array<Rgb, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int k = 0;
        // Finds the segment holding i. A stop belongs to the segment it ends: i = 64 stays in
        // segment 0 and i = 65 moves to segment 1. The bound k < 3 keeps k + 1 inside the five
        // rows.
        while (k < 3 && i > kRowEntry[k + 1])
            ++k;
        const int i0 = kRowEntry[k], i1 = kRowEntry[k + 1], span = i1 - i0;
        // Weighted mean of the two rows; adding span / 2 rounds to nearest, which relies on the
        // values not being negative. In kColorintec, green at i = 32 lies between 0 and 19: (0 *
        // 32 + 19 * 32 + 32) / 64 = 10.
        auto mix = [&](int a, int b) { return uint8_t((a * (i1 - i) + b * (i - i0) + span / 2) / span); };
        const Rgb &a = rows.at[k], &b = rows.at[k + 1];
        t[i] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
    }
    return t;
}

constexpr auto kColorintec = ramp({{{31, 0, 15}, {67, 19, 255}, {172, 255, 0}, {255, 65, 0}, {72, 0, 0}}});
constexpr auto kColoraddexp = ramp({{{176, 0, 158}, {35, 99, 255}, {114, 255, 13}, {255, 74, 0}, {109, 0, 0}}});
constexpr auto kRainbow1 = ramp({{{124, 0, 255}, {0, 159, 255}, {0, 255, 62}, {226, 255, 0}, {255, 5, 0}}});
constexpr auto kRainbow2 = ramp({{{2, 5, 15}, {2, 255, 187}, {129, 255, 0}, {255, 124, 59}, {255, 0, 191}}});
constexpr auto kRainbow3 = ramp({{{0, 0, 0}, {0, 100, 100}, {120, 100, 0}, {224, 110, 0}, {255, 255, 0}}});
constexpr auto kRainbow4 = ramp({{{0, 0, 131}, {0, 123, 255}, {119, 255, 135}, {255, 135, 0}, {131, 0, 0}}});

// The ramp from black through sixteen keys, each reached at the last entry
// of its block of 16. The precision of each step is part of the result:
// the key and the step product in single precision, the rest in double.
void interpolate16(const Rgb keys[16], double divisor, uint16_t *red, uint16_t *green, uint16_t *blue)
{
    // Black is only the starting point and is not itself stored: entry 0 is already one sixteenth
    // of the way to the first key.
    float prev[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 16; ++k) {
        const float cur[3] = {static_cast<float>(keys[k].r / divisor), static_cast<float>(keys[k].g / divisor),
                              static_cast<float>(keys[k].b / divisor)};
        for (int s = 1; s <= 16; ++s) {
            uint16_t *out[3] = {red, green, blue};
            for (int c = 0; c < 3; ++c) {
                const float diff = cur[c] - prev[c];
                const float step = static_cast<float>(s) * diff;
                // With s = 16 the step covers the whole difference, which puts the key at entry 16
                // * k + 15.
                const double v = 255.0 * (static_cast<double>(prev[c]) + static_cast<double>(step) / 16.0);
                // The cast truncates. For kUnigeo the first red value is 255 * 1 / 16 = 15.94,
                // stored as 15; rounding would change the table.
                out[c][16 * k + s - 1] = static_cast<uint16_t>(static_cast<int>(v));
            }
        }
        // Must follow the sixteen steps, since they all measure from the previous key.
        std::copy(cur, cur + 3, prev);
    }
}

// Writes each row `repeat` times in a row, so count * repeat has to be 256 to fill the arrays
// exactly. `scale` widens small channel values: 17 takes 15 to 255.
void from_table(const Rgb *table, int count, int repeat, int scale, uint16_t *red, uint16_t *green,
                uint16_t *blue)
{
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < repeat; ++j) {
            const int i = k * repeat + j;
            red[i] = static_cast<uint16_t>(table[k].r * scale);
            green[i] = static_cast<uint16_t>(table[k].g * scale);
            blue[i] = static_cast<uint16_t>(table[k].b * scale);
        }
}

// Builds table `id`, stores the id and installs it on the current window.
void build_and_install(int id)
{
    uint16_t red[256], green[256], blue[256];
    // An unknown id leaves both USER_LUT.id and the installed table as they were.
    if (!Ard_builtin_lut(id, red, green, blue))
        return;
    // load_lut_on_window_sht does not touch the id, so it is set here. An id other than -1 also
    // makes Plot_surface_rebuilt_lut return at once, so a value-range file loaded earlier cannot
    // replace the built-in table.
    USER_LUT.id = id;
    load_lut_on_window_sht(-1, red, green, blue);
}

}  // namespace

bool Ard_builtin_lut(int id, uint16_t red[256], uint16_t green[256], uint16_t blue[256])
{
    switch (id) {
    case 1:
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
        return true;
    // Same keys as case 10, but blended; the divisor 15 brings the 4-bit channels to 0 .. 1.
    case 2: interpolate16(kColor1, 15.0, red, green, blue); return true;
    case 3: from_table(kColorsp, 64, 4, 1, red, green, blue); return true;
    case 4: interpolate16(kUnigeo, 255.0, red, green, blue); return true;
    case 5: interpolate16(kUnisei, 255.0, red, green, blue); return true;
    case 6: interpolate16(kUnitop, 255.0, red, green, blue); return true;
    case 7: from_table(kColoraddexp.data(), 256, 1, 1, red, green, blue); return true;
    case 8: from_table(kColorintec.data(), 256, 1, 1, red, green, blue); return true;
    // Sixteen flat greys: i / 16 is an integer division, so levels 16 .. 31 all give 15. The
    // brightest, 255 * 15 / 16, is stored as 239, not 255.
    case 9:
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = static_cast<uint16_t>(static_cast<int>(255.0 * (i / 16) / 16.0));
        return true;
    case 10: from_table(kColor1, 16, 16, 17, red, green, blue); return true;
    case 11: from_table(kRainbow1.data(), 256, 1, 1, red, green, blue); return true;
    case 12: from_table(kRainbow2.data(), 256, 1, 1, red, green, blue); return true;
    case 13: from_table(kRainbow3.data(), 256, 1, 1, red, green, blue); return true;
    case 14: from_table(kRainbow4.data(), 256, 1, 1, red, green, blue); return true;
    default: return false;
    }
}

void Set_grey1() { build_and_install(1); }
void Set_color2() { build_and_install(2); }
void Set_colsp() { build_and_install(3); }
void Set_unigeo() { build_and_install(4); }
void Set_unisei() { build_and_install(5); }
void Set_unitop() { build_and_install(6); }
void Set_addexp() { build_and_install(7); }
void Set_intec() { build_and_install(8); }
void Set_grey2() { build_and_install(9); }
void Set_color1() { build_and_install(10); }
void Set_rainbow(int n)
{
    // Without the check, n = 0 would select table 10, which belongs to Set_color1.
    if (n >= 1 && n <= 4)
        build_and_install(10 + n);
}

// Gives the window its own copy of the table. The source arrays must hold ARD_LUT_SIZE entries; an
// invalid window or a null array changes nothing. The window's pixel numbers are replaced only for
// type 2.
void set_mapping_color(int window, int type, const uint16_t *red, const uint16_t *green, const uint16_t *blue)
{
    if (!Ard_valid_window(window) || !red || !green || !blue)
        return;
    GraphWindow &g = GRAPH[window];
    for (int i = 0; i < ARD_LUT_SIZE; ++i) {
        g.lut_red[i] = std::min<uint16_t>(red[i], 255);
        g.lut_green[i] = std::min<uint16_t>(green[i], 255);
        g.lut_blue[i] = std::min<uint16_t>(blue[i], 255);
    }
    // The LUT cells are the program's: the window shows each level through
    // the cell that serves it.
    if (type == 2)
        for (int i = 0; i < ARD_LUT_SIZE; ++i)
            g.lut_pixels[i] = COLORMAP.index_pixel[i];
}

void load_lut_on_window_sht(int win, const uint16_t *red, const uint16_t *green, const uint16_t *blue)
{
    if (win < 0)
        win = windownum;
    if (!red || !green || !blue)
        return;
    // The source may be COLORMAP's own tables.
    uint16_t r[256], g[256], b[256];
    // The limit of 255 also matters further down, where r, g and b times 256 must fit 16 bits: 255
    // * 256 = 65280.
    for (int i = 0; i < 256; ++i) {
        r[i] = std::min<uint16_t>(red[i], 255);
        g[i] = std::min<uint16_t>(green[i], 255);
        b[i] = std::min<uint16_t>(blue[i], 255);
    }
    // COLORMAP is updated before the window, because the window's table is then filled from it.
    std::copy(r, r + 256, COLORMAP.red);
    std::copy(g, g + 256, COLORMAP.green);
    std::copy(b, b + 256, COLORMAP.blue);

    // The window takes the new table first, so that the redraw and the rebuilt surface image come
    // after it. Before the colours are set up, only COLORMAP and its cells change.
    if (shell_hooks.colours_set()) {
        set_mapping_color(win, 2, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
        xplot_redraw_mapping(win);
        Plot_resizesurfaceview(1);
    }

    // Each LUT cell shows the table entry in the middle of the levels it
    // serves (all 256 when there are 256 cells).
    const int n = std::clamp(COLORMAP.lut_count, 0, 256);
    for (int c = 0; c < n; ++c) {
        // With 64 cells, cell 0 takes entry 128 / 64 = 2, cell 1 entry 6 and cell 63 entry 254;
        // with 256 cells k equals c. The result stays below 256 for every n, and n = 0 never
        // enters the loop, so there is no division by zero.
        const int k = (c * 256 + 128) / n;
        // The mask keeps the index into COLORMAP.base within 0 .. 255.
        const unsigned long pixel = static_cast<unsigned long>(COLORMAP.lut_pixel[c]) & 0xff;
        ArdColor &cell = COLORMAP.base[pixel];
        cell.pixel = pixel;
        cell.red = static_cast<unsigned short>(r[k] * 256);
        cell.green = static_cast<unsigned short>(g[k] * 256);
        cell.blue = static_cast<unsigned short>(b[k] * 256);
        cell.flags = kArdDoRed | kArdDoGreen | kArdDoBlue;
    }
    // Without a display the colours in COLORMAP.base are still brought up to date; only the hook
    // call is left out.
    if (!NODISPLAYFROMNET && n > 0)
        shell_hooks.store_lut_cells(win);
}

void drop_lut(int type)
{
    if (type >= 1 && type <= 14) {
        build_and_install(type);
    } else if (type < 0) {
        // Ard_lutbaseApply installs the file's table itself, so only its 0 (no file selected, not
        // readable, or no valid entry) needs the current tables put back.
        if (!Ard_lutbaseApply())
            load_lut_on_window_sht(-1, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
    } else if (type == ARD_LUT_IMAGE_PALETTE) {
        load_lut_on_window_sht(-1, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
    }
}

void conv_drop_lut(int n)
{
    // The range check guards the array index. External 3 becomes 11, the first rainbow table,
    // while negative values and ARD_LUT_IMAGE_PALETTE pass through with their drop_lut meaning.
    drop_lut(n >= 1 && n <= 14 ? conv_lut_index[n] : n);
}
