// The point reader of the point-density surfaces: column roles, dropped
// rows, the row limit and its message, and the refusals.
#include "reader_fixture.h"

#include "read/point_surface.h"

#include <cfloat>
#include <string>
#include <vector>

using namespace reader_test;
using ardeno_test::write_file;

namespace {

// Holds the arguments and results of one read. Tests set the fields first, call run, then look at
// the same object. lines and columns go in by address: lines is a row limit before the call and
// the number of points after it.
struct PointRead {
    int lines = 0, columns = 0, skip = 0, xcol = 1, ycol = 0;
    double undef = ARD_NO_UNDEF;
    std::vector<float> x, y;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::string out;
    // Starts at -1, so a 0 or 1 seen later was really returned by the reader.
    int result = -1;

    PointRead &run(const std::string &path)
    {
        // Messages are checked as text, so the capture surrounds only the call. It must be closed
        // again before another run, because GoogleTest allows one stdout capture at a time.
        testing::internal::CaptureStdout();
        result = ReadsimpleFile(&lines, &columns, skip, xcol, ycol, undef, path.c_str(), &x0, &x1, &y0, &y1, &x,
                                &y);
        out = testing::internal::GetCapturedStdout();
        return *this;
    }
    Points points() const
    {
        Points p;
        // Pairs the two arrays by index over the size of x, so y must be at least as long.
        for (size_t i = 0; i < x.size(); ++i) p.emplace_back(x[i], y[i]);
        return p;
    }
};

using ReadPoints = ReaderTest;

TEST_F(ReadPoints, ColumnRolesGiveOnePointPerYColumnAndRow)
{
    const std::string two = dir.file("two.txt"), three = dir.file("three.txt");
    write_file(two, "x y\n1 10\n2 20\n3 30\n");
    write_file(three, "1 10 100\n2 20 200\n");
    struct Case {
        const char *what;
        const std::string *path;
        int xcol, ycol;
        Points want;
    };
    // A Y column of 0 takes the columns other than X in turn, each over all rows: with X column 1,
    // column 2 gives (1,10), (2,20), then column 3 gives (1,100), (2,200).
    const Case cases[] = {
        {"two columns, Y column 0", &two, 1, 0, {{1, 10}, {2, 20}, {3, 30}}},
        {"three columns: Y from 2 then 3", &three, 1, 0, {{1, 10}, {2, 20}, {1, 100}, {2, 200}}},
        {"X column 0: the row number", &three, 0, 3, {{1, 100}, {2, 200}}},
        {"a negative Y column reads like 0", &two, 1, -1, {{1, 10}, {2, 20}, {3, 30}}},
        {"columns past the count", &three, 9, 9, {{1, 100}, {2, 200}}},
        {"X column 2, Y column 0", &three, 2, 0, {{10, 1}, {20, 2}, {10, 100}, {20, 200}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PointRead r;
        r.xcol = c.xcol;
        r.ycol = c.ycol;
        r.run(*c.path);
        ASSERT_EQ(r.result, 1) << r.out;
        EXPECT_EQ(r.points(), c.want);
        // The count is of points, not of file rows: two rows with two Y columns give 4.
        EXPECT_EQ(r.lines, static_cast<int>(c.want.size()));
        // The reversed start values make the first point replace both bounds. Exact comparison
        // works because these small whole numbers have exact float values.
        float lo = FLT_MAX, hi = -FLT_MAX;
        for (auto &p : c.want) lo = std::min(lo, p.first), hi = std::max(hi, p.first);
        EXPECT_EQ(r.x0, lo);
        EXPECT_EQ(r.x1, hi);
    }
}

TEST_F(ReadPoints, UndefinedAndOutOfRangeValuesDropTheirRows)
{
    const std::string path = dir.file("d.txt");
    write_file(path, "-5 1\n2 -5\n3 3\n4 1e39\n1e-50 5\n6 6\n");
    PointRead r;
    r.undef = -5;
    r.run(path);
    ASSERT_EQ(r.result, 1) << r.out;
    // Undefined in the last column drops the row, in the first it is kept;
    // beyond the float range (or below the smallest normal) drops the row.
    EXPECT_EQ(r.points(), (Points{{-5, 1}, {3, 3}, {6, 6}}));
    // The undefined row "2 -5" is counted here together with the two rows holding 1e39 and 1e-50.
    EXPECT_EQ(OVER, 3);
}

TEST_F(ReadPoints, RowLimitsAndRefusals)
{
    // A row limit reads that many rows, silently.
    const std::string path = dir.file("d.txt");
    write_file(path, "1 1\n2 2\n3 3\n4 4\n");
    PointRead limited;
    // A limit set by the caller stops the read after (2,2) without the message that belongs to the
    // built-in limit.
    limited.lines = 2;
    limited.run(path);
    EXPECT_EQ(limited.result, 1);
    EXPECT_EQ(limited.lines, 2);
    EXPECT_EQ(limited.out.find("Maximum lines"), std::string::npos);

    // X column equal to the only Y column is refused.
    PointRead same;
    same.xcol = 2;
    same.ycol = 2;
    same.run(path);
    EXPECT_EQ(same.result, 0);
    EXPECT_NE(same.out.find("Error: X column = Y column"), std::string::npos) << same.out;

    PointRead missing;
    missing.columns = 2;
    missing.run(dir.file("none.txt"));
    EXPECT_EQ(missing.result, 0);
    // The words after the path are the system's own text for a missing file.
    EXPECT_NE(missing.out.find("ERROR: Cannot open " + dir.file("none.txt") + ": No such file or directory"), std::string::npos) << missing.out;

    // An empty file has no column: refused without a message.
    write_file(dir.file("empty.txt"), "");
    PointRead empty;
    empty.run(dir.file("empty.txt"));
    EXPECT_EQ(empty.result, 0);
}

TEST_F(ReadPoints, TheTwoMillionRowLimitKeepsThePointsRead)
{
    const std::string path = dir.file("big.txt");
    {
        std::string s;
        s.reserve(2000010 * 4);
        // Writes ten rows more than the limit, at four bytes a row, which matches the reserve
        // above.
        for (int i = 0; i < 2000010; ++i) s += (i % 2) ? "1 2\n" : "3 4\n";
        write_file(path, s);
    }
    PointRead r;
    r.run(path);
    // Reaching the limit still counts as success: the first 2,000,000 points stay and the last ten
    // rows are left out.
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.lines, 2000000);
    EXPECT_NE(r.out.find("Maximum lines (2 millions) reached: the rest is not read (NLines=N, or N as the Number of lines of the read panel, reads N lines)"), std::string::npos);
}

}  // namespace
