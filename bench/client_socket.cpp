// The frame codec's throughput on a loopback TCP connection, one way and
// the other: a frame of one float field of N values (8 bytes each on the
// wire, acknowledged piece by piece) written with send_trame and read with
// read_trame, both ends with TCP_NODELAY as the client library and the
// server set it. Beside it the floor, the least that road could do: the
// same values, 8 bytes each (the float's bits and 4 zero bytes), written and
// read 32768 bytes at a time with plain write and read on the same kind of
// connection, without acknowledgements, the reader keeping 4 bytes a value
// in a block of its own.
// The figures: wall seconds from the first byte written to the last value
// decoded, MB/s of wire bytes, and the CPU seconds (user+sys) of both ends.
//
//   bench_client_socket [values per frame...]   (default 1000000 10000000)
#include "lib_Net_Ardeno.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The codec's writer, which the archive keeps global beside its header's calls.
extern "C" int send_trame(int fd, const NetFrame *frame);

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kPiece = 32768;

// A connected loopback TCP pair, TCP_NODELAY on both ends.
bool tcp_pair(int fds[2])
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&a), &n) != 0)
        return false;
    fds[0] = socket(AF_INET, SOCK_STREAM, 0);
    if (fds[0] < 0 || connect(fds[0], reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
        return false;
    fds[1] = accept(listener, nullptr, nullptr);
    close(listener);
    const int on = 1;
    for (int k = 0; k < 2; ++k)
        setsockopt(fds[k], IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fds[1] >= 0;
}

double cpu_seconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool read_exactly(int fd, void *buffer, size_t n)
{
    auto *p = static_cast<unsigned char *>(buffer);
    while (n > 0) {
        const ssize_t k = read(fd, p, n);
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool write_exactly(int fd, const void *buffer, size_t n)
{
    const auto *p = static_cast<const unsigned char *>(buffer);
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

struct Figure {
    double wall = -1, cpu = 0;
};

// One transfer: the child writes, this process reads; plain bytes when raw.
// The wall time runs from the child's go to the end of the read.
Figure transfer(const std::vector<float> &values, bool raw, bool from_child_end)
{
    int fds[2];
    if (!tcp_pair(fds))
        return {};
    const int writer_end = from_child_end ? fds[1] : fds[0], reader_end = from_child_end ? fds[0] : fds[1];
    const double cpu0 = cpu_seconds(RUSAGE_SELF) + cpu_seconds(RUSAGE_CHILDREN);
    const pid_t child = fork();
    if (child == 0) {
        close(reader_end);
        char go;
        if (!read_exactly(writer_end, &go, 1))
            _exit(1);
        bool ok = true;
        if (raw) {
            // The caller's values, 8 bytes each, through one reused piece.
            std::vector<unsigned char> piece(kPiece);
            for (size_t at = 0; ok && at < values.size(); at += kPiece / 8) {
                const size_t n = std::min(kPiece / 8, values.size() - at);
                for (size_t k = 0; k < n; ++k)
                    std::memcpy(piece.data() + 8 * k, &values[at + k], 4);
                ok = write_exactly(writer_end, piece.data(), 8 * n);
            }
        } else {
            NetFrame f;
            f.command = 12;
            init_trame(&f);
            f.nfield = 1;
            f.field[0] = NetField{2, static_cast<int32_t>(values.size()), const_cast<float *>(values.data())};
            ok = send_trame(writer_end, &f) == 1;
        }
        _exit(ok ? 0 : 1);
    }
    close(writer_end);
    Figure fig;
    const auto t0 = Clock::now();
    bool ok = write_exactly(reader_end, "g", 1);
    if (raw) {
        // Through one reused piece into a block of 4 bytes a value.
        std::vector<unsigned char> piece(kPiece);
        float *block = static_cast<float *>(std::malloc(values.size() * sizeof(float)));
        for (size_t at = 0; ok && block && at < values.size(); at += kPiece / 8) {
            const size_t n = std::min(kPiece / 8, values.size() - at);
            ok = read_exactly(reader_end, piece.data(), 8 * n);
            for (size_t k = 0; k < n; ++k)
                std::memcpy(block + at + k, piece.data() + 8 * k, 4);
        }
        ok = ok && block;
        std::free(block);
    } else {
        NetFrame f;
        ok = ok && read_trame(reader_end, &f) != 0 && f.nfield == 1 &&
             f.field[0].count == static_cast<int32_t>(values.size());
        free_trame(&f);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    close(reader_end);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    fig.wall = wall;
    fig.cpu = cpu_seconds(RUSAGE_SELF) + cpu_seconds(RUSAGE_CHILDREN) - cpu0;
    return fig;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {1000000, 10000000};
    std::printf("%10s %6s %9s %9s %8s %11s %10s %8s\n", "values", "way", "wall s", "MB/s", "cpu s", "floor wall",
                "floor MB/s", "floor cpu");
    for (long n : sizes) {
        std::vector<float> values(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = static_cast<float>(i) * 0.37f - 1000.0f;
        const double mb = static_cast<double>(n) * 8 / 1e6;
        for (int way = 0; way < 2; ++way) {
            const Figure codec = transfer(values, false, way == 1), floor = transfer(values, true, way == 1);
            if (codec.wall < 0 || floor.wall < 0) {
                std::fprintf(stderr, "transfer of %ld values failed\n", n);
                return 1;
            }
            std::printf("%10ld %6s %9.3f %9.0f %8.3f %11.3f %10.0f %8.3f\n", n, way ? "back" : "forth", codec.wall,
                        mb / codec.wall, codec.cpu, floor.wall, mb / floor.wall, floor.cpu);
            std::fflush(stdout);
        }
    }
}
