// The column data filter: row conditions that every text reader obeys.
//
// A condition is a column (counted from 0) and a closed interval; conditions
// on the same column are joined by OR, conditions on different columns by
// AND. CFILTER holds the conditions in force and the rule text they came
// from; SET_COLUMN_FILTER puts them in force. This header also holds the
// rule language's parser, its command-file form and its file "ColumnFilter"
// in the per-user directory. The filter dialog's widgets live with the read
// dialog.
#pragma once

#include <cstdio>
#include <string>

constexpr int CDFR_CAPACITY = 512;    // entries of each array
constexpr int CDFR_MAX_RULES = 511;   // conditions kept of a rule text

// The conditions in force. The arrays (CDFR_CAPACITY entries each) and the
// rules text are owned by the record; clear_CFILTERstack frees and renews them.
struct ColumnFilterRules {
    int count;       // conditions in force, 0 to CDFR_MAX_RULES
    float *low;      // lower bound of each condition (inclusive)
    float *high;     // upper bound of each condition (inclusive)
    int *column;     // column of each condition, counted from 0
    char *rules;     // the rule text as given (comments included); null for none
};

extern ColumnFilterRules CFILTER;
extern int SET_COLUMN_FILTER;   // 1 while the filter applies to reads

// Row test: 1 when the row of n values (column 1 first) is kept.
int CDFR_FILTER(int n, const float *values);

// Frees the arrays and the rules text, count 0, fresh arrays of 512 entries.
void clear_CFILTERstack();

// Parses the rules text of CFILTER into its conditions. Result 0 when the
// text is null or empty; otherwise, when the filter dialog is shown, 1 if at
// least one condition is in force; when it is not shown, always 1.
int Ard_CDRFAnal();

// The "ColumnFilter" command: switches the filter on, clears the record,
// keeps a copy of text as the rules text and parses it (Ard_CDRFAnal).
int CDFR_Ftrace2(const char *text);

// Writes the ColumnFilter command line of the filter in force; nothing when
// the filter is off or has no condition.
void CDFR_print_filter(std::FILE *out);

// The summary of the conditions in force as the filter dialog shows it
// ("Check Error!!" when there is none).
std::string CDFR_summary();

// The rule file "ColumnFilter" of the per-user directory: Ard_CDRFSave writes
// the rules text (when not empty); Ard_CDRFLoad clears the record and reads
// the file, when it exists and is not empty, into a new rules text.
void Ard_CDRFSave();
void Ard_CDRFLoad();
