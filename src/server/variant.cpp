// The socket-server build's answers to the shared library's questions.
#include "app/variant.h"

int Ard_is_server_build() { return 1; }
const char *Ard_program_name() { return "Ardeno_ob"; }
