// Replacing a file whole or not at all (see replace_file.h).
#include "base/replace_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

bool Ard_replace_file(const std::string &path, mode_t new_mode, const std::function<bool(int fd)> &fill)
{
    std::string target = path;
    struct stat st;
    bool existed = lstat(path.c_str(), &st) == 0;
    if (existed && S_ISLNK(st.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
        if (real)
            target = real.get();
        existed = stat(target.c_str(), &st) == 0;
    }
    const mode_t mode = existed ? st.st_mode & 07777 : new_mode;

    std::string tmp = target + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode) == 0 && fill(fd) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        errno = err;
    }
    return ok;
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
