// System utilities: locale, login name, file size, pointer-button tests and
// bounded string copies.
#include "base/sysutil.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

void INIT_LOCALES()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

const struct passwd *(*Ard_password_entry)(uid_t uid) = [](uid_t uid) -> const struct passwd * {
    return getpwuid(uid);
};

const char *GETLOGIN()
{
    const struct passwd *pw = Ard_password_entry(getuid());
    return pw ? pw->pw_name : nullptr;
}

int64_t FSTAT(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int ISRIGHTHANDBUTTON(unsigned int s)
{
    return s != 0 && (s == 1024 || (s != 256 && s != 512 && s != 768 && s > 500)) ? 1 : 0;
}

int ISLEFTHANDBUTTON(unsigned int s)
{
    return s != 0 && (s == 256 || (s != 512 && s != 1024 && s < 500)) ? 1 : 0;
}

int ISNOTLEFTNOTRIGHT(unsigned int s) { return s != 256 && s != 1024 ? 1 : 0; }

size_t Ard_strlcpy(char *dst, const char *src, size_t size)
{
    if (!src)
        src = "";
    size_t len = std::strlen(src);
    if (size == 0 || !dst)
        return len;
    size_t n = len < size - 1 ? len : size - 1;
    std::memmove(dst, src, n);
    dst[n] = 0;
    return len;
}

size_t Ard_strlcat(char *dst, const char *src, size_t size)
{
    size_t used = dst ? strnlen(dst, size) : 0;
    if (used == size)
        return size + std::strlen(src ? src : "");
    return used + Ard_strlcpy(dst + used, src, size - used);
}

char *Ard_strdup(const char *src)
{
    if (!src)
        return nullptr;
    size_t n = std::strlen(src) + 1;
    char *p = static_cast<char *>(std::malloc(n));
    if (p)
        std::memcpy(p, src, n);
    return p;
}

void Plot_flitLF(char *text, size_t size)
{
    if (size == 0 || !text)
        return;
    std::string s;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            s += "\\n";
        else
            s += *p;
    }
    size_t n = s.size() < size ? s.size() : size - 1;
    // Never cut an escape in half.
    if (n < s.size() && n > 0 && s[n - 1] == '\\' && s[n] == 'n')
        --n;
    std::memcpy(text, s.data(), n);
    text[n] = 0;
}

int Plot_clearerror(char *text)
{
    if (!text)
        return 0;
    const size_t n = std::strlen(text);
    if (n <= 5 || strcasecmp(text + n - 5, "ERROR") != 0)
        return 0;
    text[n - 5] = 0;
    return 1;
}
