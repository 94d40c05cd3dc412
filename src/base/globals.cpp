// Program-wide settings and their start-up values.
#include "base/globals.h"

// Defines the storage behind globals.h. Variables without an initialiser have static storage and
// so begin as zero or empty text. For some of them zero is not the working start value: fit_curves
// marks "no fit curve" with -1, which Plot_init_vars has to store before the table is read.
int SHOW, LASTSHOW, NODISPLAY, NODISPLAYFROMNET, NODISPLAYFROMNET2, INCH, NOMEMORY;
int XTSETSENSITIVE, PLOT_MODE_PRINT;
int LINES_SCATT, BARS_FLAGX, BARS_FLAGY, HIST_FLAG;
int frenchmanual;
int oldmanual = -1;
UsageCounters COMPTA;
int SEND_ANIMATE[12];
int WIDGET_ZOOM = 100;
float WIDGET_ZOOM_X = 1.0f;
float WIDGET_ZOOM_Y = 1.0f;
int WIDGET_MARGIN = 2;
int WindowSizeRef[3] = {1, 0, 0};
int WINDOW_WIDTH = -1;
int WINDOW_HEIGHT = -1;
char SIGNATURE[256] = "(Q.E.V. Computer Team)";
char Main_Logo_FILE[512];
LogoSettings Main_Logo;
char my_normal_font[128], my_bold_font[128], my_symb_font[128], my_symb_bold_font[128];
int font_exist[4];

int16_t fit_curves[12][512];
int16_t rep_curves[12][512];
int LAST_READ[512];
int UserWidth = -1, UserHeight = -1, UserLocX = -1, UserLocY = -1;
char Plot_extractname[ARD_NAME_LEN];
char Plot_extracttif[ARD_NAME_LEN];
char Plot_postfile[32];
char Plot_values[32];
char algeb_formula[ARD_NAME_LEN];
char fit_formula[ARD_NAME_LEN];
char fit_initia[ARD_NAME_LEN];
int color_def, mark_def, line_def;
int plot_typeanno, plot_typeline, plot_typesymb, plot_typecolor, plot_axispos;
int plot_legendcolor;
int ADD_NEWPLOT, REPLACE_PLOT, MERGE_PLOT;
int PRINT_FROM_PAGESET;
int plotshownext = -1;
char dirName[ARD_PATH_LEN];
char dirUser[ARD_PATH_LEN];
char dirHome[ARD_PATH_LEN];
char dirTmp[ARD_PATH_LEN];
char post_bwstr[256], post_grstr[256], post_costr[256];
char post_sw[3];

// The values are matched to PreferenceSnapshot by position, so a field added or moved there needs
// the same change here. The closing strings, for example, fill x_title, x_format, y_title,
// y_format and the two formulas in that order.
PreferenceSnapshot SETTING_PREF = {
    1, 1, 3, 1.0f,
    -1.0f, -1.0f, -1.0f, -1.0f,
    -1, -1,
    1, 1,
    0.0f, 0.0f, 1.0f, 0.0f,
    -8421.0f, -8421.0f,
    -8421.0f, -8421.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    "X", "", "Y", "", "", ""};
