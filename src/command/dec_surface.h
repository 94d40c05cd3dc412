// The surface commands: ReadSurface (grid or scattered points),
// ReadBinSurface, ReadXYandBuildSurface, ConvertToSurface and DrawContour,
// and the ZEquation= option of the surface reads.
#pragma once

void Ftrdec_readsurface(char *text);
void Ftrdec_readsurfaceirg(char *text);
void Ftrdec_readsurfacebin(char *text);
void Ftrdec_readcompsurface(char *text);
void Ftrdec_converttosurface(char *text);
void Ftrdec_surfaceiso(char *text);

// Switches the Z equation off, then on with the text after ZEquation= (up
// to the closing quote when quoted, else to the next blank) when it holds
// at least 2 characters.
void FOUND_ZCOMPUTED(const char *text);
