// The error report of the drawing and hardcopy path: the shell's modal
// error box when it can show one and nobody's request is being served,
// else the program's message report (standard output in headless runs).
#include "print/ps_device.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"

namespace {

ErrorReportRoad *innermost = nullptr;

}  // namespace

ErrorReportRoad::ErrorReportRoad() : outer_(innermost) { innermost = this; }

ErrorReportRoad::~ErrorReportRoad() { innermost = outer_; }

bool ErrorReportRoad::active() { return innermost != nullptr; }

int do_error(const char *message)
{
    if (!message)
        message = "";
    if (innermost) {
        innermost->said_ += message;
        Plot_message(message);
    } else if (NODISPLAY || !shell_hooks.show_error_box(message)) {
        Plot_message(message);
    }
    return 2;
}
