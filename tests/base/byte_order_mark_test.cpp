// The byte-order marks at the start of a text file: UTF-8 marks taken off
// whole, as many as there are; UTF-16 and UTF-32 marks told apart; any
// other start, a part of a mark included, left to be read.
#include <gtest/gtest.h>

#include "base/input_file.h"
#include "support/process.h"

#include <cstdio>
#include <string>

namespace {

std::string rest_of(std::FILE *f)
{
    std::string out;
    for (int c; (c = std::getc(f)) != EOF;)
        out.push_back(static_cast<char>(c));
    return out;
}

TEST(ByteOrderMark, TakenOffWholeAndNothingElse)
{
    using enum TextStart;
    const struct {
        const char *name;
        std::string file, read;
        TextStart start = Text;
    } cases[] = {
        {"a mark before numbers", "\xEF\xBB\xBF" "1 2\n3 4\n", "1 2\n3 4\n"},
        {"a mark alone", "\xEF\xBB\xBF", ""},
        {"a mark before a second mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "x"},
        {"three marks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "5\n", "5\n"},
        {"a mark and a part of one", "\xEF\xBB\xBF\xEF\xBB" "5", "\xEF\xBB" "5"},
        {"no mark", "1 2\n", "1 2\n"},
        {"an empty file", "", ""},
        {"the first byte only", "\xEF", "\xEF"},
        {"two bytes of it", "\xEF\xBB", "\xEF\xBB"},
        {"two bytes and a digit", "\xEF\xBB" "1", "\xEF\xBB" "1"},
        {"a Latin-1 letter", "\xEFt\xE9\n", "\xEFt\xE9\n"},
        {"the mark's bytes in another order", "\xBB\xEF\xBF" "5", "\xBB\xEF\xBF" "5"},
        // Wide texts: told apart, whatever follows.
        {"UTF-16 little-endian", std::string("\xFF\xFE" "1\0", 4), "", Utf16},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0" "1", 4), "", Utf16},
        {"UTF-16 mark alone", "\xFF\xFE", "", Utf16},
        {"UTF-32 little-endian", std::string("\xFF\xFE\0\0" "1\0\0\0", 8), "", Utf32},
        {"UTF-32 big-endian", std::string("\0\0\xFE\xFF\0\0\0" "1", 8), "", Utf32},
        {"a UTF-8 mark before a UTF-16 one", "\xEF\xBB\xBF\xFF\xFE" "1", "", Utf16},
        // Starts that only look like one.
        {"FF alone", "\xFF" "1", "\xFF" "1"},
        {"FE alone", "\xFE" "1", "\xFE" "1"},
        {"two NULs", std::string("\0\0" "1", 3), std::string("\0\0" "1", 3)},
        {"three bytes of a UTF-32 mark", std::string("\0\0\xFE" "1", 4), std::string("\0\0\xFE" "1", 4)},
    };
    ardeno_test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("t.txt");
        ardeno_test::write_file(path, c.file);
        File f = Ard_open_regular(path.c_str());
        ASSERT_TRUE(f);
        EXPECT_EQ(Ard_skip_byte_order_mark(f.get()), c.start);
        if (c.start != Text) continue;
        EXPECT_EQ(rest_of(f.get()), c.read);
        // Again after a rewind, as a command file is read in passes.
        std::rewind(f.get());
        EXPECT_EQ(Ard_skip_byte_order_mark(f.get()), c.start);
        EXPECT_EQ(rest_of(f.get()), c.read);
    }
}

// The one line that refuses a wide text names it as the user sees it.
TEST(ByteOrderMark, TheRefusalOfAWideText)
{
    EXPECT_EQ(Ard_wide_text_refusal("d.csv", TextStart::Utf16),
              "ERROR: d.csv is written in UTF-16: save it as UTF-8 or plain text");
    EXPECT_EQ(Ard_wide_text_refusal("a\nb", TextStart::Utf32),
              "ERROR: a\\nb is written in UTF-32: save it as UTF-8 or plain text");
    EXPECT_EQ(Ard_wide_text_refusal("d.csv", TextStart::Text), "");
}

}  // namespace
