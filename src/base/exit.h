// The one exit path of the program.
#pragma once

// Tells the client (server build), updates the usage file, removes the
// temporary files and ends the process with status -1. Never returns.
[[noreturn]] void Plot_exitquit();
