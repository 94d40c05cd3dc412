// The compute-surface dialog's logic without widgets: the file builder and
// its replay line (recorded, refused for a path the command language cannot
// carry, replayed as a command), its failures, and one build on the
// dialog's fields with the freeze and percent choices.
#include "reader_fixture.h"

#include "base/read_stack.h"
#include "command/command.h"
#include "model/surface_sets.h"
#include "read/compute_surface.h"
#include "surface/point_grid.h"
#include "surface/surface_init.h"

#include <cmath>
#include <string>

using namespace reader_test;
using ardeno_test::write_file;

namespace {

constexpr float A = ARD_AUTO_BOX;

// 400 points over 0..10 x 0..20: four blobs of unequal weight, so the
// counts per box differ (a grid of equal counts has no Z range).
std::string blob_points()
{
    std::string text;
    for (int i = 0; i < 400; ++i) {
        const int blob = i % 7 < 4 ? 0 : i % 7 < 6 ? 1 : 2;
        const double cx = blob == 0 ? 3 : blob == 1 ? 7 : 5, cy = blob == 0 ? 5 : blob == 1 ? 14 : 10;
        const double a = i * 2.399963, r = 2.5 * std::sqrt((i % 50) / 50.0);
        text += std::to_string(cx + r * std::cos(a)) + " " + std::to_string(cy + r * std::sin(a)) + "\n";
    }
    // The corners fix the data range.
    text += "0 0\n10 20\n";
    return text;
}

// The arguments and results of a file build; the read dialog's defaults.
struct Build {
    int lines = 0, columns = 0, skip = 0, xcol = 1, ycol = 0;
    double undef = 3.4028235e38;
    float b[6] = {A, A, A, A, A, A};   // xmin ymin xmax ymax xstep ystep
    int total = -1, result = -1;
    std::string out;
};

class ComputeSurfaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        reset_read_state();
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            Tria[s].in_use = 1;
            clear_DataStructure(s);
        }
        init_Gfx();
        setpointer = -1;
        Ard_readstack_reset();
        filenameCSURF.clear();
        tmp_sourceCSURF.clear();
        compute_surface_panel = ComputeSurfacePanel{};
        RESULTYPE = 1;
        points = dir.file("points.dat");
        write_file(points, blob_points());
    }
    void TearDown() override
    {
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            Tria[s].in_use = 1;
            clear_DataStructure(s);
        }
        setpointer = -1;
        ADD_NEWPLOT = 0;
        Ard_readstack_reset();
        filenameCSURF.clear();
        tmp_sourceCSURF.clear();
        RESULTYPE = 1;
    }

    // Plot_computeSurfaceF on a file.
    Build build(const std::string &path, int percent, Build b = Build{})
    {
        testing::internal::CaptureStdout();
        b.result = Plot_computeSurfaceF(percent, &b.lines, &b.columns, b.skip, b.xcol, b.ycol, b.undef, &b.b[0],
                                        &b.b[1], &b.b[2], &b.b[3], &b.b[4], &b.b[5], path.c_str(), &b.total);
        b.out = testing::internal::GetCapturedStdout();
        return b;
    }

    ardeno_test::TempDir dir;
    std::string points;
};

TEST_F(ComputeSurfaceTest, FileBuildRecordsItsReplayLineAndTheLineRebuildsTheBoxAsCounts)
{
    tmp_sourceCSURF = points;
    Build asked;
    asked.undef = -99;   // the read's undefined value; the line shows the set's
    const Build b = build(points, 1, asked);
    ASSERT_EQ(b.result, 1) << b.out;
    EXPECT_EQ(b.total, 402);
    EXPECT_EQ(b.lines, 402);     // points read
    EXPECT_EQ(b.columns, 2);     // detected
    EXPECT_FLOAT_EQ(b.b[0], 0);
    EXPECT_FLOAT_EQ(b.b[2], 10);
    EXPECT_FLOAT_EQ(b.b[4], 0.5f);
    EXPECT_FLOAT_EQ(b.b[3], 20);
    EXPECT_FLOAT_EQ(b.b[5], 1);
    const int set = setpointer;
    ASSERT_GE(set, 0);
    EXPECT_EQ(Tria[set].in_use, 1);
    EXPECT_EQ(Tria[set].columns, 21);
    EXPECT_EQ(Tria[set].lines, 21);
    double sum = 0;
    for (int i = 0; i < Tria[set].point_count; ++i) sum += Tria[set].z[i];
    EXPECT_NEAR(sum, 100.0, 1e-3);

    const std::string line = "ReadXYandBuildSurface File=\"" + points +
                             "\" Ncolumns=0 Xcolumn=1 Ycolumn=0 Nlines==0 LinesToSkip=0  UndefValue=-8421    "
                             "Xmin=0 Xmax=10 Xstep=0.5    Ymin=0 Ymax=20 Ystep=1    [Percent=Yes|No]\n";
    EXPECT_EQ(FILESTACK[0].surfaces, line);
    EXPECT_EQ(FILESTACK[0].surface_window, 0);

    // Run as a command, the line builds the same box into set 0, as counts.
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        Tria[s].in_use = 1;
        clear_DataStructure(s);
    }
    write_file(dir.file("replay.com"), line);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ftr_run_command_file(dir.file("replay.com").c_str()), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("No surface"), std::string::npos) << out;
    ASSERT_EQ(Tria[0].in_use, 1) << out;
    EXPECT_EQ(Tria[0].columns, 21);
    EXPECT_EQ(Tria[0].lines, 21);
    EXPECT_FLOAT_EQ(Tria[0].xmin, 0.25f);   // the box's first centre
    EXPECT_FLOAT_EQ(Tria[0].ymax, 20.5f);
    sum = 0;
    for (int i = 0; i < Tria[0].point_count; ++i) {
        EXPECT_EQ(Tria[0].z[i], std::floor(Tria[0].z[i]));
        sum += Tria[0].z[i];
    }
    EXPECT_EQ(sum, 402.0);
}

TEST_F(ComputeSurfaceTest, PathsTheCommandLanguageCannotCarryAreBuiltButNotRecorded)
{
    const char *names[] = {"with\"quote.dat", "with\nline end.dat", "with\rreturn.dat"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        Ard_readstack_reset();
        const std::string path = dir.file(name);
        write_file(path, blob_points());
        tmp_sourceCSURF = path;
        const Build b = build(path, 0);
        EXPECT_EQ(b.result, 1) << b.out;
        EXPECT_EQ(Tria[setpointer].in_use, 1);
        EXPECT_EQ(FILESTACK[0].surfaces, "");
        EXPECT_NE(b.out.find("the surface is not recorded"), std::string::npos) << b.out;
    }
}

TEST_F(ComputeSurfaceTest, AddModeAppendsLinesAndANewBuildReplacesThem)
{
    tmp_sourceCSURF = points;
    ASSERT_EQ(build(points, 0).result, 1);
    ADD_NEWPLOT = 1;
    ASSERT_EQ(build(points, 0).result, 1);
    const int second = setpointer;
    const std::string &text = FILESTACK[0].surfaces;
    const size_t first = text.find("ReadXYandBuildSurface");
    EXPECT_NE(text.find("ReadXYandBuildSurface", first + 1), std::string::npos) << text;
    EXPECT_EQ(Tria[0].in_use, 1);
    EXPECT_NE(second, 0);
    // A new build into the current set clears the window and the lines.
    ADD_NEWPLOT = 0;
    ASSERT_EQ(build(points, 0).result, 1);
    EXPECT_EQ(FILESTACK[0].surfaces.find("ReadXYandBuildSurface", 1), std::string::npos);
}

TEST_F(ComputeSurfaceTest, FailuresLeaveTheWindowOrClearTheSet)
{
    // A curve in the window; a file that does not open leaves it and the box.
    const float cx[3] = {1, 2, 3}, cy[3] = {1, 2, 3};
    fill_data(0, cx, cy, 3, 0, 0);
    Build missing;
    missing.columns = 2;   // with 0 the column count cannot be found, silently
    missing.b[0] = 7;
    missing = build(dir.file("none.dat"), 1, missing);
    EXPECT_EQ(missing.result, 0);
    EXPECT_NE(missing.out.find("ERROR: Cannot open " + dir.file("none.dat") + ": No such file or directory"), std::string::npos) << missing.out;
    EXPECT_EQ(curve_count(), 1);
    EXPECT_EQ(missing.b[0], 7);
    EXPECT_EQ(missing.total, 0);
    EXPECT_EQ(setpointer, -1);

    // An empty path does nothing at all.
    EXPECT_EQ(build("", 1).result, 0);
    EXPECT_EQ(curve_count(), 1);

    // Every point in a box of its own: counts all 1, no Z range.
    std::string spread;
    for (int i = 0; i < 12; ++i)
        spread += std::to_string(i) + " " + std::to_string((i * 5) % 12) + "\n";
    write_file(dir.file("spread.dat"), spread);
    Build one;
    float box[6] = {0, 0, 12, 12, 1, 1};
    std::copy(box, box + 6, one.b);
    tmp_sourceCSURF = dir.file("spread.dat");
    one = build(dir.file("spread.dat"), 0, one);
    EXPECT_EQ(one.result, 0);
    EXPECT_NE(one.out.find("No surface to draw (check the \"step\" values)!!"), std::string::npos) << one.out;
    EXPECT_EQ(one.total, 12);
    EXPECT_EQ(Tria[setpointer].point_count, 0);
    EXPECT_EQ(FILESTACK[0].surfaces, "");
    EXPECT_EQ(curve_count(), 0);   // the window was cleared for the new set

    // Too few boxes: the message, no line.
    Build few;
    float small[6] = {0, 0, 1, 1, 1, 1};
    std::copy(small, small + 6, few.b);
    few = build(points, 0, few);
    EXPECT_EQ(few.result, 0);
    EXPECT_NE(few.out.find("No surface to draw (or < 10 pts)!!"), std::string::npos) << few.out;
}

// One build on the dialog's fields: with the freeze toggle off the typed box
// is replaced by the automatic one; on, each field that reads as a number
// is kept, and X start = X end makes X automatic again.
TEST_F(ComputeSurfaceTest, DialogBuildHonoursFreezeAndTheResultType)
{
    filenameCSURF = points;
    tmp_sourceCSURF = points;
    struct Case {
        const char *what;
        bool freeze;
        const char *xmin, *xmax, *xstep, *ymin, *ymax, *ystep;
        const char *want[6];   // xmin xmax xstep ymin ymax ystep shown afterwards
    };
    const Case cases[] = {
        {"freeze off: typed values give way", false, "2", "8", "1", "4", "16", "2",
         {"0", "10", "0.5", "0", "20", "1"}},
        {"freeze on: typed values hold", true, "2", "8", "1", "4", "16", "2", {"2", "8", "1", "4", "16", "2"}},
        {"freeze on, X start = X end: X automatic", true, "3", "3", "1", "4", "16", "2",
         {"0", "10", "0.5", "4", "16", "2"}},
        {"freeze on, fields that are no number: automatic", true, "abc", "", "", "4", "16", "x",
         {"0", "10", "0.5", "4", "16", "0.6"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ComputeSurfacePanel &p = compute_surface_panel;
        p.freeze = c.freeze;
        p.xmin = c.xmin;
        p.xmax = c.xmax;
        p.xstep = c.xstep;
        p.ymin = c.ymin;
        p.ymax = c.ymax;
        p.ystep = c.ystep;
        ColumnFields f;
        testing::internal::CaptureStdout();
        Ard_compute_surface_build(&f);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("No surface"), std::string::npos) << out;
        const std::string shown[6] = {p.xmin, p.xmax, p.xstep, p.ymin, p.ymax, p.ystep};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown[i], c.want[i]) << i;
        EXPECT_EQ(f.columns, 2);   // the column count used, detected
    }

    // Counts instead of percentages: the boxes hold whole numbers summing to
    // the points counted, which the label shows.
    compute_surface_panel.freeze = false;
    RESULTYPE = 0;
    ColumnFields f;
    testing::internal::CaptureStdout();
    Ard_compute_surface_build(&f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(compute_surface_panel.count, "Total points: 402");
    double sum = 0;
    for (int i = 0; i < Tria[setpointer].point_count; ++i) sum += Tria[setpointer].z[i];
    EXPECT_EQ(sum, 402.0);

    // Without a file the window's curves are gridded; none: nothing counted.
    filenameCSURF.clear();
    clear_data(0);
    Ard_compute_surface_build(nullptr);
    EXPECT_EQ(compute_surface_panel.count, "Total points: 0");
    EXPECT_EQ(compute_surface_panel.xmin, "-8421");
}

}  // namespace
