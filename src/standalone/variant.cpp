// The stand-alone build's answers to the shared library's questions.
#include "app/variant.h"

int Ard_is_server_build() { return 0; }
const char *Ard_program_name() { return "Ardeno"; }
