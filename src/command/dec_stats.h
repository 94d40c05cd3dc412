// The Statistics and Histogram commands: statistics of the columns of a
// data file (a table on standard output or in the statistics window) and
// histograms of its columns added to the current window as curves.
#pragma once

void Ftrdec_statsfile(char *text);
void Ftrdec_histfile(char *text);
