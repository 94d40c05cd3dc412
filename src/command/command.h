// Running command files and command blocks.
//
// A command file (stand-alone program, batch) or a command block (socket
// server, in memory) is read four times: the print pass fixes output kind,
// unit, paper, aliases and trace; the bounding-box pass widens the EPS box
// of a page of cells; the block pass copies data blocks to temporary files;
// the main pass hands every line to the dispatcher. This header is what the
// start-up code and the server call, and the run flags the decoders read.
#pragma once

#include <cstdio>
#include <string>

// Run flags (0 or 1). The print pass resets ALIAS to EPS below at its
// start, so they describe the file or block being run.
extern int VERBOSE;        // decoders print their trace; never cleared by a run
extern int ALIAS;          // SetAlias met: reads collect aliases, the dispatcher substitutes them
extern int ASK_FOR_CLEAR;  // a clear is pending: the next plot-building command clears first
extern int PLOT_ENDED;     // an output command or DrawCell has ended a plot
extern int CLEARDATA;      // after a command block, clear and reset the window
extern int CELLEXIST;      // the text holds DrawCell
extern int SENDTOFLAGF;    // the text sends the plot to a PostScript or EPS file
extern int SENDTOFLAGP;    // the text sends the plot to a printer
extern int SENDTODISP;     // the text asks for a PostScript viewer
extern int FORCE_BW;       // output forced to grey levels
extern int XLIMIT, YLIMIT, ZLIMIT;  // the text fixed the axis limits
// Orientation of the page of cells of command files and of the server's
// cell requests: 1 landscape. Set by the print pass from the send line
// (the last line from it on that holds print options), cleared by
// Ftrace_NoDisplay0; the project's pages are never touched for it.
extern int PAGE_LANDSCAPE;

// Start-up of the stand-alone program, before the global defaults: the
// directory pre-pass of every readable argument.
void Plot_TEST_FTRACEFIRST(int argc, char **argv);
void Ftrace_NoDisplayFirst(int argc, char **argv);
// Start-up after the options: runs every readable argument as a command
// file on window 0; quits afterwards unless SHOW is set.
void Plot_TEST_FTRACE(int argc, char **argv);
// Runs every argument after argv[0] as a command file: an argument meant
// as one (Ftr_names_command_file) that cannot be run says why; any other
// runs when it opens.
void Ftrace_NoDisplay(int argc, char **argv);
// Runs one command file (the steps of Ftrace_NoDisplay for one argument).
// Only a regular file is run, through the same open check as a data file
// (a FIFO, a device, a pipe or a file of /proc is refused). Returns 0 when
// the file does not open, after saying in one line which and why.
int Ftr_run_command_file(const char *path);
// Whether argument i of the command line is meant as a command file: it
// does not begin with "-" and is not the value of an option that takes the
// next argument (-B, -G, -C, -zoom written whole, the X toolkit's
// -display, -geometry and the like).
bool Ftr_names_command_file(int argc, char **argv, int i);
// Says, for every argument meant as a command file, why it cannot be run
// (for a start where no argument opens, so that nothing runs).
void Ftr_report_unopened_arguments(int argc, char **argv);
// Runs a command block received by the socket server on the current window.
void block_command_from_net(int window, const char *text);
// Headless server start-up with -NODISPLAY and -NODISPLAY2.
void Ftrace_init_from_net();
void Ftrace_init_from_net2();
// Clears the run flags and sets A4 paper.
void init_flags_paper();
// The pending-clear step: clears the window's data when a clear is pending.
void ask_for_clear();

// The passes over one input (a file, or the block at DATANET when FROMNET is
// set); each starts where the input stands.
void Ftr_Get_file_read_first(std::FILE *fp);
void Ftr_Get_file_read_print(std::FILE *fp);
void Ftr_Get_file_read_bb(std::FILE *fp);
void Ftr_Get_file_read(std::FILE *fp);
