// The surface Z formula: the ZCOMPUTED equation applied to surface values
// while a surface is read. Operands: "z" the value, "y" and "?" 0, "pi".
#pragma once

#include <cstdint>

// Longest equation taken (the working copy holds it with a "y=" prefix).
inline constexpr int kZEquationMax = 509;

// Transforms n1 x n2 values in place with the ZCOMPUTED equation (an
// equation without "=" is read as "y=" and the text). On a compile error,
// or an equation longer than kZEquationMax, reports it through
// Plot_message and leaves the values as they were. Returns 1 when the
// values were transformed, 0 otherwise.
int compute_zvalues(float *values, int64_t n1, int64_t n2);

// The same for the n values that differ from `undefined`; undefined values
// are left alone.
int Ard_compute_zvalues_defined(float *values, int64_t n, float undefined);
