// The program-wide report of errors, warnings and results.
#pragma once

// Without display (NODISPLAY), or before the shell shows messages, prints
// "\n %s \n" on standard output; otherwise shows the text in the non-modal
// message window of the shell (shell_hooks.show_message), replacing the
// text shown before. Never waits for the user. A null text is "".
void Plot_message(const char *text);
