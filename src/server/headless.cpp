// The headless server (-NODISPLAY, -NODISPLAY2): start-up without the
// display, then the polling loop that serves the client until it ends the
// program. No signal handler is installed in this mode.
#include "server/server.h"

#include "app/colour_setup.h"
#include "app/shell_calls.h"
#include "app/window_services.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/variant.h"
#include "command/command.h"
#include "draw/stack_colors.h"
#include "print/paper.h"
#include "project/project_base.h"
#include "setup/options.h"
#include "surface/lut.h"

#include <cstdio>

void NoDisplayMode(int argc, char **argv)
{
    get_plot_param(argc, argv);
    init_data_base();
    init_lutbase();
    if (NODISPLAYFROMNET2) {
        Ftrace_init_from_net2();
        // Without a display there is no colour set-up to wait for: a
        // window takes each colour table installed for it (built-in ones
        // included), as the other headless start has it after its colours.
        INITC.colours_set = 1;
    } else {
        Ftrace_init_from_net();
    }
    // The requests see the start colour table in COLORMAP, as a display run
    // has it once its colours are set (surfaces print in it).
    drop_lut(USER_LUT.id);
    if (!NODISPto_server_connection(argc, argv)) {
        // Without its client the headless server can do nothing.
        std::fflush(stdout);
        Plot_exitquit();
    }
    Plot_paper(PAPER.type + 1);
    if (!NODISPLAYFROMNET2) {
        Get_mainwindow_orbeta_colors();
        Set_mainwindow_orbeta_colors();
        // A sibling program's colour count is that of its display; here the
        // whole table is in use.
        if (XTSETSENSITIVE)
            COLORMAP.lut_count = 256;
    }
    // Otherwise the colour count of COLORMAP becomes 256 once the colour
    // tables exist.
    for (;;)
        NODISPread_network_stream();
}
