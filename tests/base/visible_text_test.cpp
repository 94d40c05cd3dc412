// Names and words from outside as messages show them: control bytes, C1
// controls, the characters that turn the text around or hide, and bytes
// that are not UTF-8 become visible escapes, so that a name can neither
// drive the terminal, nor start a line of its own, nor disguise its end;
// printable text, UTF-8 included, is kept. In a Latin-1 locale, every byte
// that is a control there is escaped.
#include <gtest/gtest.h>

#include "base/message.h"
#include "support/needs.h"

#include <clocale>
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
        {"\xd8\x9b\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xa1\xe2\x81\xaa\xef\xbb\xbe",
         "\xd8\x9b\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xa1\xe2\x81\xaa\xef\xbb\xbe"},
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
