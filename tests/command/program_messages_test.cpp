// What the stand-alone program says of the everyday mistakes of a command
// file: each says what is wrong in one line, and its effect is the one it
// names (nothing read, nothing written). And Extract after the output
// command of its plot, which finds the plot ended.
#include "command_fixture.h"

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ProgramMessages = CommandTest;

// How often part occurs in text.
int occurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

TEST_F(ProgramMessages, EachMistakeSaysWhatIsWrongInOneLine)
{
    write("pos.dat", "1 2\n2 3\n3 5\n");
    std::string grid;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c)
            grid += std::to_string(r * c) + " ";
        grid += "\n";
    }
    write("grid.dat", grid);
    const std::string read = "ReadFile \"pos.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    const struct {
        const char *what;
        std::string text, said;
        const char *written;   // the output file the run leaves, "" for none
    } cases[] = {
        {"a column beyond the file's", "ReadFile \"pos.dat\" NColumns=2 XColumn=1 YColumn=5\nSendToFile File=\"p\"\n",
         "ERROR: YColumn=5 is beyond the 2 columns of pos.dat: nothing is read", ""},
        {"an X column beyond the counted columns", "ReadFile \"pos.dat\" NColumns=0 XColumn=3 YColumn=2\nSendToFile File=\"p\"\n",
         "ERROR: XColumn=3 is beyond the 2 columns of pos.dat: nothing is read", ""},
        {"an output folder that does not exist", read + "SendToFile File=\"/nonexistent/dir/out.ps\"\n",
         "ERROR: Cannot open /nonexistent/dir/out.ps: No such file or directory", ""},
        {"a missing LUT file",
         "ReadSurface \"grid.dat\"\nSurfaceLUT \"nolut.lut\"\nContourAddings Surface\nSendToFile File=\"p\"\n",
         "ERROR: Cannot open nolut.lut: No such file or directory", "p.ps"},
        {"a formula with a syntax error", "Formula Formula=\"y=sin(x+\" Min=0 Max=6.28 Npoints=50\nSendToFile File=\"p\"\n",
         "Formula ERROR : Formula error (1): an operand is missing after \"+\" at the end of \"y=sin(x+\"", ""},
        {"a formula without Formula=", "Formula \"y=sin(x)\" Min=0 Max=6.28 Npoints=50\nSendToFile File=\"p\"\n",
         "Formula ERROR : no Formula=: on a line with Min=, Max= or Npoints= the formula is read after Formula= "
         "(Formula=\"y=sin(x)\")",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *name : {"p.ps", "out.ps"})
            std::remove(file(name).c_str());
        write("run.com", c.text);
        const auto r = run_batch(dir_.path(), file("run.com"));
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(occurrences(r.out, c.said), 1) << r.out << r.err;
        // The line is whole: it ends where the message ends.
        const size_t at = r.out.find(c.said);
        ASSERT_NE(at, std::string::npos) << r.out;
        const char after = at + c.said.size() < r.out.size() ? r.out[at + c.said.size()] : '\n';
        EXPECT_TRUE(after == '\n' || after == ' ') << r.out;
        EXPECT_EQ(r.out.find("Unable to open"), std::string::npos) << r.out;
        if (*c.written) {
            EXPECT_NE(ardeno_test::read_file(file(c.written)).find("showpage"), std::string::npos) << r.out;
        } else {
            // Nothing was plotted, so nothing was sent.
            EXPECT_EQ(access(file("p.ps").c_str(), F_OK), -1);
        }
    }
}

// A tick step that puts no tick on the axis is said in one line, once
// however often the plot is drawn; a step that ticks the axis says nothing.
TEST_F(ProgramMessages, ATickStepThatGivesNoTickIsSaidOnce)
{
    write("pos.dat", "1 1\n10 2\n1000 1\n");
    const struct {
        const char *what, *axis;
        const char *said;  // part of the line, or null for none
    } cases[] = {
        {"decades on a logarithmic X axis", "XLogarithm\nXLimits Min=1 Max=1000\nXLabel LabelStep=1 Delta=100\n",
         "XLabel: the tick step 100 puts no tick between"},
        {"decades on a logarithmic Y axis", "YLogarithm\nYLimits Min=1 Max=1000\nYLabel LabelStep=1 Delta=100\n",
         "YLabel: the tick step 100 puts no tick between"},
        {"one decade", "XLogarithm\nXLimits Min=1 Max=1000\nXLabel LabelStep=1 Delta=1\n", nullptr},
        {"a linear step with a tick at the low end", "XLimits Min=0 Max=10\nXLabel LabelStep=1 Delta=50\n", nullptr},
        {"the automatic step", "XLogarithm\nXLimits Min=1 Max=1000\n", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write("run.com", std::string("ReadFile \"pos.dat\" NColumns=2 XColumn=1 YColumn=2\n") + c.axis +
                             "SendToFile File=\"p\"\nSendToFile File=\"q\"\n");
        const auto r = run_batch(dir_.path(), file("run.com"));
        ASSERT_FALSE(r.timed_out);
        if (c.said) {
            EXPECT_EQ(occurrences(r.out, c.said), 1) << r.out << r.err;
            EXPECT_EQ(occurrences(r.out, "counts decades"), 1) << r.out;
        } else {
            EXPECT_EQ(r.out.find("puts no tick"), std::string::npos) << r.out;
        }
    }
}

// The usual order, plot, write the picture, keep the numbers, finds the
// plot ended by the output command: Extract says so in one line and
// writes nothing. Before the output command it writes the curve.
TEST_F(ProgramMessages, ExtractAfterTheOutputCommandSaysItHasNothing)
{
    write("pos.dat", "1 2\n2 3\n3 5\n");
    const std::string read = "ReadFile \"pos.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    const std::string said =
        "Extract: no curve in the current window (an Extract goes before the SendToFile, SendToEPSFile or "
        "SendToPrinter of its plot): nothing written\n";
    for (const char *verbose : {"", "Verbose\n"}) {
        SCOPED_TRACE(*verbose ? "Verbose" : "quiet");
        std::remove(file("curves.data").c_str());
        std::remove(file("p.ps").c_str());
        write("run.com", std::string(verbose) + read + "SendToFile File=\"p.ps\"\nExtract \"curves\"\n");
        auto r = run_batch(dir_.path(), file("run.com"));
        EXPECT_EQ(occurrences(r.err, said), 1) << r.err;
        EXPECT_EQ(access(file("curves.data").c_str(), F_OK), -1);
        EXPECT_NE(ardeno_test::read_file(file("p.ps")).find("showpage"), std::string::npos);

        std::remove(file("p.ps").c_str());
        write("run.com", std::string(verbose) + read + "Extract \"curves\"\nSendToFile File=\"p.ps\"\n");
        r = run_batch(dir_.path(), file("run.com"));
        EXPECT_EQ(r.err.find("Extract:"), std::string::npos) << r.err;
        std::istringstream in(ardeno_test::read_file(file("curves.data")));
        std::vector<float> numbers;
        for (float v; in >> v;)
            numbers.push_back(v);
        EXPECT_EQ(numbers, (std::vector<float>{1, 2, 2, 3, 3, 5}));
        EXPECT_NE(ardeno_test::read_file(file("p.ps")).find("showpage"), std::string::npos);
    }
    // Without an output command before it, the window is empty because no
    // line gave it a curve: the message says that, not where Extract goes.
    const std::string none =
        "Extract: no curve in the current window (no line before it read or made one): nothing written\n";
    for (const char *text : {"Extract \"curves\"\n", "ReadFile \"absent.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                                                   "Extract \"curves\"\n",
                             "PlotTitle \"T\"\nExtract \"curves\"\nSendToFile File=\"p.ps\"\n"}) {
        SCOPED_TRACE(text);
        std::remove(file("curves.data").c_str());
        write("run.com", text);
        const auto r = run_batch(dir_.path(), file("run.com"));
        EXPECT_EQ(occurrences(r.err, none), 1) << r.err;
        EXPECT_EQ(r.err.find("goes before"), std::string::npos) << r.err;
        EXPECT_EQ(access(file("curves.data").c_str(), F_OK), -1);
    }
    // After an output command, the same empty window gets the hint.
    write("run.com", read + "SendToFile File=\"p.ps\"\nReadFile \"absent.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                            "Extract \"curves\"\n");
    EXPECT_EQ(occurrences(run_batch(dir_.path(), file("run.com")).err, said), 1);

    // A folder that does not exist for the numbers: the reason, in one line.
    write("run.com", read + "Extract \"/nonexistent/dir/curves\"\n");
    const auto r = run_batch(dir_.path(), file("run.com"));
    EXPECT_EQ(occurrences(r.out, "ERROR: Cannot open /nonexistent/dir/curves.data: No such file or directory\n"), 1)
        << r.out;
}

}  // namespace
