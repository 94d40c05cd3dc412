// The updater launch: the program carries a separate updater program, cut
// into pieces that are each a zlib stream (generated at build time from the
// updater the project builds). "Update Ardeno" writes it out to a new
// executable file in /tmp and starts it in a child process with the product
// key, the directory the running program is installed in and the running
// program's process id; the plotting program goes on at once.
#pragma once

// One compressed piece of the updater; the file is the pieces inflated and
// written in order.
struct UpdaterPiece {
    const unsigned char *data;
    unsigned long compressed;   // length of the zlib stream
    unsigned long inflated;     // its length once inflated (8192, or less for the last)
};
// The pieces of the built-in updater (generated).
extern const UpdaterPiece ard_updater_pieces[];
extern const int ard_updater_piece_count;

// The program path (argv[0]), set at start-up.
extern char *argv0;

// "Files" > "Update Ardeno": run_updater with the key "ARDENO" and argv0.
void Plot_UpdateArdeno();
// Writes the updater (write_updater) and starts it (exec_updater). 0 when
// it was started; -1 after a failure, which was reported.
int run_updater(const char *key, const char *program);
// Writes the updater into a new file: an empty path (256 bytes) first gets
// the template "/tmp/updaterXXXXXX", which mkstemp completes. Each piece
// must inflate to its length and every write complete; the file is made
// executable by its owner and closed. 0; -1 after any failure, the file then
// removed.
int write_updater(char *path);
// Inflates one piece and writes it to fd. 1 on success, 0 when the stream
// does not inflate to exactly `inflated` bytes or the write is short.
int unziped_write_updater(int fd, const unsigned char *stream, unsigned long inflated, unsigned long compressed);
// Starts `updater` in a child process, never through a shell: argument 0 is
// its path, then the key, the installation directory of `program` (the PATH
// directory holding a bare name; "." for ./prog) and this process's id in
// decimal. Returns at once: 0 when it was started, -1 when it could not be
// (a failed fork or exec, reported through Plot_message).
int exec_updater(const char *updater, const char *key, const char *program);
// The installation directory passed to the updater for a program path.
void Ard_updater_directory(const char *program, char *directory /* 256 bytes */);
