// The read dialog's logic without a display: read modes, recorded lines,
// the column and arrow reads with their window preparation, the warning
// texts, the preview's load and the filter editor's analysis.
#include "reader_fixture.h"

#include "base/hooks.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "read/read_panel.h"

#include <cfloat>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

using ardeno_test::TempDir;
using ardeno_test::read_file;
using ardeno_test::write_file;
using reader_test::curve_count;

namespace {

// The dialog's logic works on global state, so each test starts from a reset read state with an
// empty command record, and the modes and hooks it changed are put back afterwards.
class ReadPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader_test::reset_read_state();
        codeplotmode = 0;
        ACTION = 0;
        FILEBINTYPE = 5;
        Ard_readstack_reset();
    }
    void TearDown() override
    {
        Ard_readstack_reset();
        ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        codeplotmode = 0;
        // A test may install a hook that writes to its own string, so the hooks are emptied before
        // the next test runs.
        shell_hooks = ShellHooks{};
    }
    // Returns the full path of the file it wrote. Using the same name again within one test
    // replaces the content.
    std::string file(const std::string &name, const std::string &data) const
    {
        write_file(dir_.file(name), data);
        return dir_.file(name);
    }
    // A column read as the dialog runs it; what it printed goes to out.
    ReadOutcome draw(const std::string &path, ColumnFields f = {}, std::string *out = nullptr)
    {
        // The fields come in by value, so anything the read stores in them stays in this copy and
        // the caller's defaults can be used again.
        testing::internal::CaptureStdout();
        ReadOutcome o = Ard_draw_columns(path.c_str(), path.c_str(), f);
        std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return o;
    }
    // This is a reference to the live record, which later reads change. A test that compares with
    // an earlier state must copy it into a string first.
    static const std::string &commands() { return FILESTACK[0].curves; }
    TempDir dir_;
};

}  // namespace

TEST_F(ReadPanelTest, ReplaceOrMergeOnAnEmptyWindowFallsBackToANewSet)
{
    // The return value is the menu entry, one less than the argument, while codeplotmode is the
    // mode in force. With no curve to replace, entry 2 is shown but the mode stays 0; after the
    // read below, the same call gives mode 2 and clears ADD_NEWPLOT.
    EXPECT_EQ(Ard_choose_mode(3), 2);   // the menus keep showing "Replace Mode"
    EXPECT_EQ(codeplotmode, 0);
    EXPECT_EQ(REPLACE_PLOT, 0);
    EXPECT_EQ(Ard_choose_mode(4), 3);
    EXPECT_EQ(MERGE_PLOT, 0);
    EXPECT_EQ(Ard_choose_mode(2), 1);
    EXPECT_EQ(ADD_NEWPLOT, 1);
    ASSERT_EQ(draw(file("a.txt", "1 2\n2 3\n")), ReadOutcome::Read);
    EXPECT_EQ(Ard_choose_mode(3), 2);
    EXPECT_EQ(codeplotmode, 2);
    EXPECT_EQ(REPLACE_PLOT, 1);
    EXPECT_EQ(ADD_NEWPLOT, 0);

    struct Style {
        int arg, code;
        int *flag;
    };
    for (Style s : {Style{2, 1, &LINES_SCATT}, Style{3, 2, &BARS_FLAGX}, Style{4, 3, &HIST_FLAG},
                    Style{5, 4, &BARS_FLAGY}}) {
        EXPECT_EQ(Ard_choose_style(s.arg), s.code);
        EXPECT_EQ(*s.flag, 1);
        // A sum of 1 shows that choosing a style clears the flag of the one chosen before.
        EXPECT_EQ(LINES_SCATT + BARS_FLAGX + BARS_FLAGY + HIST_FLAG, 1);
        EXPECT_EQ(Ard_style_code(), s.code);
    }
    EXPECT_EQ(Ard_choose_style(1), 0);
    // Style 1 is the case with no flag set, so the menu entry is 0 but the style code is -1.
    EXPECT_EQ(Ard_style_code(), -1);
}

TEST_F(ReadPanelTest, RecordedLines)
{
    ColumnFields f;   // the first opening's fields
    // The undefined value printed is FLT_MAX cut to six significant digits. The backslash carries
    // the command over to its second line.
    EXPECT_EQ(Ard_column_line("/d/x.txt", f),
              "ReadFile     File=\"/d/x.txt\"  Mode=Cartesian  Style=LinePlot  \\\n"
              "\tNColumns=0  XColumn=1  YColumn=0  NLines=0  LinesToSkip=0 UndefValue=3.40282e+38\n");

    ROTETA = 1;
    BARS_FLAGY = 1;
    f.ecolumn = 3;
    f.undef = -999;
    // ErrorColumn appears only in this line, not in the default one above, where no error column
    // was set.
    EXPECT_EQ(Ard_column_line("p", f), "ReadFile     File=\"p\"  Mode=Polar  Style=ErrorBarsY  \\\n"
                                       "\tNColumns=0  XColumn=1  YColumn=0  ErrorColumn= 3  NLines=0  "
                                       "LinesToSkip=0 UndefValue=-999\n");
    ROTETA = BARS_FLAGY = 0;

    FILE_TYPE = 5;
    struct Bin {
        int type, sign;
        const char *word;
    };
    // The sign changes the word for types 2 and 3 only; type 4 is written Integer with either
    // sign.
    for (Bin b : {Bin{2, 0, "8bit"}, Bin{2, 1, "8bitsigned"}, Bin{3, 1, "16bitsigned"}, Bin{3, 0, "16bit"},
                  Bin{4, 1, "Integer"}, Bin{4, 0, "Integer"}, Bin{5, 1, "Float"}}) {
        FILEBINTYPE = b.type;
        FILEBINSIGNE = b.sign;
        // The text searched for includes " Style=", because "8bit" alone would also be found
        // inside "8bitsigned".
        EXPECT_NE(Ard_column_line("b", ColumnFields{}).find(std::string(" DataType=") + b.word + " Style="),
                  std::string::npos)
            << b.word;
    }
    EXCHANGECL = 1;
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(Ard_column_line("b", ColumnFields{}).rfind("ReadBinFile  File=\"b\" ExchangeLinesColumns DataType=", 0),
              0u);
    EXCHANGECL = 0;
    FILE_TYPE = -1;
    ACTION = 1;
    EXPECT_EQ(Ard_column_line("s", ColumnFields{}).rfind("Statistics   File=\"s\" \\\n\tNcolumns=0", 0), 0u);
    // ACTION chooses the command: 1 records a Statistics line, 4 gives an empty string.
    ACTION = 4;
    EXPECT_EQ(Ard_column_line("s", ColumnFields{}), "");

    ArrowFields a;
    EXPECT_EQ(Ard_arrow_line("r", a), "ReadArrows     File=\"r\" \\\n\tNColumns=0  XColumn=1  YColumn=2 RhoColumn=3  "
                                      "ThetaColumn=4 \\\n            LengthFactor=1.000000 ArrowFactor=1.000000 "
                                      "NLines=0  LinesToSkip=0\n");

    // Paths the command language could not read back.
    for (const char *bad : {"a\"b", "a\nb", "a\tb", "\x01x", " a", "a ", ""})
        EXPECT_FALSE(Ard_path_recordable(bad)) << bad;
    // Blanks inside a path, apostrophes and bytes above 127 are accepted; a blank is refused only
    // at either end.
    for (const char *good : {"/d/a b.txt", "/d/\xe9t\xe9.txt", "/d/a'b"})
        EXPECT_TRUE(Ard_path_recordable(good)) << good;
}

TEST_F(ReadPanelTest, FieldsReadLikeScanf)
{
    EXPECT_EQ(Ard_field_int("12", 0), 12);
    EXPECT_EQ(Ard_field_int(" 7 ", 0), 7);
    EXPECT_EQ(Ard_field_int("", 1), 1);
    // The second argument is the value returned when the text holds no number. "3.9" does hold
    // one: reading stops at the point and gives 3.
    EXPECT_EQ(Ard_field_int("x", 2), 2);
    EXPECT_EQ(Ard_field_int("3.9", 0), 3);
    EXPECT_FLOAT_EQ(Ard_field_real("-1e3", 0), -1000.0f);
    EXPECT_EQ(Ard_field_real("", FLT_MAX), FLT_MAX);
    // A number beyond the float range must come back as FLT_MAX, not as infinity.
    EXPECT_EQ(Ard_field_real("1e99", FLT_MAX), FLT_MAX);
}

TEST_F(ReadPanelTest, NewSetEmptiesTheCommandsAndAddAppends)
{
    // File a has one Y column and gives one curve, b has two and gives two. The counts below
    // follow from that: 1, then 1 + 2 = 3 in add mode, then 2 for a new set.
    const std::string a = file("a.txt", "1 2\n2 3\n"), b = file("b.txt", "1 5 6\n2 7 8\n");
    ASSERT_EQ(draw(a), ReadOutcome::Read);
    EXPECT_EQ(curve_count(), 1);
    const std::string first = commands();
    EXPECT_NE(first.find("File=\"" + a + "\""), std::string::npos);
    EXPECT_EQ(FILESTACK[0].window, 0);

    Ard_choose_mode(2);
    ASSERT_EQ(draw(b), ReadOutcome::Read);
    EXPECT_EQ(curve_count(), 3);
    // The earlier commands must remain unchanged at the front, with b's command found after them.
    EXPECT_EQ(commands().rfind(first, 0), 0u);
    EXPECT_NE(commands().find("File=\"" + b + "\"", first.size()), std::string::npos);

    Ard_choose_mode(1);
    ASSERT_EQ(draw(b), ReadOutcome::Read);
    EXPECT_EQ(curve_count(), 2);
    EXPECT_EQ(commands().find(a), std::string::npos);

    // Replace: the last file's curves only.
    Ard_choose_mode(3);
    ASSERT_EQ(draw(a), ReadOutcome::Read);
    EXPECT_EQ(curve_count(), 1);
}

TEST_F(ReadPanelTest, FailedChecksLeaveWindowAndCommandsAlone)
{
    const std::string a = file("a.txt", "1 2\n2 3\n");
    ASSERT_EQ(draw(a), ReadOutcome::Read);
    // Commands and points are copied here and compared once at the end, so a refusal in between
    // that touches either one makes the test fail.
    const std::string before = commands();
    const reader_test::Points points = reader_test::curve(0);

    std::string out;
    ColumnFields same;
    same.xcolumn = same.ycolumn = 2;
    EXPECT_EQ(draw(a, same, &out), ReadOutcome::SameColumns);
    EXPECT_NE(out.find("Error: X column = Y column"), std::string::npos);
    // The folder is tried with and without a final slash, since both forms must be recognised as a
    // directory.
    EXPECT_EQ(draw(dir_.path() + "/", {}, &out), ReadOutcome::Directory);
    EXPECT_EQ(draw(dir_.path(), {}, &out), ReadOutcome::Directory);
    EXPECT_EQ(draw(dir_.file("missing.txt"), {}, &out), ReadOutcome::NoFile);
    EXPECT_NE(out.find("No file"), std::string::npos);
    const std::string fifo = dir_.file("fifo");
    // Opening a FIFO for reading normally waits until a writer appears. None ever does here, so
    // the read has to refuse it by file type or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(draw(fifo, {}, &out), ReadOutcome::NoFile);
    ArrowFields arrows;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ard_draw_arrows(dir_.file("missing.txt").c_str(), "m", arrows), ReadOutcome::NoFile);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(commands(), before);
    EXPECT_EQ(curve_count(), 1);
    EXPECT_EQ(reader_test::curve(0), points);
}

TEST_F(ReadPanelTest, PathsThatCannotBeReplayedAreReadButNotRecorded)
{
    std::string out;
    for (const char *name : {"q\"uote.txt", "line\nend.txt", "tab\there.txt", "blank.txt "}) {
        const std::string path = file(name, "1 2\n2 3\n");
        // The record is emptied on each pass, so the empty string expected below shows that this
        // very read added nothing.
        Ard_readstack_reset();
        EXPECT_EQ(draw(path, {}, &out), ReadOutcome::Read) << name;
        EXPECT_EQ(curve_count(), 1) << name;
        EXPECT_EQ(commands(), "") << name;
        EXPECT_NE(out.find("not recorded"), std::string::npos) << name;
    }
}

TEST_F(ReadPanelTest, ArrowsWithEmptyFields)
{
    const std::string a = file("arrows.txt", "0 0 1 0\n1 1 1 90\n");
    ArrowFields f;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ard_draw_arrows(a.c_str(), a.c_str(), f), ReadOutcome::Read);
    testing::internal::GetCapturedStdout();
    // The read writes the column count it found back into the fields: each row has four numbers.
    EXPECT_EQ(f.columns, 4);
    EXPECT_NE(commands().find("LengthFactor=1.000000 ArrowFactor=1.000000"), std::string::npos);
    EXPECT_NE(commands().find("XColumn=1  YColumn=2 RhoColumn=3  ThetaColumn=4"), std::string::npos);
}

TEST_F(ReadPanelTest, WarningTexts)
{
    // The first line end closes "1 2"; the three after it each end an empty line, which gives the
    // 3 skipped lines expected below.
    const std::string a = file("gaps.txt", "1 2\n\n\n\n2 3\n");
    ASSERT_EQ(draw(a), ReadOutcome::Read);
    EXPECT_TRUE(Ard_warning_wanted(false));
    const WarningTexts t = Ard_warning_texts();
    EXPECT_EQ(t.caption, "First file line:");
    EXPECT_EQ(t.first_line, "1 2");
    EXPECT_EQ(t.skipped, "    3 : Number of lines skipped");
    EXPECT_EQ(t.starred, "    0 : Number of lines skipped with \"***\"");
    EXPECT_EQ(t.overflow, "    0 : Number of overflow skipped lines");

    // The counters belong to the latest read, so a clean file removes the reason for a warning
    // left by the one before.
    ASSERT_EQ(draw(file("clean.txt", "1 2\n2 3\n")), ReadOutcome::Read);
    EXPECT_FALSE(Ard_warning_wanted(false));
    EXPECT_TRUE(Ard_warning_wanted(true));   // an open panel is refreshed
}

TEST_F(ReadPanelTest, PreviewLoadsTwoMillionBytesFirst)
{
    std::string big;
    big.reserve(5000000);
    // A row is 8 characters plus CR LF, 10 bytes, so 500,000 rows fill the file exactly. The first
    // 2,000,000 bytes then end on a whole row and hold 200,000 lines, each CR LF counted once.
    while (big.size() + 10 <= 5000000)
        big += "123 4567\r\n";
    big.resize(5000000, ' ');
    const std::string path = file("big.txt", big);
    PreviewLoad p = Ard_preview_load(path.c_str(), true);
    EXPECT_EQ(p.status, 1);
    EXPECT_FALSE(p.binary);
    EXPECT_EQ(p.text.size(), 2000000u);
    EXPECT_EQ(p.info, "File size: 5000000 Preview size: 2000000 Lines no:200000  ");
    EXPECT_TRUE(p.more);
    p = Ard_preview_load(path.c_str(), false);
    EXPECT_EQ(p.text.size(), 5000000u);
    EXPECT_FALSE(p.more);

    const std::string small = file("small.txt", "1 2\n");
    p = Ard_preview_load(small.c_str(), true);
    EXPECT_EQ(p.text, "1 2\n");
    EXPECT_FALSE(p.more);

    const std::string bin = file("bin.dat", std::string(3000, '\x01'));
    p = Ard_preview_load(bin.c_str(), true);
    EXPECT_TRUE(p.binary);
    // Binary content is replaced by a fixed notice instead of being handed over as text.
    EXPECT_EQ(p.text, ARD_PREVIEW_BINARY);
    // A missing file gives -1 and an empty path gives 0, so the two can be told apart.
    EXPECT_EQ(Ard_preview_load(dir_.file("none").c_str(), true).status, -1);
    EXPECT_EQ(Ard_preview_load("", true).status, 0);

    // A 3 GB sparse file: judged on its first part, never loaded whole.
    const std::string sparse = dir_.file("sparse");
    {
        int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // The LL suffix is needed because 3 << 30 does not fit a 32-bit int. Extending the file
        // this way sets its length without writing data.
        ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
        close(fd);
    }
    // Without the limit a text file is loaded whole, as above, so the binary verdict has to come
    // before the load for this file.
    for (bool limited : {true, false}) {
        p = Ard_preview_load(sparse.c_str(), limited);
        EXPECT_TRUE(p.binary);
    }
}

TEST_F(ReadPanelTest, PreviewPlotSelectionInAddMode)
{
    ASSERT_EQ(draw(file("a.txt", "1 2\n2 3\n")), ReadOutcome::Read);
    Ard_choose_mode(2);
    // X column 1 leaves two Y columns, so two curves join the one already drawn. The lone "1"
    // below has no Y value: it returns -1 and adds nothing.
    EXPECT_EQ(Ard_preview_plot("1 2 3\n2 4 6\n", 1, 0, FLT_MAX), 1);
    EXPECT_EQ(curve_count(), 3);
    EXPECT_EQ(Ard_preview_plot("1", 1, 0, FLT_MAX), -1);
    EXPECT_EQ(curve_count(), 3);
}

TEST_F(ReadPanelTest, FilterEditorAnalysis)
{
    TempDir base;
    // The base folder is a prefix that file names are appended to, so it needs the final slash.
    // Pointing it at a temporary folder sends the saved rules there.
    Ard_strlcpy(BASE.base_dir, (base.path() + "/").c_str());
    // Being static, the string can be used by the lambda without a capture and is still valid
    // while the hook stays installed until TearDown.
    static std::string shown;
    shell_hooks.show_filter_summary = [](const char *s) {
        shown = s;
        return 1;
    };
    // Two intervals on column 2 are alternatives, so a value of 3 or 8 passes and 6 does not. The
    // summary writes the column as C02, but the file keeps the text as typed.
    EXPECT_EQ(Ard_filter_apply_text("1 <= C2 <= 5  7 <= C2 <= 9"), 1);
    EXPECT_EQ(shown, "#Rules:\n# An OR is performed when\n#   intervals are on the same column.\n"
                     "# A  AND is performed between\n#     different columns\n"
                     "Set: 1 <= C02 <= 5\n     7 <= C02 <= 9\n");
    EXPECT_EQ(read_file(base.file("ColumnFilter")), "1 <= C2 <= 5  7 <= C2 <= 9");

    // Column 0 is refused. The error replaces the summary, and the rules saved before must
    // survive, which the file check below confirms.
    EXPECT_EQ(Ard_filter_apply_text("1 <= C0 <= 5"), 0);
    EXPECT_EQ(shown, "Check Error!!\n");
    EXPECT_EQ(read_file(base.file("ColumnFilter")), "1 <= C2 <= 5  7 <= C2 <= 9");

    // Switching the filter on again reloads the saved rules.
    Ard_CDRFLoad();
    ASSERT_NE(CFILTER.rules, nullptr);
    EXPECT_STREQ(CFILTER.rules, "1 <= C2 <= 5  7 <= C2 <= 9");
    // The loaded rules are global and would outlast this test, so they are cleared here.
    clear_CFILTERstack();
}
