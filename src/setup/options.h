// Command-line options: the option matcher and its two passes over the
// command line, the dialog zoom, and the command-file test of the
// stand-alone build.
//
// The first pass (before anything touches the display) reads -help, -show,
// -inch and the headless modes; the second (once the display exists, or
// first thing in headless mode) reads the print commands, -Nomem, -inch,
// -zoom and -help again. Every accepted option is echoed on standard output.
#pragma once

#include <cstddef>

// Kinds of option value.
enum ArgKind { ARG_FLAG = 1, ARG_TEXT = 2, ARG_INT = 3 };

// Tests argv[i] against option `name`, ignoring case: the whole argument
// (the value, if any, is the next argument) or a prefix (the value follows
// the name in the same argument). Sets *found to 1 or 0; a text value goes
// into text (size bytes, cut to fit), an integer one into *value (a text
// that is no number gives 0). Echoes what it accepts.
void ParseArgs(int i, const char *name, char *text, std::size_t size, int kind, int *found, int *value,
               char **argv, int argc);

// First pass: -help (prints the manual and ends with status -1), -show,
// -inch, -NODISPLAY2, -NODISPLAY.
void get_plot_param_help(int argc, char **argv);
// Second pass: fills empty print commands with the built-in defaults, then
// -B, -G, -C, -Nomem, -inch, -zoom, -help.
void get_plot_param(int argc, char **argv);
// Applies a dialog zoom of n percent, as -zoom n does.
void Ard_set_zoom(int n);
// 1 when an argument after the program name names a readable file (a
// regular one: a FIFO or a device is not opened as a command file).
int AnyArgumentFile(int argc, char **argv);

// Writes the six manual texts as -help does (French, twenty empty lines,
// English) in the character set of the locale's LC_CTYPE (Latin-1 letters
// it lacks in their ASCII spelling: the C locale gets plain ASCII) and ends
// the process with status -1, not through the exit path.
[[noreturn]] void Ard_print_manual_and_exit();

// Built-in print commands: black-and-white and grey, and colour.
inline constexpr const char ARD_PRINT_BW_DEFAULT[] = "lpr";
inline constexpr const char ARD_PRINT_COLOUR_DEFAULT[] = "lpr -o ColorModel=RGB";
