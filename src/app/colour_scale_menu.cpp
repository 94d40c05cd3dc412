// The plot window's "Edit color scale" entries that place and remove the
// colour scales: each makes its window current and calls the window's
// colour-scale setter.
#include "app/colour_scale_menu.h"
#include "app/dialog_runtime.h"

#include "app/plot_window.h"
#include "draw/colour_scales.h"
#include "draw/graph.h"

void Plot_creaColorScalelin(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    xplot_drawrainbow(windownum);
}

void color_scale_labelClear1(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    GRWIN->bar_labels.shown = 0;
    xplot_clear_rainbow(windownum);
}

void Plot_creaColorScaleBoxclear(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    xplot_unsetcolor_scale_labelbox(windownum);
}

void Plot_colorunsetscale(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    xplot_unsetcolorallcolor_scale(windownum);
}
