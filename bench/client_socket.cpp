// The frame codec's throughput on a loopback TCP connection, one way and
// the other: a frame of one float field of N values (8 bytes each on the
// wire, acknowledged piece by piece) written with send_trame and read with
// read_trame, both ends with TCP_NODELAY and the frame time-out that the
// client library and the server set. The writer's values are its own and
// already in memory, as a user's arrays are, so the figure is the road's
// and not the writer's first touch of its pages.
// Beside it two floors, each the same values 8 bytes apiece (the float's
// bits and 4 zero bytes) moved 32768 bytes at a time with plain write and
// read on the same kind of connection, the reader keeping 4 bytes a value
// in a block of its own: the stream floor without acknowledgements, and
// the one-piece floor, where the reader answers each piece with a 4-byte
// word and the writer waits for it before the next piece, as the protocol
// requires. The second is the most any codec can reach under that rule on
// this machine: each piece costs two loopback writes and two wake-ups.
// The figures: wall seconds from the first byte written to the last value
// decoded, MB/s of wire bytes, and the CPU seconds (user+sys) of both ends
// over that time.
//
//   bench_client_socket [values per frame...]   (default 1000000 10000000)
#include "netframe/net_frame.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kPiece = 32768;

// The frame time-out both ends of the real road run with (30 s): inside a
// frame each wait for the peer is then bounded.
constexpr int kFrameTimeoutMs = 30000;

// How the values cross: the codec, or plain writes without or with a
// word answered for every piece.
enum class Road { Codec, Stream, OnePiece };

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

// A floor's block: mapped whole at once, in 2 MiB pages where the system
// grants them, the least that memory for the values can cost here.
struct Block {
    explicit Block(size_t bytes) : size(bytes + kHuge)
    {
        void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        base = p;
        data = reinterpret_cast<void *>((reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1));
#ifdef MADV_HUGEPAGE
        madvise(data, bytes, MADV_HUGEPAGE);
#endif
        madvise(data, bytes, 23);  // MADV_POPULATE_WRITE, where the system has it
    }
    ~Block()
    {
        if (base)
            munmap(base, size);
    }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    static constexpr uintptr_t kHuge = uintptr_t{1} << 21;
    size_t size;
    void *base = nullptr, *data = nullptr;
};

// The writer's side of one transfer, on its own values. True when all went.
bool write_values(int fd, const std::vector<float> &values, Road road)
{
    if (road == Road::Codec) {
        NetFrame f;
        f.command = 12;
        init_trame(&f);
        f.nfield = 1;
        f.field[0] = NetField{2, static_cast<int32_t>(values.size()), const_cast<float *>(values.data())};
        return send_trame(fd, &f) == 1;
    }
    // The caller's values, 8 bytes each, through one reused piece.
    std::vector<unsigned char> piece(kPiece);
    for (size_t at = 0; at < values.size(); at += kPiece / 8) {
        const size_t n = std::min(kPiece / 8, values.size() - at);
        for (size_t k = 0; k < n; ++k)
            std::memcpy(piece.data() + 8 * k, &values[at + k], 4);
        if (!write_exactly(fd, piece.data(), 8 * n))
            return false;
        int32_t word;
        if (road == Road::OnePiece && n == kPiece / 8 && !read_exactly(fd, &word, sizeof word))
            return false;
    }
    return true;
}

// The reader's side: count values into a block of 4 bytes each.
bool read_values(int fd, size_t count, Road road)
{
    if (road == Road::Codec) {
        NetFrame f;
        const bool ok = read_trame(fd, &f) != 0 && f.nfield == 1 && f.field[0].count == static_cast<int32_t>(count);
        free_trame(&f);
        return ok;
    }
    // Through one reused piece into a block of 4 bytes a value.
    std::vector<unsigned char> piece(kPiece);
    Block memory(count * sizeof(float));
    float *block = static_cast<float *>(memory.data);
    bool ok = block != nullptr;
    for (size_t at = 0; ok && at < count; at += kPiece / 8) {
        const size_t n = std::min(kPiece / 8, count - at);
        ok = read_exactly(fd, piece.data(), 8 * n);
        if (ok && road == Road::OnePiece && n == kPiece / 8)
            ok = write_exactly(fd, &ACK, sizeof ACK);
        for (size_t k = 0; ok && k < n; ++k)
            std::memcpy(block + at + k, piece.data() + 8 * k, 4);
    }
    return ok;
}

// One transfer: the child writes, this process reads. The child makes its
// values and says so before the clock starts; the wall time runs from the
// go to the end of the read, and the child reports the CPU it spent after
// the go.
Figure transfer(size_t count, Road road, bool from_child_end)
{
    int fds[2], report[2];
    if (!tcp_pair(fds) || pipe(report) != 0)
        return {};
    const int writer_end = from_child_end ? fds[1] : fds[0], reader_end = from_child_end ? fds[0] : fds[1];
    const pid_t child = fork();
    if (child == 0) {
        close(reader_end);
        close(report[0]);
        net_frame_timeout_ms = kFrameTimeoutMs;
        std::vector<float> values(count);
        for (size_t i = 0; i < count; ++i)
            values[i] = static_cast<float>(i) * 0.37f - 1000.0f;
        char go;
        if (!write_exactly(writer_end, "r", 1) || !read_exactly(writer_end, &go, 1))
            _exit(1);
        const double cpu0 = cpu_seconds(RUSAGE_SELF);
        const bool ok = write_values(writer_end, values, road);
        const double cpu = cpu_seconds(RUSAGE_SELF) - cpu0;
        _exit(ok && write_exactly(report[1], &cpu, sizeof cpu) ? 0 : 1);
    }
    close(writer_end);
    close(report[1]);
    net_frame_timeout_ms = kFrameTimeoutMs;
    char ready;
    bool ok = read_exactly(reader_end, &ready, 1);
    const double cpu0 = cpu_seconds(RUSAGE_SELF);
    const auto t0 = Clock::now();
    ok = ok && write_exactly(reader_end, "g", 1) && read_values(reader_end, count, road);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpu_seconds(RUSAGE_SELF) - cpu0;
    close(reader_end);
    double child_cpu = 0;
    ok = read_exactly(report[0], &child_cpu, sizeof child_cpu) && ok;
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return Figure{wall, cpu + child_cpu};
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {1000000, 10000000};
    std::printf("%10s %6s %9s %9s %8s   %-28s   %-28s\n", "", "", "codec", "", "", "stream floor (no word)",
                "one-piece floor (word/piece)");
    std::printf("%10s %6s %9s %9s %8s %9s %9s %8s %9s %9s %8s\n", "values", "way", "wall s", "MB/s", "cpu s",
                "wall s", "MB/s", "cpu s", "wall s", "MB/s", "cpu s");
    for (long n : sizes) {
        const double mb = static_cast<double>(n) * 8 / 1e6;
        for (int way = 0; way < 2; ++way) {
            const Figure codec = transfer(static_cast<size_t>(n), Road::Codec, way == 1),
                         stream = transfer(static_cast<size_t>(n), Road::Stream, way == 1),
                         one = transfer(static_cast<size_t>(n), Road::OnePiece, way == 1);
            if (codec.wall < 0 || stream.wall < 0 || one.wall < 0) {
                std::fprintf(stderr, "transfer of %ld values failed\n", n);
                return 1;
            }
            std::printf("%10ld %6s %9.3f %9.0f %8.3f %9.3f %9.0f %8.3f %9.3f %9.0f %8.3f\n", n, way ? "back" : "forth",
                        codec.wall, mb / codec.wall, codec.cpu, stream.wall, mb / stream.wall, stream.cpu, one.wall,
                        mb / one.wall, one.cpu);
            std::fflush(stdout);
        }
    }
}
