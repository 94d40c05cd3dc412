// The server's screen sampling for the colour freeze: the strip of the
// screen above the current plot window.
#include "app/colour_setup.h"
#include "base/variant.h"

void get_colors_from_WIDGET() { Ard_sample_plot_window_strip(); }
