// The socket-server build's answers to the shared library's questions.
#include "app/variant.h"

int Ard_is_server_build() { return 1; }
const char *Ard_program_name() { return "Ardeno_ob"; }

const float *Ard_X_pos_initial()
{
    static const float init[5] = {512.0f, 70.0f, 15.0f, 70.0f, 70.0f};
    return init;
}

// No client connection exists yet, so there is no one to tell.
void Ard_exit_notify() {}
