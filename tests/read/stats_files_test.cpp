// Statistics and histograms of data texts and files: the statistics columns
// of blocks, undefined and over-range rows, BREAK lines, the column limits;
// the class rule and binning; histogram curves and their titles; and the
// histogram computed for the dialog with its recorded command line.
#include "reader_fixture.h"

#include "analysis/histogram.h"
#include "analysis/statistics.h"
#include "base/read_stack.h"
#include "read/stats_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using namespace reader_test;

// The statistics table of a text (standard output swallowed).
struct Stats {
    int rows = 0, columns = 0, result = -1;
    std::string out, table;
    Stats(const std::string &text, int xcol, int ycol, double undef = ARD_NO_UNDEF, int ncols = 0)
    {
        columns = ncols;
        testing::internal::CaptureStdout();
        result = ReadGraFilestats(&rows, &columns, 0, xcol, ycol, undef, nullptr, text.c_str());
        out = testing::internal::GetCapturedStdout();
        table = result ? Ard_last_stats_text() : std::string();
    }
    // One line of the table ("Points", "Minimum", ...).
    std::string line(const std::string &label) const
    {
        const size_t at = table.find(label);
        return at == std::string::npos ? std::string() : table.substr(at, table.find('\n', at) - at);
    }
};

using StatsFiles = ReaderTest;

TEST_F(StatsFiles, ColumnsOfTextsAndBlocks)
{
    const struct {
        const char *text;
        int xcol, ycol;
        const char *points, *sum;
    } cases[] = {
        // One column: X is the row number.
        {"2.0\n4.0\n6.0\n", 1, 0, "Points         :  Col 1     3  Col 2     3 ",
         "Sum            :   6.0000e+00   1.2000e+01 "},
        // Every column but X, or one of them.
        {"1 2 3\n4 5 6\n", 1, 0, "Points         :  Col 1     2  Col 2     2  Col 3     2 ",
         "Sum            :   5.0000e+00   7.0000e+00   9.0000e+00 "},
        {"1 2 3\n4 5 6\n", 1, 3, "Points         :  Col 1     2  Col 2     2 ",
         "Sum            :   5.0000e+00   9.0000e+00 "},
        // Blocks.
        {"1 2 3\n4 5 6\nNEWCURVE\n7 8 9\n", 1, 0,
         "Points         :  Col 1     2  Col 2     2  Col 3     2  Col 4     1  Col 5     1  Col 6     1 ",
         "Sum            :   5.0000e+00   7.0000e+00   9.0000e+00   7.0000e+00   8.0000e+00   9.0000e+00 "},
        // A row out of the float range is dropped whole.
        {"1 2\n1e40 3\n5 6\n", 1, 0, "Points         :  Col 1     2  Col 2     2 ",
         "Sum            :   6.0000e+00   8.0000e+00 "},
        // BREAK in the middle of a row loses what it held.
        {"1 2\n3\nBREAK\n4 5\n", 1, 0, "Points         :  Col 1     2  Col 2     2 ",
         "Sum            :   5.0000e+00   7.0000e+00 "},
    };
    for (const auto &c : cases) {
        Stats s(c.text, c.xcol, c.ycol);
        ASSERT_EQ(s.result, 1) << c.text;
        EXPECT_EQ(s.line("Points"), c.points) << c.text;
        EXPECT_EQ(s.line("Sum"), c.sum) << c.text;
    }
}

TEST_F(StatsFiles, RowsSpanLinesAndLinesEndRows)
{
    Stats six("1 2 3\n4 5 6\n7 8 9\n10 11 12\n", 1, 0, ARD_NO_UNDEF, 6);
    EXPECT_EQ(six.line("Points"), "Points         :  Col 1     2  Col 2     2  Col 3     2  Col 4     2  Col 5     2 "
                                  " Col 6     2 ");
    Stats two("1 2 3\n4 5 6\n", 1, 0, ARD_NO_UNDEF, 2);
    EXPECT_EQ(two.line("Points"), "Points         :  Col 1     3  Col 2     3 ");
    // A NEWCURVE before the first row starts no block.
    Stats lead("NEWCURVE\n1 2\n3 4\n", 1, 0, ARD_NO_UNDEF, 2);
    EXPECT_EQ(lead.line("Points"), "Points         :  Col 1     2  Col 2     2 ");
}

TEST_F(StatsFiles, UndefinedValuesLeaveTheirColumnOrTheRow)
{
    Stats s("1 0 5\n2 3 4\n1 5 0\n", 1, 0, 0.0);
    EXPECT_EQ(s.line("Points"), "Points         :  Col 1     2  Col 2     1  Col 3     2 ");
    EXPECT_EQ(OVER, 1);
}

TEST_F(StatsFiles, ColumnsBeyondFiftyAreDroppedWithAMessage)
{
    std::string row;
    for (int c = 1; c <= 60; ++c)
        row += std::to_string(c) + " ";
    Stats s(row + "\n" + row + "\n", 1, 0);
    ASSERT_EQ(s.result, 1);
    EXPECT_NE(s.out.find("only the first 50 columns"), std::string::npos);
    EXPECT_NE(s.line("Points").find(" Col50     2 "), std::string::npos);
    EXPECT_EQ(s.line("Points").find(" Col51 "), std::string::npos);
}

// A count as wide as its field or wider keeps a blank between it and the
// column or curve number, so that "Col 1" and 100000 do not read as 1100000.
TEST(StatsHeadings, TheCountStaysApartFromTheNumber)
{
    const struct {
        int column, count;
        const char *heading;
    } files[] = {
        {1, 5, " Col 1     5 "},
        {1, 99999, " Col 1 99999 "},
        {1, 100000, " Col 1 100000 "},
        {2, 999999, " Col 2 999999 "},
        {1, 1000000, " Col 1 1000000 "},
        {12, 10000000, " Col12 10000000 "},
        {50, 2147483647, " Col50 2147483647 "},
    };
    for (const auto &c : files)
        EXPECT_EQ(Ard_stats_file_heading(c.column, c.count), c.heading) << c.count;
    const struct {
        int curve, xcount, ycount;
        const char *heading;
    } curves[] = {
        {1, 40, 40, " X 1      40  Y 1      40 "},
        {1, 9999999, 9999999, " X 1 9999999  Y 1 9999999 "},
        {2, 10000000, 10000000, " X 2 10000000  Y 2 10000000 "},
        {13, 123456789, 0, " X13 123456789  Y13       0 "},
    };
    for (const auto &c : curves)
        EXPECT_EQ(Ard_stats_curve_heading(c.curve, c.xcount, c.ycount), c.heading) << c.xcount;
}

// The heading of a file of a million rows and of one row fewer.
TEST_F(StatsFiles, AMillionRowsKeepTheirHeadingApart)
{
    const struct {
        int rows;
        const char *points;
    } cases[] = {
        {999999, "Points         :  Col 1 999999  Col 2 999999 "},
        {1000000, "Points         :  Col 1 1000000  Col 2 1000000 "},
    };
    for (const auto &c : cases) {
        std::string text;
        text.reserve(static_cast<size_t>(c.rows) * 4);
        for (int r = 0; r < c.rows; ++r) text += r % 2 ? "1.5\n" : "2.5\n";
        const Stats s(text, 1, 0);
        ASSERT_EQ(s.result, 1) << s.out;
        EXPECT_EQ(s.line("Points"), c.points);
    }
}

TEST_F(StatsFiles, FailuresGiveZero)
{
    EXPECT_EQ(Stats("", 1, 0).result, 0);                        // no column
    EXPECT_EQ(Stats("1 2\n", 1, 0, ARD_NO_UNDEF, -1).result, 0);  // negative column count
    EXPECT_EQ(Stats("1 2\n3 4\n", 1, 0, 1.0).result, 1);
    EXPECT_EQ(Stats("1 2\n1 3\n", 1, 0, 1.0).result, 0);          // no X defined
    EXPECT_EQ(Stats("1 1\n1 1\n", 1, 0, 1.0).result, 1);          // every row dropped: no table
}

TEST(Moments, KnownColumnsAndEdgeCases)
{
    const float v[] = {0, 1, 2, 3, 4};
    const StatColumn c = Ard_column_stats(v, 5, v);
    EXPECT_EQ(c.minimum, 0);
    EXPECT_EQ(c.maximum, 4);
    EXPECT_EQ(c.sum, 10);
    EXPECT_EQ(c.mean, 2);
    EXPECT_NEAR(c.rms, std::sqrt(6.0), 1e-12);
    EXPECT_NEAR(c.adev, 1.2, 1e-12);
    EXPECT_NEAR(c.variance, 2.5, 1e-12);
    EXPECT_NEAR(c.skewness, 0, 1e-12);
    EXPECT_NEAR(c.kurtosis, -1.912, 1e-12);
    EXPECT_NEAR(c.integral, 8, 1e-9);
    const float k[] = {3, 3, 3};
    const StatColumn flat = Ard_column_stats(k, 3, nullptr);
    EXPECT_EQ(flat.variance, 0);
    EXPECT_EQ(flat.skewness, 0);
    EXPECT_EQ(flat.kurtosis, 0);
    EXPECT_EQ(flat.integral, 0);
    const StatColumn one = Ard_column_stats(k, 1, k);
    EXPECT_EQ(one.variance, 0);
    EXPECT_EQ(one.sdev, 0);
}

// The exact integral of the line joining the points, worked out apart
// from the program: the abscissae cut [min x, max x] into pieces; on each
// piece the line is that of the first pair (in stored order) that covers
// it, and a line's integral over a piece is its width times the mean of its
// ends. Long double throughout.
long double joining_line_integral(const std::vector<float> &v, const std::vector<float> &x)
{
    std::vector<long double> cuts(x.begin(), x.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    long double sum = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const long double a = cuts[k], b = cuts[k + 1];
        for (size_t i = 0; i + 1 < x.size(); ++i) {
            const long double x0 = x[i], x1 = x[i + 1], v0 = v[i], v1 = v[i + 1];
            if (std::min(x0, x1) > a || std::max(x0, x1) < b)
                continue;
            auto at = [&](long double t) { return v0 + (v1 - v0) * (t - x0) / (x1 - x0); };
            sum += (b - a) * (at(a) + at(b)) / 2;
            break;
        }
    }
    return sum;
}

// The trapezoid sum of points in increasing x (numpy's trapz), in long
// double.
long double trapezoid(const std::vector<float> &v, const std::vector<float> &x)
{
    long double sum = 0;
    for (size_t i = 0; i + 1 < x.size(); ++i)
        sum += (static_cast<long double>(x[i + 1]) - x[i]) * (static_cast<long double>(v[i]) + v[i + 1]) / 2;
    return sum;
}

// 500 noisy points at irregular abscissae in 0..10, increasing, from a
// fixed seed.
void noisy_points(std::vector<float> *x, std::vector<float> *v)
{
    std::mt19937 gen(98);
    std::uniform_real_distribution<float> gap(0.001f, 0.039f), noise(-0.8f, 0.8f);
    float at = 0;
    x->clear();
    v->clear();
    for (int i = 0; i < 500; ++i) {
        x->push_back(at);
        v->push_back(3.0f + 2.0f * std::sin(at) + noise(gen));
        at += gap(gen);
    }
}

TEST(Moments, TheIntegralIsThatOfTheLineJoiningThePoints)
{
    const struct {
        const char *what;
        std::vector<float> x, v;
        double integral;
    } cases[] = {
        {"one point", {1}, {5}, 0},
        {"two points", {1, 3}, {1, 3}, 4},
        {"a triangle", {0, 1, 2}, {0, 1, 0}, 1},
        {"a narrow spike", {0, 0.9375f, 1, 1.0625f, 3}, {0, 0, 1000, 0, 0}, 1000 * 0.0625},
        {"decreasing x: over min x to max x", {2, 1, 0}, {0, 1, 0}, 1},
        {"a repeated x: the step adds nothing", {0, 1, 1, 2}, {0, 1, 5, 5}, 5.5},
        {"back over covered ground: the first pair holds", {0, 2, 1}, {0, 2, 5}, 2},
        {"back, then beyond", {0, 1, 0.5f, 3}, {1, 1, 9, 1}, 1 + 8.4},
        {"first below, then above the start", {1, 0, 2}, {1, 3, 3}, 2 + 3},
        {"negative values", {0, 1, 3}, {-1, -3, 1}, -2 - 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int n = static_cast<int>(c.x.size());
        const double got = Ard_column_stats(c.v.data(), n, c.x.data()).integral;
        EXPECT_NEAR(got, c.integral, 1e-12 * std::max(1.0, std::fabs(c.integral)));
        EXPECT_NEAR(got, static_cast<double>(joining_line_integral(c.v, c.x)), 1e-12);
    }

    // Irregular noisy points: the trapezoid sum.
    std::vector<float> x, v;
    noisy_points(&x, &v);
    const long double want = trapezoid(v, x);
    const double got = Ard_column_stats(v.data(), 500, x.data()).integral;
    EXPECT_NEAR(got, static_cast<double>(want), 1e-12 * std::fabs(static_cast<double>(want)));
    EXPECT_NEAR(static_cast<double>(joining_line_integral(v, x)), static_cast<double>(want), 1e-9);

    // Unsorted points: pairs overlap and run both ways.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-3, 3);
    for (int n : {2, 5, 40, 700}) {
        std::vector<float> ux(static_cast<size_t>(n)), uv(ux.size());
        for (int i = 0; i < n; ++i) {
            ux[i] = u(gen);
            uv[i] = u(gen);
        }
        EXPECT_NEAR(Ard_column_stats(uv.data(), n, ux.data()).integral,
                    static_cast<double>(joining_line_integral(uv, ux)), 1e-12)
            << n;
    }
}

// The table of a file's columns (the Statistics command, the read dialog)
// and the table of the window's curves (the menu) give the same integral.
TEST_F(StatsFiles, FileAndCurveTablesGiveTheTrapezoidSum)
{
    std::vector<float> x, v;
    noisy_points(&x, &v);
    char want[32];
    std::snprintf(want, sizeof want, "%12.4e ", static_cast<double>(trapezoid(v, x)));
    std::string text;
    for (size_t i = 0; i < x.size(); ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%.9g %.9g\n", static_cast<double>(x[i]), static_cast<double>(v[i]));
        text += row;
    }
    const Stats s(text, 1, 0);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.line("Integral"), std::string("Integral       :   0.0000e+00 ") + want) << "file";

    fill_data(0, x.data(), v.data(), 500, 0, CURVE_DATA);
    GRAPH[0].xmin = -1;
    GRAPH[0].xmax = 11;
    GRAPH[0].ymin = -10;
    GRAPH[0].ymax = 10;
    const std::string t = Ard_curve_stats_text();
    EXPECT_NE(t.find(std::string("Integral       :   0.0000e+00 ") + want + "\n"), std::string::npos)
        << "curves: " << want << "\n" << t;
}

TEST_F(StatsFiles, VisibleCurvePairsAndHiddenCurves)
{
    const float x[] = {0, 1, 2, 3, 4, 50}, y[] = {0, 1, 2, 3, 4, 50};
    fill_data(0, x, y, 6, 0, CURVE_DATA);
    fill_data(0, x, y, 6, 1, CURVE_DATA);
    fill_data(0, x, y, 6, 2, CURVE_DATA);
    GRAPH[0].shown[1] = 0;
    GRAPH[0].xmin = GRAPH[0].ymin = 0;
    GRAPH[0].xmax = GRAPH[0].ymax = 10;
    const std::string t = Ard_curve_stats_text();
    EXPECT_NE(t.find("Points         :  X 1       5  Y 1       5  X 2       5  Y 2       5  X 3       0  Y 3       0 \n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Integral       :   0.0000e+00   8.0000e+00   0.0000e+00   8.0000e+00   0.0000e+00   0.0000e+00 \n"),
              std::string::npos)
        << t;
}

// Classes and counts made by hand: every value is counted, a value on a
// class edge in the upper class; without limits the classes are centred on
// multiples of the class size, with limits they start at Xmin and reach
// Xmax, and grow to take in values beyond them.
TEST(HistogramRule, EveryValueIsCountedInTheClassesCountedByHand)
{
    constexpr float kNone = -1;   // no limits, as the command gives them
    const struct {
        const char *what;
        std::vector<float> values;
        float mn, mx, cs;
        int automatic;
        std::vector<float> centres, counts;
        float low, high;   // the range used
    } cases[] = {
        {"0 1 2 2, classes of 1", {0, 1, 2, 2}, kNone, kNone, 1, 0, {0, 1, 2}, {1, 1, 2}, -0.5f, 2.5f},
        {"values on the class edges", {0.5f, 1.5f, 2.5f}, kNone, kNone, 1, 0, {1, 2, 3}, {1, 1, 1}, 0.5f, 3.5f},
        {"negative values", {-1.5f, -0.5f, 0.5f, -3}, kNone, kNone, 1, 0, {-3, -2, -1, 0, 1}, {1, 0, 1, 1, 1},
         -3.5f, 1.5f},
        {"one value", {7}, kNone, kNone, 2, 0, {8}, {1}, 7, 9},
        {"all equal", {3, 3, 3}, kNone, kNone, 0.5f, 0, {3}, {3}, 2.75f, 3.25f},
        {"limits given, a multiple of the class", {0, 1, 2, 2}, 0, 3, 1, 0, {0.5f, 1.5f, 2.5f}, {1, 1, 2}, 0, 3},
        {"limits given, the last class reaches Xmax", {1, 2, 2, 3, 7, 9.5f}, 0, 10, 3, 0, {1.5f, 4.5f, 7.5f, 10.5f},
         {3, 1, 1, 1}, 0, 12},
        {"values beyond the limits on both sides", {0, 1, 2, 2}, 1, 2, 1, 0, {0.5f, 1.5f, 2.5f}, {1, 1, 2}, 0, 3},
        {"limits wider than the values", {2, 3}, 0, 5, 1, 0, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f}, {0, 0, 1, 1, 0}, 0, 5},
        {"automatic: the tick step", {1, 2, 2, 3, 7}, 0, 0, 0, 1, {}, {}, 0.75f, 7.25f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> centres, classes;
        float mn = c.mn, mx = c.mx, cs = c.cs;
        const int n = computeHistogram(c.values.data(), static_cast<int>(c.values.size()), &centres, &classes, &mn,
                                       &mx, &cs, c.automatic, 0, 0);
        ASSERT_EQ(n, static_cast<int>(centres.size()));
        EXPECT_FLOAT_EQ(mn, c.low);
        EXPECT_FLOAT_EQ(mx, c.high);
        float total = 0;
        for (float k : classes)
            total += k;
        EXPECT_EQ(total, static_cast<float>(c.values.size()));
        if (c.centres.empty())
            continue;
        ASSERT_EQ(centres.size(), c.centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_FLOAT_EQ(centres[i], c.centres[i]) << i;
            EXPECT_EQ(classes[i], c.counts[i]) << i;
        }
    }
}

TEST(HistogramRule, PerCentCumulativeAndLimits)
{
    const float six[] = {1, 2, 2, 3, 7, 9.5f};
    std::vector<float> centres, classes;
    float mn, mx, cs;
    const struct {
        int cumulative, percent;
        std::vector<float> want;
    } cases[] = {
        {0, 0, {3, 1, 1, 1}},
        {0, 1, {50, 100.0f / 6, 100.0f / 6, 100.0f / 6}},
        {1, 1, {50, 50 + 100.0f / 6, 50 + 200.0f / 6, 100}},
    };
    for (const auto &c : cases) {
        mn = 0, mx = 10, cs = 3;
        ASSERT_EQ(computeHistogram(six, 6, &centres, &classes, &mn, &mx, &cs, 0, c.cumulative, c.percent), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(classes[i], c.want[i], 1e-4) << i;
    }
    const float data[] = {1, 2, 2, 3, 7};
    // Limits given the wrong way round are taken from the data.
    mn = 5, mx = 5, cs = 3;
    ASSERT_EQ(computeHistogram(data, 5, &centres, &classes, &mn, &mx, &cs, 0, 0, 0), 3);
    EXPECT_EQ(centres, (std::vector<float>{0, 3, 6}));
    EXPECT_EQ(classes, (std::vector<float>{1, 3, 1}));
    // A class size of 0 takes the tick step of the limits.
    mn = 0, mx = 10, cs = 0;
    computeHistogram(data, 5, &centres, &classes, &mn, &mx, &cs, 0, 0, 0);
    EXPECT_GT(cs, 0);
    // More than 2048 classes: no histogram, rather than values left out.
    mn = 0, mx = 1e6f, cs = 1;
    EXPECT_EQ(computeHistogram(data, 5, &centres, &classes, &mn, &mx, &cs, 0, 0, 0), -1);
    EXPECT_TRUE(centres.empty());
    const float spread[] = {0, 5000};
    mn = mx = -1, cs = 1;
    EXPECT_EQ(computeHistogram(spread, 2, &centres, &classes, &mn, &mx, &cs, 0, 0, 0), -1);
    // Huge values whose step is lost in their magnitude still end, counted.
    const float big[] = {3e38f, 3e38f};
    mn = mx = cs = 0;
    ASSERT_GE(computeHistogram(big, 2, &centres, &classes, &mn, &mx, &cs, 1, 0, 0), 1);
    float total = 0;
    for (float k : classes)
        total += k;
    EXPECT_EQ(total, 2);
    const float wide[] = {-3e38f, 3e38f};
    mn = mx = cs = 0;
    ASSERT_GE(computeHistogram(wide, 2, &centres, &classes, &mn, &mx, &cs, 1, 0, 0), 1);
    EXPECT_TRUE(std::isfinite(mn) && std::isfinite(mx));
    for (float x : centres)
        EXPECT_TRUE(std::isfinite(x));
}

// The statistics of n values worked out apart from the program, in long
// double over the values as given: two passes about the mean, the
// variance over n - 1, and the trapezoid sum over x when x is given.
struct Witness {
    long double minimum = 0, maximum = 0, sum = 0, mean = 0, rms = 0, adev = 0, variance = 0, sdev = 0,
                skewness = 0, kurtosis = 0, integral = 0;
};

// The witness of n values value(i) at abscissae at(i) (the integral only
// when integral is set).
template <class Value, class At>
Witness witness_over(size_t n, Value value, At at, bool integral)
{
    Witness w;
    long double s = 0, sq = 0, area = 0;
    w.minimum = w.maximum = value(0);
    for (size_t i = 0; i < n; ++i) {
        const long double a = value(i);
        w.minimum = std::min(w.minimum, a);
        w.maximum = std::max(w.maximum, a);
        s += a;
        sq += a * a;
        if (integral && i > 0)
            area += (at(i) - at(i - 1)) * (value(i - 1) + a) / 2;
    }
    const long double count = static_cast<long double>(n);
    w.sum = s;
    w.mean = s / count;
    w.rms = std::sqrt(sq / count);
    w.integral = area;
    long double d2 = 0, d3 = 0, d4 = 0, ad = 0;
    for (size_t i = 0; i < n; ++i) {
        const long double d = value(i) - w.mean;
        ad += std::fabs(d);
        d2 += d * d;
        d3 += d * d * d;
        d4 += d * d * d * d;
    }
    w.adev = ad / count;
    w.variance = d2 / (count - 1);
    w.sdev = std::sqrt(w.variance);
    w.skewness = d3 / (count * w.variance * w.sdev);
    w.kurtosis = d4 / (count * w.variance * w.variance) - 3;
    return w;
}

template <class Value>
Witness witness_of(const std::vector<Value> &v, const std::vector<Value> *x)
{
    return witness_over(
        v.size(), [&](size_t i) { return static_cast<long double>(v[i]); },
        [&](size_t i) { return x ? static_cast<long double>((*x)[i]) : 0.0L; }, x != nullptr);
}

// The witness's number as the table prints it; either neighbour when the
// number lies within a millionth of a digit of a rounding edge.
testing::AssertionResult printed_as(const std::string &got, long double want)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12.4e", static_cast<double>(want));
    if (got == buf)
        return testing::AssertionSuccess();
    for (long double nudge : {1 + 1e-10L, 1 - 1e-10L}) {
        char near[32];
        std::snprintf(near, sizeof near, "%12.4e", static_cast<double>(want * nudge));
        if (got == near)
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "printed " << got << ", the values give " << buf;
}

// Ten million rows of months in years (x = k/12 with 6 decimals, up to
// 833333.25) and a monthly flux of one decimal repeated every 72 years:
// every line of the file's table is that of the decimals as written,
// worked out in long double. A float holds such an x only to 1/16, a
// quarter of a month.
TEST_F(StatsFiles, TenMillionRowsGiveTheTableOfTheirDecimals)
{
    constexpr int kRows = 10000000, kCycle = 864;
    std::vector<std::string> fluxText(kCycle);
    std::vector<long double> flux(kCycle);
    char number[32];
    for (int m = 0; m < kCycle; ++m) {
        const double s = std::sin(3.141592653589793 * m / 132.0);
        std::snprintf(number, sizeof number, " %.1f\n", 70 + 110 * s * s + 7 * std::sin(m * 1.7));
        fluxText[m] = number;
        flux[m] = std::strtold(number, nullptr);
    }
    // Twelfths with 6 decimals, as text and as the decimal they write.
    std::vector<std::string> twelfthText(12);
    std::vector<long double> twelfth(12);
    for (int r = 0; r < 12; ++r) {
        std::snprintf(number, sizeof number, "%.6f", r / 12.0);
        twelfthText[r] = number + 1;   // ".083333"
        twelfth[r] = std::strtold(number, nullptr);
    }
    const std::string path = dir.file("flux.dat");
    {
        std::vector<char> text(static_cast<size_t>(kRows) * 20);
        char *p = text.data();
        for (int k = 0; k < kRows; ++k) {
            char digits[12];
            int n = 0;
            for (int q = k / 12; n == 0 || q > 0; q /= 10)
                digits[n++] = static_cast<char>('0' + q % 10);
            while (n > 0)
                *p++ = digits[--n];
            const std::string &t = twelfthText[k % 12], &f = fluxText[k % kCycle];
            std::memcpy(p, t.data(), t.size());
            p += t.size();
            std::memcpy(p, f.data(), f.size());
            p += f.size();
        }
        std::FILE *out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        const size_t size = static_cast<size_t>(p - text.data());
        ASSERT_EQ(std::fwrite(text.data(), 1, size, out), size);
        ASSERT_EQ(std::fclose(out), 0);
    }
    auto x = [&](size_t k) { return static_cast<long double>(k / 12) + twelfth[k % 12]; };
    auto y = [&](size_t k) { return flux[k % kCycle]; };
    const Witness wx = witness_over(kRows, x, x, false), wy = witness_over(kRows, y, x, true);

    int rows = kRows, columns = 2;
    testing::internal::CaptureStdout();
    const int result = ReadGraFilestats(&rows, &columns, 0, 1, 2, ARD_NO_UNDEF, path.c_str(), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 1) << out;
    const std::string table = Ard_last_stats_text();
    EXPECT_NE(table.find("Points         :  Col 1 10000000  Col 2 10000000 \n"), std::string::npos) << table;
    const struct {
        const char *label;
        long double Witness::*field;
    } lines[] = {
        {"Minimum        : ", &Witness::minimum},  {"Maximum        : ", &Witness::maximum},
        {"Sum            : ", &Witness::sum},      {"Mean           : ", &Witness::mean},
        {"RMS            : ", &Witness::rms},      {"Average  Dev.  : ", &Witness::adev},
        {"Variance       : ", &Witness::variance}, {"Standard Dev.  : ", &Witness::sdev},
        {"Skewness       : ", &Witness::skewness}, {"Kurtosis       : ", &Witness::kurtosis},
        {"Integral       : ", &Witness::integral},
    };
    for (const auto &l : lines) {
        SCOPED_TRACE(l.label);
        const size_t at = table.find(l.label);
        ASSERT_NE(at, std::string::npos) << table;
        const std::string numbers = table.substr(at + std::strlen(l.label), 26);
        // The X column's skewness is 0 up to rounding, and it has no integral.
        if (l.field == &Witness::skewness)
            EXPECT_LT(std::fabs(std::strtod(numbers.c_str(), nullptr)), 1e-6) << numbers;
        else if (l.field == &Witness::integral)
            EXPECT_EQ(numbers.substr(0, 12), "  0.0000e+00");
        else
            EXPECT_TRUE(printed_as(numbers.substr(0, 12), wx.*l.field)) << "X";
        EXPECT_TRUE(printed_as(numbers.substr(13, 12), wy.*l.field)) << "Y";
    }
}

// The moments of float values (the window's curves) summed in double:
// squares a float cannot hold, a large mean with small deviations, ten
// million points; each against the long double witness to 1e-10 (float
// squares are off by 1e-8).
TEST(Moments, SumsOfFloatValuesRunInDouble)
{
    const struct {
        const char *what;
        int n;
        float (*value)(int);
    } cases[] = {
        {"a square of 25 bits", 1000, [](int) { return 4097.0f; }},
        {"squares of 48 bits", 1000, [](int i) { return static_cast<float>(16777215 - i % 7); }},
        {"a large mean, small deviations", 100000, [](int i) { return 1.0e5f + static_cast<float>(i % 100) / 128; }},
        {"ten million points", 10000000, [](int i) { return static_cast<float>(i % 997) * 0.37f + 3; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> v(static_cast<size_t>(c.n)), x(v.size());
        for (int i = 0; i < c.n; ++i) {
            v[i] = c.value(i);
            x[i] = static_cast<float>(i);
        }
        const Witness w = witness_of(v, &x);
        const StatColumn s = Ard_column_stats(v.data(), c.n, x.data());
        const struct {
            const char *name;
            double got;
            long double want;
        } fields[] = {
            {"sum", s.sum, w.sum},           {"mean", s.mean, w.mean},         {"rms", s.rms, w.rms},
            {"adev", s.adev, w.adev},        {"variance", s.variance, w.variance},
            {"integral", s.integral, w.integral},
        };
        for (const auto &f : fields)
            EXPECT_NEAR(f.got, static_cast<double>(f.want), 1e-10 * std::fabs(static_cast<double>(f.want)) + 1e-300)
                << f.name;
    }
}

// Class counts and their per cents and running sums are worked out in
// double and stored once: a class of more than 2^24 values keeps its
// count, the running per cent ends at 100, ten million values in 1024
// classes give each class its count.
TEST(HistogramRule, CountsOfMillionsOfValuesAreExact)
{
    const struct {
        const char *what;
        int n;
        float (*value)(int);
        int cumulative, percent;
        float classsize;
    } cases[] = {
        {"twenty million values in one class", 20000000, [](int) { return 5.0f; }, 0, 0, 1},
        {"and their running sum", 20000000, [](int i) { return i < 3 ? 0.0f : 5.0f; }, 1, 0, 1},
        {"ten million values in 1024 classes, per cent", 10000000,
         [](int i) { return static_cast<float>(i * 7919LL % 1024); }, 0, 1, 1},
        {"the running per cent", 10000000, [](int i) { return static_cast<float>(i * 7919LL % 1024); }, 1, 1, 1},
        {"thirds", 3000000, [](int i) { return static_cast<float>(i % 3); }, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> v(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            v[i] = c.value(i);
        float mn = -1, mx = -1, cs = c.classsize;
        std::vector<float> centres, classes;
        const int k = computeHistogram(v.data(), c.n, &centres, &classes, &mn, &mx, &cs, 0, c.cumulative, c.percent);
        ASSERT_GE(k, 1);
        // The witness: integer counts of the class of each value.
        std::vector<long long> count(static_cast<size_t>(k), 0);
        for (float a : v)
            ++count[static_cast<size_t>(std::floor((a - mn) / cs))];
        long long run = 0;
        for (int i = 0; i < k; ++i) {
            run += count[i];
            const long double n = c.cumulative ? run : count[i];
            const long double want = c.percent ? n * 100 / c.n : n;
            EXPECT_EQ(classes[i], static_cast<float>(want)) << "class " << i;
        }
    }
}

struct Fill {
    int lines = 0, columns = 0, result = -1;
    float mn = 0, mx = 10, cs = 3;
    std::string out;
    Fill(const std::string &text, int ycol, int automatic, int cumulative, int percent, int cols = 0)
    {
        columns = cols;
        testing::internal::CaptureStdout();
        result = ReadGraFilefill(&lines, &columns, 0, ycol, ARD_NO_UNDEF, nullptr, text.c_str(), &mn, &mx, &cs,
                                 automatic, cumulative, percent, 1);
        out = testing::internal::GetCapturedStdout();
    }
};

TEST_F(StatsFiles, HistogramCurvesTitlesAndColours)
{
    xplot_xunits(0, "X");
    xplot_yunits(0, "Y");
    Fill f("1.0\n2.0\n2.0\n3.0\n7.0\n9.5\n", 0, 0, 0, 1);
    ASSERT_EQ(f.result, 1);
    ASSERT_EQ(curve_count(), 1);
    EXPECT_EQ(curve(0), (Points{{1.5f, 50}, {4.5f, 100.0f / 6}, {7.5f, 100.0f / 6}, {10.5f, 100.0f / 6}}));
    EXPECT_STREQ(GRAPH[0].xunits, "Class");
    EXPECT_STREQ(GRAPH[0].yunits, "%");
    EXPECT_EQ(GRAPH[0].hist_style[0], 1);
    EXPECT_EQ(f.lines, 6);

    // Three columns: three histograms in the first one's classes and the next colours.
    reset_read_state();
    xplot_yunits(0, "My counts");
    Fill three("1 2 3\n4 5 6\n7 8 9\n", 0, 1, 0, 0);
    ASSERT_EQ(curve_count(), 3);
    EXPECT_STREQ(GRAPH[0].yunits, "My counts");
    EXPECT_EQ(GRAPH[0].color[0], 0);
    EXPECT_EQ(GRAPH[0].color[2], 2);
    // The later columns go on with the first one's classes, with more
    // classes for their larger values (8 and 9 are counted).
    const CurveData &a = GRAPH[0].curves[0], &c = GRAPH[0].curves[2];
    EXPECT_EQ(a.X[0], c.X[0]);
    EXPECT_EQ(a.X[1] - a.X[0], c.X[1] - c.X[0]);
    EXPECT_EQ(c.X[c.held - 1], 9.0f);
    float total = 0;
    for (int i = 0; i < c.held; ++i)
        total += c.Y[i];
    EXPECT_EQ(total, 3);

    // Blocks: one histogram each, a block of a single row too.
    reset_read_state();
    Fill blocks("1.0\n2.0\nNEWCURVE\n5.0\nNEWCURVE\n3.0\n4.0\n", 1, 1, 0, 0);
    EXPECT_EQ(curve_count(), 3);
}

TEST_F(StatsFiles, DialogHistogramRecordsItsLineAndKeepsThePlotOnAWrongName)
{
    const std::string path = dir.file("h.txt");
    ardeno_test::write_file(path, "1\n2\n2\n3\n7\n9.5\n");
    Ard_readstack_clear(0);
    HistogramFields f;
    f.minimum = 0, f.maximum = 10, f.classsize = 3, f.automatic = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_compute_fillhisto(path.c_str(), path.c_str(), f), HistogramOutcome::Made);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(FILESTACK[0].curves, "Histogram File=\"" + path +
                                       "\" Ncolumns=1 Ycolumn=0 Nlines=6 LinesToSkip=0 Xmin=0 Xmax=12 ClassSize=3 "
                                       "Cumulative=No YperCent=No Style=Steps UndefValue=3.40282e+38\n");
    ASSERT_EQ(curve_count(), 1);

    // A wrong name is refused before the window is cleared.
    HistogramFields g = f;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_compute_fillhisto(dir.file("none").c_str(), "none", g), HistogramOutcome::NoFile);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("No file"), std::string::npos);
    EXPECT_EQ(curve_count(), 1);

    // A name the command language cannot hold: the histogram, no line, a message.
    const std::string odd = dir.file("a\"b.txt");
    ardeno_test::write_file(odd, "1\n2\n3\n");
    HistogramFields h;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_compute_fillhisto(odd.c_str(), odd.c_str(), h), HistogramOutcome::Made);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not recorded"), std::string::npos);
    EXPECT_EQ(FILESTACK[0].curves, "");
    EXPECT_EQ(curve_count(), 1);
}

}  // namespace
