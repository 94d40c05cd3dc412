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
// a message shows it, so that it can neither drive a terminal nor start a
// line of its own: \n, \r and \t as such, every other control byte and DEL
// as an octal escape (\033), a C1 control written in UTF-8 (U+0080 to
// U+009F) as \u0080 to \u009f, and a byte that is not part of well-formed
// UTF-8 as \xNN. Printable ASCII (the backslash included) and printable
// UTF-8 are kept as they are.
std::string Ard_visible(std::string_view text);
