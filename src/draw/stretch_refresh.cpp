// The raster drawing's call to the stretch dialog, which sits in the shell.
#include "base/hooks.h"
#include "draw/draw_steps.h"

void Draw_histo_set_stretch() { shell_hooks.stretch_histogram(); }
