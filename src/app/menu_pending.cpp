// Stand-ins for the plot-window menu handlers whose features are not built
// yet (see the header): each makes its window current when it takes the
// drawing area, then reports the missing feature. Each carries a STAND-IN
// marker and a line in src/base/STANDINS.md.
#include "app/menu_pending.h"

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
