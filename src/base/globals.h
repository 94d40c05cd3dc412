// Program-wide settings shared by every feature: run modes, default output
// file names, the working, home and per-user directories, print commands,
// read modes, pending style choices, dialog geometry and the reference
// copy of the preference settings. Plot_init_vars (app/init_vars.h) gives
// them their start-up values; the globals marked "static" start with their
// value in the program image. Nothing here knows a widget; the window
// records themselves are in draw/graph.h.
#pragma once

#include <cstdint>

inline constexpr int ARD_NAME_LEN = 352;   // file names
inline constexpr int ARD_PATH_LEN = 340;   // directory paths

// ---- Run modes (static) -------------------------------------------------
extern int SHOW;               // -show: keep the window after a command file
extern int LASTSHOW;
extern int NODISPLAY;          // no display: messages on standard output
extern int NODISPLAYFROMNET;   // the client switched the display off
extern int NODISPLAYFROMNET2;
extern int INCH;               // lengths entered in inches
extern int NOMEMORY;
extern int XTSETSENSITIVE;     // the sibling program supplied the colours
extern int PLOT_MODE_PRINT;    // 2 EPS, 3 command file
extern int LINES_SCATT, BARS_FLAGX, BARS_FLAGY, HIST_FLAG;   // read plot type
extern int frenchmanual;
extern int oldmanual;          // -1
// This run's usage counters, added to the usage file at exit; the print
// code counts its prints and command files here.
struct UsageCounters {
    int32_t unused;     // stays 0
    int32_t color;      // colour prints
    int32_t bw;         // black-and-white and grey prints
    int32_t prints;     // prints of any kind (spooler, PostScript file, EPS file)
    int32_t comfiles;   // command files written by the print dialog
};
extern UsageCounters COMPTA;
extern int SEND_ANIMATE[12];   // per window: a client asked for an animation step
extern int WIDGET_ZOOM;        // 100
extern float WIDGET_ZOOM_X;    // 1.0
extern float WIDGET_ZOOM_Y;    // 1.0
extern int WIDGET_MARGIN;      // 2
extern int WindowSizeRef[3];   // pending flag (1: none), width, height
extern int WINDOW_WIDTH;       // -1
extern int WINDOW_HEIGHT;      // -1
extern char SIGNATURE[256];    // "(Q.E.V. Computer Team)"
extern char Main_Logo_FILE[512];
// The logo of plain PostScript pages: on flag, position (cm from the top
// left corner of the paper) and scales. Off until the drawing defaults.
struct LogoSettings {
    int32_t on;
    float x, y;
    float scale_x, scale_y;
};
extern LogoSettings Main_Logo;
extern char my_normal_font[128], my_bold_font[128], my_symb_font[128], my_symb_bold_font[128];
extern int font_exist[4];

// ---- Set by Plot_init_vars ----------------------------------------------
extern int16_t fit_curves[12][512];   // -1: no fit curve
extern int16_t rep_curves[12][512];   // source curve of each fit curve
extern int LAST_READ[512];            // -1: no read
// Window size and place asked by the command language (-1: none); saved
// with every plot file and dropped on reading.
extern int UserWidth, UserHeight, UserLocX, UserLocY;
extern char Plot_extractname[ARD_NAME_LEN];   // "./extract"
extern char Plot_extracttif[ARD_NAME_LEN];    // "./drawing"
extern char Plot_postfile[32];        // "./print"
extern char Plot_values[32];          // "./values"
extern char algeb_formula[ARD_NAME_LEN];
extern char fit_formula[ARD_NAME_LEN];
extern char fit_initia[ARD_NAME_LEN];
extern int color_def, mark_def, line_def;
extern int plot_typeanno, plot_typeline, plot_typesymb, plot_typecolor, plot_axispos;
extern int plot_legendcolor;          // 3 (Black)
extern int ADD_NEWPLOT, REPLACE_PLOT, MERGE_PLOT;   // read modes
extern int PRINT_FROM_PAGESET;
extern int plotshownext;              // -1
extern char dirName[ARD_PATH_LEN];    // working directory + "/"
extern char dirUser[ARD_PATH_LEN];    // the start-up directory
extern char dirHome[ARD_PATH_LEN];    // $HOME
extern char dirTmp[ARD_PATH_LEN];     // temporary directory chosen by a command file, "" for none
extern char post_bwstr[256], post_grstr[256], post_costr[256];   // print commands
extern char post_sw[3];               // 1, 0, 0

// Reference copy of the current window's preference settings and of four
// settings that exist only here.
struct PreferenceSnapshot {
    int32_t line_width;      // 1
    int32_t default_marker;  // 1
    int32_t marker_size;     // 3
    float legend_size;       // 1.0
    float x_tick_step, x_tick_origin, y_tick_step, y_tick_origin;   // -1
    int32_t x_user_ticks, y_user_ticks;                             // -1
    int32_t x_format_flag, y_format_flag;                           // 1
    float x_title_size, x_label_size, y_title_size, y_label_size;   // 0, 0, 1, 0
    float x_label_angle, y_label_angle;                             // -8421
    float domain_x1, domain_x2, domain_y1, domain_y2, domain_xs, domain_ys;
    char x_title[512];
    char x_format[50];
    char y_title[512];
    char y_format[50];
    char x_formula[64];
    char y_formula[64];
};
extern PreferenceSnapshot SETTING_PREF;
