// Usage statistics: the per-user file .compta to which each run adds its
// print and command-file counters (COMPTA) and its dialog use counts at
// exit, the 500-run milestone check of start-up and the statistics text of
// "User's stats".
#pragma once

#include <string>

inline constexpr int ARD_USAGE_COUNTERS = 40;

// The dialog state whose use count goes to counter `position` (0 to 39);
// -1 for a position no dialog counts into.
int Ard_usage_dialog(int position);

// Adds this run (the counters of this run and COMPTA) to the usage file,
// creating it when absent. 0 when it can neither be opened nor created.
int Ard_usage_add_run(const int run[ARD_USAGE_COUNTERS]);

// Start-up check: when another 500 runs have passed, moves the next
// milestone 500 runs on, clears the stored per-dialog counters and returns
// the statistics as they were, headed by the congratulation. "" when no
// milestone is reached or there is no usage file.
std::string Ard_usage_pass_milestone();

// The statistics text (head text first when given; "" when there is no
// usage file), and the congratulation that heads it at a milestone.
std::string Ard_userstats_text(const char *head);
std::string Ard_usage_milestone_text();
