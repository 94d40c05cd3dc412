// Child processes, temporary directories and file helpers for tests.
#include "test_paths.h"
#include "support/process.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace ardeno_test {

namespace {

// Where execvp would find the program on the search path `path`: itself
// when its name holds a slash; otherwise the first executable regular file
// of that name in the path's folders (an empty entry is the current
// folder), or "" when there is none.
std::string find_on_path(const std::string &name, const char *path)
{
    if (name.find('/') != std::string::npos)
        return name;
    const std::string folders = path ? path : "/bin:/usr/bin";
    for (size_t at = 0; at <= folders.size();) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end == at ? "." : folders.substr(at, end - at);
        const std::string candidate = folder + "/" + name;
        struct stat st{};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return "";
}

}  // namespace

// The program is started with posix_spawn, which shares the test's memory
// with the child until the exec (a fork would copy the page tables of the
// test process, a gigabyte of address space under the sanitizers, for
// every program started). The child takes no lock another thread may
// hold (the allocator's, the environment's): the arguments, the
// environment and the program's path are laid out here, and the child
// only moves descriptors, changes folder and starts the program. Status
// 126 tells that the folder could not be entered, 127 that the program
// could not be started.
RunResult run(const std::vector<std::string> &argv, const RunOptions &opt)
{
    RunResult r;
    std::vector<std::string> env;
    const char *search_path = nullptr;
    for (char **e = environ; e && *e; ++e) {
        const std::string entry = *e;
        if (!opt.env.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto &[k, v] : opt.env)
        if (!v.empty())
            env.push_back(k + "=" + v);
    std::vector<char *> envp, args;
    for (std::string &e : env) {
        envp.push_back(e.data());
        if (e.compare(0, 5, "PATH=") == 0)
            search_path = e.c_str() + 5;
    }
    envp.push_back(nullptr);
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // The program is looked up on the PATH it is given.
    const std::string program = argv.empty() ? "" : find_on_path(argv[0], search_path);
    // The folder is opened here (as chdir needs, for searching only), so
    // that a folder that cannot be entered tells apart from a program
    // that cannot be started; the child enters it through the descriptor.
    int folder = -1;
    if (!opt.cwd.empty()) {
        folder = open(opt.cwd.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || faccessat(folder, ".", X_OK, 0) != 0) {
            if (folder >= 0)
                close(folder);
            r.status = 126;
            return r;
        }
    }
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (folder >= 0)
        posix_spawn_file_actions_addfchdir_np(&actions, folder);
    pid_t pid = -1;
    int spawned = program.empty() ? ENOENT
                                  : posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data());
    if (spawned == ENOEXEC) {
        // A script without a "#!" line, which execvp hands to the shell.
        std::vector<char *> shell{const_cast<char *>("/bin/sh"), const_cast<char *>(program.c_str())};
        shell.insert(shell.end(), args.begin() + 1, args.end());
        spawned = posix_spawn(&pid, shell[0], &actions, nullptr, shell.data(), envp.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    if (folder >= 0)
        close(folder);
    if (spawned != 0) {
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        r.status = 127;
        return r;
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);

    size_t written = 0;
    int infd = in[1];
    if (opt.input.empty()) {
        close(infd);
        infd = -1;
    }
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    if (infd >= 0)
        fcntl(infd, F_SETFL, O_NONBLOCK);

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool out_open = true, err_open = true;
    bool killed = false;
    char buf[65536];
    while (out_open || err_open) {
        pollfd fds[3];
        int n = 0;
        int io = -1, ie = -1, ii = -1;
        if (out_open) { io = n; fds[n++] = {out[0], POLLIN, 0}; }
        if (err_open) { ie = n; fds[n++] = {err[0], POLLIN, 0}; }
        if (infd >= 0) { ii = n; fds[n++] = {infd, POLLOUT, 0}; }
        // Wakes on output, room for input or the time-out, nothing else.
        int wait_ms = -1;
        if (!killed) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long left = (start.tv_sec + opt.timeout_seconds + 1 - now.tv_sec) * 1000L -
                              (now.tv_nsec - start.tv_nsec) / 1000000L;
            wait_ms = static_cast<int>(std::max(0L, left));
        }
        poll(fds, n, wait_ms);
        if (io >= 0 && fds[io].revents) {
            ssize_t k = read(out[0], buf, sizeof buf);
            if (k > 0) r.out.append(buf, k);
            else if (k == 0 || errno != EAGAIN) out_open = false;
        }
        if (ie >= 0 && fds[ie].revents) {
            ssize_t k = read(err[0], buf, sizeof buf);
            if (k > 0) r.err.append(buf, k);
            else if (k == 0 || errno != EAGAIN) err_open = false;
        }
        if (ii >= 0 && fds[ii].revents) {
            ssize_t k = write(infd, opt.input.data() + written, opt.input.size() - written);
            if (k > 0) written += k;
            if (k < 0 && errno != EAGAIN) written = opt.input.size();
            if (written >= opt.input.size()) {
                close(infd);
                infd = -1;
            }
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (!killed && now.tv_sec - start.tv_sec > opt.timeout_seconds) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    if (infd >= 0)
        close(infd);
    close(out[0]);
    close(err[0]);
    int st = 0;
    rusage usage{};
    while (wait4(pid, &st, 0, &usage) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.max_rss_kb = usage.ru_maxrss;
    r.timed_out = killed;
    return r;
}

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/ardeno-test-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ProcessState process_state(int pid)
{
    ProcessState p;
    p.pid = pid;
    // The command's name, in parentheses, may hold blanks and parentheses:
    // the fields after it are counted from its last closing one.
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos || std::sscanf(stat.c_str() + paren + 1, " %c %d", &p.state, &p.parent) != 2)
        p.state = 0;
    return p;
}

std::vector<ProcessState> children_of(int parent)
{
    std::vector<ProcessState> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const int pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0)
            continue;
        const ProcessState p = process_state(pid);
        if (p.state != 0 && p.parent == parent)
            children.push_back(p);
    }
    return children;
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &data)
{
    std::ofstream f(path, std::ios::binary);
    f << data;
}

bool WorkingDirectory::enter(const std::string &dir)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return false;
    previous_ = cwd;
    return chdir(dir.c_str()) == 0;
}

bool WorkingDirectory::leave()
{
    if (previous_.empty())
        return true;
    const bool ok = chdir(previous_.c_str()) == 0;
    previous_.clear();
    return ok;
}

std::string write_script(const std::string &path, const std::string &body)
{
    write_file(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

bool write_content(const std::string &path, FileContent content)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string text;
    if (content == FileContent::Garbage1MB) {
        unsigned x = 2026;
        text.resize(1000000);
        for (char &c : text) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
    } else if (content == FileContent::MillionLines) {
        text.reserve(2000000);
        for (int i = 0; i < 1000000; ++i)
            text += "1\n";
    }
    const bool written = content == FileContent::Sparse2GB
                             ? ftruncate(fd, off_t{2} << 30) == 0
                             : write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && written;
}

const char *content_name(FileContent content)
{
    switch (content) {
    case FileContent::Sparse2GB: return "Sparse2GB";
    case FileContent::Garbage1MB: return "Garbage1MB";
    case FileContent::MillionLines: return "MillionLines";
    }
    return "Other";
}

long own_peak_kb()
{
    const std::string status = read_file("/proc/self/status");
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

void reset_own_peak()
{
    // 5 resets the peak to the resident size.
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

bool make_null_device(const std::string &path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

std::string program_path() { return ARDENO_PROGRAM; }
std::string server_path() { return ARDENO_OB_PROGRAM; }
std::string source_path(const std::string &relative) { return std::string(ARDENO_SOURCE_DIR) + "/" + relative; }

std::string stacks_of(const std::vector<int> &pids)
{
    std::vector<std::string> argv{"bash", source_path("scripts/stacks.sh")};
    for (int pid : pids)
        if (pid > 0)
            argv.push_back(std::to_string(pid));
    const RunResult r = run(argv);
    return r.out + r.err;
}

bool wait_for_file(const std::string &path, const std::function<bool()> &done, int timeout_seconds)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return done();
    // Watched before the first look, so that no change falls between them.
    const bool watched = inotify_add_watch(fd, folder.c_str(),
                                           IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM |
                                               IN_MOVED_TO | IN_ATTRIB) >= 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    bool held = done();
    while (!held && watched) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000))) < 0 && errno != EINTR)
            break;
        char events[4096];
        while (read(fd, events, sizeof events) > 0) {
        }
        held = done();
    }
    close(fd);
    return held;
}

Gate::Gate(std::string path) : path_(std::move(path)) { made_ = mkfifo(path_.c_str(), 0600) == 0; }

Gate::~Gate()
{
    // A child still waiting (a test that stopped early) is let go too:
    // the line is written (read and write, so the open never fails for
    // want of a reader), and the FIFO is removed before its last writer
    // goes, so that a child that comes to its read later finds no gate
    // instead of waiting for a writer that never comes.
    if (made_) {
        if (fd_ < 0) {
            fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd_ >= 0) {
                ssize_t ignored = write(fd_, "go\n", 3);
                (void)ignored;
            }
        }
        unlink(path_.c_str());
    }
    if (fd_ >= 0)
        close(fd_);
}

bool Gate::open()
{
    // Read and write: the open never waits for the reader, and the line
    // stays in the FIFO until the reader comes.
    if (fd_ < 0)
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    return fd_ >= 0 && write(fd_, "go\n", 3) == 3;
}

ChildRun run_in_child(const std::function<std::string()> &body, bool unprivileged, unsigned deadline_seconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        alarm(deadline_seconds);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const std::string text = body();
        const char *p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0)
                _exit(4);
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    ChildRun result;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (waitpid(child, &result.status, 0) != child)
        return {};
    return result;
}

}  // namespace ardeno_test
