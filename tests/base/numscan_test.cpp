// The number scanner: one rule for blanks, signs, syntax, junk, overflow and
// underflow, for double, float and int.
#include <gtest/gtest.h>

#include "base/numscan.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RealCase {
    const char *text;
    ScanStatus status;
    double value;  // for NoNumber: the value left in place (7)
    int used;      // characters used, blanks included
};

template <typename T>
void check_real(const RealCase &c)
{
    T v = 7;
    const ScanResult r = scan_number(c.text, c.text + std::strlen(c.text), v);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(r.end - c.text, c.used) << c.text;
    EXPECT_EQ(v, static_cast<T>(c.value)) << c.text;
    if (c.value == 0) {
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
}

}  // namespace

TEST(NumberScanner, RealsFollowOneRule)
{
    const RealCase cases[] = {
        // Blanks, signs and the syntax of "%g".
        {"1.5", ScanStatus::Ok, 1.5, 3},
        {"  +5 ", ScanStatus::Ok, 5, 4},
        {"\t\n\r\f\v-2e3x", ScanStatus::Ok, -2000, 9},
        {"1.0e+03", ScanStatus::Ok, 1000, 7},
        {"+.25", ScanStatus::Ok, 0.25, 4},
        {"-.5", ScanStatus::Ok, -0.5, 3},
        {"5.", ScanStatus::Ok, 5, 2},
        {"-0", ScanStatus::Ok, -0.0, 2},
        // Trailing junk ends the number.
        {"12abc", ScanStatus::Ok, 12, 2},
        {"1.2.3", ScanStatus::Ok, 1.2, 3},
        {"1e", ScanStatus::Ok, 1, 1},
        {"1e+", ScanStatus::Ok, 1, 1},
        {"0x1A", ScanStatus::Ok, 0, 1},  // no hexadecimal
        {"2,5", ScanStatus::Ok, 2, 1},   // "C" locale: the point only
        // No number.
        {"", ScanStatus::NoNumber, 7, 0},
        {"   ", ScanStatus::NoNumber, 7, 0},
        {"abc", ScanStatus::NoNumber, 7, 0},
        {"-", ScanStatus::NoNumber, 7, 0},
        {".", ScanStatus::NoNumber, 7, 0},
        {"e5", ScanStatus::NoNumber, 7, 0},
        {"+-5", ScanStatus::NoNumber, 7, 0},
        {"++5", ScanStatus::NoNumber, 7, 0},
        {"-+5", ScanStatus::NoNumber, 7, 0},
        {"- 5", ScanStatus::NoNumber, 7, 0},
        {"+", ScanStatus::NoNumber, 7, 0},
        // Infinity by name.
        {"inf", ScanStatus::Ok, kInf, 3},
        {"-Infinity", ScanStatus::Ok, -kInf, 9},
        // Overflow and underflow: saturated with the sign, reported.
        {"1e400", ScanStatus::Range, kInf, 5},
        {"-1e999", ScanStatus::Range, -kInf, 6},
        {"1e-400", ScanStatus::Range, 0.0, 6},
        {"-1e-999", ScanStatus::Range, -0.0, 7},
        {"0.00001e-320", ScanStatus::Range, 0.0, 12},
        {"123456789e301", ScanStatus::Range, kInf, 13},
        {"1e99999999999999999999", ScanStatus::Range, kInf, 22},
        {"0e99999", ScanStatus::Ok, 0, 7},  // zero is never out of range
        // Subnormals are values.
        {"1e-310", ScanStatus::Ok, 1e-310, 6},
    };
    for (const RealCase &c : cases)
        check_real<double>(c);

    double nan = 0;
    EXPECT_EQ(scan_number("nan(x)", nan).status, ScanStatus::Ok);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(scan_number(static_cast<const char *>(nullptr), nan).status, ScanStatus::NoNumber);
}

TEST(NumberScanner, FloatsSaturateAtTheFloatRange)
{
    const RealCase cases[] = {
        {"3.4e38", ScanStatus::Ok, 3.4e38f, 6},
        {"1e39", ScanStatus::Range, kInf, 4},
        {"-1e39", ScanStatus::Range, -kInf, 5},
        {"1e-50", ScanStatus::Range, 0.0, 5},
        {"-1e-50", ScanStatus::Range, -0.0, 6},
        {"1e-40", ScanStatus::Ok, 1e-40f, 5},  // a float subnormal
        {"+.5x", ScanStatus::Ok, 0.5, 3},
        {"+-1", ScanStatus::NoNumber, 7, 0},
    };
    for (const RealCase &c : cases)
        check_real<float>(c);
}

TEST(NumberScanner, IntsClampToTheIntRange)
{
    struct Case {
        const char *text;
        ScanStatus status;
        int value;
        int used;
    } cases[] = {
        {"12", ScanStatus::Ok, 12, 2},
        {" -12.7", ScanStatus::Ok, -12, 4},
        {"+7", ScanStatus::Ok, 7, 2},
        {"3e5", ScanStatus::Ok, 3, 1},
        {"-2147483648", ScanStatus::Ok, INT_MIN, 11},
        {"2147483648", ScanStatus::Range, INT_MAX, 10},
        {"99999999999", ScanStatus::Range, INT_MAX, 11},
        {"-99999999999", ScanStatus::Range, INT_MIN, 12},
        {"x1", ScanStatus::NoNumber, 7, 0},
        {"+-1", ScanStatus::NoNumber, 7, 0},
        {".5", ScanStatus::NoNumber, 7, 0},
        {"", ScanStatus::NoNumber, 7, 0},
    };
    for (const Case &c : cases) {
        int v = 7;
        const ScanResult r = scan_number(c.text, v);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(r.end - c.text, c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumberScanner, StopsAtTheEndOfTheRange)
{
    // The range need not end in a null: a number is read up to its end only.
    const char text[] = "123456";
    double v = 0;
    ScanResult r = scan_number(text, text + 3, v);
    EXPECT_EQ(v, 123);
    EXPECT_EQ(r.end, text + 3);
    int i = 0;
    r = scan_number(text + 2, text + 4, i);
    EXPECT_EQ(i, 34);
    // Blanks up to the end are no number, and nothing is read beyond it.
    const char blanks[] = "   9";
    EXPECT_EQ(scan_number(blanks, blanks + 3, v).status, ScanStatus::NoNumber);
}

TEST(NumberScanner, FindsANumberWhereItReadsOne)
{
    // Every text of five characters from those that make or spoil the
    // start of a number, cut at each length: the test without conversion
    // agrees with the scan, and where no blank or "+" comes first (the part
    // both share) with from_chars itself. A test that looked past the end
    // of its range would see what follows the cut. A NUL ends the text as
    // its end does.
    const char alphabet[] = {'5', '.', '-', '+', 'e', 'i', 'n', 'f', 'a', 'N', ' ', '\f', '\0'};
    constexpr int kSize = sizeof alphabet, kLength = 5;
    int mismatches = 0;
    char text[kLength];
    int code[kLength] = {};
    for (;;) {
        for (int i = 0; i < kLength; ++i)
            text[i] = alphabet[code[i]];
        for (int n = 0; n <= kLength; ++n) {
            const char *last = text + n;
            const bool finds = scan_finds_number(text, last);
            double d = 0;
            float f = 0;
            bool same = finds == scan_number(text, last, d).found() && finds == scan_number(text, last, f).found();
            if (n > 0 && text[0] != ' ' && text[0] != '\f' && text[0] != '+') {
                const auto r = std::from_chars(text, last, d, std::chars_format::general);
                same = same && finds == (r.ec != std::errc::invalid_argument);
            }
            const char *nul = std::find(static_cast<const char *>(text), last, '\0');
            same = same && finds == scan_finds_number(text, nul);
            if (!same && ++mismatches <= 10)
                ADD_FAILURE() << '"' << std::string(text, static_cast<size_t>(n)) << "\" found " << finds;
        }
        int i = 0;
        while (i < kLength && ++code[i] == kSize)
            code[i++] = 0;
        if (i == kLength)
            break;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(scan_finds_number(nullptr, nullptr));
}
