// Window drawing defaults: not built yet. Until they are, xplotsets only
// runs the record reset it ends with, and xplotsets2 does nothing.
#include "draw/defaults.h"

#include "draw/graph.h"

void xplotsets() { xplot_plot(); }

void xplotsets2() {}
