// Names and words from outside as messages show them: control bytes, C1
// controls and bytes that are not UTF-8 become visible escapes, so that a
// name can neither drive the terminal nor start a line of its own;
// printable text, UTF-8 included, is kept.
#include <gtest/gtest.h>

#include "base/message.h"

#include <string>
#include <string_view>

TEST(VisibleText, ControlsAndBrokenUtf8BecomeEscapes)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        // Printable ASCII, a backslash and a space included, is kept.
        {"", ""},
        {"plain/name-1.dat", "plain/name-1.dat"},
        {"a b\\c ~", "a b\\c ~"},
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
        // No byte of the result is a control, and it is a fixed point.
        for (unsigned char b : Ard_visible(c.text))
            EXPECT_TRUE(b >= 0x20 && b != 0x7f) << c.text;
        EXPECT_EQ(Ard_visible(Ard_visible(c.text)), Ard_visible(c.text)) << c.text;
    }
}
