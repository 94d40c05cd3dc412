// The limits of the program's own files, and their bounded reading.
#include "base/own_file.h"

#include "base/input_file.h"
#include "base/message.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kKiB = 1024, kMiB = 1024 * kKiB;

// Each limit is many times what a file of the kind holds when the program
// writes it (or a user edits it by hand), so that no real file meets it.
struct Limit {
    OwnFile kind;
    size_t bytes;
};
constexpr Limit kLimits[] = {
    {OwnFile::LastProject, 64 * kKiB},       // 63 characters
    {OwnFile::Preferences, 1 * kMiB},        // 79 lines of 512: 40 KB
    {OwnFile::Usage, 64 * kKiB},             // about 1 KB
    {OwnFile::LastDirectory, 64 * kKiB},     // 339 characters
    {OwnFile::SurfaceFormula, 64 * kKiB},    // 4095 characters kept
    {OwnFile::FormulaList, 64 * kKiB},       // 4095 characters kept
    {OwnFile::ColumnFilter, 1 * kMiB},       // rules typed by hand
    {OwnFile::CurveSettings, 1 * kMiB},      // 512 lines of 72: 37 KB
    {OwnFile::PlotIndex, 1 * kMiB},          // 100 lines of 560: 56 KB
    {OwnFile::PageSettings, 16 * kMiB},      // 50 * 36 cells of 420: 760 KB
    {OwnFile::PageAnnotations, 16 * kMiB},   // 50 * 64 texts typed by hand
    {OwnFile::PaperSize, 64 * kKiB},         // three numbers
    {OwnFile::ReadCommands, 16 * kMiB},      // 512 curves' read lines
};

}  // namespace

size_t Ard_own_file_limit(OwnFile kind)
{
    for (const Limit &l : kLimits)
        if (l.kind == kind)
            return l.bytes;
    return 64 * kKiB;
}

bool Ard_read_bounded(int fd, size_t limit, std::string &text)
{
    text.clear();
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit) {
        errno = EFBIG;
        return false;
    }
    // A file that grows while it is read stops one byte past the limit.
    text.reserve(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0));
    char buf[65536];
    for (;;) {
        const size_t room = limit + 1 - text.size();
        const ssize_t n = read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            text.clear();
            errno = err;
            return false;
        }
        if (n == 0)
            return true;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) {
            text.clear();
            text.shrink_to_fit();
            errno = EFBIG;
            return false;
        }
    }
}

bool Ard_read_own_file(const char *path, OwnFile kind, std::string &text)
{
    text.clear();
    const int fd = Ard_open_regular_fd(path);
    if (fd < 0)
        return false;
    const bool ok = Ard_read_bounded(fd, Ard_own_file_limit(kind), text);
    const int err = errno;
    close(fd);
    errno = err;
    return ok;
}

bool Ard_read_own_input(const char *path, OwnFile kind, std::string &text)
{
    if (Ard_read_own_file(path, kind, text))
        return true;
    const int err = errno;
    const std::string line = Ard_own_file_refusal(path, err);
    if (!line.empty()) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    errno = err;
    return false;
}

std::string Ard_too_large_text(const char *path)
{
    return "ERROR: Larger than such a file can be, not read: " + Ard_visible(path ? path : "");
}

std::string Ard_own_file_refusal(const char *path, int err)
{
    if (err == EINVAL)
        return Ard_not_regular_text(path);
    if (err == EFBIG)
        return Ard_too_large_text(path);
    return {};
}
