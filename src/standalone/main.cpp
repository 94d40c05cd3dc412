// Entry point of the stand-alone program Ardeno.
#include "app/startup.h"
#include "xdevice/driver_report.h"

int main(int argc, char **argv)
{
    Ard_take_report_fd();
    Ard_main(argc, argv);
}
