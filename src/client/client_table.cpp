// The table of client slots, the library's first-use set-up and its fatal
// signal handlers.
//
// The handlers run on whatever the program was doing, so they only do what
// is safe inside a handler: write the messages with write(2), close the
// sockets of the used slots and end the process with _exit(255).
#include "client/client.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

extern "C" {
ClientSlot client[NB_CLIENT];
char server_name[256];
}

namespace {

bool first_use_done = false;

void reset_slot(ClientSlot &slot)
{
    slot.used = 0;
    slot.text1 = nullptr;
    slot.text2 = nullptr;
    slot.reserved = 0;
    slot.socket = 0;
    slot.client_id = -1;
    slot.port = 0;
}

const char *signal_message(int sig)
{
    switch (sig) {
    case SIGHUP: return "(SIGHUP) hangup, generated when terminal disconnects\n";
    case SIGINT: return "(SIGINT) interrupt, generated from term special char\n";
    case SIGQUIT: return "(SIGQUIT) quit, generated from terminal special char\n";
    case SIGILL: return "On (SIGILL) Illegal instruction\n";
    case SIGABRT: return "(SIGABRT) abort process\n";
    case SIGFPE: return "(SIGFPE) floating point exception\n";
    case SIGBUS: return "(SIGBUS) bus error \n";
    case SIGSEGV: return "(SIGSEGV) segmentation violation\n";
    case SIGPIPE: return "On (SIGPIPE) Client close connection\n";
    }
    return "On unknown signal \n";
}

void write_text(const char *text)
{
    size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t k = write(1, text, n);
        if (k <= 0)
            return;
        text += k;
        n -= static_cast<size_t>(k);
    }
}

// The library's handler of fatal signals.
void CheckSignal(int sig)
{
    write_text(signal_message(sig));
    write_text("Shutdown...\n");
    for (ClientSlot &slot : client)
        if (slot.used != 0 && slot.socket > 0)
            close(slot.socket);
    if (main_socket >= 0)
        close(main_socket);
    _exit(255);
}

}  // namespace

void Ard_client_first_use()
{
    if (first_use_done)
        return;
    first_use_done = true;
    set_signal_handling();
    test_my_computer_data_type();
    init_client_structure();
    if (gethostname(server_name, sizeof server_name) != 0)
        std::strcpy(server_name, "localhost");
    server_name[sizeof server_name - 1] = 0;
    // A server that stops in the middle of a frame must not hold the
    // program in a read for ever.
    if (net_frame_timeout_ms == 0)
        net_frame_timeout_ms = 30000;
}

void Ard_client_connection_lost(int socket, const char *why)
{
    for (ClientSlot &slot : client) {
        if (slot.used == 1 && slot.socket == socket && socket >= 0) {
            std::printf("Ardeno : connection of client %d lost (%s)\n", slot.client_id, why);
            std::fflush(stdout);
            close(socket);
            slot.socket = -1;
            return;
        }
    }
}

extern "C" {

int get_socket(int client_id)
{
    for (const ClientSlot &slot : client)
        if (slot.client_id == client_id && slot.used == 1)
            return slot.socket;
    return -1;
}

void clear_client(int slot_index)
{
    if (slot_index < 0 || slot_index >= NB_CLIENT)
        return;
    ClientSlot &slot = client[slot_index];
    if (slot.used == 1 && slot.socket > 0)
        close(slot.socket);
    std::free(slot.text1);
    std::free(slot.text2);
    reset_slot(slot);
}

void init_client_structure()
{
    for (ClientSlot &slot : client)
        reset_slot(slot);
}

void set_signal_handling()
{
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = CheckSignal;
    for (int sig : {SIGUSR1, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGILL, SIGPIPE})
        sigaction(sig, &sa, nullptr);
}

}  // extern "C"
