// Label formats: the check and the one formatter that applies them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "draw/label_format.h"

namespace {

TEST(FormatValid, OneNumericConversion)
{
    struct Case {
        const char *format;
        int valid;
    };
    // A valid format has exactly one numeric conversion. A doubled percent sign counts as plain
    // text, so "100%% %g" passes and "%%" alone fails. Length modifiers, a star width and %n are
    // refused, since the value passed would not match them. Width and precision may each reach
    // 100; in "%-0101d" the first 0 is a flag and the width is 101.
    const Case cases[] = {
        {"%6.2f", 1},   {"%g m", 1},     {"x = %+08.3e", 1}, {"%d", 1},     {"%o", 1},
        {"%x", 1},      {"%u", 1},       {"%-5d|", 1},       {"100%% %g", 1}, {"%g%%", 1},
        {"%s", 0},      {"%", 0},        {"abc", 0},         {"", 0},       {"%n", 0},
        {"%*d", 0},     {"%ld", 0},      {"%g %g", 0},       {"%d%n", 0},   {"%g%s", 0},
        {"%5%", 0},     {"%%", 0},       {"%6.2.1f", 0},     {"%E", 0},     {"%.3", 0},
        // Width and precision end where a line does.
        {"%100.100f", 1}, {"%101f", 0},  {"%.101e", 0},      {"%-0101d", 0}, {"%.99999999f", 0},
        {"%99999999999999999999g", 0},   {"%.99999999999999999999g", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(Format_valid(c.format), c.valid) << c.format;
    EXPECT_EQ(Format_valid(nullptr), 0);

    // The format must fit its 50-byte field.
    const std::string fits = "%g" + std::string(47, 'x');
    // Two characters plus 47 make 49, and the closing null fills the 50-byte field exactly.
    EXPECT_EQ(Format_valid(fits.c_str()), 1);
    EXPECT_EQ(Format_valid((fits + "x").c_str()), 0);
    // The optional second argument is the field size, null included: 50 characters fit in 64
    // bytes, but the 64 characters of the next check need 65.
    EXPECT_EQ(Format_valid((fits + "x").c_str(), 64), 1);
    EXPECT_EQ(Format_valid(("%g" + std::string(62, 'x')).c_str(), 64), 0);
}

TEST(FormatLabel, AppliesTheConversion)
{
    struct Case {
        const char *format;
        double value;
        const char *text;
    };
    // Integer conversions cut toward zero, so 7.9 and -7.9 give 7 and -7, whereas "%.0f" rounds
    // 3.6 to 4. Out-of-range values stop at the 32-bit limits and NaN becomes 0.
    const Case cases[] = {
        {"%6.2f", 2.5, "  2.50"},
        {"%-6.1f|", 2.5, "2.5   |"},
        {"%+.1f", 2.5, "+2.5"},
        {"%08.3f", -2.5, "-002.500"},
        {"%g m", 2500, "2500 m"},
        {"%g", 1e-7, "1e-07"},
        {"%.3e", 12345.678, "1.235e+04"},
        {"%e", 0, "0.000000e+00"},
        {"%d", 7.9, "7"},
        {"%d", -7.9, "-7"},
        {"%+d", 7, "+7"},
        {"%05d", -42, "-0042"},
        {"%.3d", 5, "005"},
        {"%x", 255, "ff"},
        {"%o", 8, "10"},
        {"%u", 42, "42"},
        {"%x", -1, "ffffffff"},
        {"%d", 1e30, "2147483647"},  // saturated, never undefined
        {"%d", -1e30, "-2147483648"},
        {"%d", std::nan(""), "0"},
        {"%f", 1.0 / 0.0, "inf"},
        {"%5.1f%%", 12.34, " 12.3%"},
        {"%% %.0f %%", 3.6, "% 4 %"},
    };
    for (const Case &c : cases) {
        char out[64];
        // ASSERT ends the test on a refusal, so the text is compared only after a successful call.
        ASSERT_TRUE(Ard_format_label(out, sizeof out, c.format, c.value)) << c.format;
        EXPECT_STREQ(out, c.text) << c.format;
    }
}

TEST(FormatLabel, RefusesInvalidFormatsAndCutsLongOutput)
{
    // The old content shows that a refusal empties the buffer instead of leaving stale text in it.
    char out[16] = "junk";
    EXPECT_FALSE(Ard_format_label(out, sizeof out, "%s", 1.0));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(Ard_format_label(out, sizeof out, "%n", 1.0));
    EXPECT_FALSE(Ard_format_label(out, sizeof out, nullptr, 1.0));

    ASSERT_TRUE(Ard_format_label(out, sizeof out, "%40.2f", 1.0));
    // Cutting is not a failure: the call returns true and keeps 15 characters plus the null.
    EXPECT_EQ(std::string(out).size(), 15u);
    char big[400];
    ASSERT_TRUE(Ard_format_label(big, sizeof big, "%.99f", 1e38));
    // The double nearest to 1e38 lies just below it and so has 38 digits before the point, not 39.
    // With the point and 99 decimals that makes 138.
    EXPECT_EQ(std::string(big).size(), 38u + 1 + 99);
}

}  // namespace
