// Fills the record of upward calls (base/hooks.h) with the shell's and the
// features' functions. Each program calls it once, when its variant's code
// is initialised, before main runs.
#pragma once

void Ard_install_shell_hooks();
