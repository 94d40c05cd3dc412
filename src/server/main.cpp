// Entry point of the socket-server program Ardeno_ob.
#include "app/startup.h"

int main(int argc, char **argv) { Ard_main(argc, argv); }
