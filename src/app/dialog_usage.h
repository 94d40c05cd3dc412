// The shell's side of the usage file: the dialogs' use counts of this run
// go into it at exit, and the statistics show in the help viewer.
#pragma once

#include "setup/usage.h"

// Adds this run (the dialog use counts and COMPTA) to the usage file,
// creating it when absent. 0 when it can neither be opened nor created.
int ArdenoUpdateCompta();

// Start-up check: when another 500 runs have passed, shows the statistics
// with a congratulation and moves the next milestone 500 runs on, clearing
// the stored per-dialog counters.
void ArdenoCheckCompta();

// Fills positions 0 to 38 of counters from the dialog use counts (positions
// 5 and 6 get 0; position 39 is left as it is).
void Set_Use(int counters[ARD_USAGE_COUNTERS]);

// Menu item "User's stats": the statistics without a head text.
void Plot_userstats();

// Builds the statistics text (head text first when given) and shows it in
// the help viewer. 0 when there is no usage file.
int Plot_userstats2(const char *head);
