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
// a message shows it, so that it can neither drive a terminal, nor start a
// line of its own, nor hide or turn around what follows it: \n, \r and \t
// as such, the backslash doubled, every other control byte and DEL as an
// octal escape (\033). In a UTF-8 locale (and in the C locale) a C1
// control (U+0080 to U+009F), a mark or embedding of text direction
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), an
// invisible character of no width (U+200B to U+200D, U+2060, U+FEFF) and
// the line and paragraph separators (U+2028, U+2029) are shown as \u200e
// and the like, and a byte that is not part of well-formed UTF-8 as \xNN;
// printable UTF-8 is kept. In a locale of another character set, a byte
// that is no printable character there (0x80 to 0x9F in Latin-1) is shown
// as \xNN. Printable ASCII is kept as it is.
std::string Ard_visible(std::string_view text);
