// Linked into every fuzz target: what the program learns of the world
// beyond its input is the same on every run and every machine.
//
// libFuzzer keeps the values the target compares (numbers, and the strings
// given to strcmp, memcmp and the like) and writes them into later inputs,
// and it keeps an input for the counts of the branches it takes. A value
// that changes with the run, compared or measured anywhere, thus changes
// which inputs a fixed run tries and keeps. Here:
//   - the process number is a constant (it names temporary files, and the
//     program compares it with the owner of a temporary);
//   - the clock stands at one moment, read in UTC (the PostScript header
//     and the signature line write the date);
//   - the host is "fuzzhost" and the user "fuzz" (the PostScript header
//     names both, and their lengths would differ from machine to machine);
//   - the temporary names of mkstemp, mkostemp(s), mkstemps and mkdtemp
//     are counted, not drawn at random (the library draws them from the
//     clock): the n-th name asked for is the same on every run. A name
//     already taken is passed over like any other, so a run that makes
//     them in a folder of its own (scripts/fuzz_fixed_run.sh gives it one
//     as TMPDIR) gets the same names every time.
// The program calls these functions from its own code, which this file's
// definitions take the place of at link time; the C library's own calls
// are not affected.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr pid_t kProcess = 4242;
constexpr time_t kNow = 946684800;  // 2000-01-01 00:00:00 UTC
constexpr char kHost[] = "fuzzhost";
char g_user[] = "fuzz";  // a passwd entry holds char *, not const

// Read in UTC whatever the machine's zone (set before main, before any
// call of localtime).
[[maybe_unused]] const bool utc = setenv("TZ", "UTC0", 1) == 0;

unsigned long g_names = 0;

// The six X's of the template, before its last suffix_len characters; null
// (errno EINVAL) when there are none.
char *six_x(char *templ, int suffix_len)
{
    const size_t len = std::strlen(templ);
    if (suffix_len < 0 || len < 6 + static_cast<size_t>(suffix_len)) {
        errno = EINVAL;
        return nullptr;
    }
    char *x = templ + len - suffix_len - 6;
    if (std::memcmp(x, "XXXXXX", 6) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    return x;
}

// Writes the next name of the run over the six characters at x.
void next_name(char *x)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned long n = g_names++;
    for (int i = 5; i >= 0; --i) {
        x[i] = digits[n % 36];
        n /= 36;
    }
}

// Tries names until make succeeds or fails for another cause than a name
// taken (as many tries as the library makes).
template <class Make> auto make_named(char *templ, int suffix_len, Make make) -> decltype(make())
{
    char *x = six_x(templ, suffix_len);
    if (!x)
        return decltype(make())(-1);
    for (int tries = 0; tries < 238328; ++tries) {
        next_name(x);
        const auto made = make();
        if (made != decltype(make())(-1) || errno != EEXIST)
            return made;
    }
    errno = EEXIST;
    return decltype(make())(-1);
}

int make_file(char *templ, int suffix_len, int flags)
{
    return make_named(templ, suffix_len,
                      [&] { return open(templ, (flags & ~O_ACCMODE) | O_RDWR | O_CREAT | O_EXCL, 0600); });
}

}  // namespace

extern "C" {

pid_t getpid() noexcept { return kProcess; }

time_t time(time_t *t) noexcept
{
    if (t)
        *t = kNow;
    return kNow;
}

int gethostname(char *name, size_t len) noexcept
{
    if (len < sizeof kHost) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(name, kHost, sizeof kHost);
    return 0;
}

struct passwd *getpwuid(uid_t uid)
{
    static char none[] = "", home[] = "/nonexistent", shell[] = "/bin/sh";
    static struct passwd entry;
    entry = {g_user, none, uid, getgid(), none, home, shell};
    return &entry;
}

int mkstemp(char *templ) { return make_file(templ, 0, 0); }
int mkostemp(char *templ, int flags) { return make_file(templ, 0, flags); }
int mkstemps(char *templ, int suffix_len) { return make_file(templ, suffix_len, 0); }
int mkostemps(char *templ, int suffix_len, int flags) { return make_file(templ, suffix_len, flags); }

char *mkdtemp(char *templ) noexcept
{
    const int made = make_named(templ, 0, [&] { return mkdir(templ, 0700); });
    return made == 0 ? templ : nullptr;
}

}  // extern "C"
