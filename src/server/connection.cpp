// The connection back to the client, the two frame loops and the end frame.
//
// A frame that cannot be read means the client has gone (end of stream, a
// read error) or sent something that breaks the stream (unknown field type,
// false count): either way no further frame can be trusted, so the server
// reports it and leaves through the exit path. The same holds for a client
// that stops in the middle of a frame or sends it too slowly: once a frame
// has begun, the client has kClientFrameMs to finish it (each acknowledged
// piece of a large payload starting the count again), after which the frame
// fails instead of holding the program in a read.
#include "server/server.h"

#include "app/window_services.h"
#include "app/startup.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "server/requests.h"
#include "xdevice/screen_window.h"

#include <X11/Intrinsic.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

unsigned long main_sock_id;
int NB_WAITINGFRAME;
int NET_INPUT_HOLD;
int STEPANIM;
NetFrame param;
long Ard_frames_read = 0;

namespace {

// Time the client has to finish a frame once it has begun, in milliseconds.
constexpr int kClientFrameMs = 30000;

// The launch token the client library handed this process, sent back as
// the first frame of the connection and then wiped; empty when the program
// was not started by the library.
constexpr const char *kTokenVariable = "ARDENO_LAUNCH_TOKEN";
char launch_token[65];

// Proves to the client library that this is the server it started: frame
// 1000 with the token as one text field (the terminating NUL counted).
int send_launch_token(int fd)
{
    const int32_t length = static_cast<int32_t>(std::strlen(launch_token));
    if (length == 0)
        return 1;
    NetFrame proof;
    proof.command = NET_HELLO;
    init_trame(&proof);
    proof.nfield = 1;
    proof.field[0] = NetField{NET_TEXT, length + 1, launch_token};
    const int sent = send_trame(fd, &proof);
    explicit_bzero(launch_token, sizeof launch_token);
    return sent;
}

// Connects a TCP socket to host at the decimal port; 1 or 0.
int connect_client(const char *port_text, const char *host)
{
    test_my_computer_data_type();
    if (!port_text || !host) {
        std::printf("Bind connect error\n");
        return 0;
    }
    uint32_t addr = 0;
    if (!get_ip(host, &addr)) {  // the message is printed
        std::fflush(stdout);
        std::exit(-1);
    }
    int port = 0;
    const ScanResult scanned = scan_number(port_text, port);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        std::printf("Server socket error\n");
        return 0;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = addr;
    if (!scanned.ok() || *scanned.end != 0 || port <= 0 || port > 65535 ||
        connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        close(fd);
        std::printf("Bind connect error\n");
        return 0;
    }
    // Replies are small frames, each written at once: they must not wait
    // for the client's delayed acknowledgement of the frame before.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!send_launch_token(fd)) {
        close(fd);
        std::printf("Bind connect error\n");
        return 0;
    }
    main_socket = fd;
    net_frame_timeout_ms = kClientFrameMs;
    return 1;
}

// The socket was unregistered by a hold and is registered again when the
// hold ends.
bool input_parked = false;

void unregister_input()
{
    input_parked = false;
    if (main_sock_id) {
        XtRemoveInput(main_sock_id);
        main_sock_id = 0;
    }
}

}  // namespace

void Ard_take_launch_token()
{
    char *value = std::getenv(kTokenVariable);
    if (!value)
        return;
    const size_t n = std::strlen(value);
    if (n < sizeof launch_token)
        std::memcpy(launch_token, value, n + 1);
    // Wiped where it stood as well, so that neither the process's
    // environment block nor any program it starts shows it.
    explicit_bzero(value, n);
    unsetenv(kTokenVariable);
}

int to_server_connection(int argc, char **argv)
{
    if (!connect_client(argc > 1 ? argv[1] : nullptr, argc > 2 ? argv[2] : nullptr))
        return 0;
    main_sock_id = XtAppAddInput(UxAppContext, main_socket, reinterpret_cast<XtPointer>(XtInputReadMask),
                                 read_network_stream, nullptr);
    return 1;
}

int NODISPto_server_connection(int argc, char **argv)
{
    return connect_client(argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
}

void Ard_serve_one_frame()
{
    ++NB_WAITINGFRAME;
    NetFrame frame;
    frame.command = 0;
    if (!read_trame(0, &frame)) {
        --NB_WAITINGFRAME;
        const int error = net_last_error;
        std::printf("Ardeno_ob : connection to the client ended (%s)\n", net_error_text(error));
        // Nobody left to tell; and a client gone silent mid-frame may not
        // read either, so the exit path writes nothing more to it.
        if (error == NET_ERR_EOF || error == NET_ERR_IO || error == NET_ERR_TIMEOUT)
            Ard_close_client();
        Plot_exitquit();
    }
    ++Ard_frames_read;
    // A frame served inside a request's own wait is owned by that inner
    // call; the outer frame is its own again once it returns.
    NetFrame *const outer = net_owned_frame;
    net_owned_frame = &frame;
    anal_network_stream(&frame);
    net_owned_frame = outer;
    free_trame(&frame);
}

SocketInputHold::SocketInputHold()
{
    if (NET_INPUT_HOLD++ == 0 && main_sock_id) {
        XtRemoveInput(main_sock_id);
        main_sock_id = 0;
        input_parked = true;
    }
}

SocketInputHold::~SocketInputHold()
{
    if (--NET_INPUT_HOLD == 0 && input_parked) {
        input_parked = false;
        if (main_socket >= 0 && UxAppContext)
            main_sock_id = XtAppAddInput(UxAppContext, main_socket, reinterpret_cast<XtPointer>(XtInputReadMask),
                                         read_network_stream, nullptr);
    }
}

void read_network_stream(void *, int *, unsigned long *)
{
    if (NET_INPUT_HOLD == 0)
        Ard_serve_one_frame();
}

void NODISPread_network_stream()
{
    if (NET_INPUT_HOLD == 0 && socket_readable(main_socket) != 0)
        Ard_serve_one_frame();
}

void SEND_ANIMATE_PROG(int window)
{
    if (window < 0 || window > 11)
        return;
    SEND_ANIMATE[window] = 0;
    if (get_plotwin_no(windownum) > 0) {
        ANIM_STOP = 0;
        AnimatePlot(STEPANIM);
    }
}

void Ard_close_client()
{
    unregister_input();
    close_socket(0);
}

void send_killme()
{
    if (main_socket < 0)
        return;
    unregister_input();
    init_trame(&param);
    param.command = NET_ENDDIALOG;
    send_trame(0, &param);  // a client that has gone is not an error here
    close_socket(0);
}
