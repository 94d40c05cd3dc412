// Regular-file opening of user-given names: open with O_NONBLOCK, fstat the
// descriptor, then clear O_NONBLOCK for ordinary blocking reads.
#include "base/input_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int Ard_open_regular_fd(const char *path)
{
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A directory may refuse the open itself; it is still not a file.
        if (errno == EISDIR) errno = EINVAL;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string Ard_not_regular_text(const char *path)
{
    return std::string("ERROR: Not a regular file: ") + (path ? path : "");
}

void Ard_not_regular_file(const char *path)
{
    std::printf("%s\n", Ard_not_regular_text(path).c_str());
    std::fflush(stdout);
    errno = EINVAL;
}

int Ard_open_input_fd(const char *path)
{
    const int fd = Ard_open_regular_fd(path);
    if (fd < 0 && errno == EINVAL) Ard_not_regular_file(path);
    return fd;
}

File Ard_open_regular(const char *path)
{
    const int fd = Ard_open_regular_fd(path);
    if (fd < 0) return File();
    std::FILE *f = fdopen(fd, "rb");
    if (!f) {
        const int saved = errno == EINVAL ? EIO : errno;
        close(fd);
        errno = saved;
    }
    return File(f);
}

File Ard_open_input(const char *path)
{
    File f = Ard_open_regular(path);
    if (!f && errno == EINVAL) Ard_not_regular_file(path);
    return f;
}
