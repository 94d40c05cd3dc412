// Stand-ins for the plot-window menu handlers whose features are not built
// yet (see the header): each makes its window current when it takes the
// drawing area, then reports the missing feature. Each carries a STAND-IN
// marker and a line in src/base/STANDINS.md.
#include "app/menu_pending.h"

#include "app/plot_window.h"
#include "base/message.h"

#include <string>

namespace {
std::string trace;
}  // namespace

const char *Ard_pending_trace() { return trace.c_str(); }
void Ard_pending_trace_clear() { trace.clear(); }

void Ard_not_available(const char *feature)
{
    trace += feature;
    trace += ';';
    const std::string text = std::string(feature) + ": not available yet";
    Plot_message(text.c_str());
}

namespace {

// A handler that takes the window's drawing area works on that window.
void pending(_WidgetRec *drawing_area, const char *feature)
{
    Ard_make_current(drawing_area);
    Ard_not_available(feature);
}

}  // namespace


// STAND-IN(page): opens the page-setting dialog.
void Plot_pageset(_WidgetRec *w) { pending(w, "Page setting"); }


