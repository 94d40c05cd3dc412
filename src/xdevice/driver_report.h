// Reports to a driver outside the process: a test that runs one of the
// programs with a display and waits on what it does, not on the clock.
//
// Ard_take_report_fd takes ARDENO_REPORT_FD out of the environment (the
// first thing main does, before anything can start a child). When it names
// a sequenced-packet socket this process inherited (a number above 2), the
// program reports to it, one packet of text per report:
//   "grab KIND WINDOW TYPE MESSAGE DATUM": a pointer grab loop saw
//     something (shell_hooks.pointer_grab_seen's kind and window; the
//     event's type, and for a client message its message type and first
//     datum; 0 where there is none);
//   "idle COUNT WINDOW": the main loop found nothing pending and has done
//     its idle work, with every event up to then handled and what it drew
//     on the screen. COUNT is the caller's (the server build: frames read
//     from its client so far; the stand-alone build: 0). The main loop
//     looks for idle work after an X event only: an event sent to WINDOW,
//     an unmapped window of the program that nothing else uses (0 without
//     a display), brings the next pass.
// Any other value is ignored. The socket is not passed on to programs the
// process starts.
//
// The process never waits on the reader. A report the socket has no room
// for (a driver busy running xdotool while a grab loop reads a burst of
// events) waits in the process, in order, and goes out before the next
// report, or when the loop that waits for events sees room for it: the
// driver may be waiting on that very report before it does anything more.
// A reader that has gone loses what waits; beyond 4096 waiting reports (a
// reader that stopped reading) new ones are dropped.
#pragma once

void Ard_take_report_fd();
// The socket while reports wait for room in it, -1 when none waits: a loop
// that waits for events watches it for room too and then calls
// Ard_send_waiting_reports.
int Ard_report_waiting_fd();
// Sends what waits, oldest first, as far as the socket has room.
void Ard_send_waiting_reports();
// `notify` runs each time reports begin to wait (none waited before): the
// shell's event loop then watches the socket for room.
void Ard_when_reports_wait(void (*notify)());
// Sends the "idle" report when there is a reader and no X event waits.
void Ard_report_idle(long count);
