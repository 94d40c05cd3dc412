// The data-reading commands: keyword and positional forms, errors, traces,
// aliases from data files, and the column filter.
#include "command_fixture.h"

#include "base/globals.h"
#include "command/decoders.h"
#include "command/dispatch.h"
#include "command/options.h"
#include "read/lexer.h"
#include "read/readers.h"

namespace {

// Runs one command line through the dispatcher; returns what it printed.
std::string line_out(const std::string &text)
{
    std::string line = text;
    testing::internal::CaptureStdout();
    Ftr_get_scan_line(line);
    return testing::internal::GetCapturedStdout();
}

struct Columns {
    int ncol, xcol, ycol, ecol, nlines, skip;
    float undef;
};

Columns columns()
{
    return {static_cast<int>(Get_Word("NColumns=")), static_cast<int>(Get_Word("XColumn=")),
            static_cast<int>(Get_Word("YColumn=")), static_cast<int>(Get_Word("ErrorColumn=")),
            static_cast<int>(Get_Word("NLines=")), static_cast<int>(Get_Word("LinesToSkip=")),
            Get_Word("UndefValue=")};
}

}  // namespace

class ReadCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        write("d.txt", "1 2\n2 4\n3 6\n");
        data_ = file("d.txt");
    }
    std::string data_;
    ardeno_test::WorkingDirectory cwd_;
};

TEST_F(ReadCommandTest, ReadFilePositionalForms)
{
    constexpr float kNone = 3.4028235e38f;
    struct Case {
        std::string args;
        Columns c;
        int scatter, errory, polar, exchange;
    } cases[] = {
        // A bare name: every count 0, X in column 1.
        {" " + data_ + " ", {0, 1, 0, 0, 0, 0, kNone}, 0, 0, 0, 0},
        {" " + data_ + " ErrorBarsY 4 1 2 3 100 0 -999", {4, 1, 2, 3, 100, 0, -999}, 0, 1, 0, 0},
        {" " + data_ + " 3 2 1 50 4 -1", {3, 2, 1, 0, 50, 4, -1}, 0, 0, 0, 0},
        // Numbers before the last recognised word are not read.
        {" " + data_ + " 3 1 2 ScatterPlot", {0, 1, 0, 0, 0, 0, kNone}, 1, 0, 0, 0},
        {" \"" + data_ + "\" Polar ExchangeLinesColumns 2 -5 0", {2, 1, 0, 0, 0, 0, kNone}, 0, 0, 1, 1},
    };
    for (const Case &c : cases) {
        line_out("ReadFile" + c.args);
        Columns got = columns();
        EXPECT_EQ(got.ncol, c.c.ncol) << c.args;
        EXPECT_EQ(got.xcol, c.c.xcol) << c.args;
        EXPECT_EQ(got.ycol, c.c.ycol) << c.args;
        EXPECT_EQ(got.ecol, c.c.ecol) << c.args;
        EXPECT_EQ(got.nlines, c.c.nlines) << c.args;
        EXPECT_EQ(got.skip, c.c.skip) << c.args;
        EXPECT_FLOAT_EQ(got.undef, c.c.undef) << c.args;
        EXPECT_EQ(LINES_SCATT, c.scatter) << c.args;
        EXPECT_EQ(BARS_FLAGY, c.errory) << c.args;
        EXPECT_EQ(ROTETA, c.polar) << c.args;
        EXPECT_EQ(EXCHANGECL, c.exchange) << c.args;
        EXPECT_EQ(ADD_NEWPLOT, 1) << c.args;
    }
    EXCHANGECL = ROTETA = 0;
}

TEST_F(ReadCommandTest, ReadFileKeywordForm)
{
    // An option word switches to the keyword form: no column default.
    line_out("ReadFile " + data_ + " NLines=0");
    EXPECT_EQ(columns().xcol, 0);
    EXPECT_EQ(columns().ycol, 0);

    // The line the read panel records replays mode, style, columns and the rest.
    line_out("ReadFile     File=\"" + data_ + "\" ExchangeLinesColumns Mode=Polar  Style=ScatterPlot  "
             "  NColumns=3  XColumn=1  YColumn=2  NLines=10  LinesToSkip=1 UndefValue=-1 ReadStep=3");
    Columns c = columns();
    EXPECT_EQ(c.ncol, 3);
    EXPECT_EQ(c.xcol, 1);
    EXPECT_EQ(c.ycol, 2);
    EXPECT_EQ(c.nlines, 10);
    EXPECT_EQ(c.skip, 1);
    EXPECT_FLOAT_EQ(c.undef, -1);
    EXPECT_EQ(EXCHANGECL, 1);
    EXPECT_EQ(ROTETA, 1);
    EXPECT_EQ(LINES_SCATT, 1);
    EXPECT_EQ(READSTEP, 3);

    // MissingValue= is a synonym of UndefValue=; ErrorColumn= with a blank reads too.
    line_out("ReadFile File=\"" + data_ + "\" Style=ErrorBarsX MissingValue=-7 ErrorColumn= 3");
    EXPECT_FLOAT_EQ(columns().undef, -7);
    EXPECT_EQ(columns().ecol, 3);
    EXPECT_EQ(BARS_FLAGX, 1);
    EXPECT_EQ(EXCHANGECL, 0);
    EXPECT_EQ(READSTEP, 1);
    EXCHANGECL = ROTETA = 0;
    READSTEP = 0;
}

TEST_F(ReadCommandTest, Errors)
{
    ADD_NEWPLOT = 0;
    LINES_SCATT = 1;
    EXPECT_EQ(line_out("ReadFile"), "\nERROR: ReadFile \n");
    EXPECT_EQ(line_out("ReadFile " + data_), "\nERROR: ReadFile \n");  // a bare name needs a blank
    EXPECT_EQ(line_out("ReadArrows  "), "\nERROR: ReadFile \n");
    EXPECT_EQ(line_out("ReadBinFile"), "\nERROR: ReadBinFile \n");
    // Nothing else changed (ReadBinFile clears its style globals first).
    EXPECT_EQ(ADD_NEWPLOT, 0);
    EXPECT_EQ(LINES_SCATT, 0);

    EXPECT_EQ(line_out("ReadFile " + data_ + " -1"), "ERROR: line nb or columns nb < 0\n");
    EXPECT_EQ(ADD_NEWPLOT, 1);
    EXPECT_EQ(line_out("ReadFile File=\"" + data_ + "\" NLines=-5"), "ERROR: line nb or columns nb < 0\n");
    EXPECT_EQ(curves(), 0);

    // A file that does not open ends the read, saying which and why.
    EXPECT_EQ(line_out("ReadFile " + file("nosuch.txt") + " "),
              "ERROR: Cannot open " + file("nosuch.txt") + ": No such file or directory\n");
    EXPECT_EQ(curves(), 0);

    // A name too long for the name buffer is refused.
    std::string longname(800, 'n');
    EXPECT_TRUE(has(line_out("ReadFile " + longname + " "), "ERROR: ReadFile"));
}

// A UTF-8 byte-order mark (as "CSV UTF-8" files begin) is no line of its
// own: every data line is read, in every form of read, and a command file
// that begins with one runs its first command.
TEST_F(ReadCommandTest, AByteOrderMarkIsTakenOffDataAndCommandFiles)
{
    const std::string mark = "\xEF\xBB\xBF";
    write("bom.csv", mark + "1,2\n2,4\n3,6\n");
    write("bomt.txt", mark + "1 2 3\n2 4 6\n");
    const struct {
        std::string read, extract;
    } cases[] = {
        {"ReadFile \"bom.csv\"", "1 2\n2 4\n3 6\n"},
        {"ReadFile File=\"bom.csv\" NColumns=2 XColumn=1 YColumn=2", "1 2\n2 4\n3 6\n"},
        {"ReadFile \"bom.csv\" ScatterPlot", "1 2\n2 4\n3 6\n"},
        // Lines as curves: line 1 the X values, line 2 a curve.
        {"ReadFile \"bomt.txt\" ExchangeLinesColumns", "1 2\n2 4\n3 6\n"},
    };
    ASSERT_TRUE(cwd_.enter(dir_.path()));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        const std::string out = file("e" + std::to_string(n++));
        run(c.read + "\nExtract \"" + out + "\"\n");
        EXPECT_EQ(ardeno_test::read_file(out + ".data"), c.extract);
    }
    ASSERT_TRUE(cwd_.leave());

    // The program itself on a command file with a mark: its first command
    // (Verbose) is taken, the data read whole, the plot written.
    write("run.com", mark + "Verbose\nReadFile \"bom.csv\"\nExtract \"./p\"\nSendToEPSFile File=\"p.eps\"\n");
    const auto r = run_batch(dir_.path(), file("run.com"));
    EXPECT_EQ(r.status, 255) << r.out << r.err;   // the batch program's end
    EXPECT_FALSE(has(r.out, "UNKNOWN")) << r.out;
    EXPECT_TRUE(has(r.out, "\nReadFile:  \"bom.csv\"")) << r.out;
    EXPECT_TRUE(has(r.out, "Found 1 curves:  Xmin: 1 Xmax 3 // Ymin  2 Ymax 6")) << r.out;
    EXPECT_EQ(ardeno_test::read_file(file("p.data")), "1 2\n2 4\n3 6\n");
    EXPECT_TRUE(ardeno_test::read_file(file("p.eps")).starts_with("%!PS-Adobe")) << r.out;
}

// A file that holds no number at all (empty, or text only) is named in one
// line, by ReadFile, Statistics, Histogram and ReadArrows, and nothing is
// made; a read of numbers says nothing of the kind.
TEST_F(ReadCommandTest, AReadThatFindsNoNumberSaysSo)
{
    NODISPLAY = 1;   // the statistics table on standard output
    write("empty.txt", "");
    write("words.txt", "time;value\nno data today\n");
    write("mark.txt", "\xEF\xBB\xBF");
    write("blank.txt", "\n   \n\n");
    ASSERT_EQ(ardeno_test::run({"sh", "-c", "gzip -c \"$1\" > \"$1.gz\"", "sh", file("words.txt")}).status, 0);
    const std::string arrows = " NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4";
    const std::string all = " Ncolumns=0 Nlines=0";   // columns counted, every line
    const struct {
        std::string read, name;
    } cases[] = {
        {"ReadFile \"" + file("empty.txt") + "\"", file("empty.txt")},
        {"ReadFile \"" + file("words.txt") + "\"", file("words.txt")},
        {"ReadFile \"" + file("mark.txt") + "\"", file("mark.txt")},
        {"ReadFile \"" + file("blank.txt") + "\"", file("blank.txt")},
        {"ReadFile File=\"" + file("words.txt") + "\" NColumns=2", file("words.txt")},
        {"ReadFile File=\"" + file("words.txt") + "\" LinesToSkip=1", file("words.txt")},
        {"ReadFile \"" + file("empty.txt") + "\" ExchangeLinesColumns", file("empty.txt")},
        {"ReadFile \"" + file("words.txt") + "\" ExchangeLinesColumns", file("words.txt")},
        {"Statistics \"" + file("empty.txt") + "\"" + all, file("empty.txt")},
        {"Statistics \"" + file("words.txt") + "\"" + all, file("words.txt")},
        {"Statistics \"" + file("words.txt") + "\" Ncolumns=2 Nlines=0", file("words.txt")},
        {"Statistics \"" + file("words.txt") + "\" 2 1 2 0 0", file("words.txt")},
        {"Statistics \"" + file("words.txt.gz") + "\"" + all, file("words.txt.gz")},
        {"Histogram \"" + file("empty.txt") + "\"" + all, file("empty.txt")},
        {"Histogram \"" + file("words.txt") + "\"" + all, file("words.txt")},
        {"Histogram \"" + file("words.txt") + "\" Ncolumns=1 Nlines=0", file("words.txt")},
        {"Histogram \"" + file("words.txt.gz") + "\"" + all, file("words.txt.gz")},
        {"ReadArrows \"" + file("empty.txt") + "\"", file("empty.txt")},
        {"ReadArrows \"" + file("empty.txt") + "\"" + arrows, file("empty.txt")},
        {"ReadArrows \"" + file("words.txt") + "\"" + arrows, file("words.txt")},
        {"ReadArrows \"" + file("words.txt.gz") + "\"" + arrows, file("words.txt.gz")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        for (const std::string verbose : {"", "Verbose\n"}) {
            const std::string out = run(verbose + c.read + "\n");
            const std::string said = "No number found in " + c.name + ": nothing read";
            EXPECT_TRUE(has(out, "\n " + said + " \n")) << out;
            EXPECT_EQ(out.find(said), out.rfind(said)) << out;
            EXPECT_EQ(curves(), 0);
        }
    }
    EXPECT_FALSE(has(run("ReadFile \"" + data_ + "\"\n"), "No number")) << data_;
    EXPECT_EQ(curves(), 1);
}

// A compressed file is read through a temporary copy; what the reader
// says names the file the user gave, never that copy.
TEST_F(ReadCommandTest, MessagesOfACompressedReadNameTheUsersFile)
{
    write("empty.txt", "");
    write("words.txt", "time;value\nno data today\n");
    write("two.txt", "1 2\n2 4\n");
    const auto pack = [&](const std::string &tool, const std::string &from, const std::string &to) {
        const auto r = ardeno_test::run({"sh", "-c", tool + " -c \"$1\" > \"$2\"", "sh", file(from), file(to)});
        ASSERT_EQ(r.status, 0) << r.err;
    };
    pack("gzip", "empty.txt", "empty.gz");
    pack("gzip", "words.txt", "words.gz");
    pack("bzip2", "words.txt", "words.bz2");
    pack("compress -f", "words.txt", "words.Z");
    pack("gzip", "two.txt", "two.gz");
    const struct {
        std::string read, said;
    } cases[] = {
        {"ReadFile \"" + file("empty.gz") + "\"", "No number found in " + file("empty.gz") + ": nothing read"},
        {"ReadFile \"" + file("words.gz") + "\"", "No number found in " + file("words.gz") + ": nothing read"},
        {"ReadFile \"" + file("words.bz2") + "\"", "No number found in " + file("words.bz2") + ": nothing read"},
        {"ReadFile \"" + file("words.Z") + "\"", "No number found in " + file("words.Z") + ": nothing read"},
        {"ReadFile \"" + file("words.gz") + "\" ExchangeLinesColumns",
         "No number found in " + file("words.gz") + ": nothing read"},
        {"ReadFile File=\"" + file("two.gz") + "\" NColumns=2 XColumn=1 YColumn=5",
         "ERROR: YColumn=5 is beyond the 2 columns of " + file("two.gz") + ": nothing is read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        const std::string out = run(c.read + "\n");
        EXPECT_TRUE(has(out, "\n " + c.said + " \n")) << out;
        EXPECT_FALSE(has(out, "ARDENO")) << out;   // the temporary file's name
        EXPECT_EQ(curves(), 0);
    }
}

// A read that has numbers but is left with none to read (LinesToSkip= at
// or past the last line), or error bars on a file of fewer than 3 columns,
// says what was wrong in one line naming the file; the same files read
// otherwise say nothing of the kind.
TEST_F(ReadCommandTest, ASkipPastTheDataOrBarsWithoutTheirColumnsAreSaid)
{
    NODISPLAY = 1;   // the statistics table on standard output
    write("a.txt", "0 0 1 0\n1 1 1 90\n");
    write("tail.txt", "1 2\n2 4\nthe end\n");
    ASSERT_EQ(ardeno_test::run({"sh", "-c", "gzip -c \"$1\" > \"$1.gz\"", "sh", data_}).status, 0);
    const std::string d = data_, a = file("a.txt"), tail = file("tail.txt"), gz = data_ + ".gz";
    const std::string arrows = " NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4";
    const auto skip = [](int n, const std::string &name) {
        return "LinesToSkip=" + std::to_string(n) + " leaves no number to read in " + name + ": nothing read";
    };
    const std::string bars = "ERROR: error bars need 3 columns (X, Y and the error); ";
    const std::string xy = " NColumns=2 XColumn=1 YColumn=2", all = " Ncolumns=0 Nlines=0";
    const struct {
        std::string read, said;
        int made;   // curves the same read makes without the fault
        std::string good;
    } cases[] = {
        {"ReadFile File=\"" + d + "\"" + xy + " LinesToSkip=3", skip(3, d), 1,
         "ReadFile File=\"" + d + "\"" + xy + " LinesToSkip=2"},
        {"ReadFile File=\"" + d + "\" LinesToSkip=10", skip(10, d), 1, "ReadFile File=\"" + d + "\""},
        {"ReadFile \"" + d + "\" 2 1 2 0 10", skip(10, d), 1, "ReadFile \"" + d + "\" 2 1 2 0 1"},
        {"ReadFile File=\"" + tail + "\"" + xy + " LinesToSkip=2", skip(2, tail), 1,
         "ReadFile File=\"" + tail + "\"" + xy + " LinesToSkip=1"},
        {"ReadFile File=\"" + gz + "\" LinesToSkip=10", skip(10, gz), 1, "ReadFile File=\"" + gz + "\""},
        {"Statistics \"" + d + "\"" + all + " LinesToSkip=3", skip(3, d), 0,
         "Statistics \"" + d + "\"" + all + " LinesToSkip=2"},
        {"Histogram \"" + d + "\"" + all + " LinesToSkip=7", skip(7, d), 2,
         "Histogram \"" + d + "\"" + all + " LinesToSkip=1"},
        {"ReadArrows \"" + a + "\"" + arrows + " LinesToSkip=2", skip(2, a), 1, "ReadArrows \"" + a + "\"" + arrows},
        {"ReadFile \"" + d + "\" ErrorBarsY", bars + d + " has 2: nothing is read", 1, "ReadFile \"" + d + "\""},
        {"ReadFile File=\"" + d + "\" Style=ErrorBarsX", bars + d + " has 2: nothing is read", 1,
         "ReadFile File=\"" + d + "\""},
        {"ReadFile File=\"" + gz + "\" Style=ErrorBarsY", bars + gz + " has 2: nothing is read", 1,
         "ReadFile File=\"" + gz + "\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        const std::string out = run(c.read + "\n");
        EXPECT_TRUE(has(out, "\n " + c.said + " \n")) << out;
        EXPECT_EQ(out.find(c.said), out.rfind(c.said)) << out;
        EXPECT_FALSE(has(out, "No number found")) << out;
        EXPECT_EQ(curves(), 0);
        const std::string good = run(c.good + "\n");
        EXPECT_FALSE(has(good, "nothing")) << good;
        EXPECT_EQ(curves(), c.made);
    }
}

TEST_F(ReadCommandTest, ReadFileTrace)
{
    VERBOSE = 1;
    std::string out = line_out("ReadFile " + data_ + " ");
    EXPECT_TRUE(has(out, "\n\tFound 1 curves:  Xmin: ")) << out;
    out = line_out("ReadFile " + data_ + " ErrorBarsY 3 1 2 3 ");
    EXPECT_EQ(out.substr(0, out.find("\n\tFound")),
              "\nReadFile:  \"" + data_ + "\" ErrorbarsY  Cartesian  \n\tColumns: 3 Xpos: 1 Ypos: 2 "
              " Errpos: 3  NLines: 0 LinesToSkip: 0 UndefValue 3.40282e+38\n");
}

TEST_F(ReadCommandTest, ReadBinFile)
{
    struct Case {
        std::string args;
        int type, sign, scatter, ncol, xcol, ycol;
    } cases[] = {
        {" File=\"b.bin\" DataType=16bitsigned NColumns=2 XColumn=1 YColumn=2", 3, 1, 0, 2, 1, 2},
        {" File=\"b.bin\" DataType=Float Style=ScatterPlot NColumns=4", 5, 0, 1, 4, 0, 0},
        {" b.bin Integer ScatterPlot 2 1 2", 4, 0, 1, 2, 1, 2},
        {" b.bin 8bit 8bitsigned 3", 2, 1, 0, 3, 1, 0},  // the last type word wins
        {" b.bin 3 1 2", 0, 0, 0, 3, 1, 2},
    };
    for (const Case &c : cases) {
        line_out("ReadBinFile" + c.args);
        EXPECT_EQ(Get_Flag("FILETYPE"), c.type) << c.args;
        EXPECT_EQ(Get_Flag("FILESIGN"), c.sign) << c.args;
        EXPECT_EQ(LINES_SCATT, c.scatter) << c.args;
        EXPECT_EQ(columns().ncol, c.ncol) << c.args;
        EXPECT_EQ(columns().xcol, c.xcol) << c.args;
        EXPECT_EQ(columns().ycol, c.ycol) << c.args;
    }
    // Without an element type (or with TIFFGIF) the read is refused.
    write("b.bin", std::string(64, '\1'));
    EXPECT_EQ(line_out("ReadBinFile " + file("b.bin") + " 2 1 2"), "ERROR: ReadBinFile data type\n");
    EXPECT_EQ(line_out("ReadBinFile File=\"" + file("b.bin") + "\" DataType=TIFFGIF NColumns=2"),
              "ERROR: ReadBinFile data type\n");
    EXPECT_EQ(curves(), 0);

    VERBOSE = 1;
    std::string out = line_out("ReadBinFile nosuch.bin ExchangeLinesColumns 16bit 2 1 2 ");
    EXPECT_EQ(out, "ERROR: Cannot open nosuch.bin: No such file or directory\n"
                   "\nReadBinFile:  nosuch.bin ExchangeLinesColumns 16BIT   Columns: 2 Xpos: 1 Ypos: 2 "
                   "Lines: 0 LinesToSkip: 0 UndefValue 3.40282e+38\n");
    EXCHANGECL = 0;
}

TEST_F(ReadCommandTest, ReadArrowsTrace)
{
    VERBOSE = 1;
    std::string out = line_out("ReadArrows File=\"nosuch.arr\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 "
                               "ThetaColumn=4 LengthFactor=2 LinesToSkip=1");
    EXPECT_TRUE(has(out, "\nReadArrows:  nosuch.arr   \n\tColumns: 4 Xpos: 1 Ypos: 2 RhoPos: 3 ThetaPos:4"
                         " NLines: 0 LinesToSkip: 1 LenFactor: 2 ArrFactor 1\n"))
        << out;
    // The curve count is traced whatever the reader reported.
    EXPECT_TRUE(has(out, "\n\tFound 0 curves:")) << out;
    EXPECT_EQ(ADD_NEWPLOT, 1);
}

TEST_F(ReadCommandTest, ColumnFilter)
{
    EXPECT_EQ(line_out("ColumnFilter"), "Column filter error\n");
    VERBOSE = 1;
    EXPECT_EQ(line_out("ColumnFilter"), "Column filter error\nColumnFilter: \n");
}

TEST_F(ReadCommandTest, AliasesFromDataFiles)
{
    write("a.txt", "@NAME " + data_ + "\n@TITLE Measured values\n1 2\n");
    VERBOSE = 1;
    std::string out = run("SetAlias\n"
                          "ReadFile File=\"" + file("a.txt") + "\" NColumns=2\n"
                          "ReadFile File=\"@NAME\" NColumns=2\n"
                          "ReadFile File=\"" + file("missing.txt") + "\" NColumns=2\n"
                          "@TITLE\n");
    EXPECT_TRUE(has(out, "SetAlias on\n")) << out;
    EXPECT_TRUE(has(out, "GET_ALL_ALIASES " + file("a.txt") + "\n")) << out;
    EXPECT_TRUE(has(out, "\t\tALIAS   1: @TITLE \t: Measured values\n")) << out;
    // The alias became the file name of the next read.
    EXPECT_TRUE(has(out, "ReadFile:  \"" + data_ + "\"")) << out;
    // A missing data file does not end the run; an alias line is an unknown command.
    EXPECT_TRUE(has(out, "\n!! UNKNOWN OPTION @TITLE\n")) << out;
    EXPECT_EQ(nbalias, 0);  // released after the run
}
