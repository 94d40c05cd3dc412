// The text-data lexer, number scanning, the column guess, the header skipper,
// the row buffers and the counters of new curves.
#include <gtest/gtest.h>

#include "read/lexer.h"
#include "read/readers.h"
#include "support/process.h"
#include "wide_text.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

struct Lexed {
    std::string line;
    int status = 1, newCurve = 0, breakFlag = 0, atEnd = 0;
};

void reset_counters()
{
    SKIP = STAR = BUFL = CARA = OVER = 0;
    FIRST_LINE[0] = 0;
}

// Every call of the lexer over an in-memory text, up to the end.
std::vector<Lexed> lex_text(const std::string &text, int *firstLine = nullptr)
{
    std::vector<Lexed> out;
    int pos = 0;
    int first = 0;
    if (!firstLine) firstLine = &first;
    LexLine line;
    for (int guard = 0; guard < 100000; ++guard) {
        Lexed l;
        Plot_filterline(nullptr, line, &l.status, firstLine, &l.newCurve, &l.breakFlag, &l.atEnd, &pos,
                        text.c_str());
        l.line = line.c_str();
        EXPECT_EQ(line.length, l.line.size());
        out.push_back(l);
        if (l.atEnd) break;
    }
    return out;
}

// The same through a stream.
std::vector<Lexed> lex_stream(const std::string &text)
{
    std::vector<Lexed> out;
    std::string copy = text;
    std::FILE *f = fmemopen(copy.data(), copy.size(), "r");
    if (copy.empty()) f = std::tmpfile();
    int first = 0, pos = 0;
    LexLine line;
    for (int guard = 0; guard < 100000; ++guard) {
        Lexed l;
        Plot_filterline(f, line, &l.status, &first, &l.newCurve, &l.breakFlag, &l.atEnd, &pos, nullptr);
        l.line = line.c_str();
        EXPECT_EQ(line.length, l.line.size());
        out.push_back(l);
        if (l.atEnd) break;
    }
    std::fclose(f);
    return out;
}

}  // namespace

TEST(Lexer, TranslatesDataLines)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"1.5 2.5\n", "1.5 2.5"},
        {"1,5;2,5\n", "1 5 2 5"},
        {"(1.0, 2.0)\n", " 1.0  2.0 "},
        {"1.0D+03 2E-2\n", "1.0e+03 2e-2"},
        {"3-4\n", "3 -4"},
        {"1e-5 -2\n", "1e-5 -2"},
        {"1\t2|3[4]{5}\n", "1 2 3 4  5 "},
        {"4d2 -.5\n", "4e2 -.5"},
        {"   \n", "   "},
    };
    for (const auto &c : cases) {
        for (int via = 0; via < 2; ++via) {
            reset_counters();
            auto lines = via ? lex_stream(c.in) : lex_text(c.in);
            ASSERT_GE(lines.size(), 1u) << c.in;
            EXPECT_EQ(lines[0].line, c.out) << c.in << " via " << via;
            EXPECT_EQ(lines[0].status, 0) << c.in;
            EXPECT_EQ(lines[0].atEnd, 0) << c.in;
            EXPECT_EQ(SKIP, 0) << c.in;
            EXPECT_EQ(BUFL, (int)std::strlen(c.out)) << c.in;
        }
    }
}

TEST(Lexer, DiscardsLinesThatAreNotNumbers)
{
    struct Case {
        const char *in;
        int star;
    } cases[] = {
        {"# time value\n", 0}, {"X Y\n", 0}, {"***\n", 1}, {"1.0 N/A\n", 0}, {"1..2\n", 0}, {"1e.5\n", 0},
        {"NEWCURVE 5\n", 0},   {"\xe9t\xe9 3\n", 0},
    };
    for (const auto &c : cases) {
        reset_counters();
        auto lines = lex_text(std::string(c.in) + "7 8\n");
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0].line, "7 8") << c.in;
        EXPECT_EQ(SKIP, 1) << c.in;
        EXPECT_EQ(STAR, c.star) << c.in;
        EXPECT_GT(CARA, 0) << c.in;
    }
}

TEST(Lexer, RecognisesKeywords)
{
    struct Case {
        const char *in;
        int newCurve, breakFlag;
    } cases[] = {
        {"NEWCURVE\n", 1, 0},  {"newcurve\n", 1, 0}, {"NewCurve\r", 1, 0},
        {"BREAK\n", 0, 1},     {"B R E A K\n", 0, 1}, {"  break  \n", 0, 1},
    };
    for (const auto &c : cases) {
        reset_counters();
        auto lines = lex_text(c.in);
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0].newCurve, c.newCurve) << c.in;
        EXPECT_EQ(lines[0].breakFlag, c.breakFlag) << c.in;
        EXPECT_EQ(lines[0].status, 1) << "status untouched at a keyword";
        EXPECT_EQ(SKIP, 0) << c.in;
    }
    // A keyword straight after a discarded comment is still seen.
    reset_counters();
    auto lines = lex_text("# header\nnewcurve\n1 2\n");
    EXPECT_EQ(lines[0].newCurve, 1);
    EXPECT_EQ(lines[1].line, "1 2");
    EXPECT_EQ(SKIP, 1);
}

TEST(Lexer, EndOfInput)
{
    // A last line without line end comes back with atEnd set.
    reset_counters();
    auto lines = lex_stream("1 2\n3 4");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].line, "3 4");
    EXPECT_EQ(lines[1].atEnd, 1);

    // A last line that is not data is emptied even without a line end.
    reset_counters();
    lines = lex_text("1 2\nTotal 3");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].line, "");
    EXPECT_EQ(lines[1].atEnd, 1);
    EXPECT_EQ(SKIP, 1);

    // Empty input, and calls after the end, report the end every time.
    for (const char *t : {"", "\n"}) {
        lines = lex_text(t);
        EXPECT_EQ(lines.back().atEnd, 1);
        EXPECT_EQ(lines.back().line, "");
    }
    int pos = 0, st = 1, first = 0, nc, br, end;
    LexLine line;
    for (int i = 0; i < 3; ++i) {
        Plot_filterline(nullptr, line, &st, &first, &nc, &br, &end, &pos, "5");
        EXPECT_EQ(end, 1);
        EXPECT_EQ(pos, 1) << "the position never passes the terminator";
    }
}

TEST(Lexer, CarriageReturnsCountAsLineEnds)
{
    reset_counters();
    auto lines = lex_stream("1 2\r\n3 4\r\n");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, "1 2");
    EXPECT_EQ(lines[1].line, "3 4");
    EXPECT_EQ(SKIP, 2);  // the empty line after each CR

    std::string crlf = "head\r\nx\r\n1 2\r\n";
    std::FILE *f = fmemopen(crlf.data(), crlf.size(), "r");
    EXPECT_EQ(Plot_jumphead(f, 2), 1);  // CR and LF: two line ends
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
}

TEST(Lexer, LongLinesAreReturnedWhole)
{
    // Lines of numbers of every length around the old store of 2,040
    // characters and the 4,096 of a stream buffer: one call returns the
    // whole line, from a stream and from a text, and BUFL is its length.
    for (size_t length : {1u, 1999u, 2000u, 2001u, 2012u, 2039u, 2040u, 2041u, 2048u, 2199u, 3000u, 3099u, 4095u,
                          4096u, 4097u, 8192u, 65536u}) {
        const std::string row = reader_test::wide_text(length, 0, 1).text;
        const std::string want = row.substr(0, length);
        for (int via = 0; via < 2; ++via) {
            reset_counters();
            auto lines = via ? lex_stream(row + row) : lex_text(row + row);
            ASSERT_EQ(lines.size(), 3u) << length << " via " << via;
            EXPECT_EQ(lines[0].line, want) << length << " via " << via;
            EXPECT_EQ(lines[1].line, want) << length << " via " << via;
            EXPECT_EQ(lines[2].atEnd, 1);
            EXPECT_EQ(BUFL, (int)length) << length;
            EXPECT_EQ(SKIP, 0) << length;
        }
    }

    // Translation that stores two characters for one ("3-4" gives "3 -4")
    // across the growth of the line, and a CR LF line end after it.
    std::string raw, want;
    while (raw.size() < 5000) {
        raw += "3-4,";
        want += "3 -4 ";
    }
    reset_counters();
    auto lines = lex_stream(raw + "\r\n7\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, want);
    EXPECT_EQ(lines[1].line, "7");
    EXPECT_EQ(SKIP, 1);
    EXPECT_EQ(BUFL, (int)want.size());

    // A 10 MB line of digits is one line, not cut anywhere.
    const std::string huge(10 * 1024 * 1024, '7');
    reset_counters();
    lines = lex_stream(huge + "\n5\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].line == huge);
    EXPECT_EQ(lines[1].line, "5");
    EXPECT_EQ(BUFL, (int)huge.size());

    // A long discarded line stays one discarded line.
    reset_counters();
    lines = lex_text(std::string(5000, '1') + "x\n2\n");
    EXPECT_EQ(lines[0].line, "2");
    EXPECT_EQ(SKIP, 1);
    EXPECT_EQ(CARA, 1);

    // The column guess counts the numbers of long lines.
    ardeno_test::TempDir dir;
    for (size_t length : {2041u, 65536u}) {
        const auto w = reader_test::wide_text(length, 0, 4);
        write_file(dir.file("wide.txt"), w.text);
        int columns = -1, skip = -1;
        filecolumnnb(dir.file("wide.txt").c_str(), &columns, &skip);
        EXPECT_EQ(columns, (int)w.values[0].size()) << length;
        EXPECT_EQ(skip, 0);
    }
}

TEST(Lexer, FirstLineKeepsRawCharacters)
{
    reset_counters();
    int first = 1;
    auto lines = lex_text("\n# Time series recorded on the coast, with a long header\n1 2\n", &first);
    EXPECT_STREQ(FIRST_LINE, "# Time series recorded on the coast, w");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(lines[0].line, "1 2");
}

TEST(ColumnGuess, VotesOnTheUsualCount)
{
    struct Case {
        const char *name;
        std::string text;
        int columns, skip;
    } cases[] = {
        {"twelve rows of three", "", 3, 0},
        {"first row short", "1 2\n1 2 3\n1 2 3\n1 2 3\n1 2 3\n", 3, 0},
        {"two lines: the first decides", "1 2\n1 2 3\n", 2, 0},
        {"one line", "1 2 3 4", 4, 0},
        {"headers are not counted", "# a b c\nX Y Z\n1 2 3\n4 5 6\n7 8 9\n", 3, 0},
        {"blank leading lines are skipped", "   \n - \n1 2\n3 4\n5 6\n", 2, 2},
        {"empty", "", 0, 0},
    };
    for (int i = 0; i < 12; ++i) cases[0].text += "1 2 3\n";
    TempDir dir;
    for (const auto &c : cases) {
        std::string path = dir.file("guess.txt");
        write_file(path, c.text);
        int columns = -1, skip = -1;
        filecolumnnb(path.c_str(), &columns, &skip);
        EXPECT_EQ(columns, c.columns) << c.name;
        EXPECT_EQ(skip, c.skip) << c.name;
    }
    int columns = -1, skip = -1;
    filecolumnnb(dir.file("missing").c_str(), &columns, &skip);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(skip, 0);
}

TEST(ReadHelpers, JumpHead)
{
    std::string text = "a\nb\nc";
    for (auto [n, result, next] : {std::tuple{0, 1, 'a'}, {-3, 1, 'a'}, {2, 1, 'c'}, {3, 0, EOF}}) {
        std::string copy = text;
        std::FILE *f = fmemopen(copy.data(), copy.size(), "r");
        EXPECT_EQ(Plot_jumphead(f, n), result) << n;
        EXPECT_EQ(std::fgetc(f), next) << n;
        std::fclose(f);
    }
}

TEST(ReadHelpers, RowSampling)
{
    // A reader's loop: each attempt asks the rule, advances the row index on
    // 1 and stores the line there; the attempt that meets the end of the
    // input gives the row count.
    READSTEP = 3;
    int row = -1;
    int store[16] = {0};
    for (int line = 1; line <= 10; ++line) {
        if (IncrementNbp(row)) ++row;
        store[row] = line;
    }
    if (IncrementNbp(row)) ++row;
    ASSERT_EQ(row, 3);
    EXPECT_EQ(store[0], 3);
    EXPECT_EQ(store[1], 6);
    EXPECT_EQ(store[2], 9);

    READSTEP = 0;
    EXPECT_EQ(IncrementNbp(5), 1);
    EXPECT_EQ(ReadSTepCt, 0);
}

TEST(ReadHelpers, ColourAndLineStyleCounters)
{
    int c = 0, wraps = 0;
    for (int i = 0; i < 26; ++i) wraps += ard_next_col(&c);
    EXPECT_EQ(wraps, 2);
    EXPECT_EQ(c, 0);
    std::vector<int> styles;
    int s = 0;
    for (int i = 0; i < 9; ++i) {
        ard_next_linestyle(&s);
        styles.push_back(s % 8);
    }
    for (int v : styles) EXPECT_NE(v, 1);
    EXPECT_EQ(styles[0], 2);
}

TEST(ReadHelpers, RowBuffersGrowAndKeepTheirRows)
{
    float *x = nullptr;
    float *y[3] = {nullptr, nullptr, nullptr};
    int allocated = -1;
    int grows = 0;
    for (int row = 0; row < 100000; ++row) {
        int before = allocated;
        ASSERT_EQ(Plot_Alloc_Read_Space(row, &allocated, &x, y, 2048, 3), 1);
        if (allocated != before) ++grows;
        ASSERT_GT(allocated, row);
        x[row] = row;
        y[2][row] = -row;
    }
    EXPECT_LT(grows, 10);  // geometric growth
    for (int row = 0; row < 100000; row += 997) {
        EXPECT_EQ(x[row], row);
        EXPECT_EQ(y[2][row], -row);
    }
    Plot_Free_Read_Space(&x, y, 3);
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y[2], nullptr);
}

// A first buffer of a megabyte or more is made apart from the small ones;
// growing it later keeps every row, and the whole of it can be written.
TEST(ReadHelpers, LargeRowBuffersGrowAndKeepTheirRows)
{
    float *x = nullptr;
    float *y[2] = {nullptr, nullptr};
    int allocated = -1;
    const int first = 600000;   // 2.4 MB per array
    ASSERT_EQ(Plot_Alloc_Read_Space(first - 1, &allocated, &x, y, 2048, 2), 1);
    ASSERT_GE(allocated, first);
    for (int row = 0; row < allocated; ++row) {
        x[row] = float(row);
        y[1][row] = float(-row);
    }
    const int kept = allocated;
    ASSERT_EQ(Plot_Alloc_Read_Space(kept, &allocated, &x, y, 2048, 2), 1);
    ASSERT_GT(allocated, kept);
    x[allocated - 1] = 1.0f;
    y[1][allocated - 1] = 2.0f;
    for (int row : {0, 1, first / 2, kept - 1}) {
        EXPECT_EQ(x[row], float(row)) << row;
        EXPECT_EQ(y[1][row], float(-row)) << row;
    }
    Plot_Free_Read_Space(&x, y, 2);
    EXPECT_EQ(x, nullptr);
}
