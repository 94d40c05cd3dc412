// Contour-label list of the window records.
#include "draw/contour_labels.h"

#include "draw/graph.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Keeps one growable array of label entries in each window record, described by a pointer, a
// capacity and a count. Appending creates or enlarges the array on demand, while removal compacts
// it in place and leaves the capacity alone. Functions ignore an invalid window number, and a
// failed allocation leaves the existing list as it was.
void clear_contourlabel(int window)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    std::free(g.clabels);
    g.clabels = nullptr;
    g.clabel_capacity = 0;
    g.clabel_count = 0;
}

void clear_one_contourlabel(int window, int curve)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    if (!g.clabels)
        return;
    const int n = g.clabel_count < g.clabel_capacity ? g.clabel_count : g.clabel_capacity;
    // Marks first, then compacts: -1 is the removal mark, so entries of other curves whose state
    // is already negative are dropped too.
    for (int i = 0; i < n; ++i)
        if (g.clabels[i].curve == curve)
            g.clabels[i].state = -1;
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (g.clabels[i].state >= 0)
            g.clabels[kept++] = g.clabels[i];
    // Resets the vacated tail, whose slots still hold removal marks or copies of entries moved
    // forward; capacity stays for reuse.
    for (int i = kept; i < n; ++i) {
        g.clabels[i].text[0] = 0;
        g.clabels[i].state = 0;
    }
    g.clabel_count = kept;
}

namespace {

constexpr int kLabelChunk = 64;

// A list of `capacity` empty entries holding the first `keep` entries of
// old (freed); null when memory runs out.
ContourLabel *new_label_storage(ContourLabel *old, int keep, int capacity)
{
    auto *list = static_cast<ContourLabel *>(std::calloc(static_cast<size_t>(capacity), sizeof(ContourLabel)));
    if (!list)
        return nullptr;
    if (old && keep > 0)
        std::memcpy(list, old, sizeof(ContourLabel) * static_cast<size_t>(keep));
    // Freed only once the new block exists, so on failure the caller still owns a usable old list.
    std::free(old);
    return list;
}

}  // namespace

void cre_contourlabel(int window)
{
    if (!Ard_valid_window(window) || GRAPH[window].clabels)
        return;
    GraphWindow &g = GRAPH[window];
    g.clabels = new_label_storage(nullptr, 0, kLabelChunk);
    g.clabel_capacity = g.clabels ? kLabelChunk : 0;
    g.clabel_count = 0;
}

void add_space_contourlabel(int window)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    if (!g.clabels) {
        cre_contourlabel(window);
        return;
    }
    // Keeps the addition below from overflowing int.
    if (g.clabel_capacity > INT32_MAX - kLabelChunk)
        return;
    const int capacity = g.clabel_capacity + kLabelChunk;
    ContourLabel *list = new_label_storage(g.clabels, std::min(g.clabel_count, g.clabel_capacity), capacity);
    if (!list)
        return;
    g.clabels = list;
    g.clabel_capacity = capacity;
}

void set_contourlabel(int window, int curve, int first, int last, const char *text, int state)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    if (!g.clabels)
        cre_contourlabel(window);
    if (g.clabels && g.clabel_count >= g.clabel_capacity)
        add_space_contourlabel(window);
    // Neither call above reports failure, so room is tested again; without it the label is
    // dropped.
    if (!g.clabels || g.clabel_count >= g.clabel_capacity)
        return;
    ContourLabel &e = g.clabels[g.clabel_count++];
    e.curve = curve;
    e.first = first;
    e.last = last;
    e.state = state;
    // Zero filling plus the copy limit of one less than the size guarantees a terminated text.
    std::memset(e.text, 0, sizeof e.text);
    if (text)
        std::strncpy(e.text, text, sizeof e.text - 1);
}

void xplot_dolabelcont(int window, int curve, int state)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    for (int i = 0; g.clabels && i < std::min(g.clabel_count, g.clabel_capacity); ++i)
        if (g.clabels[i].curve == curve)
            g.clabels[i].state = state;
}

void set_DRAWcontour_label(int window, int value)
{
    if (Ard_valid_window(window))
        GRAPH[window].clabels_drawn = value;
}

void set_BACKcontour_label(int window, int value)
{
    if (!Ard_valid_window(window))
        return;
    // Two settings share this word: from 37, value 20 gives 20 + 7 = 27, while value 5 gives 5 +
    // 30 = 35.
    int &b = GRAPH[window].clabel_background;
    if (value > 9)
        b = value + b % 10;
    else
        b = value + (b / 10) * 10;
}
