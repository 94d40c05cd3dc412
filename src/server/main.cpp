// Entry point of the socket-server program Ardeno_ob.
//
// The descriptors the program was started with beyond the standard three
// (the client library's watched pipe, a test driver's report socket) are
// its own: none passes to a program it starts (a spooler, a viewer left
// running), which would keep the client library waiting for the server's
// end after it has gone.
//
// Its standard output and error are the client program's standard error,
// which the program may leave unread or close: what the server says there
// never holds it up nor ends it (base/output_stream.h).
#include "app/startup.h"
#include "base/output_stream.h"
#include "xdevice/driver_report.h"
#include "server/server.h"

#include <linux/close_range.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    Ard_output_never_waits("Ardeno_ob");
    Ard_take_launch_token();
    Ard_take_report_fd();
    Ard_main(argc, argv);
}
