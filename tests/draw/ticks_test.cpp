// Tick steps, the tick iterator and tick labels.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draw/ticks.h"

namespace {

constexpr int kLinear = 0, kLog = 1, kTime = 3, kDegree = 4;

// The caller's loop: a value is used while value - high < high * 0.00001.
std::vector<float> run(float first, double high, int limit = 200)
{
    std::vector<float> v;
    // The tolerance grows with high, so for high = 10 a last tick up to just under 10.0001 still
    // counts. With high = 0 it vanishes and a tick at 0 is left out. The limit ends the loop if
    // the iterator fails to advance.
    for (float x = first; x - high < high * 0.00001 && limit-- > 0; x = stepGrid()) v.push_back(x);
    return v;
}

std::vector<float> ticks(double low, double high, double step, int type, double origin = -1)
{
    return run(initGrid(low, step, type, origin), high);
}

// Labels as they read once the control codes are shown as markup again.
std::string readable(const char *coded)
{
    std::string s;
    // Codes 1, 2 and 3 open a group and 6 closes it, so the bytes 1 2 \2 o \6 read as 12^{o}.
    for (const char *p = coded; *p; ++p) {
        if (*p == 2) s += "^{";
        else if (*p == 3) s += "_{";
        else if (*p == 1) s += "${";
        else if (*p == 6) s += "}";
        else s += *p;
    }
    return s;
}

std::vector<std::string> labels(double low, double high, double step, int type, int labelStep, double origin = -1)
{
    // This call has to come before run(), because it sets the position from which stepGrid
    // continues.
    float first = initGridLbl(low, step, type, origin, labelStep);
    std::vector<float> values = run(first, high);
    int exponent = 0, digits = 0;
    // The size is worked out for the distance between labels, not between ticks, and an axis
    // without values is skipped because values[0] would not exist.
    if (!values.empty()) define_labelsize(step * labelStep, values[0], high, &exponent, type, &digits);
    std::vector<std::string> out;
    for (float v : values) {
        char buf[kLabelOut];
        WriteValue(buf, v, exponent, type, digits, "");
        out.push_back(readable(buf));
    }
    return out;
}

void expect_values(const std::vector<float> &got, const std::vector<double> &want, const char *what)
{
    // The assertion ends only this helper, which keeps the loop from reading past the shorter
    // vector. The calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " #" << i;
}

TEST(RoundUp, NiceNumbers)
{
    struct Case {
        double x;
        float want;
    };
    // The expected result is the next 1, 2 or 5 times a power of ten, and a value already of that
    // form stays. The sign is set aside and put back, so -3 gives -5, and 0 stays 0.
    const Case cases[] = {{3, 5}, {5, 5}, {0.7, 1}, {120, 200}, {-3, -5}, {0, 0}, {1, 1}, {2, 2}, {1.5, 2}, {0.03, 0.05}};
    for (const Case &c : cases) EXPECT_NEAR(RoundUp(c.x), c.want, 1e-6) << c.x;
}

TEST(RoundUpTime, TimeSteps)
{
    struct Case {
        double x;
        float want;
    };
    // Below 1 the steps are round numbers of minutes: 0.1 is 6 minutes and goes up to 10, which is
    // 1/6, and 0.05 is 3 minutes and goes up to 5, which is 1/12. The cases 100, 200 and 300 go up
    // to multiples of 90, while 400 is back at 500.
    const Case cases[] = {{0.2, 0.25}, {5, 5},     {45, 60},      {400, 500},        {0.8, 1},   {0.6, 0.75},
                          {0.4, 0.5},  {0.3, 1.0f / 3}, {0.1, 1.0f / 6}, {0.05, 1.0f / 12}, {0.01, 1.0f / 60},
                          {1, 1},      {10, 10},   {20, 30},      {100, 180},        {200, 270}, {300, 360}};
    for (const Case &c : cases) EXPECT_NEAR(RoundUpTime(c.x), c.want, 1e-6) << c.x;
}

TEST(SetIncr, AutomaticSteps)
{
    struct Case {
        int type;
        double low, high;
        float step;
    };
    // The linear cases come out at a tenth of the range, so -1..1 gives 0.2. The range 2..2 has no
    // width and must still give a step above zero.
    const Case cases[] = {
        {kLinear, 0, 10, 1},       {kLinear, 0, 100, 10},   {kLinear, 0, 50000, 5000},
        {kLinear, 0, 5000, 500},   {kLinear, 2, 2, 0.2f},   {kLinear, -1, 1, 0.2f},
        {kLinear, 0, 0.001f, 0.0001f}, {kLog, 0, 3, 0.1f},  {kTime, 0, 24, 2},
        {kTime, 0, 0.5, 1.0f / 12},
    };
    for (const Case &c : cases) {
        float step = 0;
        // Both variables are passed by address and changed by set_incr, so each case starts them
        // afresh. A label step of -1 asks for an automatic one, as the user step 0 does for the
        // tick step.
        int labelStep = -1;
        set_incr(c.type, c.low, c.high, 0, &step, &labelStep);
        EXPECT_NEAR(step, c.step, c.step * 1e-5) << c.low << ".." << c.high;
    }
}

TEST(SetIncr, UserStepAndLabelStep)
{
    float step = 0;
    int labelStep = -1;
    set_incr(kLinear, 0, 10, 2.5, &step, &labelStep);
    EXPECT_FLOAT_EQ(step, 2.5f);
    // The chosen step is also left in the global gridStep, not only in the caller's variable.
    EXPECT_FLOAT_EQ(gridStep, 2.5f);
    EXPECT_EQ(labelStep, 1);  // 4 intervals: one label a tick

    // The call before stored 1 here, so -1 must be set again to ask for an automatic label step.
    labelStep = -1;
    set_incr(kLinear, 0, 10000, 1, &step, &labelStep);  // 10000 intervals: ignored
    EXPECT_FLOAT_EQ(step, 1000.0f);

    labelStep = 1;
    set_incr(kLinear, 0, 1000, 1, &step, &labelStep);  // 1000 ticks, too many labels
    EXPECT_FLOAT_EQ(step, 100.0f);
    labelStep = 1;
    set_incr(kLinear, 0, 100, 0.1, &step, &labelStep);
    EXPECT_FLOAT_EQ(step, 0.1f);
    EXPECT_EQ(labelStep, 100);  // 1000 labels would be too many: one every 100 ticks

    // A label step of 0 is kept as it is, unlike -1, which a linear axis replaces.
    labelStep = 0;
    set_incr(kLinear, 0, 10, 0, &step, &labelStep);
    EXPECT_EQ(labelStep, 0);

    labelStep = -1;
    set_incr(kTime, 0, 2, 0.3, &step, &labelStep);  // 30 minutes, packed
    EXPECT_FLOAT_EQ(step, 0.5f);

    // On a logarithmic axis the -1 comes back unchanged, so a caller cannot count on a positive
    // label step after the call.
    labelStep = -1;
    set_incr(kLog, 0, 3, 2, &step, &labelStep);
    EXPECT_FLOAT_EQ(step, 2.0f);
    EXPECT_EQ(labelStep, -1);
}

TEST(TickIterator, LinearAxes)
{
    expect_values(ticks(0, 10, 1, kLinear), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "0..10");
    // Ticks lie at the origin plus whole steps, and the next one, 3.25, is beyond the high end.
    expect_values(ticks(0, 3, 1, kLinear, 0.25), {0.25, 1.25, 2.25}, "origin 0.25");
    expect_values(ticks(0.5, 3, 1, kLinear), {1, 2, 3}, "from 0.5");
    // The origin lies inside the range, so ticks are also placed below it: 0.5 - 2 x 1 = -1.5 is
    // the lowest that is not under -2.
    expect_values(ticks(-2, 2, 1, kLinear, 0.5), {-1.5, -0.5, 0.5, 1.5}, "negative origin");
    // The tick at 1 is 0.00005 below the low end and is still kept, so a limit slightly off a tick
    // does not lose it.
    expect_values(ticks(1.00005, 3, 1, kLinear, 0), {1, 2, 3}, "origin just below low");
    // Time axis: the origin is packed D.MMSS (0.30 = half an hour).
    expect_values(ticks(0, 3, 1, kTime, 0.30), {0.5, 1.5, 2.5}, "time origin");
}

TEST(TickIterator, LogarithmicAxes)
{
    const double l2 = std::log10(2.0), l5 = std::log10(5.0), l9 = std::log10(9.0);
    // Tick values on a logarithmic axis are exponents. Two decades give 0 and then nine ticks
    // each, at 2 to 9 and the next power of ten, so 1 + 2 x 9 = 19.
    std::vector<float> t = ticks(0, 2, 0.1, kLog);
    ASSERT_EQ(t.size(), 19u);
    EXPECT_NEAR(t[1], l2, 1e-6);
    EXPECT_NEAR(t[8], l9, 1e-6);
    EXPECT_NEAR(t[9], 1, 1e-6);
    EXPECT_NEAR(t[18], 2, 1e-6);

    expect_values(ticks(0, 3, 1, kLog), {0, 1, 2, 3}, "step 1");
    // A step of 0.3 gives as many ticks as 0.1, whereas 0.05 in the next check leaves only the
    // whole decades.
    EXPECT_EQ(ticks(0, 2, 0.3, kLog).size(), 19u);
    expect_values(ticks(0, 3, 0.05, kLog), {0, 1, 2, 3}, "step 0.05");
    expect_values(ticks(0, 6, 2, kLog), {0, 2, 4, 6}, "step 2");
    // Starting inside a decade: the first tick is the first sub-step above low.
    std::vector<float> mid = ticks(0.35, 1, 0.1, kLog);
    // 10 to the power 0.35 is about 2.24, so the first whole multiple above it is 3.
    EXPECT_NEAR(mid[0], std::log10(3.0), 1e-6);
    EXPECT_NEAR(mid.back(), 1, 1e-6);
    // Very fine steps: tenths between the units, the units themselves included.
    std::vector<float> fine = ticks(0, 1, 0.01, kLog);
    // Index k stands for log10(1 + k / 10), so index 10 is 2 and index 20 is 3. The decade takes
    // 91 ticks, which stays under the limit of 200 in run().
    EXPECT_NEAR(fine[10], l2, 1e-6);
    EXPECT_NEAR(fine[20], std::log10(3.0), 1e-6);
    EXPECT_NEAR(fine[30], std::log10(4.0), 1e-6);
    EXPECT_NEAR(fine.back(), 1, 1e-6);
    (void)l5;
}

TEST(TickLabels, LinearLabels)
{
    float step = 0;
    int labelStep = -1;
    set_incr(kLinear, 0, 10, 0, &step, &labelStep);
    std::vector<std::string> l = labels(0, 10, step, kLinear, labelStep);
    // There are eleven ticks but ten labels, because the low end itself gets none.
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l.front(), "1.00");
    EXPECT_EQ(l.back(), "10.00");

    labelStep = -1;
    set_incr(kLinear, 0, 50000, 0, &step, &labelStep);
    int exponent = 0, digits = 0;
    define_labelsize(step * labelStep, 5000, 50000, &exponent, kLinear, &digits);
    // The step of 5000 reaches 1000, so labels are written in thousands and 5000 reads as 5.00.
    EXPECT_EQ(exponent, 3);
    l = labels(0, 50000, step, kLinear, labelStep);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l.front(), "5.00");
    EXPECT_EQ(l.back(), "50.00");

    labelStep = -1;
    set_incr(kLinear, 0, 5000, 0, &step, &labelStep);
    // A step of 500 stays below 1000, so the labels keep their full values even where they pass
    // 1000.
    EXPECT_FLOAT_EQ(step, 500.0f);
    l = labels(0, 5000, step, kLinear, labelStep);
    EXPECT_EQ(l.front(), "500.00");
    EXPECT_EQ(l[1], "1000.00");

    // Fine steps need more decimals.
    l = labels(0, 0.05, 0.005, kLinear, 1);
    // Two decimals could not show the 5 of 0.005, so a third is used for all labels of the axis.
    EXPECT_EQ(l.front(), "0.005");
    EXPECT_EQ(l[1], "0.010");
}

TEST(TickLabels, ExponentsOfSteps)
{
    struct Case {
        double step;
        int exponent;
    };
    // Exponents move in threes. Steps from 0.001 up to just below 1000 need none, 5e-6 is 0.005
    // with exponent -3, and 1e-7 would be too small there and gets -6.
    const Case cases[] = {{0.001, 0}, {1, 0}, {999, 0}, {1000, 3}, {5000, 3}, {1e6, 6}, {1e-4, -3}, {5e-6, -3}, {1e-7, -6}};
    for (const Case &c : cases) {
        // The start value 99 matches no expected exponent, so an output that was not written shows
        // up.
        int exponent = 99, digits = 0;
        define_labelsize(c.step, 0, c.step * 3, &exponent, kLinear, &digits);
        EXPECT_EQ(exponent, c.exponent) << c.step;
    }
    int exponent = 99, digits = 42;
    define_labelsize(0.1, 0, 1, &exponent, kLog, &digits);
    EXPECT_EQ(exponent, 0);
    // On a logarithmic axis only the exponent is set, and the caller's number of decimals stays as
    // it was.
    EXPECT_EQ(digits, 42);
    define_labelsize(1, 5, 5, &exponent, kLinear, &digits);
    EXPECT_EQ(digits, 2);
    // A step lost in single precision ends the search.
    define_labelsize(10, 1e9, 1e9 + 100, &exponent, kLinear, &digits);
    EXPECT_LE(digits, 5);
}

TEST(TickLabels, LogarithmicLabels)
{
    // With a label step of 2 only the sub-steps 3 and 5 and the powers of ten are labelled. A
    // sub-step shows its leading digit alone, so 3 and 30 both read as 3.
    std::vector<std::string> l = labels(0, 3, 0.1, kLog, 2);
    const std::vector<std::string> want = {"3", "5", "10^{1}", "3", "5", "10^{2}", "3", "5", "10^{3}"};
    EXPECT_EQ(l, want);

    char buf[kLabelOut];
    WriteValue(buf, 2.0, 0, kLog, 0, "");
    EXPECT_EQ(readable(buf), "10^{2}");
    // A null format gives the default label, just as an empty one does.
    WriteValue(buf, -1.0, 0, kLog, 0, nullptr);
    EXPECT_EQ(readable(buf), "10^{-1}");
    // A label step of 9 leaves only the powers of ten.
    EXPECT_EQ(labels(0, 2, 1, kLog, 9), (std::vector<std::string>{"10^{1}", "10^{2}"}));
}

TEST(TickLabels, TimeAndDegreeLabels)
{
    struct Case {
        int type;
        double value;
        const char *label;
    };
    // The fraction is split by sixties: 0.5125 x 60 = 30.75 minutes, and 0.75 x 60 = 45 seconds.
    // Seconds are written only when they are not 0, and a one-digit whole part is padded with a
    // space.
    const Case cases[] = {
        {kTime, 12.5, "12:30"},           {kTime, 12.5125, "12:30:45"},       {kTime, 5.25, " 5:15"},
        {kDegree, 12.5, "12^{o}30'"},      {kDegree, 12.5125, "12^{o}30'45"},  {kTime, -1.5, "-1:30"},
    };
    for (const Case &c : cases) {
        char buf[kLabelOut];
        WriteValue(buf, c.value, 0, c.type, 2, "");
        EXPECT_EQ(readable(buf), c.label) << c.value;
    }
}

// A value between -1 and 0 has a whole part of 0, which alone carries no
// sign: the label must still read as negative, in every time and degree
// format, on the default and the user's format alike.
TEST(TickLabels, ValuesBelowZeroKeepTheirSign)
{
    struct Case {
        int type;
        double value;
        const char *format, *label;
    };
    // The case of 59 minutes 59 seconds checks that rounding does not carry into the next unit.
    // User formats receive the packed value, so -0.5 prints as -0.30.
    const Case cases[] = {
        {kTime, -0.5, "", "-0:30"},
        {kTime, -0.25, "", "-0:15"},
        {kTime, -4.0 / 3600, "", "-0:00:04"},
        {kTime, -(59.0 + 59.0 / 60) / 60, "", "-0:59:59"},
        {kTime, -1.5, "", "-1:30"},
        {kTime, -12.5125, "", "-12:30:45"},
        {kTime, 0.5, "", " 0:30"},
        {kTime, 0, "", " 0:00"},
        {kTime, -1e-9, "", " 0:00"},  // rounding noise around 0 is 0, unsigned
        {kDegree, -0.5, "", "-0^{o}30'"},
        {kDegree, -0.0125, "", "-0^{o}00'45"},
        {kDegree, -2.75, "", "-2^{o}45'"},
        {kDegree, 0.5, "", " 0^{o}30'"},
        {kTime, -0.5, "%.2f", "-0.30"},
        {kDegree, -0.5, "%+.2f", "-0.30"},
        {kTime, -4.0 / 3600, "%.4f h", "-0.0004 h"},
    };
    for (const Case &c : cases) {
        char buf[kLabelOut];
        WriteValue(buf, c.value, 0, c.type, 2, c.format);
        EXPECT_EQ(readable(buf), c.label) << c.type << " " << c.value << " '" << c.format << "'";
    }
    // An axis across 0, labelled every half hour and every half degree (the
    // iterator starts one step above the low end).
    EXPECT_EQ(labels(-2, 2, 0.5, kTime, 1), (std::vector<std::string>{"-1:30", "-1:00", "-0:30", " 0:00",
                                                                      " 0:30", " 1:00", " 1:30", " 2:00"}));
    EXPECT_EQ(labels(-1, 1, 0.5, kDegree, 1),
              (std::vector<std::string>{"-0^{o}30'", " 0^{o}00'", " 0^{o}30'", " 1^{o}00'"}));
}

TEST(TickLabels, UserFormats)
{
    struct Case {
        int type;
        double value;
        const char *format, *label;
    };
    // A logarithmic value is raised to its power of ten before it is formatted, so 2 prints as
    // 100. The rejected formats fall back to the two decimals passed as digits.
    const Case cases[] = {
        {kLinear, 2.5, "%6.2f", "  2.50"},
        {kLinear, 2500, "%g m", "2500 m"},     // unscaled by the exponent
        {kLinear, 7.9, "%d", "7"},             // integer conversions take an int
        {kLog, 2, "%g", "100"},
        {kTime, 12.5, "%.2f h", "12.30 h"},     // packed D.MMSS
        {kLinear, 2.5, "%s", "2.50"},           // invalid: the engine's own rule
        {kLinear, 2.5, "%n%d", "2.50"},
    };
    for (const Case &c : cases) {
        char buf[kLabelOut];
        WriteValue(buf, c.value, 0, c.type, 2, c.format);
        EXPECT_EQ(readable(buf), c.label) << c.format;
    }
}

TEST(Sexagesimal, PackAndUnpack)
{
    float v = 10.3f;
    // The conversion works in place: 10.3 means 10 degrees 30 minutes and becomes 10.5. Calling it
    // again would treat 10.5 as packed.
    plot_axis_dec(&v);
    EXPECT_NEAR(v, 10.5f, 1e-5);

    v = 10.5f;
    int whole, minutes, seconds;
    // This is the reverse step. It fills the three parts and also overwrites v with the packed
    // form.
    plot_axis_deg(&v, &whole, &minutes, &seconds);
    EXPECT_EQ(whole, 10);
    EXPECT_EQ(minutes, 30);
    EXPECT_EQ(seconds, 0);
    EXPECT_NEAR(v, 10.3f, 1e-5);

    v = -12.5125f;
    plot_axis_deg(&v, &whole, &minutes, &seconds);
    // Only the whole part carries the sign, while minutes and seconds are positive.
    EXPECT_EQ(whole, -12);
    EXPECT_EQ(minutes, 30);
    EXPECT_EQ(seconds, 45);
    EXPECT_NEAR(v, -12.3045f, 1e-5);

    v = -12.3045f;
    plot_axis_dec(&v);
    EXPECT_NEAR(v, -12.5125f, 1e-4);
}

TEST(Sexagesimal, ValuesBeyondWholeDegreesPassUnchanged)
{
    // An axis limit of a float's range, infinite or not a number has no
    // minutes to convert: it comes back as it was, and its whole part is
    // the nearest an int holds.
    const float big = 3.4028235e38f, inf = std::numeric_limits<float>::infinity();
    // The value 3e9 is an ordinary float but above INT_MAX, and C++ leaves its conversion to int
    // undefined. The lower bound is -INT_MAX, so both signs behave alike.
    struct Case {
        float v;
        int whole;
    } cases[] = {{big, INT_MAX}, {-big, -INT_MAX}, {inf, INT_MAX}, {-inf, -INT_MAX}, {3e9f, INT_MAX},
                 {-3e9f, -INT_MAX}};
    for (const Case &c : cases) {
        float v = c.v;
        plot_axis_dec(&v);
        EXPECT_EQ(v, c.v) << c.v;
        // The value is loaded again so that the second conversion is tested independently of the
        // first.
        v = c.v;
        int whole = 0, minutes = -1, seconds = -1;
        plot_axis_deg(&v, &whole, &minutes, &seconds);
        EXPECT_EQ(v, c.v) << c.v;
        EXPECT_EQ(whole, c.whole) << c.v;
        EXPECT_EQ(minutes, 0) << c.v;
        EXPECT_EQ(seconds, 0) << c.v;
    }
    float v = std::numeric_limits<float>::quiet_NaN();
    plot_axis_dec(&v);
    // A NaN is not equal to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(v));
    int whole = 1, minutes = 1, seconds = 1;
    plot_axis_deg(&v, &whole, &minutes, &seconds);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(seconds, 0);
}

TEST(TestFlt, ClampsIntoSinglePrecision)
{
    EXPECT_FLOAT_EQ(test_flt(1e300), 3.4028235e38f);
    EXPECT_FLOAT_EQ(test_flt(-1e300), -3.4028235e38f);
    // A tiny value other than 0 is raised to the smallest normal float with its sign kept, so it
    // does not turn into 0. Only a true 0 stays 0.
    EXPECT_FLOAT_EQ(test_flt(1e-300), 1.1754944e-38f);
    EXPECT_FLOAT_EQ(test_flt(-1e-300), -1.1754944e-38f);
    EXPECT_EQ(test_flt(0.0), 0.0f);
    EXPECT_FLOAT_EQ(test_flt(2.5), 2.5f);
}

}  // namespace
