// The record of upward calls, with its do-nothing defaults until a program
// fills it (see hooks.h).
#include "base/hooks.h"

ShellHooks shell_hooks;
