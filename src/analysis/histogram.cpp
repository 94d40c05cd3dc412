// The class rule and the binning of one column of values.
//
// Classes are the half-open intervals [origin + k c, origin + (k+1) c) of
// one class size c: a value on the boundary of two classes counts in the
// upper one. The class of a value is found from the value alone, and the
// classes kept run from the class of the smallest value to the class of the
// largest (or further, to the limits given), so every value falls in one.
// The class numbers are worked out in double precision, where they stay
// exact whatever the magnitude of the values.
#include "analysis/histogram.h"

#include "draw/ticks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

int HISTOTYPE = 1;

namespace {

float tick_step(double low, double high)
{
    float step = 0;
    int labelStep = -1;
    set_incr(0, low, high, 0, &step, &labelStep);
    return step;
}

float to_float(double v) { return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX))); }

}  // namespace

int computeHistogram(const float *values, int count, std::vector<float> *centres, std::vector<float> *classes,
                     float *minimum, float *maximum, float *classsize, int automatic, int cumulative,
                     int percent)
{
    centres->clear();
    classes->clear();
    if (count <= 0)
        return 0;
    // The smallest and largest value; a value that is not a number has no
    // class.
    bool any = false;
    float lo = 0, hi = 0;
    for (int i = 0; i < count; ++i) {
        if (std::isnan(values[i]))
            continue;
        lo = any ? std::min(lo, values[i]) : values[i];
        hi = any ? std::max(hi, values[i]) : values[i];
        any = true;
    }
    if (!any)
        return 0;

    const bool given = !automatic && std::isfinite(*minimum) && std::isfinite(*maximum) && *minimum < *maximum;
    // With limits, classes from the lower limit, up to the upper one at
    // least; without, classes centred on the multiples of the class size
    // (the axis tick step of the values unless a class size is given).
    double c;
    if (given)
        c = *classsize > 0 ? *classsize : tick_step(*minimum, *maximum);
    else
        c = (!automatic && *classsize > 0) ? *classsize : tick_step(lo, hi);
    // A tick step lost in the magnitude of the values: ten classes over
    // them, or one class as wide as the value.
    if (!(c > 0) || !std::isfinite(c))
        c = hi > lo ? (static_cast<double>(hi) - lo) / 10 : std::max(std::fabs(static_cast<double>(lo)), 1.0);
    const double origin = given ? static_cast<double>(*minimum) : -c / 2;
    auto class_of = [&](double v) { return std::floor((v - origin) / c); };
    double first = class_of(lo), last = class_of(hi);
    if (given) {
        // The limits' own classes: from Xmin to the first class edge at or
        // above Xmax (an edge within a ten-thousandth of a class of Xmax is
        // Xmax itself).
        const double q = (static_cast<double>(*maximum) - *minimum) / c;
        first = std::min(first, 0.0);
        last = std::max(last, std::max(std::ceil(q - 1e-4), 1.0) - 1);
    }
    *classsize = static_cast<float>(c);
    if (!(last - first + 1 <= kMaxHistogramClasses)) {
        *minimum = lo;
        *maximum = hi;
        return -1;
    }
    const int n = static_cast<int>(last - first) + 1;
    *minimum = to_float(origin + first * c);
    *maximum = to_float(origin + (first + n) * c);
    // Counts, per cents and running sums in double, each class stored once:
    // a float stops counting at 2^24 values in a class.
    std::vector<double> tally(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < count; ++i)
        if (!std::isnan(values[i]))
            tally[static_cast<size_t>(class_of(values[i]) - first)] += 1;
    if (cumulative)
        for (int i = 1; i < n; ++i)
            tally[i] += tally[i - 1];
    centres->resize(static_cast<size_t>(n));
    classes->resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        (*centres)[i] = to_float(origin + (first + i + 0.5) * c);
        (*classes)[i] = static_cast<float>(percent ? tally[i] * 100 / count : tally[i]);
    }
    return n;
}
