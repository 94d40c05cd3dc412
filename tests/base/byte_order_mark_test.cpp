// The UTF-8 byte-order mark at the start of a text file: taken off whole,
// and any other start, a part of the mark included, left to be read.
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
    const struct {
        const char *name;
        std::string file, read;
    } cases[] = {
        {"a mark before numbers", "\xEF\xBB\xBF" "1 2\n3 4\n", "1 2\n3 4\n"},
        {"a mark alone", "\xEF\xBB\xBF", ""},
        {"a mark before a second mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"no mark", "1 2\n", "1 2\n"},
        {"an empty file", "", ""},
        {"the first byte only", "\xEF", "\xEF"},
        {"two bytes of it", "\xEF\xBB", "\xEF\xBB"},
        {"two bytes and a digit", "\xEF\xBB" "1", "\xEF\xBB" "1"},
        {"a Latin-1 letter", "\xEFt\xE9\n", "\xEFt\xE9\n"},
        {"the mark's bytes in another order", "\xBB\xEF\xBF" "5", "\xBB\xEF\xBF" "5"},
    };
    ardeno_test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("t.txt");
        ardeno_test::write_file(path, c.file);
        File f = Ard_open_regular(path.c_str());
        ASSERT_TRUE(f);
        Ard_skip_byte_order_mark(f.get());
        EXPECT_EQ(rest_of(f.get()), c.read);
        // Again after a rewind, as a command file is read in passes.
        std::rewind(f.get());
        Ard_skip_byte_order_mark(f.get());
        EXPECT_EQ(rest_of(f.get()), c.read);
    }
}

}  // namespace
