// The buffered PostScript writer: owns the process-wide output buffer, the
// stream it drains into and the first write error of the current document.
#include "print/ps_writer.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kBufferSize = size_t(1) << 16;

// The buffer lives in static storage, so that the cursor pointing into it
// is set before any code runs.
char buffer[kBufferSize];

struct OutState {
    std::FILE *stream = nullptr;
    int error = 0;   // first errno seen since the last clear
};

OutState &out()
{
    static OutState state;
    return state;
}

void drain(OutState &o)
{
    const size_t len = size_t(ps_out_cursor.pos - buffer);
    if (len == 0)
        return;
    if (o.stream && o.error == 0) {
        errno = 0;
        size_t done = std::fwrite(buffer, 1, len, o.stream);
        if (done != len)
            o.error = errno ? errno : EIO;
    }
    ps_out_cursor.pos = buffer;
}

void put_padded(std::string_view body, int width, bool left, char pad, size_t sign_len)
{
    int fill = width - int(body.size());
    if (fill <= 0) {
        ps_put(body);
        return;
    }
    if (left) {
        ps_put(body);
        for (int k = 0; k < fill; ++k)
            ps_put_char(' ');
        return;
    }
    if (pad == '0') {   // zeros go after the sign
        ps_put(body.substr(0, sign_len));
        for (int k = 0; k < fill; ++k)
            ps_put_char('0');
        ps_put(body.substr(sign_len));
        return;
    }
    for (int k = 0; k < fill; ++k)
        ps_put_char(' ');
    ps_put(body);
}

}  // namespace

PsOutCursor ps_out_cursor{buffer, buffer + kBufferSize};

void ps_out_attach(std::FILE *stream)
{
    OutState &o = out();
    drain(o);
    o.stream = stream;
}

std::FILE *ps_out_stream() { return out().stream; }

void ps_out_make_room(size_t n)
{
    if (size_t(ps_out_cursor.limit - ps_out_cursor.pos) < n)
        drain(out());
}

void ps_put_long(std::string_view text)
{
    OutState &o = out();
    if (text.size() >= kBufferSize) {
        drain(o);
        if (o.stream && o.error == 0 && std::fwrite(text.data(), 1, text.size(), o.stream) != text.size())
            o.error = errno ? errno : EIO;
        return;
    }
    ps_out_make_room(text.size());
    std::memcpy(ps_out_cursor.pos, text.data(), text.size());
    ps_out_cursor.pos += text.size();
}

namespace {

// The arguments of one ps_vprintf call, handed out in order.
struct ArgList {
    const PsArg *args;
    int count;
    int next = 0;
    const PsArg *take() { return next < count ? &args[next++] : nullptr; }
};

// What stands between a directive's '%' and its conversion letter.
struct Directive {
    bool left = false;   // '-'
    bool zero = false;   // '0', dropped by a precision on an integer
    int width = 0;
    int prec = -1;       // -1: none given
    bool is_long = false;
};

// Reads the flags, width, precision ('*' takes it from the arguments) and
// length letters from p; returns where the conversion letter stands.
const char *read_directive(const char *p, Directive &d, ArgList &args)
{
    for (; *p == '-' || *p == '0' || *p == '+' || *p == ' ' || *p == '#'; ++p) {
        if (*p == '-')
            d.left = true;
        if (*p == '0')
            d.zero = true;
    }
    while (*p >= '0' && *p <= '9')
        d.width = d.width * 10 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const PsArg *a = args.take();
            d.prec = (a && a->kind == PsArg::Int && a->i >= 0) ? int(a->i) : 0;
        } else {
            d.prec = 0;
            while (*p >= '0' && *p <= '9')
                d.prec = d.prec * 10 + (*p++ - '0');
        }
    }
    while (*p == 'l' || *p == 'h') {
        if (*p == 'l')
            d.is_long = true;
        ++p;
    }
    return p;
}

// Writes integer v by conversion d, u or x (i as d) into out: its sign,
// the zeros its precision asks for, its digits. Returns the end of the
// text and sets sign_len.
char *format_integer(char conv, long long v, Directive &d, char *out, size_t &sign_len)
{
    unsigned long long mag;
    if (conv == 'x' || conv == 'u') {
        mag = d.is_long ? (unsigned long long)v : (unsigned long long)(unsigned)v;
    } else {
        if (!d.is_long)
            v = (int)v;
        if (v < 0) {
            *out++ = '-';
            sign_len = 1;
        }
        mag = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    }
    char digits[32];
    char *dend = std::to_chars(digits, digits + sizeof digits, mag, conv == 'x' ? 16 : 10).ptr;
    int n = int(dend - digits);
    if (d.prec == 0 && mag == 0)
        n = 0;
    for (int k = n; k < d.prec; ++k)
        *out++ = '0';
    std::memcpy(out, digits, size_t(n));
    out += n;
    if (d.prec >= 0)
        d.zero = false;
    return out;
}

// Writes v by conversion g, e or f into [out, limit), in the "C" locale
// whatever the user's; returns the end of the text (out when it does not
// fit) and sets sign_len.
char *format_real(char conv, double v, int prec, char *out, char *limit, size_t &sign_len)
{
    auto fmtk = conv == 'g' ? std::chars_format::general
              : conv == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
    auto r = std::to_chars(out, limit, v, fmtk, prec < 0 ? 6 : prec);
    if (out[0] == '-')
        sign_len = 1;
    return r.ec == std::errc() ? r.ptr : out;
}

}  // namespace

void ps_vprintf(const char *fmt, const PsArg *args, int count)
{
    ArgList list{args, count};
    const char *p = fmt;
    while (*p) {
        const char *lit = p;
        while (*p && *p != '%')
            ++p;
        if (p > lit)
            ps_put(std::string_view(lit, size_t(p - lit)));
        if (!*p)
            break;
        const char *directive = p++;
        Directive d;
        p = read_directive(p, d, list);
        char conv = *p;
        if (!conv) {
            ps_put(directive);
            break;
        }
        ++p;
        char tmp[512];
        char *end = tmp;
        size_t sign_len = 0;
        const PsArg *a = nullptr;
        switch (conv) {
        case '%':
            ps_put_char('%');
            continue;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'c':
            a = list.take();
            if (!a || a->kind != PsArg::Int)
                continue;
            if (conv == 'c') {
                tmp[0] = char(a->i);
                end = tmp + 1;
            } else {
                end = format_integer(conv, a->i, d, tmp, sign_len);
            }
            break;
        case 'g':
        case 'e':
        case 'f':
            a = list.take();
            if (!a || a->kind == PsArg::Text)
                continue;
            end = format_real(conv, a->kind == PsArg::Real ? a->d : double(a->i), d.prec, tmp, tmp + sizeof tmp,
                              sign_len);
            break;
        case 's':
            a = list.take();
            if (!a || a->kind != PsArg::Text)
                continue;
            {
                std::string_view s = a->s;
                if (d.prec >= 0 && size_t(d.prec) < s.size())
                    s = s.substr(0, size_t(d.prec));
                put_padded(s, d.width, d.left, ' ', 0);
            }
            continue;
        default:
            ps_put(std::string_view(directive, size_t(p - directive)));
            continue;
        }
        put_padded(std::string_view(tmp, size_t(end - tmp)), d.width, d.left, d.zero ? '0' : ' ', sign_len);
    }
}

int ps_out_flush()
{
    OutState &o = out();
    drain(o);
    if (o.stream && o.error == 0) {
        errno = 0;
        if (std::fflush(o.stream) != 0 || std::ferror(o.stream))
            o.error = errno ? errno : EIO;
    }
    return o.error;
}

int ps_out_error() { return out().error; }

void ps_out_clear_error()
{
    OutState &o = out();
    o.error = 0;
    if (o.stream)
        std::clearerr(o.stream);
}
