// Start-up values of the surface sets together with the window records'
// contour-label settings, and the claiming of a free set.
#pragma once

// Start-up values of the set tables, the per-window overlay choices and the
// windows' contour-label formats ("%.3g") and sizes (1.0); the level-merge
// marks, the surface view state and the cached overview images are emptied.
void init_Gfx();

// Claims the lowest free set (marks it in use) and returns its index; with
// all five in use returns -1, changes nothing, and reports "Allowed contour
// sets nb is full. delete one" when the contour dialog is shown.
int get_contfree();

// get_contfree for a read or build that adds a plot: with no set free it
// says so whether or not the contour dialog is shown, since the plot is
// then drawn without its surface.
int Ard_claim_set();
