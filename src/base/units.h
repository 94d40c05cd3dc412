// Lengths entered and shown in the unit of the run: centimetres, or inches
// under -inch (INCH). Lengths are stored in centimetres.
#pragma once

// In inch mode multiplies an entered length by 2.54 in place.
void InchToCm(float *length);
// A stored length in the unit shown: divided by 2.54 in inch mode.
float CmToInch(double length);
