// Time and degree axes write their labels whole: the stand-alone program,
// run on a command file, draws a time axis over data in seconds with labels
// in hours and minutes and no power-of-ten caption after its title, as the
// PostScript text and its ghostscript rendering show.
#include "command_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using TimeAxisCaption = CommandTest;

// The width in pixels of the ink of the X axis title: the lowest line of
// dark pixels above the signature, the last line of the page.
int title_width(const ardeno_test::Image &img)
{
    auto dark = [&](int x, int y) {
        const uint8_t *p = img.at(x, y);
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    };
    std::vector<std::pair<int, int>> bands;   // rows with ink, top to bottom
    for (int y = 0; y < img.height; ++y) {
        bool ink = false;
        for (int x = 0; x < img.width && !ink; ++x)
            ink = dark(x, y);
        if (!ink)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    if (bands.size() < 3)
        return -1;
    const auto [top, bottom] = bands[bands.size() - 2];
    int left = img.width, right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < img.width; ++x)
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

TEST_F(TimeAxisCaption, TimeAndDegreeAxesTakeNoPowerOfTenCaption)
{
    std::string seconds;
    for (int t = 0; t <= 14400; t += 600)
        seconds += std::to_string(t) + " " + std::to_string(t / 7200.0) + "\n";
    write("sec.dat", seconds);
    const std::string read = "ReadFile \"sec.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    const struct {
        const char *axis, *out;
        std::vector<std::string> labels;
        bool caption;
    } cases[] = {
        // The linear axis shows that the measure sees a caption.
        {"", "linear", {"2.00", "14.00"}, true},
        {"XTimeScale\n", "time", {" 0:00", "2000:00", "14000:00"}, false},
        {"XDegreeScale\n", "degree", {"2000o00'", "14000o00'"}, false},
    };
    int linear_width = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        write("run.com", read + c.axis + "SendToFile File=\"" + c.out + "\"\n");
        const auto r = run_batch(dir_.path(), file("run.com"));
        const std::string ps = ardeno_test::read_file(file(std::string(c.out) + ".ps"));
        ASSERT_NE(ps.find("showpage"), std::string::npos) << r.out;
        for (const std::string &l : c.labels)
            EXPECT_NE(ps.find("(" + l + ")"), std::string::npos) << l;
        EXPECT_EQ(ps.find("(X x 10)"), c.caption ? ps.find("(X x 10)") : std::string::npos);
        const ardeno_test::ShownText shown = ardeno_test::gs_shown_text(file(std::string(c.out) + ".ps"));
        ASSERT_TRUE(shown.ran) << shown.other;
        EXPECT_EQ(std::count(shown.shown.begin(), shown.shown.end(), std::string("X x 10")), c.caption ? 1 : 0);
        const auto img = ardeno_test::gs_render(file(std::string(c.out) + ".ps"));
        ASSERT_TRUE(img);
        const int width = title_width(*img);
        if (c.caption) {
            linear_width = width;
            EXPECT_GT(width, 20) << "X x 10^3";
        } else {
            // The title is the X alone.
            EXPECT_GT(width, 2);
            EXPECT_LT(width, 12);
            EXPECT_LT(width * 2, linear_width);
        }
    }
}

}  // namespace
