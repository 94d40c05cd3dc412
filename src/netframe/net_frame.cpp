// Encoding and decoding of socket-protocol frames, and the small socket
// utilities that go with them.
//
// Every integer is written and read field by field in an explicit order:
// the sender's own, swapped by the receiver when the command word shows the
// other order. A frame goes out in segments, each handed to one write: a
// segment ends only where a chunked payload must wait for the peer's
// acknowledgement, so a small frame leaves in one write and never waits on
// the peer's delayed acknowledgement, and the next segment is coded while
// the peer reads the one before. Floats are coded and decoded with a table
// of powers of ten; a received float field is decoded piece by piece, each
// piece after its acknowledgement, into a block of 4 bytes per value.
// Reads and writes loop until every byte has moved; a read that meets the
// end of the stream fails at once, and writes never raise SIGPIPE (a peer
// that has gone shows up as a failed write). Once a frame has begun, the
// peer has net_frame_timeout_ms from its first byte to finish it, counted
// again from each acknowledged piece of a chunked payload; past it the read
// fails instead of blocking for ever, however slowly the bytes keep coming.
// An acknowledgement awaited while sending has the same time from its first
// byte when a watch tells whether the peer lives (net_peer_watch), and
// until then may wait as long as the peer lives.
// A received field block is reserved whole up to kFirstBlock and grows
// beyond it as the bytes arrive; its pages are mapped a stretch at a time
// just ahead of the bytes, in large pages where the system grants them, so
// a false count in a frame never maps much more than the bytes that really
// came.
#include "netframe/net_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <ctime>
#include <unistd.h>

namespace {
constexpr int host_order() { return std::endian::native == std::endian::little ? 1 : 0; }
}  // namespace

int main_socket = -1;
int rep[2] = {host_order(), host_order()};
int KILLMEPOS = 0;
const int32_t ACK = 8421;
int net_timeout_s = 0;
int net_timeout_us = 500000;
int net_frame_timeout_ms = 0;
int net_last_error = NET_OK;

namespace {

long monotonic_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int poll_one(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    return poll(&p, 1, ms);
}

int poll_alive(int fd, int watch)
{
    pollfd p[2] = {{fd, POLLIN, 0}, {watch, POLLIN, 0}};
    const int r = poll(p, 2, -1);
    if (r <= 0)
        return r;
    return p[0].revents != 0 ? 1 : 0;
}

}  // namespace

NetFrameClock net_frame_clock = {monotonic_ms, poll_one, poll_alive};
int (*net_peer_watch)(int fd) = nullptr;

namespace {

// Received blocks start at most this size and double as the bytes arrive.
// Reserving costs address space only: the pages are mapped as the bytes
// come (kMapAhead). Growing a block moves its mapping, and with it its
// large pages, which costs more than mapping the pages themselves, so a
// block of up to this size is reserved whole at once.
constexpr size_t kFirstBlock = size_t{64} << 20;
// Blocks from this size have their pages mapped this far ahead of the bytes.
constexpr size_t kMapFrom = size_t{1} << 20;
constexpr size_t kMapAhead = size_t{1} << 20;

int resolve(int fd) { return fd == 0 ? main_socket : fd; }

// Large received blocks are asked to be mapped in 2 MiB pages: a block of
// millions of values then takes a few dozen page faults instead of one per
// 4 KiB. Their sizes are rounded so that the allocator maps a whole number
// of 2 MiB (its head of a mapped block is at most kBlockHead bytes); the
// system places such mappings, and moves them when they grow, on 2 MiB
// boundaries, so the large pages survive the block's growth. A block that
// does not start at such a boundary (another allocator) is left as it is:
// moving it would split its large pages again.
constexpr size_t kHugePage = size_t{1} << 21;
constexpr size_t kBlockHead = 32;

size_t huge_block_size(size_t size)
{
    if (size < 2 * kHugePage)
        return size;
    return (size + kBlockHead + kHugePage - 1) / kHugePage * kHugePage - kBlockHead;
}

void ask_huge_pages(unsigned char *block, size_t size)
{
#ifdef MADV_HUGEPAGE
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    if (size < 2 * kHugePage || (start & (kHugePage - 1)) >= kBlockHead)
        return;
    const uintptr_t first = start & ~(kHugePage - 1);
    madvise(reinterpret_cast<void *>(first), start + size - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

// Maps the pages of block[from, to) in one call where the system can
// (Linux 5.14 on), before the received bytes are written there: one call
// instead of a fault per 4 KiB page. Only a request: where it is refused the
// writes fault the pages in as before.
void map_ahead(unsigned char *block, size_t from, size_t to)
{
#ifdef __linux__
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + from + page - 1) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + to) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, kPopulateWrite);
#else
    (void)block;
    (void)from;
    (void)to;
#endif
}

bool swapping() { return rep[1] != rep[0]; }

int fail(int error)
{
    net_last_error = error;
    return 0;
}

long now_ms() { return net_frame_clock.now_ms(); }

// The deadline of the unit being read: a whole frame inside read_trame,
// else one call of the reading functions. 0 while its first byte has not
// come (or while net_frame_timeout_ms is 0), when waits are unbounded.
long unit_deadline = 0;
int unit_depth = 0;

// Opens a unit of reading for its lifetime, unless one is already open.
class ReadUnit {
public:
    ReadUnit()
    {
        if (unit_depth++ == 0)
            unit_deadline = 0;
    }
    ~ReadUnit()
    {
        if (--unit_depth == 0)
            unit_deadline = 0;
    }
    ReadUnit(const ReadUnit &) = delete;
    ReadUnit &operator=(const ReadUnit &) = delete;
    // The unit has begun: its count starts, unless it runs already.
    static void begun()
    {
        if (unit_deadline == 0)
            restart();
    }
    // The count starts again (a chunked piece was acknowledged).
    static void restart() { unit_deadline = net_frame_timeout_ms > 0 ? now_ms() + net_frame_timeout_ms : 0; }
};

// Waits until fd is ready for the given poll events: 1 ready (or in error,
// which the next read or write reports), 0 when bounded and the unit's
// deadline has passed. An interrupted wait goes on to the same deadline.
int wait_ready(int fd, short events, bool bounded)
{
    for (;;) {
        int ms = -1;
        if (bounded && unit_deadline != 0)
            ms = static_cast<int>(std::max(0L, unit_deadline - now_ms()));
        int r = net_frame_clock.wait(fd, events, ms);
        if (r > 0)
            return 1;
        if (r == 0)
            return 0;
        if (errno != EINTR)
            return 1;
    }
}

// Writes all n bytes; 1 or 0.
int write_all(int fd, const void *buffer, size_t n)
{
    const unsigned char *p = static_cast<const unsigned char *>(buffer);
    bool use_send = true;
    while (n > 0) {
        ssize_t k = use_send ? send(fd, p, n, MSG_NOSIGNAL) : write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ENOTSOCK && use_send) {
                use_send = false;
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait_ready(fd, POLLOUT, false);
                continue;
            }
            return fail(NET_ERR_IO);
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return 1;
}

// Reads exactly n bytes; 1 or 0 (end of stream or error, at once). Once
// the unit has begun (begun true, or its first byte read) every wait for
// the peer ends at the unit's deadline; before that the first byte may wait
// for ever.
int read_all(int fd, void *buffer, size_t n, bool begun = true)
{
    ReadUnit unit;
    if (begun)
        ReadUnit::begun();
    unsigned char *p = static_cast<unsigned char *>(buffer);
    while (n > 0) {
        if (begun && unit_deadline != 0 && !wait_ready(fd, POLLIN, true))
            return fail(NET_ERR_TIMEOUT);
        ssize_t k = read(fd, p, n);
        if (k == 0)
            return fail(NET_ERR_EOF);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!wait_ready(fd, POLLIN, begun))
                    return fail(NET_ERR_TIMEOUT);
                continue;
            }
            return fail(NET_ERR_IO);
        }
        p += k;
        n -= static_cast<size_t>(k);
        begun = true;
        ReadUnit::begun();
    }
    return 1;
}

// Reads an n-byte payload piece by piece; above NET_CHUNK bytes each full
// piece is acknowledged. dest(offset, piece) gives where the piece goes, or
// null when no room can be had. consume(offset, piece, bytes) then works on
// the piece, after its acknowledgement, so that the peer sends the next
// piece meanwhile; false there means no room for what the piece becomes.
template <class Dest, class Consume>
int read_pieces(int fd, long n, Dest dest, Consume consume)
{
    if (n <= 0)
        return 1;
    const bool chunked = n > NET_CHUNK;
    long done = 0;
    while (done < n) {
        long piece = chunked ? std::min<long>(NET_CHUNK, n - done) : n;
        unsigned char *to = dest(done, piece);
        if (!to)
            return fail(NET_ERR_NOMEM);
        if (!read_all(fd, to, static_cast<size_t>(piece)))
            return 0;
        if (chunked && piece == NET_CHUNK) {
            write_all(fd, &ACK, sizeof ACK);  // a lost acknowledgement shows up as a failed read
            ReadUnit::restart();
        }
        if (!consume(done, piece, to))
            return fail(NET_ERR_NOMEM);
        done += piece;
    }
    return 1;
}

// Waits, with no bound, until bytes come on fd or watch tells that the peer
// has ended; 1 for the bytes (or an error, which the read then reports), 0
// when the peer has ended.
int peer_begins(int fd, int watch)
{
    for (;;) {
        const int r = net_frame_clock.wait_alive(fd, watch);
        if (r > 0)
            return 1;
        if (r == 0)
            return 0;
        if (errno != EINTR)
            return 1;
    }
}

// Reads the acknowledgement of a full piece. A peer that has a watch
// (net_peer_watch) may be busy for as long as it lives before it reads the
// piece, so the acknowledgement may begin as late; like a frame, it has
// net_frame_timeout_ms from its first byte. Without a watch its count runs
// from the start of the wait. The peer's frame 102 met in its place, in
// either byte order, sets KILLMEPOS. 1 or 0.
int read_acknowledgement(int fd)
{
    const int watch = net_peer_watch ? net_peer_watch(fd) : -1;
    if (watch >= 0 && !peer_begins(fd, watch))
        return fail(NET_ERR_ENDED);
    int32_t word;
    if (!read_all(fd, &word, 4))
        return 0;
    int32_t swapped = word;
    swap_integer(&swapped);
    if (word == NET_ENDDIALOG || swapped == NET_ENDDIALOG)
        KILLMEPOS = 1;
    return 1;
}

// A payload of more than NET_CHUNK bytes inside a buffer being written.
struct ChunkedPayload {
    size_t start, length;
};

// Writes the length bytes at p. After each full NET_CHUNK piece of the
// chunked payloads (in order, not overlapping) it waits for the peer's
// acknowledgement; everything between two such waits goes in one write.
int write_acknowledged(int fd, const unsigned char *p, size_t length, const ChunkedPayload *chunked, int nchunked)
{
    size_t done = 0;
    for (int i = 0; i < nchunked; ++i) {
        const ChunkedPayload &c = chunked[i];
        for (size_t end = c.start + NET_CHUNK; end <= c.start + c.length; end += NET_CHUNK) {
            if (!write_all(fd, p + done, end - done) || !read_acknowledgement(fd))
                return 0;
            done = end;
        }
    }
    return write_all(fd, p + done, length - done);
}

int32_t load_i32(const unsigned char *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int16_t load_i16(const unsigned char *p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void store_i32(unsigned char *p, int32_t v) { std::memcpy(p, &v, 4); }
void store_i16(unsigned char *p, int16_t v) { std::memcpy(p, &v, 2); }

int32_t to_i32(double v)
{
    if (!(v > INT32_MIN))  // also NaN
        return v < 0 ? INT32_MIN + 1 : 0;
    if (v > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Powers of ten exactly as std::pow gives them, for every exponent a float
// can be coded with and more, so that coding and decoding look them up
// instead of calling pow for each value.
constexpr int kPowLow = -64, kPowHigh = 64;
const double *powers_of_ten()
{
    static const auto table = [] {
        std::array<double, kPowHigh - kPowLow + 1> t{};
        for (int e = kPowLow; e <= kPowHigh; ++e)
            t[static_cast<size_t>(e - kPowLow)] = std::pow(10.0, e);
        return t;
    }();
    return table.data() - kPowLow;  // indexed by the exponent itself
}

double ten_to(int e) { return e >= kPowLow && e <= kPowHigh ? powers_of_ten()[e] : std::pow(10.0, e); }

// trunc(log10(d)) for a positive finite d that came from a float, without
// the logarithm: floor(log10(d)) from the binary exponent and one look-up,
// then toward zero below 1. p10 is powers_of_ten(). Floats lie far enough
// from every power of ten that isn't one of them for the comparisons to give
// what the logarithm gives; a pass over every float checked this.
int float_decade(double d, const double *p10)
{
    const int b = static_cast<int>((std::bit_cast<uint64_t>(d) >> 52) & 0x7ff) - 1023;  // 2^b <= d < 2^(b+1)
    int k = (b * 78913) >> 18;  // floor(b log10 2): floor(log10 d) or one below it
    if (p10[k + 1] <= d)
        ++k;
    if (d < 1 && p10[k] != d)
        ++k;
    return k;
}

// The coding of one float (see net_code_float); p10 is powers_of_ten().
inline void code_float(float value, const double *p10, int32_t *mantissa, int32_t *exponent)
{
    double v = value;
    if (v == 0 || std::isnan(v)) {
        *mantissa = 0;
        *exponent = 0;
        return;
    }
    if (std::isinf(v))
        v = std::copysign(static_cast<double>(FLT_MAX), v);
    const int e = float_decade(std::fabs(v), p10) - 7;
    *mantissa = to_i32(std::trunc(v / p10[e]));
    *exponent = e;
}

// The decoding of one float (see net_decode_float).
inline float decode_float(int32_t mantissa, int32_t exponent, const double *p10)
{
    if (mantissa == 0)
        return 0.0f;
    const double d =
        mantissa * (exponent >= kPowLow && exponent <= kPowHigh ? p10[exponent] : std::pow(10.0, exponent));
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
        return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}

// n floats to their wire pairs at out (8 bytes each, host order), coded as
// code_float does. A finite non-zero float, told by its bits, takes the
// short road: its quotient by the power of ten lies below 10^8 in
// magnitude, where the conversion to an integer truncates exactly as trunc
// and to_i32 do. Zeros and NaN are (0, 0); infinities take code_float.
void encode_floats(const float *v, size_t n, unsigned char *out)
{
    const double *p10 = powers_of_ten();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t magnitude = std::bit_cast<uint32_t>(v[k]) & 0x7fffffffu;
        int32_t m = 0, e = 0;
        if (magnitude - 1u < 0x7f7fffffu) {
            const double d = v[k];
            e = float_decade(std::fabs(d), p10) - 7;
            m = static_cast<int32_t>(d / p10[e]);
        } else if (magnitude == 0x7f800000u) {
            code_float(v[k], p10, &m, &e);
        }
        std::memcpy(out + 8 * k, &m, 4);
        std::memcpy(out + 8 * k + 4, &e, 4);
    }
}

// n wire pairs (host order) at in to floats at out.
void decode_floats(const unsigned char *in, size_t n, float *out)
{
    const double *p10 = powers_of_ten();
    for (size_t k = 0; k < n; ++k) {
        int32_t m, e;
        std::memcpy(&m, in + 8 * k, 4);
        std::memcpy(&e, in + 8 * k + 4, 4);
        out[k] = decode_float(m, e, p10);
    }
}

// Below this exponent 10^e leaves the normal range of doubles, so scaling
// goes through 10^(e + 30) and 10^30.
constexpr int kTinyExponent = -290;

// Lays out one element of a field at out (its wire size).
void encode_element(const NetField &f, size_t k, unsigned char *out)
{
    switch (f.type) {
    case NET_XCOLOR: {
        const NetColorCell &c = static_cast<const NetColorCell *>(f.data)[k];
        std::memcpy(out, &c.pixel, 4);
        std::memcpy(out + 4, &c.red, 2);
        std::memcpy(out + 6, &c.green, 2);
        std::memcpy(out + 8, &c.blue, 2);
        out[10] = c.flags;
        out[11] = c.pad;
        break;
    }
    case NET_DOUBLE: {
        int32_t i, fr;
        int16_t e;
        net_code_double(static_cast<const double *>(f.data)[k], &i, &fr, &e);
        store_i32(out, i);
        store_i32(out + 4, fr);
        store_i16(out + 8, e);
        break;
    }
    default:
        break;
    }
}

// Lays out the wire bytes from..to of one field's payload (count > 0) at
// out. A float piece starts and ends on whole elements (pieces are
// multiples of 8 bytes); colour cells and doubles may be cut anywhere.
void encode_range(const NetField &f, size_t from, size_t to, unsigned char *out)
{
    const unsigned char *data = static_cast<const unsigned char *>(f.data);
    if (!data) {  // a text sent without data: NUL bytes
        std::memset(out, 0, to - from);
        return;
    }
    switch (f.type) {
    case NET_TEXT:
    case NET_INT:
    case NET_SHORT:
        std::memcpy(out, data + from, to - from);
        break;
    case NET_FLOAT:
        encode_floats(reinterpret_cast<const float *>(data) + from / 8, (to - from) / 8, out);
        break;
    default: {
        const size_t size = static_cast<size_t>(net_wire_size(f.type));
        for (size_t at = from; at < to;) {
            unsigned char element[12];
            encode_element(f, at / size, element);
            const size_t skip = at % size, take = std::min(size - skip, to - at);
            std::memcpy(out, element + skip, take);
            out += take;
            at += take;
        }
        break;
    }
    }
}

// Turns a received wire payload of count doubles into doubles, in place
// (each decoded element is shorter than its wire form).
void decode_doubles(int32_t count, unsigned char *b)
{
    const bool swap = swapping();
    for (long k = 0; k < count; ++k) {
        int32_t i = load_i32(b + 10 * k), fr = load_i32(b + 10 * k + 4);
        int16_t e = load_i16(b + 10 * k + 8);
        if (swap) {
            swap_integer(&i);
            swap_integer(&fr);
            swap_short(&e);
        }
        double v = net_decode_double(i, fr, e);
        std::memcpy(b + 8 * k, &v, 8);
    }
}

// A frame's bytes laid out segment by segment: a segment runs to the end of
// a full piece of a chunked payload, or to the end of the frame, and goes
// out in one write once the acknowledgement of the segment before has been
// read. The next segment is laid out while the peer still reads the one
// before, so coding overlaps the wait for the acknowledgement.
class SegmentWriter {
public:
    SegmentWriter(int fd, unsigned char *buffer) : fd_(fd), buf_(buffer) {}
    unsigned char *end() { return buf_ + used_; }
    void advance(size_t n) { used_ += n; }
    // Ends the segment at a full piece: 1 or 0.
    int cut()
    {
        if (!finish())
            return 0;
        waiting_ = true;
        return 1;
    }
    // Writes what is laid out after the pending acknowledgement: 1 or 0.
    int finish()
    {
        if (waiting_ && !read_acknowledgement(fd_))
            return 0;
        waiting_ = false;
        const size_t n = used_;
        used_ = 0;
        return write_all(fd_, buf_, n);
    }

private:
    int fd_;
    unsigned char *buf_;
    size_t used_ = 0;
    bool waiting_ = false;
};

}  // namespace

const char *net_error_text(int error)
{
    switch (error) {
    case NET_OK: return "no error";
    case NET_ERR_EOF: return "connection closed by the peer";
    case NET_ERR_IO: return "read or write error";
    case NET_ERR_TYPE: return "unknown field type";
    case NET_ERR_COUNT: return "bad field count";
    case NET_ERR_NOMEM: return "out of memory";
    case NET_ERR_TIMEOUT: return "the peer did not finish a frame in time";
    case NET_ERR_ENDED: return "the peer has ended";
    }
    return "unknown error";
}

int net_wire_size(int type)
{
    static constexpr int size[NET_NTYPES] = {1, 4, 8, 2, 12, 10};
    return type >= 0 && type < NET_NTYPES ? size[type] : 0;
}

void net_code_float(float value, int32_t *mantissa, int32_t *exponent)
{
    code_float(value, powers_of_ten(), mantissa, exponent);
}

float net_decode_float(int32_t mantissa, int32_t exponent)
{
    return decode_float(mantissa, exponent, powers_of_ten());
}

void net_code_double(double v, int32_t *ipart, int32_t *fraction, int16_t *exponent)
{
    if (v == 0 || std::isnan(v)) {
        *ipart = 0;
        *fraction = 0;
        *exponent = 0;
        return;
    }
    if (std::isinf(v))
        v = std::copysign(DBL_MAX, v);
    int e = static_cast<int>(std::trunc(std::log10(std::fabs(v)))) - 7;
    double b = e < kTinyExponent ? v * 1e30 / ten_to(e + 30) : v / ten_to(e);
    double i = std::trunc(b);
    *ipart = to_i32(i);
    *fraction = to_i32(std::trunc((b - i) * 1e9));
    *exponent = static_cast<int16_t>(e);
}

double net_decode_double(int32_t ipart, int32_t fraction, int16_t exponent)
{
    double b = ipart + fraction / 1e9;
    if (b == 0)
        return 0.0;
    return exponent < kTinyExponent ? b * ten_to(exponent + 30) / 1e30 : b * ten_to(exponent);
}

void swap_chars(unsigned char *a, unsigned char *b)
{
    unsigned char t = *a;
    *a = *b;
    *b = t;
}

void swap_integer(int32_t *value)
{
    unsigned char *p = reinterpret_cast<unsigned char *>(value);
    swap_chars(p, p + 3);
    swap_chars(p + 1, p + 2);
}

void swap_short(int16_t *value)
{
    unsigned char *p = reinterpret_cast<unsigned char *>(value);
    swap_chars(p, p + 1);
}

void conv_int(void *buffer, long nbytes)
{
    unsigned char *p = static_cast<unsigned char *>(buffer);
    for (long k = 0; k + 4 <= nbytes; k += 4) {
        swap_chars(p + k, p + k + 3);
        swap_chars(p + k + 1, p + k + 2);
    }
}

void conv_short(void *buffer, long nbytes)
{
    unsigned char *p = static_cast<unsigned char *>(buffer);
    for (long k = 0; k + 2 <= nbytes; k += 2)
        swap_chars(p + k, p + k + 1);
}

void test_my_computer_data_type()
{
    int32_t v = 16777216;
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    rep[0] = b[3] == 1 ? 1 : 0;
}

void test_my_computer_data_type_foreign() { test_my_computer_data_type(); }

void set_malloc_error() { std::printf("Data too big !! memory allocation fault !! (Network)\n"); }

void init_trame(NetFrame *frame)
{
    for (NetField &f : frame->field)
        f = NetField{0, 0, nullptr};
    frame->nfield = 0;
}

void free_trame(NetFrame *frame)
{
    int n = std::clamp<int32_t>(frame->nfield, 0, NET_MAXFIELD);
    for (int i = 0; i < n; ++i) {
        std::free(frame->field[i].data);
        frame->field[i].data = nullptr;
    }
    frame->nfield = 0;
}

int WRITE(int fd, const void *buffer, long length, long payload)
{
    const unsigned char *p = static_cast<const unsigned char *>(buffer);
    if (payload <= NET_CHUNK)
        return write_all(resolve(fd), p, static_cast<size_t>(length));
    const ChunkedPayload c{static_cast<size_t>(length - payload), static_cast<size_t>(payload)};
    return write_acknowledged(resolve(fd), p, static_cast<size_t>(length), &c, 1);
}

int read_stream(int fd, void *buffer, long n)
{
    unsigned char *b = static_cast<unsigned char *>(buffer);
    ReadUnit unit;
    return read_pieces(
        resolve(fd), n, [b](long offset, long) { return b + offset; },
        [](long, long, unsigned char *) { return true; });
}

int read_command(int fd, int32_t *dest)
{
    unsigned char b[4];
    if (!read_all(resolve(fd), b, 4, false))
        return 0;
    rep[1] = b[3] == 0 ? 1 : 0;
    std::memcpy(dest, b, 4);
    if (swapping())
        swap_integer(dest);
    return 1;
}

int read_int(int fd, int32_t *dest)
{
    if (!read_all(resolve(fd), dest, 4))
        return 0;
    if (swapping())
        swap_integer(dest);
    return 1;
}

int read_short_int(int fd, int16_t *dest)
{
    if (!read_all(resolve(fd), dest, 2))
        return 0;
    if (swapping())
        swap_short(dest);
    return 1;
}

int send_trame(int fd, const NetFrame *frame)
{
    fd = resolve(fd);
    net_last_error = NET_OK;
    // A frame that cannot go out whole sends nothing, so the peer never
    // sees half a frame.
    if (frame->nfield > NET_MAXFIELD)
        return fail(NET_ERR_COUNT);
    const int nfield = std::max<int32_t>(frame->nfield, 0);
    static const unsigned char zero[12] = {};
    NetField fields[NET_MAXFIELD];
    // The longest segment sets the buffer: what precedes a chunked payload
    // joins its first piece, later full pieces stand alone.
    size_t segment = 8, longest = 0;
    for (int i = 0; i < nfield; ++i) {
        NetField f = frame->field[i];
        if (net_wire_size(f.type) == 0)
            return fail(NET_ERR_TYPE);
        if (f.count <= 0) {  // an empty array goes out as one zero element
            f.count = 1;
            f.data = const_cast<unsigned char *>(zero);
        }
        fields[i] = f;
        const size_t payload = static_cast<size_t>(f.count) * net_wire_size(f.type);
        segment += 5;
        if (payload > static_cast<size_t>(NET_CHUNK)) {
            longest = std::max(longest, segment + NET_CHUNK);
            segment = (payload - NET_CHUNK) % NET_CHUNK;
            if (payload >= 2 * static_cast<size_t>(NET_CHUNK))
                longest = std::max<size_t>(longest, NET_CHUNK);
        } else {
            segment += payload;
        }
    }
    longest = std::max(longest, segment);
    std::unique_ptr<unsigned char, decltype(&std::free)> buf(static_cast<unsigned char *>(std::malloc(longest)),
                                                             &std::free);
    if (!buf) {
        set_malloc_error();
        return fail(NET_ERR_NOMEM);
    }
    SegmentWriter out(fd, buf.get());
    store_i32(out.end(), frame->command);
    store_i32(out.end() + 4, frame->nfield);
    out.advance(8);
    for (int i = 0; i < nfield; ++i) {
        const NetField &f = fields[i];
        const size_t payload = static_cast<size_t>(f.count) * net_wire_size(f.type);
        out.end()[0] = f.type;
        store_i32(out.end() + 1, f.count);
        out.advance(5);
        if (payload <= static_cast<size_t>(NET_CHUNK)) {
            encode_range(f, 0, payload, out.end());
            out.advance(payload);
            continue;
        }
        for (size_t from = 0; from < payload; from += NET_CHUNK) {
            const size_t piece = std::min<size_t>(NET_CHUNK, payload - from);
            encode_range(f, from, from + piece, out.end());
            out.advance(piece);
            if (piece == static_cast<size_t>(NET_CHUNK) && !out.cut())
                return 0;
        }
    }
    return out.finish();
}

namespace {

// The piece that float fields are read into before they are decoded.
using Scratch = std::unique_ptr<unsigned char, decltype(&std::free)>;

// Reads the payload of a field of count elements of this type (size bytes
// each on the wire) into a block of its own, decoded to the host's numbers,
// a text with its terminator; the scratch piece is made at the first float
// field. Null when the read failed or memory ran out (net_last_error says
// which); nothing is then kept.
unsigned char *read_payload(int fd, unsigned char type, int32_t count, int size, Scratch &scratch)
{
    const long wire = static_cast<long>(count) * size;
    // Floats are decoded piece by piece from a scratch piece into a
    // block of 4 bytes each; every other type is read into its block
    // as it stands on the wire.
    const bool floats = type == NET_FLOAT;
    const size_t total = floats ? static_cast<size_t>(count) * sizeof(float)
                                : static_cast<size_t>(wire) + (type == NET_TEXT ? 1 : 0);
    unsigned char *block = nullptr;
    size_t capacity = 0;
    // Grows the block to hold need bytes, as the bytes really arrive,
    // and maps its pages just ahead of them, so that no more than
    // kMapAhead is mapped beyond what really came.
    size_t mapped = 0;
    auto room = [&](size_t need) {
        if (need > capacity) {
            const size_t grow =
                huge_block_size(std::min(total, std::max({need, capacity * 2, std::min(total, kFirstBlock)})));
            void *p = std::realloc(block, grow);
            if (!p)
                return false;
            block = static_cast<unsigned char *>(p);
            capacity = grow;
            ask_huge_pages(block, capacity);
        }
        if (need > mapped && capacity >= kMapFrom) {
            const size_t to = std::min(capacity, need + kMapAhead);
            map_ahead(block, mapped, to);
            mapped = to;
        }
        return true;
    };
    if (floats && !scratch) {
        scratch.reset(static_cast<unsigned char *>(std::malloc(NET_CHUNK)));
        if (!scratch) {
            set_malloc_error();
            fail(NET_ERR_NOMEM);
            return nullptr;
        }
    }
    int ok = read_pieces(
        fd, wire,
        [&](long offset, long piece) -> unsigned char * {
            if (floats)
                return scratch.get();
            return room(static_cast<size_t>(offset + piece)) ? block + offset : nullptr;
        },
        [&](long offset, long piece, unsigned char *bytes) {
            switch (type) {
            case NET_FLOAT: {
                const size_t first = static_cast<size_t>(offset) / 8, n = static_cast<size_t>(piece) / 8;
                if (!room((first + n) * sizeof(float)))
                    return false;
                if (swapping())
                    conv_int(bytes, piece);
                decode_floats(bytes, n, reinterpret_cast<float *>(block) + first);
                break;
            }
            case NET_INT:
                if (swapping())
                    conv_int(bytes, piece);
                break;
            case NET_SHORT:
                if (swapping())
                    conv_short(bytes, piece);
                break;
            default:  // text and colour cells stay as received; doubles are decoded whole below
                break;
            }
            return true;
        });
    if (ok && capacity < total) {  // room for the text terminator
        void *p = std::realloc(block, total);
        ok = p != nullptr;
        if (p)
            block = static_cast<unsigned char *>(p);
        else
            net_last_error = NET_ERR_NOMEM;
    }
    if (!ok) {
        if (net_last_error == NET_ERR_NOMEM)
            set_malloc_error();
        std::free(block);
        return nullptr;
    }
    if (type == NET_TEXT)
        block[wire] = 0;
    if (type == NET_DOUBLE)
        decode_doubles(count, block);
    return block;
}

}  // namespace

int read_trame(int fd, NetFrame *frame)
{
    fd = resolve(fd);
    init_trame(frame);
    net_last_error = NET_OK;
    ReadUnit unit;
    if (KILLMEPOS) {
        KILLMEPOS = 0;
        frame->command = NET_ENDDIALOG;
        return 1;
    }
    int32_t nfield;
    if (!read_command(fd, &frame->command) || !read_int(fd, &nfield))
        return 0;
    if (nfield <= 0)
        return 1;
    if (nfield > NET_MAXFIELD)
        return fail(NET_ERR_COUNT);
    Scratch scratch(nullptr, &std::free);
    for (int i = 0; i < nfield; ++i) {
        unsigned char type;
        int32_t count;
        if (!read_all(fd, &type, 1) || !read_int(fd, &count)) {
            free_trame(frame);
            return 0;
        }
        const int size = net_wire_size(static_cast<signed char>(type));
        if (size == 0 || count <= 0) {
            free_trame(frame);
            return fail(size == 0 ? NET_ERR_TYPE : NET_ERR_COUNT);
        }
        unsigned char *block = read_payload(fd, type, count, size, scratch);
        if (!block) {
            free_trame(frame);
            return 0;
        }
        frame->field[i] = NetField{type, count, block};
        frame->nfield = i + 1;
    }
    return 1;
}

int get_ip(const char *host, uint32_t *addr)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (!host || getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) {
        std::printf("Computer doesn't exist %s\n", host ? host : "");
        return 0;
    }
    *addr = reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return 1;
}

int close_socket(int fd)
{
    if (fd == 0) {
        if (main_socket >= 0)
            close(main_socket);
        main_socket = -1;
    } else if (fd > 0) {
        close(fd);
    }
    return 1;
}

int socket_readable(int fd)
{
    if (fd < 0)
        return -1;
    pollfd p{fd, POLLIN, 0};
    int ms = net_timeout_s * 1000 + net_timeout_us / 1000;
    int r = poll(&p, 1, ms);
    if (r < 0)
        return errno == EINTR ? 0 : -1;
    if (r == 0)
        return 0;
    if (p.revents & POLLNVAL)
        return -1;
    return 1;  // data, end of stream or error: the next read tells which
}

int my_socket() { return main_socket; }

int my_strlen(const char *text)
{
    if (!text)
        return 0;
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        if (text[i] != ' ')
            return static_cast<int>(std::min<size_t>(n, INT_MAX));
    return 0;
}

int net_copy_text(const NetFrame *frame, int index, char *dst, std::size_t size)
{
    if (size == 0)
        return -1;
    dst[0] = 0;
    if (index < 0 || index >= std::min<int32_t>(frame->nfield, NET_MAXFIELD))
        return -1;
    const NetField &f = frame->field[index];
    if (f.type != NET_TEXT || !f.data || f.count <= 0)
        return -1;
    size_t n = std::min<size_t>(static_cast<size_t>(f.count), size - 1);
    std::memcpy(dst, f.data, n);
    dst[n] = 0;
    return static_cast<int>(n);
}
