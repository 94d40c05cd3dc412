// libFuzzer target for the server's request dispatcher: arbitrary bytes are
// read as frames from a peer, as the frame loop reads them, and every frame
// decoded is handed to anal_network_stream on a headless server. A stream
// whose first command word is 11 starts as the sibling image program's
// does: the start-up read takes its first two frames and installs the
// colours, and the frames after them go to the dispatcher.
//
// The requests that write files, run commands or end the program (output
// 89, page cell 90, command block 217, end of dialogue 102, exit 112) are
// decoded but not run, so the fuzzer never writes or spawns anything. The
// replies of the picks and of the flow-control query go to a closed
// connection. The window records are emptied after each input.
#include "base/globals.h"
#include "base/variant.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "netframe/net_frame.h"
#include "peer_stream.h"
#include "server/server.h"
#include "server/sibling.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void init()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    NODISPLAY = NODISPLAYFROMNET = NODISPLAYFROMNET2 = 1;
    main_socket = -1;
    test_my_computer_data_type();
    xplot_plot();
    Ard_set_current_window(0);
}

// The first command word is 11 in either byte order.
bool starts_as_sibling(const uint8_t *data, size_t size)
{
    if (size < 4)
        return false;
    return (data[0] == 11 && data[1] == 0 && data[2] == 0 && data[3] == 0) ||
           (data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 11);
}

bool runs(int32_t code)
{
    return code != NET_OUTPUT && code != NET_PAGECELL && code != NET_COMMANDBLOCK && code != NET_ENDDIALOG &&
           code != NET_EXIT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = (init(), true);
    (void)ready;
    int sv[2];
    if (!fuzz_peer_stream(data, size, sv))
        return 0;

    KILLMEPOS = 0;
    if (starts_as_sibling(data, size)) {
        if (Ard_read_sibling_colours(sv[0]) == ARD_START_SIBLING)
            Set_mainwindow_orbeta_colors();
    }
    NetFrame frame;
    frame.command = 0;
    for (int n = 0; n < 64; ++n) {
        if (!read_trame(sv[0], &frame))
            break;
        NB_WAITINGFRAME = 1;
        if (runs(frame.command))
            anal_network_stream(&frame);
        free_trame(&frame);
    }
    free_trame(&frame);
    rep[1] = rep[0];
    XTSETSENSITIVE = 0;
    close(sv[0]);
    close(sv[1]);
    for (int w = 0; w < ARD_MAXWIN; ++w)
        clear_all_all(w);
    xplot_plot();
    Ard_set_current_window(0);
    return 0;
}
