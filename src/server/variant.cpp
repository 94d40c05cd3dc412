// The socket-server build's answers to the shared library's questions, and
// its own start-up steps.
#include "base/variant.h"

#include "app/shell_hooks.h"
#include "base/globals.h"
#include "xdevice/driver_report.h"
#include "draw/graph.h"
#include "server/server.h"

#include <memory>
#include <vector>

// The upward calls of the lower floors reach this program's shell from
// before main on (tests linking this variant get them too).
static const bool shell_hooks_installed = (Ard_install_shell_hooks(), true);

int Ard_is_server_build() { return 1; }
const char *Ard_program_name() { return "Ardeno_ob"; }

void Ard_exit_notify() { send_killme(); }

void Ard_hold_socket_input(int on)
{
    static std::vector<std::unique_ptr<SocketInputHold>> holds;
    if (on)
        holds.push_back(std::make_unique<SocketInputHold>());
    else if (!holds.empty())
        holds.pop_back();
}

void Ard_variant_prepass(int, char **) {}
void Ard_variant_batch(int, char **) {}

void Ard_variant_connect(int argc, char **argv)
{
    to_server_connection(argc, argv);  // on failure the program runs without a client
    CollectSignals();
}

void Ard_variant_input() {}
void Ard_variant_before_project() { Get_mainwindow_orbeta_colors(); }
void Ard_variant_project_found() {}

void Ard_variant_idle()
{
    if (windownum >= 0 && windownum < 12 && SEND_ANIMATE[windownum])
        SEND_ANIMATE_PROG(windownum);
    Ard_report_idle(Ard_frames_read);
}
