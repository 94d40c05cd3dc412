// Plot-area layout of a drawing target and the estimates of what the
// title, axes, extra axes and legend need outside the plot area.
#include "draw/layout.h"

#include "base/message.h"
#include "base/variant.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/graph_internal.h"
#include "draw/legend.h"
#include "draw/markup.h"
#include "draw/ticks.h"
#include "draw/windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

int HARDCOPY = 0;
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

FilteredText::FilteredText(const char *text) : buf_(filtlen_out_size(text ? std::strlen(text) : 0) + 512)
{
    filtlen(text, buf_.data());
}

int Ard_text_lines(const char *text)
{
    if (blk_chain(text) == 0)
        return 0;
    return line_count(FilteredText(text).c_str());
}

int TransformCompute(LocalWindow *target, int hardcopy)
{
    HARDCOPY = hardcopy;
    switch_axis();

    LocalWindow &L = *target;
    DeviceInfo &dev = L.dev;
    const float W = static_cast<float>(dev.area_width);
    const float H = static_cast<float>(dev.area_height);
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2], X3 = X_pos[3], X4 = X_pos[4];
    L.left = static_cast<int>(W * X1 / X0);
    L.top = static_cast<int>(H * X3 / X0);
    L.right = static_cast<int>(W * (X0 - X2) / X0);
    L.bottom = static_cast<int>(H * (X0 - X4) / X0);

    const float clabel_scale = GRWIN->clabel_scale;
    if (hardcopy) {
        // The device metrics are those of a drawing 8976 units (19 cm) wide.
        const float full = 8976.0f - 8976.0f * X1 / X0 - 8976.0f * X2 / X0;
        const float factor = static_cast<float>(L.right - L.left) / full;
        dev.border_pad = static_cast<int>(static_cast<float>(dev.border_pad) * factor);
        dev.axis_char_width = static_cast<int>(static_cast<float>(dev.axis_char_width) * factor);
        dev.axis_char_height = static_cast<int>(static_cast<float>(dev.axis_char_height) * factor);
        dev.title_char_width = static_cast<int>(static_cast<float>(dev.title_char_width) * factor);
        dev.title_char_height = static_cast<int>(static_cast<float>(dev.title_char_height) * factor);
        my_magnify_x = my_magnify_y = 1.0f;
        IDLDIST = 100;
        idl_dist = 2320.0f * clabel_scale;
    } else {
        IDLDIST = 20;
        idl_dist = 400.0f * clabel_scale;
        if (Ard_is_server_build()) {
            my_magnify_x = my_magnify_y = 1.0f;
        } else {
            // The stand-alone program scales screen text with the window width.
            const float m = static_cast<float>(L.right - L.left) / (X0 - X1 - X2);
            my_magnify_x = my_magnify_y = m;
        }
    }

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

void PositTitle(const LocalWindow *target, int *left, int *below, int *right, int *above,
                int *half_width)
{
    *left = *below = *right = *above = *half_width = 0;
    const GraphWindow &g = *GRWIN;
    if (blk_chain(g.title) == 0)
        return;
    const DeviceInfo &dev = target->dev;
    const float factor = Ard_size_factor(g.title_size);
    magnify = factor;
    FilteredText t(g.title);
    const int lines = line_count(t.c_str());
    *above = static_cast<int>(2.0f * lines * dev.title_char_height * factor);
    *half_width = static_cast<int>(static_cast<float>(std::strlen(t.c_str())) *
                                   dev.title_char_width * factor * 0.5f);
}

void PositAxis(const LocalWindow *target, int *left, int *below, int *right, int *above)
{
    *left = *below = *right = *above = 0;
    const GraphWindow &g = *GRWIN;
    const DeviceInfo &dev = target->dev;
    const AxisSettings &X = g.axis[AXIS_X];
    const AxisSettings &Y = g.axis[AXIS_Y];

    if (!ax_l) {
        float need = 0.0f;
        if (Y.no_label == 0 && Y.tick_step != 0.0f) {
            magnify = Ard_size_factor(g.label_size[AXIS_Y]);
            need = 5.0f * dev.axis_char_width * magnify;   // labels taken as 5 characters
        }
        if (blk_chain(g.yunits) > 0) {
            magnify = Ard_size_factor(g.axis_title_size[AXIS_Y]);
            need += static_cast<float>(Ard_text_lines(g.yunits)) * dev.title_char_height * magnify;
        }
        *left = static_cast<int>(need);
    }
    if (!ax_b) {
        float need = dev.axis_char_height * magnify;
        if (X.no_label == 0 && X.tick_step != 0.0f) {
            magnify = Ard_size_factor(g.label_size[AXIS_X]);
            need += dev.axis_char_height * magnify;
        }
        if (blk_chain(g.xunits) > 0) {
            magnify = Ard_size_factor(g.axis_title_size[AXIS_X]);
            need += static_cast<float>(Ard_text_lines(g.xunits)) * dev.title_char_height * magnify;
        }
        *below = static_cast<int>(need);
    }
}

void PositExtraAxis(const LocalWindow *target, ExtraAxisPatch patch, const char *title, int *left,
                    int *below, int *right, int *above)
{
    const DeviceInfo &dev = target->dev;
    const float label = Ard_size_factor(patch.label_size);
    const float titled = Ard_size_factor(patch.title_size);
    const bool horizontal = patch.side == 1 || patch.side == 4;

    float need = horizontal ? 2.0f * dev.axis_char_height * label : 0.0f;
    if (patch.no_label == 0 && patch.tick_step != 0.0f) {
        if (patch.side == 1)
            need += dev.axis_char_height * label;
        else if (patch.side == 4)
            need += 2.0f * dev.axis_char_height * label;
        else
            need = 5.0f * dev.axis_char_width * label * my_magnify_x;
    }
    if (blk_chain(title) > 0)
        need += static_cast<float>(Ard_text_lines(title)) * dev.title_char_height * titled;

    const int value = static_cast<int>(need);
    switch (patch.side) {
    case 3: *left = value; break;
    case 4: *below = value; break;
    case 0: *right = value; break;
    case 1: *above = value; break;
    default: break;
    }
}

void PositAnnotations(const LocalWindow *target, int *left, int *below, int *right, int *above)
{
    *left = *below = *right = *above = 0;
    const GraphWindow &g = *GRWIN;
    for (const Annotation &a : g.annot) {
        if (a.kind > 99 || a.window != windownum || a.kind % 10 != ANNOT_AXIS)
            continue;
        if (a.size >= ARD_MAXPATCH)
            continue;
        const ExtraAxisPatch &p = g.patch[a.size];
        if (p.side == 2 || p.side == ARD_FREE)
            continue;
        PositExtraAxis(target, p, a.text, left, below, right, above);
    }
}

void PositLegend(const LocalWindow *target, int *left, int *below, int *right, int *above)
{
    *left = *below = *right = *above = 0;
    const GraphWindow &g = *GRWIN;
    const LocalWindow &L = *target;
    const float W = static_cast<float>(L.right - L.left);
    const float H = static_cast<float>(L.bottom - L.top);
    int k = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, windownum) || !NotMaskLegend(c))
            continue;
        ++k;
        const int x1 = static_cast<int>(g.legend_x * W + L.left);
        const int x2 = static_cast<int>((g.legend_x + g.legend_len) * W + L.left);
        const int y = static_cast<int>((g.legend_y + k * g.legend_spacing) * H + L.top);

        float text_length = 0.0f;
        for (const Annotation &a : g.annot) {
            if (a.kind == ARD_FREE || a.kind <= 100 || a.window != windownum)
                continue;
            if (static_cast<int>(a.x1) != c || blk_chain(a.text) == 0)
                continue;
            const float size = Ard_size_factor(a.y2);
            const float len = static_cast<float>(std::strlen(a.text)) * L.dev.axis_char_width * size;
            if (len > text_length) {
                text_length = len;
                magnify = size;
            }
        }
        const int x3 = static_cast<int>(x2 + text_length);
        if (x1 < L.left)
            *left = std::max(*left, L.left - x1);
        if (x3 > L.right)
            *right = std::max(*right, x3 - L.right);
        if (y < L.top)
            *above = std::max(*above, L.top - y);
        if (y > L.bottom)
            *below = std::max(*below, y - L.bottom);
    }
}
