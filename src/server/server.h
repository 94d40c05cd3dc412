// The socket server: connection back to the client that started the
// program, the frame loop (toolkit input or headless polling), the frame
// count of the flow control, the client's animation request, the handling
// of fatal signals and the end frame that tells the client the server goes.
#pragma once

#include "netframe/net_frame.h"

// Toolkit input identifier of the client socket; 0 while not registered.
extern unsigned long main_sock_id;
// Frames whose handling has started and not finished (nesting through
// event pumping makes it exceed 1); reported by the reply to 220.
extern int NB_WAITINGFRAME;
// Plotting step of the last animation request.
extern int STEPANIM;
// The frame the server sends on its own (replies, the end frame).
extern NetFrame param;

// Takes the launch token out of the environment (ARDENO_LAUNCH_TOKEN, set
// by the client library that started the program) and keeps it for the
// connection; the first thing main does, before anything can start a child.
void Ard_take_launch_token();

// Frames read from the client since the start; the server build's idle
// report (xdevice/driver_report.h) carries it.
extern long Ard_frames_read;

// Display build: connects to host argv[2] at port argv[1] and registers the
// socket with the toolkit. 1, or 0 after "Server socket error" or "Bind
// connect error". An unknown host ends the process with status -1. The
// socket sends without delay (TCP_NODELAY), and a frame once begun must be
// finished in time (net_frame_timeout_ms, 30 s). When the program holds a
// launch token, its first frame is 1000 with the token, which proves to the
// client library that this is the server it started.
int to_server_connection(int argc, char **argv);
// Headless build of the same: argv[1] is the headless option, the port is
// argv[2] and the host argv[3]; nothing is registered.
int NODISPto_server_connection(int argc, char **argv);

// Toolkit input callback of the client socket: reads and dispatches one frame.
void read_network_stream(void *client_data, int *source, unsigned long *id);
// One step of the headless loop: waits up to 0.5 s for the client socket
// and, when it is readable, reads and dispatches one frame.
void NODISPread_network_stream();
// Handles one frame as both loops do. When the frame cannot be read (the
// client has gone, sent a malformed frame or went silent inside it) the
// program leaves through the exit path.
void Ard_serve_one_frame();

// Socket input held: while above 0 no frame is read from the client; the
// frames wait in the socket and are served in order once it is back to 0.
// The toolkit build unregisters the socket for the time of the hold, so
// that the event pumps of a long request do not run the next frame inside
// it. Taken and given back by SocketInputHold.
extern int NET_INPUT_HOLD;
class SocketInputHold {
public:
    SocketInputHold();
    ~SocketInputHold();
    SocketInputHold(const SocketInputHold &) = delete;
    SocketInputHold &operator=(const SocketInputHold &) = delete;
};

// Handles one frame read from the client.
void anal_network_stream(NetFrame *frame);

// Clears the window's animation flag and, when the current window holds a
// curve, runs one animation of it with STEPANIM.
void SEND_ANIMATE_PROG(int window);

// Installs the fatal-signal handling (display build): hang-up, interrupt
// and quit are handled by the event loop, outside the handler; the others
// end the process at once from the handler.
void CollectSignals();
// Prints the EXIT line of the signal and leaves through the exit path.
void CheckSignal(int sig);
// Prints "Ardeno_ob : EXIT <status> - <message>"; a negative status ends
// the process at once with it, otherwise the exit path is taken.
void ExitSignal(const char *message, int status);
// The message line of a signal, as ExitSignal prints it.
const char *Ard_signal_message(int sig);

// Sends the end frame 102 to the client and closes the connection; nothing
// when there is no connection.
void send_killme();
// Unregisters the client socket from the toolkit (when registered) and
// closes it, without sending anything.
void Ard_close_client();

// First frame of the connection: the client library's hello is consumed;
// the sibling image program's colour cells (11) and colour tables (18) are
// kept for Set_mainwindow_orbeta_colors (server/sibling.h). After a frame
// 11, a second frame that is not a good 18 prints "Ardeno_ob Unexpected
// datatype !!", closes the connection and ends the process with status -1.
void Get_mainwindow_orbeta_colors();
