// Names of the files written at a user's request. Plot_test_file_name
// cleans what the user typed, gives it its extension and picks the first
// of the name and its numbered variants 01..99 that does not exist yet;
// in create mode it also creates that file exclusively, so an output never
// replaces an existing file. Owns nothing beyond the call.
#include "print/ps_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kWorkSize = 1024;   // the working buffer of one name

// The known extensions, removed once each and in this order.
constexpr const char *kStripped[] = {".ps", ".eps", ".com", ".tif", ".data"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Creates `path` exclusively (mode 0666 before the file mask); true when
// this call created it.
bool create_new(const char *path)
{
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// True when something (a file, a directory, even a dangling link) already
// has this name, so that exclusive creation would refuse it.
bool taken(const char *path)
{
    struct stat st;
    return ::lstat(path, &st) == 0;
}

}  // namespace

int Plot_first_free_name(const char *base, const char *extension, int create, char *name, size_t size)
{
    if (!extension)
        extension = "";
    const std::string stem = base ? base : "";
    if (stem.size() + 2 + std::strlen(extension) >= size)
        return 0;
    for (int number = 0; number <= 99; ++number) {
        // base, then the number written "%2.2d" (none for the plain name),
        // then the extension
        std::string candidate = stem;
        if (number > 0) {
            candidate += char('0' + number / 10);
            candidate += char('0' + number % 10);
        }
        candidate += extension;
        bool usable = create ? create_new(candidate.c_str()) : !taken(candidate.c_str());
        if (usable) {
            std::memcpy(name, candidate.c_str(), candidate.size() + 1);
            return 1;
        }
    }
    return 0;
}

int Plot_test_file_name(char *name, size_t size, const char *extension, int create)
{
    if (!name || size == 0)
        return 0;
    if (!extension)
        extension = "";

    // The base: no leading or trailing blanks, no known extension, no two
    // trailing digits.
    const char *start = name;
    while (is_blank(*start))
        ++start;
    size_t len = strnlen(start, size - size_t(start - name));
    if (len >= kWorkSize)
        return 0;
    char base[kWorkSize];
    std::memcpy(base, start, len);
    base[len] = '\0';
    while (len > 1 && is_blank(base[len - 1]))
        base[--len] = '\0';
    for (const char *ext : kStripped) {
        size_t n = std::strlen(ext);
        if (len > n && strcasecmp(base + len - n, ext) == 0) {
            len -= n;
            base[len] = '\0';
        }
    }
    if (len >= 2 && base[len - 1] >= '0' && base[len - 1] <= '9' && base[len - 2] >= '0' &&
        base[len - 2] <= '9') {
        len -= 2;
        base[len] = '\0';
    }

    // Every candidate must fit the working buffer and the caller's buffer.
    size_t ext_len = std::strlen(extension);
    if (len + 2 + ext_len >= kWorkSize || len + 2 + ext_len >= size)
        return 0;

    if (Plot_first_free_name(base, extension, create, name, size))
        return 1;
    std::memcpy(name, base, len);
    std::memcpy(name + len, extension, ext_len + 1);
    return 0;
}
