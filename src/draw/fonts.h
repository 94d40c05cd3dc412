// Label formats, page placement and the mark-thinning map of the drawing
// engine.
//
// A user's label format (axis, extra axis, colour scale) is checked once
// with `Format_valid` and applied only through `Ard_format_label`, which
// formats one number in the "C" locale without handing the user's text to
// printf. `Paper_set` places a page cell on the paper. The X fonts of the
// screen are loaded elsewhere (with the X screen device).
#pragma once

#include <cstddef>

#include "draw/graph.h"

// Size of the format fields of the window records (49 characters and the
// terminator).
inline constexpr std::size_t kFormatField = ARD_FORMAT_LEN;

// 1 when the format is one numeric conversion ("%" then flags "-", "+" or
// "0", a width, a precision, then one of d o x u e f g) among literal text
// and "%%", and fits a field of `field` bytes; otherwise 0 (no %s, %n or *).
int Format_valid(const char *format, std::size_t field = kFormatField);

// Formats the value with a format that `Format_valid` accepts into out
// (always terminated, cut to `size`); integer conversions take the value
// converted to an int (saturated). Returns false, leaving out empty, when
// the format is not valid.
bool Ard_format_label(char *out, std::size_t size, const char *format, double value);
