// Ordering of scattered values.
#pragma once

// Fills order with the permutation that sorts the n values ascending;
// equal values keep their order.
void tri_nuag(const float *values, int *order, int n);
