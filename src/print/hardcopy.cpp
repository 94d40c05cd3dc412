// Hardcopy of a window record through the PostScript entry of the hardcopy
// device table (see hardcopy.h).
#include "print/hardcopy.h"

#include "base/file.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/windows.h"
#include "print/ps_writer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Page size in micrometres of a single plot: the longer side of the plot
// area becomes `size` cm, the margins of X_pos are added around it.
int micrometres(float cm)
{
    const double v = static_cast<double>(cm) * 10000.0 + 0.5;
    return v == v ? static_cast<int>(std::clamp(v, 0.0, 2e9)) : 0;
}

void page_size(const LocalWindow &L, double size, int *width_um, int *height_um)
{
    if (PLOT_SETTING) {
        *width_um = micrometres(Paper_pos[2]);
        *height_um = micrometres(Paper_pos[3]);
        return;
    }
    const float W = static_cast<float>(L.dev.area_width);
    const float H = static_cast<float>(L.dev.area_height);
    const float r = W / H;
    const float S = static_cast<float>(size);
    const float X0 = X_pos[0];
    const float A = X0 - X_pos[1] - X_pos[2];
    const float B = X0 - X_pos[3] - X_pos[4];
    float w, h;
    if (SQUARE) {
        w = S * X0 / A;
        h = S * X0 / B;
    } else if (W > H) {
        w = S * X0 / A;
        h = (S / r) * X0 / B;
    } else {
        w = S * r * X0 / A;
        h = S * X0 / B;
    }
    *width_um = micrometres(w);
    *height_um = micrometres(h);
}

// Widens the EPS box by what one element needs beyond each side of the
// plot area. The accumulator compares the lower extent with the plot
// area's top, the upper extent with the area height and adds the right
// extent as it is; each need is given so that only the part beyond its own
// margin counts.
void widen_box(const LocalWindow &L, int left, int below, int right, int above, int min_width)
{
    const int W = L.dev.area_width, H = L.dev.area_height;
    const int below_margin = H - L.bottom;
    const int right_margin = W - L.right;
    psLimit(left, below - below_margin + L.top, std::max(0, right - right_margin),
            above - L.top + H, min_width, L.left, L.top, W, H);
}

void bounding_box(const LocalWindow &L)
{
    psLimit_init(0, 0, L.dev.area_width, L.dev.area_height);
    int left, below, right, above, half_width;
    PositTitle(&L, &left, &below, &right, &above, &half_width);
    widen_box(L, left, below, right, above, half_width);
    PositAxis(&L, &left, &below, &right, &above);
    widen_box(L, left, below, right, above, 0);
    PositAnnotations(&L, &left, &below, &right, &above);
    widen_box(L, left, below, right, above, 0);
    if (GRWIN->legend_shown) {
        PositLegend(&L, &left, &below, &right, &above);
        widen_box(L, left, below, right, above, 0);
    }
}

void set_colours(int colour)
{
    for (int i = 0; i < 16; ++i)
        pixcolor[i] = colour ? pixcolordef[i] : 0;
}

}  // namespace

void do_hardcopy(LocalWindow *target, HardcopyInitFn init, const char *file, double size,
                 const char *title_font, double title_size, const char *axis_font,
                 double axis_size, int copies, int colour)
{
    set_colours(colour);
    TYPE_PS = colour;

    // The name is used as it stands: a "~" was expanded where it was chosen.
    char path[4096];
    File out;
    if (Ard_strlcpy(path, file ? file : "", sizeof path) < sizeof path)
        out.reset(std::fopen(path, "a"));
    if (!out) {
        const std::string message = std::string("Unable to open file `") + path + "'\n";
        do_error(message.c_str());
        if (!colour)
            set_colours(1);
        return;
    }

    LocalWindow copy = *target;
    int width_um = 0, height_um = 0;
    page_size(copy, size, &width_um, &height_um);
    if (!PLOT_SETTING)
        bounding_box(copy);
    // The screen's drawing state comes back after the print.
    const float screen_magnify_x = my_magnify_x, screen_magnify_y = my_magnify_y;
    const int screen_hardcopy = HARDCOPY;
    my_magnify_x = my_magnify_y = 1.0f;
    char error[512] = "";

    ps_set_output_name(path);
    if (init(out.get(), width_um, height_um, title_font, title_size, axis_font, axis_size,
             &copy.dev, error, GRWIN->smooth_line)) {
        if (PLOT_SETTING_CLOSE) {
            if (copy.dev.end)
                copy.dev.end(copy.dev.user, copies);
        } else {
            DrawWindowPost(&copy);
            ps_grestore();
            if (!PLOT_SETTING && copy.dev.end)
                copy.dev.end(copy.dev.user, copies);
        }
    }
    // The device keeps no stream beyond the file's life.
    ps_out_attach(nullptr);
    out.reset();
    my_magnify_x = screen_magnify_x;
    my_magnify_y = screen_magnify_y;
    HARDCOPY = screen_hardcopy;
    if (!colour)
        set_colours(1);
}

void gra_postcript(int window, int copies, double size, const char *file, int colour,
                   int use_window_target)
{
    if (window < 0 || window >= ARD_MAXWIN)
        return;
    Ard_set_current_window(window);
    if (use_window_target) {
        LocalWindow *own = Ard_window_target(window);
        if (!own)
            return;
        gra_win_info = own;
    }
    switch_axis();
    const HardcopyDevice &dev = hard_devices[HARD_PS];
    do_hardcopy(gra_win_info, dev.init, file, size, dev.title_font, dev.title_size, dev.axis_font,
                dev.axis_size, copies, colour);
}
