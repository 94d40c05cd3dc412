// Requests whose services come with subsystems not built yet. Each says so
// in one line naming the request and changes nothing; the frame is counted
// down like any other.
#include "server/requests.h"

#include <cstdio>

namespace {

bool not_available(const NetFrame *frame)
{
    const char *name = Ard_net_request_name(frame->command);
    std::printf("Ardeno_ob : request %d (%s): not available yet\n", static_cast<int>(frame->command),
                name ? name : "?");
    return true;
}

}  // namespace

// STAND-IN(server): installs the sibling program's colour cells and tables.
bool Ard_net_colour_tables(const NetFrame *frame) { return not_available(frame); }
// STAND-IN(server): the sibling program's colour-table curves and their dialog.
bool Ard_net_lut_curves(const NetFrame *frame) { return not_available(frame); }
