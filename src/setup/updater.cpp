// Writes the built-in updater out of its compressed pieces and starts it.
// The file is checked before it runs: every piece must inflate to its
// length and every write complete, the mode is set through the open
// descriptor and the file closed before the child starts; any failure
// removes the file and starts nothing. The child is started without a
// shell and is detached at once (a second fork, so no zombie is left); an
// exec failure comes back through a close-on-exec pipe and is reported.
#include "setup/updater.h"

#include "base/message.h"
#include "base/output_stream.h"
#include "base/pathutil.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kTemplate[] = "/tmp/updaterXXXXXX";

void report(const std::string &what)
{
    const std::string text = "Update Ardeno: " + what;
    Plot_message(text.c_str());
}

// The standard-error line of a failed system call.
void assertion_line(int line, int error)
{
    std::fprintf(stderr, "%s:%d: Assertion `ret != -1' failed (%s)\n", "updater", line, std::strerror(error));
}

}  // namespace

char *argv0;

int unziped_write_updater(int fd, const unsigned char *stream, unsigned long inflated, unsigned long compressed)
{
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[inflated ? inflated : 1]);
    uLongf length = inflated;
    if (uncompress(buffer.get(), &length, stream, compressed) != Z_OK || length != inflated)
        return 0;
    return Ard_write_whole(fd, reinterpret_cast<const char *>(buffer.get()), length) ? 1 : 0;
}

int write_updater(char *path)
{
    if (!path[0])
        std::memcpy(path, kTemplate, sizeof kTemplate);
    const int fd = mkstemp(path);
    if (fd < 0) {
        const int error = errno;
        assertion_line(__LINE__, error);
        report("cannot create " + Ard_visible(path) + ": " + std::strerror(error));
        return -1;
    }
    std::string failure;
    for (int k = 0; k < ard_updater_piece_count && failure.empty(); ++k) {
        const UpdaterPiece &p = ard_updater_pieces[k];
        errno = 0;
        if (!unziped_write_updater(fd, p.data, p.inflated, p.compressed))
            failure = errno ? std::strerror(errno) : "a piece does not inflate";
    }
    struct stat st{};
    if (failure.empty() && (fstat(fd, &st) != 0 || fchmod(fd, (st.st_mode & 07777) | S_IXUSR) != 0)) {
        failure = std::strerror(errno);
        assertion_line(__LINE__, errno);
    }
    if (close(fd) != 0 && failure.empty())
        failure = std::strerror(errno);
    if (failure.empty())
        return 0;
    unlink(path);
    report("cannot write " + Ard_visible(path) + ": " + failure);
    return -1;
}

void Ard_updater_directory(const char *program, char *directory)
{
    directory[0] = '\0';
    if (!program || !program[0])
        return;
    char path[DIRM_SIZE];
    dirm_dup(program, path);
    if (!std::strchr(path, '/'))
        dirm_full_from_path(path);
    dirm_rsplit(path, 1, directory, nullptr);
}

int exec_updater(const char *updater, const char *key, const char *program)
{
    char directory[DIRM_SIZE];
    Ard_updater_directory(program, directory);
    char pid[24];
    std::snprintf(pid, sizeof pid, "%u", static_cast<unsigned>(getpid()));
    char *const argv[] = {const_cast<char *>(updater), const_cast<char *>(key), directory, pid, nullptr};

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        report(std::string("cannot start the updater: ") + std::strerror(errno));
        return -1;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(channel[0]);
        close(channel[1]);
        report(std::string("cannot start the updater: fork: ") + std::strerror(error));
        return -1;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        close(channel[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(updater, argv);
            const int error = errno;
            static const char line[] = "Exec error\n";
            (void)!write(2, line, sizeof line - 1);
            (void)!write(channel[1], &error, sizeof error);
            _exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            (void)!write(channel[1], &error, sizeof error);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(channel[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(channel[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(channel[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        report(std::string("cannot start ") + updater + ": " + std::strerror(error));
        return -1;
    }
    return 0;
}

int run_updater(const char *key, const char *program)
{
    char path[DIRM_SIZE] = "";
    if (write_updater(path) != 0)
        return -1;
    if (exec_updater(path, key, program) != 0) {
        unlink(path);
        return -1;
    }
    return 0;
}

void Plot_UpdateArdeno() { run_updater("ARDENO", argv0 ? argv0 : ""); }
