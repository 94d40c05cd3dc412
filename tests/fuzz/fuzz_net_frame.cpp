// Feeds arbitrary bytes to the frame decoder as if a peer had sent them,
// reads frames until the stream fails, and sends each decoded frame out
// again so the encoder meets every value the decoder can produce.
#include "netframe/net_frame.h"
#include "peer_stream.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {

int sink_fd()
{
    static int fd = open("/dev/null", O_WRONLY);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int sv[2];
    if (!fuzz_peer_stream(data, size, sv))
        return 0;

    KILLMEPOS = 0;
    NetFrame frame;
    frame.command = 0;
    for (int n = 0; n < 64; ++n) {
        if (!read_trame(sv[0], &frame))
            break;
        send_trame(sink_fd(), &frame);
        char text[16];
        net_copy_text(&frame, 0, text, sizeof text);
        free_trame(&frame);
    }
    free_trame(&frame);
    rep[1] = rep[0];
    close(sv[0]);
    close(sv[1]);
    return 0;
}
