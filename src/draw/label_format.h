// Label formats: a user's number format for labels (axes, extra axes,
// colour scales, contour labels) is checked once with `Format_valid` and
// applied only through `Ard_format_label`, which formats one number in the
// "C" locale without handing the user's text to printf. The bounds on a
// format's width and precision serve the fit result's number format too.
#pragma once

#include <cstddef>

#include "draw/graph.h"

// Size of the format fields of the window records (49 characters and the
// terminator).
inline constexpr std::size_t kFormatField = ARD_FORMAT_LEN;

// The largest width and the largest precision a user's number format may
// ask for, in labels and in the fit-result annotation alike: no line shows
// a longer number, and the cost of formatting one stays small. The longest
// number it allows (309 integer digits, the point, 100 decimals) fits the
// formatter's buffer.
inline constexpr int kFormatNumberMax = 100;

// 1 when the format is one numeric conversion ("%" then flags "-", "+" or
// "0", a width, a precision, then one of d o x u e f g) among literal text
// and "%%", and fits a field of `field` bytes; otherwise 0 (no %s, %n or *,
// no width or precision above kFormatNumberMax).
int Format_valid(const char *format, std::size_t field = kFormatField);

// Formats the value with a format that `Format_valid` accepts into out
// (always terminated, cut to `size`); integer conversions take the value
// converted to an int (saturated). Returns false, leaving out empty, when
// the format is not valid.
bool Ard_format_label(char *out, std::size_t size, const char *format, double value);
