// The request dispatcher: handles one frame read from the client.
//
// Built so far: the flow-control query 220 and the ending requests 102 and
// 112. Every other code is ignored, as unknown codes are. Every path counts
// the frame down in NB_WAITINGFRAME.
#include "server/server.h"

#include "base/exit.h"
#include "draw/windows.h"

namespace {

// Reply 220: the number of frames in progress, this query included.
void reply_waiting_frames()
{
    int32_t count = NB_WAITINGFRAME;
    init_trame(&param);
    param.command = NET_WAITINGFRAME;
    param.nfield = 1;
    param.field[0] = NetField{NET_INT, 1, &count};
    send_trame(0, &param);
    init_trame(&param);
}

// 102 ends the dialogue, and the program too when no plot window remains;
// 112 always ends the program. An ending program sends its end frame 102
// before the connection closes.
void end_dialogue(bool exit_always)
{
    if (exit_always || nr_windownum() == 0)
        Plot_exitquit();
    Ard_close_client();
}

}  // namespace

void anal_network_stream(NetFrame *frame)
{
    switch (frame->command) {
    case NET_WAITINGFRAME:
        reply_waiting_frames();
        break;
    case NET_ENDDIALOG:
        end_dialogue(false);
        break;
    case NET_EXIT:
        end_dialogue(true);
        break;
    default:
        break;
    }
    --NB_WAITINGFRAME;
}
