// Flow control: before (and after) a heavy request the library asks the
// server how many frames it has in progress and waits until only the
// question itself is; an image export's answer read meanwhile is kept.
// Also the colour translation table offered to users.
//
// A connection that ends, breaks or sends a frame that cannot be read ends
// the wait: the connection is closed and the client's later requests write
// nothing.
#include "client/client.h"

#include <cerrno>
#include <cstring>
#include <ctime>

extern "C" {
NetFrame stream;
int32_t RECEIVE_FROM_NET[2] = {999, -1};
ExportAnswer export_answer = {-1, 0, {0}};
}

namespace {

constexpr int32_t Ardeno_colors[16] = {3, 0, 0, 4, 2, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12};

// Keeps an export's answer: field 0 the written flag (an answer without it
// counts as not written), field 1 the text as it came.
void keep_export_answer(int socket, const NetFrame &frame)
{
    export_answer.socket = socket;
    const NetField &flag = frame.field[0];
    export_answer.written = 0;
    if (frame.nfield >= 1 && flag.type == NET_INT && flag.count >= 1)
        std::memcpy(&export_answer.written, flag.data, sizeof(int32_t));
    size_t n = 0;
    if (frame.nfield >= 2 && frame.field[1].type == NET_TEXT) {
        const auto *text = static_cast<const unsigned char *>(frame.field[1].data);
        const size_t count = static_cast<size_t>(frame.field[1].count);
        for (; n < count && n + 1 < sizeof export_answer.text && text[n] != 0; ++n)
            export_answer.text[n] = static_cast<char>(text[n]);   // shown escaped (Ard_client_say_from_server)
    }
    export_answer.text[n] = 0;
}

void sleep_one_second()
{
    timespec left{1, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

extern "C" {

void Read_socket_detection(int *socket)
{
    if (!socket || *socket < 0)
        return;
    NetFrame frame;
    frame.command = 0;
    init_trame(&frame);
    if (!read_trame(*socket, &frame)) {
        Ard_client_connection_lost(*socket, net_error_text(net_last_error));
        *socket = -1;
        return;
    }
    if (frame.command == NET_WAITINGFRAME) {
        if (frame.nfield < 1 || frame.field[0].type != NET_INT) {
            // Without its count the reply tells nothing, and no later frame
            // of this stream can be trusted.
            free_trame(&frame);
            Ard_client_connection_lost(*socket, "flow-control reply without its count");
            *socket = -1;
            return;
        }
        RECEIVE_FROM_NET[1] = NET_WAITINGFRAME;
        std::memcpy(&RECEIVE_FROM_NET[0], frame.field[0].data, sizeof(int32_t));
    } else if (frame.command == NET_OUTPUT) {
        keep_export_answer(*socket, frame);
    }
    free_trame(&frame);
}

void get_waiting_frame_from_plot(int client_id)
{
    int fd = get_socket(client_id);
    if (fd < 0)
        return;
    RECEIVE_FROM_NET[0] = 999;
    while (RECEIVE_FROM_NET[0] > 1) {
        if (RECEIVE_FROM_NET[0] != 999)
            sleep_one_second();
        stream.command = NET_WAITINGFRAME;
        stream.nfield = 0;
        if (!send_trame(fd, &stream)) {
            Ard_client_connection_lost(fd, net_error_text(net_last_error));
            return;
        }
        RECEIVE_FROM_NET[1] = -1;
        while (RECEIVE_FROM_NET[1] != NET_WAITINGFRAME) {
            if (socket_readable(fd) != 0)
                Read_socket_detection(&fd);
            if (fd < 0)
                return;
        }
    }
}

int get_ardeno_color(int index)
{
    return index >= 0 && index < 16 ? Ardeno_colors[index] : 3;
}

}  // extern "C"
