// Start-up values of the surface sets together with the window records'
// contour-label settings.
#pragma once

// Start-up values of the set tables, the per-window overlay choices and the
// windows' contour-label formats ("%.3g") and sizes (1.0).
void init_Gfx();
