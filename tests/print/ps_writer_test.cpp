// The buffered writer: its printf subset matches the C library's in the
// "C" locale, large outputs pass through the buffer intact, and a write
// error is kept and reported once when the document ends.
#include "ps_fixture.h"

#include "support/needs.h"

#include "print/ps_writer.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// Everything ps_printf writes between the two calls.
class Capture {
public:
    Capture() { stream_ = open_memstream(&buf_, &len_); ps_out_attach(stream_); }
    ~Capture()
    {
        ps_out_attach(nullptr);
        std::fclose(stream_);
        std::free(buf_);
    }
    std::string text()
    {
        ps_out_flush();
        return std::string(buf_, len_);
    }

private:
    char *buf_ = nullptr;
    size_t len_ = 0;
    std::FILE *stream_;
};

template <typename... A>
std::string c_format(const char *fmt, A... args)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

template <typename... A>
std::string ps_format(const char *fmt, A... args)
{
    Capture c;
    ps_printf(fmt, args...);
    return c.text();
}

}  // namespace

TEST(PsWriter, FormatsAsTheCLibrary)
{
    // Each line of the device's formats, and the corner values of each conversion.
    EXPECT_EQ(ps_format("%d %d m ", 0, -7), c_format("%d %d m ", 0, -7));
    EXPECT_EQ(ps_format("%d", -2147483647 - 1), c_format("%d", -2147483647 - 1));
    EXPECT_EQ(ps_format("%02x%02x", 255, 5), "ff05");
    EXPECT_EQ(ps_format("%2.2d", 7), "07");
    EXPECT_EQ(ps_format("%2.2d", 99), "99");
    for (double v : {0.0, 0.06, double(0.06f), 25.0, 56.25, 538.5826771653543, 1e-5, 123456.0, 1234567.0,
                     -3.5, 1e20, 0.0001}) {
        EXPECT_EQ(ps_format("%lg", v), c_format("%lg", v)) << v;
        EXPECT_EQ(ps_format("%g", v), c_format("%g", v)) << v;
        EXPECT_EQ(ps_format("%.2f", v), c_format("%.2f", v)) << v;
        EXPECT_EQ(ps_format("%.3f", v), c_format("%.3f", v)) << v;
    }
    EXPECT_EQ(ps_format("%.3f", 0.0005), c_format("%.3f", 0.0005));
    EXPECT_EQ(ps_format("(%.*s) show \n", 3, "abcdef"), "(abc) show \n");
    EXPECT_EQ(ps_format("/%s ff [%d 0 0 %d 0 0] mf sf\n", "Times-Bold-iso", 285, 280),
              "/Times-Bold-iso ff [285 0 0 280 0 0] mf sf\n");
    EXPECT_EQ(ps_format("%%%%BoundingBox: %d\n", 3), "%%BoundingBox: 3\n");
    EXPECT_EQ(ps_format("[%5d|%-5d|%05d]", 42, 42, -42), c_format("[%5d|%-5d|%05d]", 42, 42, -42));
    EXPECT_EQ(ps_format("%c-CENTER", int('X')), "X-CENTER");
}

TEST(PsWriter, EachPartOfADirective)
{
    // Flags, width, precision, length and each conversion, against the C
    // library; then what the subset does with what it does not take.
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {ps_format("[%6s|%-6s|%.2s]", "ab", "ab", "abcd"), c_format("[%6s|%-6s|%.2s]", "ab", "ab", "abcd")},
        {ps_format("[%u|%x]", -1, -1), c_format("[%u|%x]", -1, -1)},
        {ps_format("[%lu|%lx|%ld]", -1L, 255L, LONG_MIN), c_format("[%lu|%lx|%ld]", -1L, 255L, LONG_MIN)},
        {ps_format("[%hd|%i]", 12, -12), c_format("[%hd|%i]", 12, -12)},
        {ps_format("[%.0d|%.3d|%05.3d|%-4d]", 0, -7, 7, 3), c_format("[%.0d|%.3d|%05.3d|%-4d]", 0, -7, 7, 3)},
        {ps_format("[%e|%.2e|%10.3f|%-10.1f|%010.2f]", 1234.5, -0.000125, 3.14159, 2.5, -2.5),
         c_format("[%e|%.2e|%10.3f|%-10.1f|%010.2f]", 1234.5, -0.000125, 3.14159, 2.5, -2.5)},
        {ps_format("[%f|%g]", 3, 4), "[3.000000|4]"},  // an integer for a real
        {ps_format("[%.*f]", 2, 1.0 / 3), "[0.33]"},
        {ps_format("[%.*f]", -1, 0.5), "[0]"},        // a negative precision counts as 0
        {ps_format("[%4c]", int('Z')), "[   Z]"},
        {ps_format("[%d|%s|%g]", "text", 3, "text"), "[||]"},  // a mismatched argument writes nothing
        {ps_format("[%d|%d]", 1), "[1|]"},                     // a missing one too
        {ps_format("[%5q|%%]", 1), "[%5q|%]"},                  // an unknown conversion stands as written
        {ps_format("end %-5", 1), "end %-5"},                  // as does a directive cut short
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(PsWriter, NumbersIgnoreTheUserLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // A locale with a decimal comma, when the system has one.
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        ARDENO_MISSING("a locale with a decimal comma");
    std::string s = ps_format("%.3f %lg", 0.5, 2.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, "0.500 2.25");
}

TEST(PsWriter, LargeOutputPassesIntact)
{
    Capture c;
    std::string expect;
    for (int i = 0; i < 300000; ++i) {
        ps_put_int(i);
        ps_put_char(' ');
        expect += std::to_string(i) + ' ';
    }
    std::string big(3 << 20, 'x');   // larger than the buffer
    ps_put(big);
    expect += big;
    EXPECT_EQ(c.text(), expect);
}

TEST(PsWriter, IntegersAtTheEdgesOfTheirDigitCounts)
{
    Capture c;
    std::string expect;
    for (long v : {0L, 9L, 10L, 99L, 100L, 999L, 1000L, 9999L, 10000L, -1L, -9999L, -10000L, LONG_MAX, LONG_MIN}) {
        ps_put_int(v);
        ps_put_char(' ');
        expect += std::to_string(v) + ' ';
    }
    EXPECT_EQ(c.text(), expect);
}

TEST_F(PsTest, FullDiskIsReportedOnceAtTheEnd)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        ARDENO_MISSING("/dev/full");
    ps_set_output_name("out.ps");
    const HardcopyDevice &d = hard_devices[HARD_PS];
    char error[512];
    ::testing::internal::CaptureStdout();
    psInit(full, kWidthUm, kHeightUm, d.title_font, d.title_size, d.axis_font, d.axis_size, &dev_, error, 0);
    int segs[] = {0, 0, 100, 100};
    for (int i = 0; i < 20000; ++i)
        psSeg(nullptr, 1, segs, 1, 2, 0, 1, 0);
    ps_grestore();
    EXPECT_NE(ps_out_error(), 0);
    psEnd(nullptr, 1);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::fclose(full);
    EXPECT_EQ(count_of(out, "Unable to write: out.ps"), 1) << out;
    EXPECT_EQ(ps_out_error(), 0);   // the next document starts clean

    // A document that writes well reports nothing.
    ::testing::internal::CaptureStdout();
    render("fine.ps");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}
