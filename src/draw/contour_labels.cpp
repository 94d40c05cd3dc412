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
