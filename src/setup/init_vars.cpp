// Start-up values of the program-wide settings (see init_vars.h).
#include "setup/init_vars.h"

#include "analysis/fit_result.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "page/cell_icons.h"
#include "print/print_mode.h"
#include "project/project_base.h"
#include "surface/surface_init.h"

#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

// Gives the settings their start values in two stages, on which the command-line passes and the
// preferences reader build. Plot_init_vars selects window 1, empties the curve, fit and formula
// records, sets the default output names and works out the working, home and base directories,
// each from the one before where they depend on each other. Plot_init_vars2 then sets up the
// drawing and, unless SHOW is set, puts the current window's limits and ticks back to automatic.
// Both stages work on global state, so they belong before code that fills those settings.
void Plot_init_vars()
{
    Ard_set_current_window(1);

    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    for (auto &row : rep_curves)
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
    Ard_readstack_reset();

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
        // Two bytes short of ARD_PATH_LEN, so that the longest path getcwd can return still fits
        // ARD_PATH_LEN with the added slash and its terminator.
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
        // With neither HOME nor a password entry dirHome stays empty, and base_dir below becomes
        // "/.Ardeno/".
        Ard_strlcpy(dirHome, home ? home : "");
    }
    Ard_strlcpy(BASE.base_dir, dirHome);
    Ard_strlcat(BASE.base_dir, "/.Ardeno/");

    // Empty means "not given yet": get_plot_param and the preferences keys POST_BWSTR, POST_GRSTR
    // and POST_COSTR put a default or file value only into a command that is still empty.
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
        // The command file built record 0 and moved it into record 1,
        // which shows its result; the records of the other windows were
        // never set up, and a window opened later would take them for a
        // plot (no free annotation slot) instead of an empty window.
        for (int w = 2; w < ARD_MAXWIN; ++w)
            Ard_start_window_record(w);
        // Skips the resets below, so this path does not overwrite the title, limits, ticks and
        // axis formulas with start values.
        return;
    }
    xplotsets();
    xplot_title(windownum, "Plot");
    GraphWindow &g = *GRWIN;
    // The preferences keys MINX to MAXY, EXT_XSTEP and EXT_XREF write these same fields, so values
    // they gave this window earlier are lost here.
    g.xmin = g.ymin = g.xmax = g.ymax = 0.0f;
    for (int i : {AXIS_X, AXIS_Y}) {
        g.axis[i].tick_origin = -1.0f;
        g.axis[i].tick_step = -1.0f;
        g.axis[i].formula[0] = 0;
    }
}
