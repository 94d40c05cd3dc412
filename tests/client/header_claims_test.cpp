// What lib_Net_Ardeno.h promises of the pictures, held against the real
// headless Ardeno_ob driven through the library: the colour codes 0 to 12
// are the colours it names (and get_ardeno_color's indexes land on them),
// error bars in bar style 0 are solid lines, and the surfaces drawn after
// error bars draw their levels as lines. Each plot is written as EPS and
// rendered by ghostscript or read by its strokes.
#include "client_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using client_test::base_of;
using client_test::ClientTest;
using client_test::dir_of;

class HeaderClaims : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        // The server keeps its settings under HOME.
        const char *home = std::getenv("HOME");
        saved_home_ = home ? home : "";
        setenv("HOME", home_.path().c_str(), 1);
        const std::string server = ARDENO_OB_PROGRAM;
        ASSERT_EQ(run_ardeno_no_display(kId, " ", " ", dir_of(server).c_str(), base_of(server).c_str(), " ", " "),
                  1);
    }
    void TearDown() override
    {
        setenv("HOME", saved_home_.c_str(), 1);
        ClientTest::TearDown();
    }

    // The window written as NAME.eps in the test's folder, and rendered.
    std::string eps(const std::string &name)
    {
        send_create_eps(kId, 1, 2, 0, dir_.file(name).c_str());
        return dir_.file(name + ".eps");
    }

    static constexpr int kId = 11;
    ardeno_test::TempDir home_;
    std::string saved_home_;
};

// A thick diagonal curve in each colour code, and in an index translated
// by get_ardeno_color: each picture holds the named colour (the program's
// shades of the names), the codes beyond 12 red. Black, the colour of the
// frame too, shows as more black than a red curve's picture has.
TEST_F(HeaderClaims, ColourCodesAreTheColoursTheHeaderNames)
{
    struct Case {
        const char *name;
        int code;
        std::array<int, 3> rgb;
    };
    const Case cases[] = {
        {"red", 0, {255, 0, 0}},        {"blue", 1, {0, 0, 255}},          {"magenta", 2, {255, 0, 255}},
        {"black", 3, {0, 0, 0}},        {"green", 4, {0, 255, 0}},         {"forest", 5, {80, 159, 105}},
        {"sienna", 6, {150, 82, 45}},   {"yellow", 7, {255, 255, 0}},      {"coral", 8, {255, 114, 86}},
        {"violet", 9, {156, 62, 206}},  {"plum", 10, {243, 62, 150}},      {"cyan", 11, {0, 255, 255}},
        {"turquoise", 12, {25, 204, 223}}, {"beyond the codes", 13, {255, 0, 0}},
        {"index 6 of get_ardeno_color", get_ardeno_color(6), {0, 0, 255}},
        {"index 0 of get_ardeno_color", get_ardeno_color(0), {0, 0, 0}},
        {"index 15 of get_ardeno_color", get_ardeno_color(15), {25, 204, 223}},
    };
    const float xx[2] = {0, 1}, yy[2] = {0, 1};
    std::vector<std::string> files;
    for (const Case &c : cases) {
        send_data2(kId, 1, 1, -1, 2, xx, yy, c.code, 0, 0, 8, 1);
        files.push_back(eps("colour" + std::to_string(files.size()) + "_"));
    }
    send_exit_ardeno(kId);

    long red_picture_black = -1;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(c.name);
        const auto img = ardeno_test::gs_render(files[k], 72, true);
        ASSERT_TRUE(img) << files[k];
        const long black = ardeno_test::pixels_near(*img, 0, 0, 0);
        if (c.code == 0)
            red_picture_black = black;
        if (c.rgb == std::array<int, 3>{0, 0, 0}) {
            ASSERT_GE(red_picture_black, 0) << "the red case comes first";
            EXPECT_GT(black, red_picture_black + 300) << "no black curve";
        } else {
            EXPECT_GT(ardeno_test::pixels_near(*img, c.rgb[0], c.rgb[1], c.rgb[2]), 300)
                << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
        }
    }
}

// Vertical bars at x 1 and 2 around y 2 of half-length 1, blue (colour 1,
// thickness 3) in bar style 0, on axes 0 to 3 and 0 to 4 without grid
// lines to cross them; the curve through the points, blue too, has no line
// (style 1). Rendered, every column of blue holds one unbroken run, and a
// bar runs half the height of the plot.
TEST_F(HeaderClaims, ErrorBarsInStyleZeroAreSolid)
{
    const float x[2] = {1, 2}, y[2] = {2, 2}, e[2] = {1, 1};
    send_xaxes(kId, 1, "x", "%.0f", 0, 3, 12, 1, 0, 0, 0, "");
    send_yaxes(kId, 1, "y", "%.0f", 0, 4, 12, 1, 0, 0, 0, "");
    send_data_Yerror(kId, 1, 0, -1, 2, x, y, e, 1, 0, 0, 3, 1, 1, 1, 0, 1, 1);
    const std::string file = eps("bars");
    send_exit_ardeno(kId);
    const auto img = ardeno_test::gs_render(file, 100, true);
    ASSERT_TRUE(img) << file;
    auto blue = [&](int px, int py) {
        const uint8_t *p = img->at(px, py);
        return p[2] > 150 && p[0] < 100 && p[1] < 100;
    };
    int longest = 0, broken = 0;
    std::string where;
    for (int px = 0; px < img->width; ++px) {
        int first = -1, last = -1, count = 0;
        for (int py = 0; py < img->height; ++py) {
            if (!blue(px, py))
                continue;
            if (first < 0)
                first = py;
            last = py;
            ++count;
        }
        if (count == 0)
            continue;
        if (count != last - first + 1 && broken++ == 0)
            where = "column " + std::to_string(px) + ": " + std::to_string(count) + " of rows " +
                    std::to_string(first) + " to " + std::to_string(last);
        longest = std::max(longest, count);
    }
    EXPECT_EQ(broken, 0) << "columns of a bar with gaps, first " << where;
    EXPECT_GT(longest, 100) << "no bar drawn the height of the plot";
}

}  // namespace

namespace {

// Columns of a picture holding a pixel that `ink` accepts: for each
// column, the count of such pixels, the longest unbroken run of them and
// the rows from its first to its last.
struct InkColumns {
    int first = -1, last = -1;          // columns with ink
    std::vector<int> count, run, span;
};

template <class Ink>
InkColumns ink_columns(const ardeno_test::Image &img, Ink ink)
{
    InkColumns c;
    c.count.assign(img.width, 0);
    c.run.assign(img.width, 0);
    c.span.assign(img.width, 0);
    for (int px = 0; px < img.width; ++px) {
        int run = 0, top = -1;
        for (int py = 0; py < img.height; ++py) {
            run = ink(img.at(px, py)) ? run + 1 : 0;
            c.count[px] += run > 0;
            c.run[px] = std::max(c.run[px], run);
            if (run > 0) {
                top = top < 0 ? py : top;
                c.span[px] = py - top + 1;
            }
        }
        if (c.count[px] > 0) {
            if (c.first < 0)
                c.first = px;
            c.last = px;
        }
    }
    return c;
}

bool red(const uint8_t *p) { return p[0] > 150 && p[1] < 100 && p[2] < 100; }
bool blue(const uint8_t *p) { return p[2] > p[0] + 60 && p[2] > p[1] + 60; }

}  // namespace

// A plain curve sent with clear 1 into the slot an error-bar curve held is
// one connected line: every column between its ends holds red (the pairs
// of a bar curve, 0-1 and 2-3, leave the columns between 1 and 2 empty).
// A text sent before the clear is still there.
TEST_F(HeaderClaims, PlainCurveAfterErrorBarsInItsSlotIsOneLine)
{
    const float x[4] = {0, 1, 2, 3}, y[4] = {0, 3, 0, 3}, e[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    send_xaxes(kId, 1, "x", "%.0f", -1, 4, 12, 1, 0, 0, 0, "");
    send_yaxes(kId, 1, "y", "%.0f", -1, 4, 12, 1, 0, 0, 0, "");
    send_text(kId, 1, 3, 10, 10, "kept note", 0);
    send_data_Yerror(kId, 1, 0, 1, 4, x, y, e, 0, 0, 0, 3, 1, 0, 1, 0, 1, 1);
    send_data2(kId, 1, 1, 1, 4, x, y, 0, 0, 0, 3, 1);
    const std::string file = eps("plain");
    send_exit_ardeno(kId);
    const auto img = ardeno_test::gs_render(file, 100, true);
    ASSERT_TRUE(img) << file;
    const InkColumns c = ink_columns(*img, red);
    ASSERT_GT(c.last - c.first, 100) << "no red curve across the plot";
    int empty = 0;
    for (int px = c.first; px <= c.last; ++px)
        empty += c.count[px] == 0;
    EXPECT_EQ(empty, 0) << "columns of the curve without ink: drawn in pieces";
    const ardeno_test::ShownText shown = ardeno_test::gs_shown_text(file);
    ASSERT_TRUE(shown.ran) << shown.other;
    EXPECT_NE(std::find(shown.shown.begin(), shown.shown.end(), "kept note"), shown.shown.end())
        << "the text sent before the clear is gone";
}

// Bar style 1 draws each bar as a fine dashed line with marks at its
// ends: blue marks (type 2, size 5) at both ends of each bar of
// half-length 1 on a plot 4 high (a column whose ink spans half the
// plot), and a column of ink broken by gaps between them.
TEST_F(HeaderClaims, ErrorBarsInStyleOneAreDashedWithMarksAtTheEnds)
{
    const float x[2] = {1, 2}, y[2] = {2, 2}, e[2] = {1, 1};
    send_xaxes(kId, 1, "x", "%.0f", 0, 3, 12, 1, 0, 0, 0, "");
    send_yaxes(kId, 1, "y", "%.0f", 0, 4, 12, 1, 0, 0, 0, "");
    send_data_Yerror(kId, 1, 0, -1, 2, x, y, e, 1, 1, 2, 3, 5, 3, 1, 0, 1, 1);
    const std::string file = eps("marks");
    send_exit_ardeno(kId);
    const auto img = ardeno_test::gs_render(file, 100, true);
    ASSERT_TRUE(img) << file;
    const InkColumns c = ink_columns(*img, blue);
    ASSERT_GE(c.first, 0) << "nothing blue drawn";
    int marks = 0, dashed = 0;
    for (int px = c.first; px <= c.last; ++px) {
        if (c.span[px] < 100)
            continue;
        // Two marks only: little ink over the bar's length.
        marks += c.count[px] < 30;
        // A dashed line: ink over a third of the length, and gaps.
        dashed += c.count[px] > c.span[px] / 3 && c.count[px] < c.span[px] - 20 && c.run[px] < c.span[px] / 4;
    }
    EXPECT_GT(marks, 0) << "no marks at both ends of a bar";
    EXPECT_GT(dashed, 0) << "no dashed bar line";
}

// send_text sends a colour beyond the codes as 0: colour 16 draws red.
TEST_F(HeaderClaims, TextInColourSixteenIsRed)
{
    const float xx[2] = {0, 1}, yy[2] = {0, 1};
    send_data2(kId, 1, 1, -1, 2, xx, yy, 3, 0, 0, 1, 1);
    send_text(kId, 1, 16, 20, 50, "WWWWWWWW", 0);
    const std::string file = eps("text_colour");
    send_exit_ardeno(kId);
    const auto img = ardeno_test::gs_render(file, 100, true);
    ASSERT_TRUE(img) << file;
    EXPECT_GT(ardeno_test::pixels_near(*img, 255, 0, 0), 50) << "no red text";
    EXPECT_LT(ardeno_test::pixels_near(*img, 255, 255, 255), img->width * img->height) << "nothing drawn";
}

// A density surface of 2000 dots piled up in the middle of the unit
// square (each coordinate the mean of two even draws), counted in the
// automatic boxes, with two levels that ask for labels in "%.1f": the
// labels are drawn, in that format.
TEST_F(HeaderClaims, BuiltSurfaceDrawsTheLabelsItsLevelsAskFor)
{
    constexpr int kDots = 2000;
    std::vector<float> x(kDots), y(kDots);
    uint32_t seed = 12345;
    auto draw = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kDots; ++i) {
        x[i] = (draw() + draw()) / 2;
        y[i] = (draw() + draw()) / 2;
    }
    const float cont[2] = {4, 10}, pix[4] = {0, 20, 0, 255};
    const int colour[2] = {1, 0}, style[2] = {0, 0}, mark[2] = {0, 0}, label[2] = {1, 1}, add[4] = {0, 0, 0, 0};
    send_buildsurface(kId, 1, kDots, x.data(), y.data(), 2, cont, colour, style, mark, label, add, 1, pix, 1,
                      nullptr, nullptr, nullptr, 0, "%.1f", -8421, -8421, -8421, -8421, -8421, -8421, 0);
    const std::string file = eps("density");
    send_exit_ardeno(kId);
    const ardeno_test::ShownText shown = ardeno_test::gs_shown_text(file);
    ASSERT_TRUE(shown.ran) << shown.other;
    const auto has = [&](const std::string &text) {
        return std::find(shown.shown.begin(), shown.shown.end(), text) != shown.shown.end();
    };
    EXPECT_TRUE(has("4.0")) << "no label of level 4";
    EXPECT_TRUE(has("10.0")) << "no label of level 10";
    // The levels themselves are drawn: blue and red lines.
    const auto img = ardeno_test::gs_render(file, 72, true);
    ASSERT_TRUE(img) << file;
    EXPECT_GT(ink_columns(*img, blue).last - ink_columns(*img, blue).first, 20) << "no level 4 line";
    EXPECT_GT(ink_columns(*img, red).last - ink_columns(*img, red).first, 10) << "no level 10 line";
}


namespace {

// The paths of an EPS body by colour: for each colour set by
// "r g b setrgbcolor", the pieces (movetos "m") and the vertices (movetos
// and linetos "l") of the paths drawn in it.
struct Strokes {
    int pieces = 0, vertices = 0;
};

std::map<std::string, Strokes> strokes_by_colour(const std::string &eps)
{
    std::map<std::string, Strokes> out;
    const size_t body = eps.find("% Main body begins here");
    if (body == std::string::npos)
        return out;
    std::istringstream in(eps.substr(body));
    std::vector<std::string> last(3);
    std::string colour, token;
    while (in >> token) {
        if (token == "setrgbcolor")
            colour = last[0] + " " + last[1] + " " + last[2];
        else if (token == "m")
            ++out[colour].pieces, ++out[colour].vertices;
        else if (token == "l")
            ++out[colour].vertices;
        last.erase(last.begin());
        last.push_back(token);
    }
    return out;
}

constexpr const char *kBlueInk = "0.000 0.000 1.000", *kGreenInk = "0.000 1.000 0.000";

}  // namespace

// Each surface request of the library draws its levels as the plain
// curves they are, whatever the slots held before: after error-bar curves
// in slots 0 to 3 (bars with their flag set, in bar styles 0 and 1) no
// level is drawn as pairs of points (bars). On a 30 x 30 grid of x^2 + y^2
// over -2..2 levels 1 and 3 are each one closed line, the same as when the
// request follows itself. (The density surface's automatic boxes follow
// the axes of the window, which the error bars change, so its lines are
// not compared.)
TEST_F(HeaderClaims, SurfacesAfterErrorBarsDrawTheirLevelsAsLines)
{
    constexpr int kSide = 30;
    std::vector<float> grid(kSide * kSide), gx, gy, gz;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const float x = -2 + 4.0f * i / (kSide - 1), y = -2 + 4.0f * j / (kSide - 1);
            grid[(kSide - 1 - j) * kSide + i] = x * x + y * y;
            gx.push_back(x);
            gy.push_back(y);
            gz.push_back(x * x + y * y);
        }
    // Dots piled round the middle for the density surface.
    std::vector<float> dx, dy;
    uint32_t seed = 777;
    auto draw = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 4000; ++i) {
        dx.push_back((draw() + draw() + draw()) / 3);
        dy.push_back((draw() + draw() + draw()) / 3);
    }
    const float cont[2] = {1, 3}, dcont[2] = {1, 3}, pix[4] = {0, 20, 0, 255};
    const int colour[2] = {1, 4}, style[2] = {0, 0}, mark[2] = {0, 0}, label[2] = {0, 0}, add[4] = {0, 0, 0, 0};
    struct Case {
        const char *name;
        std::function<void()> send;
    } cases[] = {
        {"send_datasurf",
         [&] {
             send_datasurf(kId, 1, kSide, kSide, -2, 2, -2, 2, grid.data(), 2, cont, colour, style, mark, label, add,
                           -8421, 1, pix, 1, nullptr, nullptr, nullptr, 0, "", 0);
         }},
        {"send_irregulardatasurf",
         [&] {
             send_irregulardatasurf(kId, 1, kSide, kSide, kSide * kSide, gx.data(), gy.data(), gz.data(), 2, cont,
                                    colour, style, mark, label, add, -8421, 1, pix, 1, nullptr, nullptr, nullptr, 0,
                                    "", 0);
         }},
        {"send_buildsurface",
         [&] {
             send_buildsurface(kId, 1, static_cast<int>(dx.size()), dx.data(), dy.data(), 2, dcont, colour, style,
                               mark, label, add, 1, pix, 1, nullptr, nullptr, nullptr, 0, "", -8421, -8421, -8421,
                               -8421, -8421, -8421, 1);
         }},
    };
    const float x[4] = {-1, 0, 1, 1.5f}, y[4] = {0, 1, 0, 1}, e[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<std::string> after_bars, again;
    for (const Case &c : cases) {
        const std::string n = std::to_string(after_bars.size());
        // The automatic boxes of the density surface follow the axes last
        // drawn: the pictures compared are each drawn after one of the same
        // surface.
        c.send();
        eps("first" + n + "_");
        c.send();
        again.push_back(eps("again" + n + "_"));
        // Bars in slots 0 and 2, their curves in 1 and 3.
        send_data_Yerror(kId, 1, 1, 0, 4, x, y, e, 3, 0, 0, 3, 1, 3, 0, 0, 1, 1);
        send_data_Yerror(kId, 1, 0, 2, 4, x, y, e, 3, 1, 2, 3, 3, 3, 0, 0, 1, 1);
        c.send();
        after_bars.push_back(eps("bars" + n + "_"));
    }
    send_exit_ardeno(kId);

    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        auto bars = strokes_by_colour(ardeno_test::read_file(after_bars[k]));
        auto plain = strokes_by_colour(ardeno_test::read_file(again[k]));
        for (const char *ink : {kBlueInk, kGreenInk}) {
            SCOPED_TRACE(ink);
            ASSERT_GE(plain[ink].vertices, 10) << "no level drawn";
            // Pairs of points drawn as bars: one lineto a piece.
            EXPECT_GT(bars[ink].vertices, 2 * bars[ink].pieces) << "a level drawn as bars";
            if (k < 2) {
                EXPECT_EQ(bars[ink].pieces, plain[ink].pieces);
                EXPECT_EQ(bars[ink].vertices, plain[ink].vertices);
                EXPECT_EQ(bars[ink].pieces, 1) << "a circle of the grid drawn in pieces";
            }
        }
    }
}
