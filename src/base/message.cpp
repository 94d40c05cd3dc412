// The message report: standard output without a display, otherwise the
// message window the shell registers (base/hooks.h).
#include "base/message.h"

#include "base/globals.h"
#include "base/hooks.h"

#include <cstdio>

void Plot_message(const char *text)
{
    if (!text)
        text = "";
    if (!NODISPLAY && shell_hooks.show_message(text))
        return;
    std::printf("\n %s \n", text);
    std::fflush(stdout);
}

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

}  // namespace

std::string Ard_visible(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
        } else if (b == '\n' || b == '\r' || b == '\t') {
            out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
            ++i;
        } else if (b < 0x80) {
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
            ++i;
        } else if (const size_t n = utf8_length(text.substr(i))) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (b == 0xc2 && next <= 0x9f) {
                std::snprintf(escape, sizeof escape, "\\u%04x", next);
                out += escape;
            } else {
                out.append(text.substr(i, n));
            }
            i += n;
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            out += escape;
            ++i;
        }
    }
    return out;
}
