// The per-user directory $HOME/.Ardeno/: created with its version marker on
// the first run; the project used last (.MyLastProject) is reopened at
// start-up.
#pragma once

// Sets the per-user directory path of BASE, creating the directory (mode
// 0755) and its marker .V<version> when missing. Reopens the last project
// and returns 1; 0 when there is none to reopen. When the directory can
// neither be found nor created, prints why and ends the process with status
// -1 at once (not through the exit path).
int Ard_enter_user_directory();
