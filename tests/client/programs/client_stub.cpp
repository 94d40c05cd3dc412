// A stand-in for Ardeno_ob that the client library starts under the tests.
//
// It writes what it was started with to the file named by STUB_RECORD (one
// "arg:", "env:" or event line at a time), proves itself with the launch
// token as the server does, records the library's opening frame and then
// answers flow-control queries. Every other frame is recorded with its
// command ("frame:") and its bytes as they came, in hex ("bytes:"; a frame
// of more than 64 KiB as "bytes:long <size>"), chunk acknowledgements aside.
//
//   STUB_MODE     "wrong-first"  first connects with a wrong token
//                 "silent-first" first connects and sends nothing
//                 "pick"         sends a pick reply 42 before any query
//                 "close"        closes the connection after the hello
//                 "malformed"    answers a query with a field of no known type
//                 "short-reply"  answers a query without its count
//                 "exit-at-once" ends (status 3) before connecting
//                 "squatters"    first opens STUB_SQUATTERS connections that
//                                send nothing, holds them until its hello
//                                came, then records how many the library
//                                had closed ("squatters:N connected, M
//                                closed")
//                 "busy"         after the hello reads nothing ("busy")
//                                until let go through STUB_GATE
//                                ("released"), as a server building a
//                                surface does
//                 "slow-exit"    on the exit request ends the connection
//                                ("closed"), then lives on until let go
//                                through STUB_GATE ("ending")
//   STUB_ANSWERS  counts to answer to successive queries ("2,1"; the last
//                 repeats; default 1)
//   STUB_GATE     a FIFO whose first byte lets the stub go on
//   STUB_EXPORT   "STATUS:TEXT": answers each output request 89 with a
//                 frame 89 of the int STATUS and the text TEXT, as the
//                 server answers an image export that asks for it;
//                 without it the stub answers none, as an older server
// Like the server, it ends on the exit request (112), after sending its end
// frame 102 ("exit"). It also records its process id ("pid:"), each
// descriptor it was started with ("fd:N TARGET") and the signals it was
// started ignoring ("sigign:" and the mask of /proc, in hex).
// The token itself is never written: only whether it looked like one.
#include "netframe/net_frame.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

extern char **environ;

namespace {

int record_fd = -1;

void record(const std::string &line)
{
    std::string l = line + "\n";
    if (record_fd >= 0 && write(record_fd, l.data(), l.size()) < 0) {
    }
}

long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int connect_to(const char *host, const char *port)
{
    addrinfo hints{}, *res = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host, port, &hints, &res) != 0 || !res)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, res->ai_addr, res->ai_addrlen) != 0) {
        close(fd);
        fd = -1;
    }
    freeaddrinfo(res);
    return fd;
}

bool send_token(int fd, const char *token)
{
    NetFrame f;
    f.command = NET_HELLO;
    init_trame(&f);
    f.nfield = 1;
    f.field[0] = NetField{NET_TEXT, static_cast<int32_t>(std::strlen(token) + 1), const_cast<char *>(token)};
    return send_trame(fd, &f) == 1;
}

// Waits until the library closes the connection.
void wait_closed(int fd)
{
    char c;
    while (read(fd, &c, 1) > 0) {
    }
    close(fd);
}

bool read_exactly(int fd, unsigned char *p, size_t n)
{
    while (n > 0) {
        ssize_t k = read(fd, p, n);
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

int32_t load_i32(const unsigned char *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Reads one frame as it comes on the wire into bytes, acknowledging each
// full piece of a payload over 32768 bytes as the codec expects. Both ends
// run on this host, so the words are in its order.
bool read_raw_frame(int fd, std::vector<unsigned char> &bytes)
{
    bytes.resize(8);
    if (!read_exactly(fd, bytes.data(), 8))
        return false;
    const int32_t nfield = load_i32(bytes.data() + 4);
    for (int32_t i = 0; i < nfield && i < NET_MAXFIELD; ++i) {
        const size_t at = bytes.size();
        bytes.resize(at + 5);
        if (!read_exactly(fd, bytes.data() + at, 5))
            return false;
        const int size = net_wire_size(static_cast<signed char>(bytes[at]));
        const int32_t count = load_i32(bytes.data() + at + 1);
        if (size == 0 || count <= 0)
            return false;
        const size_t payload = static_cast<size_t>(count) * size;
        size_t done = 0;
        bytes.resize(at + 5 + payload);
        while (done < payload) {
            const size_t piece = payload > NET_CHUNK ? std::min<size_t>(NET_CHUNK, payload - done) : payload;
            if (!read_exactly(fd, bytes.data() + at + 5 + done, piece))
                return false;
            done += piece;
            if (payload > NET_CHUNK && piece == NET_CHUNK && write(fd, &ACK, 4) != 4)
                return false;
        }
    }
    return true;
}

std::string hex_of(const std::vector<unsigned char> &bytes)
{
    if (bytes.size() > 65536) {
        // Too long to spell out: its length and FNV-1a digest.
        uint64_t digest = 14695981039346656037ull;
        for (unsigned char b : bytes)
            digest = (digest ^ b) * 1099511628211ull;
        char text[24];
        std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(digest));
        return "long " + std::to_string(bytes.size()) + " " + text;
    }
    std::string out;
    char two[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, i ? " %02X" : "%02X", bytes[i]);
        out += two;
    }
    return out;
}

bool looks_like_token(const char *t)
{
    if (!t || std::strlen(t) != 32)
        return false;
    for (const char *p = t; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')))
            return false;
    return true;
}

// Waits for the first byte of the FIFO STUB_GATE; false without one.
bool wait_gate()
{
    const char *path = std::getenv("STUB_GATE");
    if (!path)
        return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char c;
    const bool let_go = read(fd, &c, 1) == 1;
    close(fd);
    return let_go;
}

// The descriptors the program was started with, and the signals it was
// started ignoring.
void record_inheritance()
{
    if (DIR *d = opendir("/proc/self/fd")) {
        std::vector<int> fds;
        while (const dirent *e = readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd != dirfd(d) && fd != record_fd)
                fds.push_back(fd);
        }
        closedir(d);
        std::sort(fds.begin(), fds.end());
        for (int fd : fds) {
            char target[256] = {};
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            if (readlink(link.c_str(), target, sizeof target - 1) < 0)
                target[0] = 0;
            record("fd:" + std::to_string(fd) + " " + target);
        }
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0)
            record("sigign:" + line.substr(line.find_first_not_of(" \t", 7)));
}

// The server's end of the dialogue: its end frame 102, then the connection
// closes.
void end_dialogue(int fd)
{
    NetFrame end;
    end.command = NET_ENDDIALOG;
    init_trame(&end);
    send_trame(fd, &end);
    close(fd);
}

}  // namespace

int main(int argc, char **argv)
{
    if (const char *path = std::getenv("STUB_RECORD"))
        record_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const char *token = std::getenv("ARDENO_LAUNCH_TOKEN");
    record_inheritance();
    record("pid:" + std::to_string(getpid()));
    for (int i = 0; i < argc; ++i)
        record(std::string("arg:") + argv[i]);
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "ARDENO_LAUNCH_TOKEN=", 20) != 0)
            record(std::string("env:") + *e);
    record(std::string("token:") + (looks_like_token(token) ? "yes" : "no"));
    // Who started it, and the signals it was started with held back.
    record("parent:" + std::to_string(getppid()));
    sigset_t held;
    sigprocmask(SIG_BLOCK, nullptr, &held);
    std::string blocked;
    for (int sig = 1; sig < 32; ++sig)
        if (sigismember(&held, sig))
            blocked += " " + std::to_string(sig);
    record("blocked:" + blocked);
    if (argc < 3 || !token)
        return 1;
    const char *host = argv[argc - 1], *port = argv[argc - 2];
    const std::string mode = std::getenv("STUB_MODE") ? std::getenv("STUB_MODE") : "";
    std::vector<int> answers;
    if (const char *a = std::getenv("STUB_ANSWERS"))
        for (const char *p = a; *p;) {
            answers.push_back(std::atoi(p));
            p += std::strcspn(p, ",");
            if (*p)
                ++p;
        }
    if (answers.empty())
        answers.push_back(1);

    test_my_computer_data_type();
    if (mode == "exit-at-once")
        return 3;
    std::vector<int> squatters;
    if (mode == "squatters") {
        const int n = std::getenv("STUB_SQUATTERS") ? std::atoi(std::getenv("STUB_SQUATTERS")) : 0;
        for (int i = 0; i < n; ++i) {
            const int s = connect_to(host, port);
            if (s < 0)
                return 1;
            squatters.push_back(s);
        }
    }
    if (mode == "wrong-first" || mode == "silent-first") {
        int first = connect_to(host, port);
        if (first < 0)
            return 1;
        if (mode == "wrong-first")
            send_token(first, "0123456789abcdef0123456789abcdef");
        wait_closed(first);
        record("first:closed");
    }
    int fd = connect_to(host, port);
    if (fd < 0 || !send_token(fd, token))
        return 1;
    unsigned char hello[8];
    size_t got = 0;
    while (got < sizeof hello) {
        ssize_t k = read(fd, hello + got, sizeof hello - got);
        if (k <= 0)
            return 1;
        got += static_cast<size_t>(k);
    }
    char hex[40];
    std::snprintf(hex, sizeof hex, "%02X %02X %02X %02X %02X %02X %02X %02X", hello[0], hello[1], hello[2],
                  hello[3], hello[4], hello[5], hello[6], hello[7]);
    record(std::string("hello:") + hex);
    if (mode == "squatters") {
        int closed = 0;
        for (int s : squatters) {
            char c;
            closed += read(s, &c, 1) <= 0;  // the library closes it, or this waits
            close(s);
        }
        record("squatters:" + std::to_string(squatters.size()) + " connected, " + std::to_string(closed) +
               " closed");
    }
    const long start = now_ms();
    if (mode == "close") {
        close(fd);
        record("closed");
        return 0;
    }
    if (mode == "pick") {
        float corners[4] = {1, 2, 3, 4};
        NetFrame pick;
        pick.command = NET_GETBOX;
        init_trame(&pick);
        pick.nfield = 4;
        for (int i = 0; i < 4; ++i)
            pick.field[i] = NetField{NET_FLOAT, 1, &corners[i]};
        send_trame(fd, &pick);
    }
    if (mode == "busy") {
        record("busy");
        if (!wait_gate())
            return 1;
        record("released");
    }
    size_t next = 0;
    std::vector<unsigned char> bytes;
    for (;;) {
        if (!read_raw_frame(fd, bytes)) {
            record("eof");
            return 0;
        }
        const int32_t command = load_i32(bytes.data());
        if (command == NET_WAITINGFRAME && mode == "malformed") {
            const int32_t head[2] = {NET_WAITINGFRAME, 1};
            unsigned char bad[13] = {};
            std::memcpy(bad, head, 8);
            bad[8] = 9;
            bad[9] = 1;
            if (write(fd, bad, sizeof bad) < 0) {
            }
        } else if (command == NET_WAITINGFRAME && mode == "short-reply") {
            NetFrame reply;
            reply.command = NET_WAITINGFRAME;
            init_trame(&reply);
            send_trame(fd, &reply);
        } else if (command == NET_WAITINGFRAME) {
            record("request:" + std::to_string(now_ms() - start));
            int32_t count = answers[std::min(next++, answers.size() - 1)];
            NetFrame reply;
            reply.command = NET_WAITINGFRAME;
            init_trame(&reply);
            reply.nfield = 1;
            reply.field[0] = NetField{NET_INT, 1, &count};
            send_trame(fd, &reply);
        } else {
            record("frame:" + std::to_string(command));
            record("bytes:" + hex_of(bytes));
        }
        if (command == NET_OUTPUT && std::getenv("STUB_EXPORT")) {
            std::string answer = std::getenv("STUB_EXPORT");
            const size_t colon = answer.find(':');
            int32_t status = std::atoi(answer.substr(0, colon).c_str());
            std::string text = colon == std::string::npos ? "" : answer.substr(colon + 1);
            NetFrame reply;
            reply.command = NET_OUTPUT;
            init_trame(&reply);
            reply.nfield = 2;
            reply.field[0] = NetField{NET_INT, 1, &status};
            reply.field[1] = NetField{NET_TEXT, static_cast<int32_t>(text.size() + 1), text.data()};
            send_trame(fd, &reply);
        }
        if (command == NET_EXIT) {
            end_dialogue(fd);
            if (mode == "slow-exit") {
                record("closed");
                if (!wait_gate())
                    return 1;
                record("ending");
            }
            record("exit");
            return 0;
        }
    }
}
