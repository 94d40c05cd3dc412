// The colour-table command SurfaceLUT (and CONTOURLUT): built-in tables by
// palette number, LUT files, and refused lines.
#include "command_fixture.h"

#include "draw/stack_colors.h"
#include "surface/lut.h"

#include <array>
#include <string>

namespace {

// Runs colour-table commands as command text and compares the globals they leave behind: USER_LUT
// for the chosen table, GRAPH[windownum] and COLORMAP for the colours in force. These outlive a
// command, so SetUp puts a known id and grey colours in place before each test.
class LutCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        USER_LUT.id = 2;
        Set_grey1();
    }
    // Compares the 256 entries with a fresh copy of built-in table `id`: three channels for the
    // window, red alone for COLORMAP.
    static bool window_has(int id)
    {
        uint16_t r[256], g[256], b[256];
        Ard_builtin_lut(id, r, g, b);
        for (int i = 0; i < 256; ++i)
            if (GRAPH[windownum].lut_red[i] != r[i] || GRAPH[windownum].lut_green[i] != g[i] ||
                GRAPH[windownum].lut_blue[i] != b[i] || COLORMAP.red[i] != r[i])
                return false;
        return true;
    }
};

TEST_F(LutCommandTest, PaletteNumbersInstallTheirTables)
{
    struct Case {
        const char *line;
        // The table id differs from the palette number typed: 3 gives table 11, 12 gives 3 and 13
        // gives 9.
        int id;
        // Null where the text has no Verbose line; the output is then not checked.
        const char *trace;
    } cases[] = {
        {"Verbose\nSurfaceLUT LutNumber=3\n", 11, "\nLoadColorScale: 3\n"},
        {"Verbose\nSurfaceLUT 12\n", 3, "\nLoadColorScale: 12\n"},
        {"Verbose\nCONTOURLUT LutNumber=13\n", 9, "\nLoadColorScale: 13\n"},
        {"SurfaceLUT LutNumber=1\n", 1, nullptr},
    };
    for (const Case &c : cases) {
        // Resets the colours, so a command that did nothing could not pass on the preceding case's
        // table.
        Set_color1();
        const std::string out = run(c.line);
        EXPECT_EQ(USER_LUT.id, c.id) << c.line;
        EXPECT_TRUE(window_has(c.id)) << c.line;
        if (c.trace) {
            EXPECT_TRUE(has(out, c.trace)) << c.line << out;
        }
    }
}

TEST_F(LutCommandTest, LutFilesAndFilesThatAreNot)
{
    write("red.lut", "# red\n0 255 0 0\n1 255 0 0\n");
    std::string out = run("Verbose\nSurfaceLUT File=\"" + file("red.lut") + "\"\n");
    EXPECT_EQ(USER_LUT.id, -1);
    // Kind 0 rows hold an index and three colour values; kind 1 rows, as in range.lut below, hold
    // two bounds before the colours.
    EXPECT_EQ(USER_LUT.kind, 0);
    EXPECT_EQ(std::string(USER_LUT.path), file("red.lut"));
    EXPECT_EQ(GRAPH[windownum].lut_red[1], 255);
    // Index 2 lies past the file's two entries, and its red reads 0.
    EXPECT_EQ(GRAPH[windownum].lut_red[2], 0);
    EXPECT_TRUE(has(out, "\nSurfaceLUT: " + file("red.lut") + " format: 0\n")) << out;

    // Positional: number, kind and path.
    out = run("SurfaceLUT 256 1 " + file("red.lut") + "\n");
    EXPECT_EQ(USER_LUT.id, -1);
    EXPECT_EQ(USER_LUT.kind, 0);   // the file's own kind

    // The entry has the same form as those in red.lut; the empty first line is what differs.
    write("not.lut", "\n0 255 0 0\n");
    Set_grey1();
    out = run("SurfaceLUT File=\"" + file("not.lut") + "\"\n");
    EXPECT_TRUE(has(out, file("not.lut") + " is not a LUT file!")) << out;
    EXPECT_EQ(USER_LUT.id, 2);
    EXPECT_TRUE(window_has(2));
}

// A colour table written with a UTF-8 byte-order mark: its first entry
// is an entry, in both kinds of table.
TEST_F(LutCommandTest, AByteOrderMarkIsNoPartOfTheFirstEntry)
{
    const std::string mark = "\xEF\xBB\xBF";
    write("red.lut", mark + "0 255 0 0\n1 0 255 0\n");
    std::string out = run("SurfaceLUT File=\"" + file("red.lut") + "\"\n");
    EXPECT_FALSE(has(out, "not a LUT file")) << out;
    EXPECT_EQ(USER_LUT.kind, 0);
    // Two entries show that the row behind the mark was counted too.
    EXPECT_EQ(USER_LUT.count, 2);
    EXPECT_EQ(USER_LUT.red[0], 255);
    EXPECT_EQ(USER_LUT.green[1], 255);

    write("range.lut", mark + "0 10 255 0 0\n10 20 0 0 255\n");
    out = run("SurfaceLUT File=\"" + file("range.lut") + "\"\n");
    EXPECT_FALSE(has(out, "not a LUT file")) << out;
    EXPECT_EQ(USER_LUT.kind, 1);
    EXPECT_EQ(USER_LUT.count, 2);
    EXPECT_EQ(USER_LUT.red[0], 255);
    EXPECT_EQ(USER_LUT.blue[1], 255);
}

TEST_F(LutCommandTest, BlankAndUnusableLines)
{
    EXPECT_TRUE(has(run("SurfaceLUT\n"), "\nERROR: SurfaceLUT \n"));
    // 1e400 is too large for a double and gets the same error as a missing number.
    EXPECT_TRUE(has(run("SurfaceLUT LutNumber=1e400\n"), "\nERROR: SurfaceLUT \n"));
    // SetUp left id 2, so a refused line still changes the table, here to 1.
    EXPECT_EQ(USER_LUT.id, 1);
    EXPECT_EQ(COLORMAP.red[100], 100);

    // A number that names no table: the user table under an empty path.
    Set_unitop();
    const std::string out = run("SurfaceLUT LutNumber=15\n");
    EXPECT_EQ(USER_LUT.id, -1);
    // Must stop the test on null, since the next line builds a string from the pointer.
    ASSERT_NE(USER_LUT.path, nullptr);
    EXPECT_EQ(std::string(USER_LUT.path), "");
    EXPECT_TRUE(has(out, "Unable to open file LUT file!")) << out;
    uint16_t r[256], g[256], b[256];
    // After the failed open the map matches table 6 at entry 100, although USER_LUT.id is -1.
    Ard_builtin_lut(6, r, g, b);
    EXPECT_EQ(COLORMAP.green[100], g[100]);
}

}  // namespace
