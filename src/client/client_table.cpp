// The table of client slots, the library's first-use set-up and its fatal
// signal handlers.
//
// The handlers run on whatever the program was doing, so they only do what
// is safe inside a handler: write the messages with write(2), close the
// sockets of the used slots and end the process with _exit(255).
#include "client/client.h"
#include "text/visible_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

extern "C" {
ClientSlot client[NB_CLIENT];
char server_name[256];
}

namespace {

bool first_use_done = false;

// The watch of the server whose connection fd is, for the frame codec.
int server_watch(int fd)
{
    for (const ClientSlot &slot : client)
        if (slot.used == 1 && slot.socket == fd && fd >= 0)
            return slot.watch;
    return -1;
}

void reset_slot(ClientSlot &slot)
{
    slot.used = 0;
    slot.text1 = nullptr;
    slot.text2 = nullptr;
    slot.reserved = 0;
    slot.socket = 0;
    slot.client_id = -1;
    slot.port = 0;
    slot.watch = -1;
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
    // A server busy with a long request reads nothing meanwhile: an
    // acknowledgement it owes may be as late as the server lives.
    net_peer_watch = server_watch;
}

void Ard_client_connection_lost(int socket, const char *why)
{
    for (ClientSlot &slot : client) {
        if (slot.used == 1 && slot.socket == socket && socket >= 0) {
            std::fprintf(stderr, "Ardeno : connection of client %d lost (%s)\n", slot.client_id, why);
            close(socket);
            slot.socket = -1;
            return;
        }
    }
}

void Ard_client_say(const char *line)
{
    // A pipe nobody reads must not hold the program: without room for a
    // whole line there (a write of at most PIPE_BUF bytes goes whole or
    // waits), or once its reader has gone, the line is dropped.
    const size_t n = std::strlen(line);
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (n == 0 || n > PIPE_BUF || poll(&out, 1, 0) != 1 || out.revents != POLLOUT)
        return;
    sigset_t pipe_signal, kept, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &kept);
    sigpending(&pending);
    const bool raised_before = sigismember(&pending, SIGPIPE) == 1;
    std::fflush(stderr);
    if (write(STDERR_FILENO, line, n) < 0) {
        // Nobody to tell.
    }
    if (!raised_before) {
        const timespec now{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &kept, nullptr);
}

void Ard_client_say_from_server(const char *call, const char *text)
{
    char line[PIPE_BUF];
    const int head = std::snprintf(line, sizeof line, "Ardeno : %s: ", call);
    if (head < 0 || static_cast<size_t>(head) + 2 >= sizeof line)
        return;
    // Room for the text and its 0, less the line's end.
    size_t used = static_cast<size_t>(head);
    used += Ard_visible_text(text, std::strlen(text), line + used, sizeof line - used - 1);
    line[used++] = '\n';
    line[used] = 0;
    Ard_client_say(line);
}

void Ard_client_await_end(int client_id)
{
    ClientSlot *slot = nullptr;
    for (ClientSlot &s : client)
        if (s.used == 1 && s.client_id == client_id)
            slot = &s;
    if (!slot || slot->socket < 0)
        return;
    const int fd = slot->socket, watch = slot->watch;
    bool connected = true, alive = watch >= 0;
    while (connected || alive) {
        pollfd p[2];
        nfds_t n = 0;
        if (connected)
            p[n++] = pollfd{fd, POLLIN, 0};
        if (alive)
            p[n++] = pollfd{watch, POLLIN, 0};
        if (poll(p, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char dropped[4096];
        if (connected && p[0].revents != 0) {
            const ssize_t k = read(fd, dropped, sizeof dropped);
            connected = k > 0 || (k < 0 && errno == EINTR);
        }
        if (alive && p[n - 1].revents != 0) {
            const ssize_t k = read(watch, dropped, sizeof dropped);
            alive = k > 0 || (k < 0 && errno == EINTR);
        }
    }
    close(fd);
    slot->socket = -1;
    if (watch >= 0)
        close(watch);
    slot->watch = -1;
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
    if (slot.used == 1 && slot.watch >= 0)
        close(slot.watch);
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
