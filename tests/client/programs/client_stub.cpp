// A stand-in for Ardeno_ob that the client library starts under the tests.
//
// It writes what it was started with to the file named by STUB_RECORD (one
// "arg:", "env:" or event line at a time), proves itself with the launch
// token as the server does, records the library's opening frame and then
// answers flow-control queries.
//
//   STUB_MODE     "wrong-first"  first connects with a wrong token
//                 "silent-first" first connects and sends nothing
//                 "pick"         sends a pick reply 42 before any query
//                 "close"        closes the connection after the hello
//                 "malformed"    answers a query with a field of no known type
//                 "short-reply"  answers a query without its count
//   STUB_ANSWERS  counts to answer to successive queries ("2,1"; the last
//                 repeats; default 1)
// The token itself is never written: only whether it looked like one.
#include "netframe/net_frame.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

bool looks_like_token(const char *t)
{
    if (!t || std::strlen(t) != 32)
        return false;
    for (const char *p = t; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')))
            return false;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (const char *path = std::getenv("STUB_RECORD"))
        record_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const char *token = std::getenv("ARDENO_LAUNCH_TOKEN");
    for (int i = 0; i < argc; ++i)
        record(std::string("arg:") + argv[i]);
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "ARDENO_LAUNCH_TOKEN=", 20) != 0)
            record(std::string("env:") + *e);
    record(std::string("token:") + (looks_like_token(token) ? "yes" : "no"));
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
    size_t next = 0;
    for (;;) {
        NetFrame f;
        f.command = 0;
        if (!read_trame(fd, &f)) {
            record("eof");
            return 0;
        }
        if (f.command == NET_WAITINGFRAME && mode == "malformed") {
            const int32_t head[2] = {NET_WAITINGFRAME, 1};
            unsigned char bad[13] = {};
            std::memcpy(bad, head, 8);
            bad[8] = 9;
            bad[9] = 1;
            if (write(fd, bad, sizeof bad) < 0) {
            }
        } else if (f.command == NET_WAITINGFRAME && mode == "short-reply") {
            NetFrame reply;
            reply.command = NET_WAITINGFRAME;
            init_trame(&reply);
            send_trame(fd, &reply);
        } else if (f.command == NET_WAITINGFRAME) {
            record("request:" + std::to_string(now_ms() - start));
            int32_t count = answers[std::min(next++, answers.size() - 1)];
            NetFrame reply;
            reply.command = NET_WAITINGFRAME;
            init_trame(&reply);
            reply.nfield = 1;
            reply.field[0] = NetField{NET_INT, 1, &count};
            send_trame(fd, &reply);
        } else {
            record("frame:" + std::to_string(f.command));
        }
        free_trame(&f);
    }
}
