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
// process starts, and a report the reader has no room for is dropped.
#pragma once

void Ard_take_report_fd();
// Sends the "idle" report when there is a reader and no X event waits.
void Ard_report_idle(long count);
