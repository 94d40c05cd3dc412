// The lines the read dialog records replay through the command language:
// the same curves, point for point, as the interactive reads made.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/read_stack.h"
#include "read/compress.h"
#include "read/read_panel.h"
#include "read/readers.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Curves = std::map<int, std::vector<std::pair<float, float>>>;

// Copies the X and Y points of window 0 by curve slot, so a curve that comes back in another slot
// compares unequal. Slots that don't exist or hold no points are left out, and a cleared window
// therefore gives an empty map.
Curves snapshot()
{
    Curves c;
    for (int s = 0; s < ARD_MAXCURVES; ++s) {
        const CurveData &d = GRAPH[0].curves[s];
        if (!GRAPH[0].exist[s] || d.held <= 0)
            continue;
        for (int i = 0; i < d.held; ++i)
            c[s].emplace_back(d.X[i], d.Y[i]);
    }
    return c;
}

// These globals outlive a read. Clearing them before a replay means the mode has to come from the
// recorded lines and not from what the interactive read left set.
void reset_flags()
{
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
    ROTETA = EXCHANGECL = 0;
    FILE_TYPE = -1;
    FILEBINTYPE = 5;
    FILEBINSIGNE = 0;
    ACTION = 0;
}

// Packs the values in the machine's own byte order, four bytes each with no separators, so eight
// floats give 32 bytes.
std::string binary_floats(const std::vector<float> &v)
{
    std::string s;
    for (float f : v) {
        unsigned char b[4];
        std::memcpy(b, &f, 4);
        s.append(reinterpret_cast<const char *>(b), 4);
    }
    return s;
}

}  // namespace

class ReadReplayTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        reset_flags();
        Ard_readstack_reset();
        NODISPLAY = 1;
    }
    void TearDown() override
    {
        reset_flags();
        Ard_readstack_reset();
        CommandTest::TearDown();
    }
    // One interactive read of a column file, as "Apply" does it.
    void columns(const std::string &name, ColumnFields f = {})
    {
        // The read uses path, while given carries the user's name for the file, which is the one
        // the recorded line must hold for a compressed file.
        char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
        std::snprintf(path, sizeof path, "%s", file(name).c_str());
        ASSERT_GE(Ard_file_read_Z(path, sizeof path, given, sizeof given), 0);
        testing::internal::CaptureStdout();
        ReadOutcome o = Ard_draw_columns(path, given, f);
        // The capture ends before the check, because a failing ASSERT returns at once and would
        // leave standard output captured.
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(o, ReadOutcome::Read) << name;
    }
    // Replays the recorded lines into a cleared window 0 and compares.
    void replay_matches()
    {
        // Curves and lines are both copied first, since the clear and the run work on the same
        // globals.
        const Curves made = snapshot();
        const std::string lines = FILESTACK[0].curves;
        // Without these two checks, a read that made nothing would match a replay that made
        // nothing.
        ASSERT_FALSE(made.empty());
        ASSERT_FALSE(lines.empty());
        reset_flags();
        Ftr_cleardata();
        ASSERT_TRUE(snapshot().empty());
        run(lines);
        EXPECT_EQ(snapshot(), made) << lines;
    }
};

TEST_F(ReadReplayTest, NewSetAndAddReadsOfText)
{
    write("a.txt", "1 2 3\n2 4 5\n3 6 9\n");
    write("b.txt", "# head\n1 7\n2 8\n");
    columns("a.txt");
    ADD_NEWPLOT = 1;
    // Skips the "# head" line; the curve of b.txt joins the two from a.txt.
    ColumnFields f;
    f.skip = 1;
    columns("b.txt", f);
    replay_matches();
}

TEST_F(ReadReplayTest, TransposedPolarAndErrorBars)
{
    write("t.txt", "1 2 3 4\n5 6 7 8\n9 10 11 12\n");
    EXCHANGECL = 1;
    columns("t.txt");
    replay_matches();

    write("p.txt", "1 0\n2 45\n3 90\n");
    reset_flags();
    ROTETA = 1;
    columns("p.txt");
    replay_matches();

    write("e.txt", "1 2 0.1\n2 3 0.2\n3 5 0.3\n");
    reset_flags();
    BARS_FLAGY = 1;
    ColumnFields f;
    f.ycolumn = 2;
    f.ecolumn = 3;
    columns("e.txt", f);
    replay_matches();
}

TEST_F(ReadReplayTest, RawBinaryAndCompressedText)
{
    write("r.bin", binary_floats({1, 10, 2, 20, 3, 30, 4, 40}));
    FILE_TYPE = 5;
    FILEBINTYPE = 5;
    ColumnFields f;
    // Raw data has no line ends: two columns split the eight floats into (1,10), (2,20), (3,30),
    // (4,40).
    f.columns = 2;
    columns("r.bin", f);
    replay_matches();

    reset_flags();
    write("z.txt", "1 2\n2 4\n3 8\n");
    ASSERT_EQ(std::system(("gzip -f " + file("z.txt")).c_str()), 0);
    columns("z.txt.gz");
    // The closing quote pins the end of the name, so the line must name the .gz file itself.
    ASSERT_NE(FILESTACK[0].curves.find("z.txt.gz\""), std::string::npos);
    replay_matches();
}

TEST_F(ReadReplayTest, ArrowsAndAThreeFileSelection)
{
    write("arrows.txt", "0 0 1 0\n1 1 2 90\n2 2 1 45\n");
    ArrowFields a;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ard_draw_arrows(file("arrows.txt").c_str(), file("arrows.txt").c_str(), a), ReadOutcome::Read);
    testing::internal::GetCapturedStdout();
    replay_matches();

    reset_flags();
    write("s1.txt", "1 1\n2 2\n");
    write("s2.txt", "1 3 4\n2 5 6\n");
    write("s3.txt", "1 9\n2 8\n");
    // The apply loop: the first file in the chosen mode, the others added.
    for (const char *name : {"s1.txt", "s2.txt", "s3.txt"}) {
        columns(name);
        ADD_NEWPLOT = 1;
    }
    ADD_NEWPLOT = 0;
    // One, two and one Y columns make four curves.
    EXPECT_EQ(get_plotwin_no(0), 4);
    replay_matches();
}
