// The exit path of the two programs: Plot_exitquit ends a run (the quit
// command and menu, a command-file run that shows nothing, the client's
// end frames or lost connection, a lost display, a failure the program
// cannot go on from). The process also ends elsewhere, without its steps:
// - during start-up, with std::exit: the manual printed for -help
//   (setup/options.cpp), no per-user directory (setup/userdir.cpp), a
//   display that cannot be opened (app/startup.cpp), no working directory
//   (read/dirlist.cpp, status 1), and in the server a client host that
//   cannot be found (server/connection.cpp) or a wrong second frame from
//   the client (server/sibling.cpp); status -1 unless named;
// - the server's fatal-signal handler (server/signals.cpp) sends the end
//   frame, removes the temporary file and calls _exit(255); its
//   ExitSignal calls std::exit for a negative status (no caller gives
//   one);
// - a second entry into Plot_exitquit ends with _exit(255) at once;
// - the children forked to start the updater (setup/updater.cpp) end
//   with _exit;
// - ux11_fill_wattr (xdevice/xdefaults.cpp) aborts on a window attribute
//   it does not know, a fault in the caller.
// The client library (src/client) is no part of the programs; its
// fatal-signal handler ends the user's program with _exit(255).
#pragma once

// Tells the client (server build), updates the usage file, removes the
// temporary files and ends the process with status -1. Never returns.
[[noreturn]] void Plot_exitquit();
