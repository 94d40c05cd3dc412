// Plot-area layout of a drawing target.
#include "draw/layout.h"

#include "base/message.h"
#include "base/hooks.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/markup.h"
#include "draw/ticks.h"
#include "draw/windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Places the plot rectangle inside a target's drawing area and derives from it the scale and text
// sizes that drawing uses. TransformCompute records the hardcopy flag, lets switch_axis settle the
// margins in X_pos, has plot_area_layout turn them into device edges, and only then divides the
// plot ranges by those edges. The globals here are shared state that the last layout leaves behind
// for the drawing code. The text helpers convert the markup first and count lines in the result.
int HARDCOPY = 0;
int HARDCOPY_PASS = 0;
float magnify = 1.0f;
float idl_dist = 400.0f;
int IDLDIST = 20;

namespace {

int line_count(const char *filtered)
{
    int lines = 1;
    for (const char *p = filtered; *p; ++p)
        if (*p == '\n')
            ++lines;
    return lines;
}

}  // namespace

// A null text counts as length 0; filtlen then writes just a terminator, so empty() can read the
// first byte.
FilteredText::FilteredText(const char *text) : buf_(filtlen_out_size(text ? std::strlen(text) : 0) + 512)
{
    filtlen(text, buf_.data());
}

int Ard_text_lines(const char *text)
{
    if (blk_chain(text) == 0)
        return 0;
    // Counted after conversion, because filtlen turns a typed backslash and n into a real line
    // break.
    return line_count(FilteredText(text).c_str());
}

void plot_area_layout(LocalWindow *target, int hardcopy)
{
    LocalWindow &L = *target;
    DeviceInfo &dev = L.dev;
    const float W = static_cast<float>(dev.area_width);
    const float H = static_cast<float>(dev.area_height);
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2], X3 = X_pos[3], X4 = X_pos[4];
    // Margins are fractions of X0: with W = 1000, X0 = 500, X1 = 50 and X2 = 10, left is 100 and
    // right is 980.
    L.left = static_cast<int>(W * X1 / X0);
    L.top = static_cast<int>(H * X3 / X0);
    L.right = static_cast<int>(W * (X0 - X2) / X0);
    L.bottom = static_cast<int>(H * (X0 - X4) / X0);

    if (hardcopy) {
        // The device metrics are those of a drawing 8976 units (19 cm) wide.
        const float full = 8976.0f - 8976.0f * X1 / X0 - 8976.0f * X2 / X0;
        const float factor = static_cast<float>(L.right - L.left) / full;
        // The metrics are multiplied in place, so a second hardcopy layout needs them at their
        // full-size values again, or they shrink twice.
        dev.border_pad = static_cast<int>(static_cast<float>(dev.border_pad) * factor);
        dev.axis_char_width = static_cast<int>(static_cast<float>(dev.axis_char_width) * factor);
        dev.axis_char_height = static_cast<int>(static_cast<float>(dev.axis_char_height) * factor);
        dev.title_char_width = static_cast<int>(static_cast<float>(dev.title_char_width) * factor);
        dev.title_char_height = static_cast<int>(static_cast<float>(dev.title_char_height) * factor);
    }
}

int Ard_image_cell(long width, long height)
{
    if (!HARDCOPY)
        return 1;
    const long side = std::max({width, height, 0L});
    // The division rounds up to stay within the cell limit: a side of 8976 needs 5 and gets the
    // minimum of 10, a side of 30000 gets 15.
    return static_cast<int>(std::max(10L, (side + kMaxPrintCells - 1) / kMaxPrintCells));
}

int TransformCompute(LocalWindow *target, int hardcopy)
{
    HARDCOPY = hardcopy;
    // Must come before the layout, which reads the margins this sets.
    switch_axis();
    plot_area_layout(target, hardcopy);

    LocalWindow &L = *target;
    const float clabel_scale = GRWIN->clabel_scale;
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2];
    if (hardcopy) {
        my_magnify_x = my_magnify_y = 1.0f;
        IDLDIST = 100;
        idl_dist = 2320.0f * clabel_scale;
    } else {
        IDLDIST = 20;
        idl_dist = 400.0f * clabel_scale;
        if (shell_hooks.is_server_build()) {
            my_magnify_x = my_magnify_y = 1.0f;
        } else {
            // The stand-alone program scales screen text with the window width.
            const float m = static_cast<float>(L.right - L.left) / (X0 - X1 - X2);
            my_magnify_x = my_magnify_y = m;
        }
    }

    // An empty or inverted area is turned away here, which also keeps the divisors below above
    // zero.
    if (L.left < L.right && L.top < L.bottom) {
        L.x_units = test_flt(static_cast<double>(L.ps_high_x) - L.ps_low_x) /
                    static_cast<float>(L.right - L.left);
        L.y_units = test_flt(static_cast<double>(L.ps_high_y) - L.ps_low_y) /
                    static_cast<float>(L.bottom - L.top);
        compute_xysurface(windownum, target, hardcopy);
        return 1;
    }
    Plot_message("Drawing area is too small\n");
    return 0;
}
