// Built-in colour tables in the batch program: a grid shown as a surface
// image in a table chosen by SurfaceLUT and written as EPS, by a command
// file run without a display (with and without -NODISPLAY). The picture
// rendered by ghostscript shows the table's colours.
#include "command_fixture.h"

#include "support/ghostscript.h"
#include "surface/lut.h"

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

}  // namespace
