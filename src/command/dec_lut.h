// The colour-table command: SurfaceLUT (also CONTOURLUT) installs a
// built-in table by its palette number or a LUT file.
#pragma once

void Ftrdec_surfacereadcolorscale(char *text);
