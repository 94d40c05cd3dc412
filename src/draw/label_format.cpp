// Label formats (see label_format.h): the check of a user's number format
// and the one formatter that applies it, in the "C" locale, without
// printf.
#include "draw/label_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// One parsed conversion of a label format.
struct Conversion {
    std::size_t begin = 0;  // position of its "%"
    std::size_t end = 0;    // position after its conversion character
    bool left = false, plus = false, zero = false;
    int width = 0;
    // Stays -1 when the format gives no precision, which format_conversion tells apart from a
    // given 0: "%f" falls back to 6 decimals, "%.f" to none.
    int precision = -1;
    char conv = 0;
};

// Accepts these characters in any order; parse_spec then checks the order. For "%5-d" the scan
// takes "5-", but the width stops at "-", so the format is refused.
bool is_spec_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

// Flags, width and precision between "%" and the conversion character.
bool parse_spec(const char *s, std::size_t n, Conversion *cv)
{
    std::size_t i = 0;
    for (; i < n && (s[i] == '-' || s[i] == '+' || s[i] == '0'); ++i) {
        if (s[i] == '-') cv->left = true;
        if (s[i] == '+') cv->plus = true;
        if (s[i] == '0') cv->zero = true;
    }
    // Digits beyond the bound stop counting, so no run of them can overflow.
    auto number = [&](int &v) {
        // The cap is one above the limit, so an oversized number is still seen as too large by the
        // final test.
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), kFormatNumberMax + 1);
    };
    number(cv->width);
    if (i < n && s[i] == '.') {
        cv->precision = 0;
        ++i;
        number(cv->precision);
    }
    return i == n && cv->width <= kFormatNumberMax && cv->precision <= kFormatNumberMax;
}

// Finds the single conversion of a format; false when there is none, more
// than one, or anything else follows a "%".
bool parse_format(const char *f, std::size_t field, Conversion *out)
{
    if (!f) return false;
    const std::size_t len = std::strlen(f);
    // A length equal to field is refused too, because the terminator needs the last byte.
    if (len < 1 || len >= field) return false;
    int found = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (f[i] != '%') continue;
        // Reading f[i + 1] is fine on the last character: it is then the terminator, and the lone
        // "%" is refused below.
        if (f[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < len && is_spec_char(f[j])) ++j;
        // The length test must come first, since strchr also matches the terminator.
        if (j >= len || !std::strchr("doxuefg", f[j])) return false;
        Conversion cv;
        cv.begin = i;
        cv.end = j + 1;
        cv.conv = f[j];
        if (!parse_spec(f + i + 1, j - i - 1, &cv)) return false;
        if (++found > 1) return false;
        *out = cv;
        i = j;
    }
    return found == 1;
}

// Literal text of a format with "%%" read as "%".
void append_literal(std::string &s, const char *f, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        s += f[i];
        if (f[i] == '%' && i + 1 < to && f[i + 1] == '%') ++i;
    }
}

// Builds sign and digits separately, so that zero padding can go between them. With "%+06.1f",
// 3.14159 gives sign "+" and body "3.1", 4 characters against a width of 6, hence "+003.1".
std::string format_conversion(const Conversion &cv, double value)
{
    std::string_view sign;
    std::string body;
    char buf[512];
    bool numeric = true;
    if (cv.conv == 'e' || cv.conv == 'f' || cv.conv == 'g') {
        const int prec = cv.precision < 0 ? 6 : std::min(cv.precision, 300);
        const auto fmt = cv.conv == 'e'   ? std::chars_format::scientific
                         : cv.conv == 'f' ? std::chars_format::fixed
                                          : std::chars_format::general;
        const double mag = std::fabs(value);
        auto r = std::to_chars(buf, buf + sizeof buf, mag, fmt, prec);
        // When the digits do not fit buf, the body is left empty and only sign and padding remain.
        body.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        // signbit also catches negative zero, and values that round to zero: -0.04 with "%.1f"
        // gives "-0.0".
        if (std::signbit(value) && !std::isnan(value)) sign = "-";
        else if (cv.plus) sign = "+";
        // Infinity and NaN are padded with spaces even under the "0" flag.
        numeric = std::isfinite(value);
    } else {
        int iv;
        // NaN and out-of-range values are dealt with before the cast, which is undefined for them.
        // The cast drops the fraction: -2.9 becomes -2.
        if (std::isnan(value)) iv = 0;
        else if (value >= static_cast<double>(INT_MAX)) iv = INT_MAX;
        else if (value <= static_cast<double>(INT_MIN)) iv = INT_MIN;
        else iv = static_cast<int>(value);
        std::to_chars_result r;
        if (cv.conv == 'd') {
            // Widened first, because INT_MIN has no positive counterpart in an int.
            const long long mag = iv < 0 ? -static_cast<long long>(iv) : iv;
            r = std::to_chars(buf, buf + sizeof buf, mag);
            if (iv < 0) sign = "-";
            else if (cv.plus) sign = "+";
        } else {
            const int base = cv.conv == 'o' ? 8 : cv.conv == 'x' ? 16 : 10;
            // Negative values wrap to unsigned, so -1 with "%x" gives "ffffffff"; the "+" flag has
            // no effect here.
            r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(iv), base);
        }
        body.assign(buf, r.ptr);
        if (cv.precision >= 0) {
            // As in printf, a zero with precision 0 has no digits at all.
            if (cv.precision == 0 && iv == 0) body.clear();
            const std::size_t want = static_cast<std::size_t>(std::min(cv.precision, 300));
            if (body.size() < want) body.insert(0, want - body.size(), '0');
        }
    }
    const std::size_t len = sign.size() + body.size();
    const std::size_t width = static_cast<std::size_t>(std::min(cv.width, 300));
    const std::size_t pad = len < width ? width - len : 0;
    // "-" overrides "0", and so does a precision on an integer conversion: "%05.2d" of 7 gives
    // three spaces and "07".
    const bool zero_pad = !cv.left && cv.zero && numeric &&
                          !(cv.precision >= 0 && cv.conv != 'e' && cv.conv != 'f' && cv.conv != 'g');
    std::string out;
    out.reserve(len + pad);
    if (!cv.left && !zero_pad) out.append(pad, ' ');
    out.append(sign);
    if (zero_pad) out.append(pad, '0');
    out.append(body);
    if (cv.left) out.append(pad, ' ');
    return out;
}

}  // namespace

int Format_valid(const char *format, std::size_t field)
{
    Conversion cv;
    return parse_format(format, field, &cv) ? 1 : 0;
}

bool Ard_format_label(char *out, std::size_t size, const char *format, double value)
{
    // With no room even for the terminator, out is left untouched.
    if (size == 0) return false;
    out[0] = '\0';
    Conversion cv;
    // The conversion is checked here again, whatever field the format came from.
    if (!parse_format(format, SIZE_MAX, &cv)) return false;
    std::string s;
    append_literal(s, format, 0, cv.begin);
    s += format_conversion(cv, value);
    append_literal(s, format, cv.end, std::strlen(format));
    // A label that is too long is cut, and the result is still true.
    const std::size_t n = std::min(s.size(), size - 1);
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return true;
}
