// Histograms of columns of values: the class rule (limits and class size
// given or taken from the data on the axis tick grid) and the binning into
// counts, per cent of the values or running sums. The reading of data files
// into histogram curves is the readers' (read/histogram_read.h).
#pragma once

#include <vector>

// Style of new histogram curves (the curves' histogram-bar value): 1 steps,
// 2 bars, 3 bars with a gap.
extern int HISTOTYPE;

inline constexpr int kMaxHistogramClasses = 2048;

// Bins count values. minimum, maximum and classsize are the class rule's
// inputs and, on return, the range and class size used. Classes are
// half-open, [a, a + classsize): a value on a class edge counts in the upper
// class. With automatic set, or minimum >= maximum (no limits given), the
// classes are centred on the multiples of the class size (the axis tick
// step of the values when automatic or when the class size is 0 or less)
// and run from the class of the smallest value to that of the largest.
// With limits given, the classes start at minimum and reach maximum (a
// class size of 0 or less takes the tick step of the limits), and more
// classes are added on either side for values beyond the limits. So every
// value is counted (a NaN is not a value and has no class); the per cent is
// of count. centres and classes receive the class centres and values.
// Returns the number of classes (0 when no value is a number); -1 when more
// than 2048 classes would be needed, with nothing binned, minimum and
// maximum the smallest and largest value and classsize the class size.
int computeHistogram(const float *values, int count, std::vector<float> *centres, std::vector<float> *classes,
                     float *minimum, float *maximum, float *classsize, int automatic, int cumulative,
                     int percent);
