// Figures against their own keys, on paper: a surface raster against its
// colour bar and the bar's labels, and the circles of a circular diagram
// against the curves drawn in it. Each command file is run by the batch
// program, as a user runs it, and the PostScript it writes is read back.
#include "command_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FigureKeysTest : public CommandTest {
protected:
    // Runs the command file <name>.com, which writes <name>.ps; its text.
    std::string plot(const std::string &name, const std::string &commands)
    {
        write(name + ".com", commands + "SendToFile File=\"" + name + ".ps\" Color\n");
        ardeno_test::RunOptions opt;
        opt.cwd = dir_.path();
        opt.env["DISPLAY"] = "";
        opt.env["HOME"] = dir_.path();
        const auto r = ardeno_test::run({ardeno_test::program_path(), "-NODISPLAY", name + ".com"}, opt);
        EXPECT_EQ(r.status, 255) << r.out << r.err;
        return ardeno_test::read_file(file(name + ".ps"));
    }
};

// One image of a PostScript file as the device writes it: its indexes,
// and where it lies on the page in points (left, bottom, width, height).
struct PsImage {
    int width = 0, height = 0;
    double left = 0, bottom = 0, drawn_width = 0, drawn_height = 0;
    std::vector<int> index;
    int at(int column, int row) const { return index[static_cast<size_t>(row) * width + column]; }
};

std::vector<PsImage> ps_images(const std::string &ps)
{
    std::vector<PsImage> images;
    static const std::regex head(R"(%  width = (\d+), height = (\d+)\n)");
    static const std::regex place(R"(\s(-?[\d.]+) (-?[\d.]+) translate\n\s(-?[\d.]+) (-?[\d.]+) scale)");
    for (auto it = std::sregex_iterator(ps.begin(), ps.end(), head); it != std::sregex_iterator(); ++it) {
        PsImage img;
        img.width = std::stoi((*it)[1]);
        img.height = std::stoi((*it)[2]);
        const size_t from = static_cast<size_t>(it->position() + it->length());
        std::smatch m;
        const std::string rest = ps.substr(from, 4000);
        if (!std::regex_search(rest, m, place))
            break;
        img.left = std::stod(m[1]);
        img.bottom = std::stod(m[2]);
        img.drawn_width = std::stod(m[3]);
        img.drawn_height = std::stod(m[4]);
        // The colour table follows the first "drawcolorimage" line after the
        // procedure's definition, the runs the second.
        size_t runs = ps.find("\ndrawcolorimage\n", from);
        if (runs == std::string::npos)
            break;
        runs += 16;
        const size_t end = ps.find("pop pop setmatrix", runs);
        std::string hex;
        for (size_t i = runs; i < end; ++i)
            if (std::isxdigit(static_cast<unsigned char>(ps[i])))
                hex += ps[i];
        for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
            const int count = std::stoi(hex.substr(i, 2), nullptr, 16) + 1;
            img.index.insert(img.index.end(), count, std::stoi(hex.substr(i + 2, 2), nullptr, 16));
        }
        EXPECT_EQ(img.index.size(), static_cast<size_t>(img.width) * img.height);
        images.push_back(std::move(img));
    }
    return images;
}

// The labels of a vertical colour bar (drawn left-aligned to its right):
// their values and heights on the page in points.
struct BarLabel {
    double value, y;
};
std::vector<BarLabel> bar_labels(const std::string &ps)
{
    std::vector<BarLabel> labels;
    static const std::regex text(R"(\((-?\d+\.\d)\) \d+ (\d+) 1 just-string)");
    for (auto it = std::sregex_iterator(ps.begin(), ps.end(), text); it != std::sregex_iterator(); ++it)
        labels.push_back({std::stod((*it)[1]), std::stod((*it)[2]) * 0.06});
    return labels;
}

// A 200 x 200 grid whose values run from 0 at the left edge to 3 at the
// right, shown as a raster filling the plot area (data limits of the
// grid, no margin) beside a vertical colour bar labelled 0, 1, 2, 3. For
// cells sampled along a row of the raster, their level is looked up on
// the bar (the middle of the bar's rows in that level) and read as a value
// with the bar's labels: the bar must give back the cell's own value, with
// and without a stretch, whatever range the raster took.
TEST_F(FigureKeysTest, ColourMapCellsReadBackTheirValuesOnTheirOwnColourBar)
{
    std::string grid;
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < 200; ++c)
            grid += std::to_string(c * 3.0 / 199) + " ";
        grid += "\n";
    }
    write("grid.dat", grid);
    const struct {
        const char *name, *stretch;
    } kCases[] = {
        {"automatic", ""},
        {"stretched", "SurfaceStretch Zmin=0 Zmax=3 FirstLevel=0 LastLevel=255\n"},
        {"levels", "SurfaceStretch Zmin=0 Zmax=3 FirstLevel=30 LastLevel=220\n"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string ps = plot(c.name, std::string("ReadSurface \"grid.dat\" REGULAR\nContourAddings Surface\n"
                                                        "XLimits Min=0 Max=199\nYLimits Min=0 Max=199\nScaleToFrame\n") +
                                                c.stretch +
                                                "DrawColorScale XStart=84% YStart=10% XEnd=90% YEnd=90%\n"
                                                "DrawColorScaleLabels List= 0 0 1 1 2 2 3 3\n");
        const std::vector<PsImage> images = ps_images(ps);
        ASSERT_EQ(images.size(), 2u);
        const PsImage &map = images[0], &bar = images[1];
        ASSERT_GT(bar.height, bar.width) << "a vertical bar";
        const std::vector<BarLabel> labels = bar_labels(ps);
        ASSERT_GE(labels.size(), 2u) << "labels inside the bar's range";
        const BarLabel &a = labels.front(), &b = labels.back();
        auto value_at = [&](double y) { return a.value + (y - a.y) * (b.value - a.value) / (b.y - a.y); };
        // Heights of the levels along the bar: the mean of their rows' middles.
        std::vector<double> sum(256, 0.0);
        std::vector<int> rows(256, 0);
        for (int r = 0; r < bar.height; ++r) {
            const int level = bar.at(bar.width / 2, r);
            sum[level] += bar.bottom + bar.drawn_height * (1 - (r + 0.5) / bar.height);
            ++rows[level];
        }
        int compared = 0;
        const int row = map.height / 2;
        // Values beyond the mapped range take the end levels: those cells
        // say nothing.
        int lowest = 255, highest = 0;
        for (int col = 0; col < map.width; ++col) {
            lowest = std::min(lowest, map.at(col, row));
            highest = std::max(highest, map.at(col, row));
        }
        for (int col = 5; col < map.width; col += 25) {
            // Each cell samples the grid at its middle.
            const double value = 3.0 * (col + 0.5) / map.width;
            const int level = map.at(col, row);
            if (level == lowest || level == highest)
                continue;
            ASSERT_GT(rows[level], 0) << "level " << level << " of the value " << value << " is on the bar";
            // A level's band on the bar stands for a range of values: half a
            // level (3 / 190 / 2 at most here) and half a bar row apart.
            EXPECT_NEAR(value_at(sum[level] / rows[level]), value, 0.012)
                << "cell at column " << col << ", level " << level;
            ++compared;
        }
        EXPECT_GE(compared, 8);
    }
}

// The colour in force ("r g b setrgbcolor") where the text first shows
// the needle; empty when none.
std::string colour_at(const std::string &ps, const std::string &needle)
{
    const size_t at = ps.find(needle);
    if (at == std::string::npos)
        return "";
    const size_t set = ps.rfind(" setrgbcolor", at);
    if (set == std::string::npos)
        return "";
    const size_t line = ps.rfind('\n', set);
    std::string colour = ps.substr(line + 1, set - line - 1);
    colour.erase(0, colour.find_first_not_of(' '));
    return colour;
}

// The line points ("x y l") of the plot's paths drawn in the colour.
long line_points(const std::string &ps, const std::string &colour)
{
    std::istringstream in(ps.substr(ps.find("% Main body begins here")));
    std::string line, current;
    long count = 0;
    while (std::getline(in, line)) {
        const size_t set = line.find(" setrgbcolor");
        if (set != std::string::npos) {
            current = line.substr(0, set);
            current.erase(0, current.find_first_not_of(' '));
            continue;
        }
        if (current != colour)
            continue;
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            count += w == "l";
    }
    return count;
}

// A polar curve in its default colour (red) under a circular diagram set
// only by PolarAxis and RadiusList: the outer circle, the listed circle and
// its label take the radial colour, black by default, and the curve stays
// red. The picture shows it too: the diagram adds no red ink.
TEST_F(FigureKeysTest, PolarCirclesAndRadialLabelsTakeTheRadialColourNotTheCurves)
{
    std::string data;
    for (int a = 0; a <= 360; a += 2)
        data += std::to_string(1 + std::cos(a * M_PI / 180)) + " " + std::to_string(a) + "\n";
    write("polar.dat", data);
    const std::string curve = "ReadFile \"polar.dat\" Polar NColumns=2 XColumn=1 YColumn=2\n"
                              "XLimits Min=-2 Max=2\nYLimits Min=-2 Max=2\nNoGrid\n";
    const std::string bare = plot("bare", curve);
    const std::string circled = plot("circled", curve + "PolarAxis XCenter=0 YCenter=0 RadiusMax=2\nRadiusList 1.5\n");
    const std::string red = "1.000 0.000 0.000", black = "0.000 0.000 0.000";
    EXPECT_EQ(colour_at(circled, "(1.5) "), black) << "the radial label";
    ASSERT_GT(line_points(bare, red), 100) << "the curve is red";
    EXPECT_EQ(line_points(circled, red), line_points(bare, red)) << "only the curve is red";
    // Two circles of about 360 segments each.
    EXPECT_GT(line_points(circled, black), line_points(bare, black) + 600) << "the circles are black";

    const auto plain = ardeno_test::gs_render(file("bare.ps"), 72);
    const auto diagram = ardeno_test::gs_render(file("circled.ps"), 72);
    ASSERT_TRUE(plain && diagram);
    const long red_ink = ardeno_test::pixels_near(*plain, 255, 0, 0, 60);
    ASSERT_GT(red_ink, 100);
    EXPECT_LE(ardeno_test::pixels_near(*diagram, 255, 0, 0, 60), red_ink + red_ink / 20) << "circles drawn red";
}

}  // namespace
