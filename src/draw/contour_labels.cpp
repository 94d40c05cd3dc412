// Contour-label list of the window records.
#include "draw/contour_labels.h"

#include "draw/graph.h"

#include <cstdlib>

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
    for (int i = 0; i < n; ++i)
        if (g.clabels[i].curve == curve)
            g.clabels[i].state = -1;
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (g.clabels[i].state >= 0)
            g.clabels[kept++] = g.clabels[i];
    for (int i = kept; i < n; ++i) {
        g.clabels[i].text[0] = 0;
        g.clabels[i].state = 0;
    }
    g.clabel_count = kept;
}
