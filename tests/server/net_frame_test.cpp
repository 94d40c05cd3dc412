// The frame codec over socket pairs: wire layout, float and double coding,
// byte order, chunked payloads with their acknowledgements, and malformed or
// truncated input.
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "frame_clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Two connected stream sockets, closed when the test ends.
struct Pair {
    int a = -1, b = -1;
    Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, &a), 0); }
    ~Pair()
    {
        if (a >= 0)
            close(a);
        if (b >= 0)
            close(b);
    }
    void close_b()
    {
        close(b);
        b = -1;
    }
};

// Bytes of a frame as some peer lays them out, in either byte order.
struct Bytes {
    bool big;
    std::string s;
    explicit Bytes(bool big_endian) : big(big_endian) {}
    Bytes &u8(unsigned v)
    {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes &i32(int32_t v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            u8(big ? (u >> (24 - 8 * k)) & 0xff : (u >> (8 * k)) & 0xff);
        return *this;
    }
    Bytes &i16(int16_t v)
    {
        uint16_t u = static_cast<uint16_t>(v);
        u8(big ? u >> 8 : u & 0xff);
        u8(big ? u & 0xff : u >> 8);
        return *this;
    }
    Bytes &raw(const std::string &t)
    {
        s += t;
        return *this;
    }
};

Bytes native() { return Bytes(!rep[0]); }

bool write_raw(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t k = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        done += static_cast<size_t>(k);
    }
    return true;
}

// Reads exactly n bytes, giving up after 30 s without data (a bound for a
// writer that stopped; only a fault uses it up).
std::string read_raw(int fd, size_t n)
{
    std::string s;
    char buf[65536];
    while (s.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            break;
        ssize_t k = read(fd, buf, std::min(sizeof buf, n - s.size()));
        if (k <= 0)
            break;
        s.append(buf, static_cast<size_t>(k));
    }
    return s;
}

// Whether bytes wait on fd now. Over a socket pair whatever the other end
// has written is there once its write returned, so after the writer has
// finished, or while it waits (SenderWaits), this tells what it sent.
bool pending(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// Tells a peer thread when the frame codec, sending in this thread, waits
// for its socket (for an acknowledgement, or for room to write): all it
// wrote before is then in the socket, and it writes nothing until the wait
// ends. The codec waits through net_frame_clock only on a non-blocking
// socket; the real clock and wait are kept.
class SenderWaits {
public:
    SenderWaits() : saved_(net_frame_clock)
    {
        current() = this;
        net_frame_clock = {saved_.now_ms, &SenderWaits::wait, saved_.wait_alive};
    }
    ~SenderWaits()
    {
        net_frame_clock = saved_;
        current() = nullptr;
    }
    SenderWaits(const SenderWaits &) = delete;
    SenderWaits &operator=(const SenderWaits &) = delete;

    // From the peer: returns once the sender waits, or has finished; false
    // when neither came within 30 s.
    bool until_waiting_or_done()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return waiting_ || done_; });
    }
    // From the sender, once it has finished.
    void finished()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

private:
    static SenderWaits *&current()
    {
        static SenderWaits *w = nullptr;
        return w;
    }
    static int wait(int fd, short events, int ms)
    {
        SenderWaits &w = *current();
        w.set_waiting(true);
        const int r = w.saved_.wait(fd, events, ms);
        const int error = errno;
        w.set_waiting(false);
        errno = error;
        return r;
    }
    void set_waiting(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = on;
        changed_.notify_all();
    }

    NetFrameClock saved_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false, done_ = false;
};

// Everything that is on fd now: called once the writer has finished.
std::string drain(int fd)
{
    std::string s;
    char buf[4096];
    while (pending(fd)) {
        ssize_t k = read(fd, buf, sizeof buf);
        if (k <= 0)
            break;
        s.append(buf, static_cast<size_t>(k));
    }
    return s;
}

int32_t host_i32(const std::string &s, size_t at)
{
    int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

NetFrame frame_of(int32_t command, std::initializer_list<NetField> fields)
{
    NetFrame f;
    f.command = command;
    init_trame(&f);
    for (const NetField &x : fields)
        f.field[f.nfield++] = x;
    return f;
}

NetField field(NetFieldType type, int32_t count, const void *data)
{
    return NetField{type, count, const_cast<void *>(data)};
}

template <class T>
T elem(const NetFrame &f, int i, int k)
{
    T v;
    std::memcpy(&v, static_cast<const char *>(f.field[i].data) + k * sizeof(T), sizeof(T));
    return v;
}

struct FrameGuard {
    NetFrame f;
    FrameGuard() { init_trame(&f); }
    ~FrameGuard() { free_trame(&f); }
};

}  // namespace

TEST(FrameCodec, FloatAndDoubleCoding)
{
    struct {
        float v;
        int32_t m, e;
    } floats[] = {{1.5f, 15000000, -7}, {-1.5f, -15000000, -7}, {100.0f, 10000000, -5},
                  {0.5f, 5000000, -7},  {0.0f, 0, 0}};
    for (auto c : floats) {
        int32_t m, e;
        net_code_float(c.v, &m, &e);
        EXPECT_EQ(m, c.m) << c.v;
        EXPECT_EQ(e, c.e) << c.v;
        EXPECT_EQ(net_decode_float(m, e), c.v);
    }
    int32_t i, fr;
    int16_t e;
    net_code_double(1234.5678, &i, &fr, &e);
    EXPECT_EQ(i, 12345678);
    EXPECT_EQ(fr, 0);
    EXPECT_EQ(e, -4);
    EXPECT_DOUBLE_EQ(net_decode_double(i, fr, e), 1234.5678);
    net_code_double(0.0, &i, &fr, &e);
    EXPECT_EQ(i | fr | e, 0);

    // Values at the ends of the ranges keep their magnitude.
    for (double v : {1e-300, -4.9e-324, 1.7e308, 3.14159265358979}) {
        net_code_double(v, &i, &fr, &e);
        EXPECT_NEAR(net_decode_double(i, fr, e) / v, 1.0, 1e-8) << v;
    }
    for (float v : {1e-45f, 3.4e38f, -2.5e-20f}) {
        int32_t m, ex;
        net_code_float(v, &m, &ex);
        EXPECT_NEAR(net_decode_float(m, ex) / v, 1.0, 1e-6) << v;
    }
    // Non-finite values have no coding of their own: they stay finite or infinite, never garbage.
    int32_t m, ex;
    net_code_float(NAN, &m, &ex);
    EXPECT_EQ(net_decode_float(m, ex), 0.0f);
    net_code_float(-INFINITY, &m, &ex);
    EXPECT_LE(net_decode_float(m, ex), -3.4e38f);
    EXPECT_TRUE(std::isinf(net_decode_float(1, 400)));
}

// The float coding is the rule of the wire: exponent trunc(log10|v|) - 7,
// mantissa trunc(v / 10^exponent), decoded as mantissa * 10^exponent. The
// codec reaches it without a logarithm, so it is checked against the rule
// itself where a slip would show: every power of ten a float can come near
// and the floats beside it, the ends of the range, and a spread of bit
// patterns.
TEST(FrameCodec, FloatCodingFollowsTheLogarithmRule)
{
    auto rule = [](float value, int32_t *m, int32_t *e) {
        const double v = value;
        if (v == 0) {
            *m = *e = 0;
            return;
        }
        *e = static_cast<int>(std::trunc(std::log10(std::fabs(v)))) - 7;
        *m = static_cast<int32_t>(std::trunc(v / std::pow(10.0, *e)));
    };
    std::vector<float> values = {1e-45f, -1e-45f, 1.1754942e-38f, 1.1754944e-38f, 3.4028235e38f, -3.4028235e38f};
    for (int k = -45; k <= 38; ++k) {
        const float p10 = static_cast<float>(std::pow(10.0, k));
        for (float v : {p10, std::nextafter(p10, 0.0f), std::nextafter(p10, INFINITY)})
            if (v > 0 && std::isfinite(v)) {
                values.push_back(v);
                values.push_back(-v);
            }
    }
    uint32_t bits = 12345;
    for (int k = 0; k < 200000; ++k) {
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, 4);
        if (std::isfinite(v))
            values.push_back(v);
    }
    int bad = 0;
    for (float v : values) {
        int32_t m, e, want_m, want_e;
        net_code_float(v, &m, &e);
        rule(v, &want_m, &want_e);
        const float back = net_decode_float(m, e);
        const float want_back = m == 0 ? 0.0f : static_cast<float>(m * std::pow(10.0, e));
        if (m != want_m || e != want_e || std::memcmp(&back, &want_back, 4) != 0) {
            if (++bad <= 5)
                ADD_FAILURE() << std::hexfloat << v << ": (" << m << ", " << e << ") wants (" << want_m << ", "
                              << want_e << ")";
        }
    }
    EXPECT_EQ(bad, 0);

    // A float field on the wire holds the same pairs, zeros, NaN and
    // infinities included, in frames of one piece each.
    for (float v : {0.0f, -0.0f, NAN, -NAN, INFINITY, -INFINITY})
        values.push_back(v);
    Pair p;
    constexpr size_t kPer = NET_CHUNK / 8;
    for (size_t from = 0; from < values.size(); from += kPer) {
        const size_t n = std::min(kPer, values.size() - from);
        NetFrame f = frame_of(NET_DATA, {field(NET_FLOAT, static_cast<int32_t>(n), values.data() + from)});
        std::thread writer([&] { EXPECT_EQ(send_trame(p.a, &f), 1); });
        const std::string wire = read_raw(p.b, 13 + 8 * n);
        writer.join();
        ASSERT_EQ(wire.size(), 13 + 8 * n);
        for (size_t k = 0; k < n; ++k) {
            int32_t m, e;
            net_code_float(values[from + k], &m, &e);
            if (host_i32(wire, 13 + 8 * k) != m || host_i32(wire, 17 + 8 * k) != e) {
                if (++bad <= 5)
                    ADD_FAILURE() << std::hexfloat << values[from + k] << " goes out as (" << host_i32(wire, 13 + 8 * k)
                                  << ", " << host_i32(wire, 17 + 8 * k) << "), coded (" << m << ", " << e << ")";
            }
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST(FrameCodec, WireLayoutOfEveryType)
{
    Pair p;
    const float fl[] = {1.5f, 0.0f};
    const double db[] = {1234.5678};
    const int32_t in[] = {7, -1};
    const int16_t sh[] = {-3};
    const NetColorCell cc[] = {{0x01020304, 1, 2, 3, 4, 0}};
    NetFrame f = frame_of(NET_DATA, {field(NET_FLOAT, 2, fl), field(NET_DOUBLE, 1, db), field(NET_INT, 2, in),
                                     field(NET_SHORT, 1, sh), field(NET_TEXT, 3, "ab"), field(NET_XCOLOR, 1, cc)});
    ASSERT_EQ(send_trame(p.a, &f), 1);

    Bytes want = native();
    want.i32(NET_DATA).i32(6);
    want.u8(NET_FLOAT).i32(2).i32(15000000).i32(-7).i32(0).i32(0);
    want.u8(NET_DOUBLE).i32(1).i32(12345678).i32(0).i16(-4);
    want.u8(NET_INT).i32(2).i32(7).i32(-1);
    want.u8(NET_SHORT).i32(1).i16(-3);
    want.u8(NET_TEXT).i32(3).raw(std::string("ab\0", 3));
    want.u8(NET_XCOLOR).i32(1).raw(std::string(reinterpret_cast<const char *>(cc), 12));
    EXPECT_EQ(drain(p.b), want.s);

    // A frame without fields is its 8 header bytes.
    NetFrame empty = frame_of(NET_EXIT, {});
    ASSERT_EQ(send_trame(p.a, &empty), 1);
    EXPECT_EQ(drain(p.b), native().i32(NET_EXIT).i32(0).s);
}

TEST(FrameCodec, EmptyArraysGoOutAsOneZeroElement)
{
    for (int type = 0; type < NET_NTYPES; ++type) {
        Pair p;
        int32_t junk = 99;
        NetFrame f = frame_of(NET_DATA, {field(NetFieldType(type), 0, &junk)});
        ASSERT_EQ(send_trame(p.a, &f), 1);
        std::string bytes = drain(p.b);
        ASSERT_EQ(bytes.size(), 13u + net_wire_size(type)) << type;
        EXPECT_EQ(host_i32(bytes, 9), 1) << type;
        EXPECT_EQ(bytes.substr(13), std::string(net_wire_size(type), '\0')) << type;

        ASSERT_TRUE(write_raw(p.b, bytes));
        FrameGuard g;
        ASSERT_TRUE(read_trame(p.a, &g.f)) << type;
        ASSERT_EQ(g.f.nfield, 1);
        EXPECT_EQ(g.f.field[0].count, 1);
        static const int in_memory[NET_NTYPES] = {1, 4, 4, 2, 12, 8};
        EXPECT_EQ(std::memcmp(g.f.field[0].data, std::string(12, '\0').data(), in_memory[type]), 0) << type;
    }
    // A text with a count but no data goes out as NUL bytes.
    Pair p;
    NetFrame f = frame_of(NET_TITLE, {field(NET_TEXT, 4, nullptr)});
    ASSERT_EQ(send_trame(p.a, &f), 1);
    EXPECT_EQ(drain(p.b), native().i32(NET_TITLE).i32(1).u8(0).i32(4).raw(std::string(4, '\0')).s);
}

TEST(FrameCodec, BigEndianFrameIsSwappedExceptTextAndColourCells)
{
    for (bool big : {true, false}) {
        Pair p;
        Bytes b(big);
        b.i32(NET_DATA).i32(6);
        b.u8(NET_INT).i32(2).i32(1).i32(-70000);
        b.u8(NET_FLOAT).i32(2).i32(15000000).i32(-7).i32(-5000000).i32(-7);
        b.u8(NET_DOUBLE).i32(1).i32(12345678).i32(0).i16(-4);
        b.u8(NET_SHORT).i32(1).i16(-3);
        b.u8(NET_TEXT).i32(4).raw(std::string("x\0y\0", 4));
        b.u8(NET_XCOLOR).i32(1).raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c");
        ASSERT_TRUE(write_raw(p.b, b.s));

        FrameGuard g;
        ASSERT_TRUE(read_trame(p.a, &g.f));
        const NetFrame &f = g.f;
        EXPECT_EQ(rep[1], big ? 0 : 1);
        EXPECT_EQ(f.command, NET_DATA);
        ASSERT_EQ(f.nfield, 6);
        EXPECT_EQ(elem<int32_t>(f, 0, 0), 1);
        EXPECT_EQ(elem<int32_t>(f, 0, 1), -70000);
        EXPECT_EQ(elem<float>(f, 1, 0), 1.5f);
        EXPECT_EQ(elem<float>(f, 1, 1), -0.5f);
        EXPECT_DOUBLE_EQ(elem<double>(f, 2, 0), 1234.5678);
        EXPECT_EQ(elem<int16_t>(f, 3, 0), -3);
        // Text keeps its binary bytes and gains a terminator after its count.
        EXPECT_EQ(f.field[4].count, 4);
        EXPECT_EQ(std::string(static_cast<char *>(f.field[4].data), 5), std::string("x\0y\0\0", 5));
        EXPECT_EQ(std::memcmp(f.field[5].data, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12), 0);
    }
    rep[1] = rep[0];
}

// Chunked fields of a peer of the other byte order: each piece is swapped
// (and floats decoded) on its own, so values on both sides of every piece
// boundary come back whole.
TEST(FrameCodec, ChunkedFieldsOfThePeerOrderAreSwappedPieceByPiece)
{
    const int nf = 10000, ni = 20000, ns = 40000, nd = 8000;  // 80000 wire bytes each
    for (bool big : {true, false}) {
        Pair p;
        // The whole stream, and where the writer waits for an acknowledgement.
        std::string stream;
        std::vector<size_t> cuts;
        auto chunked = [&](const Bytes &head, const std::string &payload) {
            stream += head.s;
            const size_t start = stream.size();
            stream += payload;
            for (size_t end = NET_CHUNK; end <= payload.size(); end += NET_CHUNK)
                cuts.push_back(start + end);
        };
        Bytes fl(big), in(big), sh(big), db(big);
        for (int k = 0; k < nf; ++k)
            fl.i32(k % 2 ? -(15000000 + k) : 15000000 + k).i32(k % 40 - 27);
        for (int k = 0; k < ni; ++k)
            in.i32(k * 7919 - 1000000);
        for (int k = 0; k < ns; ++k)
            sh.i16(static_cast<int16_t>(k - 20000));
        for (int k = 0; k < nd; ++k)
            db.i32(12345678 + k).i32(k * 1000).i16(static_cast<int16_t>(k % 30 - 15));
        chunked(Bytes(big).i32(NET_DATA).i32(4).u8(NET_FLOAT).i32(nf), fl.s);
        chunked(Bytes(big).u8(NET_INT).i32(ni), in.s);
        chunked(Bytes(big).u8(NET_SHORT).i32(ns), sh.s);
        chunked(Bytes(big).u8(NET_DOUBLE).i32(nd), db.s);
        int acks = 0;
        std::thread peer([&] {
            size_t done = 0;
            for (size_t cut : cuts) {
                write_raw(p.b, stream.substr(done, cut - done));
                done = cut;
                if (read_raw(p.b, 4).size() != 4)
                    return;
                ++acks;
            }
            write_raw(p.b, stream.substr(done));
        });
        FrameGuard g;
        ASSERT_TRUE(read_trame(p.a, &g.f));
        peer.join();
        EXPECT_EQ(acks, 8);
        ASSERT_EQ(g.f.nfield, 4);
        int bad = 0;
        for (int k = 0; k < nf; ++k)
            bad += elem<float>(g.f, 0, k) != net_decode_float(k % 2 ? -(15000000 + k) : 15000000 + k, k % 40 - 27);
        for (int k = 0; k < ni; ++k)
            bad += elem<int32_t>(g.f, 1, k) != k * 7919 - 1000000;
        for (int k = 0; k < ns; ++k)
            bad += elem<int16_t>(g.f, 2, k) != k - 20000;
        for (int k = 0; k < nd; ++k)
            bad += elem<double>(g.f, 3, k) != net_decode_double(12345678 + k, k * 1000, static_cast<int16_t>(k % 30 - 15));
        EXPECT_EQ(bad, 0) << (big ? "big-endian peer" : "little-endian peer");
    }
    rep[1] = rep[0];
}

TEST(FrameCodec, ReceivedTextIsTerminatedAndCopiedWithBounds)
{
    Pair p;
    ASSERT_TRUE(write_raw(p.b, native().i32(NET_TITLE).i32(2).u8(NET_TEXT).i32(5).raw("hello")
                                   .u8(NET_INT).i32(1).i32(3).s));
    FrameGuard g;
    ASSERT_TRUE(read_trame(p.a, &g.f));
    EXPECT_STREQ(static_cast<char *>(g.f.field[0].data), "hello");
    char small[4];
    EXPECT_EQ(net_copy_text(&g.f, 0, small, sizeof small), 3);
    EXPECT_STREQ(small, "hel");
    char big[64];
    EXPECT_EQ(net_copy_text(&g.f, 0, big, sizeof big), 5);
    EXPECT_STREQ(big, "hello");
    EXPECT_EQ(net_copy_text(&g.f, 1, big, sizeof big), -1);  // not a text
    EXPECT_EQ(net_copy_text(&g.f, 2, big, sizeof big), -1);  // no such field
    EXPECT_STREQ(big, "");
}

// The writer sends at most one unacknowledged 32768-byte piece and waits for
// the acknowledgement after each full one.
TEST(FrameCodec, WriterWaitsForAcknowledgementAfterEachFullPiece)
{
    struct {
        NetFieldType type;
        int count;
        int acks;
    } cases[] = {{NET_TEXT, 32768, 0}, {NET_TEXT, 32769, 1}, {NET_TEXT, 65536, 2},
                 {NET_FLOAT, 4097, 1}, {NET_INT, 8192, 0},   {NET_DOUBLE, 10000, 3}};
    for (auto c : cases) {
        Pair p;
        ASSERT_EQ(fcntl(p.a, F_SETFL, O_NONBLOCK), 0);
        std::vector<char> data(static_cast<size_t>(c.count) * 8, 1);
        NetFrame f = frame_of(NET_DATA, {field(c.type, c.count, data.data())});
        long payload = static_cast<long>(c.count) * net_wire_size(c.type);
        int acks = 0;
        bool early = false, lost = false;
        long got = 0;
        SenderWaits sender;
        std::thread peer([&] {
            std::string head = read_raw(p.b, 13);
            if (head.size() != 13)
                return;
            while (got < payload) {
                long piece = payload > NET_CHUNK ? std::min<long>(NET_CHUNK, payload - got) : payload;
                got += static_cast<long>(read_raw(p.b, static_cast<size_t>(piece)).size());
                if (payload > NET_CHUNK && piece == NET_CHUNK) {
                    // The sender waits for the acknowledgement (or has
                    // gone on without it): anything sent is here now.
                    lost = lost || !sender.until_waiting_or_done();
                    if (pending(p.b))
                        early = true;
                    write_raw(p.b, std::string(reinterpret_cast<const char *>(&ACK), 4));
                    ++acks;
                }
            }
        });
        EXPECT_EQ(send_trame(p.a, &f), 1) << c.count;
        sender.finished();
        peer.join();
        EXPECT_EQ(got, payload) << c.count;
        EXPECT_EQ(acks, c.acks) << c.count;
        EXPECT_FALSE(lost) << "the sender neither waited nor finished, count " << c.count;
        EXPECT_FALSE(early) << "bytes sent before the acknowledgement, count " << c.count;
        EXPECT_FALSE(pending(p.b)) << "bytes after the frame, count " << c.count;
    }
}

// Over a packet socket every write is one record: a frame goes out in one
// write, cut only where a chunked payload waits for its acknowledgement
// (so a small frame never waits on the peer's delayed acknowledgement).
TEST(FrameCodec, FrameGoesOutInOneWriteCutOnlyAtAcknowledgements)
{
    const std::string big(70000, 'b');
    const std::vector<int32_t> ints(10000, 7);  // 40000 payload bytes: one full piece
    const int32_t one = 1;
    struct Case {
        const char *name;
        NetFrame frame;
        std::vector<size_t> records;
    };
    const Case cases[] = {
        {"no field", frame_of(NET_EXIT, {}), {8}},
        {"reply 220", frame_of(NET_WAITINGFRAME, {field(NET_INT, 1, &one)}), {17}},
        {"payload of exactly 32768", frame_of(NET_TITLE, {field(NET_TEXT, NET_CHUNK, big.data())}), {13 + 32768}},
        {"two chunked fields between small ones",
         frame_of(NET_DATA, {field(NET_INT, 1, &one), field(NET_TEXT, 70000, big.data()), field(NET_INT, 1, &one),
                             field(NET_INT, 10000, ints.data()), field(NET_TEXT, 2, "x")}),
         {8 + 9 + 5 + 32768, 32768, (70000 - 65536) + 9 + 5 + 32768, (40000 - 32768) + 7}},
        {"last piece full", frame_of(NET_TITLE, {field(NET_TEXT, 2 * NET_CHUNK, big.data())}), {13 + 32768, 32768, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
        std::vector<size_t> records;
        std::string bytes;
        std::thread peer([&] {
            std::vector<char> buf(1 << 17);
            for (size_t k = 0; k < c.records.size(); ++k) {
                if (c.records[k] == 0)  // nothing follows the last acknowledgement
                    break;
                ssize_t n = recv(sv[1], buf.data(), buf.size(), 0);
                if (n <= 0)
                    return;
                records.push_back(static_cast<size_t>(n));
                bytes.append(buf.data(), static_cast<size_t>(n));
                if (k + 1 < c.records.size())
                    send(sv[1], &ACK, 4, MSG_NOSIGNAL);
            }
        });
        EXPECT_EQ(send_trame(sv[0], &c.frame), 1);
        peer.join();
        std::vector<size_t> want;
        for (size_t r : c.records)
            if (r)
                want.push_back(r);
        EXPECT_EQ(records, want);
        char extra;
        EXPECT_EQ(recv(sv[1], &extra, 1, MSG_DONTWAIT), -1) << "a further write";

        // The same bytes as a stream are the frame.
        Pair p;
        std::thread writer([&] { write_raw(p.b, bytes); });
        FrameGuard g;
        EXPECT_EQ(read_trame(p.a, &g.f), 1);
        writer.join();
        EXPECT_EQ(g.f.command, c.frame.command);
        EXPECT_EQ(g.f.nfield, c.frame.nfield);
        close(sv[0]);
        close(sv[1]);
    }
}

// Once a frame has begun, a peer that goes silent, or that sends a byte now
// and then (each well inside the time-out) without finishing, fails the
// read or the send once the time-out has passed since the frame's first
// byte; before a frame begins the reader waits as long as it takes. The
// peer keeps to a clock of the test's own, and the reader's end does not
// block, so that every wait of the reader goes through that clock.
TEST(FrameCodec, PeerThatDoesNotFinishAFrameInTimeFails)
{
    struct TimeOut {
        TimeOut() { net_frame_timeout_ms = 100; }
        ~TimeOut() { net_frame_timeout_ms = 0; }
    } shortened;
    using server_test::FrameClock;
    struct Case {
        const char *name;
        std::vector<FrameClock::Step> peer;
        long failed_at;  // the clock when the read fails: the first byte's time and the time-out
    };
    const std::string dripped = native().i32(NET_TITLE).i32(1).u8(NET_TEXT).i32(400).raw(std::string(400, 'd')).s;
    const std::string chunk_head = native().i32(NET_TITLE).i32(1).u8(NET_TEXT).i32(40000).s;
    std::vector<FrameClock::Step> inside_piece = FrameClock::drip(std::string(400, 'd'), 50, 10);
    inside_piece.insert(inside_piece.begin(), {40, chunk_head});
    const Case cases[] = {
        {"one byte of the command", {{0, std::string("\x0c", 1)}}, 100},
        {"command without field count", {{0, native().i32(NET_DATA).s}}, 100},
        {"field header cut", {{0, native().i32(NET_DATA).i32(1).u8(NET_INT).s}}, 100},
        {"payload cut", {{0, native().i32(NET_DATA).i32(1).u8(NET_INT).i32(3).i32(1).s}}, 100},
        {"second chunked piece missing", {{0, chunk_head + std::string(NET_CHUNK, 'x')}}, 100},
        {"dripped header and payload", FrameClock::drip(dripped, 0, 10), 100},
        {"first byte late, then dripped", FrameClock::drip(dripped, 300, 10), 400},
        {"dripped inside a chunked piece", inside_piece, 140},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        ASSERT_EQ(fcntl(p.a, F_SETFL, O_NONBLOCK), 0);
        FrameClock clock(p.b, c.peer);
        FrameGuard g;
        EXPECT_EQ(read_trame(p.a, &g.f), 0);
        EXPECT_EQ(net_last_error, NET_ERR_TIMEOUT);
        EXPECT_EQ(g.f.nfield, 0);
        EXPECT_EQ(clock.now(), c.failed_at);
    }
    EXPECT_STREQ(net_error_text(NET_ERR_TIMEOUT), "the peer did not finish a frame in time");

    // A peer that takes a chunked piece and never acknowledges it.
    {
        Pair p;
        FrameClock clock(p.b, {});
        std::string text(40000, 't');
        NetFrame f = frame_of(NET_TITLE, {field(NET_TEXT, 40000, text.data())});
        EXPECT_EQ(send_trame(p.a, &f), 0);
        EXPECT_EQ(net_last_error, NET_ERR_TIMEOUT);
        EXPECT_EQ(clock.now(), 100);
    }

    // The first byte of a frame may come later than the time-out, and the
    // count starts from it; an acknowledged piece starts the count again.
    struct Finished {
        const char *name;
        std::vector<FrameClock::Step> peer;
    };
    const std::string waiting = native().i32(NET_WAITINGFRAME).i32(0).s;
    const std::string chunked = chunk_head + std::string(40000, 'c');
    const Finished finished[] = {
        {"first byte after the time-out", {{300, waiting.substr(0, 1)}, {390, waiting.substr(1)}}},
        {"each piece inside its own count",
         {{0, chunked.substr(0, 100)}, {90, chunked.substr(100, 13 + NET_CHUNK - 100)},
          {180, chunked.substr(13 + NET_CHUNK)}}},
    };
    for (const Finished &c : finished) {
        SCOPED_TRACE(c.name);
        Pair q;
        ASSERT_EQ(fcntl(q.a, F_SETFL, O_NONBLOCK), 0);
        FrameClock clock(q.b, c.peer);
        FrameGuard g;
        EXPECT_EQ(read_trame(q.a, &g.f), 1) << net_error_text(net_last_error);
        EXPECT_EQ(clock.unsent(), 0u);
    }
}

TEST(FrameCodec, ReaderAcknowledgesEachFullPiece)
{
    struct {
        int bytes;
        int acks;
    } cases[] = {{32768, 0}, {32769, 1}, {65536, 2}, {100000, 3}};
    for (auto c : cases) {
        Pair p;
        std::string text(static_cast<size_t>(c.bytes), 'q');
        text[100] = '\0';
        int acks = 0;
        bool bad_ack = false;
        std::thread peer([&] {
            write_raw(p.b, native().i32(NET_TITLE).i32(1).u8(NET_TEXT).i32(c.bytes).s);
            for (int done = 0; done < c.bytes;) {
                int piece = std::min(NET_CHUNK, c.bytes - done);
                write_raw(p.b, text.substr(static_cast<size_t>(done), static_cast<size_t>(piece)));
                done += piece;
                if (c.bytes > NET_CHUNK && piece == NET_CHUNK) {
                    std::string ack = read_raw(p.b, 4);
                    if (ack.size() != 4 || host_i32(ack, 0) != 8421)
                        bad_ack = true;
                    ++acks;
                }
            }
        });
        FrameGuard g;
        EXPECT_TRUE(read_trame(p.a, &g.f));
        peer.join();
        EXPECT_EQ(acks, c.acks);
        EXPECT_FALSE(bad_ack);
        EXPECT_FALSE(pending(p.b)) << "acknowledgement after a short last piece";
        ASSERT_EQ(g.f.field[0].count, c.bytes);
        EXPECT_EQ(std::memcmp(g.f.field[0].data, text.data(), text.size()), 0);
    }
}

// A writer on a non-blocking socket with a tiny buffer meets short writes;
// every byte still arrives, in order, to a reader in another process.
TEST(FrameCodec, LargeFrameRoundTripBetweenProcesses)
{
    Pair p;
    const int nf = 100000, nd = 70000;
    std::vector<float> fl(nf);
    std::vector<double> db(nd);
    for (int k = 0; k < nf; ++k)
        fl[k] = static_cast<float>(std::sin(k) * std::pow(10.0, k % 30 - 15));
    for (int k = 0; k < nd; ++k)
        db[k] = std::cos(k) * std::pow(10.0, k % 200 - 100);
    std::vector<int32_t> in(50000);
    for (int k = 0; k < 50000; ++k)
        in[k] = k * 7919 - 1000000;
    NetFrame f = frame_of(NET_DATASURF, {field(NET_INT, 50000, in.data()), field(NET_FLOAT, nf, fl.data()),
                                         field(NET_DOUBLE, nd, db.data())});
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int small = 4096;
        setsockopt(p.a, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        fcntl(p.a, F_SETFL, O_NONBLOCK);
        _exit(send_trame(p.a, &f) == 1 ? 0 : 1);
    }
    FrameGuard g;
    EXPECT_TRUE(read_trame(p.b, &g.f));
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(g.f.nfield, 3);
    EXPECT_EQ(std::memcmp(g.f.field[0].data, in.data(), in.size() * 4), 0);
    int bad = 0;
    for (int k = 0; k < nf; ++k) {
        int32_t m, e;
        net_code_float(fl[k], &m, &e);
        bad += elem<float>(g.f, 1, k) != net_decode_float(m, e);
    }
    for (int k = 0; k < nd; ++k) {
        int32_t i, fr;
        int16_t e;
        net_code_double(db[k], &i, &fr, &e);
        bad += elem<double>(g.f, 2, k) != net_decode_double(i, fr, e);
        bad += std::fabs(elem<double>(g.f, 2, k) / db[k] - 1) > 1e-8;
    }
    EXPECT_EQ(bad, 0);
}

// Fields of several MiB come out whole: every value in place, the text
// terminated just after its bytes, the floats as their coding gives them
// (arbitrary bit patterns: NaN, infinities, subnormals and all). The text
// is longer than the block a field is first given (64 MiB), so its block
// grows while its pieces arrive.
TEST(FrameCodec, LargeFieldsArriveWhole)
{
    const int nt = 65 * 1024 * 1024 + 3, ni = 1200001, nf = 1500007;
    std::string text(static_cast<size_t>(nt), 'a');
    for (int k = 0; k < nt; k += 4099)
        text[static_cast<size_t>(k)] = static_cast<char>('b' + k % 20);
    std::vector<int32_t> ints(static_cast<size_t>(ni));
    std::vector<float> floats(static_cast<size_t>(nf));
    uint32_t state = 2463534242u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int32_t &v : ints)
        v = static_cast<int32_t>(next());
    for (float &v : floats)
        v = std::bit_cast<float>(next());
    NetFrame f = frame_of(NET_DATA, {field(NET_TEXT, nt, text.data()), field(NET_INT, ni, ints.data()),
                                     field(NET_FLOAT, nf, floats.data())});
    Pair p;
    std::thread writer([&] { EXPECT_EQ(send_trame(p.b, &f), 1); });
    FrameGuard g;
    EXPECT_EQ(read_trame(p.a, &g.f), 1);
    writer.join();
    ASSERT_EQ(g.f.nfield, 3);
    ASSERT_EQ(g.f.field[0].count, nt);
    EXPECT_EQ(std::memcmp(g.f.field[0].data, text.data(), text.size()), 0);
    EXPECT_EQ(static_cast<const char *>(g.f.field[0].data)[nt], '\0');
    ASSERT_EQ(g.f.field[1].count, ni);
    EXPECT_EQ(std::memcmp(g.f.field[1].data, ints.data(), ints.size() * 4), 0);
    ASSERT_EQ(g.f.field[2].count, nf);
    int bad = 0;
    for (int k = 0; k < nf; ++k) {
        int32_t m, e;
        net_code_float(floats[static_cast<size_t>(k)], &m, &e);
        bad += std::bit_cast<uint32_t>(elem<float>(g.f, 2, k)) != std::bit_cast<uint32_t>(net_decode_float(m, e));
    }
    EXPECT_EQ(bad, 0);
}

// The peer's frame 102 met in place of an acknowledgement becomes the next
// frame read, without touching the socket.
TEST(FrameCodec, EndFrameInPlaceOfAcknowledgement)
{
    for (bool big : {false, true}) {
        Pair p;
        std::string text(40000, 't');
        NetFrame f = frame_of(NET_TITLE, {field(NET_TEXT, 40000, text.data())});
        std::thread peer([&] {
            read_raw(p.b, 13 + NET_CHUNK);
            write_raw(p.b, Bytes(big).i32(NET_ENDDIALOG).s);
            read_raw(p.b, 40000 - NET_CHUNK);
            write_raw(p.b, "rest");
        });
        EXPECT_EQ(send_trame(p.a, &f), 1);
        peer.join();
        EXPECT_EQ(KILLMEPOS, 1);
        FrameGuard g;
        g.f.command = 5;
        EXPECT_TRUE(read_trame(p.a, &g.f));
        EXPECT_EQ(g.f.command, NET_ENDDIALOG);
        EXPECT_EQ(g.f.nfield, 0);
        EXPECT_EQ(KILLMEPOS, 0);
        EXPECT_EQ(read_raw(p.a, 4), "rest");
    }
}

TEST(FrameCodec, MalformedOrTruncatedFramesFailCleanly)
{
    struct Case {
        const char *name;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"type 6", native().i32(12).i32(1).u8(6).i32(1).i32(0).s, NET_ERR_TYPE},
        {"type 255", native().i32(12).i32(1).u8(255).i32(1).i32(0).s, NET_ERR_TYPE},
        {"bad type after a good field", native().i32(12).i32(2).u8(1).i32(1).i32(5).u8(9).i32(1).s, NET_ERR_TYPE},
        {"65 fields", native().i32(12).i32(65).s, NET_ERR_COUNT},
        {"element count 0", native().i32(12).i32(1).u8(1).i32(0).s, NET_ERR_COUNT},
        {"negative element count", native().i32(12).i32(1).u8(1).i32(-5).i32(0).s, NET_ERR_COUNT},
        {"huge count, no payload", native().i32(12).i32(1).u8(5).i32(INT_MAX).s, NET_ERR_EOF},
        {"huge text count, some payload", native().i32(12).i32(1).u8(0).i32(INT_MAX).raw(std::string(70000, 'x')).s,
         NET_ERR_EOF},
        {"truncated payload", native().i32(12).i32(1).u8(1).i32(3).i32(1).i32(2).s, NET_ERR_EOF},
        {"missing second field", native().i32(12).i32(2).u8(1).i32(1).i32(1).s, NET_ERR_EOF},
        {"truncated field header", native().i32(12).i32(1).u8(1).u8(0).s, NET_ERR_EOF},
        {"truncated command", std::string("\x0c\x00", 2), NET_ERR_EOF},
        {"nothing", "", NET_ERR_EOF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The peer sends the bytes and shuts its side: at once, or, when it
        // goes away mid-frame, once the reader waits for more.
        Pair p;
        ASSERT_EQ(fcntl(p.a, F_SETFL, O_NONBLOCK), 0);
        server_test::FrameClock clock(p.b, {{0, c.bytes}, {c.error == NET_ERR_EOF ? 50 : 0, "", true}});
        FrameGuard g;
        EXPECT_EQ(read_trame(p.a, &g.f), 0);
        EXPECT_EQ(net_last_error, c.error);
        EXPECT_EQ(g.f.nfield, 0);
    }
    // Zero or a negative field count is a frame without fields.
    for (int32_t n : {0, -3}) {
        Pair p;
        ASSERT_TRUE(write_raw(p.b, native().i32(51).i32(n).s));
        FrameGuard g;
        EXPECT_EQ(read_trame(p.a, &g.f), 1);
        EXPECT_EQ(g.f.command, 51);
        EXPECT_EQ(g.f.nfield, 0);
    }
}

TEST(FrameCodec, SenderRefusesBadFramesWithoutSendingAnything)
{
    int32_t one = 1;
    NetFrame bad_type = frame_of(NET_DATA, {field(NET_INT, 1, &one), field(NetFieldType(6), 1, &one)});
    NetFrame too_many = frame_of(NET_DATA, {});
    too_many.nfield = 65;
    for (NetFrame *f : {&bad_type, &too_many}) {
        Pair p;
        EXPECT_EQ(send_trame(p.a, f), 0);
        EXPECT_EQ(drain(p.b), "");
    }
}

TEST(FrameCodec, PeerGoneIsAFailureNotASignal)
{
    Pair p;
    p.close_b();
    int32_t v = 3;
    NetFrame f = frame_of(NET_WAITINGFRAME, {field(NET_INT, 1, &v)});
    EXPECT_EQ(send_trame(p.a, &f), 0);  // EPIPE, and this process is still here
    FrameGuard g;
    EXPECT_EQ(read_trame(p.a, &g.f), 0);
    EXPECT_EQ(net_last_error, NET_ERR_EOF);
}

TEST(FrameCodec, SocketUtilities)
{
    struct {
        const char *text;
        int len;
    } lens[] = {{nullptr, 0}, {"", 0}, {"   ", 0}, {" a ", 3}, {"abc", 3}};
    for (auto c : lens)
        EXPECT_EQ(my_strlen(c.text), c.len) << (c.text ? c.text : "null");

    int32_t i = 0x01020304;
    swap_integer(&i);
    EXPECT_EQ(i, 0x04030201);
    int16_t s = 0x0102;
    swap_short(&s);
    EXPECT_EQ(s, 0x0201);
    unsigned char buf[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    conv_int(buf, 10);  // two whole integers, the rest untouched
    EXPECT_EQ(std::memcmp(buf, "\4\3\2\1\10\7\6\5\11\12", 10), 0);
    conv_short(buf, 3);
    EXPECT_EQ(std::memcmp(buf, "\3\4\2\1", 4), 0);

    int saved = rep[0];
    rep[0] = -1;
    test_my_computer_data_type();
    EXPECT_EQ(rep[0], saved);

    Pair p;
    EXPECT_EQ(socket_readable(p.a), 0);  // half a second without data
    write_raw(p.b, "x");
    EXPECT_EQ(socket_readable(p.a), 1);
    EXPECT_EQ(socket_readable(-1), -1);

    // Descriptor 0 means main_socket; closing it forgets it, so nothing is
    // written to a number that may be reused.
    main_socket = p.a;
    EXPECT_EQ(my_socket(), p.a);
    NetFrame f = frame_of(NET_HELLO, {});
    EXPECT_EQ(send_trame(0, &f), 1);
    EXPECT_EQ(drain(p.b), native().i32(NET_HELLO).i32(0).s);
    EXPECT_EQ(close_socket(0), 1);
    EXPECT_EQ(main_socket, -1);
    EXPECT_EQ(fcntl(p.a, F_GETFD), -1);
    p.a = -1;
    EXPECT_EQ(send_trame(0, &f), 0);

    uint32_t addr = 0;
    EXPECT_EQ(get_ip("127.0.0.1", &addr), 1);
    EXPECT_EQ(addr, htonl(0x7f000001));
}
