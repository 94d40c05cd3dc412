// Finite-value test shared by the surface and raw binary readers.
#include "surface/finite.h"

#include <cfloat>
#include <cmath>

int Ard_finite(double value)
{
    if (!std::isfinite(value)) return 0;
    double m = std::fabs(value);
    return (m <= FLT_MAX && (m == 0 || m >= FLT_MIN)) ? 1 : 0;
}
