// Wide data lines through every reader over the lexer: column text (from a
// file and from a text in memory), transposed text, the point reader of
// the point-density surfaces and the text grids of surfaces. Each value is
// compared with the number written, so a number lost, split or moved to
// another column or row shows.
#include "reader_fixture.h"
#include "wide_text.h"

#include "read/point_surface.h"
#include "read/read_panel.h"
#include "read/surface_files.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace reader_test;
using ardeno_test::write_file;

namespace {

// Lengths around the old store of 2,040 characters, the stream buffer of
// 4,096 and far beyond; columns 0 means as many as fit with one blank
// between numbers (the widest case spreads 500 numbers over its line).
struct WideCase {
    size_t length;
    int columns;
};
constexpr WideCase kWideCases[] = {
    {1999, 0}, {2000, 0}, {2001, 0}, {2012, 0}, {2039, 0}, {2040, 0},  {2041, 0},
    {2199, 0}, {2399, 0}, {3099, 0}, {4095, 0}, {4096, 0}, {4097, 0}, {65536, 500},
};

// The curves of a column read with X from column 1 and every other column
// a curve hold the rows written, one by one.
void expect_column_curves(const WideText &w, int firstColumn, int lastColumn, const std::string &what)
{
    ASSERT_EQ(curve_count(), lastColumn - firstColumn + 1) << what;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const Points got = curve(c - firstColumn);
        ASSERT_EQ(got.size(), w.values.size()) << what << " column " << c;
        for (size_t r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].first, w.values[r][0]) << what << " row " << r;
            EXPECT_EQ(got[r].second, w.values[r][static_cast<size_t>(c)]) << what << " row " << r << " column " << c;
        }
    }
}

}  // namespace

TEST_F(ReaderTest, WideColumnLinesReadWhole)
{
    for (const WideCase &k : kWideCases) {
        const WideText w = wide_text(k.length, k.columns, 5);
        const int columns = static_cast<int>(w.values[0].size());
        ASSERT_LE(columns, ARD_MAX_COLUMNS);
        const std::string path = dir.file("wide.txt");
        write_file(path, w.text);
        for (int via = 0; via < 3; ++via) {
            const std::string what = std::to_string(k.length) + (via == 0 ? " file" : via == 1 ? " text" : " CR LF");
            reset_read_state();
            TextRead r;
            if (via == 0) r.run_file(path);
            if (via == 1) r.run_text(w.text);
            if (via == 2) r.run_text(wide_text(k.length, k.columns, 5, "\r\n").text);
            ASSERT_EQ(r.result, 1) << what << r.out;
            EXPECT_EQ(r.columns, columns) << what;
            EXPECT_EQ(r.lines, 5) << what;
            EXPECT_EQ(BUFL, static_cast<int>(k.length)) << what;
            expect_column_curves(w, 1, columns - 1, what);
        }
        // One Y column, read by the plain-row road: the last column.
        reset_read_state();
        TextRead r;
        r.ycol = columns;
        r.run_file(path);
        ASSERT_EQ(r.result, 1) << k.length;
        ASSERT_EQ(curve_count(), 1);
        const Points got = curve(0);
        ASSERT_EQ(got.size(), 5u) << k.length;
        for (size_t row = 0; row < 5; ++row) EXPECT_EQ(got[row].second, w.values[row].back()) << k.length;
    }
}

TEST_F(ReaderTest, AThousandColumnFileReadsExactly)
{
    // 1,000 numbers a line (8,000 characters and more): the first 512
    // columns in one read, the rest as X and Y of reads by pairs.
    std::string text;
    std::vector<std::vector<float>> values;
    for (int r = 0; r < 5; ++r) {
        std::string line;
        values.emplace_back();
        for (int c = 0; c < 1000; ++c) {
            const std::string t = wide_token(r, c);
            line += (c ? " " : "") + t;
            values.back().push_back(static_cast<float>(std::strtod(t.c_str(), nullptr)));
        }
        text += line + "\n";
    }
    const std::string path = dir.file("thousand.txt");
    write_file(path, text);

    reset_read_state();
    TextRead all;
    all.run_file(path);
    ASSERT_EQ(all.result, 1) << all.out;
    EXPECT_EQ(all.columns, 1000);
    ASSERT_EQ(curve_count(), ARD_MAX_COLUMNS - 1);
    for (int c = 1; c < ARD_MAX_COLUMNS; ++c) {
        const Points got = curve(c - 1);
        ASSERT_EQ(got.size(), 5u) << c;
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_EQ(got[r].first, values[r][0]);
            EXPECT_EQ(got[r].second, values[r][static_cast<size_t>(c)]) << "row " << r << " column " << c;
        }
    }
    for (int c = ARD_MAX_COLUMNS; c < 1000; c += 2) {
        reset_read_state();
        TextRead pair;
        pair.xcol = c;          // the columns counted from 1: values[.][c - 1]
        pair.ycol = c + 1;
        pair.run_file(path);
        ASSERT_EQ(pair.result, 1) << c;
        const Points got = curve(0);
        ASSERT_EQ(got.size(), 5u) << c;
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_EQ(got[r].first, values[r][static_cast<size_t>(c - 1)]) << "row " << r << " column " << c;
            EXPECT_EQ(got[r].second, values[r][static_cast<size_t>(c)]) << "row " << r << " column " << c + 1;
        }
    }
}

TEST_F(ReaderTest, WideLinesOfTheOtherReaders)
{
    for (size_t length : {2041u, 4097u, 65536u}) {
        const WideText w = wide_text(length, 0, 3);
        const size_t columns = w.values[0].size();
        const std::string path = dir.file("wide.txt");
        write_file(path, w.text);

        // The file preview: the file loaded, then plotted from its text
        // with X from column 1 and the last column as Y.
        reset_read_state();
        const PreviewLoad load = Ard_preview_load(path.c_str(), true);
        ASSERT_EQ(load.status, 1);
        ASSERT_EQ(load.text, w.text);
        testing::internal::CaptureStdout();
        const int plotted = Ard_preview_plot(load.text.c_str(), 1, static_cast<int>(columns), -8421.0f);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(plotted, 1) << length;
        ASSERT_EQ(curve_count(), 1) << length;
        const Points previewed = curve(0);
        ASSERT_EQ(previewed.size(), 3u) << length;
        for (size_t r = 0; r < 3; ++r)
            EXPECT_EQ(previewed[r], std::make_pair(w.values[r][0], w.values[r].back())) << length << " row " << r;

        // Transposed: each line a curve, its numbers the points (X is the
        // index of the number).
        reset_read_state();
        int lines = 0, ncols = 0, step = 1;
        testing::internal::CaptureStdout();
        const int result = ReadGraFileExchange(&lines, &ncols, 0, 0, 0, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 1) << length;
        EXPECT_EQ(ncols, static_cast<int>(columns)) << length;
        ASSERT_EQ(curve_count(), 3) << length;
        for (int r = 0; r < 3; ++r) {
            const Points got = curve(r);
            ASSERT_EQ(got.size(), columns) << length;
            for (size_t c = 0; c < columns; ++c) {
                EXPECT_EQ(got[c].first, static_cast<float>(c));
                EXPECT_EQ(got[c].second, w.values[static_cast<size_t>(r)][c]) << length << " row " << r << " column " << c;
            }
        }

        // The point reader: X from column 1, a point per row of column 3
        // and of the last column.
        for (int ycol : {3, static_cast<int>(columns)}) {
            int plines = 0, pcols = 0;
            float x0, x1, y0, y1;
            std::vector<float> x, y;
            testing::internal::CaptureStdout();
            const int ok = ReadsimpleFile(&plines, &pcols, 0, 1, ycol, ARD_NO_UNDEF, path.c_str(), &x0, &x1, &y0, &y1,
                                          &x, &y);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(ok, 1) << length;
            EXPECT_EQ(pcols, static_cast<int>(columns)) << length;
            ASSERT_EQ(y.size(), 3u) << length;
            for (size_t r = 0; r < 3; ++r) {
                EXPECT_EQ(x[r], w.values[r][0]) << length;
                EXPECT_EQ(y[r], w.values[r][static_cast<size_t>(ycol - 1)]) << length << " row " << r;
            }
        }
    }
}

TEST_F(ReaderTest, WideTextGridsReadExactly)
{
    // Grids written one row per line, the lengths the grid reader once
    // refused (2,012 to 2,199) or read shifted, and beyond.
    for (size_t length : {2000u, 2012u, 2040u, 2199u, 3099u, 4097u, 65536u}) {
        const WideText w = wide_text(length, 0, 4);
        const int columns = static_cast<int>(w.values[0].size());
        const std::string path = dir.file("grid.txt");
        write_file(path, w.text);
        int ncols = 0, nlines = 0;
        Iso_Calculate_nxny(path.c_str(), &ncols, &nlines, 0);
        EXPECT_EQ(ncols, columns) << length;
        EXPECT_EQ(nlines, 4) << length;
        SurfacePoints p;
        testing::internal::CaptureStdout();
        read_contour_data_reg(path.c_str(), columns, 4, -8421.0f, 0, p, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(p.count, columns * 4) << length << out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < columns; ++c)
                ASSERT_EQ(p.z[r * columns + c], w.values[static_cast<size_t>(r)][static_cast<size_t>(c)])
                    << length << " row " << r << " column " << c;
        std::free(p.x);
        std::free(p.y);
        std::free(p.z);
    }
}

TEST_F(ReaderTest, GridLineCountTakesEveryTokenThatStartsANumber)
{
    // The count of numbers behind a grid's missing line count: tokens split
    // at blanks, tabs and line ends, each cut to 400 characters and at a
    // NUL, across the reader's 64 kB blocks.
    const std::string block(65536 - 1, ' ');   // the next token straddles the block end
    const std::string long_number = "1" + std::string(500, '0');
    struct Case {
        const char *what;
        std::string text;
        int columns, lines;
    };
    const Case cases[] = {
        {"blanks, tabs, CR", "1 2\t3\r\n4  5 6\n", 1, 6},
        {"junk is left out, a number before junk counts", "1 x 2 -- 3 4e 5abc 6\n", 1, 6},
        {"no line end at the end", "1 2 3 4", 1, 4},
        {"token across a block end", block + "12 34 56 78", 1, 4},
        {"junk across a block end", block + "ab 12 34 56", 1, 3},
        {"tokens longer than 400", long_number + " x" + std::string(450, '7') + " 1 2", 1, 3},
        {"NUL cuts a token", std::string("1\0x 2 \0 3 4", 11), 1, 4},
        {"empty file", "", 1, 0},
    };
    for (const Case &k : cases) {
        const std::string path = dir.file("count.txt");
        write_file(path, k.text);
        int lines = -1;
        Iso_Calculate_ny(path.c_str(), k.columns, &lines, 0);
        EXPECT_EQ(lines, k.lines) << k.what;
    }
}
