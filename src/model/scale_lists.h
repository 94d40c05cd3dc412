// Parsers of value and label lists ("Z0 "label0" Z1 ..."), shared by the
// colour-scale labels and the free labels of axes.
#pragma once

// Parses at most max entries of text (modified in place) into values,
// values2 and texts (texts[i] owned: replaced entries are freed). Returns
// the number stored, also written to *count.
int anal_list_values(char *text, float *values, float *values2, char **texts, int *count, int max);

// Counts the entries of text without storing anything; also writes *count.
int frst_anal_list_values(char *text, int *count);
