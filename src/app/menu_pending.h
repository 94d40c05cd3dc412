// Menu handlers of the plot window whose features are not built yet.
//
// Each stand-in does what every handler of its kind does first (a handler
// that takes the window's drawing area makes that window current) and then
// reports through Plot_message that its feature is not available yet. When
// a feature arrives, its subsystem declares the handler in its own header,
// includes that header in src/dialogs/create_Ardeno_plot_window.cpp, and
// deletes the stand-in here, in menu_pending.cpp and in src/base/STANDINS.md
// (the one_definition tests report the duplicate otherwise).
#pragma once

struct _WidgetRec;

// The one report of a missing feature: "<feature>: not available yet".
void Ard_not_available(const char *feature);
// The stand-ins reached since the trace was last cleared, each name ended
// by ";" (so a test sees which dialog a click would have opened).
const char *Ard_pending_trace();
void Ard_pending_trace_clear();

// ---- Printing, export and animation ---------------------------------------

// ---- Contours, surfaces, colour scales and colour tables -----------------
void Plot_creaColorScalelin(_WidgetRec *drawing_area);      // "Draw a linear colorscale..."
void color_scale_labelClear1(_WidgetRec *drawing_area);     // "Clear the linear colorscale"
void Plot_creaColorScaleBoxclear(_WidgetRec *drawing_area); // "Clear the colorscale with boxes"
void Plot_colorunsetscale(_WidgetRec *drawing_area);        // "Clear all colorscales"


// ---- Analysis -------------------------------------------------------------
