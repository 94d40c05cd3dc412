// The read dialog's surface reads without the dialog: the recorded lines of
// every file kind, byte for byte, each run again as a command reading the
// same set; the fields the read corrects; failures that release the set and
// record nothing; reads refused while contours are being drawn.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/read_stack.h"
#include "image/gif_file.h"
#include "model/surface_sets.h"
#include "read/surface_dialog_read.h"
#include "read/zequation.h"
#include "surface/contour_panel.h"
#include "surface/surface_init.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The read takes its kind, its sets and its equation switch from process-wide globals, so the
// fixture puts them in a known state on both sides of each test. Tests call read() and then look
// at Tria, Gfx, setpointer and FILESTACK[0] for the result.
class SurfaceDialogReadTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        reset();
        ADD_NEWPLOT = 0;
        ZCOMPUTED.on = 0;
        FILETYPE = 0;
        Plot_contourapply_run = 0;
    }
    void TearDown() override
    {
        // These are put back here rather than in the test bodies, because a failed ASSERT leaves
        // the body early. Without this, a Plot_contourapply_run left at 1 would make the reads of
        // a following test come back Busy.
        ZCOMPUTED.on = 0;
        FILETYPE = 0;
        Plot_contourapply_run = 0;
        reset();
        CommandTest::TearDown();
    }
    // Tests also call this between two reads of one body. After it the next read is expected to
    // land in set 0, and a failed read to leave no set with in_use on.
    static void reset()
    {
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            Tria[s].in_use = 1;
            clear_DataStructure(s);
        }
        init_Gfx();
        // -1 stands for no current set; summary() tests for a negative value before it indexes
        // Tria.
        setpointer = -1;
        // A fresh stack drops the lines recorded for window 0, so a comparison afterwards sees
        // only what the next read records.
        FILESTACK[0] = ReadCommandStack{};
    }
    // A read of kind `kind` of the named file with the fields f; standard
    // output (the messages) into *said.
    SurfaceReadOutcome read(int kind, const std::string &name, SurfaceReadFields &f, std::string *said = nullptr)
    {
        // Ard_surface_dialog_read has no argument for the kind; it has to be in FILETYPE before
        // the call. The fields go in by reference and come back with the values the read
        // corrected, which FieldsTheReadCorrects relies on.
        FILETYPE = kind;
        const std::string path = file(name);
        // The capture is closed before any check is made on the outcome, since GoogleTest allows
        // only one capture of standard output at a time.
        testing::internal::CaptureStdout();
        const SurfaceReadOutcome o = Ard_surface_dialog_read(f, path.c_str(), path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        if (said)
            *said = out;
        return o;
    }
    // The file name as the recorded line quotes it.
    std::string quoted(const std::string &name) const { return "\"" + file(name) + "\""; }
};

// What a read put into the current set.
struct SetSummary {
    int points = 0, columns = 0, lines = 0, mode = 0;
    float zmin = 0, zmax = 0;
    // The defaulted comparison takes in each member and compares the floats exactly, so a replay
    // that loses digits in a limit or picks another mode shows up as a difference.
    bool operator==(const SetSummary &) const = default;
};

SetSummary summary()
{
    SetSummary s;
    // Without a current set the summary stays all zeros. Two failed reads would therefore compare
    // equal, which is why the replay test first asks for more than 0 points.
    if (setpointer < 0)
        return s;
    const SurfaceData &t = Tria[setpointer];
    s.points = t.point_count;
    s.columns = t.columns;
    s.lines = t.lines;
    s.mode = Gfx[setpointer].mode;
    s.zmin = t.zmin;
    s.zmax = t.zmax;
    return s;
}

// n counts bytes, not elements: the 30 values of 16 bits are passed as 60. Binary mode keeps bytes
// that look like line ends unchanged, and the temporary stream closes the file before the function
// returns.
void raw(const std::string &path, const void *p, size_t n)
{
    std::ofstream(path, std::ios::binary).write(static_cast<const char *>(p), static_cast<std::streamsize>(n));
}

}  // namespace

TEST_F(SurfaceDialogReadTest, RecordedLinesOfEveryKindReadTheSameSetAgain)
{
    // A 6 x 5 grid of 7 c + 11 r + 3 in every kind of file.
    std::string text, rows;
    std::vector<int16_t> i16;
    std::vector<int32_t> i32;
    std::vector<unsigned char> pixels;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            // The values run from 3 at the first cell to 7 * 5 + 11 * 4 + 3 = 82 at the last, so
            // they fit the one-byte pixels of the picture as well.
            const int v = 7 * c + 11 * r + 3;
            text += std::to_string(v) + " ";
            // Each row is column, a constant 0, line, value. The 0 makes the useful columns 1, 3
            // and 4, so a read that ignored the column fields and took 1, 2, 3 would get a
            // different surface.
            rows += std::to_string(c) + " 0 " + std::to_string(r) + " " + std::to_string(v) + "\n";
            // Taking off 40 gives -37 to 42, so the 16-bit file holds negative numbers and depends
            // on is_signed.
            i16.push_back(static_cast<int16_t>(v - 40));
            i32.push_back(v);
            pixels.push_back(static_cast<unsigned char>(v));
        }
        text += "\n";
    }
    write("g.dat", "header line\n" + text);
    write("g.xyz", rows);
    raw(file("g16.bin"), i16.data(), i16.size() * 2);
    raw(file("g32.bin"), i32.data(), i32.size() * 4);
    // The same ramp serves as red, green and blue, so palette entry i is the grey of level i and a
    // pixel's index equals its brightness.
    uint16_t ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<uint16_t>(i);
    auto *pic = static_cast<unsigned char *>(std::malloc(pixels.size()));
    std::memcpy(pic, pixels.data(), pixels.size());
    ASSERT_EQ(gifwrite(file("g.gif").c_str(), ramp, ramp, ramp, 6, 5, pic, ""), 0);

    struct Case {
        int kind;
        const char *name;
        SurfaceReadFields fields;
        const char *equation;
        std::string line;
    };
    auto fields = [](std::string columns, std::string lines) {
        SurfaceReadFields f;
        f.columns = std::move(columns);
        f.lines = std::move(lines);
        return f;
    };
    // Four numbers make a row here, and the 6 * 5 grid cells make the Nlines=30 of the recorded
    // line.
    SurfaceReadFields xyz = fields("4", "");
    xyz.xcolumn = "1";
    xyz.ycolumn = "3";
    xyz.zcolumn = "4";
    xyz.undefined = "-99";
    SurfaceReadFields s16 = fields("6", "5");
    s16.is_signed = true;
    s16.new_min = "0";
    s16.new_max = "100";
    // The file is 30 values of 4 bytes, 120 in all; rows of 6 take 24 bytes each, which gives the
    // Nlines=5 expected in the record.
    SurfaceReadFields i32f = fields("6", "");
    i32f.is_signed = true;
    i32f.cut_min = "10";
    i32f.cut_max = "60";
    SurfaceReadFields grid = fields("", "");
    grid.skip = "1";
    // The expected text is exact down to double spaces, tabs and continuation backslashes. Limits
    // that were not set appear as -1 and the undefined value as -8421. The last case repeats the
    // first with an equation, which adds only the ZEquation part.
    const Case cases[] = {
        {0, "g.dat", grid, nullptr,
         "ReadSurface      File=" + quoted("g.dat") +
             " Mode=REGULAR  \\\n\tNcolumns=6 Nlines=5 LinesToSkip=1  \\\n\tUndefValue=-8421 Zmin=-1 Zmax=-1\n"},
        {1, "g.xyz", xyz, nullptr,
         "ReadSurface      File=" + quoted("g.xyz") +
             " Mode=IRREGULAR  \\\n\tNcolumns=4 Nlines=30  LinesToSkip=0 Xcolumn=1 Ycolumn=3 Zcolumn=4  \\\n"
             "\tUndefValue=-99 Zmin=-1 Zmax=-1\n"},
        {3, "g16.bin", s16, nullptr,
         "ReadBinSurface File=" + quoted("g16.bin") +
             " DataType=16bitsigned  Ncolumns=6 Nlines=5 [Cutmin=-1. Cutmax=-1.]  UndefValue=-8421   Zmin=0 "
             "Zmax=100\n"},
        {4, "g32.bin", i32f, nullptr,
         "ReadBinSurface File=" + quoted("g32.bin") +
             " DataType=Integer  Ncolumns=6 Nlines=5 Cutmin=10 Cutmax=60  UndefValue=-8421   Zmin=-1 Zmax=-1\n"},
        {6, "g.gif", fields("", ""), nullptr,
         "ReadBinSurface File=" + quoted("g.gif") + " DataType=TiffGif  UndefValue=-8421  \n"},
        {0, "g.dat", grid, "z*2+1",
         "ReadSurface      File=" + quoted("g.dat") +
             " Mode=REGULAR  \\\n\tNcolumns=6 Nlines=5 LinesToSkip=1  \\\n\tUndefValue=-8421 Zmin=-1 Zmax=-1  "
             "\\\n        ZEquation= \"z*2+1\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        reset();
        ZCOMPUTED.on = c.equation ? 1 : 0;
        if (c.equation)
            Ard_zcomputed_store(c.equation);
        SurfaceReadFields f = c.fields;
        ASSERT_EQ(read(c.kind, c.name, f), SurfaceReadOutcome::Read);
        EXPECT_EQ(FILESTACK[0].surfaces, c.line);
        EXPECT_EQ(FILESTACK[0].surface_window, 0);
        ASSERT_EQ(setpointer, 0);
        EXPECT_EQ(Tria[0].in_use, 1);
        const SetSummary dialog = summary();
        EXPECT_GT(dialog.points, 0);

        // This must be a copy: reset() replaces FILESTACK[0], and the line is still needed for the
        // replay.
        const std::string line = FILESTACK[0].surfaces;
        reset();
        // With the equation switched off, the replay can only get it from the ZEquation in the
        // recorded line. Left on, it would hide a record that lacks it.
        ZCOMPUTED.on = 0;
        run(line);
        EXPECT_EQ(summary(), dialog);
    }
}

TEST_F(SurfaceDialogReadTest, FieldsTheReadCorrects)
{
    write("g.xyz", "0 0 1 9\n1 0 2 9\n0 1 3 9\n1 1 5 9\n");
    // X Y Z rows without a row length: 3 numbers per row, columns 1, 2, 3.
    SurfaceReadFields f;
    // Column 7 cannot exist in rows of 3, so this also checks that a column out of range is
    // replaced. The 16 numbers make 5 whole rows, and the one left over adds no line.
    f.xcolumn = "7";
    ASSERT_EQ(read(1, "g.xyz", f), SurfaceReadOutcome::Read);
    EXPECT_EQ(f.columns, "3");
    EXPECT_EQ(f.xcolumn, "1");
    EXPECT_EQ(f.ycolumn, "2");
    EXPECT_EQ(f.zcolumn, "3");
    EXPECT_EQ(f.lines, "5");   // 16 numbers in rows of 3
    EXPECT_EQ(Gfx[0].mode, 1);

    // An X column of 5 with 4 columns is put back to 1.
    reset();
    SurfaceReadFields g;
    g.columns = "4";
    g.xcolumn = "5";
    g.ycolumn = "2";
    g.zcolumn = "3";
    ASSERT_EQ(read(1, "g.xyz", g), SurfaceReadOutcome::Read);
    EXPECT_EQ(g.xcolumn, "1");
    EXPECT_EQ(g.columns, "4");
    EXPECT_EQ(Tria[0].point_count, 4);
}

TEST_F(SurfaceDialogReadTest, FailedReadsReleaseTheSetAndRecordNothing)
{
    write("broken.gif", "GIF89a but nothing more");
    write("one.dat", "42\n");
    struct Case {
        int kind;
        const char *name;
        SurfaceReadOutcome outcome;
        const char *message;
    } cases[] = {
        {6, "broken.gif", SurfaceReadOutcome::Failed, "Read file error not a Tiff/gif format!"},
        {0, "one.dat", SurfaceReadOutcome::NoSize, "UNABLE TO GET LINES OR COLUMNS NO"},
        {5, "missing.bin", SurfaceReadOutcome::Failed, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        SurfaceReadFields f;
        // Kind 5 gets a size of 4 x 4 so that the missing file itself, not an unknown size,
        // decides the outcome: Failed and not NoSize.
        f.columns = c.kind == 5 ? "4" : "";
        f.lines = c.kind == 5 ? "4" : "";
        std::string said;
        EXPECT_EQ(read(c.kind, c.name, f, &said), c.outcome);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        // All sets are looked at, not just set 0, because a failed read could have left a
        // different one taken.
        for (int s = 0; s < ARD_MAXSETS; ++s)
            EXPECT_EQ(Tria[s].in_use, 0);
        EXPECT_EQ(Tria[0].point_count, 0);
        EXPECT_EQ(FILESTACK[0].surfaces, "");
    }
}

TEST_F(SurfaceDialogReadTest, NamesAndEquationsACommandCannotCarryAreReadNotRecorded)
{
    write("g.dat", "1 2\n3 4\n");
    write("q\"uote.dat", "1 2\n3 4\n");
    SurfaceReadFields f;
    std::string said;
    // The recorded line puts the name between double quotes, so a quote inside it would end the
    // name early on replay. The read still succeeds; only the record is left out. The equation
    // below meets the same limit.
    ASSERT_EQ(read(0, "q\"uote.dat", f, &said), SurfaceReadOutcome::Read);
    EXPECT_EQ(Tria[0].in_use, 1);
    EXPECT_EQ(FILESTACK[0].surfaces, "");
    EXPECT_NE(said.find("not recorded"), std::string::npos) << said;

    reset();
    ZCOMPUTED.on = 1;
    Ard_zcomputed_store("z*\"2\"");
    SurfaceReadFields g;
    ASSERT_EQ(read(0, "g.dat", g, &said), SurfaceReadOutcome::Read);
    EXPECT_EQ(FILESTACK[0].surfaces, "");
}

TEST_F(SurfaceDialogReadTest, AddingFillsAFreeSetAndReadsWaitForContourDrawing)
{
    write("g.dat", "1 2\n3 4\n");
    SurfaceReadFields f;
    ASSERT_EQ(read(0, "g.dat", f), SurfaceReadOutcome::Read);
    ASSERT_EQ(setpointer, 0);
    // With this on, the second read takes free set 1 and leaves set 0 in place, hence two sets
    // afterwards.
    ADD_NEWPLOT = 1;
    ASSERT_EQ(read(0, "g.dat", f), SurfaceReadOutcome::Read);
    EXPECT_EQ(setpointer, 1);
    EXPECT_EQ(get_contsetnb(), 2);
    // Both reads are recorded, one after the other.
    const std::string &lines = FILESTACK[0].surfaces;
    // Two identical lines of length L make 2L characters, and the last one starts at L, exactly
    // half. A single line would give 0 here, and two differing in length would miss the middle.
    EXPECT_EQ(lines.rfind("ReadSurface"), lines.size() / 2) << lines;

    // While an Apply traces, a read into a set (dialog, command or build) is
    // refused and touches nothing.
    Plot_contourapply_run = 1;
    const std::string before = FILESTACK[0].surfaces;
    std::string said;
    EXPECT_EQ(read(0, "g.dat", f, &said), SurfaceReadOutcome::Busy);
    EXPECT_NE(said.find("Contours are being drawn"), std::string::npos) << said;
    ADD_NEWPLOT = 0;
    // Window 2 shows set 0, so the command file's opening clear of window 0
    // keeps it.
    xplot_update_mapping(2, Tria[0], Gfx[0]);
    const std::string out = run("ReadSurface \"g.dat\"\n");
    destroy_mapping(2);
    EXPECT_NE(out.find("Contours are being drawn"), std::string::npos) << out;
    EXPECT_EQ(setpointer, 1);
    EXPECT_EQ(get_contsetnb(), 2);
    // The file's opening clear empties window 0's lines with its plot; the
    // refused read adds none.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(FILESTACK[0].surfaces, "");
}

// A plain TEST has no TearDown from the fixture, so FILETYPE, changed in the loop, is set back to
// 0 by hand at the end.
TEST(SurfaceKinds, FieldsShownByKind)
{
    struct Case {
        int kind;
        // The braces fill the members by position, so their order in SurfaceKindFields must match
        // the heading above the rows.
        SurfaceKindFields shown;
    } cases[] = {
        //  sizes  columns skip  signed  cut    stretch
        {0, {true, false, true, false, false, true}},
        {1, {true, true, true, false, false, true}},
        {2, {true, false, false, true, true, true}},
        {3, {true, false, false, true, true, true}},
        {4, {true, false, false, true, true, true}},
        {5, {true, false, false, false, true, true}},
        {6, {false, false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const SurfaceKindFields k = Ard_surface_kind_fields(c.kind);
        EXPECT_EQ(k.sizes, c.shown.sizes);
        EXPECT_EQ(k.columns, c.shown.columns);
        EXPECT_EQ(k.skip, c.shown.skip);
        EXPECT_EQ(k.is_signed, c.shown.is_signed);
        EXPECT_EQ(k.cut, c.shown.cut);
        EXPECT_EQ(k.stretch, c.shown.stretch);
        FILETYPE = c.kind;
        // Only kind 1, rows of separate points, gives type 1. That agrees with the mode of 1 that
        // FieldsTheReadCorrects finds in Gfx after such a read.
        EXPECT_EQ(Plot_contourtypeget(), c.kind == 1 ? 1 : 0);
    }
    FILETYPE = 0;
}
