// Colour tables: the built-in tables and their numbering, the installation
// into COLORMAP, the window and the LUT cells, LUT files, and the LUT base.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "support/process.h"
#include "surface/lut.h"
#include "surface_fixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Table = std::array<std::array<int, 3>, 256>;

// The id is the internal table number, not the external one that conv_drop_lut takes. Packing the
// three channel arrays into one value lets a test compare a whole table with a single EXPECT_EQ.
Table builtin(int id)
{
    uint16_t r[256], g[256], b[256];
    EXPECT_TRUE(Ard_builtin_lut(id, r, g, b));
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = {r[i], g[i], b[i]};
    return t;
}

// A copy, so a table taken before an install can still be compared after it.
Table installed()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = {COLORMAP.red[i], COLORMAP.green[i], COLORMAP.blue[i]};
    return t;
}

// The window keeps its own copy of the table, which can differ from COLORMAP: an install made
// before the colour set-up has finished changes COLORMAP and leaves this copy as it was.
Table window_lut(int w)
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = {GRAPH[w].lut_red[i], GRAPH[w].lut_green[i], GRAPH[w].lut_blue[i]};
    return t;
}

std::array<int, 3> rgb(int r, int g, int b) { return {r, g, b}; }

// The colour tables, USER_LUT and the shell hooks are globals shared by the tests, so the fixture
// puts them into a known state first: no LUT file selected, no LUT cells, and the grey table 1
// installed.
class LutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface_test::reset_sets();
        NODISPLAYFROMNET = 0;
        // Must come before the hooks are replaced below, or TearDown would put the test's own
        // hooks back.
        saved_hooks_ = shell_hooks;
        // As after the colour set-up of start-up; no colour map to write.
        shell_hooks.colours_set = [] { return 1; };
        // Does nothing by default; the test of the LUT cells puts a counting hook here.
        shell_hooks.store_lut_cells = [](int) {};
        COLORMAP.lut_count = 0;
        USER_LUT.id = 2;
        Ard_lut_select(nullptr, 0);
        // Set again because the selection call above may leave another id behind. Set_grey1 then
        // installs table 1 from a known start.
        USER_LUT.id = 2;
        Set_grey1();
    }
    void TearDown() override
    {
        // The lambdas set by a test would otherwise stay in the global hooks for the tests that
        // follow.
        shell_hooks = saved_hooks_;
        COLORMAP.lut_count = 0;
        NODISPLAYFROMNET = 0;
    }

    // Writes a LUT file into the scratch directory; its path.
    std::string lut(const std::string &name, const std::string &text) const
    {
        ardeno_test::write_file(dir_.file(name), text);
        return dir_.file(name);
    }
    // Selects and loads the file; the load's result and what it printed.
    int load(const std::string &path, std::string *out = nullptr)
    {
        char text[ARD_LUT_TEXT];
        // The kind found here has to go with the path into the selection, as it tells the loader
        // which line format to expect: 0 for pixel lines, 1 for value ranges.
        const int kind = Ard_lut_file(path.c_str(), text, sizeof text);
        Ard_lut_select(path.c_str(), kind);
        // GoogleTest allows one stdout capture at a time, so a caller must not have a capture open
        // when it calls load().
        testing::internal::CaptureStdout();
        const int ok = Ard_lutbaseApply();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return ok;
    }

    ardeno_test::TempDir dir_;
    ShellHooks saved_hooks_;
};

// The keys lie 16 entries apart and the values between them are truncated. In table 2 entry 16 is
// one sixteenth of the way from (85, 85, 85) to (102, 0, 119): 86.06, 79.69 and 87.13 become 86,
// 79 and 87.
TEST_F(LutTest, InterpolatedTablesMeetTheirCheckValues)
{
    const Table rainbow0 = builtin(2);
    EXPECT_EQ(rainbow0[0], rgb(5, 5, 5));
    EXPECT_EQ(rainbow0[15], rgb(85, 85, 85));
    EXPECT_EQ(rainbow0[16], rgb(86, 79, 87));
    EXPECT_EQ(rainbow0[31], rgb(102, 0, 119));
    EXPECT_EQ(rainbow0[128], rgb(0, 150, 127));
    EXPECT_EQ(rainbow0[255], rgb(255, 0, 0));

    // The first block starts from black: entry 0 is a sixteenth of (255, 255, 191), that is 15.9,
    // 15.9 and 11.9, truncated to (15, 15, 11).
    const Table geodesic = builtin(4);
    EXPECT_EQ(geodesic[0], rgb(15, 15, 11));
    EXPECT_EQ(geodesic[15], rgb(255, 255, 191));
    EXPECT_EQ(geodesic[255], rgb(0, 85, 255));

    // Each key is reached at the last entry of its block.
    const Table seismic = builtin(5), topographic = builtin(6);
    EXPECT_EQ(seismic[15], rgb(42, 85, 255));
    EXPECT_EQ(seismic[255], rgb(255, 0, 191));
    EXPECT_EQ(topographic[15], rgb(42, 170, 0));
    EXPECT_EQ(topographic[255], rgb(127, 42, 0));
}

// These tables are not interpolated: tables 9 and 10 hold one colour over 16 entries, table 3 one
// colour over 4, which makes 64 colours.
TEST_F(LutTest, BlockTablesAndGreyLevels)
{
    const Table grey = builtin(1), grey16 = builtin(9), rainbow16 = builtin(10), x11 = builtin(3);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(grey[i], rgb(i, i, i));
        // The integer division i / 16 must come first, as it makes the 16 entries of a block share
        // one level. The factor is block/16, not block/15, so the last block gives 239.06, cut to
        // 239, and white is not reached.
        const int level = static_cast<int>(255.0 * (i / 16) / 16.0);
        EXPECT_EQ(grey16[i], rgb(level, level, level)) << i;
    }
    for (int i = 240; i < 256; ++i)
        EXPECT_EQ(grey16[i], rgb(239, 239, 239));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(rainbow16[i], rgb(85, 85, 85));
        EXPECT_EQ(rainbow16[240 + i], rgb(255, 0, 0));
    }
    // Spot checks of blocks 0, 55 and 63. Looking at the four entries of a block shows that its
    // width is 4 and that it starts at a multiple of 4.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(x11[i], rgb(50, 191, 193));
        EXPECT_EQ(x11[4 * 55 + i], rgb(0, 0, 1));
        EXPECT_EQ(x11[252 + i], rgb(173, 255, 47));
    }
}

TEST_F(LutTest, RampTablesPassThroughTheirRowsSmoothly)
{
    struct Case {
        int id;
        std::array<std::array<int, 3>, 5> rows;
    };
    const Case cases[] = {
        {8, {{{31, 0, 15}, {67, 19, 255}, {172, 255, 0}, {255, 65, 0}, {72, 0, 0}}}},
        {7, {{{176, 0, 158}, {35, 99, 255}, {114, 255, 13}, {255, 74, 0}, {109, 0, 0}}}},
        {11, {{{124, 0, 255}, {0, 159, 255}, {0, 255, 62}, {226, 255, 0}, {255, 5, 0}}}},
        {12, {{{2, 5, 15}, {2, 255, 187}, {129, 255, 0}, {255, 124, 59}, {255, 0, 191}}}},
        {13, {{{0, 0, 0}, {0, 100, 100}, {120, 100, 0}, {224, 110, 0}, {255, 255, 0}}}},
        {14, {{{0, 0, 131}, {0, 123, 255}, {119, 255, 135}, {255, 135, 0}, {131, 0, 0}}}},
    };
    // The rows are a quarter of the table apart; the last one sits at 255 because 256 would be
    // past the end.
    const int entries[5] = {0, 64, 128, 192, 255};
    for (const Case &c : cases) {
        const Table t = builtin(c.id);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(t[entries[k]], c.rows[k]) << "table " << c.id << " entry " << entries[k];
        // No jumps: neighbouring entries differ by at most a few steps.
        for (int i = 1; i < 256; ++i)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_LE(std::abs(t[i][ch] - t[i - 1][ch]), 5) << "table " << c.id << " entry " << i;
    }
}

TEST_F(LutTest, NumberingsAreInverse)
{
    // Indexed by external number minus one, since the numbering starts at 1. External number 11,
    // for example, is id 8, and the inverse table must lead from 8 back to 11.
    const int expected[14] = {1, 2, 11, 12, 13, 14, 4, 5, 6, 7, 8, 3, 9, 10};
    for (int n = 1; n <= 14; ++n) {
        EXPECT_EQ(conv_lut_index[n], expected[n - 1]);
        EXPECT_EQ(conv_inv_lut_index[conv_lut_index[n]], n);
    }
    uint16_t r[256], g[256], b[256];
    // The ids on either side of 1 to 14, a negative one and 8421 have no built-in table and must
    // be refused.
    for (int id : {0, 15, -1, 8421})
        EXPECT_FALSE(Ard_builtin_lut(id, r, g, b));
}

// conv_drop_lut translates its argument through conv_lut_index, drop_lut takes it as the id
// itself. The same 3 therefore installs table 11 through the first and table 3 through the second.
TEST_F(LutTest, InstallByExternalNumberAndByIdAndIgnoreOthers)
{
    Ard_set_current_window(3);
    conv_drop_lut(3);
    EXPECT_EQ(USER_LUT.id, 11);
    EXPECT_EQ(installed(), builtin(11));
    EXPECT_EQ(window_lut(3), builtin(11));

    drop_lut(3);
    EXPECT_EQ(USER_LUT.id, 3);
    EXPECT_EQ(installed(), builtin(3));

    conv_drop_lut(11);   // "CEE"
    EXPECT_EQ(USER_LUT.id, 8);
    EXPECT_EQ(conv_inv_lut_index[USER_LUT.id], 11);

    // Unknown numbers must change neither the id nor the colours, so table 8 from the step before
    // stays through the whole loop.
    for (int n : {0, 15, 8420, 8422, 100000}) {
        conv_drop_lut(n);
        drop_lut(n);
        EXPECT_EQ(USER_LUT.id, 8);
        EXPECT_EQ(installed(), builtin(8));
    }
    // The image palette in force is installed again as it is.
    for (int i = 0; i < 256; ++i)
        COLORMAP.red[i] = static_cast<uint16_t>(255 - i);
    // This id stands for colours that are already in COLORMAP and come from no built-in table.
    USER_LUT.id = ARD_LUT_IMAGE_PALETTE;
    Ard_set_current_window(4);
    conv_drop_lut(ARD_LUT_IMAGE_PALETTE);
    // Table 8 starts with red 31, so 255 can only be the reversed ramp written above. Window 4 has
    // thus received its copy from COLORMAP.
    EXPECT_EQ(GRAPH[4].lut_red[0], 255);
    EXPECT_EQ(USER_LUT.id, ARD_LUT_IMAGE_PALETTE);
}

TEST_F(LutTest, LutCellsTakeIntensityTimes256AndOnlyWithDisplayReachX)
{
    // Static, so that the lambda can count without a capture; set to zero by hand because a
    // repeated run in the same process would keep the old count.
    static int stores;
    stores = 0;
    shell_hooks.store_lut_cells = [](int) { ++stores; };
    COLORMAP.lut_count = 4;
    for (int c = 0; c < 4; ++c)
        COLORMAP.lut_pixel[c] = 10 + c;
    Set_color2();
    const Table t = builtin(2);
    for (int c = 0; c < 4; ++c) {
        // The table entry in the middle of the cell's share: four cells over 256 entries take 32,
        // 96, 160 and 224.
        const int k = (c * 256 + 128) / 4;
        // The cell is found through lut_pixel, so the four cells land at 10 to 13 of the base
        // colours and not at 0 to 3.
        const ArdColor &cell = COLORMAP.base[10 + c];
        EXPECT_EQ(cell.pixel, 10u + c);
        EXPECT_EQ(cell.red, t[k][0] * 256);
        EXPECT_EQ(cell.green, t[k][1] * 256);
        EXPECT_EQ(cell.blue, t[k][2] * 256);
    }
    // One call covers the four cells; the hook is not called per cell.
    EXPECT_EQ(stores, 1);

    // The cells are still worked out in this mode, only the hook is left uncalled. Cell 0 now
    // holds grey entry 32, stored as 32 * 256.
    NODISPLAYFROMNET = 1;
    Set_grey1();
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(COLORMAP.base[10].red, 32 * 256);

    // Before the colour set-up has finished only COLORMAP changes.
    NODISPLAYFROMNET = 0;
    shell_hooks.colours_set = [] { return 0; };
    Ard_set_current_window(5);
    // Window 5 has to be current before this copy is taken, as the install below would otherwise
    // concern another window and prove nothing.
    const Table before = window_lut(5);
    Set_grey2();
    EXPECT_EQ(installed(), builtin(9));
    EXPECT_EQ(window_lut(5), before);
}

// area_width serves as the witness: 5 is an arbitrary value that the install replaces by
// ARD_MISSING when the window shows a surface, and leaves alone when it does not.
TEST_F(LutTest, InstallingRemapsAWindowThatShowsASurface)
{
    Ard_set_current_window(7);
    GRAPH[7].mapping.shown = 1;
    SAMESURF[7].area_width = 5;
    Set_grey2();
    EXPECT_EQ(SAMESURF[7].area_width, ARD_MISSING);
    GRAPH[7].mapping.shown = 0;
    SAMESURF[7].area_width = 5;
    Set_grey1();
    EXPECT_EQ(SAMESURF[7].area_width, 5);
}

// Kind 0 is a pixel table (entry, red, green, blue), kind 1 a value-range table (low, high, red,
// green, blue), and -1 a file that is refused.
struct FileCase {
    const char *name;
    const char *text;
    int kind;   // Ard_lut_file
    int count;  // accepted entries, -1 when not loaded
};

TEST_F(LutTest, LutFileKindsAndLoads)
{
    // The first line that is not a comment decides the kind, so a leading blank line refuses the
    // file. Blanks may stand before a "#", a tab may not. In "skipped_lines" entry 300 and red -1
    // are dropped but red 300 is accepted, which gives 2. In "non_finite_bounds" 1e50 overflows a
    // float and is dropped like inf and nan, which leaves 1.
    const FileCase cases[] = {
        {"comment_range", "# my table\n0.0 10.0 255 0 0\n", 1, 1},
        {"pixel", "12 255 0 0\n", 0, 1},
        {"blank_first", "\n12 255 0 0\n", -1, -1},
        {"words", "red green blue\n", -1, -1},
        {"only_comments", "  # a\n# b\n", -1, -1},
        {"tab_comment_is_an_entry", "\t# x\n12 255 0 0\n", -1, -1},
        {"skipped_lines", "12 255 0 0\n300 1 1 1\n5 -1 0 0\n5 300 0 0\n", 0, 2},
        {"trailing_blanks", "1 2 3 4\n   ", 0, 1},
        {"non_finite_bounds", "0 1 1 1 1\ninf 2 1 1 1\n0 nan 1 1 1\n1e50 2 3 4 5\n", 1, 1},
    };
    for (const FileCase &c : cases) {
        const std::string path = lut(c.name, c.text);
        char text[ARD_LUT_TEXT];
        const int kind = Ard_lut_file(path.c_str(), text, sizeof text);
        EXPECT_EQ(kind, c.kind) << c.name;
        // For a refused file the buffer holds the message instead of the content, and there is
        // nothing to load.
        if (kind < 0) {
            EXPECT_EQ(std::string(text), path + " is not a LUT file!") << c.name;
            continue;
        }
        EXPECT_EQ(std::string(text), c.text) << c.name;
        EXPECT_EQ(load(path), 1) << c.name;
        EXPECT_EQ(USER_LUT.count, c.count) << c.name;
    }
    char text[ARD_LUT_TEXT];
    const std::string missing = dir_.file("missing");
    EXPECT_EQ(Ard_lut_file(missing.c_str(), text, sizeof text), -1);
    EXPECT_EQ(std::string(text), "ERROR: Cannot open " + missing + ": No such file or directory");
}

TEST_F(LutTest, PixelLutKeepsValuesAsReadAndInstallsThemAs255)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i % 256) + " " + std::to_string(i == 5 ? 300 : 1) + " 2 3\n";
    ASSERT_EQ(load(lut("many", text)), 1);
    EXPECT_EQ(USER_LUT.count, 256);   // only the first 256 lines
    EXPECT_EQ(USER_LUT.red[5], 300);
    // The limit to 255 is applied on installing only; USER_LUT keeps the 300 that was read.
    EXPECT_EQ(COLORMAP.red[5], 255);
    EXPECT_EQ(COLORMAP.red[6], 1);
    EXPECT_EQ(GRAPH[0].lut_red[5], 255);
}

TEST_F(LutTest, FileWithoutAcceptedLineKeepsThePreviousTable)
{
    Set_unigeo();
    std::string out;
    // Both lines are refused, the first for its negative red, the second for entry 300, so no
    // accepted entry is left.
    const std::string path = lut("bad", "12 -1 0 0\n300 1 1 1\n");
    USER_LUT.id = 4;
    EXPECT_EQ(load(path, &out), 0);
    EXPECT_NE(out.find("Wrong lut file (Pixel,Red,Green,Blue)"), std::string::npos);
    EXPECT_EQ(USER_LUT.count, 0);
    EXPECT_EQ(installed(), builtin(4));
    // Through drop_lut the table in force is installed again.
    Ard_set_current_window(6);
    testing::internal::CaptureStdout();
    drop_lut(-1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(installed(), builtin(4));
    // Window 6 was not current when table 4 was first installed, so its copy shows that drop_lut
    // really installed the table again.
    EXPECT_EQ(window_lut(6), builtin(4));
}

TEST_F(LutTest, ValueRangeLutOverTheDataRange)
{
    ASSERT_EQ(load(lut("two", "0 1 255 0 0\n1 2 0 255 0\n")), 1);
    // The data range 0 to 2 is spread over the 256 entries, which puts the border between the two
    // file ranges, the value 1, at entry 128.
    Plot_surface_rebuilt_lut(0, 2);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(installed()[i], i < 128 ? rgb(255, 0, 0) : rgb(0, 255, 0)) << i;
    EXPECT_EQ(GRAPH[0].stretch_min, 0.0f);
    EXPECT_EQ(GRAPH[0].stretch_max, 2.0f);

    testing::internal::CaptureStdout();
    // The data 5 to 10 touch neither range of the file, so the grey table 1 is installed and the
    // message printed. The file stays in force, as the next call still uses it.
    Plot_surface_rebuilt_lut(5, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("User lut does'nt match data!! (Set Grey scale)"), std::string::npos);
    EXPECT_EQ(installed(), builtin(1));

    // Without a range the set of the window gives it.
    surface_test::grid_set(3, 3, [](double x, double) { return 2 * x; });
    // Equal limits mean that no range is given.
    Plot_surface_rebuilt_lut(0, 0);
    EXPECT_EQ(installed()[0], rgb(255, 0, 0));
    EXPECT_EQ(installed()[255], rgb(0, 255, 0));

    // Another table in force: nothing.
    Set_grey2();
    Plot_surface_rebuilt_lut(0, 2);
    EXPECT_EQ(installed(), builtin(9));
}

class LutBaseTest : public LutTest {
protected:
    // Ends with a slash because the import is handed the user directory in this form.
    std::string userdir() const { return dir_.path() + "/user/"; }
    // Without a name the result ends with a slash; tests that need the folder itself cut off that
    // last character.
    std::string base(const std::string &name = "") const { return dir_.path() + "/user/USER_LUTS/" + name; }
    // Creates the user directory but not the LUT base inside it, so the first import has to make
    // the base itself.
    void SetUp() override
    {
        LutTest::SetUp();
        ::mkdir(userdir().c_str(), 0755);
    }
    // Returns the number of accepted entries, or -1 for a file that is no LUT file. printed_ holds
    // the output of the latest import only.
    int import(const std::string &path, const char *name)
    {
        testing::internal::CaptureStdout();
        const int n = Ard_lutbase_import(userdir().c_str(), path.c_str(), name);
        printed_ = testing::internal::GetCapturedStdout();
        return n;
    }
    std::string printed_;
};

TEST_F(LutBaseTest, ImportsKeepEveryCopyUnderANewName)
{
    const std::string src = lut("warm", "# warm\n0 255 0 0\n255 255 255 0\n");
    // The first import takes the plain name; the later ones find it taken and get the suffixes 00
    // and 01.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(import(src, "warm"), 2);
    for (const char *name : {"warm", "warm00", "warm01"}) {
        const std::string text = ardeno_test::read_file(base(name));
        // A pixel table is saved whole, with 256 lines, though the source names two entries; the
        // others are written as zeros.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256) << name;
        // Twenty characters are one full line: four columns of width 4, three blanks and the
        // newline.
        EXPECT_EQ(text.substr(0, 20), "   0  255    0    0\n") << name;
        EXPECT_NE(text.find("\n   1    0    0    0\n"), std::string::npos) << name;
    }
    // A saved file loads back equal.
    const Table before = installed();
    // Installs other colours first, so that the comparison below can only succeed if the saved
    // file was really loaded.
    Set_grey1();
    ASSERT_EQ(load(base("warm01")), 1);
    EXPECT_EQ(installed(), before);
}

// Unlike a pixel table, a value-range table is saved with its accepted entries alone. The bounds
// are written in short form, 1.25e3 as 1250, and red 400 is kept without a limit.
TEST_F(LutBaseTest, ValueRangeFilesSaveTheirEntriesAndLoadBack)
{
    EXPECT_EQ(import(lut("v", "0.5 1.25e3 1 2 3\n-7 8 400 5 6\n"), "v"), 2);
    EXPECT_EQ(ardeno_test::read_file(base("v")), "0.5 1250    1    2    3\n-7 8  400    5    6\n");
    ASSERT_EQ(load(base("v")), 1);
    EXPECT_EQ(USER_LUT.count, 2);
    EXPECT_EQ(USER_LUT.high[0], 1250.0f);
    EXPECT_EQ(USER_LUT.red[1], 400);
}

TEST_F(LutBaseTest, SaveNamesStayInsideTheBase)
{
    const std::string long_name(80, 'n');
    const std::string src = lut("src", "1 2 3 4\n");
    struct Case {
        const char *name;
        std::string saved;
    };
    // The order matters, since the cases share one base. A null name gives the default lut_1; the
    // empty name, "." and ".." fall back on the same default, now taken, and get the suffixes 00
    // to 02, hence lut_100 to lut_102. Of a path only the last part is kept, and 80 letters are
    // cut to 60.
    const Case cases[] = {
        {nullptr, "lut_1"},
        {"", "lut_100"},
        {".", "lut_101"},
        {"..", "lut_102"},
        {"../../escape", "escape"},
        {"/tmp/abs", "abs"},
        {long_name.c_str(), std::string(60, 'n')},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(import(src, c.name), 1);
        EXPECT_EQ(::access(base(c.saved).c_str(), F_OK), 0) << (c.name ? c.name : "(null)");
    }
    // Where "../../escape" would have ended up, seen from USER_LUTS.
    EXPECT_NE(::access((dir_.path() + "/escape").c_str(), F_OK), 0);

    // A link in the base is never written through.
    const std::string target = dir_.file("target");
    ardeno_test::write_file(target, "keep");
    // The link counts as a taken name, so the save goes to link00 and the target keeps its text.
    ASSERT_EQ(::symlink(target.c_str(), base("link").c_str()), 0);
    EXPECT_EQ(import(src, "link"), 1);
    EXPECT_EQ(ardeno_test::read_file(target), "keep");
    EXPECT_EQ(::access(base("link00").c_str(), F_OK), 0);
}

TEST_F(LutBaseTest, AFullSetOfSuffixesWritesNothingAndSaysSo)
{
    const std::string src = lut("src", "1 2 3 4\n");
    ::mkdir(base().c_str(), 0755);
    ardeno_test::write_file(base("full"), "old");
    char suffix[4];
    // Together with the plain name this takes the suffixes 00 to 98, the last one that is tried.
    for (int k = 0; k <= 98; ++k) {
        std::snprintf(suffix, sizeof suffix, "%02d", k);
        ardeno_test::write_file(base(std::string("full") + suffix), "old");
    }
    // The result counts the entries loaded, not the files saved, so it is still 1; only the
    // message tells that the save failed.
    EXPECT_EQ(import(src, "full"), 1);
    EXPECT_NE(printed_.find("the LUT was not saved"), std::string::npos);
    EXPECT_EQ(ardeno_test::read_file(base("full98")), "old");
}

TEST_F(LutBaseTest, BaseDirectoryProblemsAreReported)
{
    const std::string src = lut("src", "1 2 3 4\n");
    // A user directory too long for the path fields holds no base.
    const std::string deep = "/" + std::string(335, 'd');
    // An empty result stands for "no base"; the import below then loads the table but has no place
    // to save it.
    EXPECT_EQ(Ard_lutbase_dir(deep.c_str()), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ard_lutbase_import(deep.c_str(), src.c_str(), "x"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't create or open: "), std::string::npos);

    // The base is a file, not a directory.
    ardeno_test::write_file(base().substr(0, base().size() - 1), "");
    EXPECT_EQ(import(src, "x"), 1);
    EXPECT_NE(printed_.find("Can't create or open: " + base().substr(0, base().size() - 1)), std::string::npos);

    // A file that is no LUT file is neither selected nor saved.
    USER_LUT.id = 2;
    // The refusal comes before the selection, so the id set above must survive.
    EXPECT_EQ(import(lut("no", "\n1 2 3 4\n"), "no"), -1);
    EXPECT_NE(printed_.find("is not a LUT file!"), std::string::npos);
    EXPECT_EQ(USER_LUT.id, 2);
}


// A LUT save under the name "x" run in a child process
// (ardeno_test::run_in_child): how the child ended and what it said in the
// message window. The child writes no more than `size_limit` bytes a file
// when that is not 0.
ardeno_test::ChildRun lut_save_in_child(const std::string &userdir, int overwrite, bool unprivileged,
                                        rlim_t size_limit)
{
    // A separate process, because the file size limit, the changed hooks and the lowered rights
    // must not reach the other tests, and a save that hangs must not hang the whole run.
    return ardeno_test::run_in_child(
        [&] {
            if (size_limit) {
                // By default this signal ends the process at the limit; ignored, it lets the write
                // fail with EFBIG, which is the error the save has to report.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{size_limit, size_limit};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return std::string("(no file size limit)");
            }
            // Static, so that the hook's lambda can append to it without a capture.
            static std::string said;
            NODISPLAY = 0;
            shell_hooks.show_message = [](const char *text) {
                said += text;
                said += '\n';
                return true;
            };
            Ard_readlutsave(userdir.c_str(), "x", overwrite);
            return said;
        },
        unprivileged);
}

// The entries of a folder: each name with its content, or its kind.
std::map<std::string, std::string> entries(const std::string &dir)
{
    // A map sorts by name, so two listings compare equal whatever order the directory gives.
    std::map<std::string, std::string> content;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        // Looks at the entry itself without following links or opening it: opening a FIFO to read
        // it would wait for a writer.
        lstat(e.path().c_str(), &st);
        content[e.path().filename()] = S_ISREG(st.st_mode)    ? ardeno_test::read_file(e.path())
                                       : S_ISFIFO(st.st_mode) ? "<fifo>"
                                       : S_ISDIR(st.st_mode)  ? "<folder>"
                                                              : "<other>";
    }
    return content;
}

// Saves into the LUT base that cannot be made, cannot be written or cannot
// take the whole file, and over a FIFO nobody reads: the save returns (it
// never waits on the FIFO), a failure is said in the message window with
// the file or folder and its cause, and a failed save leaves the base as
// it was (no new empty file, an earlier LUT whole).
TEST_F(LutBaseTest, EveryFailedSaveIsSaidAndLeavesTheBaseAsItWas)
{
    const std::string src = lut("src", "1 2 3 4\n");
    char text[ARD_LUT_TEXT];
    const int kind = Ard_lut_file(src.c_str(), text, sizeof text);
    ASSERT_GE(kind, 0) << text;
    Ard_lut_select(src.c_str(), kind);
    Ard_lutbaseApply();
    testing::internal::CaptureStdout();
    // A save made under normal conditions gives the exact text that the successful cases must
    // produce later. The table selected and loaded here is also the one the child saves.
    const std::string reference = Ard_readlutsave(userdir().c_str(), "reference", 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(reference, base("reference"));
    const std::string saved = ardeno_test::read_file(reference);
    // A normal user must reach the base to be refused by its mode.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(userdir().c_str(), 0755), 0);
    const std::string folder = base().substr(0, base().size() - 1);
    enum Kind { BaseIsAFile, Unwritable, TooLarge, Fifo };
    struct Case {
        const char *name;
        Kind kind;
        int overwrite;
        int err;             // 0: saved
        std::string named;   // what the message names
    } const cases[] = {
        {"a file in place of the base", BaseIsAFile, 0, ENOTDIR, folder},
        {"a base the user cannot write", Unwritable, 0, EACCES, base("x")},
        {"a file that cannot be written whole", TooLarge, 0, EFBIG, base("x")},
        {"a file that cannot be written whole, overwriting", TooLarge, 1, EFBIG, base("x")},
        {"a FIFO nobody reads, overwritten", Fifo, 1, 0, ""},
        {"a FIFO nobody reads, passed over", Fifo, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case from an empty place, as the one before may have left a file, a FIFO or
        // a folder under this name.
        std::filesystem::remove_all(folder);
        if (c.kind == BaseIsAFile) {
            ardeno_test::write_file(folder, "not a folder");
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            if (c.kind == Fifo) {
                ASSERT_EQ(mkfifo(base("x").c_str(), 0644), 0);
            } else {
                ardeno_test::write_file(base("x"), "earlier LUT\n");
            }
            if (c.kind == Unwritable) {
                ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            }
        }
        const std::map<std::string, std::string> before =
            c.kind == BaseIsAFile ? std::map<std::string, std::string>{} : entries(folder);
        // The saved table has 256 lines of 20 characters, 5120 bytes, so a limit of 100 stops it
        // part of the way. The read-only folder needs an unprivileged child, because root is not
        // held back by the mode.
        const ardeno_test::ChildRun got = lut_save_in_child(userdir(), c.overwrite, c.kind == Unwritable, c.kind == TooLarge ? 100 : 0);
        // Gives the folder its write permission back, so that the next case can remove what is in
        // it.
        chmod(folder.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(got.status) && WEXITSTATUS(got.status) == 0)
            << (WIFSIGNALED(got.status) && WTERMSIG(got.status) == SIGALRM ? "the save never returned"
                                                                            : "the child failed");
        if (c.err) {
            // Without overwriting, the file may be named x00; looking for the path ending in "x"
            // matches both names.
            EXPECT_NE(got.text.find(c.named), std::string::npos) << got.text;
            EXPECT_NE(got.text.find(std::strerror(c.err)), std::string::npos) << got.text;
            if (c.kind == BaseIsAFile) {
                EXPECT_EQ(ardeno_test::read_file(folder), "not a folder");
            } else {
                EXPECT_EQ(entries(folder), before);
            }
        } else {
            EXPECT_EQ(got.text, "");
            // Overwriting turns the FIFO "x" into a regular file with the saved table; otherwise
            // the FIFO stays and the table appears beside it as x00.
            std::map<std::string, std::string> expected = before;
            expected[c.overwrite ? "x" : "x00"] = saved;
            EXPECT_EQ(entries(folder), expected);
        }
    }
}

}  // namespace
