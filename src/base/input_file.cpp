// Regular-file opening of user-given names: open with O_NONBLOCK, fstat and
// fstatfs the descriptor, then clear O_NONBLOCK for ordinary blocking reads.
#include "base/input_file.h"

#include "base/message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose files the kernel makes up as they are read: a file
// there says it holds nothing (or a page) and may give without end
// (/proc/self/pagemap gives some 256 GB), so it is not data to read.
bool kernel_made(int fd)
{
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return false;
    constexpr unsigned long kConfigFs = 0x62656570, kFuseCtl = 0x65735543;
    switch (static_cast<unsigned long>(fs.f_type) & 0xffffffffUL) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case kConfigFs:
    case kFuseCtl:
        return true;
    default:
        return false;
    }
}

}  // namespace

int Ard_open_regular_fd(const char *path) { return Ard_open_regular_fd_with(path, O_RDONLY); }

int Ard_open_regular_fd_with(const char *path, int flags, mode_t mode)
{
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // A directory may refuse the open itself, and a socket (or a device
        // without its driver) does with ENXIO; neither is a file.
        if (errno == EISDIR || errno == ENXIO) errno = EINVAL;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || kernel_made(fd)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    const int now = fcntl(fd, F_GETFL);
    if (now != -1) fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
    return fd;
}

std::string Ard_not_regular_text(const char *path)
{
    return "ERROR: Not a regular file: " + Ard_visible(path ? path : "");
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

std::string Ard_cannot_open_text(const char *path, int err)
{
    if (err == EINVAL) return Ard_not_regular_text(path);
    return "ERROR: Cannot open " + Ard_visible(path ? path : "") + ": " + std::strerror(err);
}

namespace {

void say_cannot_open(const char *path)
{
    const int err = errno;
    std::printf("%s\n", Ard_cannot_open_text(path, err).c_str());
    std::fflush(stdout);
    errno = err;
}

}  // namespace

bool Ard_check_named(const char *path)
{
    const int fd = Ard_open_regular_fd(path);
    if (fd < 0) {
        say_cannot_open(path);
        return false;
    }
    close(fd);
    return true;
}

File Ard_open_named(const char *path)
{
    File f = Ard_open_regular(path);
    if (!f) say_cannot_open(path);
    return f;
}

bool Ard_any_argument_opens(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const int fd = argv[i] ? Ard_open_regular_fd(argv[i]) : -1;
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

TextStart Ard_skip_byte_order_mark(std::FILE *stream)
{
    // Up to four bytes are looked at; what is not taken goes back, last
    // first. glibc puts back a byte just taken from the stream's buffer by
    // moving the read pointer, and keeps any other in a buffer of its own.
    int got[4];
    int n = 0;
    auto next = [&] { return got[n++] = std::getc(stream); };
    auto put_back = [&] {
        while (n > 0)
            if (got[--n] != EOF) std::ungetc(got[n], stream);
    };
    for (;;) {
        n = 0;
        const int first = next();
        if (first == 0xEF) {
            if (next() == 0xBB && next() == 0xBF)
                continue;
        } else if (first == 0xFF) {
            if (next() == 0xFE)
                return next() == 0 && next() == 0 ? TextStart::Utf32 : TextStart::Utf16;
        } else if (first == 0xFE) {
            if (next() == 0xFF)
                return TextStart::Utf16;
        } else if (first == 0) {
            if (next() == 0 && next() == 0xFE && next() == 0xFF)
                return TextStart::Utf32;
        }
        put_back();
        return TextStart::Text;
    }
}

std::string Ard_wide_text_refusal(const char *path, TextStart start)
{
    if (start == TextStart::Text) return {};
    return "ERROR: " + Ard_visible(path ? path : "") + " is written in " +
           (start == TextStart::Utf16 ? "UTF-16" : "UTF-32") + ": save it as UTF-8 or plain text";
}
