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
#include <sys/types.h>

// A descriptor for reading path (close with close), blocking as usual once
// open; -1 when it cannot be opened, with errno EINVAL when path names
// something other than a regular file or a file the kernel makes up. Prints nothing.
int Ard_open_regular_fd(const char *path);
// The same with the open flags given instead of O_RDONLY (O_RDWR, O_CREAT
// and the like; a file made gets mode less the umask): for a file of the
// program's own that is read and written back in place.
int Ard_open_regular_fd_with(const char *path, int flags, mode_t mode = 0666);
// The same as a stream for reading ("rb"); empty when refused or missing.
File Ard_open_regular(const char *path);

// The refusal every reader gives: "ERROR: Not a regular file: <path>", the
// path as Ard_visible shows it (as in the line below).
std::string Ard_not_regular_text(const char *path);
// Prints that refusal, with its line end, on standard output. errno is
// EINVAL afterwards.
void Ard_not_regular_file(const char *path);

// The one line said of a name the user gave that cannot be read: the
// refusal above when err is EINVAL, otherwise
// "ERROR: Cannot open <path>: <the system's reason for err>".
std::string Ard_cannot_open_text(const char *path, int err);

// Whether path opens as a regular file for reading; when not, the line
// above is printed on standard output (errno is kept). For a name the user
// meant to be read (a command file, the file of a read command), where a
// missing file is a mistake to be named.
bool Ard_check_named(const char *path);
// Opens such a name as Ard_open_regular does, saying why when it cannot.
File Ard_open_named(const char *path);

// Whether any argument after argv[0] opens as a regular file (nothing is
// printed).
bool Ard_any_argument_opens(int argc, char **argv);

// As Ard_open_regular_fd, and a refusal is reported (Ard_not_regular_file).
// A name that cannot be opened at all is left to the caller's own message:
// errno is EINVAL only after a refusal.
int Ard_open_input_fd(const char *path);
// The same as a stream for reading ("rb"); empty when refused or missing.
File Ard_open_input(const char *path);

// What a text stream begins with, as Ard_skip_byte_order_mark finds it.
enum class TextStart {
    Text,    // text to read: plain, or UTF-8 whose marks were taken off
    Utf16,   // a UTF-16 byte-order mark (FF FE, FE FF)
    Utf32,   // a UTF-32 byte-order mark (FF FE 00 00, 00 00 FE FF)
};

// Takes the UTF-8 byte-order marks (EF BB BF, any number in a row) off the
// start of a text stream just opened or rewound: editors and spreadsheet
// programs ("CSV UTF-8") put one before the first line, which a reader
// would otherwise take for a line of text and drop (the readers of lines
// take off the marks at the start of every later line themselves, where
// files joined with cat leave them). A UTF-16 or UTF-32 mark (what some
// spreadsheet programs save as "Unicode text") is told apart: no reader
// of this program reads such text, whose every other byte is a NUL. Any
// other start is left to be read. For text only: a binary file's first
// bytes are its own.
[[nodiscard]] TextStart Ard_skip_byte_order_mark(std::FILE *stream);

// The refusal of a text that starts as start says, naming it by path (as
// Ard_visible shows it): "ERROR: <path> is written in UTF-16: save it as
// UTF-8 or plain text" (UTF-32 likewise); empty for TextStart::Text.
std::string Ard_wide_text_refusal(const char *path, TextStart start);
