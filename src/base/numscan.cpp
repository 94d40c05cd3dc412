// The number scanner: the one rule of numbers in text, stated in
// base/numscan.h, on top of std::from_chars.
#include "base/numscan.h"

#include <charconv>
#include <climits>
#include <limits>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips the blanks and a "+" sign; null when the sign is followed by
// another sign (the text then holds no number).
const char *number_start(const char *p, const char *last)
{
    while (p < last && is_blank(*p))
        ++p;
    if (p < last && *p == '+') {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            return nullptr;
    }
    return p;
}

// Whether a real starts at p (past the blanks and a "+"): from_chars reads
// one from an optional "-" and then a digit, a point before a digit, or
// "inf" or "nan" in any case; whatever follows only ends it.
bool real_starts(const char *p, const char *last)
{
    if (p < last && *p == '-')
        ++p;
    if (p >= last)
        return false;
    if (*p >= '0' && *p <= '9')
        return true;
    if (*p == '.')
        return last - p > 1 && p[1] >= '0' && p[1] <= '9';
    if (last - p < 3)
        return false;
    // Setting bit 5 makes a capital letter small and changes no other
    // character into a small letter.
    const char a = static_cast<char>(p[0] | 0x20), b = static_cast<char>(p[1] | 0x20),
               c = static_cast<char>(p[2] | 0x20);
    return (a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n');
}

// Where the real of [first, last) begins (past its blanks and a "+"), or
// null when no real starts the text.
const char *real_start(const char *first, const char *last)
{
    const char *p = first ? number_start(first, last) : nullptr;
    return p && real_starts(p, last) ? p : nullptr;
}

// Whether the real [p, end) that from_chars found out of range is beyond
// the largest value (true) or nearer zero than the smallest (false): the
// decimal exponent of its first significant digit decides, since a double
// or float is out of range only beyond 1e38 or below 1e-38.
bool beyond_largest(const char *p, const char *end)
{
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    long long lead = 0;   // significant digits before the point
    long long zeros = 0;  // zeros after the point before the first significant digit
    bool seen = false, point = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (seen || *p != '0') {
            seen = true;
            if (!point)
                ++lead;
        } else if (point) {
            ++zeros;
        }
    }
    long long exponent = 0;
    if (p < end) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        for (; p < end; ++p)
            if (exponent < 1000000000LL)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    const long long first_digit = lead > 0 ? lead - 1 : -(zeros + 1);
    return first_digit + exponent >= 0;
}

template <typename T>
ScanResult scan_real(const char *first, const char *last, T &value)
{
    const char *p = real_start(first, last);
    if (!p)
        return {first, ScanStatus::NoNumber};
    T v;
    auto r = std::from_chars(p, last, v, std::chars_format::general);
    if (r.ec == std::errc())
        value = v;
    else if (r.ec == std::errc::result_out_of_range)
        value = beyond_largest(p, r.ptr) ? std::numeric_limits<T>::infinity() : T(0);
    else
        return {first, ScanStatus::NoNumber};
    if (r.ec != std::errc() && *p == '-')
        value = -value;
    return {r.ptr, r.ec == std::errc() ? ScanStatus::Ok : ScanStatus::Range};
}

}  // namespace

ScanResult scan_number(const char *first, const char *last, double &value) { return scan_real(first, last, value); }
ScanResult scan_number(const char *first, const char *last, float &value) { return scan_real(first, last, value); }
bool scan_finds_number(const char *first, const char *last) { return real_start(first, last) != nullptr; }

ScanResult scan_number(const char *first, const char *last, int &value)
{
    const char *p = first ? number_start(first, last) : nullptr;
    if (!p || p >= last)
        return {first, ScanStatus::NoNumber};
    int v;
    auto r = std::from_chars(p, last, v);
    if (r.ec == std::errc()) {
        value = v;
        return {r.ptr, ScanStatus::Ok};
    }
    if (r.ec == std::errc::result_out_of_range) {
        value = *p == '-' ? INT_MIN : INT_MAX;
        return {r.ptr, ScanStatus::Range};
    }
    return {first, ScanStatus::NoNumber};
}
