// Centimetre and inch conversions (see units.h).
#include "base/units.h"

#include "base/globals.h"

void InchToCm(float *length)
{
    if (INCH == 1)
        *length = static_cast<float>(static_cast<double>(*length) * 2.54);
}

float CmToInch(double length) { return static_cast<float>(INCH == 1 ? length / 2.54 : length); }
