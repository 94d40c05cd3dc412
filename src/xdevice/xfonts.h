// The four X core fonts of all screen text: normal (axis texts), bold
// (titles), symbol and bold symbol (symbol groups of the markup). They are
// loaded once at start-up, by the names the preferences give or by a search
// over patterns and neighbouring pixel sizes, and live for the whole run.
// The font names in use and their font-given flags are in base/globals.h
// (my_normal_font ... my_symb_bold_font, font_exist).
#pragma once

#include <X11/Xlib.h>

extern XFontStruct *axisFont;   // normal
extern XFontStruct *titleFont;  // bold
extern XFontStruct *symbFont;   // symbol
extern XFontStruct *symbBFont;  // bold symbol

// Loads the four fonts on `display`. A display that offers none of the
// fallbacks for the normal, bold or symbol font ends the program through
// the exit path after "Can't load ... font, something is wrong - quitting.".
void Plot_load_fonts();

// Loads the pattern, or when that fails the pattern with its first "12"
// (large 0) or "18" (large 1) replaced by neighbouring sizes: 11, 10, 13..24
// for 12; 19..34, 17..10 for 18. The pattern is left holding the size tried
// last. 1 and the font in *font when one loaded, else 0.
int find_best_font(char *pattern, int large, XFontStruct **font);

// Frees the four fonts (before the display they were loaded on is closed).
void Plot_free_fonts();
