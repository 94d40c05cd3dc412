// Opening a name the user gave for reading. Only a regular file is read: a
// FIFO, a device or a directory could block the open, give input without end
// (/dev/zero) or none. A file of the kernel's own file systems (proc, sysfs,
// debugfs, cgroup and the like) is not one either: its size says nothing of
// what it gives, which may have no end (/proc/self/pagemap). The name is opened without waiting for a FIFO's
// writer and the opened descriptor itself is looked at, so nothing can put
// another file under the name between the test and the read. Every place
// that reads a file named by a user, a command file, a client or a project
// opens it here.
#pragma once

#include "base/file.h"

#include <string>

// A descriptor for reading path (close with close), blocking as usual once
// open; -1 when it cannot be opened, with errno EINVAL when path names
// something other than a regular file or a file the kernel makes up. Prints nothing.
int Ard_open_regular_fd(const char *path);
// The same as a stream for reading ("rb"); empty when refused or missing.
File Ard_open_regular(const char *path);

// The refusal every reader gives: "ERROR: Not a regular file: <path>".
std::string Ard_not_regular_text(const char *path);
// Prints that refusal, with its line end, on standard output. errno is
// EINVAL afterwards.
void Ard_not_regular_file(const char *path);

// As Ard_open_regular_fd, and a refusal is reported (Ard_not_regular_file).
// A name that cannot be opened at all is left to the caller's own message:
// errno is EINVAL only after a refusal.
int Ard_open_input_fd(const char *path);
// The same as a stream for reading ("rb"); empty when refused or missing.
File Ard_open_input(const char *path);
