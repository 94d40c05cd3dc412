// The fuzz input as the byte stream of a peer: a socket pair whose far end
// holds the input (as much as its buffer takes) and is shut for writing, so
// a reader of the near end meets the end of the stream after the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// sv[0] is the end to read; false when no socket pair can be made.
inline bool fuzz_peer_stream(const uint8_t *data, size_t size, int sv[2])
{
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0)
        return false;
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
    return true;
}
