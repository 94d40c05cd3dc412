// Names of the files written at a user's request. Plot_test_file_name
// cleans what the user typed, expands a leading "~", gives it its extension
// and picks the first of the name and its numbered variants 01..99 that
// does not exist yet; Plot_reserve_file_name also creates that file
// exclusively, so an output never replaces an existing file, and hands it
// over held open: the writer writes through that descriptor and never opens
// the name again (another program that may write the folder can put a link
// or a FIFO under it meanwhile). Owns nothing beyond the call.
#include "print/ps_device.h"

#include "base/staged_file.h"
#include "base/sysutil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kWorkSize = 1024;   // the working buffer of one name

// The known extensions, removed once each and in this order.
constexpr const char *kStripped[] = {".ps", ".eps", ".com", ".tif", ".data"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Home directory of a user of the user database; empty name: the current
// user ($HOME first). False when there is no such user.
bool home_of(const std::string &user, std::string *home)
{
    if (user.empty()) {
        const char *env = std::getenv("HOME");
        if (env && *env) {
            *home = env;
            return true;
        }
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    const int rc = user.empty() ? getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found)
                                : getpwnam_r(user.c_str(), &entry, buf.data(), buf.size(), &found);
    if (rc != 0 || !found || !found->pw_dir)
        return false;
    *home = found->pw_dir;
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

bool tildeExpand(char *out, std::size_t size, const char *name)
{
    if (size == 0)
        return false;
    out[0] = '\0';
    const char *p = name ? name : "";
    while (is_blank(*p))
        ++p;
    std::string path = p;
    if (*p == '~') {
        const char *slash = std::strchr(p + 1, '/');
        const std::string user(p + 1, slash ? slash : p + std::strlen(p));
        std::string home;
        if (home_of(user, &home))
            path = home + (slash ? slash : "");
    }
    return Ard_strlcpy(out, path.c_str(), size) < size;
}

namespace {

// The first name among base+extension and base+"01".."99"+extension that
// `take` takes (true), copied into `name`: 1, or 0 with errno set. A
// refusal other than EEXIST ends the search (a folder that is missing or
// closed refuses every number alike) when `any_refusal_ends`.
template <class Take>
int first_free(const char *base, const char *extension, Take take, bool any_refusal_ends, char *name,
               size_t size)
{
    if (!extension)
        extension = "";
    const std::string stem = base ? base : "";
    if (stem.size() + 2 + std::strlen(extension) >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    for (int number = 0; number <= 99; ++number) {
        // base, then the number written "%2.2d" (none for the plain name),
        // then the extension
        std::string candidate = stem;
        if (number > 0) {
            candidate += char('0' + number / 10);
            candidate += char('0' + number % 10);
        }
        candidate += extension;
        if (take(candidate.c_str())) {
            std::memcpy(name, candidate.c_str(), candidate.size() + 1);
            return 1;
        }
        if (any_refusal_ends && errno != EEXIST)
            return 0;
    }
    errno = EEXIST;
    return 0;
}

}  // namespace

int Plot_first_free_name(const char *base, const char *extension, char *name, size_t size)
{
    return first_free(base, extension, [](const char *c) { return !taken(c); }, false, name, size);
}

int Plot_publish_file(const char *fresh, int held, char *name, size_t size)
{
    // path = stem + extension, as the name was chosen; the stem without
    // the two digits of a numbered variant.
    std::string stem = name;
    std::string extension;
    const size_t slash = stem.rfind('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    for (const char *ext : {".eps", ".ps"}) {
        const size_t n = std::strlen(ext);
        if (stem.size() > leaf + n && strcasecmp(stem.c_str() + stem.size() - n, ext) == 0) {
            extension = stem.substr(stem.size() - n);
            stem.erase(stem.size() - n);
            break;
        }
    }
    if (stem.size() >= leaf + 2 && std::isdigit(static_cast<unsigned char>(stem[stem.size() - 1])) &&
        std::isdigit(static_cast<unsigned char>(stem[stem.size() - 2])))
        stem.erase(stem.size() - 2);
    // The name chosen first, then the rule's order.
    if (Ard_rename_staged(held, fresh, name, false))
        return 1;
    if (errno != EEXIST)
        return 0;
    return first_free(stem.c_str(), extension.c_str(),
                      [fresh, held](const char *c) { return Ard_rename_staged(held, fresh, c, false); }, true,
                      name, size);
}

namespace {

// The base of an output name from what the user typed (`name`, a buffer
// of `size` bytes): no leading or trailing blanks, a leading "~"
// expanded, no known extension, no two trailing digits; into `base`
// (kWorkSize bytes), its length in `len`. False, with errno
// ENAMETOOLONG, when it or a numbered variant with `extension` would not
// fit the working buffer or the caller's.
bool output_base(const char *name, size_t size, const char *extension, char *base, size_t &len)
{
    const char *start = name;
    while (is_blank(*start))
        ++start;
    len = strnlen(start, size - size_t(start - name));
    errno = ENAMETOOLONG;   // the reason of the refusals before the search
    if (len >= kWorkSize)
        return false;
    std::memcpy(base, start, len);
    base[len] = '\0';
    if (base[0] == '~') {
        char typed[kWorkSize];
        std::memcpy(typed, base, len + 1);
        if (!tildeExpand(base, kWorkSize, typed))
            return false;
        len = std::strlen(base);
    }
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
    const size_t ext_len = std::strlen(extension);
    return len + 2 + ext_len < kWorkSize && len + 2 + ext_len < size;
}

// What a refusal leaves in the caller's buffer: base+extension.
void refused_name(char *name, const char *base, size_t len, const char *extension)
{
    std::memcpy(name, base, len);
    std::memcpy(name + len, extension, std::strlen(extension) + 1);
}

}  // namespace

int Plot_reserve_file_name(char *name, size_t size, const char *extension, std::optional<StagedFile> &file)
{
    file.reset();
    if (!name || size == 0)
        return 0;
    if (!extension)
        extension = "";
    char base[kWorkSize];
    size_t len = 0;
    if (!output_base(name, size, extension, base, len))
        return 0;
    file.emplace(std::string(base, len), extension, StagedFile::Numbered{});
    if (file->made()) {
        std::memcpy(name, file->name().c_str(), file->name().size() + 1);
        return 1;
    }
    const int err = errno;
    file.reset();
    refused_name(name, base, len, extension);
    errno = err;
    return 0;
}

int Plot_test_file_name(char *name, size_t size, const char *extension, int create)
{
    if (!name || size == 0)
        return 0;
    if (!extension)
        extension = "";
    if (create == 1) {
        std::optional<StagedFile> file;
        return Plot_reserve_file_name(name, size, extension, file) && file->keep();
    }
    char base[kWorkSize];
    size_t len = 0;
    if (!output_base(name, size, extension, base, len))
        return 0;
    if (Plot_first_free_name(base, extension, name, size)) {
        if (create != 2)
            return 1;
        // The folder is asked as a creation would ask it.
        const char *slash = std::strrchr(name, '/');
        const std::string folder = !slash ? "." : slash == name ? "/" : std::string(name, static_cast<size_t>(slash - name));
        // A name under a file that is no folder could not be made in it.
        struct stat st {};
        if (stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            errno = ENOTDIR;
        else if (access(folder.c_str(), W_OK | X_OK) == 0)
            return 1;
    }
    refused_name(name, base, len, extension);
    return 0;
}
