// The client library's own state: the table of client slots, the shared
// request frame, the flow-control record and the settings of the start.
// Callers outside the library use lib_Net_Ardeno.h.
//
// The library is written in the C subset of C++ that needs no C++ runtime
// (no exceptions, no operator new, no guarded statics): a program links it
// with -l_Net_Ardeno -lm alone.
#pragma once

#include "netframe/net_frame.h"

inline constexpr int NB_CLIENT = 256;

// One slot of the table `client`. A slot is free while used is not 1; a
// free slot has client_id -1. The slot owns its two texts (the library never
// fills them; clear_client frees them) and, while used, its socket and its
// watch.
struct ClientSlot {
    int32_t used;
    char *text1;
    char *text2;
    int32_t reserved;
    int32_t socket;     // the authenticated connection; -1 once it broke or ended
    int32_t client_id;
    int32_t port;       // where the library listened for this server
    // The reading end of a pipe whose writing end only the started program
    // holds (the server, or the remote shell that runs it): it reads end of
    // stream once that program has ended. -1 when none.
    int32_t watch;
};

extern "C" {

extern ClientSlot client[NB_CLIENT];
// The local host name, filled by the first start.
extern char server_name[256];
// The request frame shared by every sender and by the flow-control wait.
extern NetFrame stream;
// [0] frames in progress in the last flow-control reply (999 while the
// first is awaited); [1] 220 once that reply came, -1 while it is awaited.
extern int32_t RECEIVE_FROM_NET[2];

// The answer of the server to an image export that asked for one, as
// Read_socket_detection kept it: the connection it came on (-1 while none
// came), 1 when the file was written, else 0, and the server's words on
// what was not written (control bytes shown as '?').
struct ExportAnswer {
    int32_t socket;
    int32_t written;
    char text[1024];
};
extern ExportAnswer export_answer;

// Longest wait, in milliseconds, for a launched server to connect and prove
// itself (60 s); tests shorten it.
extern int ardeno_launch_wait_ms;
// Longest wait for the proof frame of one accepted connection (5 s).
extern int ardeno_token_wait_ms;

}  // extern "C"

// First-use set-up of the library: signal handlers, byte order, the table
// and the local host name. Runs once per process.
void Ard_client_first_use();
// Closes the connection of a slot that broke (end of stream, read error,
// malformed frame, a server that ended while awaited), says so once on the
// error stream; the slot stays used under its id, and get_socket then gives
// -1 for it.
void Ard_client_connection_lost(int socket, const char *why);
// Writes a line of the library on the error stream in one write. A pipe
// nobody reads does not hold the program, nor does one whose reader has
// gone end it: without room for the whole line, or without a reader, the
// line is dropped, and the SIGPIPE of a reader gone meanwhile is taken
// back before the library's handler could see it.
void Ard_client_say(const char *line);
// Says "Ardeno : <call>: <text>" with Ard_client_say, the text from the
// server shown as the program's own messages show outside text
// (text/visible_text.h), cut before what would not fit the one line.
void Ard_client_say_from_server(const char *call, const char *text);
// Once the server of client_id was asked to end, waits until it has ended:
// until the started program's end of the watched pipe closes, or, without
// a watch, until the connection ends; whatever the server still sends is
// read and dropped. The connection and the watch are then closed without a
// word (the slot stays used under its id). Returns at once for a client
// without a connection.
void Ard_client_await_end(int client_id);
