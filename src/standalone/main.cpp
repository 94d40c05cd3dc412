// Entry point of the stand-alone program Ardeno.
#include "app/startup.h"

int main(int argc, char **argv) { Ard_main(argc, argv); }
