// The stand-alone build's answers to the shared library's questions.
#include "app/variant.h"

int Ard_is_server_build() { return 0; }
const char *Ard_program_name() { return "Ardeno"; }

const float *Ard_X_pos_initial()
{
    static const float init[5] = {580.0f, 80.0f, 10.0f, 60.0f, 60.0f};
    return init;
}

void Ard_exit_notify() {}
