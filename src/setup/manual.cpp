// The built-in manual: the six Latin-1 texts generated at build time from
// src/setup/manual/ (manual_texts.cpp in the build folder).
#include "setup/manual.h"

#include <climits>
#include <cwchar>

// Hands out the built-in manual texts and converts Latin-1 text to the character set of the user's
// locale. Both accessors share one bounds check, and the read-only one turns a missing text into
// an empty string. The converter works byte by byte and falls back to a substitute where the
// locale has no such character.
extern char *const ard_manual_data[2][3];
extern const int ard_manual_size[2][3];

char *Ard_manual_text_writable(int french, int k, int *size)
{
    // An index outside 0 to 2 must not reach the tables; any non-zero french selects row 1.
    if (k < 0 || k > 2) {
        *size = 0;
        return nullptr;
    }
    *size = ard_manual_size[french ? 1 : 0][k];
    return ard_manual_data[french ? 1 : 0][k];
}

const char *Ard_manual_text(int french, int k)
{
    int size;
    const char *t = Ard_manual_text_writable(french, k, &size);
    return t ? t : "";
}

namespace {

// The ASCII spelling of Latin-1 characters 0xA0 to 0xFF.
constexpr const char *kAscii[96] = {
    " ",  "!", "c", "L",   "$",  "Y",   "|",   "S",   "\"", "(c)", "a", "<<", "!", "-", "(r)", "-",
    "deg", "+-", "2", "3", "'", "u",   "P",   ".",   ",",   "1",   "o", ">>", "1/4", "1/2", "3/4", "?",
    "A",  "A", "A", "A",   "A",  "A",   "AE",  "C",   "E",   "E",   "E", "E",  "I", "I", "I",   "I",
    "D",  "N", "O", "O",   "O",  "O",   "O",   "x",   "O",   "U",   "U", "U",  "U", "Y", "Th",  "ss",
    "a",  "a", "a", "a",   "a",  "a",   "ae",  "c",   "e",   "e",   "e", "e",  "i", "i", "i",   "i",
    "d",  "n", "o", "o",   "o",  "o",   "o",   "/",   "o",   "u",   "u", "u",  "u", "y", "th",  "y",
};

}  // namespace

std::string Ard_latin1_in_locale(std::string_view text, Latin1Lacking lacking)
{
    // wchar_t holds ISO 10646 code points, whose first 256 are Latin-1's.
    static_assert(__STDC_ISO_10646__ > 0, "wchar_t must hold ISO 10646 code points");
    const bool single_byte = MB_CUR_MAX == 1;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
            continue;
        }
        const size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(u), &state);
        // In a UTF-8 locale 0xE9 becomes the two bytes C3 A9. Where the locale lacks it, the Ascii
        // choice takes kAscii[0xE9 - 0xA0], entry 73, which is "e".
        if (n != static_cast<size_t>(-1)) {
            out.append(bytes, n);
            continue;
        }
        // A failed wcrtomb leaves the conversion state unspecified, so it starts afresh for the
        // next character.
        state = std::mbstate_t{};
        if (lacking == Latin1Lacking::Ascii)
            out += u >= 0xA0 ? kAscii[u - 0xA0] : "?";   // 0x80 to 0x9F: control characters
        else
            out += single_byte ? c : '?';
    }
    return out;
}
