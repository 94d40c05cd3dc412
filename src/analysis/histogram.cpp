// The class rule and the binning of one column of values.
#include "analysis/histogram.h"

#include "draw/ticks.h"

#include <algorithm>

int HISTOTYPE = 1;

namespace {

float tick_step(double low, double high)
{
    float step = 0;
    int labelStep = -1;
    set_incr(0, low, high, 0, &step, &labelStep);
    return step;
}

}  // namespace

int computeHistogram(const float *values, int count, std::vector<float> *centres, std::vector<float> *classes,
                     float *minimum, float *maximum, float *classsize, int automatic, int cumulative,
                     int percent)
{
    centres->clear();
    classes->clear();
    if (count <= 0)
        return 0;
    if (automatic || !(*minimum < *maximum)) {
        float lo = values[0], hi = values[0];
        for (int i = 1; i < count; ++i) {
            lo = std::min(lo, values[i]);
            hi = std::max(hi, values[i]);
        }
        *minimum = lo;
        *maximum = hi;
        const float step = tick_step(lo, hi);
        float g = initGrid(lo, step, 0, -1);
        // A step lost in the magnitude of g would loop for ever: each loop
        // stops when g no longer moves (or after the classes the rule allows).
        for (int k = 0; g > *minimum && k <= kMaxHistogramClasses && g - step != g; ++k)
            g -= step;
        *minimum = g - step / 2;
        for (int k = 0; *maximum > g && k <= kMaxHistogramClasses && g + step != g; ++k)
            g += step;
        *maximum = g + step / 2;
        if (automatic)
            *classsize = step;
    }
    if (!(*classsize > 0))
        *classsize = tick_step(*minimum, *maximum);
    const float q = (*maximum - *minimum) / *classsize;
    int n;
    if (!(q < static_cast<float>(kMaxHistogramClasses)))
        n = kMaxHistogramClasses;
    else
        n = std::max(1, static_cast<int>(0.5f + q));
    centres->assign(static_cast<size_t>(n), 0.0f);
    classes->assign(static_cast<size_t>(n), 0.0f);
    float *cls = classes->data();
    for (int i = 0; i < count; ++i) {
        const float e = (values[i] - *minimum) / *classsize;
        if (e >= 0 && e < static_cast<float>(n))
            cls[static_cast<int>(e)] += 1;
    }
    float *ctr = centres->data();
    ctr[0] = *minimum + *classsize / 2;
    for (int i = 1; i < n; ++i)
        ctr[i] = ctr[i - 1] + *classsize;
    if (percent)
        for (int i = 0; i < n; ++i)
            cls[i] = cls[i] * 100 / static_cast<float>(count);
    if (cumulative)
        for (int i = 1; i < n; ++i)
            cls[i] += cls[i - 1];
    return n;
}
