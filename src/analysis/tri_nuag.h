// Ordering of scattered values.
#pragma once

// Fills order with the permutation that sorts the n values ascending, NaN
// last. Equal values come in the order the plain exchange sort leaves them
// (for i < j, exchange order[i] and order[j] when values[order[i]] >
// values[order[j]]), which the spline's knot merge and the readers' merge
// depend on; computed in O(n log n).
void tri_nuag(const float *values, int *order, int n);
