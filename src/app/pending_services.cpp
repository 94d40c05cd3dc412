// Stand-ins for services of subsystems not built yet (see the header); each
// carries a STAND-IN marker and a line in src/base/STANDINS.md.
#include "app/pending_services.h"

#include "app/dialog_runtime.h"
#include "app/menu_pending.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"

#include <Xm/Xm.h>

// STAND-IN(server): sends the current window's image to the sibling program
// (the stand-alone program's own stays empty).
void Plot_valueSendtoOrbeta() {}
