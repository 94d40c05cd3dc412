// Start-up values of the program-wide settings (base/globals.h) and of the
// records of other subsystems that start with them: fit results, the
// project base directory, the cell icons, the surface sets and the page
// flags of printing.
#pragma once

// Start-up values of the settings; window 1 becomes current and gets the
// program name as title. Leaves through Plot_exitquit when the working
// directory cannot be read.
void Plot_init_vars();
// Per-window plot settings once the display exists (drawing set-up, title
// "Plot", limits and ticks automatic).
void Plot_init_vars2();
