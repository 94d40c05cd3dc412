// Program-wide settings and their start-up values.
#include "app/globals.h"

#include "analysis/fit_result.h"
#include "app/exit.h"
#include "app/sysutil.h"
#include "draw/defaults.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "page/cell_icons.h"
#include "project/project_base.h"
#include "surface/surface_sets.h"

#include <initializer_list>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

int SHOW, LASTSHOW, NODISPLAY, NODISPLAYFROMNET, NODISPLAYFROMNET2, INCH, NOMEMORY;
int XTSETSENSITIVE, PLOT_MODE_PRINT;
int LINES_SCATT, BARS_FLAGX, BARS_FLAGY, HIST_FLAG;
int frenchmanual;
int oldmanual = -1;
UsageCounters COMPTA;
DialogState W_plotstate[40];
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
int LAST_READ[512];
char Plot_extractname[ARD_NAME_LEN];
char Plot_extracttif[ARD_NAME_LEN];
int FILESTACK[12][4];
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

PreferenceSnapshot SETTING_PREF = {
    1, 1, 3, 1.0f,
    -1.0f, -1.0f, -1.0f, -1.0f,
    -1, -1,
    1, 1,
    0.0f, 0.0f, 1.0f, 0.0f,
    -8421.0f, -8421.0f,
    -8421.0f, -8421.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    "X", "", "Y", "", "", ""};

void Plot_init_vars()
{
    Ard_set_current_window(1);

    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    for (int &r : LAST_READ)
        r = -1;
    for (FitResult &f : FIT_RES) {
        f.count = 0;
        f.values = nullptr;
        f.names = nullptr;
    }
    Ard_strlcpy(Plot_extractname, "./extract");
    Ard_strlcpy(Plot_extracttif, "./drawing");
    std::memset(FILESTACK, 0, sizeof FILESTACK);

    Ard_strlcpy(GRAPH[1].title, "Ardeno");
    Ard_strlcpy(Plot_postfile, "./print");
    Ard_strlcpy(Plot_values, "./values");

    algeb_formula[0] = fit_formula[0] = fit_initia[0] = 0;
    color_def = mark_def = line_def = 0;
    plot_typeanno = plot_typeline = plot_typesymb = plot_typecolor = plot_axispos = 0;
    plot_legendcolor = 3;
    PLOT_SETTING = ROTATE = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    EPS = PRINT_FROM_PAGESET = 0;
    plotshownext = -1;

    if (dirName[0] == 0) {
        char cwd[ARD_PATH_LEN - 2];
        if (!getcwd(cwd, sizeof cwd)) {
            std::perror("pwd");
            Plot_exitquit();
        }
        Ard_strlcpy(dirName, cwd);
        Ard_strlcat(dirName, "/");
    }
    Ard_strlcpy(dirUser, dirName);
    if (dirHome[0] == 0) {
        const char *home = std::getenv("HOME");
        if (!home || !home[0]) {
            // No HOME: the password entry's home directory stands in.
            const struct passwd *pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        Ard_strlcpy(dirHome, home ? home : "");
    }
    Ard_strlcpy(BASE.base_dir, dirHome);
    Ard_strlcat(BASE.base_dir, "/.Ardeno/");

    post_bwstr[0] = post_grstr[0] = post_costr[0] = 0;
    post_sw[0] = 1;
    post_sw[1] = 0;
    post_sw[2] = 0;
    for (CellIconImage &icon : CellIcon)
        icon = CellIconImage{};

    init_Gfx();

    Ard_strlcpy(SETTING_PREF.x_title, "X");
    SETTING_PREF.x_format[0] = 0;
    Ard_strlcpy(SETTING_PREF.y_title, "Y");
    SETTING_PREF.y_format[0] = 0;
    SETTING_PREF.x_formula[0] = 0;
    SETTING_PREF.y_formula[0] = 0;
}

void Plot_init_vars2()
{
    if (SHOW) {
        xplotsets2();
        return;
    }
    xplotsets();
    xplot_title(windownum, "Plot");
    GraphWindow &g = *GRWIN;
    g.xmin = g.ymin = g.xmax = g.ymax = 0.0f;
    for (int i : {AXIS_X, AXIS_Y}) {
        g.axis[i].tick_origin = -1.0f;
        g.axis[i].tick_step = -1.0f;
        g.axis[i].formula[0] = 0;
    }
}
