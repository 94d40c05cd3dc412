// What is undone when an interrupt, a termination or a hang-up (SIGINT,
// SIGTERM, SIGHUP) ends the process: the temporary files of a
// decompression and of a document being written. Each part that makes such
// files adds its cleanup once; one handler runs every cleanup added, then
// lets the signal end the process as it would have (its default action,
// raised again). A cleanup runs inside the handler: it does only what is
// safe there (unlink, lstat, kill on names and numbers kept in fixed
// records), and it leaves alone what a forked child inherited from the
// process that made it.
//
// The handler is installed for a signal only while that signal's action is
// the default one: a signal that is ignored stays ignored, and one the
// program handles itself (the server ends on a hang-up or an interrupt
// through its exit path, once the work at hand is done) keeps its handler.
#pragma once

// A cleanup: called in the signal handler.
using Ard_signal_cleanup = void (*)();

// Adds `cleanup` to the fixed table of cleanups (a second call with the
// same one adds nothing) and installs the handler where it is due. False
// when the table is full.
bool Ard_clean_up_on_signal(Ard_signal_cleanup cleanup);
