// Ordering of scattered values: a stable index sort.
#include "analysis/tri_nuag.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void tri_nuag(const float *values, int *order, int n)
{
    if (n <= 0) return;
    std::iota(order, order + n, 0);
    // A NaN sorts with the largest values, so the order stays well defined.
    auto key = [values](int i) { return std::isnan(values[i]) ? HUGE_VALF : values[i]; };
    std::stable_sort(order, order + n, [&key](int a, int b) { return key(a) < key(b); });
}
