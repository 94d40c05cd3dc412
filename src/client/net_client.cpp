// The client library's connection to the server program: the start calls,
// the launch of Ardeno_ob and the wait for it to connect back.
//
// The library listens (on loopback for a local server, on every address for
// one started through a remote shell) on the first free port from 10000,
// then starts the server with that port and the host to connect to. The
// server is started from an argument vector, never through a shell line:
// locally by executing PATH/PROG, remotely by executing the remote-shell
// command with one remote command whose words are quoted. A child in
// between, which ends at once, leaves the server no child of the user's
// program.
//
// Whoever connects first is not trusted: each start makes a 128-bit random
// token and hands it to the server out of sight of other users (in the
// server's environment, or on the remote shell's standard input, never on a
// command line). The server's first frame must carry it (command 1000, one
// text field). Connections are heard side by side, so that any number of
// silent ones cannot keep the server's out: each is closed once it fails
// its proof or its time-out passes (or, when too many wait at once, to make
// room), and the first that proves itself takes the slot; the listener and
// the others then close.
//
// The started program is watched through a pipe whose writing end only it
// holds (the server keeps it from the programs it starts): when that end
// closes before anyone has proved itself, the server has ended without
// calling back, and the start fails at once instead of waiting out the
// launch wait. The slot keeps the reading end for as long as the server
// lives: the frame codec waits on it for an acknowledgement the server is
// too busy to send yet, and the exit request for the server's end.
//
// No failure here ends the user's program: the start reports it and
// returns 0.
#include "client/client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

extern "C" {
int ardeno_launch_wait_ms = 60000;
int ardeno_token_wait_ms = 5000;
}

namespace {

// The library's own lines go to the program's standard error, as the
// server's do: the user's results on standard output stay its own.
[[gnu::format(printf, 1, 2)]] void say(const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Ard_client_say(line);
}

constexpr int kFirstPort = 10000;
constexpr int kLastPort = 31999;
constexpr int kTokenBytes = 16;
constexpr int kTokenText = 2 * kTokenBytes;
constexpr int kLongestProof = 64;
constexpr int kProofHead = 13;  // command, field count, type and count of the proof field
// Connections heard at once; beyond, the one that has waited longest goes.
constexpr int kMostPending = 64;
constexpr const char *kTokenVariable = "ARDENO_LAUNCH_TOKEN";
// The started program's descriptor of the watched end of the pipe.
constexpr int kWatchedEnd = 3;

NetFrame trame;

// What one start was asked for, every text already defaulted but the login,
// which a remote start alone uses and looks up when blank.
struct StartRequest {
    int client_id;
    const char *login, *shell, *path, *prog, *computer, *display;
    bool headless;
};

// A growing text on the heap; ok turns false when memory runs out.
class Text {
public:
    Text() = default;
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    ~Text()
    {
        if (p_)
            explicit_bzero(p_, cap_);
        std::free(p_);
    }
    Text &add(const char *s, size_t n)
    {
        if (!ok_)
            return *this;
        if (n_ + n + 1 > cap_) {
            size_t cap = (n_ + n + 1) * 2;
            char *p = static_cast<char *>(std::malloc(cap));
            if (!p) {
                ok_ = false;
                return *this;
            }
            if (p_) {
                std::memcpy(p, p_, n_);
                explicit_bzero(p_, cap_);
                std::free(p_);
            }
            p_ = p;
            cap_ = cap;
        }
        std::memcpy(p_ + n_, s, n);
        n_ += n;
        p_[n_] = 0;
        return *this;
    }
    Text &add(const char *s) { return add(s, std::strlen(s)); }
    // The text in single quotes, for a POSIX shell.
    Text &add_quoted(const char *s)
    {
        add("'");
        for (; *s; ++s)
            *s == '\'' ? add("'\\''") : add(s, 1);
        return add("'");
    }
    bool ok() const { return ok_ && p_; }
    char *get() { return p_; }

private:
    char *p_ = nullptr;
    size_t n_ = 0, cap_ = 0;
    bool ok_ = true;
};

// A null-terminated vector of pointers into texts owned elsewhere.
class Vector {
public:
    Vector() = default;
    Vector(const Vector &) = delete;
    Vector &operator=(const Vector &) = delete;
    ~Vector() { std::free(v_); }
    void add(char *s)
    {
        if (!ok_)
            return;
        if (n_ + 2 > cap_) {
            size_t cap = cap_ ? cap_ * 2 : 16;
            void *p = std::realloc(v_, cap * sizeof(char *));
            if (!p) {
                ok_ = false;
                return;
            }
            v_ = static_cast<char **>(p);
            cap_ = cap;
        }
        v_[n_++] = s;
        v_[n_] = nullptr;
    }
    bool ok() const { return ok_ && v_; }
    char **get() { return v_; }

private:
    char **v_ = nullptr;
    size_t n_ = 0, cap_ = 0;
    bool ok_ = true;
};

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool blank(const char *s) { return my_strlen(s) == 0; }

// The server's directory when the caller names none: ARDENO_SERVER_DIR,
// else the directory the programs were installed in (set by the build),
// else none.
const char *default_server_dir()
{
    const char *env = std::getenv("ARDENO_SERVER_DIR");
    if (!blank(env))
        return env;
#ifdef ARDENO_INSTALL_BINDIR
    return ARDENO_INSTALL_BINDIR;
#else
    return nullptr;
#endif
}

// A host or login name that can stand as one word of a remote-shell
// command: [A-Za-z0-9._:-]+, not starting with '-' (no option).
bool plain_name(const char *s)
{
    if (!s || !*s || *s == '-')
        return false;
    for (; *s; ++s) {
        const char c = *s;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == ':' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The local host exactly, or with a domain after it ("node1.example" is
// node1; "node10" is another host).
bool is_local_host(const char *computer)
{
    const size_t n = std::strlen(server_name);
    return std::strncmp(computer, server_name, n) == 0 && (computer[n] == 0 || computer[n] == '.');
}

long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// 32 hexadecimal digits from the kernel's random source; false when none
// can be had.
bool make_token(char token[kTokenText + 1])
{
    unsigned char bytes[kTokenBytes];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t k = getrandom(bytes + got, sizeof bytes - got, 0);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;
        got += static_cast<size_t>(k);
    }
    if (got < sizeof bytes) {
        int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            got = 0;
            while (got < sizeof bytes) {
                ssize_t k = read(fd, bytes + got, sizeof bytes - got);
                if (k < 0 && errno == EINTR)
                    continue;
                if (k <= 0)
                    break;
                got += static_cast<size_t>(k);
            }
            close(fd);
        }
    }
    if (got < sizeof bytes)
        return false;
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < kTokenBytes; ++i) {
        token[2 * i] = hex[bytes[i] >> 4];
        token[2 * i + 1] = hex[bytes[i] & 15];
    }
    token[kTokenText] = 0;
    explicit_bzero(bytes, sizeof bytes);
    return true;
}

// Listens on the first free port from 10000; the descriptor, or -1 after
// the message.
int listen_on_free_port(bool loopback_only, int *port)
{
    Fd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
        say("Server socket error\n");
        return -1;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(loopback_only ? INADDR_LOOPBACK : INADDR_ANY);
    int p = kFirstPort;
    for (; p <= kLastPort; ++p) {
        sa.sin_port = htons(static_cast<uint16_t>(p));
        if (bind(fd.get(), reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0)
            break;
    }
    if (p > kLastPort) {
        say("No free port number from 10000 to 32000\n");
        return -1;
    }
    if (listen(fd.get(), 15) != 0) {
        say("Server listen error\n");
        return -1;
    }
    *port = p;
    return fd.release();
}

int32_t load_i32(const unsigned char *p, bool swap)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    if (swap)
        swap_integer(&v);
    return v;
}

// One accepted connection that has yet to prove itself with the server's
// first frame: command 1000 (in either byte order), one text field of at
// most 64 bytes holding the token, compared in constant time. Its bytes
// are read as they come, never past the proof.
class Prover {
public:
    enum State { Waiting, Proved, Failed };

    Prover() = default;
    Prover(const Prover &) = delete;
    Prover &operator=(const Prover &) = delete;
    ~Prover() { drop(); }

    void start(int fd, long deadline, long order)
    {
        drop();
        fd_ = fd;
        deadline_ = deadline;
        order_ = order;
        got_ = 0;
        need_ = kProofHead;
    }
    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    long deadline() const { return deadline_; }
    long order() const { return order_; }

    // Reads what has come; Proved once the whole proof is in and holds the
    // token, Failed on a wrong proof, end of stream or error.
    State feed(const char *token)
    {
        for (;;) {
            ssize_t k = read(fd_, bytes_ + got_, need_ - got_);
            if (k < 0 && errno == EINTR)
                continue;
            if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return Waiting;
            if (k <= 0)
                return Failed;
            got_ += static_cast<size_t>(k);
            if (got_ < need_)
                continue;
            if (need_ == kProofHead) {
                const int32_t count = proof_count();
                if (count <= 0)
                    return Failed;
                need_ = kProofHead + static_cast<size_t>(count);
                continue;
            }
            return holds(token) ? Proved : Failed;
        }
    }

    // Hands the descriptor over, in blocking mode.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        explicit_bzero(bytes_, sizeof bytes_);
        return fd;
    }

    void drop()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        explicit_bzero(bytes_, sizeof bytes_);
    }

private:
    // The proof's byte count from a well-formed head, else 0.
    int32_t proof_count() const
    {
        int32_t command;
        std::memcpy(&command, bytes_, 4);
        const bool swap = command != NET_HELLO;
        if (load_i32(bytes_, swap) != NET_HELLO || load_i32(bytes_ + 4, swap) != 1 || bytes_[8] != NET_TEXT)
            return 0;
        const int32_t count = load_i32(bytes_ + 9, swap);
        return count > 0 && count <= kLongestProof ? count : 0;
    }

    bool holds(const char *token) const
    {
        const unsigned char *proof = bytes_ + kProofHead;
        size_t length = need_ - kProofHead;
        while (length > 0 && proof[length - 1] == 0)
            --length;
        unsigned char diff = length == kTokenText ? 0 : 1;
        for (int i = 0; i < kTokenText; ++i)
            diff |= static_cast<unsigned char>(proof[i] ^ static_cast<unsigned char>(token[i]));
        return diff == 0;
    }

    int fd_ = -1;
    long deadline_ = 0, order_ = 0;
    size_t got_ = 0, need_ = kProofHead;
    unsigned char bytes_[kProofHead + kLongestProof] = {};
};

// The open prover accepted first, or null when none is open.
Prover *oldest_open(Prover *provers)
{
    Prover *oldest = nullptr;
    for (int i = 0; i < kMostPending; ++i)
        if (provers[i].open() && (!oldest || provers[i].order() < oldest->order()))
            oldest = &provers[i];
    return oldest;
}

// A free prover, else the one accepted first.
Prover &free_or_oldest(Prover *provers)
{
    for (int i = 0; i < kMostPending; ++i)
        if (!provers[i].open())
            return provers[i];
    return *oldest_open(provers);
}

// Accepts pending connections into the provers, at most half as many as
// they hold, so that those accepted now are heard before a flood of later
// ones can push them out; when all are taken, the one accepted first goes,
// and so it does when descriptors run out. False, after the message, when
// no descriptor can be had at all.
bool accept_pending(int listener, Prover *provers, long deadline, long *accepted)
{
    for (int taken = 0; taken < kMostPending / 2; ++taken) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                continue;
            if (errno == EMFILE || errno == ENFILE) {
                if (Prover *oldest = oldest_open(provers)) {
                    oldest->drop();
                    continue;
                }
                say("Accept error\n");
                return false;
            }
            return true;  // nothing more pending
        }
        free_or_oldest(provers).start(fd, std::min(now_ms() + ardeno_token_wait_ms, deadline), ++*accepted);
    }
    return true;
}

// Hears the connections to the listener, side by side, until one proves
// itself; its descriptor, or -1 when none did before the launch wait ran out
// or the started program (watched through ended, -1 when not watched)
// ended first.
int accept_server(int listener, const char *token, int ended, const char *program)
{
    const long deadline = now_ms() + ardeno_launch_wait_ms;
    const int flags = fcntl(listener, F_GETFL);
    if (flags < 0 || fcntl(listener, F_SETFL, flags | O_NONBLOCK) != 0) {
        say("Accept error\n");
        return -1;
    }
    Prover provers[kMostPending];
    long accepted = 0;
    for (;;) {
        const long now = now_ms();
        long wake = deadline;
        pollfd p[2 + kMostPending];
        Prover *heard[kMostPending];
        nfds_t n = 0;
        p[n++] = pollfd{listener, POLLIN, 0};
        const nfds_t first_prover = ended >= 0 ? 2 : 1;
        if (ended >= 0)
            p[n++] = pollfd{ended, POLLIN, 0};
        for (Prover &pr : provers) {
            if (!pr.open())
                continue;
            if (pr.deadline() <= now) {
                pr.drop();
                continue;
            }
            wake = std::min(wake, pr.deadline());
            heard[n - first_prover] = &pr;
            p[n++] = pollfd{pr.fd(), POLLIN, 0};
        }
        if (deadline <= now) {
            say("Ardeno : no server connected within %d s\n", ardeno_launch_wait_ms / 1000);
            return -1;
        }
        const int r = poll(p, n, static_cast<int>(wake - now));
        if (r < 0 && errno != EINTR) {
            say("Accept error\n");
            return -1;
        }
        if (r <= 0)
            continue;
        // A proof that came before the program ended still counts.
        for (nfds_t i = first_prover; i < n; ++i) {
            if (p[i].revents == 0)
                continue;
            Prover &pr = *heard[i - first_prover];
            const Prover::State state = pr.feed(token);
            if (state == Prover::Proved) {
                const int on = 1;
                setsockopt(pr.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                return pr.release();
            }
            if (state == Prover::Failed)
                pr.drop();
        }
        if (p[0].revents != 0 && !accept_pending(listener, provers, deadline, &accepted))
            return -1;
        if (ended >= 0 && p[1].revents != 0 && !(p[0].revents & POLLIN)) {
            say("Ardeno : %s ended before connecting back\n", program);
            return -1;
        }
    }
}

// Runs argv[0] (searched on PATH when search is true) as a grandchild, so
// that the program need not wait for it. envp null keeps the environment;
// input_fd (or /dev/null when -1) becomes its standard input. ended gets
// the reading end of a pipe that reports end of stream once the program
// (with whatever it started) has ended. False, with the reason, when it
// could not be started.
//
// The child in between is made with vfork and starts the program with
// posix_spawn, so that neither copies the page tables of the user's
// program: a copy would make each start slower the more data the program
// holds. The child in between runs on the program's memory and stack until
// it ends, so every signal is held back meanwhile; the started program gets
// the mask the user's program had, and the default action for every signal
// (one the user's program ignores too).
//
// The started program holds nothing of the user's program but its standard
// error, as both its standard output and error (what it says never mixes
// with the user's results on standard output), its input, descriptor 3 (the
// watched end of the pipe) and no other descriptor, so that no file, pipe
// or listening socket of the user's program stays open (or bound) for as
// long as the server lives. A standard error that is closed, or marked
// close-on-exec (so not the user's to pass on, and maybe one of the
// library's own descriptors), gives it /dev/null for both instead.
bool launch(char **argv, char **envp, bool search, int input_fd, Fd &ended)
{
    const int error_flags = fcntl(2, F_GETFD);
    const bool pass_error = error_flags >= 0 && !(error_flags & FD_CLOEXEC);
    int watch[2];
    if (pipe2(watch, O_CLOEXEC) != 0) {
        say("Ardeno : cannot start %s (%s)\n", argv[0], std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ready = posix_spawn_file_actions_init(&actions) == 0;
    if (ready && posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        ready = false;
    }
    sigset_t all, mask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &mask);
    int error = ready ? 0 : ENOMEM;
    if (ready) {
        error = input_fd >= 0 ? posix_spawn_file_actions_adddup2(&actions, input_fd, 0)
                              : posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // The program holds the watched end as descriptor 3 (a descriptor
        // put on itself loses its close-on-exec flag), and nothing above.
        if (error == 0)
            error = posix_spawn_file_actions_adddup2(&actions, watch[1], kWatchedEnd);
        // Output and error last: the input and the watched end may have
        // been made on descriptor 1 or 2 when the user's program had closed
        // them, and are in their places by now.
        if (error == 0)
            error = pass_error ? posix_spawn_file_actions_adddup2(&actions, 2, 1)
                               : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (error == 0 && !pass_error)
            error = posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (error == 0)
            error = posix_spawn_file_actions_addclosefrom_np(&actions, kWatchedEnd + 1);
        sigset_t every;
        sigfillset(&every);
        if (error == 0)
            error = posix_spawnattr_setsigmask(&attributes, &mask);
        if (error == 0)
            error = posix_spawnattr_setsigdefault(&attributes, &every);
        if (error == 0)
            error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    // The child in between only starts the program and ends; what it
    // writes (the program's pid, the result) lands in this frame.
    pid_t program = -1;
    volatile int spawn_error = 0;
    pid_t child = -1;
    if (error == 0) {
        child = vfork();
        if (child == 0) {
            char **env = envp ? envp : environ;
            spawn_error = search ? posix_spawnp(&program, argv[0], &actions, &attributes, argv, env)
                                 : posix_spawn(&program, argv[0], &actions, &attributes, argv, env);
            _exit(0);
        }
        if (child < 0)
            error = errno;
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (ready) {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    close(watch[1]);
    if (child > 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        error = spawn_error;
    }
    if (error != 0) {
        close(watch[0]);
        say("Ardeno : cannot start %s (%s)\n", argv[0], std::strerror(error));
        return false;
    }
    ended.reset(watch[0]);
    return true;
}

// Starts the server on this host: PATH/PROG [-NODISPLAY2] port 127.0.0.1,
// the token in its environment, DISPLAY there too when it names more than
// a local screen (longer than 4 characters).
bool launch_local(const StartRequest &r, const char *port, const char *token, Fd &ended)
{
    Text program, display, secret;
    program.add(r.path).add("/").add(r.prog);
    const bool set_display = std::strlen(r.display) > 4;
    display.add("DISPLAY=").add(r.display);
    secret.add(kTokenVariable).add("=").add(token);
    static char option[] = "-NODISPLAY2", host[] = "127.0.0.1";
    Vector argv, envp;
    argv.add(program.get());
    if (r.headless)
        argv.add(option);
    argv.add(const_cast<char *>(port));
    argv.add(host);
    const size_t token_name = std::strlen(kTokenVariable);
    for (char **e = environ; e && *e; ++e) {
        if (std::strncmp(*e, kTokenVariable, token_name) == 0 && (*e)[token_name] == '=')
            continue;
        if (set_display && std::strncmp(*e, "DISPLAY=", 8) == 0)
            continue;
        envp.add(*e);
    }
    if (set_display)
        envp.add(display.get());
    envp.add(secret.get());
    if (!program.ok() || !display.ok() || !secret.ok() || !argv.ok() || !envp.ok()) {
        set_malloc_error();
        return false;
    }
    return launch(argv.get(), envp.get(), false, -1, ended);
}

// Starts the server on another host through the remote shell: SHELL's
// words, COMPUTER, -l, LOGIN and one remote command that reads the token
// from its standard input into the server's environment, then runs
// env DISPLAY=... PATH/PROG [-NODISPLAY2] port host.
bool launch_remote(const StartRequest &r, const char *port, const char *token, Fd &ended)
{
    // A blank login is the user's own, looked up here: only a remote start
    // names one, and the lookup may read the system's user files.
    const char *login = r.login;
    if (blank(login)) {
        const passwd *pw = getpwuid(getuid());
        login = pw && pw->pw_name ? pw->pw_name : "";
    }
    if (!plain_name(r.computer) || !plain_name(login)) {
        say("Ardeno : refused host or login name\n");
        return false;
    }
    Text words, program, display, command, secret;
    words.add(r.shell);
    program.add(r.path).add("/").add(r.prog);
    display.add("DISPLAY=");
    if (std::strncmp(r.display, ":0.0", 4) == 0)
        display.add(server_name);
    display.add(r.display);
    command.add("IFS= read -r ").add(kTokenVariable).add(" && export ").add(kTokenVariable).add(" && exec env ");
    command.add_quoted(display.get()).add(" ").add_quoted(program.get()).add(" ");
    if (r.headless)
        command.add_quoted("-NODISPLAY2").add(" ");
    command.add_quoted(port).add(" ").add_quoted(server_name);
    secret.add(token).add("\n");
    if (!words.ok() || !program.ok() || !display.ok() || !command.ok() || !secret.ok()) {
        set_malloc_error();
        return false;
    }
    Vector argv;
    for (char *w = std::strtok(words.get(), " \t"); w; w = std::strtok(nullptr, " \t"))
        argv.add(w);
    argv.add(const_cast<char *>(r.computer));
    static char login_option[] = "-l";
    argv.add(login_option);
    argv.add(const_cast<char *>(login));
    argv.add(command.get());
    if (!argv.ok()) {
        set_malloc_error();
        return false;
    }
    // The token waits in a pipe (far below its capacity) for the remote
    // shell to pass it on.
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        say("Ardeno : cannot start %s (%s)\n", argv.get()[0], std::strerror(errno));
        return false;
    }
    const size_t n = std::strlen(secret.get());
    const bool written = write(input[1], secret.get(), n) == static_cast<ssize_t>(n);
    close(input[1]);
    const bool started = written && launch(argv.get(), nullptr, true, input[0], ended);
    close(input[0]);
    return started;
}

// A start under an id that a slot holds is refused (a free slot holds -1,
// so -1 is never started). Says why, beside the start's other refusals,
// and for an id whose slot stays taken after its server ended, how to free
// it. True when refused.
bool refuse_taken_id(int client_id)
{
    for (int slot = 0; slot < NB_CLIENT; ++slot) {
        if (client[slot].client_id != client_id)
            continue;
        if (client[slot].used == 1)
            say("Ardeno : client id %d is still taken by table slot %d (also after send_exit_ardeno);"
                        " clear_client(%d) frees it\n",
                        client_id, slot, slot);
        else
            say("Ardeno : %d is not a client id\n", client_id);
        return true;
    }
    return false;
}

// Slot, listener, launch and the wait for the server (the exported
// start_new_client with the headless choice).
int connect_new_client(const StartRequest &r)
{
    if (refuse_taken_id(r.client_id))
        return 0;
    int slot = 0;
    while (slot < NB_CLIENT && client[slot].used == 1)
        ++slot;
    if (slot == NB_CLIENT)
        return 0;
    const bool local = is_local_host(r.computer);
    char token[kTokenText + 1];
    if (!make_token(token)) {
        say("Ardeno : no random source for the launch\n");
        return 0;
    }
    int port = 0;
    main_socket = listen_on_free_port(local, &port);
    int fd = -1;
    Fd ended;
    if (main_socket >= 0) {
        char port_text[16];
        std::snprintf(port_text, sizeof port_text, "%d", port);
        const bool started =
            local ? launch_local(r, port_text, token, ended) : launch_remote(r, port_text, token, ended);
        if (started)
            fd = accept_server(main_socket, token, ended.get(), local ? r.prog : r.shell);
        close_socket(0);
    }
    explicit_bzero(token, sizeof token);
    if (fd < 0)
        return 0;
    ClientSlot &s = client[slot];
    s.used = 1;
    s.client_id = r.client_id;
    s.socket = fd;
    s.port = port;
    s.watch = ended.release();
    return 1;
}

// The steps of init_new_client: first use, refusals and defaults.
int init_client(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
                const char *COMPUTER, const char *DISPLAY, bool headless)
{
    Ard_client_first_use();
    if (refuse_taken_id(client_id))
        return 0;
    if (blank(PATH))
        PATH = default_server_dir();
    if (blank(PATH) || blank(PROG))
        return 0;
    if (!blank(COMPUTER) && !plain_name(COMPUTER))
        return 0;
    StartRequest r{client_id, LOGIN, blank(SHELL) ? "remsh" : SHELL, PATH, PROG,
                   blank(COMPUTER) ? server_name : COMPUTER, DISPLAY, headless};
    if (blank(DISPLAY)) {
        const char *env = std::getenv("DISPLAY");
        r.display = env ? env : server_name;
    }
    return connect_new_client(r);
}

int run(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
        const char *COMPUTER, const char *DISPLAY, bool headless)
{
    if (init_client(client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, headless) != 1) {
        say("Can't start Ardeno\n");
        return 0;
    }
    init_trame(&trame);
    trame.command = NET_HELLO;
    trame.nfield = 0;
    const int fd = get_socket(client_id);
    if (!send_trame(fd, &trame))
        Ard_client_connection_lost(fd, net_error_text(net_last_error));
    return 1;
}

}  // namespace

extern "C" {

int run_ardeno(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
               const char *COMPUTER, const char *DISPLAY)
{
    return run(client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, false);
}

int run_ardeno_no_display(int client_id, const char *LOGIN, const char *SHELL, const char *PATH,
                          const char *PROG, const char *COMPUTER, const char *DISPLAY)
{
    return run(client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, true);
}

int init_new_client(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
                    const char *COMPUTER, const char *DISPLAY)
{
    return init_client(client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, false);
}

int start_new_client(int client_id, const char *SHELL, const char *LOGIN, const char *, const char *PATH,
                     const char *PROG, const char *COMPUTER, const char *DISPLAY)
{
    Ard_client_first_use();
    if (blank(SHELL) || blank(LOGIN) || blank(PATH) || blank(PROG) || blank(COMPUTER) || !DISPLAY ||
        !plain_name(COMPUTER))
        return 0;
    const StartRequest r{client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, false};
    return connect_new_client(r);
}

}  // extern "C"
