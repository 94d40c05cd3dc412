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
// inputs and, on return, the range and class size used: with automatic set,
// or minimum >= maximum, the range is taken from the values (classes centred
// on multiples of the axis tick step, which becomes the class size when
// automatic); a class size of 0 or less takes the tick step of the range.
// 1 to 2048 classes; a value outside them is not counted but still counts in
// the per cent. centres and classes receive the class centres and values.
// Returns the number of classes (0 when count is 0).
int computeHistogram(const float *values, int count, std::vector<float> *centres, std::vector<float> *classes,
                     float *minimum, float *maximum, float *classsize, int automatic, int cumulative,
                     int percent);
