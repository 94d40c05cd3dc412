// Legend rows of the current window: curve samples and legend texts.
//
// Rows stand at the window's row step, but never so close that the texts
// of two rows meet: a step smaller than the font (the reset step is a few
// pixels) would print them over each other. The stored step is left as it
// is; only the drawing moves the rows apart.
#include "draw/legend.h"

#include "draw/annot_geometry.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/titles.h"
#include "draw/windows.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Height in device units of one legend text as it is drawn: on the screen
// from the fonts themselves; elsewhere (or without fonts) its lines times
// the device's character height, times its size.
int text_height(const LocalWindow &T, const Annotation &a)
{
    const float size = Ard_size_factor(a.y2);
    const int kind = a.size == 1 ? 1 : 0;
    if (!HARDCOPY) {
        int width = 0, height = 0;
        my_XTextExtents(kind, a.text, &width, &height, size);
        if (height > 0)
            return height;
    }
    int lines = 1;
    for (const char *p = std::strstr(a.text, "\\n"); p; p = std::strstr(p + 2, "\\n"))
        ++lines;
    const int char_height = kind == 1 ? T.dev.title_char_height : T.dev.axis_char_height;
    return Ard_device_coord(static_cast<float>(lines * char_height) * size * my_magnify_y);
}

// How far a row's texts reach above and below the row's line. A text is
// centred on the line, but the parts of a marked-up text stand higher or
// lower (raised and lowered groups), and the screen lays a marked-up text
// out from half its height above the line.
struct Reach {
    int above = 0, below = 0;
};

Reach text_reach(const LocalWindow &T, const Annotation &a)
{
    const int h = text_height(T, a);
    const std::size_t len = std::strlen(a.text);
    std::vector<char> coded(filtlen_out_size(len));
    const bool marked = filtlen(a.text, coded.data()) >= 0;
    if (!marked)
        return {(h + 1) / 2, (h + 1) / 2};
    if (HARDCOPY)
        return {h, h};
    return {h + h / 2, (h + 1) / 2};
}

// The reach of the texts of a curve's row (0 when it has none); the
// entries are those drawlegendannotation draws.
Reach row_reach(const LocalWindow &T, int curve)
{
    Reach r;
    for (const Annotation &a : GRWIN->annot)
        if (a.window == windownum && a.kind != ARD_FREE && a.kind > 100 && Ard_device_coord(a.x1) == curve &&
            a.text && a.text[0]) {
            const Reach t = text_reach(T, a);
            r.above = std::max(r.above, t.above);
            r.below = std::max(r.below, t.below);
        }
    return r;
}

}  // namespace

int NotMaskLegend(int curve)
{
    for (const Annotation &a : GRWIN->annot)
        if (a.kind != ARD_FREE && a.kind > 100 && Ard_device_coord(a.x1) == curve && a.style == 1)
            return 0;
    return 1;
}

std::vector<DrawnLegendRow> Ard_legend_rows(const LocalWindow &T)
{
    std::vector<DrawnLegendRow> rows;
    const GraphWindow &g = *GRWIN;
    const float H = static_cast<float>(T.bottom - T.top);
    // Rows run down the area, or up it with a negative step.
    const bool down = g.legend_spacing >= 0;
    int row = 0;
    int last_y = 0;
    Reach last;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, windownum) || !NotMaskLegend(c))
            continue;
        ++row;
        int y = Ard_device_coord((row * g.legend_spacing + g.legend_y) * H + T.top);
        const Reach reach = row_reach(T, c);
        if (row > 1) {
            const long apart = down ? static_cast<long>(last_y) + last.below + reach.above
                                    : static_cast<long>(last_y) - last.above - reach.below;
            const long pushed = down ? std::max<long>(y, apart) : std::min<long>(y, apart);
            y = static_cast<int>(std::clamp<long>(pushed, -1000000000L, 1000000000L));
        }
        last_y = y;
        last = reach;
        rows.push_back({c, y});
    }
    return rows;
}

void DrawLegend(LocalWindow *T)
{
    if (!T || get_plotwin_no(windownum) <= 0)
        return;
    const GraphWindow &g = *GRWIN;
    const float W = static_cast<float>(T->right - T->left);
    const int x1 = Ard_device_coord(g.legend_x * W + T->left);
    const int x2 = Ard_device_coord((g.legend_x + g.legend_len) * W + T->left);
    for (const DrawnLegendRow &row : Ard_legend_rows(*T)) {
        const int c = row.curve, y = row.y;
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
