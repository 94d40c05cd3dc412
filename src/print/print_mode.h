// The print mode: flags read by the hardcopy devices and set by the print
// paths (a single plot or the cells of a page, PostScript or EPS, colour,
// turning), and the page cell being printed.
#pragma once

extern int EPS;                 // 1: Encapsulated PostScript
extern int TYPE_PS;             // 0 black and white, 1 grey, 2 colour (initially 2)
extern int ROTATE;              // 0 upright, 1 turned 90 degrees, 2 a cell turned 180
extern int SQUARE;              // 1: square plot area
extern int PLOT_SETTING;        // 1 while the cells of a page are printed
extern int PLOT_SETTING_OPEN;   // 1: next psInit writes header and prolog (initially 1)
extern int PLOT_SETTING_CLOSE;  // 1 during the closing pass of a page print
extern int DRAW_PAGE_ANNOT;     // 1: the closing pass writes the page annotations
// The page cell being printed: x, y, width, height on the paper, cm.
extern float Paper_pos[4];

// Ends a page print in progress, as a new plot (xplot_plot) does: no page
// cells, no closing pass, no page annotations, upright.
void Ard_reset_print_mode();
