// The program-wide report of errors, warnings and results.
#pragma once

#include <string>
#include <string_view>

// Without display (NODISPLAY), or before the shell shows messages, prints
// "\n %s \n" on standard output; otherwise shows the text in the non-modal
// message window of the shell (shell_hooks.show_message), replacing the
// text shown before. Never waits for the user. A null text is "".
void Plot_message(const char *text);

// A name or word from outside (a file name, an option or command word) as
// a message shows it (Ard_visible_text, text/visible_text.h): it can
// neither drive a terminal, nor start a line of its own, nor hide or turn
// around what follows it.
std::string Ard_visible(std::string_view text);
