// Text sizes on paper: every text option of a command file that takes a
// size makes its text as much larger in the PostScript, rendered by
// ghostscript, as the screen draws it larger: the ink of each text at
// size 3 against its ink at size 1, measured on the page, is the ratio of
// the magnifications the screen draws the two at.
#include "command_fixture.h"

#include "draw/device.h"
#include "support/ghostscript.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kCyan{0, 255, 255}, kBlack{0, 0, 0},
              kPlum{243, 62, 150};

// Where a text lies among the ink of its colour: the lowest or topmost
// band of rows, the leftmost band of columns, the rows of the leftmost
// band of columns (a text that stands left of other ink in its colour, in
// rows of its own), anywhere, or anywhere but on lines one pixel high (a
// tick drawn in the text's colour up to the text).
enum class Band { Any, Lowest, Topmost, Leftmost, LeftmostRows, AnyButHairlines };

// The ink of one colour in a band, measured along the text: its width, or
// its height for a text turned a quarter.
struct Measure {
    Rgb colour;
    Band band;
    bool along_height;
};

// Texts are rendered without smoothing: their pixels have their colour
// exactly, which no colour table of a surface beside them has.
bool near(const ardeno_test::Image &img, int x, int y, Rgb c)
{
    const uint8_t *p = img.at(x, y);
    return std::abs(p[0] - c.r) < 8 && std::abs(p[1] - c.g) < 8 && std::abs(p[2] - c.b) < 8;
}

// Runs of consecutive lines (rows or columns) holding ink; a gap of one
// line does not split a run.
std::vector<std::pair<int, int>> runs(const std::vector<bool> &inked)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
        if (!inked[i])
            continue;
        if (!out.empty() && out.back().second >= i - 2)
            out.back().second = i;
        else
            out.emplace_back(i, i);
    }
    return out;
}

// The extent in pixels of the measured ink; -1 when there is none.
int extent(const ardeno_test::Image &img, const Measure &m)
{
    std::vector<bool> rows(img.height), cols(img.width);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (near(img, x, y, m.colour))
                rows[y] = cols[x] = true;
    int x0 = 0, x1 = img.width - 1, y0 = 0, y1 = img.height - 1;
    if (m.band == Band::Lowest || m.band == Band::Topmost) {
        const auto r = runs(rows);
        if (r.empty())
            return -1;
        std::tie(y0, y1) = m.band == Band::Lowest ? r.back() : r.front();
    } else if (m.band == Band::Leftmost || m.band == Band::LeftmostRows) {
        const auto c = runs(cols);
        if (c.empty())
            return -1;
        std::tie(x0, x1) = c.front();
        if (m.band == Band::LeftmostRows) {
            std::vector<bool> in(img.height);
            for (int y = 0; y < img.height; ++y)
                for (int x = x0; x <= x1 && !in[y]; ++x)
                    in[y] = near(img, x, y, m.colour);
            std::tie(y0, y1) = runs(in).front();
            x0 = 0, x1 = img.width - 1;
        }
    }
    auto counts = [&](int x, int y) {
        if (!near(img, x, y, m.colour))
            return false;
        if (m.band != Band::AnyButHairlines)
            return true;
        return (y > 0 && near(img, x, y - 1, m.colour)) || (y + 1 < img.height && near(img, x, y + 1, m.colour));
    };
    int l = img.width, r = -1, t = img.height, b = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (counts(x, y)) {
                l = std::min(l, x), r = std::max(r, x);
                t = std::min(t, y), b = std::max(b, y);
            }
    if (r < 0)
        return -1;
    return m.along_height ? b - t + 1 : r - l + 1;
}

// The text lines of a case at a size: "{H}" stands for the size.
std::string at_size(std::string lines, const std::string &size)
{
    for (size_t p; (p = lines.find("{H}")) != std::string::npos;)
        lines.replace(p, 3, size);
    return lines;
}

// A case: the command lines that draw one text at the size "{H}", the
// text style the engine draws it in (-1: a page text, whose size is in
// centimetres) and how its ink is found on the page.
struct Case {
    const char *name;
    std::string lines;
    int style;
    Measure measure;
};

class TextSizes : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        write("d.dat", "0 0\n10 10\n");
        std::string grid;
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 20; ++c)
                grid += std::to_string((r * c) % 7 * 0.5) + " ";
            grid += "\n";
        }
        write("g.dat", grid);
    }

    // Each case printed at sizes 1 and 3: the ratio of its ink on paper
    // is the ratio of the screen's magnifications.
    void expect_as_on_screen(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            int width[2] = {0, 0};
            const char *sizes[2] = {"1", "3"};
            for (int k = 0; k < 2; ++k) {
                const std::string out = std::string("size") + sizes[k];
                write("run.com", at_size(c.lines, sizes[k]) + "SendToFile File=\"" + out + "\"\n");
                ardeno_test::run({"rm", "-f", file(out + ".ps")});
                const auto r = run_batch(dir_.path(), file("run.com"));
                const auto img = ardeno_test::gs_render(file(out + ".ps"), 150);
                ASSERT_TRUE(img) << r.out;
                width[k] = extent(*img, c.measure);
                ASSERT_GT(width[k], 4) << "size " << sizes[k];
            }
            // The screen magnifies a text by the factor the engine hands it:
            // the size times the window's magnification, the same at both sizes.
            const double screen = c.style < 0 ? 3.0
                                              : text_face(c.style, 3.0, 3.0).x / text_face(c.style, 1.0, 1.0).x;
            const double paper = static_cast<double>(width[1]) / width[0];
            std::printf("%-22s paper %4d -> %4d px, ratio %.3f; screen %.3f\n", c.name, width[0], width[1], paper,
                        screen);
            EXPECT_NEAR(paper, screen, 0.08 * screen) << width[0] << " -> " << width[1] << " pixels";
        }
    }

    const std::string surface = "ReadSurface \"g.dat\" REGULAR\n";
    const std::string view3d = surface + "3DView Up/Down=30 Right/Left=30\nZLimits Min=0 Max=3 Plum\n";
    // The X axis draws in red, the Y axis in blue, the Z axis in plum; each
    // case's own text is the only ink of its colour in its band.
    const std::string plot = "ReadFile \"d.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                             "XLimits Min=0 Max=10 Red\nYLimits Min=0 Max=10 Blue\n";
};

TEST_F(TextSizes, PlotAndPageTextsAreAsMuchLargerOnPaperAsOnTheScreen)
{
    expect_as_on_screen({
        {"PlotText", plot + "PlotText \"WWWW\" XStart=1.5 YStart=6 Height={H} Green\n", TEXT_AXIS,
         {kGreen, Band::Any, false}},
        {"PlotText Bold", plot + "PlotText \"WWWW\" XStart=1.5 YStart=6 Height={H} Green Bold\n", TEXT_TITLE,
         {kGreen, Band::Any, false}},
        {"PlotText with markup", plot + "PlotText \"W^{2}W_{i}W\" XStart=1.5 YStart=6 Height={H} Green\n", TEXT_AXIS,
         {kGreen, Band::Any, false}},
        {"PlotText turned", plot + "PlotText \"WWWW\" XStart=5 YStart=1 Height={H} Angle=90 Green\n", TEXT_AXIS,
         {kGreen, Band::Any, true}},
        {"PlotTitle", plot + "PlotTitle \"WWWW\" Height={H}\n", TEXT_TITLE, {kBlack, Band::Topmost, false}},
        {"PageText",
         plot + "DrawCell XStart=2 YStart=2 Width=10 Height=10\n"
                "PageText \"WWWW\" XStart=2 YStart=20 Height={H} Green\n",
         -1, {kGreen, Band::Any, false}},
    });
}

TEST_F(TextSizes, AxisTitlesAndLabelsAreAsMuchLargerOnPaperAsOnTheScreen)
{
    expect_as_on_screen({
        {"XTitle", plot + "NoXLabel\nXTitle \"WWWW\" Height={H}\n", TEXT_AXIS, {kRed, Band::Lowest, false}},
        {"YTitle", plot + "NoYLabel\nYTitle \"WWWW\" Height={H}\n", TEXT_AXIS, {kBlue, Band::Leftmost, true}},
        {"XLabel", plot + "XTitle \"\"\nXLabel LabelStep=1 Delta=-1 LabelHeight={H} List= 5 \"WWWW\"\n", TEXT_AXIS,
         {kRed, Band::Lowest, false}},
        // Between two grid lines, without its tick, short enough to stay on
        // the page at size 3 (the frame keeps its place).
        {"YLabel", plot + "YTitle \"\"\nYLabel LabelStep=1 Delta=-1 LabelHeight={H} List= 5.5 \"!WW\"\n", TEXT_AXIS,
         {kBlue, Band::LeftmostRows, false}},
        {"PlotAxis title",
         plot + "PlotAxis Location=Free XStart=2 YStart=8 XEnd=8 YEnd=8 Min=0 Max=1 "
                "TitleHeight={H} Title=\"WWWW\" Cyan\n",
         TEXT_AXIS, {kCyan, Band::Lowest, false}},
        {"PlotAxis labels",
         plot + "PlotAxis Location=Free XStart=2 YStart=8 XEnd=8 YEnd=8 Min=0 Max=1 "
                "LabelHeight={H} List= 0.5 \"WWWW\" Cyan\n",
         TEXT_AXIS, {kCyan, Band::Lowest, false}},
    });
}

TEST_F(TextSizes, ColourBarAnd3DAxisTextsAreAsMuchLargerOnPaperAsOnTheScreen)
{
    expect_as_on_screen({
        // The colour bar right of the map, its label after a tick in its colour.
        {"DrawColorScaleLabels",
         surface + "ContourAddings Surface\nXLimits Min=0 Max=40\n"
                   "DrawColorScale XStart=55% YStart=10% XEnd=59% YEnd=90%\n"
                   "DrawColorScaleLabels Size={H} List= 1.5 \"WWWW\" Plum\n",
         TEXT_SMALL, {kPlum, Band::AnyButHairlines, false}},
        // Left of the Z axis in the 3-D view, the title left of the labels.
        {"ZTitle in 3-D", view3d + "ZTitle \"WWWW\" Height={H}\n", TEXT_AXIS, {kPlum, Band::Leftmost, true}},
        {"ZLabel in 3-D", view3d + "ZTitle \"\"\nZLabel LabelStep=1 Delta=-1 LabelHeight={H} List= 1.5 \"WW\"\n",
         TEXT_AXIS, {kPlum, Band::Leftmost, true}},
    });
}

}  // namespace
