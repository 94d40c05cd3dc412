// First frame of the connection. The exchange of colour cells and colour
// tables with the sibling image program is not built yet: its frames are
// read and dropped, and the program keeps its own colours.
#include "server/server.h"

#include "app/colour_setup.h"
#include "base/variant.h"

#include <cstdio>

// STAND-IN(server): keeps the sibling program's colour cells and tables for
// Set_mainwindow_orbeta_colors.
void Get_mainwindow_orbeta_colors()
{
    if (main_socket < 0)
        return;
    NetFrame frame;
    frame.command = 0;
    if (!read_trame(0, &frame)) {
        std::printf("Ardeno_ob : no first frame from the client (%s)\n", net_error_text(net_last_error));
        Ard_close_client();
        return;
    }
    bool sibling = frame.command == NET_COLORCELLS;
    free_trame(&frame);
    if (sibling) {
        std::printf("Ardeno_ob : colours from the sibling program are not available yet\n");
        if (read_trame(0, &frame))  // its colour tables
            free_trame(&frame);
    }
}

// Colours received from the sibling program are not installed yet: the
// server allocates its own, as when none came.
// STAND-IN(server): installs the colours received from the sibling program.
void Set_mainwindow_orbeta_colors() { Set_mainwindow_colors(); }
