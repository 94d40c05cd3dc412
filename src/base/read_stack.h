// The read-command stack: per window number, the command-language lines
// that built the window's curves and surfaces, so that a saved plot or a
// command file can repeat the reads.
//
// Each record owns its two texts (newline-ended command lines, empty for
// none). The read dialog's column and arrow reads append to the curve
// commands and a new-set read empties them; the surface builders write the
// surface commands; a command file's reading, formula and fit lines are
// recorded as they ran.
#pragma once

#include <string>

struct ReadCommandStack {
    std::string curves;     // curve-reading lines, each ending with "\n"
    std::string surfaces;   // surface-reading lines, each ending with "\n"
    int window = 0;         // window of the curve lines; 0 once they are emptied
    int surface_window = 0; // window of the surface lines
};

inline constexpr int ARD_READ_STACKS = 12;
extern ReadCommandStack FILESTACK[ARD_READ_STACKS];

// Empties the curve commands of window w (window number back to 0).
void Ard_readstack_clear(int w);
// Appends text to the curve commands of window w; a null or empty text
// adds nothing. The first line stores the window number.
void Ard_readstack_add(int w, const char *text);
// Appends text to the surface commands of window w, or, when `replace`,
// puts it in their place; a null or empty text changes nothing.
void Ard_readstack_add_surface(int w, const char *text, bool replace = false);
// Empties both texts of window w (its plot is cleared).
void Ard_readstack_clear_all(int w);
// The file the last curve-reading line of window w reads (the text between
// the quotes of its File="..."); "" when no line names one.
std::string Ard_readstack_last_file(int w);
// Empties every record (start-up).
void Ard_readstack_reset();
