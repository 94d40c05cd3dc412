// Legend rows of the current window: curve samples and legend texts.
#include "draw/legend.h"

#include "draw/annot_geometry.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/titles.h"
#include "draw/windows.h"

#include <initializer_list>

int NotMaskLegend(int curve)
{
    for (const Annotation &a : GRWIN->annot)
        if (a.kind != ARD_FREE && a.kind > 100 && Ard_device_coord(a.x1) == curve && a.style == 1)
            return 0;
    return 1;
}

void DrawLegend(LocalWindow *T)
{
    if (!T || get_plotwin_no(windownum) <= 0)
        return;
    const GraphWindow &g = *GRWIN;
    const float W = static_cast<float>(T->right - T->left);
    const float H = static_cast<float>(T->bottom - T->top);
    int row = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, windownum) || !NotMaskLegend(c))
            continue;
        ++row;
        const int x1 = Ard_device_coord(g.legend_x * W + T->left);
        const int x2 = Ard_device_coord((g.legend_x + g.legend_len) * W + T->left);
        const int y = Ard_device_coord((row * g.legend_spacing + g.legend_y) * H + T->top);
        if (!g.line_off[c]) {
            const int seg[4] = {x1, y, x2, y};
            T->dev.seg(T->dev.user, 1, seg, g.line_width[c], SEG_DATA, g.line_style[c], g.color[c],
                       g.smooth_line);
        }
        if (g.marker_on[c])
            for (int x : {x1, (x1 + x2) / 2, x2})
                T->dev.dot(T->dev.user, x, y, DOT_MARK, g.marker_type[c], g.color[c],
                           g.marker_size[c]);
        drawlegendannotation(T, c, x2, y);
    }
}
