// Fresh files staged beside the name they are to take (see staged_file.h).
#include "base/staged_file.h"

#include "base/signal_cleanup.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

// The fresh files, for the signal handler: a slot in use names a fresh file
// with its device and inode. Constant-initialised, and filled before it is
// marked in use, so that the handler can always read it.
struct StagedSlot {
    char name[4096 + 32];  // the folder of the target and a short name
    dev_t dev;
    ino_t ino;
    pid_t owner;
    int held;
    volatile sig_atomic_t in_use;
};
StagedSlot g_slots[8];

Ard_staged_observer g_observer = nullptr;
Ard_publication_observer g_publication_observer = nullptr;

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `path` names the file open at fd.
bool names_held(const char *path, int fd)
{
    struct stat named, held;
    return lstat(path, &named) == 0 && fstat(fd, &held) == 0 && same_file(named, held);
}

// An interrupt, a termination or a hang-up while a file is staged removes
// the fresh file, when its name still names it; a file another program put
// there stays. The name the file was to take is nobody's yet, or another's.
void remove_staged_on_signal()
{
    for (StagedSlot &s : g_slots) {
        struct stat st;
        if (s.in_use && s.owner == getpid() && lstat(s.name, &st) == 0 && st.st_dev == s.dev &&
            st.st_ino == s.ino)
            unlink(s.name);
    }
}

// Holds the signals that end the process at once while the object lives,
// so that the handler finds a slot whole or not at all and a fresh file is
// made and entered together.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&ending, sig);
        pthread_sigmask(SIG_BLOCK, &ending, &saved_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

  private:
    sigset_t saved_;
};

// Whether the system refused a kind of rename or link the file system
// does not have (as opposed to a failure of this one).
bool not_supported(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

// A rename that never replaces a file: where the file system has none, a
// second name made by link (which never replaces either).
bool rename_no_replace(const char *from, const char *to, bool &linked)
{
    linked = false;
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (!not_supported(errno))
        return false;
    if (link(from, to) != 0)
        return false;
    linked = true;
    return true;
}

// The file held gets the free name `to` by a link made from the
// descriptor, which no name in the folder can stand in for; its fresh
// name then goes, while it still names it. 0 done, else the errno (EEXIST:
// `to` has a file, ARD_STAGED_TAKEN: another file took the fresh name);
// -1 when the system cannot link from a descriptor (no /proc, no hard
// links on the file system).
int link_held(int held, const char *from, const char *to)
{
    char own[40];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", held);
    if (linkat(AT_FDCWD, own, AT_FDCWD, to, AT_SYMLINK_FOLLOW) != 0) {
        const int err = errno;
        struct stat st;
        if (err == EPERM || err == EMLINK || err == EXDEV || not_supported(err) ||
            (err == ENOENT && lstat(own, &st) != 0))
            return -1;
        // A file whose last name is gone cannot take one again: another
        // file came under the fresh name, or the name was removed.
        if (err == ENOENT && fstat(held, &st) == 0 && st.st_nlink == 0)
            return lstat(from, &st) == 0 ? ARD_STAGED_TAKEN : ENOENT;
        return err;
    }
    if (names_held(from, held))
        unlink(from);
    return 0;
}

// The publication without replacing: by a link from the descriptor, else
// by a rename looked at after it (moved back when what came through is
// not the file held).
bool publish_free_name(int held, const char *from, const char *to)
{
    const int linked_held = link_held(held, from, to);
    if (linked_held >= 0) {
        errno = linked_held;
        return linked_held == 0;
    }
    bool linked = false;
    if (!rename_no_replace(from, to, linked))
        return false;
    if (!names_held(to, held)) {
        // Something came in between: it goes back where its owner put it,
        // and nothing of it stays under the name.
        if (linked || renameat2(AT_FDCWD, to, AT_FDCWD, from, RENAME_NOREPLACE) != 0)
            unlink(to);
        errno = ARD_STAGED_TAKEN;
        return false;
    }
    // A second name made by link: the fresh one goes, when it is still ours.
    if (linked && names_held(from, held))
        unlink(from);
    return true;
}

// A second name for the file at `to`, free and hard to guess, beside it
// ("ardeno-XXXXXX.keep"); empty when none can be made.
std::string keep_by_link(const char *to)
{
    const std::string_view target(to);
    const size_t cut = target.rfind('/');
    const std::string folder(cut == std::string_view::npos ? std::string_view() : target.substr(0, cut + 1));
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getentropy(random, sizeof random) != 0)
            return {};
        std::string name = folder + "ardeno-";
        for (unsigned char r : random)
            name += kLetters[r % (sizeof kLetters - 1)];
        name += ".keep";
        if (link(to, name.c_str()) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Removes `path` when it names the file described by `st`.
void unlink_if(const char *path, const struct stat &st)
{
    struct stat now;
    if (lstat(path, &now) == 0 && same_file(now, st))
        unlink(path);
}

// The publication over the file at `to` (described by `old`) where the
// file system cannot exchange two names: the old file keeps a second name
// until the new one is seen in place, and comes back when another file
// came through the rename (that one goes back under the fresh name).
// Where no second name can be made either (a file system without hard
// links), only the plain rename and the look after it are left.
bool publish_over_keeping(int held, const char *from, const char *to, const struct stat &old)
{
    const std::string keep = keep_by_link(to);
    if (std::rename(from, to) != 0) {
        const int err = errno;
        if (!keep.empty())
            unlink_if(keep.c_str(), old);
        errno = err;
        return false;
    }
    if (names_held(to, held)) {
        if (!keep.empty())
            unlink_if(keep.c_str(), old);
        return true;
    }
    if (keep.empty()) {
        renameat2(AT_FDCWD, to, AT_FDCWD, from, RENAME_NOREPLACE);
    } else {
        // The other file back under the fresh name where it can be (else
        // it goes with the rename that follows), and the old one back in
        // place in one rename.
        link(to, from);
        std::rename(keep.c_str(), to);
    }
    errno = ARD_STAGED_TAKEN;
    return false;
}

// The publication over a file: the two names exchanged, so that `to`
// always names a file, and the file that came under `to` looked at; one
// that is not the file held is exchanged back, and the old file, now under
// the fresh name, goes once the new one is in place. 1 done, 0 failed
// (errno set), -1 the file system cannot exchange names.
int publish_over(int held, const char *from, const char *to, const struct stat &old)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0)
        return not_supported(errno) ? -1 : 0;
    if (!names_held(to, held)) {
        renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
        errno = ARD_STAGED_TAKEN;
        return 0;
    }
    unlink_if(from, old);
    return 1;
}

}  // namespace

const char *Ard_error_text(int err)
{
    if (err == ARD_STAGED_TAKEN)
        return "the file it made was replaced by another program's file";
    return std::strerror(err);
}

bool Ard_rename_staged(int held, const char *from, const char *to, bool replace)
{
    if (!names_held(from, held)) {
        errno = ARD_STAGED_TAKEN;
        return false;
    }
    if (g_publication_observer)
        g_publication_observer(from, to);
    // An ending signal waits until the names are settled.
    const EndingSignalsHeld ending;
    struct stat old;
    if (!replace || lstat(to, &old) != 0) {
        if (replace && errno != ENOENT)
            return false;
        if (publish_free_name(held, from, to))
            return true;
        if (!replace || errno != EEXIST)
            return false;
        // A file came under `to` meanwhile: it is replaced as any would be.
        if (lstat(to, &old) != 0)
            return false;
    }
    if (S_ISDIR(old.st_mode)) {
        errno = EISDIR;   // as a rename of a file over a folder says
        return false;
    }
    const int over = publish_over(held, from, to, old);
    if (over >= 0)
        return over == 1;
    return publish_over_keeping(held, from, to, old);
}

StagedFile::StagedFile(const std::string &path)
    // The folder of path, if any (npos + 1 is 0), and a short name.
    : StagedFile(path.substr(0, path.rfind('/') + 1) + "ardeno-XXXXXX.part", 5)
{
}

StagedFile::StagedFile(std::string pattern, int suffix)
{
    make([&pattern, suffix](std::string &fresh) {
        fresh = pattern;
        return mkostemps(fresh.data(), suffix, O_CLOEXEC);   // mode 0600
    });
}

StagedFile::StagedFile(const std::string &base, const char *extension, Numbered)
{
    make([&base, extension](std::string &fresh) {
        for (int i = 0; i <= 99; ++i) {
            char number[4] = "";
            if (i > 0)
                std::snprintf(number, sizeof number, "%2.2d", i);
            fresh = base + number + extension;
            const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    });
}

template <class Create>
void StagedFile::make(Create create)
{
    Ard_clean_up_on_signal(remove_staged_on_signal);
    {
        const EndingSignalsHeld held;
        StagedSlot *slot = nullptr;
        for (StagedSlot &s : g_slots)
            if (!s.in_use && !slot)
                slot = &s;
        if (!slot) {
            errno = EMFILE;
            return;
        }
        std::string fresh;
        const int fd = create(fresh);
        if (fd < 0)
            return;
        struct stat st;
        const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (kept < 0 || fresh.size() >= sizeof slot->name || fstat(fd, &st) != 0) {
            const int err = kept < 0 || fresh.size() < sizeof slot->name ? errno : ENAMETOOLONG;
            unlink(fresh.c_str());
            ::close(fd);
            if (kept >= 0)
                ::close(kept);
            errno = err;
            return;
        }
        std::memcpy(slot->name, fresh.c_str(), fresh.size() + 1);
        slot->dev = st.st_dev;
        slot->ino = st.st_ino;
        slot->owner = getpid();
        slot->held = kept;
        std::atomic_signal_fence(std::memory_order_release);
        slot->in_use = 1;
        slot_ = static_cast<int>(slot - g_slots);
        name_ = std::move(fresh);
        fd_ = fd;
        held_ = kept;
        owner_ = slot->owner;
    }
    if (g_observer)
        g_observer(name_.c_str());
}

StagedFile::~StagedFile()
{
    const int err = errno;
    // A forked child leaves the file to the process that made it.
    if (slot_ >= 0 && owner_ == getpid() && names_held(name_.c_str(), held_))
        unlink(name_.c_str());
    forget();
    if (fd_ >= 0)
        ::close(fd_);
    if (held_ >= 0)
        ::close(held_);
    errno = err;
}

int StagedFile::take_fd()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool StagedFile::close()
{
    const int fd = take_fd();
    return fd < 0 || ::close(fd) == 0;
}

bool StagedFile::publish(const std::string &to, bool replace)
{
    if (!made()) {
        errno = EBADF;
        return false;
    }
    if (!Ard_rename_staged(held_, name_.c_str(), to.c_str(), replace))
        return false;
    published();
    return true;
}

void StagedFile::published() { forget(); }

bool StagedFile::keep()
{
    if (!made()) {
        errno = EBADF;
        return false;
    }
    if (!close())
        return false;
    if (!intact()) {
        errno = ARD_STAGED_TAKEN;
        return false;
    }
    published();
    return true;
}

bool StagedFile::intact() const { return made() && names_held(name_.c_str(), held_); }

bool StagedFile::holds(int fd) const
{
    struct stat a, b;
    return made() && fstat(fd, &a) == 0 && fstat(held_, &b) == 0 && same_file(a, b);
}

void Ard_remove_staged_files() { remove_staged_on_signal(); }

int Ard_staged_descriptor(const char *name)
{
    if (!name)
        return -1;
    for (const StagedSlot &s : g_slots)
        if (s.in_use && s.owner == getpid() && std::strcmp(s.name, name) == 0)
            return s.held;
    return -1;
}

void StagedFile::forget()
{
    if (slot_ >= 0)
        g_slots[slot_].in_use = 0;
    slot_ = -1;
}

void Ard_watch_staged_files(Ard_staged_observer observer) { g_observer = observer; }

void Ard_watch_staged_publication(Ard_publication_observer observer) { g_publication_observer = observer; }
