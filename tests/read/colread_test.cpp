// The column-text reader: curves, points, pen-ups, curve sets, styles per
// read mode, error bars, polar data, merge, LAST_READ and the counters.
#include "reader_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

using namespace reader_test;
using ardeno_test::write_file;

namespace {

// n rows "i 10i 100i" for i = 1..n.
std::string rows3(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + " " + std::to_string(10 * i) + " " + std::to_string(100 * i) + "\n";
    return s;
}

}  // namespace

TEST_F(ReaderTest, HeaderAndTwoCurvesInANewSet)
{
    std::string path = dir.file("d.txt");
    write_file(path, "x y1 y2\n" + rows3(10));
    TextRead r;
    r.columns = 0;
    r.run_file(path);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.lines, 10);
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0).size(), 10u);
    EXPECT_EQ(curve(0)[3], std::make_pair(4.0f, 40.0f));
    EXPECT_EQ(curve(1)[9], std::make_pair(10.0f, 1000.0f));
    EXPECT_EQ(GRAPH[0].color[0], 0);
    EXPECT_EQ(GRAPH[0].color[1], 1);
    EXPECT_EQ(LAST_READ[0], 0);
    EXPECT_EQ(LAST_READ[1], 1);
    EXPECT_EQ(LAST_READ[2], -1);
    EXPECT_EQ(SKIP, 1);  // the header line
    EXPECT_FLOAT_EQ(GRAPH[0].xmin, 1);
    EXPECT_FLOAT_EQ(GRAPH[0].xmax, 10);
    EXPECT_FLOAT_EQ(GRAPH[0].ymax, 1000);

    // "Add Mode" continues the colours and only widens the limits.
    ADD_NEWPLOT = 1;
    TextRead again;
    again.columns = 3;
    write_file(path, "x y1 y2\n2 5 6\n3 7 8\n");
    again.run_file(path);
    EXPECT_EQ(SKIP, 1);  // the header line
    ASSERT_EQ(curve_count(), 4);
    EXPECT_EQ(GRAPH[0].color[2], 2);
    EXPECT_EQ(GRAPH[0].color[3], 3);
    EXPECT_FLOAT_EQ(GRAPH[0].xmin, 1);
    EXPECT_FLOAT_EQ(GRAPH[0].ymax, 1000);
}

TEST_F(ReaderTest, RowsAndColumns)
{
    struct Case {
        const char *name;
        const char *text;
        int columns, xcol, ycol, lines;
        std::vector<Points> want;
    } cases[] = {
        {"rows pair numbers across lines", "1 2 3\n4 5 6\n", 2, 1, 2, 0, {{{1, 2}, {3, 4}, {5, 6}}}},
        {"X is the row number", "5\n6\n7\n", 1, 1, 0, 0, {{{1, 5}, {2, 6}, {3, 7}}}},
        {"XColumn 0", "5 6\n7 8\n", 2, 0, 0, 0, {{{1, 5}, {2, 7}}, {{1, 6}, {2, 8}}}},
        {"one Y column", "1 2 3\n4 5 6\n", 3, 3, 1, 0, {{{3, 1}, {6, 4}}}},
        {"counted from the text", "1;2\n3;4\n", 0, 1, 0, 0, {{{1, 2}, {3, 4}}}},
        {"BREAK between rows", "1 2\nBREAK\n3 4\n", 2, 1, 0, 0, {{{1, 2}, {M, M}, {3, 4}}}},
        {"BREAK before the first row", "BREAK\n1 2\n3 4\n", 2, 1, 0, 0, {{{1, 2}, {3, 4}}}},
        {"BREAK loses a half row", "1 2\n3\nbreak\n5 6\n", 2, 1, 0, 0, {{{1, 2}, {M, M}, {5, 6}}}},
        {"NEWCURVE first is ignored", "NEWCURVE\n1 2\n3 4\n", 2, 1, 0, 0, {{{1, 2}, {3, 4}}}},
        {"two curve sets", "1 2\n3 4\nNEWCURVE\n5 6\n", 2, 1, 0, 1, {{{1, 2}, {3, 4}}, {{5, 6}}}},
        {"last line without line end", "1 2\n3 4", 2, 1, 0, 0, {{{1, 2}, {3, 4}}}},
        {"file ends mid-row", "1 2\n3", 2, 1, 0, 0, {{{1, 2}}}},
        {"file ends mid-number", "1 2\n3 4.", 2, 1, 0, 0, {{{1, 2}, {3, 4}}}},
        {"separators and Fortran exponents", "(1.0D+03, 2E-2)\n3-4\n", 2, 1, 0, 0, {{{1000, 0.02f}, {3, -4}}}},
        {"comments and blank lines pass", "# c\n\n1 2\n   \n3 4\n", 2, 1, 0, 0, {{{1, 2}, {3, 4}}}},
    };
    for (const auto &c : cases) {
        reset_read_state();
        TextRead r;
        r.columns = c.columns;
        r.xcol = c.xcol;
        r.ycol = c.ycol;
        r.run_text(c.text);
        EXPECT_EQ(r.result, 1) << c.name;
        ASSERT_EQ(curve_count(), (int)c.want.size()) << c.name;
        for (size_t k = 0; k < c.want.size(); ++k) EXPECT_EQ(curve((int)k), c.want[k]) << c.name << " curve " << k;
        if (c.lines) {
            EXPECT_EQ(r.lines, c.lines) << c.name;
        }
    }
}

// A column beyond those of the data is refused with a word, never replaced
// by another column: nothing is read.
TEST_F(ReaderTest, AColumnBeyondTheDataIsRefused)
{
    const struct {
        int columns, xcol, ycol, errcol;
        const char *said;
    } cases[] = {
        {2, 1, 5, 0, "ERROR: YColumn=5 is beyond the 2 columns of the data: nothing is read"},
        {2, 3, 2, 0, "ERROR: XColumn=3 is beyond the 2 columns of the data: nothing is read"},
        {1, 1, 2, 0, "ERROR: YColumn=2 is beyond the 1 column of the data: nothing is read"},
        {0, 1, 3, 0, "ERROR: YColumn=3 is beyond the 2 columns of the data: nothing is read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        reset_read_state();
        TextRead r;
        r.columns = c.columns;
        r.xcol = c.xcol;
        r.ycol = c.ycol;
        r.errcol = c.errcol;
        r.run_text("1 2\n3 4\n");
        EXPECT_EQ(r.result, 2);
        EXPECT_EQ(curve_count(), 0);
        EXPECT_EQ(r.out, std::string("\n ") + c.said + " \n");
    }
    // The last column itself is read.
    reset_read_state();
    TextRead last;
    last.columns = 2;
    last.ycol = 2;
    last.run_text("1 2\n3 4\n");
    EXPECT_EQ(last.result, 1);
    EXPECT_EQ(curve_count(), 1);
}

TEST_F(ReaderTest, CurveSetsGetNewColours)
{
    TextRead r;
    r.columns = 2;
    r.run_text("1 2\nNEWCURVE\n3 4\nnewcurve\n5 6\n");
    ASSERT_EQ(curve_count(), 3);
    EXPECT_EQ(GRAPH[0].color[0], 0);
    EXPECT_EQ(GRAPH[0].color[2], 2);
    EXPECT_EQ(LAST_READ[0], 2) << "the last set's slot";
}

TEST_F(ReaderTest, UndefinedValues)
{
    TextRead two;
    two.columns = 2;
    two.undef = -999;
    two.run_text("1 2\n1 -999\n3 4\n");
    EXPECT_EQ(curve(0), (Points{{1, 2}, {3, 4}}));
    EXPECT_EQ(OVER, 1);

    reset_read_state();
    TextRead three;
    three.columns = 3;
    three.undef = -999;
    three.run_text("1 -999 5\n2 3 6\n");
    EXPECT_EQ(OVER, 0);
    EXPECT_EQ(curve(0), (Points{{2, 3}}));
    EXPECT_EQ(curve(1), (Points{{1, 5}, {2, 6}}));
}

TEST_F(ReaderTest, OverflowingNumbers)
{
    TextRead r;
    r.columns = 2;
    r.run_text("1 2\n3 1e39\n4 1e-40\n5 0\n6 -1e39\n");
    EXPECT_EQ(curve(0), (Points{{1, 2}, {5, 0}}));
    EXPECT_EQ(OVER, 3);

    // A marked value in a column before the last used one keeps the row.
    reset_read_state();
    TextRead x;
    x.columns = 3;
    x.run_text("1 2 3\n4 5 1e39\n");
    EXPECT_EQ(OVER, 1);
    EXPECT_EQ(curve(0).size(), 1u);
    // Beyond the double range as well: marked, never read as infinity or 0.
    reset_read_state();
    TextRead d;
    d.columns = 2;
    d.run_text("1 2\n3 1e999\n4 1e-999\n5 -1e-999\n6 0\n");
    EXPECT_EQ(curve(0), (Points{{1, 2}, {6, 0}}));
    EXPECT_EQ(OVER, 3);
}

TEST_F(ReaderTest, PlotStepAndRowLimits)
{
    std::string big;
    for (int i = 1; i <= 4500; ++i) big += std::to_string(i) + " 1\n";
    TextRead r;
    r.columns = 2;
    r.step = 0;
    r.run_text(big);
    EXPECT_NE(r.out.find("4500 pts: The plot step is set to 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.step, 2);
    EXPECT_EQ(GRAPH[0].point_step[0], 2);

    reset_read_state();
    std::string thousand;
    for (int i = 1; i <= 1000; ++i) thousand += std::to_string(i) + " 1\n";
    TextRead limited;
    limited.columns = 2;
    limited.lines = 100;
    limited.run_text(thousand);
    EXPECT_EQ(curve(0).size(), 100u);
    EXPECT_EQ(limited.out.find("Maximum"), std::string::npos);

    // Without a line count the read stops at 2,000,000 rows, with a message.
    reset_read_state();
    std::string path = dir.file("long.txt");
    {
        std::FILE *f = std::fopen(path.c_str(), "w");
        for (int i = 0; i < 2000010; ++i) std::fputs("1\n", f);
        std::fclose(f);
    }
    TextRead full;
    full.columns = 1;
    full.run_file(path);
    EXPECT_EQ(curve(0).size(), 2000000u);
    EXPECT_NE(full.out.find("Maximum lines (2 millions) reached: the rest is not read (NLines=N, or N as the Number of lines of the read panel, reads N lines)"), std::string::npos);
}

TEST_F(ReaderTest, RowSamplingKeepsEveryNthRow)
{
    READSTEP = 3;
    TextRead r;
    r.columns = 1;
    r.run_text("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    EXPECT_EQ(curve(0), (Points{{1, 3}, {2, 6}, {3, 9}}));

    // Rows the filter refuses are not counted by the sampling.
    reset_read_state();
    READSTEP = 2;
    CDFR_Ftrace2("0 <= C1 <= 100");
    TextRead f;
    f.columns = 1;
    f.run_text("1\n2\n500\n3\n4\n");
    EXPECT_EQ(curve(0), (Points{{1, 2}, {2, 4}}));
}

TEST_F(ReaderTest, ColumnFilterDropsRows)
{
    CDFR_Ftrace2("2 <= C2 <= 4");
    TextRead r;
    r.columns = 2;
    r.run_text("1 1\n2 2\n3 5\n4 4\n");
    EXPECT_EQ(curve(0), (Points{{2, 2}, {4, 4}}));
    EXPECT_EQ(OVER, 0);
}

TEST_F(ReaderTest, PolarData)
{
    struct Case {
        const char *text;
        Points want;
    } cases[] = {
        {"1 0\n1 90\n2 180\n", {{1, 0}, {0, 1}, {-2, 0}}},                   // degrees
        {"1 0\n1 1.5707963\n2 3.1415926\n", {{1, 0}, {0, 1}, {-2, 0}}},      // radians
        {"1 0\n1 1.5707963\nBREAK\n2 3.1415926\n", {{1, 0}, {0, 1}, {M, M}, {-2, 0}}},  // pen-up stays
    };
    for (const auto &c : cases) {
        reset_read_state();
        ROTETA = 1;
        TextRead r;
        r.columns = 2;
        r.run_text(c.text);
        Points got = curve(0);
        ASSERT_EQ(got.size(), c.want.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.want[i].first, 1e-5) << c.text << " point " << i;
            EXPECT_NEAR(got[i].second, c.want[i].second, 1e-5) << c.text << " point " << i;
        }
    }
}

TEST_F(ReaderTest, ErrorBars)
{
    BARS_FLAGY = 1;
    TextRead r;
    r.columns = 3;
    r.run_text("1 10 1\n2 20 2\n3 30 3\n");
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0), (Points{{1, 9}, {1, 11}, {2, 18}, {2, 22}, {3, 27}, {3, 33}}));
    EXPECT_EQ(GRAPH[0].error_bars[0], 1);
    EXPECT_EQ(GRAPH[0].marker_on[0], 1);
    EXPECT_EQ(curve(1), (Points{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(GRAPH[0].line_off[1], 0) << "monotonic X: a line";
    EXPECT_EQ(GRAPH[0].marker_on[1], 0);

    reset_read_state();
    BARS_FLAGX = 1;
    TextRead x;
    x.columns = 3;
    x.run_text("3 10 1\n1 20 2\nbreak\n2 30 3\n");
    EXPECT_EQ(curve(0), (Points{{2, 10}, {4, 10}, {-1, 20}, {3, 20}, {M, M}, {M, M}, {-1, 30}, {5, 30}}));
    EXPECT_EQ(GRAPH[0].line_off[1], 1) << "X not monotonic: marks";
    EXPECT_EQ(GRAPH[0].marker_on[1], 1);

    // Too few columns for error bars: nothing, and said (a failure the
    // reader reported).
    reset_read_state();
    BARS_FLAGY = 1;
    TextRead few;
    few.columns = 2;
    few.run_text("1 2\n");
    EXPECT_EQ(few.result, 2);
    EXPECT_EQ(curve_count(), 0);
    EXPECT_EQ(few.out, "\n ERROR: error bars need 3 columns (X, Y and the error); the data has 2: nothing is read \n");
}

TEST_F(ReaderTest, Styles)
{
    LINES_SCATT = 1;
    TextRead s;
    s.columns = 2;
    s.run_text("1 2\n3 4\n");
    EXPECT_EQ(GRAPH[0].line_off[0], 1);
    EXPECT_EQ(GRAPH[0].marker_on[0], 1);
    EXPECT_EQ(GRAPH[0].marker_type[0], 1);
    EXPECT_EQ(GRAPH[0].marker_size[0], 3);

    reset_read_state();
    HIST_FLAG = 1;
    TextRead h;
    h.columns = 2;
    h.run_text("1 2\n3 4\n");
    EXPECT_EQ(GRAPH[0].hist_style[0], 1);

    // Thirteen colours in turn, then the line style moves on (never 1).
    reset_read_state();
    std::string wide;
    for (int c = 0; c < 15; ++c) wide += std::to_string(c) + " ";
    TextRead w;
    w.columns = 15;
    w.run_text(wide + "\n" + wide + "\n");
    ASSERT_EQ(curve_count(), 14);
    EXPECT_EQ(GRAPH[0].color[12], 12);
    EXPECT_EQ(GRAPH[0].color[13], 0);
    EXPECT_EQ(GRAPH[0].line_style[12], 0);
    EXPECT_EQ(GRAPH[0].line_style[13], 2);

    // Replace mode keeps the styles of the slots.
    reset_read_state();
    GRAPH[0].color[0] = 7;
    REPLACE_PLOT = 1;
    TextRead rep;
    rep.columns = 2;
    rep.run_text("1 2\n");
    EXPECT_EQ(GRAPH[0].color[0], 7);
}

TEST_F(ReaderTest, MergeAppendsToTheLastReadInXOrder)
{
    TextRead first;
    first.columns = 3;
    first.run_text("1 10 100\n5 50 500\n");
    int color = GRAPH[0].color[1];
    MERGE_PLOT = 1;
    TextRead more;
    more.columns = 3;
    more.run_text("3 30 300\n0 0 0\n");
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0), (Points{{0, 0}, {1, 10}, {3, 30}, {5, 50}}));
    EXPECT_EQ(curve(1), (Points{{0, 0}, {1, 100}, {3, 300}, {5, 500}}));
    EXPECT_EQ(GRAPH[0].curves[1].drawn, 4);
    EXPECT_EQ(GRAPH[0].color[1], color);
}

TEST_F(ReaderTest, CountersOfTheWarningPanel)
{
    TextRead r;
    r.columns = 2;
    r.run_text("# header\n*** stars ***\n1 2\n10.5 20.25\nbad line\n");
    EXPECT_EQ(SKIP, 3);
    EXPECT_EQ(STAR, 1);
    EXPECT_EQ(BUFL, 10);
    EXPECT_GT(CARA, 0);
    EXPECT_STREQ(FIRST_LINE, "# header");
}

TEST_F(ReaderTest, MalformedInputNeverCrashes)
{
    // A missing file, an empty file, a header longer than the file, binary
    // noise and a 10 MB line.
    TextRead missing;
    missing.columns = 2;
    missing.run_file(dir.file("none.txt"));
    EXPECT_EQ(missing.result, 0);
    EXPECT_NE(missing.out.find("ERROR: Cannot open " + dir.file("none.txt") + ": No such file or directory"), std::string::npos);

    std::string empty = dir.file("empty.txt");
    write_file(empty, "");
    TextRead e;
    e.columns = 0;
    e.run_file(empty);
    EXPECT_EQ(e.result, 2);   // a failure the reader reported
    EXPECT_NE(e.out.find("No number found in " + empty + ": nothing read"), std::string::npos) << e.out;

    std::string shortFile = dir.file("short.txt");
    write_file(shortFile, "1 2\n");
    TextRead skip;
    skip.columns = 2;
    skip.skip = 5;
    skip.run_file(shortFile);
    EXPECT_EQ(skip.result, 2);   // said: a header longer than the file
    EXPECT_EQ(skip.out, "\n LinesToSkip=5 leaves no number to read in " + shortFile + ": nothing read \n");

    std::string noise(100000, '\0');
    unsigned v = 12345;
    for (char &c : noise) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    std::string noisy = dir.file("noise.bin");
    write_file(noisy, noise);
    TextRead n;
    n.columns = 3;
    n.run_file(noisy);
    EXPECT_GE(n.result, 0);

    std::string huge = dir.file("huge.txt");
    std::string line;
    while (line.size() < 10 * 1024 * 1024) line += "1.5 2.5 ";
    write_file(huge, line + "\n");
    TextRead h;
    h.columns = 2;
    h.run_file(huge);
    EXPECT_EQ(h.result, 1);
    EXPECT_GT(curve(0).size(), 1000u);
    EXPECT_EQ(curve(0)[0], std::make_pair(1.5f, 2.5f));

    EXPECT_EQ(curve_count(), 1);
}

TEST_F(ReaderTest, AFullWindowStopsTheReadNotTheProgram)
{
    std::string sets;
    for (int i = 0; i < 600; ++i) sets += std::to_string(i) + " 1\nNEWCURVE\n";
    TextRead r;
    r.columns = 2;
    r.run_text(sets);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(curve_count(), 512);
    EXPECT_NE(r.out.find("No more plot stack space"), std::string::npos);
    EXPECT_EQ(r.out.find("Not enough memory"), std::string::npos);
}

namespace {

// What a read leaves behind: its curves, row count, answer, messages and
// the counters of the warning panel.
struct TextReadOutcome {
    std::vector<Points> curves;
    int lines, result, skip, star, bufl, cara, over;
    std::string out;
    bool operator==(const TextReadOutcome &) const = default;
    friend void PrintTo(const TextReadOutcome &o, std::ostream *os)
    {
        *os << "lines " << o.lines << " result " << o.result << " SKIP " << o.skip << " STAR " << o.star
            << " BUFL " << o.bufl << " CARA " << o.cara << " OVER " << o.over << " curves";
        for (const Points &c : o.curves) *os << " " << c.size() << (c.empty() ? "" : " from " + std::to_string(c[0].first));
        *os << " out \"" << o.out << "\"";
    }
};

TextReadOutcome outcome(const TextRead &r)
{
    TextReadOutcome o{{}, r.lines, r.result, SKIP, STAR, BUFL, CARA, OVER, r.out};
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRAPH[0].exist[c]) o.curves.push_back(curve(c));
    return o;
}

}  // namespace

// Lines read from a file, where the reader takes plain lines straight from
// the stream's buffer, give what the same text gives from memory, where
// every line goes through the lexer: rows, pen-ups, curve sets, discarded
// lines and every counter.
TEST_F(ReaderTest, AFileReadsAsTheSameTextInMemory)
{
    const std::string longRow = [] {
        std::string s;
        for (int i = 0; i < 700; ++i) s += "1.5 ";   // 2,800 characters: cut by the lexer
        return s + "\n";
    }();
    const struct {
        const char *name;
        std::string body;
    } cases[] = {
        {"plain", "1 2\n2 3.5\n-3 -4.25e-3\n.5 +6\n7e+2 8e-1\n"},
        // Decimals on both sides of the exact short form (18 digits, 2^53)
        // and values that round to a float boundary.
        {"decimals", "-0 0.\n-.5 -0.0\n9007199254740992 9007199254740993\n"
                     "123456789012345678 .000000000000000001\n1234567890123456789 2\n"
                     "16777217 0.1000000015\n0.30000000000000004 1.00000005960464477539\n"
                     "3.4028235677973366e38 340282356779733661637539395458142568448\n"
                     "0.0000000000000000000000000000000000000117549435 000000000000000012.5\n"},
        {"signs inside numbers", "1-2\n3 4\n5 6-7\n1e-5-3 2\n"},
        {"points", "1.2.3 4\n5 6\n.5 .7\n1e.5 2\n-.5 +.5\n"},
        {"letters and other exponents", "1E3 2\n1d3 4\n1D2 3\ne 5\n5e 6\ninf 1\nnan 2\n"},
        {"separators and blanks", "1\t2\n3,4\n 5  6 \n   \n7;8\n\n\n9 10\n"},
        {"CR and CRLF", "1 2\r\n3 4\r\n5 6\r7 8\n"},
        {"keywords", "1 2\n3 4\nBREAK\n5 6\nnewcurve\n7 8\n9 10\nBreak 2\n"},
        {"junk", "1 2 *\n# 3 4\n5 6\nx 7 8\n9 10\n"},
        {"overflow", "1 1e39\n2 3\n1e-39 4\n5 1e400\n6 7\n"},
        {"rows across lines", "1\n2 3\n4 5 6\n7\n8\n"},
        {"long lines", "1 2\n" + longRow + "3 4\n"},
        {"no last line end", "1 2\n3 4\n5 6"},
        {"NUL", std::string("1 2\n3 \0 4\n5 6\n", 14)},
        // Runs of every length up to 19 digits before and after the point,
        // so that numbers end at every place of an eight-byte group.
        {"digit runs", [] {
             std::string s;
             const std::string digits = "9081726354453627180";
             for (size_t a = 0; a <= 19; ++a)
                 for (size_t b = a ? 0 : 1; b <= 19; b += (a % 3) + 1)
                     s += (a % 2 ? "-" : "") + digits.substr(0, a) + (b ? "." + digits.substr(19 - b) : "") + " " +
                          digits.substr(a % 7, 12 - a % 5) + "\n";
             return s;
         }()},
        {"blank-led and trailing blanks", "  1 2\n3 4  \n\n\n  5   6  \r\n7 8\n"},
        // Short rows, more than the first row buffers hold (they grow).
        {"past the first row buffers", [] {
             std::string s;
             for (int i = 0; i < 2500; ++i) s += std::to_string(i % 10) + " " + std::to_string(i % 7) + "\n";
             return s;
         }()},
    };
    // The same with X as the row number, a row limit inside the text, and
    // row sampling.
    const struct {
        const char *name;
        int xcol, lines, readStep;
    } settings[] = {{"X column", 1, 0, 0}, {"row number", 0, 0, 0}, {"limit", 1, 4, 0}, {"step 1", 1, 0, 1},
                    {"step 2", 1, 0, 2}};
    for (const auto &c : cases)
    for (const auto &set : settings) {
        SCOPED_TRACE(std::string(c.name) + ", " + set.name);
        // A header line first: the first line of a read is always lexed.
        // (A NUL ends a text in memory; in a file it is a character that
        // spoils its line, as an "x" does.)
        const std::string text = "x y\n" + c.body;
        const std::string path = dir.file("same.txt");
        write_file(path, text);
        std::string inMemory = text;
        std::replace(inMemory.begin(), inMemory.end(), '\0', 'x');

        auto read = [&](bool fromFile) {
            reset_read_state();
            READSTEP = set.readStep;
            TextRead r;
            r.columns = 2;
            r.xcol = set.xcol;
            r.ycol = 2;
            r.lines = set.lines;
            if (fromFile)
                r.run_file(path);
            else
                r.run_text(inMemory);
            return outcome(r);
        };
        EXPECT_EQ(read(true), read(false));
    }
}

// A file large enough to be read in large blocks, whose irregular lines
// fall on every offset of the blocks: the same as from memory.
TEST_F(ReaderTest, ALargeFileReadsAsTheSameTextInMemory)
{
    const char *kinds[] = {"%d %d.25\n", "%d,%d\n", "%d-%d\n", "%d %de1\r\n", "# %d %d\n", "%d\t%d\n", "%d 1.%d.5\n"};
    std::string text = "x y\n";
    for (int i = 0; text.size() < (5u << 20); ++i) {
        char row[64];
        std::snprintf(row, sizeof row, kinds[(i % 13 == 0) ? (i / 13) % 7 : 0], i, i % 1000);
        text += row;
    }
    const std::string path = dir.file("large.txt");
    write_file(path, text);

    TextRead fromMemory;
    fromMemory.columns = 2;
    fromMemory.lines = 10000000;
    fromMemory.run_text(text);
    const TextReadOutcome memory = outcome(fromMemory);
    ASSERT_EQ(memory.curves.size(), 1u);

    reset_read_state();
    TextRead fromFile;
    fromFile.columns = 2;
    fromFile.lines = 10000000;
    fromFile.run_file(path);
    EXPECT_EQ(outcome(fromFile), memory);
}
