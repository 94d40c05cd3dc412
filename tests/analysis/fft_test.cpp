// The FFT tool on window 0 without a display: the transform against a naive
// DFT, the resampling, the component table, Delete, Undo and Reduce with the
// real-spectrum pairing, the closed-form correlations against their
// definition, and the cases the tool must refuse.
#include <gtest/gtest.h>

#include "analysis/fft.h"
#include "analysis/fit_frame.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace {

// The tests share global state: the current window, the curves in GRAPH, the fit_curves entries
// and the fft results. SetUp therefore resets windows 0 and 1 before each test, and TearDown
// empties them again so that nothing leaks into the other tests of the program.
class FftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NODISPLAY = 1;
        // With COMPXFY at 1 a fit takes X as a function of Y, so a value left over from another
        // test would swap the roles of the axes.
        COMPXFY = 0;
        for (int w : {0, 1}) {
            Ard_set_current_window(w);
            clear_data(w);
            // -1 marks an entry without a fit curve; fit_count() relies on it.
            for (int16_t &f : fit_curves[w])
                f = -1;
            GRAPH[w].axis[AXIS_X].type = GRAPH[w].axis[AXIS_Y].type = AXIS_LINEAR;
        }
        // The loop leaves window 1 current, while curve() writes to whichever window is current.
        Ard_set_current_window(0);
        Ard_fft_clear();
    }
    void TearDown() override
    {
        // A test may end with window 1 current, so go back to 0 before clearing.
        Ard_set_current_window(0);
        Ard_fft_clear();
        clear_data(0);
        clear_data(1);
    }
    // Fills a slot of the current window, not always of window 0. Only the length of x is passed
    // on, so y must have at least as many values.
    static void curve(int slot, std::vector<float> x, std::vector<float> y)
    {
        fill_data(windownum, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
    }
    static void limits(float x0, float x1, float y0, float y1)
    {
        GRWIN->xmin = x0;
        GRWIN->xmax = x1;
        GRWIN->ymin = y0;
        GRWIN->ymax = y1;
    }
    // The seven-point curve whose table is known.
    static void known_curve()
    {
        curve(0, {0, 1, 2, 3, 4, 5, 7}, {0, 1, 3, 2, 0, -1, 1});
        limits(0, 7, -2, 4);
    }
    // Table text after the fixed preamble.
    static std::string body()
    {
        // The match includes the newline, so the result starts with "\n". Without any curve in the
        // table the result is empty.
        const std::string &t = Ard_fft_text();
        const size_t at = t.find("\nCurve no.");
        return at == std::string::npos ? std::string() : t.substr(at);
    }
    // Counts in window 0 whichever window is current. Each transformed curve adds two entries: its
    // spectrum, then the curve rebuilt from it.
    static int fit_count()
    {
        int n = 0;
        for (int16_t f : fit_curves[0])
            n += f != -1;
        return n;
    }
};

// Direct O(n^2) sum over interleaved data (real part at 2j, imaginary at 2j + 1), with the sign in
// the exponent and no scaling, as a reference for Ardeno_dfour1.
std::vector<std::complex<double>> naive_dft(const std::vector<double> &data, int n, int sign)
{
    std::vector<std::complex<double>> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::complex<double> s = 0;
        for (int j = 0; j < n; ++j) {
            // Reducing j * k modulo n keeps the angle within one turn, so it loses no precision at
            // large indices. For n = 4096 and j = k = 4095 the product 16769025 leaves 1, not an
            // angle of almost 4094 turns.
            const double a = sign * 2 * M_PI * static_cast<double>((static_cast<long long>(j) * k) % n) / n;
            s += std::complex<double>(data[2 * j], data[2 * j + 1]) * std::polar(1.0, a);
        }
        out[k] = s;
    }
    return out;
}

TEST(FftTransform, MatchesNaiveDftAndInverseGivesNTimesTheInput)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 2; n <= 4096; n *= 2) {
        std::vector<double> data(2 * static_cast<size_t>(n));
        for (double &v : data)
            v = u(gen);
        // The transform overwrites its argument, so the input is kept for both comparisons.
        const std::vector<double> input = data;
        Ardeno_dfour1(data.data(), static_cast<unsigned long>(n), 1);
        const auto ref = naive_dft(input, n, +1);
        double err = 0, norm = 0;
        for (int k = 0; k < n; ++k) {
            err += std::norm(std::complex<double>(data[2 * k], data[2 * k + 1]) - ref[k]);
            norm += std::norm(ref[k]);
        }
        EXPECT_LT(std::sqrt(err / norm), 1e-12) << n;
        Ardeno_dfour1(data.data(), static_cast<unsigned long>(n), -1);
        // Neither direction divides by n, so forward and back give n times the input; the error is
        // measured relative to that.
        double back = 0, in = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            back += (data[i] - n * input[i]) * (data[i] - n * input[i]);
            in += n * input[i] * n * input[i];
        }
        EXPECT_LT(std::sqrt(back / in), 1e-12) << n;
    }
}

TEST(FftTransform, CosineOfFrequencyThreeGivesTwoComponents)
{
    const int n = 64;
    std::vector<double> data(2 * n);
    for (int j = 0; j < n; ++j)
        data[2 * j] = std::cos(2 * M_PI * 3 * j / n);
    Ardeno_dfour1(data.data(), n, 1);
    for (int k = 0; k < n; ++k) {
        const double m = std::hypot(data[2 * k], data[2 * k + 1]);
        // A real cosine splits equally between frequency 3 and its mirror 64 - 3 = 61, each with
        // modulus 64 / 2 = 32.
        if (k == 3 || k == 61)
            EXPECT_NEAR(m, 32, 1e-12) << k;
        else
            EXPECT_LT(m, 1e-12) << k;
    }
}

TEST(FftResample, SampleCountIsThePowerOfTwoAboveThePoints)
{
    const struct {
        int points, samples;
    } cases[] = {{1, 2}, {3, 4}, {4, 8}, {7, 8}, {1024, 2048}};
    // The count lies strictly above the number of points: 4 points give 8 samples, not 4, and a
    // single point gives 2.
    for (const auto &c : cases) {
        std::vector<float> x(static_cast<size_t>(c.points)), y(x.size());
        for (int i = 0; i < c.points; ++i) {
            x[i] = static_cast<float>(c.points - i);   // unsorted on purpose
            y[i] = static_cast<float>(i % 5);
        }
        std::vector<double> v;
        float x0 = 0, dx = 0;
        EXPECT_EQ(Ard_fft_resample(x.data(), y.data(), c.points, &v, &x0, &dx), c.samples) << c.points;
        EXPECT_EQ(v.size(), static_cast<size_t>(c.samples));
    }
    std::vector<double> v;
    float x0, dx;
    EXPECT_EQ(Ard_fft_resample(nullptr, nullptr, 0, &v, &x0, &dx), 0);
}

TEST(FftResample, KnownCurveAndNearestEndValue)
{
    const std::vector<float> x{0, 1, 2, 3, 4, 5, 7}, y{0, 1, 3, 2, 0, -1, 1};
    std::vector<double> v;
    float x0, dx;
    ASSERT_EQ(Ard_fft_resample(x.data(), y.data(), 7, &v, &x0, &dx), 8);
    // Eight samples over 0..7 have step 1. Sample 6 falls between the points (5, -1) and (7, 1)
    // and is interpolated to 0; the others hit a point exactly.
    EXPECT_EQ(v, (std::vector<double>{0, 1, 3, 2, 0, -1, 0, 1}));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(dx, 1);
    // One point: every sample lies in no interval and takes its value.
    const float px = 5, py = 2.5f;
    ASSERT_EQ(Ard_fft_resample(&px, &py, 1, &v, &x0, &dx), 2);
    EXPECT_EQ(v, (std::vector<double>{2.5, 2.5}));
}

TEST_F(FftTest, TwoPointCurvesAreIgnoredAndAPointWithOnlyXMissingIsKept)
{
    curve(0, {0, 1}, {1, 2});
    // The lower limit lies below -8421, so the interval itself does not exclude that abscissa in
    // curve 1.
    limits(-10000, 10, -10, 10);
    EXPECT_FALSE(Ard_fft_apply());
    EXPECT_EQ(fit_count(), 0);
    curve(1, {-8421, 1, 2}, {1, 2, 3});
    ASSERT_TRUE(Ard_fft_apply());
    // Three points give 4 samples. Had the point at -8421 been dropped, two would remain and the
    // curve would be ignored like curve 0.
    EXPECT_EQ(fft.n[1], 4);
    EXPECT_EQ(fft.x0[1], -8421);
    EXPECT_EQ(fft.spectrum[0], nullptr);
    EXPECT_EQ(fit_count(), 2);
}

TEST_F(FftTest, KnownCurveTableDeleteUndoAndReduce)
{
    known_curve();
    ASSERT_TRUE(Ard_fft_apply());
    const std::string heading = "\nCurve no. 1  Global correlation: 1.0000000\n"
                                "Comp.  Corr.     Module       Phase      Real      Imaginary\n";
    // The first column is the index into the interleaved spectrum, twice the component number.
    // Component 4 (entry 8) is missing because its value is 0: -1 + 3 - 2 + 1 - 1. Entries 10, 12
    // and 14 are the conjugates of 6, 4 and 2 and show no correlation of their own.
    const std::string full = "   0:                 6.000   0.0000   6.0000e+00   0.0000e+00\n"
                             "   2:  0.64727        5.170   1.4336   7.0711e-01   5.1213e+00\n"
                             "   4:  0.78019        4.243  -2.3562  -3.0000e+00  -3.0000e+00\n"
                             "   6:  0.98608        1.128  -2.2484  -7.0711e-01  -8.7868e-01\n"
                             "  10:                 1.128   2.2484  -7.0711e-01   8.7868e-01\n"
                             "  12:                 4.243   2.3562  -3.0000e+00   3.0000e+00\n"
                             "  14:                 5.170  -1.4336   7.0711e-01  -5.1213e+00\n";
    EXPECT_EQ(body(), heading + full);

    // The spectrum curve: component 0 (the largest) reaches half the plot height.
    const int spec = fit_curves[0][0];
    const CurveData &s = GRAPH[0].curves[spec];
    // Two points for each of the 7 non-zero components: a bar from the lower plot edge to its top.
    ASSERT_EQ(s.held, 14);
    EXPECT_EQ(s.X[0], 0);
    EXPECT_EQ(s.Y[0], -2);
    EXPECT_FLOAT_EQ(s.Y[1], -2 + 3.0f);
    // The rebuilt curve is the resampled function.
    const CurveData &r = GRAPH[0].curves[fit_curves[0][1]];
    ASSERT_EQ(r.held, 8);
    EXPECT_NEAR(r.Y[2], 3, 1e-6);

    // Expected table rows after a deletion: drops the rows of full whose leading index is listed
    // in gone.
    auto without = [&](std::initializer_list<int> gone) {
        std::string out;
        size_t at = 0;
        while (at < full.size()) {
            const size_t e = full.find('\n', at) + 1;
            const std::string line = full.substr(at, e - at);
            bool drop = false;
            for (int g : gone)
                drop = drop || std::stoi(line.substr(0, 4)) == g;
            if (!drop)
                out += line;
            at = e;
        }
        return out;
    };
    // Deleting entry 2 also removes its mirror 16 - 2 = 14, which keeps the rebuilt curve real.
    // The global correlation falls to 0.64727, the figure listed beside entry 2: a row shows the
    // correlation that remains without its pair.
    Ard_fft_delete(-1, 2);
    EXPECT_EQ(body(), "\nCurve no. 1  Global correlation: 0.6472698\n" + heading.substr(heading.find("Comp.")) +
                          without({2, 14}));
    Ard_fft_undo(-1, 0);
    EXPECT_EQ(body(), heading + full);
    Ard_fft_delete(1, 0);
    EXPECT_NE(body().find(without({0})), std::string::npos);
    Ard_fft_undo(1, 0);
    // Reduce removes pairs whose loss hardly matters, those with a correlation above the bound.
    // Only entry 6 (0.98608) exceeds 0.9, and 10 goes with it; component 0 has no correlation and
    // stays.
    Ard_fft_reduce(0.9);
    EXPECT_NE(body().find(without({6, 10})), std::string::npos);
    // Odd entries, out-of-range curves and entries beyond the spectrum change nothing.
    const std::string before = body();
    Ard_fft_delete(-1, 3);
    Ard_fft_delete(513, 2);
    // With 8 samples the entries run from 0 to 15, so 16 is the first one outside.
    Ard_fft_delete(-1, 16);
    EXPECT_EQ(body(), before);
}

TEST_F(FftTest, ClosedFormCorrelationsMatchTheirDefinition)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(-5, 5);
    for (int points : {3, 7, 12, 30}) {
        std::vector<float> x(static_cast<size_t>(points)), y(x.size());
        for (int i = 0; i < points; ++i) {
            // The shift stays within 0.25 either way, so the abscissae remain distinct and
            // ascending.
            x[i] = static_cast<float>(i) + 0.25f * u(gen) / 5;
            y[i] = u(gen);
        }
        clear_data(0);
        curve(0, x, y);
        limits(-1, 100, -10, 10);
        ASSERT_TRUE(Ard_fft_apply());
        const int n = fft.n[0];
        // Component 0 and the middle one, n / 2, are left out because neither has a separate
        // mirror.
        for (int k = 1; 2 * k < n; ++k) {
            std::vector<double> s(fft.spectrum[0], fft.spectrum[0] + 2 * n);
            // Both halves of the pair must go; with only one zeroed the inverse would no longer be
            // real, and taking its real part would hide that.
            s[2 * k] = s[2 * k + 1] = s[2 * (n - k)] = s[2 * (n - k) + 1] = 0;
            Ardeno_dfour1(s.data(), static_cast<unsigned long>(n), -1);
            std::vector<float> b(static_cast<size_t>(n));
            for (int m = 0; m < n; ++m)
                b[m] = static_cast<float>(s[2 * m] / n);
            EXPECT_NEAR(fft.corr[0][k], Plot_fftcompcor(b.data(), n, 0), 1e-6) << points << " " << k;
        }
    }
}

TEST_F(FftTest, ConstantFunctionHasCorrelationsZeroAndBarsOfHeightZero)
{
    curve(0, {0, 1, 2, 3}, {2, 2, 2, 2});
    limits(0, 3, 0, 4);
    // A constant has no variance, so the usual quotient for a correlation would be 0 / 0; the tool
    // has to give exactly 0 instead.
    ASSERT_TRUE(Ard_fft_apply());
    for (int k = 0; k < fft.n[0]; ++k)
        EXPECT_EQ(fft.corr[0][k], 0) << k;
    const CurveData &s = GRAPH[0].curves[fit_curves[0][0]];
    ASSERT_EQ(s.held, 2);   // only component 0 is non-zero
    EXPECT_EQ(s.Y[0], s.Y[1]);
    Ard_fft_reduce(-1);     // nothing compares above: nothing removed
    EXPECT_NE(Ard_fft_text().find("   0:"), std::string::npos);
}

TEST_F(FftTest, EditsTouchNothingOnceTheCurvesAreGoneOrAnotherWindowIsCurrent)
{
    known_curve();
    ASSERT_TRUE(Ard_fft_apply());
    // A copy, so that later edits to the tool's text cannot change the value compared against.
    const std::string table = Ard_fft_text();
    // Another window is current: its slots are left alone.
    Ard_set_current_window(1);
    curve(0, {0, 1, 2}, {5, 6, 7});
    Ard_fft_delete(-1, 2);
    Ard_fft_reduce(-1);
    Plot_fftinvers();
    EXPECT_EQ(Ard_fft_text(), table);
    EXPECT_EQ(get_plotwin_no(1), 1);
    EXPECT_EQ(GRAPH[1].curves[0].Y[0], 5);
    // Back on window 0, but another tool cleared the fit curves.
    Ard_set_current_window(0);
    // This removes the spectrum and rebuilt curves but leaves the table, so the edits below find a
    // result without curves to redraw.
    Plot_clearfits();
    Ard_fft_delete(-1, 2);
    Plot_fftrebuildgraph();
    EXPECT_EQ(Ard_fft_text(), table);
    EXPECT_EQ(get_plotwin_no(0), 1);
}

TEST_F(FftTest, NoRoomForTheCurvesIsReportedAndMakesNone)
{
    // 511 curves leave one free slot: one curve needs two.
    for (int c = 0; c < ARD_MAXCURVES - 1; ++c)
        curve(c, {0, 1, 2}, {0, 1, static_cast<float>(c)});
    limits(0, 2, 0, 600);
    // The message is expected on standard output, and capturing must start before the call that
    // prints it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Ard_fft_apply());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("No more plot stack space"), std::string::npos);
    EXPECT_EQ(fit_count(), 0);
    // A refused run must keep no spectrum either, or later edits would work on a result that has
    // no curves.
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        EXPECT_EQ(fft.spectrum[s], nullptr);
}

TEST_F(FftTest, TableStopsBeforeItsBuffer)
{
    std::vector<float> x(3000), y(3000);
    for (int i = 0; i < 3000; ++i) {
        x[i] = static_cast<float>(i);
        // The values step by 41 modulo 101 (0, 41, 82, 22, ...), a jagged function meant to give
        // many non-zero components. Each curve has 4096 samples, so three of them produce more
        // rows than the text can hold.
        y[i] = static_cast<float>((i * 7919) % 101);
    }
    for (int c = 0; c < 3; ++c)
        curve(c, x, y);
    limits(0, 3000, 0, 101);
    ASSERT_TRUE(Ard_fft_apply());
    EXPECT_LT(Ard_fft_text().size(), static_cast<size_t>(kFftTextSize));
    // Passing this mark shows that the table really was cut short by the limit and did not merely
    // fit.
    EXPECT_GT(Ard_fft_text().size(), static_cast<size_t>(kFftTextFull));
}

}  // namespace
