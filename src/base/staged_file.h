// A fresh file made beside the name it is to take once its content is
// complete: the saves in place (replace_file.h) and the PostScript
// documents of printing. The fresh file's name is trusted no further than
// it still names the file the program made: another program that may
// write the folder can rename its own file onto that name. So the program
// acts on the name only after comparing the file under it (lstat) with the
// file it holds open (fstat):
// - an interrupt, a termination or a hang-up (signal_cleanup.h) while a
//   fresh file is staged removes the name only while it names the file
//   made, compared with the device and inode kept in a fixed record (lstat
//   and unlink are safe in a signal handler);
// - a fresh file not published is removed when the object goes, by the
//   process that made it only and while its name still names it;
// - the file takes its final name only while the fresh name names it.
//   Between that look and the publication another program can still put
//   its own file under the fresh name, or remove it; whatever it does
//   there, the final name keeps its old file or gets the file made, never
//   the other program's, and never goes: a name nothing has is given by a
//   link made from the descriptor held (/proc/self/fd), which no name can
//   stand in for; a file is replaced by exchanging the two names
//   (renameat2 RENAME_EXCHANGE) and looking at what came under the final
//   name, exchanged back when it is not the file made. A file found in
//   place of the fresh one is left where its owner put it, and the failure
//   is ARD_STAGED_TAKEN (ENOENT when the fresh name was removed).
// - where the file system cannot exchange two names (NFS, some FUSE
//   ones), the old file keeps a second name made by link
//   ("ardeno-XXXXXX.keep") through a plain rename and the look after it,
//   and comes back under its name in one rename when another file came
//   through; where it cannot link either, a plain rename and the look
//   after it are all that is left, and an old file replaced by another
//   program's in that window of a few system calls is lost. Without /proc
//   or hard links, a free name is taken by a rename looked at after it,
//   what came through it moved back.
#pragma once

#include <sys/types.h>

#include <cerrno>

#include <string>

// The errno of a fresh or reserved file found replaced by another file.
// No rename within one folder fails with it otherwise; Ard_error_text says
// what it means here.
constexpr int ARD_STAGED_TAKEN = EXDEV;

// The system's text for err, or for ARD_STAGED_TAKEN what happened.
const char *Ard_error_text(int err);

class StagedFile {
  public:
    // Makes the fresh file (mode 0600, closed on exec) in the folder of
    // `path`, under a short name of its own ("ardeno-XXXXXX.part", so it
    // fits whatever the length of path's last part), and enters it in the
    // record of the signal cleanup. made() is false, with errno set, when it could not be made
    // or the record is full.
    explicit StagedFile(const std::string &path);
    // A scratch file that takes no name (a decompression's copy): made from
    // the mkstemps pattern `pattern`, whose "XXXXXX" is followed by
    // `suffix` more characters, and otherwise as above.
    StagedFile(std::string pattern, int suffix);
    // A temporary of the program's own naming: `base` + `extension`, else
    // the first of base + "01" ... "99" + extension that can be made
    // exclusively (mode 0666 less the file mask), otherwise as above.
    struct Numbered {};
    StagedFile(const std::string &base, const char *extension, Numbered);
    // A fresh file not published is removed, when it is still the one made.
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool made() const { return held_ >= 0; }
    const std::string &name() const { return name_; }
    // The descriptor to write through, the object's until taken. The
    // object keeps a descriptor of its own for its checks either way.
    int fd() const { return fd_; }
    // Gives the writing descriptor away (to a stream that closes it).
    int take_fd();
    // Closes the writing descriptor; false with errno set on failure.
    bool close();
    // The file held open, for Ard_rename_staged.
    int held() const { return held_; }
    // Whether the fresh name still names the file made.
    bool intact() const;
    // Whether fd is open on the file made (a reader that opened it by its
    // name reads what the program wrote).
    bool holds(int fd) const;
    // Gives the file the name `to` (replacing a file there when `replace`,
    // else only a name nothing has: errno EEXIST). False with errno set.
    bool publish(const std::string &to, bool replace);
    // Marks the file published elsewhere (its fresh name is gone).
    void published();
    // For a file made under the name it keeps (a Numbered one: an output
    // reserved by exclusive creation, written through fd()): closes the
    // writing descriptor and leaves the file under its name, when that
    // name still names it. False with errno set otherwise, the file then
    // removed with the object (ARD_STAGED_TAKEN: another file has the name
    // by now, and stays as it is).
    bool keep();

  private:
    template <class Create>
    void make(Create create);
    void forget();
    std::string name_;
    int fd_ = -1, held_ = -1, slot_ = -1;
    pid_t owner_ = 0;
};

// Renames `from`, the name of the file open at `held`, to `to` (over a
// file there when `replace`, else never over one: errno EEXIST), as the
// rules above say. False with errno set: ARD_STAGED_TAKEN when `from` no
// longer names the file held, or another file came through in its place
// (then put back under `from`); ENOENT when `from` was removed meanwhile.
bool Ard_rename_staged(int held, const char *from, const char *to, bool replace);

// The descriptor held on this process's fresh file named `name` (exactly
// as made), -1 when none: a writer given that name writes through it
// rather than opening the name again.
int Ard_staged_descriptor(const char *name);

// Removes this process's fresh files that are still under their names, as
// the signal cleanup does; safe in a signal handler (a handler of its own
// that ends the process without the cleanup calls it).
void Ard_remove_staged_files();

// Called with the name of each fresh file once it is made and before its
// content is written: for a tool that watches what the program leaves in
// a folder. Null: none.
using Ard_staged_observer = void (*)(const char *fresh);
void Ard_watch_staged_files(Ard_staged_observer observer);

// Called by Ard_rename_staged once it has found `fresh` to name the file
// held and before it gives that file the name `to`: for a tool that acts
// as another program would in that window. Null: none.
using Ard_publication_observer = void (*)(const char *fresh, const char *to);
void Ard_watch_staged_publication(Ard_publication_observer observer);
