// Helpers shared by the data-reading and surface-reading commands.
#pragma once

#include <cstddef>

inline constexpr double kNoUndef = 3.4028235e38;  // no value is undefined

// An option word's value truncated to an integer (clamped to the int
// range); 0 when it is not finite (nan, or beyond the float range).
int word_int(const char *name);

// Outcome of taking the file name of a read command.
enum class NameResult { Missing, Ready, Unreadable };

// Takes the file name of a read command into filename (decompressed when
// its name asks for it) and tmp_sourc (as given); *rest is where the rest
// of the line starts. Missing: error printed. Unreadable: the file does not
// open as a regular file (said in one line, which file and why) or does
// not decompress (said too).
NameResult take_file_name(const char *text, size_t *rest, const char *error, const char *decompress);
// The same for a name already taken from the line.
NameResult take_read_name(const std::string &name, const char *error, const char *decompress);

// Clears the curve-style globals of the read commands (and ROTETA,
// EXCHANGECL).
void clear_style_globals();
