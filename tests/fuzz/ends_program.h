// The commands whose answer to a bad argument is to end the program:
// SetHomeDirectory and SetTmpDirectory (any of their spellings) naming
// something that is not a folder, or a folder whose path does not fit,
// quit through the exit path by design. A fuzz target that runs commands
// scans their lines but never runs them, so that a made-up name there is
// not taken for a fault ("fuzz target exited"); any other command that
// ends the process is one. The rows are told by their decoder, not by
// the command word, so every spelling the dispatcher accepts is kept out.
#pragma once

#include "command/dec_scales.h"
#include "command/dispatch.h"

inline bool fuzz_ends_program(const CommandEntry &row)
{
    return row.decoder == Ftrdec_set_home_directory || row.decoder == Ftrdec_set_tmp_directory;
}
