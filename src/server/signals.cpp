// Fatal signals of the display build.
//
// Hang-up, interrupt and quit only write their number into a pipe whose
// reading end is a toolkit input: the event loop (and every event pump)
// then prints the EXIT line and leaves through the exit path, outside the
// handler. Abort, floating-point exception, bus error, segmentation fault
// and illegal instruction leave the program in a state nothing may rely
// on: their handler does only what is safe there (writes the EXIT line,
// writes the 8 bytes of the end frame to the client, removes the temporary
// files still under their names) and ends the process with status -1. The EXIT line is written only
// when the stream takes it at once, without raising SIGPIPE.
#include "server/server.h"

#include "app/window_services.h"
#include "app/startup.h"
#include "base/exit.h"
#include "base/output_stream.h"
#include "base/staged_file.h"
#include "base/variant.h"

#include <X11/Intrinsic.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signal_pipe[2] = {-1, -1};
unsigned char end_frame[8];  // command 102, no fields, in host order

void write_text(int fd, const char *text) { Ard_write_now(fd, text, std::strlen(text)); }

void deferred_handler(int sig)
{
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(sig);
    if (write(signal_pipe[1], &byte, 1) < 0) {
        // The pipe is full: a signal is already waiting to be handled.
    }
    errno = saved;
}

void crash_handler(int sig)
{
    write_text(1, "Ardeno_ob : EXIT 0 - ");
    write_text(1, Ard_signal_message(sig));
    write_text(1, "\n");
    int fd = main_socket;
    if (fd >= 0) {
        size_t done = 0;
        while (done < sizeof end_frame) {
            ssize_t k = send(fd, end_frame + done, sizeof end_frame - done, MSG_NOSIGNAL);
            if (k <= 0)
                break;
            done += static_cast<size_t>(k);
        }
    }
    Ard_remove_staged_files();
    _exit(255);
}

void signal_input(XtPointer, int *, XtInputId *)
{
    unsigned char byte;
    if (read(signal_pipe[0], &byte, 1) == 1)
        CheckSignal(byte);
}

}  // namespace

const char *Ard_signal_message(int sig)
{
    switch (sig) {
    case SIGHUP: return "(SIGHUP) hangup, generated when terminal disconnects\n";
    case SIGINT: return "(SIGINT) interrupt, generated from term special char\n";
    case SIGQUIT: return "(SIGQUIT) quit, generated from terminal special char\n";
    case SIGABRT: return "(SIGABRT) abort process\n";
    case SIGFPE: return "(SIGFPE) floating point exception\n";
    case SIGBUS: return "(SIGBUS) bus error \n";
    case SIGSEGV: return "(SIGSEGV) segmentation violation\n";
    case SIGILL: return "On (SIGILL) Illegal instruction\n";
    }
    return "On unknown signal \n";
}

void ExitSignal(const char *message, int status)
{
    std::printf("Ardeno_ob : EXIT %d - %s\n", status, message);
    std::fflush(stdout);
    if (status < 0)
        std::exit(status);
    Plot_exitquit();
}

int Ard_signal_fd() { return signal_pipe[0]; }

void Ard_signal_ready()
{
    unsigned char byte;
    if (signal_pipe[0] >= 0 && read(signal_pipe[0], &byte, 1) == 1)
        CheckSignal(byte);
}

void CheckSignal(int sig) { ExitSignal(Ard_signal_message(sig), 0); }

void CollectSignals()
{
    const int32_t head[2] = {NET_ENDDIALOG, 0};
    std::memcpy(end_frame, head, sizeof end_frame);

    if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("Ardeno_ob : signal pipe");
        signal_pipe[0] = signal_pipe[1] = -1;
    }
    if (signal_pipe[0] >= 0 && UxAppContext)
        XtAppAddInput(UxAppContext, signal_pipe[0], reinterpret_cast<XtPointer>(XtInputReadMask), signal_input,
                      nullptr);

    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    if (signal_pipe[1] >= 0) {
        sa.sa_handler = deferred_handler;
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGHUP, SIGINT, SIGQUIT})
            sigaction(sig, &sa, nullptr);
    }
    sa.sa_handler = crash_handler;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGILL})
        sigaction(sig, &sa, nullptr);
}
