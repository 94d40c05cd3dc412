// The commands that dress a surface: its stretch, overlays, colour scales
// and their labels, contour labels, geometry and sampling, the 3-D view,
// and the home and temporary directories of a run.
#pragma once

void Ftrdec_surfacestrech(char *text);
void Ftrdec_surfaceadd(char *text);
void Ftrdec_allcolorscale(char *text);
void Ftrdec_surfacecolorsca(char *text);
void Ftrdec_surfacecolorscalabels(char *text);
void Ftrdec_boxcolorscale(char *text);
void Ftrdec_surfacedefin(char *text);
void Ftrdec_add3dview(char *text);
void Ftrdec_3dview(char *text);
void Ftrdec_surfacegeom(char *text);
void Ftrdec_surfaceparam(char *text);
// A directory that does not exist (or whose path, with its final '/',
// does not fit the 340-byte fields) ends the run through the exit path.
void Ftrdec_set_home_directory(char *text);
void Ftrdec_set_tmp_directory(char *text);
