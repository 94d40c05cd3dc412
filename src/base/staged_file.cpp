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

// A rename that never replaces a file: where the file system has none, a
// second name made by link (which never replaces either).
bool rename_no_replace(const char *from, const char *to, bool &linked)
{
    linked = false;
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (link(from, to) != 0)
        return false;
    linked = true;
    return true;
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
    bool linked = false;
    if (replace ? std::rename(from, to) != 0 : !rename_no_replace(from, to, linked))
        return false;
    if (!names_held(to, held)) {
        // Something came in between: it goes back where its owner put it,
        // and nothing of it stays under the name.
        if (!linked)
            renameat2(AT_FDCWD, to, AT_FDCWD, from, RENAME_NOREPLACE);
        else
            unlink(to);
        errno = ARD_STAGED_TAKEN;
        return false;
    }
    // A second name made by link: the fresh one goes, when it is still ours.
    if (linked && names_held(from, held))
        unlink(from);
    return true;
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
