// Compressed input and this process's temporary file.
//
// Suffix rules (any case, each only when the name is longer than the
// suffix's own letters): ".z" runs uncompress and falls back to gzip, ".gz"
// gzip, ".bz2" bzip2, ".zip" gzip on the archive (a zip holding one
// gzip-compatible member). Each decompressor is started with posix_spawnp
// and an argument vector; the compressed file is opened here and handed over
// as standard input, the temporary file as standard output.
#include "read/compress.h"

#include "base/globals.h"
#include "base/message.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Owner of the temporary file: removes it when replaced and when the
// process that made it ends (a forked child never removes it).
struct TempFile {
    char path[4096] = {0};
    pid_t owner = 0;

    void set(const std::string &p)
    {
        std::snprintf(path, sizeof path, "%s", p.c_str());
        owner = getpid();
    }
    void remove()
    {
        if (path[0] && owner == getpid()) unlink(path);
        path[0] = 0;
    }
    ~TempFile() { remove(); }
};

// Constant-initialised, so a crash handler can always read its name.
TempFile g_temp;

TempFile &temp_file() { return g_temp; }

bool ends_with(const char *path, size_t len, const char *suffix)
{
    size_t n = std::strlen(suffix);
    return len > n && strcasecmp(path + len - n, suffix) == 0;
}

// Runs argv with standard input from input and standard output into outFd
// (emptied first); standard error is silenced. True when it exits with 0.
bool run_decompressor(const char *const argv[], const char *input, int outFd)
{
    int in = open(input, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    if (ftruncate(outFd, 0) != 0 || lseek(outFd, 0, SEEK_SET) != 0) {
        close(in);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in);
    if (rc != 0) return false;
    int status = 0;
    pid_t w;
    do {
        w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    return w == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    std::string tmpl = std::string(Ard_tmp_dir()) + "/ARDENO" + std::to_string(getpid()) + ".XXXXXX";
    int fd = mkstemp(tmpl.data());  // mode 0600
    if (fd < 0) {
        std::printf("Impossible d'ouvrir le fichier temporaire:%s\n", tmpl.c_str());
        std::fflush(stdout);
        return -1;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    t.set(tmpl);
    *name = tmpl;
    return fd;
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

    std::string source = path;
    std::string temp;
    int fd = make_temp(&temp);
    bool ok = false;
    if (fd >= 0) {
        static const char *const uncompress[] = {"uncompress", "-c", nullptr};
        static const char *const gzip[] = {"gzip", "-dfc", nullptr};
        static const char *const bzip2[] = {"bzip2", "-dfc", nullptr};
        // A zip archive is read as one gzip stream; without -f, gzip refuses
        // anything else instead of copying it through.
        static const char *const gzipZip[] = {"gzip", "-dc", nullptr};
        switch (kind) {
        case kZ: ok = run_decompressor(uncompress, source.c_str(), fd) || run_decompressor(gzip, source.c_str(), fd); break;
        case kGz: ok = run_decompressor(gzip, source.c_str(), fd); break;
        case kBz2: ok = run_decompressor(bzip2, source.c_str(), fd); break;
        case kZip: ok = run_decompressor(gzipZip, source.c_str(), fd); break;
        case kNone: break;
        }
        close(fd);
        if (ok && temp.size() >= pathSize) ok = false;
    }
    if (!ok) {
        temp_file().remove();
        std::string msg = "Could not decompress " + source;
        Plot_message(msg.c_str());
        return -1;
    }
    copy_bounded(path, pathSize, temp.c_str());
    return 1;
}
