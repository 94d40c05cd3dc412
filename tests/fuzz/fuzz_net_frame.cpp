// Feeds arbitrary bytes to the frame decoder as if a peer had sent them,
// reads frames until the stream fails, and sends each decoded frame out
// again so the encoder meets every value the decoder can produce.
#include "netframe/net_frame.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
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
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0)
        return 0;
    int big = 1 << 21;
    setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    fcntl(sv[1], F_SETFL, O_NONBLOCK);
    size_t done = 0;
    while (done < size) {  // whatever does not fit is left out
        ssize_t k = send(sv[1], data + done, size - done, MSG_NOSIGNAL);
        if (k <= 0)
            break;
        done += static_cast<size_t>(k);
    }
    shutdown(sv[1], SHUT_WR);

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
