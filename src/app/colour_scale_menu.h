// The plot window's "Edit color scale" entries that place and remove the
// colour scales; each takes the window's drawing area and makes that window
// current first.
#pragma once

struct _WidgetRec;

void Plot_creaColorScalelin(_WidgetRec *drawing_area);      // "Draw a linear colorscale..."
void color_scale_labelClear1(_WidgetRec *drawing_area);     // "Clear the linear colorscale"
void Plot_creaColorScaleBoxclear(_WidgetRec *drawing_area); // "Clear the colorscale with boxes"
void Plot_colorunsetscale(_WidgetRec *drawing_area);        // "Clear all colorscales"
