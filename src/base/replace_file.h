// Replacing a file whole or not at all, for every file the program saves
// in place (plot files and their companions, the project indexes, the
// preferences, the curve settings). One rule: the content goes to a fresh
// file beside the target, is flushed to the disk, and is renamed over the
// target, so a reader or a crash meets the old file or the new one, never
// a part of either.
// - A symbolic link is followed: its target is replaced, the link stays;
//   a link that names a file not made yet (also through a chain of links)
//   gets that file made, and links without end fail with ELOOP.
// - A character device or a FIFO at the end (a name pointed at /dev/null
//   to switch a file off) is written in place and stays what it is; a FIFO
//   that nobody reads fails with ENXIO instead of waiting, and a reader
//   that goes away makes the write fail (EPIPE), not the program end.
//   Any other kind of file is refused and left as it is: a folder with
//   EISDIR, a socket or a block device with ENOTSUP.
// - A file with other names (hard links) is parted from them: the name
//   saved gets the new file, the others keep the old content. A write
//   into the shared file could not be whole or nothing.
// - The new file keeps the mode of the file it replaces; a file that did
//   not exist gets `new_mode` as given.
// - On failure the fresh file is removed, the target is as it was, and
//   errno says why.
// - The fresh file is a StagedFile (staged_file.h): it takes the name
//   only while it is still the file written, and an interrupt, a
//   termination or a hang-up during the save removes it.
#pragma once

#include "base/file.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// Writes the file through fill, which writes the content to the open
// descriptor and says whether it succeeded.
bool Ard_replace_file(const std::string &path, mode_t new_mode, const std::function<bool(int fd)> &fill);
// The same with the content in memory.
bool Ard_replace_file(const std::string &path, mode_t new_mode, const void *data, std::size_t size);
// Whether a save through `path` can be made, without making it and without
// waiting: the links are followed as a save follows them; a folder, a
// socket or a block device is refused as a save refuses it, a FIFO that
// nobody reads fails with ENXIO, and otherwise the folder of the file must
// let a fresh file be made (EACCES, EROFS, ENOENT). False with errno set.
bool Ard_can_replace_file(const std::string &path);

// The line that says a save failed: "Unable to save <path>: <the
// reason for err>" (Ard_error_text), the name shown as Ard_visible shows it.
std::string Ard_save_failed_text(const std::string &path, int err);
// The line that says an output failed: "Unable to write: <path> (<the
// reason for err>)", the name shown as Ard_visible shows it.
std::string Ard_write_failed_text(const std::string &path, int err);

// Opens path for writing where the user named a file to write in place (an
// export, a document appended to): O_WRONLY | O_CREAT (mode 0666 less the
// mask) and `flags` (O_TRUNC or O_APPEND), without waiting: a FIFO that
// nobody reads fails at once with ENXIO, one that is read is written as a
// pipe is (the descriptor waits again once open). -1 with errno set.
int Ard_open_output_fd(const char *path, int flags);
// The same as a stream: "w" (O_TRUNC) or, with append, "a" (O_APPEND).
File Ard_open_output(const char *path, bool append);
