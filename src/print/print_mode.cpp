/*
 * Holds the print state as globals; the reset clears page-print flags but keeps EPS, TYPE_PS,
 * SQUARE and Paper_pos.
 */
#include "print/print_mode.h"

int EPS = 0;
int TYPE_PS = 2;
int ROTATE = 0;
int SQUARE = 0;
int PLOT_SETTING = 0;
int PLOT_SETTING_OPEN = 1;
int PLOT_SETTING_CLOSE = 0;
int DRAW_PAGE_ANNOT = 0;
float Paper_pos[4] = {0, 0, 0, 0};

void Ard_reset_print_mode()
{
    PLOT_SETTING = 0;
    ROTATE = 0;
    PLOT_SETTING_CLOSE = 0;
    DRAW_PAGE_ANNOT = 0;
}
