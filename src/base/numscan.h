// The number scanner: decimal text to double, float or int in the "C"
// locale, at std::from_chars speed. The readers of numbers in text (data
// files, command lines, option words, filter rules, settings files, dialog
// fields) go through it, so they follow one rule; the readers that do not
// are listed below with their own rules. The rule:
//
// - blanks: leading white space (space, tab, newline, CR, FF, VT) is
//   skipped and counts in the characters used;
// - sign: one "+" or "-"; "+-5", "++5", "- 5" are no number;
// - syntax: that of from_chars' general format (C's "%g", "%d"): digits
//   with an optional "." and exponent for reals, digits for int; "5." and
//   ".5" read, "." and "e5" do not; no hexadecimal ("0x1A" reads 0 and
//   stops at "x");
// - "inf", "infinity", "nan", "nan(...)" in any case are read as infinity
//   and NaN: a caller that needs a finite value checks std::isfinite;
// - trailing junk: the scan stops at the first character that cannot
//   continue the number ("12abc" reads 12, "1.2.3" reads 1.2, "1e" reads
//   1); the end pointer tells how far it went, the caller decides whether
//   the rest matters;
// - overflow: a real beyond the type's largest value gives infinity with its
//   sign, an int beyond INT_MIN..INT_MAX the nearest of the two, and the
//   status Range;
// - underflow: a real nonzero in the text but nearer zero than the type's
//   smallest subnormal gives zero with its sign and the status Range;
//   subnormal values are kept as they are, with status Ok.
// A scan that finds no number leaves the value unchanged.
//
// Five readers bypass the scanner and keep their own rule. Four call
// std::from_chars themselves, each on a token its own tokenizer has already
// cut out, so no blank or sign rule of the above applies there:
// - read_number (model/formula.cpp): number tokens of a formula, "+" once
//   allowed, overflow infinite and underflow zero as above;
// - field_double and field_int (analysis/curve_formula.cpp): the domain
//   and step fields of the curve formula dialog; an out-of-range real is
//   refused, an out-of-range count is made one beyond any allowed count;
// - the start values of the fit equation's parameter list
//   (analysis/fit_equation.cpp): a value that is not finite is refused.
// The fifth is the data reader's rows (read/read_common.cpp), for speed: a
// number that starts with a digit, "-" or "." is read by its own digit
// loop when it has the form "[-]digits[.digits]" with at most 18 digits,
// else by from_chars, giving the value the scanner gives; every other
// number goes through the scanner.
// Digit loops, not scanners, read the number after a curve's name in a
// formula (Compiler::take_operand, model/formula.cpp: 1 to 511) and the
// width and precision of a label format (draw/label_format.cpp) and of the
// fit result's number format (analysis/fit_result.cpp), which stop
// counting past kFormatNumberMax.
#pragma once

#include <cstddef>
#include <cstring>

enum class ScanStatus {
    Ok,        // a number in range
    NoNumber,  // no number at the start: end == first
    Range,     // a number beyond the type: the value is saturated as above
};

struct ScanResult {
    const char *end;    // past the last character used (blanks included)
    ScanStatus status;
    bool ok() const { return status == ScanStatus::Ok; }
    bool found() const { return status != ScanStatus::NoNumber; }
};

ScanResult scan_number(const char *first, const char *last, double &value);
ScanResult scan_number(const char *first, const char *last, float &value);
ScanResult scan_number(const char *first, const char *last, int &value);

// The same on a null-terminated text (null reads no number).
template <typename T>
ScanResult scan_number(const char *text, T &value)
{
    if (!text)
        return {text, ScanStatus::NoNumber};
    return scan_number(text, text + std::strlen(text), value);
}

// Whether scan_number (double or float) finds a number at the start of
// [first, last), that is gives a status other than NoNumber, decided from
// the first characters of the number alone: nothing is converted. For
// counting the numbers of a text without reading them. No number's start
// holds a NUL: a text gives the same answer as the text cut at its first
// NUL.
bool scan_finds_number(const char *first, const char *last);
