// Compressed input, this process's temporary file, and the opening of data
// files by name.
//
// Suffix rules (any case, each only when the name is longer than the
// suffix's own letters): ".z" runs uncompress and falls back to gzip, ".gz"
// gzip, ".bz2" bzip2, ".zip" gzip on the archive (a zip holding one
// gzip-compatible member). Each decompressor is started with posix_spawnp
// and an argument vector; the compressed file is opened here and handed over
// as standard input, and its standard output is a pipe that this process
// copies into the temporary file as far as readers ask (the Feed below).
#include "read/compress.h"

#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/signal_cleanup.h"
#include "base/staged_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The running decompressor, for the signal handler.
volatile sig_atomic_t g_child = 0;

// The decompressor behind the temporary file. Its output reaches the file
// only as readers ask for it, so a reader that stops early (a row limit)
// leaves the rest undecompressed; the decompressor then stops. A reader
// that needs more later starts it again and passes over what the file
// holds already.
struct Feed {
    std::vector<const char *> argv;  // the decompressor; empty: no feed
    std::string source;              // the compressed file, for messages
    pid_t pid = 0;                   // running decompressor, 0 when none
    int pipe = -1;                   // its standard output
    long long produced = 0;          // bytes it has given since it started
    int out = -1;                    // the temporary file, for writing
    long long size = 0;              // bytes in the temporary file
    bool complete = true;            // the file holds all there is
    bool failed = false;             // the decompressor reported a failure
    bool quiet = false;              // failures are the caller's to report
    unsigned generation = 0;         // which temporary file it fills
};
Feed g_feed;

// Owner of the temporary file, a StagedFile (staged_file.h): its name is
// trusted no further than it names the file made, since a program that may
// write the temporary directory can rename its own file onto it. The file
// is removed, while its name still names it, when replaced, when the
// process that made it ends (a forked child never removes it) and by an
// interrupt, a termination or a hang-up.
struct TempFile {
    char path[4096] = {0};
    pid_t owner = 0;
    std::optional<StagedFile> file;

    void remove();
    // Whether fd, opened by the name of the temporary file, is open on it.
    bool read_through(const char *name, int fd) const
    {
        return !file || !path[0] || std::strcmp(name, path) != 0 || file->holds(fd);
    }
    ~TempFile() { remove(); }
};

// Constant-initialised, so a signal handler can always read its owner.
TempFile g_temp;

void stop_child(Feed &f)
{
    if (f.pipe >= 0) {
        close(f.pipe);
        f.pipe = -1;
    }
    if (f.pid > 0) {
        kill(f.pid, SIGTERM);
        int status;
        while (waitpid(f.pid, &status, 0) < 0 && errno == EINTR) {
        }
        f.pid = 0;
        g_child = 0;
    }
}

// Ends the feed: the file keeps what it holds.
void finish(Feed &f)
{
    stop_child(f);
    if (f.out >= 0) {
        close(f.out);
        f.out = -1;
    }
    f.complete = true;
}

void TempFile::remove()
{
    // The decompressor and the file belong to the process that made them.
    const bool mine = owner == getpid();
    if (mine) finish(g_feed);
    const unsigned generation = g_feed.generation;
    g_feed = Feed{};
    g_feed.generation = generation + 1;
    file.reset();   // removes the file when it is still this process's
    path[0] = 0;
}

TempFile &temp_file() { return g_temp; }

bool ends_with(const char *path, size_t len, const char *suffix)
{
    size_t n = std::strlen(suffix);
    return len > n && strcasecmp(path + len - n, suffix) == 0;
}

bool copy_bounded(char *dst, size_t size, const char *src)
{
    if (!dst || size == 0) return false;
    size_t n = std::strlen(src);
    if (n >= size) {
        std::memcpy(dst, src, size - 1);
        dst[size - 1] = 0;
        return false;
    }
    std::memcpy(dst, src, n + 1);
    return true;
}

// ---- Signals --------------------------------------------------------------

// An interrupt, a termination or a hang-up while the temporary file exists
// stops the decompressor, before the signal ends the process (the
// StagedFile's own cleanup removes the file). Only what is safe in a
// handler is done here.
void clean_up_on_signal()
{
    if (g_temp.owner == getpid() && g_child > 0) kill(static_cast<pid_t>(g_child), SIGKILL);
}

// ---- The feed -------------------------------------------------------------

// Starts the decompressor on the source with its output into a pipe.
bool start_child(Feed &f)
{
    int in = Ard_open_regular_fd(f.source.c_str());
    if (in < 0) return false;
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) {
        close(in);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<const char *> argv = f.argv;
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in);
    close(p[1]);
    if (rc != 0) {
        close(p[0]);
        return false;
    }
    f.pid = pid;
    g_child = pid;
    f.pipe = p[0];
    f.produced = 0;
    return true;
}

// Reaps the decompressor after the end of its output.
void reap(Feed &f)
{
    close(f.pipe);
    f.pipe = -1;
    int status = 0;
    pid_t w;
    do {
        w = waitpid(f.pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    f.pid = 0;
    g_child = 0;
    f.failed = !(w > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void report_failure(const Feed &f)
{
    if (f.quiet) return;
    std::string msg = "Could not decompress " + Ard_visible(f.source);
    Plot_message(msg.c_str());
}

// Adds the next piece of output to the temporary file: the number of bytes
// added, 0 when there is no more (the feed is then complete). A failure of
// the decompressor found here is reported.
long long grow(Feed &f)
{
    if (f.complete) return 0;
    char buf[1 << 16];
    if (f.pid == 0) {
        // Started again: what the file holds already is passed over.
        if (!start_child(f)) {
            f.failed = true;
            report_failure(f);
            finish(f);
            return 0;
        }
        while (f.produced < f.size) {
            ssize_t n = read(f.pipe, buf, static_cast<size_t>(std::min<long long>(sizeof buf, f.size - f.produced)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            f.produced += n;
        }
    }
    for (;;) {
        if (f.size >= ARD_MAX_DECOMPRESSED) {
            char msg[160];
            std::snprintf(msg, sizeof msg, "%.100s: only the first %lld MB of the decompressed data are read",
                          Ard_visible(f.source).c_str(), ARD_MAX_DECOMPRESSED >> 20);
            Plot_message(msg);
            finish(f);
            return 0;
        }
        const size_t room = static_cast<size_t>(std::min<long long>(sizeof buf, ARD_MAX_DECOMPRESSED - f.size));
        ssize_t n = f.pipe >= 0 ? read(f.pipe, buf, room) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (f.pipe >= 0) reap(f);
            if (f.failed) report_failure(f);
            finish(f);
            return 0;
        }
        f.produced += n;
        for (ssize_t done = 0; done < n;) {
            ssize_t k = pwrite(f.out, buf + done, static_cast<size_t>(n - done), static_cast<off_t>(f.size));
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                Plot_message("Could not write the temporary file of a decompression");
                f.failed = true;
                finish(f);
                return 0;
            }
            done += k;
            f.size += k;
        }
        return n;
    }
}

// The feed's first part: at most `first` bytes, or all of the output when
// it is shorter (the decompressor's result is then known).
void grow_to(Feed &f, long long first)
{
    while (!f.complete && f.size < first)
        if (grow(f) == 0) break;
}

// Reading end of a stream over the temporary file: at the end of what the
// file holds, the feed adds more.
struct TempReader {
    int fd;
    unsigned generation;  // of the temporary file it reads
};

ssize_t temp_read(void *cookie, char *buf, size_t n)
{
    auto *r = static_cast<TempReader *>(cookie);
    for (;;) {
        ssize_t got = read(r->fd, buf, n);
        if (got < 0 && errno == EINTR) continue;
        if (got != 0) return got;
        if (r->generation != g_feed.generation || grow(g_feed) == 0) return 0;
    }
}

int temp_close(void *cookie)
{
    auto *r = static_cast<TempReader *>(cookie);
    // The reader has what it wants: the decompressor stops (it is started
    // again if a later reader wants more).
    if (r->generation == g_feed.generation) stop_child(g_feed);
    close(r->fd);
    delete r;
    return 0;
}

bool is_pending_temp(const char *path)
{
    return !g_feed.complete && g_temp.path[0] && std::strcmp(path, g_temp.path) == 0;
}

// ---- .Z streams -------------------------------------------------------------

// A .Z (LZW) stream has no length and no check value; a cut one still
// decompresses without complaint. The cut shows when the stream does not
// end where a code ends: more than the padding of the last byte is left,
// or the padding bits are not zero. The code widths are followed as a
// decoder follows them (9 bits up to the header's maximum, each width
// change and each clear code passing to the end of a group of 8 codes).
// A cut that falls exactly between codes cannot be seen.
bool lzw_stream_cut(int fd)
{
    unsigned char head[3];
    if (pread(fd, head, 3, 0) != 3 || head[0] != 0x1f || head[1] != 0x9d) return false;
    const int maxbits = head[2] & 0x1f;
    const bool block = (head[2] & 0x80) != 0;
    if (maxbits < 9 || maxbits > 16) return true;
    struct stat st;
    if (fstat(fd, &st) != 0) return true;
    const long long total = (static_cast<long long>(st.st_size) - 3) * 8;
    const long long maxmax = 1LL << maxbits;

    std::vector<unsigned char> buf(1 << 16);
    long long bufStart = -1;  // byte offset of buf[0] within the codes
    long long bufLen = 0;
    auto byte_at = [&](long long i) -> int {
        if (i < bufStart || i >= bufStart + bufLen) {
            bufStart = i;
            ssize_t n = pread(fd, buf.data(), buf.size(), static_cast<off_t>(3 + i));
            bufLen = n > 0 ? n : 0;
            if (bufLen == 0) return 0;
        }
        return buf[static_cast<size_t>(i - bufStart)];
    };
    auto bits_at = [&](long long pos, int n) {
        long v = 0;
        for (int got = 0; got < n;) {
            const long long q = pos + got;
            const int shift = static_cast<int>(q & 7);
            const int take = std::min(8 - shift, n - got);
            v |= static_cast<long>((byte_at(q >> 3) >> shift) & ((1 << take) - 1)) << got;
            got += take;
        }
        return v;
    };

    long long pos = 0, segment = 0, lastEnd = 0;
    int n = 9;
    long long maxcode = 511, freeEnt = block ? 257 : 256;
    bool first = true;
    auto to_group_end = [&]() {
        const long long g = 8LL * n, r = (pos - segment) % g;
        if (r) pos += g - r;
        segment = pos;
    };
    for (;;) {
        if (freeEnt > maxcode) {
            to_group_end();
            ++n;
            maxcode = n == maxbits ? maxmax : (1LL << n) - 1;
            continue;
        }
        if (pos + n > total) break;
        const long code = bits_at(pos, n);
        pos += n;
        lastEnd = pos;
        if (first) {
            if (code >= 256) return true;
            first = false;
            continue;
        }
        if (code == 256 && block) {
            freeEnt = 256;
            to_group_end();
            n = 9;
            maxcode = 511;
            continue;
        }
        if (code > freeEnt) return true;
        if (freeEnt < maxmax) ++freeEnt;
    }
    const long long left = total - lastEnd;
    return left >= 8 || (left > 0 && bits_at(lastEnd, static_cast<int>(left)) != 0);
}

}  // namespace

const char *Ard_tmp_dir()
{
    if (dirTmp[0]) return dirTmp;
    const char *env = std::getenv("TMPDIR");
    if (env && env[0]) return env;
    return "/tmp";
}

namespace {

// Makes the new temporary file; returns its open descriptor or -1.
int make_temp(std::string *name)
{
    TempFile &t = temp_file();
    t.remove();
    Ard_clean_up_on_signal(clean_up_on_signal);
    const std::string pattern = std::string(Ard_tmp_dir()) + "/ARDENO" + std::to_string(getpid()) + ".XXXXXX";
    t.file.emplace(pattern, 0);   // mode 0600, closed on exec
    if (!t.file->made()) {
        t.file.reset();
        std::printf("Impossible d'ouvrir le fichier temporaire:%s\n", Ard_visible(pattern).c_str());
        std::fflush(stdout);
        return -1;
    }
    std::snprintf(t.path, sizeof t.path, "%s", t.file->name().c_str());
    t.owner = getpid();
    *name = t.file->name();
    return t.file->take_fd();
}

// Starts the feed of a new temporary file (taking over fd) and takes its
// first part. False when the decompressor cannot start or fails within that
// part; that failure is the caller's to report.
bool start_feed(int fd, const std::string &source, std::initializer_list<const char *> argv)
{
    Feed &f = g_feed;
    finish(f);
    f.argv.assign(argv);
    f.source = source;
    f.out = fd;
    f.size = 0;
    f.complete = false;
    f.failed = false;
    f.quiet = true;
    if (fd < 0 || ftruncate(fd, 0) != 0 || !start_child(f)) {
        f.failed = true;
        finish(f);
    }
    grow_to(f, ARD_DECOMPRESS_FIRST);
    f.quiet = false;
    return !f.failed;
}

}  // namespace

int Ard_creat_tmp(char *name, size_t nameSize)
{
    std::string made;
    int fd = make_temp(&made);
    if (fd < 0) return 0;
    close(fd);
    if (!copy_bounded(name, nameSize, made.c_str())) {
        temp_file().remove();
        return 0;
    }
    return 1;
}

void Ard_remove_tmp() { temp_file().remove(); }

const char *Ard_tmp_name()
{
    const TempFile &t = temp_file();
    return t.path[0] ? t.path : nullptr;
}

int Ard_file_read_Z(char *path, size_t pathSize, char *given, size_t givenSize)
{
    copy_bounded(given, givenSize, path);
    size_t len = std::strlen(path);
    if (len <= 2) return 0;

    enum { kNone, kZ, kGz, kBz2, kZip } kind = kNone;
    if (ends_with(path, len, ".z"))
        kind = kZ;
    else if (ends_with(path, len, ".gz"))
        kind = kGz;
    else if (ends_with(path, len, ".bz2"))
        kind = kBz2;
    else if (ends_with(path, len, ".zip"))
        kind = kZip;
    if (kind == kNone) return 0;

    const std::string source = path;
    // Only a regular file is decompressed: a device or a FIFO could give
    // output without end, or none.
    int in = Ard_open_regular_fd(source.c_str());
    const bool regular = in >= 0 || errno != EINVAL;
    const bool cut = in >= 0 && kind == kZ && lzw_stream_cut(in);
    if (in >= 0) close(in);
    std::string temp;
    int fd = in >= 0 && !cut ? make_temp(&temp) : -1;
    bool ok = false, replaced = false;
    if (fd >= 0) {
        // Each attempt writes the temporary file from its start.
        // The file made is written, never what its name may name by now.
        auto attempt = [&](std::initializer_list<const char *> argv) {
            int out = fd >= 0 ? fd : fcntl(temp_file().file->held(), F_DUPFD_CLOEXEC, 0);
            fd = -1;
            return start_feed(out, source, argv);
        };
        // A zip archive is read as one gzip stream; without -f, gzip refuses
        // anything else instead of copying it through.
        switch (kind) {
        case kZ: ok = attempt({"uncompress", "-c"}) || attempt({"gzip", "-dfc"}); break;
        case kGz: ok = attempt({"gzip", "-dfc"}); break;
        case kBz2: ok = attempt({"bzip2", "-dfc"}); break;
        case kZip: ok = attempt({"gzip", "-dc"}); break;
        case kNone: break;
        }
        if (ok && temp.size() >= pathSize) ok = false;
        // Readers open it by its name: that name must still be the file's.
        replaced = ok && !temp_file().file->intact();
        ok = ok && !replaced;
    }
    if (!ok) {
        temp_file().remove();
        std::string msg = "Could not decompress " + Ard_visible(source);
        if (!regular) msg += " (not a regular file)";
        if (replaced) msg += std::string(" (") + Ard_error_text(ARD_STAGED_TAKEN) + ")";
        Plot_message(msg.c_str());
        return -1;
    }
    copy_bounded(path, pathSize, temp.c_str());
    return 1;
}

namespace {

// A descriptor of the regular file at path, or -1 with errno set
// (ARD_STAGED_TAKEN: the name of the temporary file names another file).
int open_data_fd(const char *path)
{
    const int fd = Ard_open_regular_fd(path);
    if (fd >= 0 && !temp_file().read_through(path, fd)) {
        close(fd);
        errno = ARD_STAGED_TAKEN;
        return -1;
    }
    return fd;
}

}  // namespace

const char *Ard_data_name(const char *path)
{
    const TempFile &t = temp_file();
    if (path && t.path[0] && !g_feed.source.empty() && std::strcmp(path, t.path) == 0) return g_feed.source.c_str();
    return path;
}

int Ard_tmp_complete()
{
    grow_to(g_feed, ARD_MAX_DECOMPRESSED);
    return g_feed.failed ? 0 : 1;
}

std::FILE *Ard_open_data(const char *path)
{
    if (!path) {
        errno = ENOENT;
        return nullptr;
    }
    int fd = open_data_fd(path);
    if (fd < 0) return nullptr;
    if (!is_pending_temp(path)) {
        std::FILE *f = fdopen(fd, "r");
        if (!f) close(fd);
        return f;
    }
    auto *r = new TempReader{fd, g_feed.generation};
    cookie_io_functions_t io{};
    io.read = temp_read;
    io.close = temp_close;
    std::FILE *f = fopencookie(r, "r", io);
    if (!f) {
        close(fd);
        delete r;
    }
    return f;
}

int Ard_open_data_fd(const char *path)
{
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    if (is_pending_temp(path)) Ard_tmp_complete();
    return open_data_fd(path);
}

long long Ard_data_bytes(std::FILE *stream)
{
    struct stat st;
    const int fd = stream ? fileno(stream) : -1;
    if (fd >= 0 && fstat(fd, &st) == 0) return static_cast<long long>(st.st_size);
    return ARD_MAX_DECOMPRESSED;
}

DataFileKind Ard_data_file_kind(const char *path)
{
    const int fd = Ard_open_regular_fd(path);
    if (fd >= 0) {
        close(fd);
        return DataFileKind::Regular;
    }
    return errno == EINVAL ? DataFileKind::Other : DataFileKind::Missing;
}
