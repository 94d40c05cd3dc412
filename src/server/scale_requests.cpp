// The colour-scale requests: 50 places the window's colour bar, 67 places
// a colour bar or a boxed scale with its label list. The dispatcher has
// checked the field types and counts; texts are copied here with a
// terminator, and the list is parsed from that writable copy.
#include "server/requests.h"

#include "command/options.h"
#include "draw/colour_scales.h"
#include "draw/graph.h"
#include "surface/scale_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int select_window(const NetFrame *f)
{
    int w = net_int(f, 0);
    anal_window_no(&w);
    return w;
}

// A text field as a terminated, writable copy (cut at its first NUL).
std::vector<char> text_copy(const NetFrame *f, int index)
{
    const auto *text = static_cast<const char *>(f->field[index].data);
    const size_t n = strnlen(text, static_cast<size_t>(f->field[index].count));
    std::vector<char> out(text, text + n);
    out.push_back('\0');
    return out;
}

}  // namespace

bool Ard_net_colour_bar(const NetFrame *f)
{
    const int w = select_window(f);
    xplot_rainbow(w, net_float(f, 1), net_float(f, 2), net_float(f, 3), net_float(f, 4), 0, 255, 1);
    return true;
}

bool Ard_net_colour_scale(const NetFrame *f)
{
    const int32_t bits = net_int(f, 8);
    float size;
    std::memcpy(&size, &bits, sizeof size);
    if (!std::isfinite(size)) {
        std::printf("Ardeno_ob : colour scale refused: the label size is not a number\n");
        return false;
    }
    size = std::clamp(size, 0.0f, kMaxSizeFactor);
    const int w = select_window(f);
    const int mode = net_int(f, 1);
    const int first = std::clamp(net_int(f, 6), 0, 255), last = std::clamp(net_int(f, 7), 0, 255);
    GraphWindow &g = GRAPH[w];
    ColourScaleLabels &l = mode == 0 ? g.bar_labels : g.box_labels;
    ColourScalePlacement &p = mode == 0 ? g.bar : g.box;
    std::vector<char> list = text_copy(f, 14);
    Plot_annalzlvalues(&l, list.data());
    l.position = net_int(f, 9);
    p.NoTick = net_int(f, 11);
    l.size_label = size;
    l.color_label = net_int(f, 10);
    std::vector<char> format = text_copy(f, 13);
    Ard_scale_set_format(&l, format.data());
    l.range_min = g.mapping.zmin;
    l.range_max = g.mapping.zmax;
    l.shown = 1;
    const int relative = net_int(f, 12) == 0 ? 1 : 0;
    (mode == 0 ? xplot_rainbow : xplot_rainbow_box)(w, net_float(f, 2), net_float(f, 3), net_float(f, 4),
                                                   net_float(f, 5), first, last, relative);
    return true;
}
