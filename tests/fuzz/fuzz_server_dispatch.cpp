// libFuzzer target for the server's request dispatcher: arbitrary bytes are
// read as frames from a peer, as the frame loop reads them, and every frame
// decoded is handed to anal_network_stream on a headless server.
//
// The requests that write files, run commands or end the program (output
// 89, page cell 90, command block 217, end of dialogue 102, exit 112) are
// decoded but not run, so the fuzzer never writes or spawns anything. The
// replies of the picks and of the flow-control query go to a closed
// connection. The window records are emptied after each input.
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "netframe/net_frame.h"
#include "peer_stream.h"
#include "server/server.h"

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
    close(sv[0]);
    close(sv[1]);
    for (int w = 0; w < ARD_MAXWIN; ++w)
        clear_all_all(w);
    xplot_plot();
    Ard_set_current_window(0);
    return 0;
}
