// The per-user directory $HOME/.Ardeno/: created with its version marker on
// the first run; the project used last (.MyLastProject) is reopened at
// start-up, or the project dialog is opened to choose one.
#pragma once

// Sets the per-user directory path of BASE, creating the directory (mode
// 0755) and its marker .V<version> when missing. Reopens the last project
// and returns 1, or opens the project dialog and returns 0. When the
// directory can neither be found nor created, prints why and ends the
// process with status -1 at once (not through the exit path).
int create_ARDENO_directory();
