// Entry point of the socket-server program Ardeno_ob.
#include "app/startup.h"
#include "xdevice/driver_report.h"
#include "server/server.h"

int main(int argc, char **argv)
{
    Ard_take_launch_token();
    Ard_take_report_fd();
    Ard_main(argc, argv);
}
