// Colour-scale placement resets.
#include "draw/colour_scales.h"

#include "draw/graph.h"
#include "draw/setters.h"

#include <initializer_list>

void clear_rainbow(int window)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    g.bar_labels.shown = 0;
    g.box_labels.shown = 0;
    for (ColourScalePlacement *p : {&g.bar, &g.box}) {
        p->x1 = p->y1 = p->x2 = p->y2 = 0.0f;
        p->coord_mode = 0;
    }
    xplot_data_stale(window);
}
