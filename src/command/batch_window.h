// The state a command-file plot starts from.
//
// Three resets of increasing reach: Ftrace_NoDisplay0 once per batch run
// and at headless start-up; Ftr_xplotsets2 before every command file (and
// after a command block that produced output); Ftr_cleardata before every
// command file and at every pending clear.
#pragma once

// The command-language reset: viewer command, no display, automatic ticks
// and zero limits in the current window, dialog choices and global modes
// cleared, alias table emptied.
void Ftrace_NoDisplay0();
// The command-file window defaults of the current window (title "Ardeno",
// axis labels "X" and "Y", curve styles by slot, free annotations, linear
// axes) and empty curve slots in all twelve records.
void Ftr_xplotsets2();
// The data clear of the current window: everything it holds, then the
// interactive defaults; the read modes and the column filter are switched off.
void Ftr_cleardata();

// 1 when the current window has something to draw or a page of cells is
// being built.
int Ftr_graph_sett();
