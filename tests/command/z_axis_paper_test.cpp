// The Z axis of a 3-D view on paper against the surface drawn beside it:
// the batch program prints a cone seen from the side, ghostscript renders
// the page, and the labels' places are read against the rows the surface
// covers.
#include "command_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A label of the Z axis: its value and its row on the page.
struct ZLabel {
    double value, row;
};

// The numbers the page shows, a power of ten shown as "10" with its
// exponent raised beside it.
std::vector<ZLabel> z_labels(const std::vector<ardeno_test::PlacedText> &texts)
{
    auto number = [](const std::string &s, double *v) {
        char *end = nullptr;
        *v = std::strtod(s.c_str(), &end);
        return !s.empty() && end && *end == 0;
    };
    std::vector<ZLabel> labels;
    for (size_t i = 0; i < texts.size(); ++i) {
        double v = 0, e = 0;
        if (!number(texts[i].text, &v))
            continue;
        if (texts[i].text == "10" && i + 1 < texts.size() && number(texts[i + 1].text, &e) &&
            texts[i + 1].y < texts[i].y - 1 && std::fabs(texts[i + 1].x - texts[i].x) < 20) {
            v = std::pow(10.0, e);
            ++i;
        }
        labels.push_back({v, texts[i].y});
    }
    return labels;
}

class ZAxisPaper : public CommandTest {};

// A cone rising from 1 at its rim to a flat top at 10, seen from the side
// (no elevation) with the X and Y axes hidden: the top is the highest ink
// of the middle columns and the rim the bottom of that column of ink. The
// Z labels must read the drawing: they stand between the rim and the top,
// on one linear scale, and that scale reads 10 at the top and 1 at the
// rim, whatever the Z axis type and limits.
TEST_F(ZAxisPaper, LabelsReadTheHeightsTheSurfaceIsDrawnAt)
{
    std::string cone;   // 21 x 21, the top within half the radius
    for (int j = 0; j <= 20; ++j) {
        for (int i = 0; i <= 20; ++i) {
            const double r = std::hypot(i - 10.0, j - 10.0) / 10.0;
            cone += std::to_string(1 + 9 * std::clamp(2 * (1 - r), 0.0, 1.0)) + " ";
        }
        cone += "\n";
    }
    write("cone.dat", cone);
    struct Case {
        const char *what;
        const char *commands;
    };
    const Case cases[] = {
        {"linear", ""},
        {"ZLogarithm", "ZLogarithm\n"},
        {"ZAxis Scale=Logarithm", "ZAxis Scale=Logarithm\n"},
        {"Z limits inside the values", "ZLimits Min=2 Max=6\n"},
        {"Z limits below the values", "ZLimits Min=-2 Max=2\n"},
        {"Z limits above the values", "ZLimits Min=2 Max=20\n"},
        {"Z limits beside the values", "ZLimits Min=20 Max=30\n"},
    };
    int n = 0;
    auto check = [&](const Case &c) {
        const std::string name = std::string("view_") + static_cast<char>('a' + n++);
        write(name + ".com", std::string("XAxis Show=No\nYAxis Show=No\nReadSurface \"cone.dat\" REGULAR\n"
                                         "ContourAddings Surface\nAdd3DView SURFACE\n"
                                         "3DView Up/Down=0 Right/Left=0 GroundLevel=1\n") +
                                 c.commands + "SendToFile File=\"" + name + ".ps\" Color\n");
        const auto r = run_batch(dir_.path(), name + ".com");
        EXPECT_FALSE(has(r.out, "ERROR")) << r.out;
        const auto page = ardeno_test::gs_render_placing_text(file(name + ".ps"), 72);
        ASSERT_TRUE(page.has_value());
        const ardeno_test::Image &img = page->image;
        auto ink = [&](int x, int y) {
            const uint8_t *p = img.at(x, y);
            return p[0] < 230 || p[1] < 230 || p[2] < 230;
        };
        // The top: the highest inked row of the middle tenth of the page.
        int top = img.height, top_x = 0;
        for (int x = img.width * 45 / 100; x < img.width * 55 / 100; ++x)
            for (int y = 0; y < top; ++y)
                if (ink(x, y)) {
                    top = y;
                    top_x = x;
                }
        ASSERT_LT(top, img.height) << "no surface drawn";
        int rim = top;
        while (rim + 1 < img.height && ink(top_x, rim + 1))
            ++rim;
        ASSERT_GT(rim - top, 100) << "the surface is " << rim - top << " rows high";
        const std::vector<ZLabel> labels = z_labels(page->texts);
        std::string seen;
        for (const ZLabel &l : labels)
            seen += " " + std::to_string(l.value) + "@" + std::to_string(l.row);
        SCOPED_TRACE("top row " + std::to_string(top) + ", rim row " + std::to_string(rim) + ", labels:" + seen);
        ASSERT_GE(labels.size(), 3u);
        for (const ZLabel &l : labels) {
            EXPECT_GE(l.row, top - 2) << "label " << l.value << " above the top";
            EXPECT_LE(l.row, rim + 2) << "label " << l.value << " below the rim";
        }
        // The scale of the lowest and highest labels.
        const auto [low, high] = std::minmax_element(labels.begin(), labels.end(),
                                                     [](const ZLabel &a, const ZLabel &b) { return a.value < b.value; });
        ASSERT_NE(high->row, low->row);
        auto value_at = [&](double row) {
            return low->value + (high->value - low->value) * (row - low->row) / (high->row - low->row);
        };
        for (const ZLabel &l : labels)
            EXPECT_NEAR(value_at(l.row), l.value, 0.05 * (high->value - low->value))
                << "label " << l.value << " off the scale of the others";
        EXPECT_NEAR(value_at(top), 10.0, 0.15) << "the top";
        EXPECT_NEAR(value_at(rim), 1.0, 0.15) << "the rim";
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

}  // namespace
