// Stamps of the plot windows (see window_stamp.h): the export picture of
// the current window reduced to a fixed size, its colours matched to the
// basic colours and to the program's colour table.
#include "image/window_stamp.h"

#include "base/hooks.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"

#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

constexpr int kBackground = 1;   // white: the stamp's empty pixels

// The first basic colour with exactly these components, or -1.
int basic_colour_of(int red, int green, int blue)
{
    // The match is exact, so a shade one step off a basic colour yields -1; where two entries are
    // equal, the lower index wins.
    for (int k = 0; k < 16; ++k)
        if (RGB[k].red == red && RGB[k].green == green && RGB[k].blue == blue)
            return k;
    return -1;
}

// The colour-table entry from 16 up nearest to the colour (sum of squared
// differences; ties go to the lowest entry).
int nearest_table_entry(int red, int green, int blue)
{
    int best = 0;
    // With components within 0 to 255 the largest distance is 3 * 255 * 255 = 195075, so entry 16
    // replaces this start value and the result is 16 or higher.
    int32_t best_distance = 9999999;
    for (int j = 16; j < 256; ++j) {
        const int32_t dr = red - COLORMAP.red[j], dg = green - COLORMAP.green[j], db = blue - COLORMAP.blue[j];
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = j;
        }
    }
    return best;
}

}  // namespace

void Ard_stamp_from_picture(const unsigned char *picture, const StampPalette &in, int picture_width,
                            int picture_height, bool rich, unsigned char *out, int width, int height,
                            StampPalette *palette)
{
    if (!out || width <= 0 || height <= 0)
        return;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Filled before the picture is checked, so a missing or empty picture still gives a white
    // stamp with the basic colours in its palette.
    for (size_t i = 0; i < size; ++i)
        out[i] = kBackground;
    // Entries from 16 up stay black unless the stamp is rich; a plain stamp uses none of them.
    for (int i = 0; i < 256; ++i)
        palette->red[i] = palette->green[i] = palette->blue[i] = 0;
    for (int k = 0; k < 16; ++k) {
        palette->red[k] = static_cast<uint16_t>(RGB[k].red);
        palette->green[k] = static_cast<uint16_t>(RGB[k].green);
        palette->blue[k] = static_cast<uint16_t>(RGB[k].blue);
    }
    if (!picture || picture_width <= 0 || picture_height <= 0)
        return;

    // What each picture index becomes: basic[] for the overlay (-1: none),
    // full[] for the rich stamp.
    int basic[256], full[256];
    // Colours are resolved once per index, not per pixel, which limits the search of the colour
    // table to 256 runs whatever the picture's size.
    for (int e = 0; e < 256; ++e) {
        const int r = in.red[e] & 255, g = in.green[e] & 255, b = in.blue[e] & 255;
        basic[e] = basic_colour_of(r, g, b);
        full[e] = basic[e] >= 0 ? basic[e] : rich ? nearest_table_entry(r, g, b) : kBackground;
    }
    // Picture pixels per stamp pixel: 800 columns onto 100 give 8, so column 799 lands in 99. When
    // enlarging, 50 onto 100 gives 0.5; columns land on 0, 2, 4 and the odd ones keep the
    // background.
    const float sx = static_cast<float>(static_cast<double>(picture_width) / width);
    const float sy = static_cast<float>(static_cast<double>(picture_height) / height);
    // The stamp column of every picture column, computed once.
    std::vector<int> column(static_cast<size_t>(picture_width));
    for (int x = 0; x < picture_width; ++x)
        column[static_cast<size_t>(x)] = static_cast<int>(static_cast<float>(x) / sx);
    // Several picture pixels can share one stamp pixel; they are put in row order, so the last one
    // written stays.
    auto each_pixel = [&](auto &&put) {
        for (int y = 0; y < picture_height; ++y) {
            const int row = static_cast<int>(static_cast<float>(y) / sy);
            // The division is done in float, so a rounded result could reach the height; this
            // check, and the one on the column, keep writes inside the stamp.
            if (row >= height)
                continue;
            const unsigned char *line = picture + static_cast<size_t>(y) * static_cast<size_t>(picture_width);
            unsigned char *stamp = out + static_cast<size_t>(row) * static_cast<size_t>(width);
            for (int x = 0; x < picture_width; ++x)
                if (column[static_cast<size_t>(x)] < width)
                    put(stamp[column[static_cast<size_t>(x)]], line[x]);
        }
    };
    if (rich) {
        each_pixel([&](unsigned char &s, unsigned char p) { s = static_cast<unsigned char>(full[p]); });
        for (int j = 16; j < 256; ++j) {
            palette->red[j] = static_cast<uint16_t>(COLORMAP.red[j] & 255);
            palette->green[j] = static_cast<uint16_t>(COLORMAP.green[j] & 255);
            palette->blue[j] = static_cast<uint16_t>(COLORMAP.blue[j] & 255);
        }
    }
    // This pass must come last: a basic colour other than white then survives wherever it occurs.
    // One black pixel in an 8 x 8 block makes the whole stamp pixel black, so thin lines are not
    // lost in the reduction.
    each_pixel([&](unsigned char &s, unsigned char p) {
        if (basic[p] >= 0 && basic[p] != kBackground)
            s = static_cast<unsigned char>(basic[p]);
    });
}

// Returns 1 when the stamp is made, or 0 with the stamp and the tables left untouched.
int DrawWindowXStamps(unsigned char *out, int width, int height, uint16_t *red, uint16_t *green, uint16_t *blue)
{
    const int w = windownum;
    // The range of w is tested before it indexes mainplotwindow.
    if (!out || width <= 0 || height <= 0 || !red || !green || !blue || w <= 0 ||
        w >= static_cast<int>(std::size(mainplotwindow)) || !mainplotwindow[w].back_pixmap)
        return 0;
    LocalWindow *target = Ard_window_target(w);
    if (!target)
        return 0;
    // The hook takes no window argument, so the target is made current around the call and the
    // previous window is put back before the result is tested, on failure too.
    LocalWindow *const current = gra_win_info;
    gra_win_info = target;
    unsigned char *picture = nullptr;
    int picture_width = 0, picture_height = 0;
    StampPalette in{};
    const int made =
        shell_hooks.window_picture(&picture, &picture_width, &picture_height, in.red, in.green, in.blue);
    gra_win_info = current;
    if (made != 0 || !picture)
        return 0;
    StampPalette palette{};
    Ard_stamp_from_picture(picture, in, picture_width, picture_height, is_a_surface(w) || is_rainbow_box(w), out,
                           width, height, &palette);
    // The picture belongs to this function once the hook succeeds, and the stamp keeps no pointer
    // into it.
    std::free(picture);
    for (int i = 0; i < 256; ++i) {
        red[i] = palette.red[i];
        green[i] = palette.green[i];
        blue[i] = palette.blue[i];
    }
    return 1;
}
