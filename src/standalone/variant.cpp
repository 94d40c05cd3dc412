// The stand-alone build's answers to the shared library's questions, and
// its own start-up steps. It has no client: no connection, no signal
// handling, no end frame, no headless server.
#include "base/variant.h"

#include "app/window_services.h"
#include "app/plot_window.h"
#include "app/shell_calls.h"
#include "app/shell_hooks.h"
#include "base/exit.h"
#include "base/globals.h"
#include "command/command.h"
#include "xdevice/driver_report.h"
#include "draw/graph.h"
#include "project/project_base.h"
#include "read/compress.h"
#include "read/readers.h"
#include "setup/options.h"
#include "surface/lut.h"
#include "xdevice/screen_redraw.h"

#include <cstring>
#include <unistd.h>

// The upward calls of the lower floors reach this program's shell from
// before main on (tests linking this variant get them too).
static const bool shell_hooks_installed = (Ard_install_shell_hooks(), true);

int Ard_is_server_build() { return 0; }
const char *Ard_program_name() { return "Ardeno"; }

void Ard_exit_notify() {}
void Ard_hold_socket_input(int) {}

// The directory pre-pass of the command files given on the command line.
void Ard_variant_prepass(int argc, char **argv) { Plot_TEST_FTRACEFIRST(argc, argv); }

// The batch run: with a command file on the command line (or nothing piped
// on standard input) window 0 becomes current and the files run; without
// -show the process ends there, before any X connection. Data piped without
// a command file goes to window 1 instead. The files see the start colour
// table in COLORMAP, as a display run has it once its colours are set.
// When none of the arguments opens, each name meant as a command file says
// why it cannot be run (the batch run says it of the files it skips). With
// -NODISPLAY the run is the batch alone: the program ends after it, even
// with -show or when no file opens, and never opens the display.
void Ard_variant_batch(int argc, char **argv)
{
    const bool files = AnyArgumentFile(argc, argv);
    if (!files)
        Ftr_report_unopened_arguments(argc, argv);
    if (files || isatty(0)) {
        drop_lut(USER_LUT.id);
        Plot_TEST_FTRACE(argc, argv);
    }
    if (NODISPLAYFROMNET) {
        Ard_remove_tmp();
        Plot_exitquit();
    }
}

void NoDisplayMode(int, char **) {}
void Ard_variant_connect(int, char **) {}

void Ard_variant_input()
{
    if (!isatty(0))
        Plot_GET_FILE_FROM_STDIN();
}

// A result to show (the batch run's with -show, or piped data) opens the
// first free plot window, which becomes current; the read-warning panel
// opens when the last text read skipped, starred or over-long lines; then
// the window is opened for drawing.
void Ard_variant_before_project()
{
    if (!SHOW)
        return;
    if (main_plot_sub(-1) > 0) {
        Plot_SetWarnPanel();
        gra_xplot(windownum);
    }
}

void Ard_variant_project_found()
{
    if (SHOW == 0 && windownum >= 0 && windownum < 12 && std::strlen(BASE.window_project[windownum]) > 2)
        main_plot_sub(-1);
    SHOW = 0;
}

void Ard_variant_idle() { Ard_report_idle(0); }

int Ard_signal_fd() { return -1; }

void Ard_signal_ready() {}
