// Outside text made fit to show (see visible_text.h).
#include "text/visible_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <langinfo.h>
#include <string_view>

namespace {

// The length of the well-formed UTF-8 sequence at the start of s (2 to 4),
// or 0 when there is none.
size_t utf8_length(std::string_view s)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto follows = [&](size_t i, unsigned char low, unsigned char high) {
        return i < s.size() && at(i) >= low && at(i) <= high;
    };
    const unsigned char b = at(0);
    if (b >= 0xc2 && b <= 0xdf)
        return follows(1, 0x80, 0xbf) ? 2 : 0;
    if (b >= 0xe0 && b <= 0xef) {
        const unsigned char low = b == 0xe0 ? 0xa0 : 0x80, high = b == 0xed ? 0x9f : 0xbf;
        return follows(1, low, high) && follows(2, 0x80, 0xbf) ? 3 : 0;
    }
    if (b >= 0xf0 && b <= 0xf4) {
        const unsigned char low = b == 0xf0 ? 0x90 : 0x80, high = b == 0xf4 ? 0x8f : 0xbf;
        return follows(1, low, high) && follows(2, 0x80, 0xbf) && follows(3, 0x80, 0xbf) ? 4 : 0;
    }
    return 0;
}

// The code point of a well-formed UTF-8 sequence.
char32_t code_point(std::string_view s)
{
    const auto at = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 2)
        return (at(0) & 0x1f) << 6 | (at(1) & 0x3f);
    if (s.size() == 3)
        return (at(0) & 0x0f) << 12 | (at(1) & 0x3f) << 6 | (at(2) & 0x3f);
    return (at(0) & 0x07) << 18 | (at(1) & 0x3f) << 12 | (at(2) & 0x3f) << 6 | (at(3) & 0x3f);
}

// The code points a terminal does not show as themselves: the C1
// controls, the line and paragraph separators, every character of the
// format category (the marks and embeddings that turn the order of the
// text around, the invisible ones of no width, the tags), and every code
// point Unicode calls default ignorable (the variation selectors, the
// invisible fillers, and the ranges kept for more of them). Sorted ranges,
// first and last included.
struct CodePointRange {
    char32_t first, last;
};
constexpr CodePointRange kHiddenCodePoints[] = {
    // Unicode 15.0.0, as tools/hidden_code_points.py writes it.
    {0x0080, 0x009f}, {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x0600, 0x0605},
    {0x061c, 0x061c}, {0x06dd, 0x06dd}, {0x070f, 0x070f}, {0x0890, 0x0891},
    {0x08e2, 0x08e2}, {0x115f, 0x1160}, {0x17b4, 0x17b5}, {0x180b, 0x180f},
    {0x200b, 0x200f}, {0x2028, 0x202e}, {0x2060, 0x206f}, {0x3164, 0x3164},
    {0xfe00, 0xfe0f}, {0xfeff, 0xfeff}, {0xffa0, 0xffa0}, {0xfff0, 0xfffb},
    {0x110bd, 0x110bd}, {0x110cd, 0x110cd}, {0x13430, 0x1343f}, {0x1bca0, 0x1bca3},
    {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
};
static_assert(std::ranges::is_sorted(kHiddenCodePoints, {}, &CodePointRange::last));

bool hidden_code_point(char32_t c)
{
    const auto *at = std::ranges::lower_bound(kHiddenCodePoints, c, {}, &CodePointRange::last);
    return at != std::end(kHiddenCodePoints) && at->first <= c;
}

// True when the terminal is taken to read UTF-8: in a UTF-8 locale, and in
// the C locale, which says nothing of the terminal's character set.
bool utf8_terminal()
{
    const char *set = nl_langinfo(CODESET);
    return !set || std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "ANSI_X3.4-1968") == 0;
}

}  // namespace

std::size_t Ard_visible_text(const char *text_data, std::size_t size, char *out, std::size_t room)
{
    if (room == 0)
        return 0;
    const std::string_view text(text_data, size);
    const bool utf8 = utf8_terminal();
    std::size_t used = 0;
    // Appends the n bytes at p when they fit with the final 0.
    const auto put = [&](const char *p, std::size_t n) {
        if (n >= room - used)
            return false;
        std::memcpy(out + used, p, n);
        used += n;
        return true;
    };
    char escape[12];
    std::mbstate_t state{};
    bool fits = true;
    for (std::size_t i = 0; i < text.size() && fits;) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;   // the bytes of text shown by this step
        if (b == '\\') {
            fits = put("\\\\", 2);
        } else if (b >= 0x20 && b < 0x7f) {
            fits = put(text.data() + i, 1);
        } else if (b == '\n' || b == '\r' || b == '\t') {
            fits = put(b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t", 2);
        } else if (b < 0x80) {
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            fits = put(escape, 4);
        } else if (!utf8) {
            // The locale's own characters: what it prints is kept, every
            // other byte (a C1 control in Latin-1) is escaped.
            wchar_t wc = 0;
            const std::mbstate_t before = state;
            const std::size_t m = std::mbrtowc(&wc, text.data() + i, text.size() - i, &state);
            if (m != 0 && m <= text.size() - i && std::iswprint(static_cast<wint_t>(wc))) {
                n = m;
                fits = put(text.data() + i, m);
                if (!fits)
                    state = before;
            } else {
                state = std::mbstate_t{};
                std::snprintf(escape, sizeof escape, "\\x%02x", b);
                fits = put(escape, 4);
            }
        } else if (const std::size_t m = utf8_length(std::string_view(text.data() + i, text.size() - i))) {
            n = m;
            const char32_t c = code_point(std::string_view(text.data() + i, m));
            if (hidden_code_point(c)) {
                // Beyond the first plane with eight digits, so that a digit
                // after the escape is not read as one of its own.
                const int k = std::snprintf(escape, sizeof escape, c > 0xffff ? "\\U%08x" : "\\u%04x",
                                            static_cast<unsigned>(c));
                fits = put(escape, static_cast<std::size_t>(k));
            } else {
                fits = put(text.data() + i, m);
            }
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            fits = put(escape, 4);
        }
        if (fits)
            i += n;
    }
    out[used] = 0;
    return used;
}
