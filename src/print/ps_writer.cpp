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

void ps_vprintf(const char *fmt, const PsArg *args, int count)
{
    int next = 0;
    auto take = [&]() -> const PsArg * { return next < count ? &args[next++] : nullptr; };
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
        bool left = false, zero = false;
        for (; *p == '-' || *p == '0' || *p == '+' || *p == ' ' || *p == '#'; ++p) {
            if (*p == '-')
                left = true;
            if (*p == '0')
                zero = true;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        int prec = -1;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const PsArg *a = take();
                prec = (a && a->kind == PsArg::Int && a->i >= 0) ? int(a->i) : 0;
            } else {
                prec = 0;
                while (*p >= '0' && *p <= '9')
                    prec = prec * 10 + (*p++ - '0');
            }
        }
        bool is_long = false;
        while (*p == 'l' || *p == 'h') {
            if (*p == 'l')
                is_long = true;
            ++p;
        }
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
            a = take();
            if (!a || a->kind != PsArg::Int)
                continue;
            if (conv == 'c') {
                tmp[0] = char(a->i);
                end = tmp + 1;
                break;
            }
            {
                long long v = a->i;
                unsigned long long mag;
                if (conv == 'x' || conv == 'u') {
                    mag = is_long ? (unsigned long long)v : (unsigned long long)(unsigned)v;
                } else {
                    if (!is_long)
                        v = (int)v;
                    if (v < 0) {
                        *end++ = '-';
                        sign_len = 1;
                    }
                    mag = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
                }
                char digits[32];
                char *dend = std::to_chars(digits, digits + sizeof digits, mag, conv == 'x' ? 16 : 10).ptr;
                int n = int(dend - digits);
                if (prec == 0 && mag == 0)
                    n = 0;
                for (int k = n; k < prec; ++k)
                    *end++ = '0';
                std::memcpy(end, digits, size_t(n));
                end += n;
                if (prec >= 0)
                    zero = false;
            }
            break;
        case 'g':
        case 'e':
        case 'f':
            a = take();
            if (!a || a->kind == PsArg::Text)
                continue;
            {
                double v = a->kind == PsArg::Real ? a->d : double(a->i);
                auto fmtk = conv == 'g' ? std::chars_format::general
                          : conv == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
                auto r = std::to_chars(tmp, tmp + sizeof tmp, v, fmtk, prec < 0 ? 6 : prec);
                end = r.ec == std::errc() ? r.ptr : tmp;
                if (tmp[0] == '-')
                    sign_len = 1;
            }
            break;
        case 's':
            a = take();
            if (!a || a->kind != PsArg::Text)
                continue;
            {
                std::string_view s = a->s;
                if (prec >= 0 && size_t(prec) < s.size())
                    s = s.substr(0, size_t(prec));
                put_padded(s, width, left, ' ', 0);
            }
            continue;
        default:
            ps_put(std::string_view(directive, size_t(p - directive)));
            continue;
        }
        put_padded(std::string_view(tmp, size_t(end - tmp)), width, left, zero ? '0' : ' ', sign_len);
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
