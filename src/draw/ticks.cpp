// Sexagesimal conversions of time and degree axes.
#include "draw/ticks.h"

void plot_axis_deg(float *v, int *whole, int *minutes, int *seconds)
{
    const bool negative = *v < 0.0f;
    float a = (negative ? -*v : *v) + 0.00001f;
    int w = static_cast<int>(a);
    int t = static_cast<int>((a - static_cast<float>(w)) * 3600.0f);
    int m = t / 60;
    int s = t - 60 * m;
    float packed = static_cast<float>(w) + static_cast<float>(m) * 0.01f +
                   static_cast<float>(s) * 0.0001f;
    *v = negative ? -packed : packed;
    *whole = *v < 0.0f ? -w : w;
    *minutes = m;
    *seconds = s;
}

void plot_axis_dec(float *v)
{
    const bool negative = *v < 0.0f;
    float a = (negative ? -*v : *v) + 0.00001f;
    int w = static_cast<int>(a);
    float f = a - static_cast<float>(w);
    int m = static_cast<int>(f * 100.0f);
    int s = static_cast<int>((f - static_cast<float>(m) / 100.0f) * 10000.0f);
    float dec = static_cast<float>(w) + static_cast<float>(m) / 60.0f + static_cast<float>(s) / 3600.0f;
    *v = negative ? -dec : dec;
}
