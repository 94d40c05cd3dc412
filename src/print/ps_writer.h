// The buffered PostScript writer every writer of the print folder goes
// through: one large buffer per process, numbers formatted with
// std::to_chars in the "C" form whatever the locale, and a small printf
// subset (ps_printf) for the fixed lines of the document. The buffer is
// handed to the output stream when full and at every flush point
// (ps_out_flush); the first write error is kept until the document is
// closed, so a full disk is reported once instead of giving a silently
// truncated file.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

// Directs the following output to `stream` (the buffer is flushed to the
// previous stream first). A null stream discards the output.
void ps_out_attach(std::FILE *stream);
std::FILE *ps_out_stream();

// The free part of the buffer, [pos, limit): the appends below write there
// inline and call the writer only when it is full (paths of millions of
// points go through them).
struct PsOutCursor {
    char *pos;
    char *limit;
};
extern PsOutCursor ps_out_cursor;
// Drains the buffer so that `n` bytes fit (n at most the buffer size).
void ps_out_make_room(std::size_t n);
// Appends a text larger than the free part of the buffer.
void ps_put_long(std::string_view text);

// Appends text or numbers to the buffer.
inline void ps_put(std::string_view text)
{
    PsOutCursor &k = ps_out_cursor;
    if (text.size() > std::size_t(k.limit - k.pos)) {
        ps_put_long(text);
        return;
    }
    std::memcpy(k.pos, text.data(), text.size());
    k.pos += text.size();
}
inline void ps_put_char(char c)
{
    PsOutCursor &k = ps_out_cursor;
    if (k.pos == k.limit)
        ps_out_make_room(1);
    *k.pos++ = c;
}
// The two digits of 0 to 99.
inline constexpr char ps_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
// Writes value in decimal at p (room for 24 characters) and returns the
// end. Device coordinates have at most four digits, written by pairs.
inline char *ps_format_int(char *p, long value)
{
    if (static_cast<unsigned long>(value) < 10000) {
        const unsigned v = static_cast<unsigned>(value);
        if (v < 10) {
            *p++ = static_cast<char>('0' + v);
        } else if (v < 100) {
            std::memcpy(p, ps_digit_pairs + 2 * v, 2);
            p += 2;
        } else if (v < 1000) {
            *p++ = static_cast<char>('0' + v / 100);
            std::memcpy(p, ps_digit_pairs + 2 * (v % 100), 2);
            p += 2;
        } else {
            std::memcpy(p, ps_digit_pairs + 2 * (v / 100), 2);
            std::memcpy(p + 2, ps_digit_pairs + 2 * (v % 100), 2);
            p += 4;
        }
        return p;
    }
    return std::to_chars(p, p + 24, value).ptr;
}
inline void ps_put_int(long value)
{
    PsOutCursor &k = ps_out_cursor;
    if (k.limit - k.pos < 24)
        ps_out_make_room(24);
    k.pos = ps_format_int(k.pos, value);
}

// One printf argument of ps_printf: an integer, a floating-point number or
// a text. A conversion that does not match its argument writes nothing
// for it.
struct PsArg {
    enum Kind { Int, Real, Text } kind;
    long long i = 0;
    double d = 0;
    std::string_view s;
    PsArg(int v) : kind(Int), i(v) {}
    PsArg(long v) : kind(Int), i(v) {}
    PsArg(long long v) : kind(Int), i(v) {}
    PsArg(unsigned v) : kind(Int), i(v) {}
    PsArg(unsigned long v) : kind(Int), i((long long)v) {}
    PsArg(double v) : kind(Real), d(v) {}
    PsArg(float v) : kind(Real), d(v) {}
    PsArg(const char *v) : kind(Text), s(v ? v : "") {}
    PsArg(std::string_view v) : kind(Text), s(v) {}
};

// Writes `fmt` with the conversions %d %i %u %x %g %e %f %s %c %% and the
// flags "-" and "0", a width, a precision (".N" or ".*", taking an int
// argument) and the length "l", formatted as the C printf does in the "C"
// locale. Unknown conversions are written as they stand.
void ps_vprintf(const char *fmt, const PsArg *args, int count);
template <typename... A>
void ps_printf(const char *fmt, const A &...args)
{
    if constexpr (sizeof...(A) == 0) {
        ps_vprintf(fmt, nullptr, 0);
    } else {
        const PsArg list[] = {PsArg(args)...};
        ps_vprintf(fmt, list, int(sizeof...(A)));
    }
}

// Hands the buffer to the stream and flushes the stream. Returns 0, or
// the first error number seen since ps_out_clear_error.
int ps_out_flush();
// The first write error (an errno value) since the last clear; 0 if none.
int ps_out_error();
void ps_out_clear_error();
