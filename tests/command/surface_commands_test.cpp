// The surface commands: option defaults of the keyword and positional
// forms as the trace shows them, the recorded replay forms, failures that
// leave the run going, DrawContour's levels, and one surface read from
// every file kind giving the same level paths.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/read_stack.h"
#include "command/dec_surface.h"
#include "draw/stack_colors.h"
#include "image/tiff_file.h"
#include "model/surface_sets.h"
#include "print/ps_device.h"
#include "read/zequation.h"
#include "surface/lut.h"
#include "surface/surface_init.h"
#include "support/ghostscript.h"

#include <tiffio.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class SurfaceCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        init_Gfx();
        setpointer = -1;
        ASSERT_TRUE(cwd_.enter(dir_.path()));
    }
    void TearDown() override
    {
        ASSERT_TRUE(cwd_.leave());
        ZCOMPUTED.on = 0;
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        setpointer = -1;
        CommandTest::TearDown();
    }
    // Runs the commands with no curve and no set: whether they built a
    // surface, now the current set.
    testing::AssertionResult built_afresh(const std::string &commands)
    {
        Ftr_cleardata();
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        setpointer = -1;
        const std::string out = run(commands);
        if (has(out, "No surface"))
            return testing::AssertionFailure() << out;
        if (setpointer < 0 || Tria[setpointer].in_use != 1)
            return testing::AssertionFailure() << "no set in use: " << out;
        return testing::AssertionSuccess();
    }
    // A text grid of columns x lines values f(column, line), first line first.
    void grid(const std::string &name, int columns, int lines, double (*f)(int, int))
    {
        std::string text;
        for (int r = 0; r < lines; ++r) {
            for (int c = 0; c < columns; ++c)
                text += std::to_string(f(c, r)) + " ";
            text += "\n";
        }
        write(name, text);
    }
    // The points of each level's path after running the commands on a
    // cleared window (an empty path for a level without one).
    std::vector<std::vector<std::pair<float, float>>> level_paths(const std::string &commands);
    ardeno_test::WorkingDirectory cwd_;
};

// The points of curve slot `slot` of window 0.
std::vector<std::pair<float, float>> points_of(int slot)
{
    const CurveData &d = GRAPH[0].curves[slot];
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < d.held; ++i)
        out.emplace_back(d.X[i], d.Y[i]);
    return out;
}

double plane(int c, int r) { return 10.0 * c + 20.0 * r; }

std::vector<std::vector<std::pair<float, float>>> SurfaceCommandTest::level_paths(const std::string &commands)
{
    Ftr_cleardata();
    run(commands);
    std::vector<std::vector<std::pair<float, float>>> out;
    for (int i = 0; i < Gfx[0].nlevels; ++i)
        out.push_back(Gfx[0].level_curves[i] >= 0 ? points_of(Gfx[0].level_curves[i])
                                                  : std::vector<std::pair<float, float>>{});
    return out;
}

}  // namespace

TEST_F(SurfaceCommandTest, TracesShowTheArguments)
{
    const struct {
        const char *line, *trace;
    } cases[] = {
        {"ReadSurface \"g.dat\" REGULAR 50 40 2",
         "\tColumns: 50 Lines: 40 LinesToSkip: 2 UndefValue -8421 Z stretch -1 -1\n"},
        {"ReadSurface \"g.dat\" Ncolumns=7", "\tColumns: 7 Lines: 0 LinesToSkip: 0 UndefValue -8421 Z stretch -1 -1\n"},
        {"ReadSurface \"irregular_g.dat\"", "ReadSurface:(Irregular)"},
        {"ReadSurface \"g.dat\" IRREGULAR", "\tColumns: 1 Lines: -1 LinesToSkip: -1 Xpos: 1 Ypos: 2 Zpos: 3"},
        {"ReadSurface \"g.dat\" IRREGULAR Zcolumn=3", "\tColumns: 3 Lines: -1 LinesToSkip: 0 Xpos: 1 Ypos: 2 Zpos: 3"},
        {"ReadSurface \"g.dat\" IRREGULAR 4 10 1 0 0 0 -1",
         "\tColumns: 4 Lines: 10 LinesToSkip: 1 Xpos: 1 Ypos: 2 Zpos: 3  UndefValue -1"},
        {"ReadBinSurface \"g.bin\" 16bitsigned 30 20 -5",
         "\nReadBinSurface:  g.bin 16BITSIGNED \n\tColumns: 30 Lines: 20  Cut values -1 -1 UndefValue -5"},
        {"ReadBinSurface \"g.bin\" Float", "\tColumns: 3 Lines: -1"},
        {"ReadBinSurface \"g.bin\" Float Ncolumns=4", "\tColumns: 4 Lines: -1"},
        {"ReadBinSurface \"g.gif\" TIFFGIF UndefValue=0", "\nReadBinSurface:  g.gif TIFFGIF \n\t UndefValue 0 \n"},
        {"ReadSurface \"g.dat\" ZEquation=\"log(z) * 2\" Ncolumns=2",
         "Z stretch -1 -1  \\\n        ZEquation= \"log(z) * 2\"\n"},
        {"ReadXYandBuildSurface \"p.dat\" 3 1 2 100 1 -9 0 10 1 0 20 2",
         "\tColumns: 3 Xpos: 1 Ypos: 2 Lines: 100 LinesToSkip: 1 UndefValue -9 Percent 0\n"
         "        box_xmin: 0 box_xmax: 10 box_xstep: 1 box_ymin: 0 box_ymax: 20 box_ystep: 2\n"},
        {"ReadXYandBuildSurface \"p.dat\" Nlines=50", "\tColumns: -1 Xpos: 1 Ypos: 2 Lines: 50"},
        {"ReadXYandBuildSurface \"p.dat\" Ycolumn=3", "\tColumns: -1 Xpos: 1 Ypos: 3 Lines: -1"},
        {"ReadXYandBuildSurface \"p.dat\" Xcolumn=0 Ycolumn=2", "\tColumns: -1 Xpos: 0 Ypos: 2 Lines: -1"},
        {"ReadXYandBuildSurface \"p.dat\" 3", "\tColumns: 3 Xpos: 0 Ypos: -1"},
        {"ConvertToSurface 2 1 0 1 0.5", "\nConvertToSurface:  \tCurve: 2 Percent 1\n"
                                         "        box_xmin: 0 box_xmax: 1 box_xstep: 0.5 box_ymin: -8421"},
        {"DrawContour Value=0.5 RED LABEL=No", "\nDrawContour:  0.5 Color:0 Line:0 Symb:0 Label:0\n"},
        {"DrawContour 2.5 Blue Dash", "\nDrawContour:  2.5 Color:1 Line:4 Symb:0 Label:1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = run(std::string("Verbose\n") + c.line + "\n");
        EXPECT_TRUE(has(out, c.trace)) << out;
    }
}

TEST_F(SurfaceCommandTest, ZEquationWord)
{
    const struct {
        const char *text;
        int on;
        const char *equation;
    } cases[] = {
        {" f ZEquation=\"z * 2\" x", 1, "z * 2"},
        {" f zequation= log(z)*100 x", 1, "log(z)*100"},
        {" f ZEquation=z", 0, nullptr},
        {" f ZEquation=\"unclosed", 1, "unclosed"},
        {" f", 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        FOUND_ZCOMPUTED(c.text);
        EXPECT_EQ(ZCOMPUTED.on, c.on);
        if (c.equation) {
            EXPECT_STREQ(ZCOMPUTED.equation, c.equation);
        }
    }
}

TEST_F(SurfaceCommandTest, RecordedLinesReadBackAsWritten)
{
    const struct {
        std::string recorded, hand;
    } cases[] = {
        {"ReadSurface      File=\"g.dat\" Mode=REGULAR  \\\n\tNcolumns=5 Nlines=4 LinesToSkip=1  \\\n"
         "\tUndefValue=-99 Zmin=0 Zmax=10\n",
         "ReadSurface \"g.dat\" Ncolumns=5 Nlines=4 LinesToSkip=1 UndefValue=-99 Zmin=0 Zmax=10\n"},
        {"ReadSurface      File=\"g.dat\" Mode=IRREGULAR  \\\n\tNcolumns=4 Nlines=9  LinesToSkip=0 Xcolumn=2 "
         "Ycolumn=3 Zcolumn=4  \\\n\tUndefValue=-8421 Zmin=-1 Zmax=-1\n",
         "ReadSurface \"g.dat\" IRREGULAR 4 9 0 2 3 4 -8421 1 -1 -1\n"},
        {"ReadBinSurface File=\"g.bin\" DataType=16bit  Ncolumns=6 Nlines=5 Cutmin=1 Cutmax=9  UndefValue=-8421"
         "   Zmin=-1 Zmax=-1\n",
         "ReadBinSurface \"g.bin\" 16bit Ncolumns=6 Nlines=5 Cutmin=1 Cutmax=9\n"},
        {"ReadBinSurface File=\"g.bin\" DataType=Float  Ncolumns=6 Nlines=5 [Cutmin=-1. Cutmax=-1.]  "
         "UndefValue=-8421   Zmin=-1 Zmax=-1\n",
         "ReadBinSurface \"g.bin\" Float Ncolumns=6 Nlines=5\n"},
        {"ReadBinSurface File=\"g.gif\" DataType=TiffGif  UndefValue=0  \n",
         "ReadBinSurface \"g.gif\" TIFFGIF UndefValue=0\n"},
        {"ReadSurface      File=\"g.dat\" Mode=REGULAR  \\\n\tNcolumns=5 Nlines=4 LinesToSkip=0  \\\n"
         "\tUndefValue=-8421 Zmin=-1 Zmax=-1  \\\n        ZEquation= \"z*2\"\n",
         "ReadSurface \"g.dat\" 5 Ncolumns=5 Nlines=4 ZEquation=\"z*2\"\n"},
        {"ReadXYandBuildSurface File=\"p.dat\" Ncolumns=3 Xcolumn=1 Ycolumn=2 Nlines==50 LinesToSkip=0  "
         "UndefValue=-1    Xmin=0 Xmax=1 Xstep=0.1    Ymin=0 Ymax=2 Ystep=0.5    [Percent=Yes|No]\n",
         "ReadXYandBuildSurface \"p.dat\" 3 1 2 50 0 -1 0 1 0.1 0 2 0.5\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recorded);
        std::string recorded = run("Verbose\n" + c.recorded);
        std::string hand = run("Verbose\n" + c.hand);
        // The traces differ only in what precedes the reads' own lines.
        const size_t a = recorded.find("\nRead"), b = hand.find("\nRead");
        ASSERT_NE(a, std::string::npos) << recorded;
        ASSERT_NE(b, std::string::npos) << hand;
        EXPECT_EQ(recorded.substr(a), hand.substr(b));
    }
}

TEST_F(SurfaceCommandTest, UndetectableGridIsReportedAndTheRunGoesOn)
{
    write("one.dat", "42\n");
    write("d.txt", "1 2\n2 4\n");
    const std::string out = run("ReadSurface \"one.dat\"\nReadFile \"d.txt\"\nSendToFile File=\"after\"\n");
    EXPECT_TRUE(has(out, "UNABLE TO GET LINES OR COLUMNS NO")) << out;
    EXPECT_EQ(setpointer, -1);
    EXPECT_EQ(Tria[0].in_use, 0);
    EXPECT_TRUE(ardeno_test::read_file(file("after.ps")).rfind("%!PS", 0) == 0);
}

TEST_F(SurfaceCommandTest, DrawContourLevels)
{
    // z = 10 c + 20 r over 4 columns and 4 lines: 0 .. 90.
    grid("g.dat", 4, 4, plane);
    run("ReadSurface \"g.dat\"\nDrawContour\n");
    ASSERT_EQ(setpointer, 0);
    const ContourSet &c = Gfx[0];
    ASSERT_EQ(c.nlevels, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(c.levels[i].from, 10.0f * i);
        EXPECT_EQ(c.levels[i].color, i) << "Red, Blue, Magenta, Black, Green, Forest, Sienna, Yellow, Coral, Violet";
    }
    EXPECT_EQ(GRAPH[0].clabels_drawn, 1);

    run("ReadSurface \"g.dat\" ZEquation=\"z*2\"\nDrawContour\n");
    ASSERT_EQ(Gfx[0].nlevels, 10);
    EXPECT_FLOAT_EQ(Gfx[0].levels[9].from, 180.0f);
    EXPECT_FLOAT_EQ(Gfx[0].levels[1].from, 20.0f);

    // A read that fails leaves no set: DrawContour draws nothing.
    run("ReadSurface \"missing.dat\" Ncolumns=3 Nlines=3\nDrawContour Value=1\n");
    EXPECT_EQ(setpointer, -1);
}

TEST_F(SurfaceCommandTest, XYZRowLengthIsMended)
{
    // Rows of 3 numbers read with a row length of 1 and columns beyond it.
    std::string rows;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows += std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(plane(c, r)) + "\n";
    write("xyz.dat", rows);
    run("ReadSurface \"xyz.dat\" IRREGULAR\n");
    ASSERT_EQ(setpointer, 0);
    EXPECT_EQ(Tria[0].point_count, 16);
    run("ReadSurface \"xyz.dat\" IRREGULAR Xcolumn=7 Ycolumn=8 Zcolumn=9\n");
    ASSERT_EQ(setpointer, 0);
    EXPECT_EQ(Tria[0].point_count, 16);
    EXPECT_EQ(Tria[0].zmax, 90.0f);
}

TEST_F(SurfaceCommandTest, EveryFileKindGivesTheSameLevels)
{
    const int columns = 6, lines = 5;
    auto f = [](int c, int r) { return 7.0 * c + 11.0 * r + 3; };
    std::string text, rows;
    std::vector<uint8_t> u8;
    std::vector<uint16_t> u16;
    std::vector<int32_t> i32;
    std::vector<float> f32;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double v = f(c, r);
            text += std::to_string(static_cast<int>(v)) + " ";
            rows += std::to_string(c) + " " + std::to_string(lines - 1 - r) + " " + std::to_string(static_cast<int>(v)) +
                    "\n";
            u8.push_back(static_cast<uint8_t>(v));
            u16.push_back(static_cast<uint16_t>(v));
            i32.push_back(static_cast<int32_t>(v));
            f32.push_back(static_cast<float>(v));
        }
        text += "\n";
    }
    write("g.dat", text);
    write("g.xyz", rows);
    auto raw = [&](const std::string &name, const void *p, size_t n) {
        std::ofstream(file(name), std::ios::binary).write(static_cast<const char *>(p), static_cast<std::streamsize>(n));
    };
    raw("g8.bin", u8.data(), u8.size());
    raw("g16.bin", u16.data(), u16.size() * 2);
    raw("g32.bin", i32.data(), i32.size() * 4);
    raw("gf.bin", f32.data(), f32.size() * 4);

    const std::string draw = "DrawContour Value=40\nDrawContour Value=57.5\n";
    auto levels = [&](const std::string &read) { return level_paths(read + draw); };
    const auto want = levels("ReadSurface \"g.dat\"\n");
    ASSERT_EQ(want.size(), 2u);
    ASSERT_GT(want[0].size(), 2u);
    const std::string dims = " Ncolumns=6 Nlines=5\n";
    for (const std::string &read : {"ReadBinSurface \"g8.bin\" 8bit" + dims, "ReadBinSurface \"g16.bin\" 16bit" + dims,
                                   "ReadBinSurface \"g32.bin\" Integer" + dims, "ReadBinSurface \"gf.bin\" Float" + dims}) {
        SCOPED_TRACE(read);
        EXPECT_EQ(levels(read), want);
    }
    // Scattered rows: Delaunay triangles of the same plane; every point lies
    // on its level line, whatever the diagonals.
    const auto scattered = levels("ReadSurface \"g.xyz\" IRREGULAR Ncolumns=3\n");
    ASSERT_EQ(scattered.size(), 2u);
    const double values[2] = {40, 57.5};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(scattered[i].size(), 2u);
        for (const auto &[x, y] : scattered[i]) {
            if (x != -8421.0f) {
                EXPECT_NEAR(7.0 * x + 11.0 * (lines - 1 - y) + 3, values[i], 1e-3) << x << " " << y;
            }
        }
    }
}

// A grid or a file of scattered points that begins with a UTF-8
// byte-order mark gives the levels of the same file without it.
TEST_F(SurfaceCommandTest, AByteOrderMarkIsNoPartOfAGrid)
{
    grid("g.dat", 5, 4, plane);
    write("g.xyz", "0 0 0\n4 0 40\n0 3 60\n4 3 100\n2 1 40\n1 2 50\n3 2 70\n");
    auto levels = [&](const std::string &read) {
        return level_paths(read + "DrawContour Value=35\nDrawContour Value=65\n");
    };
    for (const std::string name : {"g.dat", "g.xyz"}) {
        const std::string read = "ReadSurface \"" + name + "\"" + (has(name, "xyz") ? " IRREGULAR" : "") + "\n";
        const auto want = levels(read);
        ASSERT_EQ(want.size(), 2u) << name;
        ASSERT_GT(want[0].size(), 2u) << name;
        write(name, "\xEF\xBB\xBF" + ardeno_test::read_file(file(name)));
        EXPECT_EQ(levels(read), want) << name;
    }
}

TEST_F(SurfaceCommandTest, LabelledLevelsInPostScript)
{
    grid("g.dat", 21, 21, [](int c, int r) { return 2.5 * c + 1.0 * r; });
    run("ReadSurface \"g.dat\"\nDrawContour Value=25 Forest Label=Yes\nSendToFile File=\"levels\" Color\n");
    const std::string ps = ardeno_test::read_file(file("levels.ps"));
    ASSERT_FALSE(ps.empty());
    EXPECT_TRUE(has(ps, "  0.314 0.624 0.412 setrgbcolor")) << "Forest";
    EXPECT_TRUE(has(ps, "(25)")) << "the level's label";
}

namespace {

// 1,000 points of one cluster in 0..10 x 0..10, as two columns.
std::string cluster_points()
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        const double a = i * 0.731, r = 4.0 * ((i * 37) % 100) / 100.0;
        text += std::to_string(5 + r * std::cos(a)) + " " + std::to_string(5 + r * std::sin(a)) + "\n";
    }
    return text;
}

TEST_F(SurfaceCommandTest, PointDensitySurfacesFromAFileAndFromACurve)
{
    write("pts.dat", cluster_points());
    ADD_NEWPLOT = 1;   // ignored by the file build: set 0 is always used
    run("ReadXYandBuildSurface \"pts.dat\" Xcolumn=1 Ycolumn=2 Percent=Yes\n");
    ASSERT_EQ(setpointer, 0);
    const SurfaceData &t = Tria[0];
    EXPECT_EQ(t.in_use, 1);
    EXPECT_EQ(t.columns, 21);
    EXPECT_EQ(t.lines, 21);
    double sum = 0;
    for (int i = 0; i < t.point_count; ++i) sum += t.z[i];
    EXPECT_NEAR(sum, 100.0, 1e-3);
    EXPECT_EQ(contour_adding[0].flags[0], 0);
    EXPECT_EQ(contour_adding[0].flags[1], 1);
    EXPECT_EQ(contour_adding[0].flags[2], 0);
    EXPECT_EQ(contour_adding[0].flags[3], 0);
    uint16_t red[256], green[256], blue[256];
    ASSERT_TRUE(Ard_builtin_lut(2, red, green, blue));
    for (int i = 0; i < 256; i += 51) EXPECT_EQ(COLORMAP.red[i], red[i]) << i;
    // The line as it ran, so that a command file written from the window
    // builds the surface again.
    EXPECT_EQ(FILESTACK[0].surfaces, "ReadXYandBuildSurface \"pts.dat\" Xcolumn=1 Ycolumn=2 Percent=Yes\n");
    EXPECT_FLOAT_EQ(GRAPH[0].xmin, Gfx[0].xmin);

    // Only keyword options: X and Y come from columns 1 and 2, not from the
    // row number.
    run("ReadXYandBuildSurface \"pts.dat\" LinesToSkip=0 Percent=Yes\n");
    EXPECT_EQ(Tria[0].columns, 21);
    EXPECT_LT(Gfx[0].xmax, 10.5f);
    EXPECT_LT(Gfx[0].ymax, 10.5f);

    // A box too small for ten boxes: the window and the table stay.
    const std::vector<uint16_t> before(COLORMAP.red, COLORMAP.red + 256);
    drop_lut(1);
    const std::vector<uint16_t> table1(COLORMAP.red, COLORMAP.red + 256);
    std::string out = run("ReadFile \"pts.dat\"\nConvertToSurface 1 0 0 0.2 0.1 0 0.2 0.1\n");
    EXPECT_TRUE(has(out, "No surface to draw (or < 10 pts)!!")) << out;
    EXPECT_NEAR(GRAPH[0].xmax, 9, 0.2);   // the curve's limits
    EXPECT_EQ(std::vector<uint16_t>(COLORMAP.red, COLORMAP.red + 256), table1);

    // The curve over its displayed range, as counts.
    out = run("ReadFile \"pts.dat\"\nConvertToSurface 1 0\n");
    EXPECT_FALSE(has(out, "No surface")) << out;
    const int set = setpointer;
    ASSERT_GE(set, 0);
    EXPECT_EQ(Tria[set].in_use, 1);
    double counts = 0;
    for (int i = 0; i < Tria[set].point_count; ++i) counts += Tria[set].z[i];
    EXPECT_GT(counts, 900);
    EXPECT_LE(counts, 1000);
    EXPECT_EQ(std::vector<uint16_t>(COLORMAP.red, COLORMAP.red + 256), before);
}

}  // namespace

namespace {

// The counts of the boxes of set `set`'s surface, by (column, row from the
// bottom); the surface's points are the box centres scaled to 0..1.
std::map<std::pair<int, int>, float> box_counts(int set)
{
    std::map<std::pair<int, int>, float> out;
    const SurfaceData &t = Tria[set];
    for (int i = 0; i < t.point_count; ++i)
        out[{static_cast<int>(std::lround(t.x[i] * static_cast<float>(t.columns - 1))),
             static_cast<int>(std::lround(t.y[i] * static_cast<float>(t.lines - 1)))}] = t.z[i];
    return out;
}

}  // namespace

// Boxes 0..5 step 1 in X and Y (six by six): piles of points just below the
// first column and the first row are outside every box, whichever road
// builds the surface.
TEST_F(SurfaceCommandTest, PointsBelowTheFirstBoxesAreNotCounted)
{
    std::string text;
    std::map<std::pair<int, int>, float> want{{{0, 0}, 1}, {{2, 0}, 2}};
    auto add = [&](double x, double y, int n) {
        for (int i = 0; i < n; ++i)
            text += std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    add(-0.5, 0.5, 50);
    add(2.5, -0.5, 40);
    add(-0.25, -0.75, 30);
    add(0.5, 0.5, 1);
    add(2.5, 0.5, 2);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            add(i + 0.5, j + 0.5, 1);
            want[{i, j}] = 1;
        }
    write("pile.dat", text);
    const char *const roads[] = {
        "ReadFile \"pile.dat\"\nConvertToSurface 1 0 0 5 1 0 5 1\n",
        "ReadFile \"pile.dat\"\nConvertToSurface curve=1 xmin=0 xmax=5 xstep=1 ymin=0 ymax=5 ystep=1\n",
        "ReadXYandBuildSurface \"pile.dat\" Xcolumn=1 Ycolumn=2 xmin=0 xmax=5 xstep=1 ymin=0 ymax=5 ystep=1\n",
    };
    for (const char *road : roads) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(built_afresh(road));
        EXPECT_EQ(Tria[setpointer].columns, 6);
        EXPECT_EQ(Tria[setpointer].lines, 6);
        EXPECT_EQ(box_counts(setpointer), want);
    }
}

// Fine decimal X steps over 0..1, on the curve and the file roads: the
// last column runs from its start to a step past 1, and a point on its
// far edge is outside. Sixteen points elsewhere make the surface.
TEST_F(SurfaceCommandTest, FineDecimalStepsKeepTheirLastColumn)
{
    struct Case {
        const char *what;
        const char *xstep;   // "" leaves the step to the program
        int columns;
        std::vector<const char *> last, past;   // X in the last column, X on its far edge
    };
    const Case cases[] = {
        {"0.002", " xstep=0.002", 501, {"1", "1.0005", "1.0019"}, {"1.002"}},
        {"0.001", " xstep=0.001", 1001, {"1", "1.0005", "1.0009"}, {"1.001"}},
        {"0.0001, capped to 0.001", " xstep=0.0001", 1001, {"1", "1.0005", "1.0009"}, {"1.001"}},
        {"the default step, 0.05", "", 21, {"1", "1.02", "1.0499"}, {"1.05"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const char *x : {"0.0101", "0.2101", "0.4101", "0.6101"})
            for (const char *y : {"0.15", "0.35", "0.55", "0.75"})
                text += std::string(x) + " " + y + "\n";
        for (const char *x : c.last) text += std::string(x) + " 0.95\n";
        for (const char *x : c.past) text += std::string(x) + " 0.95\n";
        write("fine.dat", text);
        const std::string box = std::string(" xmin=0 xmax=1") + c.xstep + " ymin=0 ymax=1 ystep=0.1\n";
        for (const std::string &road : {"ReadFile \"fine.dat\"\nConvertToSurface curve=1" + box,
                                        "ReadXYandBuildSurface \"fine.dat\" Xcolumn=1 Ycolumn=2" + box}) {
            SCOPED_TRACE(road);
            ASSERT_TRUE(built_afresh(road));
            EXPECT_EQ(Tria[setpointer].columns, c.columns);
            EXPECT_EQ(Tria[setpointer].lines, 11);
            const std::map<std::pair<int, int>, float> counts = box_counts(setpointer);
            EXPECT_EQ(counts.size(), 17u);
            const auto last = counts.find({c.columns - 1, 9});
            ASSERT_NE(last, counts.end());
            EXPECT_EQ(last->second, static_cast<float>(c.last.size()));
        }
    }
}

namespace {

// A small TIFF written with libtiff: 4 x 3 pixels of the given layout,
// fields set by more() before the strips.
struct TiffLayout {
    uint32_t w = 4, h = 3;
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
};

bool write_small_tiff(const std::string &path, const TiffLayout &s)
{
    TIFF *t = TIFFOpen(path.c_str(), "wl");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, s.format);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, s.planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, s.h);
    const uint16_t planes = s.planar == PLANARCONFIG_SEPARATE ? s.samples : 1;
    const size_t rowBytes = (static_cast<size_t>(s.w) * (s.samples / planes) * s.bits + 7) / 8;
    std::vector<unsigned char> row(rowBytes, 1);
    bool ok = true;
    for (uint16_t p = 0; p < planes; ++p)
        for (uint32_t r = 0; r < s.h; ++r)
            ok = TIFFWriteScanline(t, row.data(), r, p) >= 0 && ok;
    TIFFClose(t);
    // Pictures under 256 bytes are not read: pad the file.
    std::FILE *f = std::fopen(path.c_str(), "ab");
    if (!f)
        return false;
    const std::string pad(300, '\0');
    std::fwrite(pad.data(), 1, pad.size(), f);
    return std::fclose(f) == 0 && ok;
}

// Sets the value of the Compression field of a little-endian TIFF's first
// directory, for a scheme that libtiff here cannot write.
bool set_compression_field(const std::string &path, uint16_t scheme)
{
    std::string b = ardeno_test::read_file(path);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 8 || b.compare(0, 2, "II") != 0)
        return false;
    const size_t ifd = u32(4);
    const unsigned n = u16(ifd);
    for (unsigned e = 0; e < n; ++e) {
        const size_t at = ifd + 2 + 12 * e;
        if (u16(at) == TIFFTAG_COMPRESSION) {
            b[at + 8] = static_cast<char>(scheme & 0xff);
            b[at + 9] = static_cast<char>(scheme >> 8);
            ardeno_test::write_file(path, b);
            return true;
        }
    }
    return false;
}

}  // namespace

// Every picture the TIFF reader refuses is said in one line that names
// the file and the reason, with or without Verbose, and no surface is made.
TEST_F(SurfaceCommandTest, EveryRefusedTiffIsSaidInOneLineNamingTheFile)
{
    constexpr uint16_t kUnknownScheme = 34712;   // JPEG 2000
    ASSERT_FALSE(TIFFIsCODECConfigured(kUnknownScheme));
    auto layout = [](uint16_t bits, uint16_t samples, uint16_t photometric, uint16_t format = SAMPLEFORMAT_UINT) {
        TiffLayout s;
        s.bits = bits;
        s.samples = samples;
        s.photometric = photometric;
        s.format = format;
        return s;
    };
    TiffLayout wide = layout(1, 1, PHOTOMETRIC_MINISBLACK);
    wide.w = 40000;
    TiffLayout planes = layout(8, 3, PHOTOMETRIC_RGB);
    planes.planar = PLANARCONFIG_SEPARATE;
    const struct {
        const char *name;
        TiffLayout layout;
        uint16_t scheme;   // 0: as written
        const char *said;  // after "<file>: "
    } cases[] = {
        {"g16.tif", layout(16, 1, PHOTOMETRIC_MINISBLACK), 0, "can't handle more than 8-bits per sample"},
        {"float.tif", layout(32, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP), 0,
         "can't handle floating-point samples"},
        {"signed.tif", layout(8, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT), 0,
         "can't handle signed integer samples"},
        {"two.tif", layout(8, 2, PHOTOMETRIC_MINISBLACK), 0, "only handle 1-channel gray scale or 3-channel color"},
        {"planes.tif", planes, 0, "can't handle separate image planes"},
        {"mask.tif", layout(1, 1, PHOTOMETRIC_MASK), 0, "Don't know how to handle PHOTOMETRIC_MASK"},
        {"rgb4.tif", layout(4, 3, PHOTOMETRIC_RGB), 0, "bad bits/sample: 4"},
        {"cmyk.tif", layout(8, 4, PHOTOMETRIC_SEPARATED), 0, "unknown photometric (cmap): 5"},
        {"wide.tif", wide, 0, "image size 40000 x 3 out of range"},
        {"jp2.tif", layout(8, 1, PHOTOMETRIC_MINISBLACK), kUnknownScheme, "can't handle compression scheme 34712"},
    };
    for (const auto &c : cases) {
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (verbose ? " Verbose" : ""));
            ASSERT_TRUE(write_small_tiff(file(c.name), c.layout));
            if (c.scheme) {
                ASSERT_TRUE(set_compression_field(file(c.name), c.scheme));
            }
            for (int s = 0; s < ARD_MAXSETS; ++s)
                clear_DataStructure(s);
            setpointer = -1;
            const std::string out =
                run(std::string(verbose ? "Verbose\n" : "") + "ReadBinSurface \"" + c.name + "\" TIFFGIF\n");
            EXPECT_TRUE(setpointer < 0 || Tria[setpointer].in_use != 1) << out;
            // One line names the file with the reason, and no other says why.
            const std::string want = std::string(c.name) + ": " + c.said;
            int lines = 0;
            std::string said;
            size_t from = 0;
            while (from < out.size()) {
                size_t to = out.find('\n', from);
                if (to == std::string::npos)
                    to = out.size();
                const std::string line = out.substr(from, to - from);
                if (line.find(c.said) != std::string::npos) {
                    ++lines;
                    said = line;
                }
                from = to + 1;
            }
            EXPECT_EQ(lines, 1) << out;
            EXPECT_NE(said.find(want), std::string::npos) << out;
        }
    }

    // The other pictures the surface reader refuses.
    const struct {
        const char *name;
        std::string bytes;
        const char *said;
    } others[] = {
        {"cut.gif", "GIF89a" + std::string(294, '\0'), "cut.gif: Unknown block type (0x00) at offset 0xd"},
        {"photo.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(1, '\0') + "\x10JFIF" + std::string(290, '\0'),
         "photo.jpg: a JPEG picture is not read (TIFF or GIF only)"},
        {"plain.txt", std::string(300, '1'), "plain.txt: neither a TIFF nor a GIF picture"},
    };
    for (const auto &c : others) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        const std::string out = run(std::string("ReadBinSurface \"") + c.name + "\" TIFFGIF\n");
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
}

// One palette picture in strips, as the program writes it, and in tiles of
// 16 x 16 that overhang its edges (tiffcp -t): ReadBinSurface TIFFGIF
// gives the same surface and the same colour table from both.
TEST_F(SurfaceCommandTest, ATiledPictureGivesTheSurfaceOfItsStrips)
{
    constexpr int kWidth = 37, kHeight = 23;
    std::vector<unsigned char> pixels(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 7 + i / kWidth * 13) % 96);
    // Dark entries below 48 and light ones above, for the reader's two
    // levels.
    uint16_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = static_cast<uint16_t>(i < 48 ? i : 250);
        green[i] = static_cast<uint16_t>(i < 48 ? 20 : 240);
        blue[i] = static_cast<uint16_t>(i < 48 ? 255 - i : 230);
    }
    int depth = 8, width = kWidth, height = kHeight;
    tiffwrite(&depth, &width, &height, red, green, blue, pixels.data(), pixels.data(), pixels.data(),
              file("strips.tif").c_str(), "", "", "", 1);
    ASSERT_EQ(width, kWidth);
    const ardeno_test::RunResult tiled =
        ardeno_test::run({"tiffcp", "-t", "-w", "16", "-l", "16", file("strips.tif"), file("tiles.tif")});
    ASSERT_EQ(tiled.status, 0) << tiled.err;

    struct Surface {
        int columns = 0, lines = 0;
        std::vector<float> z;
        std::vector<uint16_t> table;
    };
    auto read = [&](const char *name) {
        Surface s;
        for (int k = 0; k < ARD_MAXSETS; ++k)
            clear_DataStructure(k);
        setpointer = -1;
        run(std::string("ReadBinSurface \"") + name + "\" TIFFGIF\n");
        if (setpointer < 0 || Tria[setpointer].in_use != 1)
            return s;
        const SurfaceData &t = Tria[setpointer];
        s.columns = t.columns;
        s.lines = t.lines;
        s.z.assign(t.z, t.z + t.point_count);
        for (const uint16_t *c : {GRAPH[0].lut_red, GRAPH[0].lut_green, GRAPH[0].lut_blue})
            s.table.insert(s.table.end(), c, c + 256);
        return s;
    };
    const Surface strips = read("strips.tif");
    ASSERT_EQ(strips.columns, kWidth);
    ASSERT_EQ(strips.lines, kHeight);
    ASSERT_EQ(strips.z.size(), pixels.size());
    EXPECT_NE(*std::min_element(strips.z.begin(), strips.z.end()),
              *std::max_element(strips.z.begin(), strips.z.end()));
    const Surface tiles = read("tiles.tif");
    EXPECT_EQ(tiles.columns, strips.columns);
    EXPECT_EQ(tiles.lines, strips.lines);
    EXPECT_EQ(tiles.z, strips.z);
    EXPECT_EQ(tiles.table, strips.table);
}

namespace {

// Pixels of a colour far from grey: the surface image's, not the black
// and white of frame, text and curves.
long coloured_pixels(const ardeno_test::Image &img)
{
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60)
                ++n;
        }
    return n;
}

}  // namespace

// A command file of seven plots, each building its surfaces from the
// points it has just read and written to its own file: every page shows
// what the first shows, however many plots came before (there are five
// sets, and each plot's end lets go the sets only its window held).
TEST_F(SurfaceCommandTest, EveryPlotOfAFileKeepsItsSurface)
{
    std::string points;
    for (int i = 0; i < 400; ++i)
        points += std::to_string((i * 37 % 101) / 101.0) + " " + std::to_string((i * 59 % 103) / 103.0) + "\n";
    write("cs_1.0.dat", points);
    const std::string read = "ReadFile \"cs_1.0.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    const struct {
        const char *what;
        std::string plot;
    } cases[] = {
        {"keywords", read + "ConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.1 Ymin=0 Ymax=1 Ystep=0.1\n"},
        {"positional, percent", read + "ConvertToSurface 1 1 0 1 0.1 0 1 0.1\n"},
        {"two surfaces a plot", read + "ConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.2 Ymin=0 Ymax=1 Ystep=0.2\n" +
                                    read + "ConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.1 Ymin=0 Ymax=1 Ystep=0.1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        setpointer = -1;
        std::string text;
        const std::string names = "abcdefg";
        for (char n : names)
            text += c.plot + "SendToFile File=\"plot" + n + ".ps\" Color\n";
        const std::string out = run(text);
        EXPECT_FALSE(has(out, "full")) << out;
        EXPECT_FALSE(has(out, "No surface")) << out;
        const auto first = ardeno_test::gs_render(file("plota.ps"));
        ASSERT_TRUE(first);
        EXPECT_GT(coloured_pixels(*first), 2000);
        for (char n : names.substr(1)) {
            SCOPED_TRACE(std::string("plot ") + n);
            const auto img = ardeno_test::gs_render(file(std::string("plot") + n + ".ps"));
            ASSERT_TRUE(img);
            const ardeno_test::ImageDiff d = ardeno_test::compare_images(*img, *first);
            EXPECT_TRUE(d.same_size);
            // The file's name in the signature line may differ.
            EXPECT_LE(d.differing, 50) << coloured_pixels(*img) << " coloured pixels against "
                                       << coloured_pixels(*first);
        }
    }
}

// What the end of a plot keeps: the current set, which the next plot may
// still draw without reading it again; and with every set held by the plot
// in hand, the surface that finds none says so in one line.
TEST_F(SurfaceCommandTest, TheEndOfAPlotKeepsTheCurrentSetAndAFullTableIsSaid)
{
    grid("g.dat", 20, 20, [](int c, int r) { return (c * c + r * r) / 10.0; });
    std::string out = run("ReadSurface \"g.dat\" REGULAR\nContourAddings Surface\nSendToFile File=\"first\"\n"
                          "DrawContour Value=30\nSendToFile File=\"second\"\n");
    EXPECT_EQ(Tria[0].in_use, 1) << out;
    EXPECT_EQ(Gfx[0].nlevels, 1) << out;
    EXPECT_EQ(curves(), 1) << out;   // the level's curve

    std::string points;
    for (int i = 0; i < 400; ++i)
        points += std::to_string((i * 37 % 101) / 101.0) + " " + std::to_string((i * 59 % 103) / 103.0) + "\n";
    write("p.dat", points);
    std::string plot;
    for (int k = 0; k < ARD_MAXSETS + 1; ++k)
        plot += "ReadFile \"p.dat\"\nConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.1 Ymin=0 Ymax=1 Ystep=0.1\n";
    for (int s = 0; s < ARD_MAXSETS; ++s)
        clear_DataStructure(s);
    setpointer = -1;
    out = run(plot);
    const std::string line = "Allowed contour sets nb is full. delete one";
    ASSERT_TRUE(has(out, line)) << out;
    EXPECT_EQ(out.find(line), out.rfind(line)) << out;   // once, for the sixth
    EXPECT_EQ(get_contsetnb(), ARD_MAXSETS);
}

namespace {

// The labels of the contour lines are on unless a ContourParam or a
// ContourDef says Label=No, before or after the DrawContour lines; a later
// plot of the file starts with them on again. Counted on the page: the
// label texts of levels 17 and 43 in the PostScript.
TEST_F(SurfaceCommandTest, ContourLabelSwitchOnThePage)
{
    grid("g.dat", 21, 21, [](int c, int r) { return 2.5 * c + 1.0 * r; });
    const std::string read = "ReadSurface \"g.dat\"\n";
    const std::string levels = "DrawContour Value=17\nDrawContour Value=43\n";
    const std::string param = "ContourParam DistanceFactor=1 Xmin=0 Xmax=20 Ymin=0 Ymax=20 ";
    const struct {
        const char *what;
        std::string commands;
        bool labels;
    } cases[] = {
        {"no ContourParam", read + levels, true},
        {"ContourParam Label=No before", read + param + "Label=No\n" + levels, false},
        {"ContourParam Label=No after", read + levels + param + "Label=No\n", false},
        {"ContourParam Label=Yes before", read + param + "Label=Yes\n" + levels, true},
        {"ContourParam without Label=", read + param + "\n" + levels, true},
        {"ContourParam positional, labels 0", read + "ContourParam 0 1\n" + levels, false},
        {"ContourDef Label=No before", read + "ContourDef Label=No Size=1 CFormat=\"%.0f\"\n" + levels, false},
        {"ContourDef Label=Yes before", read + "ContourDef Label=Yes Size=1 CFormat=\"%.0f\"\n" + levels, true},
        {"the next plot after Label=No",
         read + param + "Label=No\n" + levels + "SendToFile File=\"first\" Color\n" + read + levels, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "labels-" + std::string(1, static_cast<char>('a' + n++));
        xplot_clabel_format(0, "%.3g");   // a label format outlives the test's runs
        run(c.commands + "SendToFile File=\"" + name + "\" Color\n");
        const std::string ps = ardeno_test::read_file(file(name + ".ps"));
        ASSERT_FALSE(ps.empty());
        for (const char *label : {"(17)", "(43)"})
            EXPECT_EQ(has(ps, label), c.labels) << label;
    }
}

}  // namespace
