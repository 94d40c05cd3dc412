// Line reader and lexical filters: logical lines, continuation, CR/LF,
// comments, data-block skipping, bracket and quote removal.
#include <gtest/gtest.h>

#include "command/lexer.h"
#include "support/process.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every logical line of an in-memory text, the last one included.
std::vector<std::string> lines_of(const char *text, int skip_blocks = 1)
{
    FROMNET = 1;
    DATANET = text;
    std::vector<std::string> out;
    std::string line;
    int c;
    do {
        c = Ftr_get_line(nullptr, line, skip_blocks);
        out.push_back(line);
    } while (c != -1);
    FROMNET = 0;
    DATANET = nullptr;
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(LineReader, LogicalLines)
{
    struct Case {
        const char *text;
        Lines lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        // A backslash with blanks after it joins the next line at its place.
        {"a \\  \n  b\n", {"a   b", ""}},
        // A lone backslash joins the next line to nothing.
        {"\\\nnext\n", {"next", ""}},
        // CR LF line ends read like LF.
        {"ReadFile x \r\nVerbose\r\n", {"ReadFile x  ", "Verbose ", ""}},
        // Tabs and other control characters become blanks.
        {"a\tb\x01" "c", {"a b c"}},
        // A backslash on the last line of the input is dropped.
        {"a \\", {"a "}},
        // An empty physical line never continues.
        {"a\\\n\nb", {"a", "b"}},
        // Bytes from 128 up pass through.
        {"t\xe9t\xe9", {"t\xe9t\xe9"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines_of(c.text), c.lines) << c.text;
}

TEST(LineReader, DataBlocksAreSkipped)
{
    // The rest of the closing line after ">>" starts the next logical line.
    EXPECT_EQ(lines_of("A\nDataBlock b1 <<\n1 2\n3 4\n>> Verbose\nB\n"),
              (Lines{"A", " Verbose", "B", ""}));
    // The search for ">>" starts after the DataBlock line itself.
    EXPECT_EQ(lines_of("DATABLOCK b <<>>\n1 2\n>>C\n"), (Lines{"C", ""}));
    // Without ">>" the block swallows the rest: the header line is returned at the end.
    EXPECT_EQ(lines_of("A\n  datablockX <<\n1 2\nVerbose\n"), (Lines{"A", "  datablockX <<"}));
    // A comment that mentions DataBlock is not a block.
    EXPECT_EQ(lines_of("# DataBlock\nB"), (Lines{"# DataBlock", "B"}));
    // The block pass reads the header lines without skipping.
    EXPECT_EQ(lines_of("DataBlock b <<\n>>\n", 0), (Lines{"DataBlock b <<", ">>", ""}));
}

TEST(LineReader, FileInputAndBlockEnd)
{
    ardeno_test::TempDir dir;
    ardeno_test::write_file(dir.file("f.com"), "one\r\ntwo \\\r\n three\r\n");
    std::FILE *fp = std::fopen(dir.file("f.com").c_str(), "r");
    ASSERT_TRUE(fp);
    std::string line;
    EXPECT_EQ(Ftr_get_line(fp, line), '\n');
    EXPECT_EQ(line, "one ");
    EXPECT_EQ(Ftr_get_line(fp, line), '\n');
    EXPECT_EQ(line, "two  three ");
    EXPECT_EQ(Ftr_get_line(fp, line), -1);
    EXPECT_EQ(line, "");
    std::fclose(fp);

    // After the end of a block, reads keep returning -1.
    FROMNET = 1;
    const char *text = "x";
    DATANET = text;
    EXPECT_EQ(getnewchar(nullptr), 'x');
    EXPECT_EQ(getnewchar(nullptr), -1);
    EXPECT_EQ(getnewchar(nullptr), -1);
    EXPECT_EQ(DATANET, text + 1);
    FROMNET = 0;
}

TEST(LineReader, CommandLines)
{
    struct Case {
        const char *text;
        int blk;      // Ftrno_blk
        int command;  // a command line
        int pos;
    } cases[] = {
        {"", 0, 0, -1},
        {"   ", 0, 0, -1},
        {"#Verbose", 0, 0, -1},
        {"   # comment", 1, 0, 3},
        {"  Grid # more words", 1, 1, 2},
        {"ReadFile", 1, 1, 0},
    };
    for (const Case &c : cases) {
        int pos = -1;
        EXPECT_EQ(Ftrno_blk(&pos, c.text), c.blk) << c.text;
        int cpos = -1;
        EXPECT_EQ(Ftr_is_command_line(c.text, &cpos), c.command) << c.text;
        if (c.command) {
            EXPECT_EQ(cpos, c.pos) << c.text;
        }
    }
}

TEST(Filters, BracketsAndQuotes)
{
    struct Case {
        const char *in;
        const char *line;  // Ftr_filter_line
        const char *text;  // Ftr_filter_text
    } cases[] = {
        {"SendTo[EPS]File x", "SendToFile x", "SendToFile x"},
        {"ReadFile \"a[1].txt\" b[2].txt", "ReadFile \"a[1].txt\" b.txt", "ReadFile  b.txt"},
        {"Title \"RED text\" BLUE", "Title \"RED text\" BLUE", "Title  BLUE"},
        {"a [unclosed bracket", "a ", "a "},
        {"a \"unclosed quote [x]", "a \"unclosed quote [x]", "a "},
        // No escape character: a backslash does not protect a quote.
        {"x \"a\\\"b\" c", "x \"a\\\"b\" c", "x b"},
    };
    for (const Case &c : cases) {
        std::string s = c.in;
        Ftr_filter_line(s.data());
        EXPECT_STREQ(s.c_str(), c.line) << c.in;
        EXPECT_EQ(Ftr_filter_text(c.in), c.text) << c.in;
    }
}

TEST(Filters, Trimming)
{
    std::string a = "name   ";
    check_right_space(a.data());
    EXPECT_STREQ(a.c_str(), "name");
    std::string b = "   ";
    check_right_space(b.data());
    EXPECT_STREQ(b.c_str(), " ");  // the first character stays
    std::string c = " a b\tc ";
    Ftr_blk_name(c.data());
    EXPECT_STREQ(c.c_str(), "abc");
}

TEST(LineReader, ALineBeyondTheLimitEndsTheInput)
{
    const std::string at_limit(kCommandLineMax, 'x');
    const std::string joined = std::string("a \\\n") + std::string(kCommandLineMax / 2, 'y') + " \\\n" +
                               std::string(kCommandLineMax / 2, 'z') + "\nnext\n";
    struct Case {
        std::string text;
        std::vector<int> results;   // of Ftr_get_line in turn
    } cases[] = {
        {"a\n" + at_limit + "\nb", {10, 10, -1}},
        {"a\n" + at_limit + "x\nb\n", {10, kLineTooLong}},
        {joined, {kLineTooLong}},                     // continuation lines count together
        {std::string(3 * kCommandLineMax, '\0'), {kLineTooLong}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        FROMNET = 1;
        std::string text = c.text;
        for (char &ch : text)
            if (ch == '\0') ch = '\x01';   // a block ends at a zero byte
        DATANET = text.c_str();
        std::string line;
        for (int want : c.results) {
            EXPECT_EQ(Ftr_get_line(nullptr, line), want);
            EXPECT_LE(line.size(), kCommandLineMax);
            if (want == kLineTooLong) {
                EXPECT_EQ(line, "");
            }
        }
        FROMNET = 0;
        DATANET = nullptr;
    }
}
