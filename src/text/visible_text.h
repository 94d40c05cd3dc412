// Outside text (a file name, a command word, what a peer sent) made fit to
// show on a terminal or in a message: the program's messages and the
// client library's lines share it. Plain C++ without the C++ runtime, for
// the client library.
#pragma once

#include <cstddef>

// Writes the `size` bytes of `text` into `out` (`room` bytes) so that they
// can neither drive a terminal, nor start a line of their own, nor hide or
// turn around what follows them: \n, \r and \t as such, the backslash
// doubled, every other control byte and DEL as an octal escape (\033). In
// a UTF-8 locale (and in the C locale) a C1 control (U+0080 to U+009F), a
// mark or embedding of text direction (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), an invisible character of no width (U+200B
// to U+200D, U+2060, U+FEFF) and the line and paragraph separators
// (U+2028, U+2029) are shown as \u200e and the like, and a byte that is
// not part of well-formed UTF-8 as \xNN; printable UTF-8 is kept. In a
// locale of another character set, a byte that is no printable character
// there (0x80 to 0x9F in Latin-1) is shown as \xNN. Printable ASCII is
// kept as it is.
// The text stops before the first character whose form does not fit
// whole; `out` ends with a 0 (room > 0). Returns the bytes written before
// the 0.
std::size_t Ard_visible_text(const char *text, std::size_t size, char *out, std::size_t room);

// The room that holds any text of `size` bytes whole, with its 0.
constexpr std::size_t Ard_visible_room(std::size_t size) { return 4 * size + 1; }
