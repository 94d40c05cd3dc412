// Finite-value test shared by the surface and raw binary readers.
#pragma once

// 1 when the value is finite and fits the float exponent range, else 0.
int Ard_finite(double value);
