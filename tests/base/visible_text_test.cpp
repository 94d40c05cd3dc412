// Names and words from outside as messages show them: control bytes, C1
// controls, the characters that turn the text around or hide, and bytes
// that are not UTF-8 become visible escapes, so that a name can neither
// drive the terminal, nor start a line of its own, nor disguise its end;
// printable text, UTF-8 included, is kept. In a Latin-1 locale, every byte
// that is a control there is escaped.
#include <gtest/gtest.h>

#include "base/message.h"
#include "support/needs.h"
#include "text/visible_text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

TEST(VisibleText, ControlsAndBrokenUtf8BecomeEscapes)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        // Printable ASCII, a space included, is kept.
        {"", ""},
        {"plain/name-1.dat", "plain/name-1.dat"},
        {"a b-c ~", "a b-c ~"},
        // A backslash is doubled: a name holding the four characters \033
        // does not read like one holding ESC.
        {"a\\b", "a\\\\b"},
        {"\\033[2J", "\\\\033[2J"},
        // Line ends and tabs by their usual escapes, every other C0
        // control and DEL in octal.
        {"x\ny", "x\\ny"},
        {"x\r\tERROR", "x\\r\\tERROR"},
        {"\x1b[2J\x1b]0;t\a", "\\033[2J\\033]0;t\\007"},
        {"\0\x01\x1f\x7f"sv, "\\000\\001\\037\\177"},
        // Printable UTF-8 is kept, to the last code point.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
        {"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},
        // C1 controls encoded as UTF-8 (CSI, OSC, NEL) by their code point.
        {"\xc2\x9b" "2J \xc2\x9d" "52 \xc2\x85 \xc2\x80\xc2\x9f", "\\u009b2J \\u009d52 \\u0085 \\u0080\\u009f"},
        // Marks and embeddings of direction, invisible characters and the
        // separators, to the first and last of each range.
        {"evil\xe2\x80\xaegpj.exe", "evil\\u202egpj.exe"},
        {"\xd8\x9c \xe2\x80\x8e\xe2\x80\x8f \xe2\x80\xaa\xe2\x80\xad",
         "\\u061c \\u200e\\u200f \\u202a\\u202d"},
        {"\xe2\x81\xa6\xe2\x81\xa9", "\\u2066\\u2069"},
        {"a\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0\xef\xbb\xbf" "b",
         "a\\u200b\\u200c\\u200d\\u2060\\ufeffb"},
        {"x\xe2\x80\xa8y\xe2\x80\xa9", "x\\u2028y\\u2029"},
        // Their neighbours are printable and kept.
        {"\xd8\x9b\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f\xe2\x81\xb0\xef\xbb\xbe",
         "\xd8\x9b\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f\xe2\x81\xb0\xef\xbb\xbe"},
        // Beyond the first plane, eight digits: a tag is not read as a
        // character of the plane followed by a digit.
        {"a\xf3\xa0\x80\x81" "1", "a\\U000e00011"},
        // Bytes that are not UTF-8: each as \xNN, the text after them kept.
        {"\x9b" "2J", "\\x9b2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"a\xc3", "a\\xc3"},                        // cut short at the end
        {"\xc3(", "\\xc3("},                        // lead byte without continuation
        {"\xc0\x9b \xc1\xbf", "\\xc0\\x9b \\xc1\\xbf"},   // overlong forms of controls
        {"\xe0\x80\x9b", "\\xe0\\x80\\x9b"},         // overlong three-byte form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},         // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},   // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xe2\x82\x1b", "\\xe2\\x82\\033"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Ard_visible(c.text), c.shown) << c.text;
        // No byte of the result is a control.
        for (unsigned char b : Ard_visible(c.text))
            EXPECT_TRUE(b >= 0x20 && b != 0x7f) << c.text;
    }
}

namespace {

// The UTF-8 of a code point.
std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xc0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xe0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    }
    return s;
}

struct Span {
    char32_t first, last;
};

// Every character of the format category (Cf), as Python's unicodedata
// (Unicode 14.0.0) lists them.
constexpr Span kFormatCharacters[] = {
    {0x00ad, 0x00ad}, {0x0600, 0x0605}, {0x061c, 0x061c}, {0x06dd, 0x06dd},   {0x070f, 0x070f},
    {0x0890, 0x0891}, {0x08e2, 0x08e2}, {0x180e, 0x180e}, {0x200b, 0x200f},   {0x202a, 0x202e},
    {0x2060, 0x2064}, {0x2066, 0x206f}, {0xfeff, 0xfeff}, {0xfff9, 0xfffb},   {0x110bd, 0x110bd},
    {0x110cd, 0x110cd}, {0x13430, 0x13438}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
    {0xe0020, 0xe007f},
};

// The other code points a terminal shows as nothing: the C1 controls, the
// line and paragraph separators, the invisible fillers and the combining
// grapheme joiner, the variation selectors (Mongolian, standard and
// supplementary), and the code points Unicode keeps for more of them
// (default ignorable though not yet assigned, and the format controls that
// Unicode 15 added).
constexpr Span kOtherHidden[] = {
    {0x0080, 0x009f}, {0x2028, 0x2029}, {0x034f, 0x034f}, {0x115f, 0x1160}, {0x17b4, 0x17b5},
    {0x3164, 0x3164}, {0xffa0, 0xffa0}, {0x180b, 0x180d}, {0x180f, 0x180f}, {0xfe00, 0xfe0f},
    {0xe0100, 0xe01ef}, {0x2065, 0x2065}, {0xfff0, 0xfff8}, {0xe0000, 0xe0fff}, {0x13439, 0x1343f},
};

bool listed(char32_t c)
{
    const auto in = [c](const auto &table) {
        return std::ranges::any_of(table, [c](Span s) { return c >= s.first && c <= s.last; });
    };
    return in(kFormatCharacters) || in(kOtherHidden);
}

std::string escaped(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, c > 0xffff ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(c));
    return text;
}

}  // namespace

// Every character of the format category, every variation selector and
// invisible filler, and every tag is shown by its code point, so that two
// names that differ only in them are told apart; no other code point of
// any plane is escaped: letters, combining accents, CJK, emoji and the
// unassigned ones are kept.
TEST(VisibleText, EveryFormatCharacterFillerAndSelectorIsEscaped)
{
    // What a code point is shown as, the text that holds it.
    const auto expected = [](char32_t c) { return listed(c) ? escaped(c) : utf8(c); };
    long hidden = 0;
    // A block of code points at a time, each one alone when the block is
    // not shown as it should be.
    for (char32_t block = 0; block <= 0x10ffff; block += 0x1000) {
        std::string text, shown;
        for (char32_t c = std::max<char32_t>(block, 0xa0); c < block + 0x1000; ++c) {
            if (c >= 0xd800 && c <= 0xdfff) continue;   // surrogates are no characters of UTF-8
            text += utf8(c) + '.';
            shown += expected(c) + '.';
            hidden += listed(c);
        }
        if (Ard_visible(text) == shown) continue;
        for (char32_t c = std::max<char32_t>(block, 0xa0); c < block + 0x1000; ++c) {
            if (c < 0xd800 || c > 0xdfff) {
                EXPECT_EQ(Ard_visible(utf8(c) + "."), expected(c) + ".") << std::hex << static_cast<unsigned>(c);
            }
        }
    }
    EXPECT_GT(hidden, 4000);
    for (char32_t c = 0x80; c < 0xa0; ++c)
        EXPECT_EQ(Ard_visible(utf8(c)), escaped(c));
    // Those the report named, and their ordinary neighbours, by name.
    const struct {
        std::string_view text, shown;
    } named[] = {
        {"a\xc2\xad" "b", "a\\u00adb"},                       // soft hyphen
        {"e\xcc\x81 e\xcd\x8f", "e\xcc\x81 e\\u034f"},      // acute accent kept, grapheme joiner not
        {"\xe1\x84\x80\xe1\x85\x9f", "\xe1\x84\x80\\u115f"},   // Hangul initial kept, filler not
        {"\xe3\x85\xa4\xef\xbe\xa0", "\\u3164\\uffa0"},
        {"\xe1\xa0\xa0\xe1\xa0\x8e", "\xe1\xa0\xa0\\u180e"},   // Mongolian letter, vowel separator
        {"\xe2\x81\xa1\xe2\x81\xa4\xe2\x81\xaa\xe2\x81\xaf", "\\u2061\\u2064\\u206a\\u206f"},
        {"\xe2\x9d\xa4\xef\xb8\x8f", "\xe2\x9d\xa4\\ufe0f"},   // heart kept, its emoji selector not
        {"\xef\xbf\xb9\xef\xbf\xbb", "\\ufff9\\ufffb"},
        {"\xf3\xa0\x84\x80\xf3\xa0\x87\xaf", "\\U000e0100\\U000e01ef"},
        {"x\xf3\xa0\x80\x81\xf3\xa0\x80\xa0\xf3\xa0\x81\xbf", "x\\U000e0001\\U000e0020\\U000e007f"},
        {"\xe4\xb8\xad\xf0\x9f\x98\x80\xe2\xa0\x80", "\xe4\xb8\xad\xf0\x9f\x98\x80\xe2\xa0\x80"},
    };
    for (const auto &n : named)
        EXPECT_EQ(Ard_visible(n.text), n.shown) << n.text;
}

// In a locale of Latin-1, the UTF-8 of U+00DB and U+00DD (C3 9B, C3 9D)
// is A-tilde then CSI or OSC: the C1 bytes are escaped, the letters kept.
TEST(VisibleText, Latin1LocaleEscapesItsControlBytes)
{
    using namespace std::string_view_literals;
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "fr_FR.ISO-8859-1"))
        ARDENO_MISSING("the locale fr_FR.ISO-8859-1");
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"a\xc3\x9b" "2J", "a\xc3\\x9b2J"},
        {"\xc3\x9d" "52;c;x\x07", "\xc3\\x9d52;c;x\\007"},
        {"\x80\x85\x9f", "\\x80\\x85\\x9f"},
        {"caf\xe9 \xa0\xff\xc3\xa9", "caf\xe9 \xa0\xff\xc3\xa9"},
        {"\x1b[2J a\\b\n", "\\033[2J a\\\\b\\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Ard_visible(c.text), c.shown) << c.text;
        for (unsigned char b : Ard_visible(c.text))
            EXPECT_TRUE((b >= 0x20 && b < 0x7f) || b >= 0xa0) << c.text;
    }
    std::setlocale(LC_CTYPE, before.c_str());
}

// Into a room too small for the whole, the text stops before the first
// character whose shown form does not fit whole, an escape or a letter of
// several bytes never cut, and the room always ends with its 0.
TEST(VisibleText, ASmallRoomCutsBeforeWhatDoesNotFitWhole)
{
    const struct {
        const char *text;
        size_t room;
        const char *shown;
    } cases[] = {
        {"abc", 1, ""},
        {"abc", 3, "ab"},
        {"abc", 4, "abc"},
        {"ab\x9b", 6, "ab"},
        {"ab\x9b", 7, "ab\\x9b"},
        {"a\\b", 2, "a"},
        {"a\\b", 3, "a"},
        {"a\\b", 4, "a\\\\"},
        {"a\xe2\x80\xae", 7, "a"},
        {"a\xe2\x80\xae", 8, "a\\u202e"},
        {"a\xe6\x97\xa5", 4, "a"},
        {"a\xe6\x97\xa5", 5, "a\xe6\x97\xa5"},
        {"\xf0\x9f\x93\x88", 4, ""},
    };
    for (const auto &c : cases) {
        char out[32];
        std::fill(std::begin(out), std::end(out), 'X');
        const size_t n = Ard_visible_text(c.text, std::strlen(c.text), out, c.room);
        EXPECT_EQ(std::string(out, n), c.shown) << c.text << " in " << c.room;
        EXPECT_EQ(out[n], '\0') << c.text << " in " << c.room;
        EXPECT_LT(n, c.room);
    }
}
