// Replacing a file whole or not at all (see replace_file.h).
#include "base/replace_file.h"

#include "base/message.h"
#include "base/output_stream.h"
#include "base/staged_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The file a save through `path` lands in: the links in front of it are
// followed one by one, also the last one when it names a file not made yet,
// so that the save creates that file and the links stay. False, with errno
// ELOOP, for links without end.
bool final_target(const std::string &path, std::string &target, struct stat &st, bool &existed)
{
    target = path;
    for (int hops = 0;; ++hops) {
        existed = lstat(target.c_str(), &st) == 0;
        if (!existed || !S_ISLNK(st.st_mode))
            return true;
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        std::string text(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
        const ssize_t n = readlink(target.c_str(), text.data(), text.size());
        if (n < 0)
            return false;
        text.resize(static_cast<size_t>(n));
        const size_t slash = target.rfind('/');
        if (text.empty() || text[0] == '/' || slash == std::string::npos)
            target = text;
        else
            target = target.substr(0, slash + 1) + text;
    }
}

// Opens path with flags and O_NONBLOCK, so that a FIFO nobody reads fails
// at once (ENXIO), then takes O_NONBLOCK off again. -1 with errno set.
int open_without_waiting(const char *path, int flags, mode_t mode = 0)
{
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    const int now = fcntl(fd, F_GETFL);
    if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Writes through fill into the character device or FIFO at target, which
// stays what it is. A FIFO that nobody reads fails at once (ENXIO) instead
// of waiting for a reader; once open, the writes wait as a pipe's do.
bool write_in_place(const std::string &target, const std::function<bool(int fd)> &fill)
{
    const int fd = open_without_waiting(target.c_str(), O_WRONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        // Changed since it was looked at: left alone.
        ok = false;
        errno = ENOTSUP;
    }
    if (ok) {
        HeldPipeSignal held;
        ok = fill(fd);
    }
    const int err = errno;
    if (close(fd) != 0 && ok)
        return false;
    errno = err;
    return ok;
}

// How a save reaches the file at path: refused (errno set), written in
// place (a character device or a FIFO), or through a fresh file (a
// regular file, or none yet); the file at the end of the links and what
// lstat said of it.
enum class SaveRoad { Refused, InPlace, Fresh };
struct SaveTarget {
    SaveRoad road = SaveRoad::Refused;
    std::string path;
    struct stat st {};
    bool existed = false;
};
SaveTarget save_target(const std::string &path)
{
    SaveTarget t;
    if (!final_target(path, t.path, t.st, t.existed))
        return t;
    if (!t.existed || S_ISREG(t.st.st_mode))
        t.road = SaveRoad::Fresh;
    else if (S_ISCHR(t.st.st_mode) || S_ISFIFO(t.st.st_mode))
        t.road = SaveRoad::InPlace;
    else
        errno = S_ISDIR(t.st.st_mode) ? EISDIR : ENOTSUP;
    return t;
}

}  // namespace

bool Ard_replace_file(const std::string &path, mode_t new_mode, const std::function<bool(int fd)> &fill)
{
    const SaveTarget target = save_target(path);
    if (target.road == SaveRoad::Refused)
        return false;
    if (target.road == SaveRoad::InPlace)
        return write_in_place(target.path, fill);
    const mode_t mode = target.existed ? target.st.st_mode & 07777 : new_mode;

    bool ok = false;
    int err = 0;
    {
        StagedFile fresh(target.path);
        if (!fresh.made())
            return false;
        ok = fchmod(fresh.fd(), mode) == 0 && fill(fresh.fd()) && fsync(fresh.fd()) == 0;
        err = errno;
        if (!fresh.close() && ok) {
            ok = false;
            err = errno;
        }
        if (ok && !fresh.publish(target.path, true)) {
            ok = false;
            err = errno;
        }
    }
    errno = err;
    return ok;
}

bool Ard_can_replace_file(const std::string &path)
{
    const SaveTarget target = save_target(path);
    if (target.road == SaveRoad::Refused)
        return false;
    if (target.road == SaveRoad::InPlace) {
        if (!S_ISFIFO(target.st.st_mode))
            return true;
        // Nobody reads it: ENXIO at once, as its save would.
        const int fd = open_without_waiting(target.path.c_str(), O_WRONLY | O_NOFOLLOW);
        if (fd < 0)
            return false;
        close(fd);
        return true;
    }
    // The fresh file is made in the target's folder and renamed there.
    const size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.path.substr(0, slash + 1);
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool Ard_replace_file(const std::string &path, mode_t new_mode, const void *data, std::size_t size)
{
    return Ard_replace_file(path, new_mode, [data, size](int fd) {
        const char *p = static_cast<const char *>(data);
        std::size_t left = size;
        while (left > 0) {
            const ssize_t n = write(fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    });
}

std::string Ard_save_failed_text(const std::string &path, int err)
{
    return "Unable to save " + Ard_visible(path) + ": " + Ard_error_text(err);
}

std::string Ard_write_failed_text(const std::string &path, int err)
{
    return "Unable to write: " + Ard_visible(path) + " (" + Ard_error_text(err) + ")";
}

int Ard_open_output_fd(const char *path, int flags)
{
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    return open_without_waiting(path, O_WRONLY | O_CREAT | flags, 0666);
}

File Ard_open_output(const char *path, bool append)
{
    const int fd = Ard_open_output_fd(path, append ? O_APPEND : O_TRUNC);
    if (fd < 0)
        return File();
    std::FILE *f = fdopen(fd, append ? "a" : "w");
    if (!f) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return File(f);
}
