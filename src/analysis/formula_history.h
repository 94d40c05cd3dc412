// The formula history: every formula applied successfully (curve formulas,
// axis formulas, fit equations), one a line, in memory and in the file
// FormulaList of the per-user directory, shared by all projects. The
// read-only viewer that shows it belongs to the shell, which hears of every
// change through shell_hooks.formula_list_changed.
#pragma once

inline constexpr int kFormulaListSize = 4096;
// The history text: lines ended by newlines; at most 4095 characters.
extern char FORMULALIST[kFormulaListSize];

// The history file's path: the per-user directory followed by FormulaList.
const char *Ard_formula_list_path();
// Loads the history file into FORMULALIST (at most 4095 characters); a
// file that does not open leaves the list as it was.
void Plot_read_Formlis_list();
// Records a formula (blanks removed from the caller's text in place):
// nothing for fewer than 3 characters or a formula that already stands as
// a whole line (case ignored); the oldest lines go while the list would
// pass 4000 characters; then the file is rewritten. The file is loaded
// first when the list is still empty.
void Plot_write_Formlis_list(char *formula);
