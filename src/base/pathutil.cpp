// Path utilities on DIRM_SIZE buffers.
#include "base/pathutil.h"

#include "base/sysutil.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

char *dirm_dup(const char *source, char *destination)
{
    Ard_strlcpy(destination, source, DIRM_SIZE);
    return destination;
}

// The lengths are added before dir is touched, so a refusal leaves it whole. The total leaves out
// the closing NUL: 250 characters, a slash and a 4-character name make 255 and fit, a 5-character
// name makes 256 and is refused.
int dirm_cat_file(char *dir, const char *file)
{
    size_t len = std::strlen(dir);
    bool slash = len > 0 && dir[len - 1] != '/';
    size_t total = len + (slash ? 1 : 0) + std::strlen(file ? file : "");
    if (total >= static_cast<size_t>(DIRM_SIZE))
        return -1;
    if (slash)
        dir[len++] = '/';
    Ard_strlcpy(dir + len, file, DIRM_SIZE - len);
    return 0;
}

int dirm_parent(char *path)
{
    size_t len = std::strlen(path);
    char *last = std::strrchr(path, '/');
    if (!last) {
        path[0] = 0;
        return -1;
    }
    *last = 0;
    // len is the length before the cut: "/a" becomes empty yet gives 0, "/" becomes empty and
    // gives -1.
    return len < 2 ? -1 : 0;
}

int dirm_rsplit(const char *path, int n, char *head, char *tail)
{
    size_t len = std::strlen(path);
    if (len == 0 || n < 1)
        return 0;
    int found = 0;
    size_t i = len;
    while (i-- > 0) {
        if (path[i] != '/')
            continue;
        if (++found == n) {
            if (head) {
                size_t h = i < static_cast<size_t>(DIRM_SIZE) ? i : DIRM_SIZE - 1;
                // head may be path itself: the NUL falls no later than the slash, so the tail
                // behind it is still intact.
                std::memmove(head, path, h);
                head[h] = 0;
            }
            if (tail)
                Ard_strlcpy(tail, path + i + 1, DIRM_SIZE);
            return n;
        }
    }
    if (head)
        head[0] = 0;
    if (tail)
        Ard_strlcpy(tail, path, DIRM_SIZE);
    // "a/b" with n = 2 has one slash and also returns 2, with an empty head.
    return found + 1;
}

char *dirm_full_from_path(char *name)
{
    if (std::strchr(name, '/'))
        return name;
    const char *path = std::getenv("PATH");
    if (!path)
        return nullptr;
    char wanted[DIRM_SIZE];
    dirm_dup(name, wanted);
    const char *p = path;
    for (;;) {
        const char *end = std::strchr(p, ':');
        // An empty entry, as in "/bin::/usr/bin", gives an empty dir, so the bare name is tried in
        // the current directory.
        std::string dir = end ? std::string(p, end) : std::string(p);
        char candidate[DIRM_SIZE];
        struct stat st;
        // A longer entry is skipped, since its cut copy would name another folder.
        if (dir.size() < static_cast<size_t>(DIRM_SIZE)) {
            dirm_dup(dir.c_str(), candidate);
            // lstat asks only whether the entry exists: a folder, a dangling link or a file
            // without execute permission matches too.
            if (dirm_cat_file(candidate, wanted) == 0 && lstat(candidate, &st) == 0) {
                dirm_dup(candidate, name);
                return name;
            }
        }
        if (!end)
            return nullptr;
        p = end + 1;
    }
}
