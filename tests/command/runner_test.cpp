// Running command files and blocks: the four passes, the run flags of the
// print pass, the missing-output report, data blocks and the directory
// pre-pass.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/sysutil.h"
#include "command/lexer.h"
#include "command/tokens.h"
#include "draw/device.h"
#include "print/paper.h"
#include "print/print_mode.h"

#include <sys/stat.h>

using RunnerTest = CommandTest;

// These tests run command text and then check both the captured output and the global state it
// leaves: the curves in GRAPH, the output flags, the paper, the unit and the viewer. Most go
// through run(); the others call a single decoder, the in-memory block entry or the command-line
// entry directly, and capture the output themselves where they need it. Because the state is
// global to the process, tests set a known starting value first and several put it back at the
// end, so the order of the tests does not decide a result.
TEST_F(RunnerTest, UnknownCommandsDoNotStopTheRun)
{
    write("d.txt", "1 2\n2 3\n");
    // The unknown word stands ahead of ReadFile, so the single curve shows that the run went on
    // past it.
    std::string out = run("Frobnicate\n"
                          "ReadFile " + file("d.txt") + " \n");
    EXPECT_TRUE(has(out, "\n!! UNKNOWN OPTION Frobnicate\n")) << out;
    EXPECT_EQ(curves(), 1);
}

TEST_F(RunnerTest, MissingOutputIsReported)
{
    std::string out = run("# nothing to send\n");
    EXPECT_EQ(out, "!!!!!! SendToFile or SendToPrinter MISSING:\n");
    EXPECT_EQ(SENDTOFLAGF + SENDTOFLAGP, 0);
}

TEST_F(RunnerTest, PrintPassFlags)
{
    struct Case {
        const char *text;
        int file, printer, eps, force_bw;
    } cases[] = {
        {"SendToFile x.ps\n", 1, 0, 0, 0},
        {"  sendtopsfile x.ps\n", 1, 0, 0, 0},
        // The print pass compares the word with its brackets: a file output, not EPS.
        {"SendTo[EPS]File x\n", 1, 0, 0, 0},
        // The print pass sets EPS for the run only.
        {"SendToEPSFile x.eps\n", 1, 0, 0, 0},
        {"SendToPrinter GrayScale\n", 0, 1, 0, 1},
        {"SendToFile x.ps Black&White\n", 1, 0, 0, 1},
        {"# SendToFile x.ps\n", 0, 0, 0, 0},
    };
    // FORCE_BW is cleared before each case, so that a 1 left by the GrayScale line cannot pass for
    // the result of the next one.
    for (const Case &c : cases) {
        FORCE_BW = 0;
        std::string out = run(c.text);
        EXPECT_EQ(SENDTOFLAGF, c.file) << c.text;
        EXPECT_EQ(SENDTOFLAGP, c.printer) << c.text;
        EXPECT_EQ(EPS, c.eps) << c.text;
        EXPECT_EQ(FORCE_BW, c.force_bw) << c.text;
        // The notice is expected exactly when neither output flag is: in this table only the
        // commented-out SendToFile, which counts as no output.
        EXPECT_EQ(has(out, "MISSING"), !c.file && !c.printer) << c.text;
    }
    FORCE_BW = 0;
    EPS = 0;
}

TEST_F(RunnerTest, UnitPaperAndAliasSwitches)
{
    // The unit starts as inches, so the 0 checked below has to come from the run itself.
    INCH = 1;
    std::string out = run("CM\nSetAlias\nSetPaper A3\n");
    EXPECT_EQ(INCH, 0);
    EXPECT_EQ(ALIAS, 1);
    EXPECT_EQ(PAPER.type, PAPER_A3);
    // CM is known to the print pass only.
    EXPECT_TRUE(has(out, "\n!! UNKNOWN OPTION CM\n")) << out;

    run("SetUnit Inch\n");
    EXPECT_EQ(INCH, 1);
    run("SetUnit cm\n");
    EXPECT_EQ(INCH, 0);
    // A new text resets the run flags and the paper.
    run("Verbose\n");
    EXPECT_EQ(ALIAS, 0);
    EXPECT_EQ(PAPER.type, PAPER_A4);
    EXPECT_EQ(VERBOSE, 1);  // the trace stays on
}

TEST_F(RunnerTest, PaperWords)
{
    // Expected sizes are in centimetres. A custom size is taken only as a whole: with height=0.5
    // the good width of 10 is dropped too and the paper becomes 30 by 30, as it does when no size
    // is given. With INCH set, 4 by 5 is read as inches and becomes 10.16 by 12.7.
    struct Case {
        const char *text;
        int inch;
        int type;
        float width, height;
    } cases[] = {
        {" A4", 0, PAPER_A4, 21.0f, 29.7f},
        {" a3", 0, PAPER_A3, 29.7f, 42.0f},
        {" B5", 0, PAPER_B5, 17.67f, 25.01f},
        {" Letter", 0, PAPER_LETTER, 21.59f, 27.94f},
        {" USLegal", 0, PAPER_LEGAL, 21.59f, 35.56f},
        {" Folio", 0, PAPER_A4, 21.0f, 29.7f},  // unlisted: A4
        {" Custom width=10 height=20", 0, PAPER_CUSTOM, 10, 20},
        {" Custom width=10 height=0.5", 0, PAPER_CUSTOM, 30, 30},
        {" Custom", 0, PAPER_CUSTOM, 30, 30},
        {" Custom width=4 height=5", 1, PAPER_CUSTOM, 4 * 2.54f, 5 * 2.54f},
    };
    for (const Case &c : cases) {
        INCH = c.inch;
        std::string text = c.text;
        Ftrdec_paper(text.data());
        EXPECT_EQ(PAPER.type, c.type) << c.text;
        EXPECT_FLOAT_EQ(PAPER.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(PAPER.height, c.height) << c.text;
        if (c.type == PAPER_CUSTOM) {
            EXPECT_FLOAT_EQ(PAPER.custom_width, c.width) << c.text;
        }
    }
    INCH = 0;
    // VERBOSE makes the decoder print the size it chose; the capture holds this one call, so the
    // whole text can be compared.
    VERBOSE = 1;
    std::string text = " A4";
    testing::internal::CaptureStdout();
    Ftrdec_paper(text.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nSetPaper: Width: 21.0000 Height: 29.7000\n");
}

TEST_F(RunnerTest, ViewerCommand)
{
    // A final & sets GHOSTBACK and is left out of the name. Of a quoted command only the first
    // word is kept, so "evince -w" gives evince. A blank argument leaves the viewer as it was.
    struct Case {
        const char *text;
        const char *viewer;
        int back;
    } cases[] = {
        {" gv &", "gv", 1},
        {" Command=\"evince -w\"", "evince", 0},
        {" Command=\"okular\"", "okular\"", 0},  // the closing quote stays in the word
        {" ", "gs ", 0},
    };
    for (const Case &c : cases) {
        // The blank case expects this preset back, so it is set again on every turn; otherwise
        // that case would find the name left by the one before it.
        Ard_strlcpy(GHOSTVIEW, "gs ");
        SENDTODISP = 0;
        std::string text = c.text;
        Ftrdec_std(text.data());
        EXPECT_STREQ(GHOSTVIEW, c.viewer) << c.text;
        EXPECT_EQ(GHOSTBACK, c.back) << c.text;
        EXPECT_EQ(SENDTODISP, 1);
    }
    run("SendToDisplay xpdf\n");
    EXPECT_STREQ(GHOSTVIEW, "xpdf");
    EXPECT_EQ(SENDTODISP, 1);
    Ard_strlcpy(GHOSTVIEW, "gs ");
}

TEST_F(RunnerTest, DataBlocksAreReadAndRemoved)
{
    // Verbose comes first because the path of the block's temporary file is learned only from the
    // ReadFile trace.
    std::string out = run("Verbose\n"
                          "DataBlock pts <<\n"
                          "1 10\n2 20\n3 30\n"
                          ">> ReadFile File=\"DATABLOCK pts\"\n");
    EXPECT_EQ(curves(), 1);
    EXPECT_EQ(GRAPH[0].curves[0].drawn, 3);
    // The trace names the block's file; it is gone after the run.
    size_t at = out.find("ReadFile:  \"");
    // An assertion that ends the test, since the offset below means nothing if the trace was not
    // found.
    ASSERT_NE(at, std::string::npos) << out;
    // Twelve is the length of the searched text, from ReadFile to the opening quote, so the path
    // runs from here to the next quote.
    at += 12;
    std::string path = out.substr(at, out.find('"', at) - at);
    struct stat st;
    EXPECT_NE(::stat(path.c_str(), &st), 0) << path;
    // Cutting the path at its last slash gives the folder that held the block's file; it must be
    // gone as well.
    EXPECT_NE(::stat(path.substr(0, path.rfind('/')).c_str(), &st), 0) << path;
    EXPECT_EQ(nbblock, 0);
}

TEST_F(RunnerTest, BlockWithoutEndSwallowsTheRest)
{
    std::string out = run("DataBlock b <<\n1 2\nFrobnicate\n");
    // Had the line been run as a command, the unknown-option report would name it; its absence
    // shows that it was taken as block data.
    EXPECT_FALSE(has(out, "Frobnicate")) << out;
}

TEST_F(RunnerTest, CommandBlockFromMemory)
{
    write("d.txt", "1 2\n2 3\n");
    std::string text = "ReadFile " + file("d.txt") + " \nReadFile " + file("d.txt") + " \n";
    testing::internal::CaptureStdout();
    block_command_from_net(0, text.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(FROMNET, 0);
    // A block adds to the window and, without output, keeps its curves.
    EXPECT_EQ(curves(), 2);
    EXPECT_TRUE(has(out, "MISSING")) << out;
    EXPECT_EQ(Main_Logo.on, 0);
}

TEST_F(RunnerTest, FilesRunInTurnFromAClearedWindow)
{
    write("d.txt", "1 2\n2 3\n");
    write("a.com", "ReadFile " + file("d.txt") + " \nReadFile " + file("d.txt") + " \n");
    std::string a = file("a.com"), missing = file("nosuch.com");
    // The first entry stands for the program name and the next one is a file that does not exist,
    // which must not keep the later ones from running. Each run of a.com reads two curves, so a
    // window not cleared between the runs would end with four.
    char *argv[] = {const_cast<char *>("Ardeno"), missing.data(), a.data(), a.data()};
    testing::internal::CaptureStdout();
    Ftrace_NoDisplay(4, argv);
    testing::internal::GetCapturedStdout();
    // The file ran twice, each run starting from an empty window 0.
    EXPECT_EQ(curves(), 2);
    EXPECT_EQ(ADD_NEWPLOT, 0);
    EXPECT_STREQ(GRAPH[0].title, "Ardeno");
    EXPECT_STREQ(GRAPH[0].xunits, "X");
}

TEST_F(RunnerTest, WindowDefaults)
{
    // Another window's plot keeps its data; the current window is emptied.
    const float x[2] = {1, 2}, y[2] = {3, 4};
    fill_data(5, x, y, 2, 0, 0);
    fill_data(0, x, y, 2, 0, 0);
    // The annotation is marked as used first, so that ARD_FREE below proves the reset.
    GRAPH[0].annot[0].kind = 0;
    Ftr_xplotsets2();
    EXPECT_EQ(GRAPH[5].exist[0], 1);
    EXPECT_EQ(GRAPH[5].curves[0].held, 2);
    EXPECT_EQ(GRAPH[0].exist[0], 0);
    EXPECT_EQ(GRAPH[0].curves[0].X, nullptr);
    EXPECT_EQ(GRAPH[0].annot[0].kind, ARD_FREE);
    // Curve slot i takes colour, mark and line style i mod 16, marks on.
    EXPECT_EQ(GRAPH[0].color[17], 1);
    EXPECT_EQ(GRAPH[0].marker_type[18], 2);
    EXPECT_EQ(GRAPH[0].line_style[19], 3);
    EXPECT_EQ(GRAPH[0].marker_on[0], 1);
    EXPECT_EQ(GRAPH[0].axis[AXIS_X].grid, 10);
    // The reset left window 5 alone, so the test clears it itself.
    clear_data(5);
}

TEST_F(RunnerTest, ALineBeyondTheLimitEndsTheFile)
{
    write("d.txt", "1 2\n2 3\n");
    // The middle line has 65537 characters, one more than allowed. The ReadFile before it still
    // counts and the one after it is never reached, hence one curve.
    std::string out = run("ReadFile " + file("d.txt") + " \n" + std::string(kCommandLineMax + 1, 'x') + "\n" +
                          "ReadFile " + file("d.txt") + " \n");
    EXPECT_TRUE(has(out, "\nERROR: a command line is longer than 65536 characters: the rest of the command file "
                         "is not read\n"))
        << out.substr(0, 200);
    EXPECT_EQ(curves(), 1);
}
