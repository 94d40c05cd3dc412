// Built-in colour tables in the batch program: a grid shown as a surface
// image in a table chosen by SurfaceLUT and written as EPS, by a command
// file run without a display (with and without -NODISPLAY). The picture
// rendered by ghostscript shows the table's colours.
#include "command_fixture.h"

#include "support/ghostscript.h"
#include "surface/lut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

class BatchLutTest : public CommandTest {
public:
    void put(const std::string &name, const std::string &text) const { write(name, text); }
    std::string path(const std::string &name) const { return file(name); }
    ardeno_test::RunResult ardeno(const std::vector<std::string> &args)
    {
        ardeno_test::RunOptions opt;
        opt.cwd = dir_.path();
        opt.env["DISPLAY"] = "";
        opt.env["HOME"] = dir_.path();
        std::vector<std::string> argv{ardeno_test::program_path()};
        argv.insert(argv.end(), args.begin(), args.end());
        return ardeno_test::run(argv, opt);
    }
};

TEST_F(BatchLutTest, BuiltInTablesColourTheSurfaceImage)
{
    // Levels 0 to 255 from the left edge to the right.
    std::string grid;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 64; ++c)
            grid += std::to_string(c * 255.0 / 63) + " ";
        grid += "\n";
    }
    write("g.dat", grid);
    for (const std::vector<std::string> &options : {std::vector<std::string>{}, std::vector<std::string>{"-NODISPLAY"}})
        for (int number : {1, 3, 12}) {
            // Output names end in a letter: two trailing digits would be cut.
            const std::string name = "lut" + std::to_string(number) + (options.empty() ? "-batch" : "-nodisplay");
            SCOPED_TRACE(name);
            write(name + ".com", "ReadSurface \"g.dat\" REGULAR\nContourAddings Surface\nSurfaceStretch 0 255 0 255\n"
                                 "SurfaceLUT LutNumber=" + std::to_string(number) +
                                     "\nSendToEPSFile File=\"" + name + "\" Color\n");
            std::vector<std::string> args = options;
            args.push_back(name + ".com");
            const auto r = ardeno(args);
            EXPECT_EQ(r.status, 255) << r.out << r.err;
            const auto img = ardeno_test::gs_render(file(name + ".eps"), 72, true);
            ASSERT_TRUE(img) << r.out;
            uint16_t red[256], green[256], blue[256];
            ASSERT_TRUE(Ard_builtin_lut(conv_lut_index[number], red, green, blue));
            for (int level : {64, 128, 192})
                EXPECT_GT(ardeno_test::pixels_near(*img, red[level], green[level], blue[level]), 20)
                    << "level " << level << ": " << red[level] << " " << green[level] << " " << blue[level];
        }
}

// A grid of values 100 to 163 from the left edge to the right (the levels
// are not the values), shown as an image by a command file that ends with
// the given commands and writes <name>.eps; the rendered picture.
std::optional<ardeno_test::Image> grid_image(BatchLutTest &t, const std::string &name, const std::string &commands,
                                             std::vector<std::string> args)
{
    std::string grid;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 64; ++c)
            grid += std::to_string(100 + c) + " ";
        grid += "\n";
    }
    t.put("g.dat", grid);
    t.put(name + ".com", "ReadSurface \"g.dat\" REGULAR\nContourAddings Surface\n" + commands +
                             "SendToEPSFile File=\"" + name + "\" Color\n");
    args.push_back(name + ".com");
    const auto r = t.ardeno(args);
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    auto img = ardeno_test::gs_render(t.path(name + ".eps"), 72, true);
    EXPECT_TRUE(img) << r.out;
    return img;
}

// A grid shown as an image with neither SurfaceStretch nor SurfaceLUT takes
// the start colour table stretched over the grid's values, as a new surface
// shows on the screen.
TEST_F(BatchLutTest, GridImageWithoutStretchOrTableShowsTheStartTable)
{
    uint16_t red[256], green[256], blue[256];
    ASSERT_TRUE(Ard_builtin_lut(2, red, green, blue));  // the start table
    for (const std::vector<std::string> &options : {std::vector<std::string>{}, std::vector<std::string>{"-NODISPLAY"}}) {
        const std::string name = options.empty() ? "plain-batch" : "plain-nodisplay";
        SCOPED_TRACE(name);
        const auto img = grid_image(*this, name, "", options);
        ASSERT_TRUE(img);
        EXPECT_LT(ardeno_test::pixels_near(*img, 0, 0, 0, 30), img->width * img->height / 4) << "mostly black";
        // The lowest value takes the first entry, the highest the last, and
        // the middle one the middle of the table.
        for (int level : {0, 128, 255})
            EXPECT_GT(ardeno_test::pixels_near(*img, red[level], green[level], blue[level], 20), 20)
                << "level " << level << ": " << red[level] << " " << green[level] << " " << blue[level];
    }
}

// A file that gives SurfaceStretch or SurfaceLUT draws its grid image in the
// colours it chose, as before a grid without either took the start table
// (the references were rendered then).
TEST_F(BatchLutTest, GridImageWithStretchOrTableKeepsItsColours)
{
    const struct {
        const char *name;
        const char *commands;
    } kCases[] = {
        {"batch_grid_stretch", "SurfaceStretch Zmin=110 Zmax=150 FirstLevel=20 LastLevel=230\n"},
        {"batch_grid_lut", "SurfaceLUT LutNumber=3\n"},
        {"batch_grid_lut_stretch", "SurfaceLUT LutNumber=5\nSurfaceStretch 100 163 0 255\n"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto img = grid_image(*this, c.name, c.commands, {"-NODISPLAY"});
        ASSERT_TRUE(img);
        EXPECT_EQ(ardeno_test::check_golden(*img, c.name), "");
    }
}

// A number that names no built-in table (they are 1 to 14) loads no table:
// the line the manual gives is said, and the table chosen before stays in use.
TEST_F(BatchLutTest, NumberOfNoTableIsRefusedAndTheTableInUseStays)
{
    uint16_t red[256], green[256], blue[256];
    ASSERT_TRUE(Ard_builtin_lut(conv_lut_index[3], red, green, blue));
    for (const char *number : {"0", "15", "-1", "256"}) {
        const std::string name = std::string("badlut") + (number[0] == '-' ? "m1" : number) + "x";
        SCOPED_TRACE(name);
        write("g.dat", [] {
            std::string grid;
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 64; ++c)
                    grid += std::to_string(c * 255.0 / 63) + " ";
                grid += "\n";
            }
            return grid;
        }());
        write(name + ".com", "ReadSurface \"g.dat\" REGULAR\nContourAddings Surface\nSurfaceStretch 0 255 0 255\n"
                             "SurfaceLUT LutNumber=3\nSurfaceLUT LutNumber=" + std::string(number) +
                                 "\nSendToEPSFile File=\"" + name + "\" Color\n");
        const auto r = ardeno({"-NODISPLAY", name + ".com"});
        const std::string said = r.out + r.err;
        EXPECT_NE(said.find("Unable to open file LUT file!"), std::string::npos) << said;
        const auto img = ardeno_test::gs_render(file(name + ".eps"), 72, true);
        ASSERT_TRUE(img) << said;
        for (int level : {64, 128, 192})
            EXPECT_GT(ardeno_test::pixels_near(*img, red[level], green[level], blue[level]), 20) << "level " << level;
    }
}

// The page of a map rendered at dpi: where each data position lies in its
// pixels (x to the right, y down from the top row, pixel (i, j) covering
// [i, i + 1) x [j, j + 1)), from the places of the first and last axis
// labels in the file (they stand at their ticks) and the page placement
// of an A4 page that holds the plot upright at its own size.
struct PageMapping {
    double x0 = 0, x_per = 0, y0 = 0, y_per = 0;   // pixel = p0 + value * per
    double x(double v) const { return x0 + v * x_per; }
    double y(double v) const { return y0 + v * y_per; }
};

std::optional<PageMapping> page_mapping(const std::string &ps, int dpi)
{
    double plot_w = 0, plot_h = 0;
    struct Label {
        double value, at;
    };
    std::vector<Label> xs, ys;
    size_t from = 0;
    while (from < ps.size()) {
        size_t end = ps.find('\n', from);
        if (end == std::string::npos)
            end = ps.size();
        const std::string line = ps.substr(from, end - from);
        from = end + 1;
        double a = 0, b = 0;
        char text[64];
        int just = 0, dx = 0, dy = 0;
        if (std::sscanf(line.c_str(), "/plot-up page-width %lf div page-height %lf div", &a, &b) == 2)
            plot_w = a, plot_h = b;
        else if (std::sscanf(line.c_str(), "(%63[-0-9.]) %d %d %d just-string", text, &dx, &dy, &just) == 4 &&
                 (just == 3 || just == 5))
            (just == 3 ? xs : ys).push_back({std::atof(text), double(just == 3 ? dx : dy)});
    }
    if (!(plot_w > 0 && plot_w <= 595 && plot_h > 0 && plot_h <= 842) || xs.size() < 2 || ys.size() < 2)
        return std::nullopt;
    // Device units are 1/1200 inch from the lower left corner of the plot,
    // centred on the page.
    const double k = dpi / 72.0, tx = (595 - plot_w) / 2, ty = (842 - plot_h) / 2;
    const Label &xa = xs.front(), &xb = xs.back(), &ya = ys.front(), &yb = ys.back();
    PageMapping m;
    const double du_x = (xb.at - xa.at) / (xb.value - xa.value), du_y = (yb.at - ya.at) / (yb.value - ya.value);
    m.x_per = du_x * 0.06 * k;
    m.x0 = (tx + (xa.at - xa.value * du_x) * 0.06) * k;
    m.y_per = -du_y * 0.06 * k;
    m.y0 = (842 - ty - (ya.at - ya.value * du_y) * 0.06) * k;
    return m;
}

}  // namespace

// A map through table 9, read each way a grid reaches a window: a text
// grid of more nodes than the page has cells, with an undefined value and
// with a stretch onto some of the levels, scattered points in metres, in
// degrees and on the uneven latitudes of a Mercator grid, a binary grid.
// Over the whole plot area (ScaleToFrame), the page rendered at 110 dpi:
// every pixel of the map's outermost rows and columns, just inside the
// frame, is neither the white of a pixel without value nor far from the
// pixel next to it inwards (the surfaces are smooth), where no grid line or
// tick crosses it. With the plot's own margins round the data, the map's
// edges lie anywhere in the page's cells: rendered at 110, 120 and 150 dpi,
// every pixel whose middle lies inside the data's rectangle (placed by the
// axis labels), the outermost ring too, is the map's.
TEST_F(BatchLutTest, TheBorderCellsOfAMapKeepTheirColourOnPaper)
{
    auto wave = [](int i, int j) { return -2000 + 4000 * std::pow(std::sin(i * 0.01 + j * 0.012), 2); };
    std::string text, binary, metres, degrees, mercator;
    for (int j = 0; j < 300; ++j) {
        for (int i = 0; i < 300; ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "%.1f ", wave(i, j));
            text += number;
            const float v = static_cast<float>(wave(i, j));
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            for (int b = 0; b < 4; ++b)
                binary += static_cast<char>((bits >> (8 * b)) & 0xff);
        }
        text += "\n";
    }
    for (int j = 0; j < 120; ++j)
        for (int i = 0; i < 120; ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "%.1f %.1f %.2f\n", 400000 + 137.0 * i, 4500000 + 137.0 * j,
                          wave(2 * i, 2 * j));
            metres += line;
            std::snprintf(line, sizeof line, "%.6f %.6f %.2f\n", -70.3 + i * 0.6 / 119, 41.1 + j * 0.6 / 119,
                          wave(2 * i, 2 * j));
            degrees += line;
        }
    // Longitudes 234.0167 to 237.9834 in even steps, latitudes 48.0164 to
    // 49.9842 even in Mercator's y (their steps grow northwards), written
    // as single-precision values are printed in full.
    const double pi = std::acos(-1.0), lat0 = 48.0164 * pi / 180, lat1 = 49.9842 * pi / 180;
    auto merc = [](double lat) { return std::log(std::tan(lat / 2 + std::acos(-1.0) / 4)); };
    double lon_lo = 1e9, lon_hi = -1e9, lat_lo = 1e9, lat_hi = -1e9;
    for (int j = 0; j < 91; ++j)
        for (int i = 0; i < 120; ++i) {
            const double y = merc(lat0) + j * (merc(lat1) - merc(lat0)) / 90;
            const float lat = static_cast<float>((2 * std::atan(std::exp(y)) - pi / 2) * 180 / pi);
            const float lon = static_cast<float>(234.0167 + i * (237.9834 - 234.0167) / 119);
            lon_lo = std::min(lon_lo, double(lon)), lon_hi = std::max(lon_hi, double(lon));
            lat_lo = std::min(lat_lo, double(lat)), lat_hi = std::max(lat_hi, double(lat));
            char line[96];
            std::snprintf(line, sizeof line, "%.17g %.17g %.1f\n", lon, lat, wave(3 * i, 4 * j));
            mercator += line;
        }
    put("grid.dat", text);
    put("grid.bin", binary);
    put("metres.dat", metres);
    put("degrees.dat", degrees);
    put("mercator.dat", mercator);
    struct Road {
        const char *name, *read;
        double x_lo, x_hi, y_lo, y_hi;   // the data's rectangle
        double unit = 1;                 // of the axis labels
    };
    const double m_hi = 137.0 * 119;
    const Road roads[] = {
        {"textgrid", "ReadSurface \"grid.dat\"\n", 0, 299, 0, 299},
        {"undefined", "ReadSurface \"grid.dat\" UndefValue=-9999\n", 0, 299, 0, 299},
        {"stretched", "ReadSurface \"grid.dat\"\nSurfaceStretch Zmin=-2000 Zmax=2000 FirstLevel=10 LastLevel=250\n",
         0, 299, 0, 299},
        {"metres", "ReadSurface \"metres.dat\" Irregular XColumn=1 YColumn=2 ZColumn=3\n", 400000, 400000 + m_hi,
         4500000, 4500000 + m_hi, 1000},
        {"degrees", "ReadSurface \"degrees.dat\" Irregular XColumn=1 YColumn=2 ZColumn=3\n", -70.3, -69.7, 41.1,
         41.7},
        {"mercator", "ReadSurface \"mercator.dat\" Irregular XColumn=1 YColumn=2 ZColumn=3\n", lon_lo, lon_hi,
         lat_lo, lat_hi},
        {"binary", "ReadBinSurface \"grid.bin\" FLOAT Ncolumns=300 Nlines=300\n", 0, 299, 0, 299},
    };
    for (const Road &road : roads)
        for (const bool margins : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (margins ? " within margins" : " over the plot area"));
            const std::string name = std::string("rim") + road.name + (margins ? "m" : "f");
            put(name + ".com", std::string(road.read) + "ContourAddings Surface\nSurfaceLUT LutNumber=9\n" +
                                   (margins ? "" : "ScaleToFrame\n") + "SendToFile File=\"" + name + ".ps\" Color\n");
            const auto r = ardeno({"-NODISPLAY", name + ".com"});
            EXPECT_EQ(r.status, 255) << r.out << r.err;
            for (const int dpi : margins ? std::vector<int>{110, 120, 150} : std::vector<int>{110}) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi");
                const std::optional<ardeno_test::Image> page = ardeno_test::gs_render(path(name + ".ps"), dpi);
                ASSERT_TRUE(page) << r.out << r.err;
                const ardeno_test::Image &img = *page;
                auto dark = [&](int x, int y) {
                    const uint8_t *p = img.at(x, y);
                    return p[0] + p[1] + p[2] < 100;
                };
                long checked = 0, wrong = 0;
                std::string first;
                // (x, y) on the ring, (dx, dy) inwards.
                auto check = [&](int x, int y, int dx, int dy) {
                    if (dark(x, y) || dark(x + dx, y + dy))
                        return;
                    ++checked;
                    const uint8_t *p = img.at(x, y), *q = img.at(x + dx, y + dy);
                    const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                    if ((white || std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) &&
                        ++wrong <= 4)
                        first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(p[0]) +
                                 "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
                };
                int left = -1, right = -1, top = -1, bottom = -1;
                if (margins) {
                    const std::optional<PageMapping> at = page_mapping(ardeno_test::read_file(path(name + ".ps")), dpi);
                    ASSERT_TRUE(at);
                    // The outermost pixels whose middles lie a tenth of a
                    // pixel or more inside the data's rectangle.
                    const double u = road.unit;
                    left = static_cast<int>(std::ceil(at->x(road.x_lo / u) - 0.4));
                    right = static_cast<int>(std::floor(at->x(road.x_hi / u) - 0.6));
                    top = static_cast<int>(std::ceil(at->y(road.y_hi / u) - 0.4));
                    bottom = static_cast<int>(std::floor(at->y(road.y_lo / u) - 0.6));
                    ASSERT_GT(left, 0);
                    ASSERT_LT(right, img.width - 1);
                    ASSERT_GT(top, 0);
                    ASSERT_LT(bottom, img.height - 1);
                    for (int x = left; x <= right; ++x) {
                        check(x, top, 0, 1);
                        check(x, bottom, 0, -1);
                    }
                    for (int y = top + 1; y < bottom; ++y) {
                        check(left, y, 1, 0);
                        check(right, y, -1, 0);
                    }
                } else {
                    // The frame: the outermost rows and columns with a dark
                    // run nearly as long as the longest.
                    auto run = [&](int at, bool across) {
                        int best = 0, n = 0;
                        for (int i = 0; i < (across ? img.width : img.height); ++i) {
                            n = (across ? dark(i, at) : dark(at, i)) ? n + 1 : 0;
                            best = std::max(best, n);
                        }
                        return best;
                    };
                    std::vector<int> rows(static_cast<size_t>(img.height)), cols(static_cast<size_t>(img.width));
                    for (int y = 0; y < img.height; ++y)
                        rows[static_cast<size_t>(y)] = run(y, true);
                    for (int x = 0; x < img.width; ++x)
                        cols[static_cast<size_t>(x)] = run(x, false);
                    const int longest_row = *std::max_element(rows.begin(), rows.end());
                    const int longest_col = *std::max_element(cols.begin(), cols.end());
                    for (int y = 0; y < img.height; ++y)
                        if (rows[static_cast<size_t>(y)] >= longest_row * 9 / 10)
                            (top < 0 ? top : bottom) = y, bottom = y;
                    for (int x = 0; x < img.width; ++x)
                        if (cols[static_cast<size_t>(x)] >= longest_col * 9 / 10)
                            (left < 0 ? left : right) = x, right = x;
                    for (int x = left + 2; x < right - 1; ++x) {
                        check(x, top + 1, 0, 1);
                        check(x, bottom - 1, 0, -1);
                    }
                    for (int y = top + 2; y < bottom - 1; ++y) {
                        check(left + 1, y, 1, 0);
                        check(right - 1, y, -1, 0);
                    }
                }
                ASSERT_GT(right - left, 300);
                ASSERT_GT(bottom - top, 300);
                EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " border pixels:" << first;
                // Within margins the sides of the map may lie under the
                // grid lines of their ticks.
                EXPECT_GT(checked, (right - left + bottom - top) * (margins ? 4 : 16) / 10);
            }
        }
}
