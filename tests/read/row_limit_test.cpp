// The row limit of the text readers on a file of 3,000,000 rows: without a
// row count each reader that has a limit stops at 2,000,000 and says, in
// the same line, that the rest is not read and how to read more; a count of
// 3,000,000 reads every row without a word. The statistics of a file keep
// no curve and read every row without a count.
#include "reader_fixture.h"

#include "analysis/histogram.h"
#include "read/point_surface.h"
#include "read/stats_files.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace reader_test;

constexpr int kRows = 3000000;
constexpr int kLimit = 2000000;
const char *const kSaid =
    "Maximum lines (2 millions) reached: the rest is not read (NLines=N, or N as the Number of lines of the read "
    "panel, reads N lines)";

// Rows "k 1 2 0.5": X, a Y column of ones, a length and an angle.
std::string big_file(const ardeno_test::TempDir &dir)
{
    const std::string path = dir.file("rows.dat");
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return path;
    for (int k = 1; k <= kRows; ++k)
        std::fprintf(f, "%d 1 2 0.5\n", k);
    std::fclose(f);
    return path;
}

// The line of out that holds text, without the blanks around it.
std::string line_with(const std::string &out, const std::string &text)
{
    const size_t at = out.find(text);
    if (at == std::string::npos)
        return std::string();
    const size_t from = out.rfind('\n', at), to = out.find('\n', at);
    std::string line = out.substr(from == std::string::npos ? 0 : from + 1,
                                  to == std::string::npos ? std::string::npos : to - (from == std::string::npos ? 0 : from + 1));
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Sum of the class values of curve 0 (a histogram's count).
long histogram_count()
{
    const CurveData &d = GRAPH[0].curves[0];
    double n = 0;
    for (int i = 0; i < d.held; ++i)
        n += d.Y[i];
    return static_cast<long>(n);
}

using RowLimit = ReaderTest;

TEST_F(RowLimit, EachReaderStopsAtTheLimitAndSaysHowToReadMore)
{
    const std::string path = big_file(dir);
    const char *p = path.c_str();
    struct Reader {
        const char *name;
        // Reads with the row count given; the rows it kept.
        std::function<long(int)> rows;
        bool limited;   // stops at 2,000,000 without a count
    };
    const Reader readers[] = {
        {"ReadFile",
         [&](int n) {
             int lines = n, columns = 4, step = 1;
             ReadGraFile(&lines, &columns, 0, 1, 2, &step, ARD_NO_UNDEF, 0, p, nullptr);
             return static_cast<long>(GRAPH[0].curves[0].held);
         },
         true},
        {"ReadArrows",
         [&](int n) {
             int lines = n, columns = 4;
             ReadGraFileArrows(&lines, &columns, 0, 1, 2, 3, 4, 1, 1, 1, p, nullptr);
             return static_cast<long>(lines / 2);
         },
         true},
        {"ReadXYandBuildSurface's points",
         [&](int n) {
             int lines = n, columns = 4;
             float x0, x1, y0, y1;
             std::vector<float> x, y;
             ReadsimpleFile(&lines, &columns, 0, 1, 2, ARD_NO_UNDEF, p, &x0, &x1, &y0, &y1, &x, &y);
             return static_cast<long>(x.size());
         },
         true},
        {"Histogram",
         [&](int n) {
             int lines = n, columns = 4;
             float mn = -1, mx = -1, cs = 1;
             ReadGraFilefill(&lines, &columns, 0, 2, ARD_NO_UNDEF, p, nullptr, &mn, &mx, &cs, 0, 0, 0, 1);
             return histogram_count();
         },
         true},
        {"Statistics",
         [&](int n) {
             int lines = n, columns = 4;
             ReadGraFilestats(&lines, &columns, 0, 1, 2, ARD_NO_UNDEF, p, nullptr);
             return static_cast<long>(lines);
         },
         false},
    };
    for (const Reader &r : readers) {
        for (int n : {0, kRows}) {
            SCOPED_TRACE(std::string(r.name) + " NLines=" + std::to_string(n));
            reset_read_state();
            testing::internal::CaptureStdout();
            const long kept = r.rows(n);
            const std::string out = testing::internal::GetCapturedStdout();
            const bool stops = r.limited && n == 0;
            EXPECT_EQ(kept, stops ? kLimit : kRows);
            EXPECT_EQ(out.find("Maximum lines") != std::string::npos, stops) << out;
            if (stops) {
                EXPECT_EQ(line_with(out, kSaid), kSaid) << out;
            }
        }
    }

    // Standard input has no row count: its line says so.
    std::FILE *f = std::fopen(p, "r");
    ASSERT_NE(f, nullptr);
    testing::internal::CaptureStdout();
    Plot_get_file_from_stream(f);
    const std::string out = testing::internal::GetCapturedStdout();
    std::fclose(f);
    EXPECT_EQ(GRAPH[0].curves[0].held, kLimit);
    const std::string said = "Maximum lines (2 millions) reached: the rest of the standard input is not read";
    EXPECT_EQ(line_with(out, said), said) << out;
}

}  // namespace
