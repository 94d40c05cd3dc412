// Standard output and error that never hold up the process nor end it.
//
// A program started by another one (the server under its client) may
// speak on a stream shared with it: a pipe that nobody reads, a reader
// that has gone away, a stalled terminal. A message that cannot be
// written at once is dropped and counted; the next message that can be
// written is preceded by a line that tells how many were dropped. A
// closed reader neither raises SIGPIPE nor ends the process.
//
// The open files behind descriptors 1 and 2 are shared with the parent
// (and whatever else writes there), so their flags are never changed: no
// O_NONBLOCK is set on them. Each write instead asks poll() with a zero
// time-out whether the stream takes data now and then writes at most
// PIPE_BUF bytes, which a pipe that has room takes whole without waiting;
// a socket is written with MSG_DONTWAIT. SIGPIPE is held back around the
// write and a SIGPIPE that the write raised is taken before it is let go.
// A writer sharing the pipe that fills it between the poll and the write
// can still make that one write wait until the pipe is read.
#pragma once

#include <signal.h>

#include <cstddef>

// From here on stdout (line-buffered) and stderr (unbuffered) write on
// descriptors 1 and 2 in this way; `program` opens the dropped-messages
// line ("<program> : N messages dropped ..."). Descriptors 1 and 2 stay as
// they are for the programs the process starts.
void Ard_output_never_waits(const char *program);

// Writes the n bytes of text on fd now, or as much as the stream takes
// now; never waits on a reader and never raises SIGPIPE. True when all of
// it was written. errno is kept. Safe in a signal handler.
bool Ard_write_now(int fd, const char *text, size_t n);

// Writes the n bytes of text on fd whole, waiting for the reader as long
// as it takes: for output a user asked for (a manual, a listing), which
// is not a message to drop. False when the stream fails (errno tells).
bool Ard_write_whole(int fd, const char *text, size_t n);

// Holds SIGPIPE in the calling thread while the object lives: a write into
// a pipe whose reader went away fails with EPIPE instead of ending the
// program; a SIGPIPE so raised is taken when the object goes (one held
// already by the caller stays the caller's). errno is kept. Safe in a
// signal handler.
class HeldPipeSignal {
public:
    HeldPipeSignal();
    ~HeldPipeSignal();
    HeldPipeSignal(const HeldPipeSignal &) = delete;
    HeldPipeSignal &operator=(const HeldPipeSignal &) = delete;

private:
    sigset_t saved_;
};
