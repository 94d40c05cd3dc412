// Output commands: output names, several plots from one file, EPS bounding
// boxes, the printer command with its temporary file, the viewer after the
// run, and the stand-alone program's batch run without a display.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/sysutil.h"
#include "command/dec_output.h"
#include "command/tokens.h"
#include "draw/device.h"
#include "draw/layout.h"
#include "page/page_base.h"
#include "print/paper.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "support/ghostscript.h"
#include "support/swapped_temporary.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

bool exists(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Runs in the scratch directory, so relative output names land there.
class OutputTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        ASSERT_TRUE(cwd_.enter(dir_.path()));
        write("d.txt", "1 2\n2 3\n3 5\n4 4\n");
        write("e.txt", "1 -5\n2 -1\n3 -7\n");
        SENDTODISP = 0;
        Main_Logo.on = 0;
    }
    void TearDown() override
    {
        SENDTODISP = 0;
        Main_Logo.on = 0;
        EPS = 0;
        ASSERT_TRUE(cwd_.leave());
        CommandTest::TearDown();
    }
    // An executable shell script in the scratch directory.
    std::string script(const std::string &name, const std::string &body)
    {
        return ardeno_test::write_script(file(name), body);
    }
    ardeno_test::WorkingDirectory cwd_;
};

TEST_F(OutputTest, OutputNames)
{
    struct Case {
        const char *line, *created;
    } cases[] = {
        {"SendToFile File=\"plot.eps\"", "plot.ps"},
        {"SendToFile File=\"run12\"", "run.ps"},
        {"SendToFile File=\"run12\"", "run01.ps"},   // the second run
        {"SendToEPSFile File=\"x\"", "x.eps"},
        {"SENDTOPSFILE File=\"  sp.PS  \"", "sp.ps"},
        {"SendTo[EPS]File File=\"brk\"", "brk.ps"},
        // Without File= the name found on the line is used.
        {"SendToFile \"quoted\" Color", "quoted.ps"},
        {"SendToFile 0 0 posit 12 1", "posit.ps"},
        {"SendToFile Landscape after.ps 10", "after.ps"},
        {"SendToFile Color", "print.ps"},
    };
    for (const Case &c : cases) {
        run("ReadFile \"d.txt\"\n" + std::string(c.line) + "\n");
        EXPECT_TRUE(exists(file(c.created))) << c.line;
        EXPECT_TRUE(ardeno_test::gs_valid(file(c.created))) << c.line;
    }
    EXPECT_FALSE(exists(file("plot.eps")));
    EXPECT_FALSE(exists(file(".ps")));
}

TEST_F(OutputTest, NothingToDrawWritesNothing)
{
    run("SendToFile File=\"empty\"\n");
    EXPECT_FALSE(exists(file("empty.ps")));
}

// An output with nothing to draw writes nothing and says why on the error
// stream, whatever left the window empty.
TEST_F(OutputTest, NothingToDrawSaysWhy)
{
    write("g.dat", "1 2 3\n4 5 6\n7 8 9\n");
    const std::string spool = script("spool.sh", "echo called > \"" + file("args") + "\"\n");
    struct Case {
        std::string lines;
        const char *command;
        const char *written;
    } cases[] = {
        {"SendToFile File=\"empty\"", "SendToFile", "empty.ps"},
        {"SendToEPSFile File=\"empty\"", "SendToEPSFile", "empty.eps"},
        {"ReadSurface \"g.dat\" REGULAR\nSendToFile File=\"surface\"", "SendToFile", "surface.ps"},
        {"SendToPrinter \"" + spool + "\"", "SendToPrinter", "args"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        run(c.lines + "\n");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(has(err, std::string(c.command) + ": nothing to draw in the current window")) << c.lines << err;
        EXPECT_FALSE(exists(file(c.written))) << c.lines;
    }
}

TEST_F(OutputTest, SendToFileIsPlainPostScriptBesideSendToEpsFile)
{
    run("ReadFile \"d.txt\"\nSendToFile File=\"first\"\nReadFile \"e.txt\"\nSendToEPSFile File=\"second\"\n");
    ASSERT_TRUE(exists(file("first.ps")));
    ASSERT_TRUE(exists(file("second.eps")));
    EXPECT_EQ(ardeno_test::read_file(file("first.ps")).rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_EQ(ardeno_test::read_file(file("second.eps")).rfind("%!PS-Adobe-2.0 EPSF", 0), 0u);
}

TEST_F(OutputTest, TwoOutputsGiveTwoPlots)
{
    std::string out = run("Verbose\nReadFile \"d.txt\"\nSendToFile File=\"one\"\n"
                          "ReadFile \"e.txt\"\nPlotTitle \"Second\" Height=1\nSendToFile File=\"two\"\n");
    EXPECT_TRUE(has(out, "\nSendToFile: \"one.ps\"")) << out;
    EXPECT_TRUE(has(out, "\nSendToFile: \"two.ps\"")) << out;
    // The second plot holds only the second file's curve.
    EXPECT_EQ(curves(), 1);
    EXPECT_FLOAT_EQ(Bound_box[1], -7.0f);
    auto a = ardeno_test::gs_render(file("one.ps"));
    auto b = ardeno_test::gs_render(file("two.ps"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->rgb.size(), b->rgb.size());
    EXPECT_NE(a->rgb, b->rgb);
}

TEST_F(OutputTest, EpsBoundingBoxHoldsTheDrawing)
{
    // A title of two lines reaches well above the frame.
    run("ReadFile \"d.txt\"\nPlotTitle \"Boxed\\nin two lines\" Height=1.5\nSendToEPSFile File=\"box\"\n");
    const std::string eps = ardeno_test::read_file(file("box.eps"));
    double llx, lly, urx, ury;
    const size_t at = eps.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury), 4);
    auto ink = ardeno_test::gs_bbox(file("box.eps"));
    ASSERT_TRUE(ink);
    EXPECT_LE(llx, ink->llx);
    EXPECT_LE(lly, ink->lly);
    EXPECT_GE(urx, ink->urx);
    EXPECT_GE(ury, ink->ury);
    EXPECT_GT(ink->urx - ink->llx, 100);
    // ... and not much more than it.
    EXPECT_LT(ink->llx - llx, 40);
    EXPECT_LT(ink->lly - lly, 40);
    EXPECT_LT(urx - ink->urx, 40);
    EXPECT_LT(ury - ink->ury, 40);
}

// The header's box of an EPS file and the box of its ink.
struct EpsBoxes {
    double llx = 0, lly = 0, urx = 0, ury = 0;
    ardeno_test::BBox ink;
    bool ok = false;
};

EpsBoxes eps_boxes(const std::string &path)
{
    EpsBoxes b;
    const std::string eps = ardeno_test::read_file(path);
    const size_t at = eps.find("%%BoundingBox:");
    const auto ink = ardeno_test::gs_bbox_eps(path);
    if (at == std::string::npos || !ink ||
        std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &b.llx, &b.lly, &b.urx, &b.ury) != 4)
        return b;
    b.ink = *ink;
    b.ok = true;
    return b;
}

// The box holds the ink and lies within `slack` points of it on each side.
void expect_tight(const EpsBoxes &b, double slack, const std::string &what)
{
    ASSERT_TRUE(b.ok) << what;
    EXPECT_LE(b.llx, b.ink.llx) << what;
    EXPECT_LE(b.lly, b.ink.lly) << what;
    EXPECT_GE(b.urx, b.ink.urx) << what;
    EXPECT_GE(b.ury, b.ink.ury) << what;
    EXPECT_LE(b.ink.llx - b.llx, slack) << what;
    EXPECT_LE(b.ink.lly - b.lly, slack) << what;
    EXPECT_LE(b.urx - b.ink.urx, slack) << what;
    EXPECT_LE(b.ury - b.ink.ury, slack) << what;
}

// Single EPS plots of windows from wide and flat to tall and narrow, with
// titles from short to wider than the page (centred on the plot area, so
// reaching out on both sides): the box holds everything drawn, and little
// more.
TEST_F(OutputTest, EpsBoxFitsTheDrawing)
{
    const std::string t72 = "A title of seventy-two characters for the bounding box of a single plot.";
    const std::string t77 = "Seventy-seven characters at height two overflow both sides of the page width!";
    ASSERT_EQ(t72.size(), 72u);
    ASSERT_EQ(t77.size(), 77u);
    const std::string titles[] = {"PlotTitle \"Short\"", "PlotTitle \"" + t72 + "\"",
                                  "PlotTitle \"" + t77 + "\" Height=2"};
    for (const char *size : {"640 640", "640 480", "800 250", "1000 200", "300 900"}) {
        for (const std::string &title : titles) {
            run("WindowSize " + std::string(size) + "\nReadFile \"d.txt\"\n" + title +
                "\nSendToEPSFile File=\"box\"\n");
            expect_tight(eps_boxes(file("box.eps")), 20, std::string(size) + " " + title);
            std::remove(file("box.eps").c_str());
        }
    }
}

// Each EPS output of a command file has the box of its own drawing; a page
// of cells after them keeps its kind and the box of its cells.
TEST_F(OutputTest, EachEpsOutputHasItsOwnBox)
{
    run("ReadFile \"d.txt\"\nSendToEPSFile File=\"big\"\nWindowSize 800 250\nReadFile \"e.txt\"\n"
        "SendToEPSFile File=\"flat\"\nReadFile \"d.txt\"\nSendToFile File=\"plain\"\n"
        "ReadFile \"e.txt\"\nDrawCell 2 2 8 6\nSendToEPSFile File=\"page\"\n");
    expect_tight(eps_boxes(file("big.eps")), 20, "big");
    expect_tight(eps_boxes(file("flat.eps")), 20, "flat");
    EXPECT_EQ(ardeno_test::read_file(file("plain.ps")).rfind("%!PS-Adobe-2.0\n", 0), 0u);
    const std::string page = ardeno_test::read_file(file("page.eps"));
    EXPECT_EQ(page.rfind("%!PS-Adobe-2.0 EPSF", 0), 0u);
    EXPECT_FALSE(has(page, "showpage"));
    const EpsBoxes b = eps_boxes(file("page.eps"));
    ASSERT_TRUE(b.ok);
    EXPECT_LE(b.llx, b.ink.llx + 1);
    EXPECT_LE(b.lly, b.ink.lly + 1);
    EXPECT_GE(b.urx, b.ink.urx - 1);
    EXPECT_GE(b.ury, b.ink.ury - 1);
}

// An EPS page has the box of what it inks, as a single plot has: within
// 4 points of ghostscript's box on every side, and within the paper, for
// a page of four 9 cm cells, for cells turned and fitted to their frame,
// for a turned page, and with page items reaching beyond the cells.
TEST_F(OutputTest, EpsPageBoxIsMeasuredFromItsInk)
{
    const std::string a = "ReadFile \"d.txt\"\n", b = "ReadFile \"e.txt\"\n";
    struct Case {
        const char *name;
        std::string cells;
        const char *send;
    } cases[] = {
        {"four", a + "DrawCell 1 1 9 9\n" + b + "DrawCell 11 1 9 9\n" + a + "DrawCell 1 11 9 9\n" + b +
                     "DrawCell 11 11 9 9\n",
         ""},
        {"kinds", a + "DrawCell 2 2 8 6 Landscape\n" + b + "DrawCell 11 2 8 6 FitFrame\n" + a +
                      "DrawCell 3 12 12 9 Landscape FitFrame\n",
         ""},
        {"turned", a + "DrawCell 2 2 12 8\n" + b + "DrawCell 15 2 12 8 Landscape\n", " Landscape"},
        {"items", a + "DrawCell 4 4 8 6\nPageBox XStart=1 YStart=1 XEnd=18 YEnd=20 Thickness=0.1\n"
                      "PageText XStart=2 YStart=1.8 Height=0.6 Text=\"A page\"\n"
                      "PageArrow XStart=15 YStart=2 XEnd=17 YEnd=25 Thickness=0.4\n",
         ""},
    };
    for (const Case &c : cases) {
        run(c.cells + "SendToEPSFile File=\"" + c.name + "\"" + c.send + "\n");
        const std::string path = file(std::string(c.name) + ".eps");
        ASSERT_TRUE(ardeno_test::gs_valid(path)) << c.name;
        // ghostscript's box in whole points, as its bbox device states it.
        EpsBoxes box = eps_boxes(path);
        box.ink = {std::floor(box.ink.llx), std::floor(box.ink.lly), std::ceil(box.ink.urx), std::ceil(box.ink.ury)};
        expect_tight(box, 4, c.name);
        // The sheet is upright in the file, a turned page's cells turned on it.
        EXPECT_GE(std::min(box.llx, box.lly), 0) << c.name;
        EXPECT_LE(box.urx, PAPER.width / 2.54 * 72) << c.name;
        EXPECT_LE(box.ury, PAPER.height / 2.54 * 72) << c.name << ": above the paper";
    }
}

// Whatever else the file sends to an EPS file, the printer gets a plain
// PostScript page: signature, centring and the page end.
TEST_F(OutputTest, PrinterGetsPlainPostScriptBesideAnEpsFile)
{
    const std::string keep = script("keep.sh", "cp \"$1\" \"" + file("printed.ps") + "\"\n");
    run("ReadFile \"d.txt\"\nSendToPrinter \"" + keep + "\"\nReadFile \"e.txt\"\nSendToEPSFile File=\"fig\"\n");
    const std::string printed = ardeno_test::read_file(file("printed.ps"));
    EXPECT_EQ(printed.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_TRUE(has(printed, "X-CENTER-PLOT"));
    EXPECT_TRUE(has(printed, "showpage\n"));
    EXPECT_FALSE(has(printed, "%%BoundingBox"));
    EXPECT_TRUE(ardeno_test::gs_valid(file("printed.ps")));
    EXPECT_EQ(ardeno_test::read_file(file("fig.eps")).rfind("%!PS-Adobe-2.0 EPSF", 0), 0u);
}

// A title or signature written to end its PostScript string and run the
// rest, typed in the command file or taken from a data file through an
// alias: the text is drawn as it reads and nothing of it runs.
TEST_F(OutputTest, HostileTextsAreDrawnNotRun)
{
    const std::string hostile = "x\\) pop (INJECTED) print flush /\\ 0 def \\(";
    write("aliased.txt", "# @T " + hostile + "\n1 2\n2 3\n3 5\n4 4\n");   // the data of d.txt
    // A one-letter signature is not written (its date would differ from
    // page to page); the default title is taken off where it is not tested.
    const std::string quiet = "SetSignature \"-\"\n";
    struct Case {
        std::string commands;
        bool title;   // drawn as the title (else as the signature)
    } cases[] = {
        {quiet + "ReadFile \"d.txt\"\nPlotTitle \"" + hostile + "\"\n", true},
        {quiet + "SetAlias\nReadFile \"aliased.txt\"\nPlotTitle \"@T\"\n", true},
        {"ReadFile \"d.txt\"\nNoTitle\nSetSignature \"" + hostile + "\"\n", false},
    };
    run(quiet + "ReadFile \"d.txt\"\nNoTitle\nSendToFile File=\"plain\"\n");
    const auto plain = ardeno_test::gs_render(file("plain.ps"));
    ASSERT_TRUE(plain);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commands);
        run(c.commands + "SendToFile File=\"hostile\"\n");
        const ardeno_test::ShownText t = ardeno_test::gs_shown_text(file("hostile.ps"));
        EXPECT_TRUE(t.ran) << t.other;
        EXPECT_EQ(t.other, "");
        bool drawn = false;
        for (const std::string &piece : t.shown)
            drawn = drawn || has(piece, hostile);
        EXPECT_TRUE(drawn);
        // Ink where the text is: above the plot for a title, at the foot of
        // the page for the signature.
        const auto img = ardeno_test::gs_render(file("hostile.ps"));
        ASSERT_TRUE(img && img->width == plain->width && img->height == plain->height);
        int first_plain = plain->height, first_row = img->height, last_row = -1;
        for (int y = 0; y < img->height; ++y) {
            for (int x = 0; x < img->width; ++x) {
                const uint8_t *a = img->at(x, y), *b = plain->at(x, y);
                if (b[0] < 200 && first_plain == plain->height)
                    first_plain = y;
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) {
                    first_row = std::min(first_row, y);
                    last_row = std::max(last_row, y);
                }
            }
        }
        ASSERT_GE(last_row, 0);
        if (c.title)
            EXPECT_LT(last_row, first_plain);
        else
            EXPECT_GT(first_row, img->height * 9 / 10);
        std::remove(file("hostile.ps").c_str());
    }
}

TEST_F(OutputTest, UnableToOpenIsAlwaysReported)
{
    // A directory that does not exist: no name can be created.
    std::string out = run("ReadFile \"d.txt\"\nSendToFile File=\"nodir/p\"\n");
    EXPECT_TRUE(has(out, "ERROR: Cannot open nodir/p.ps: No such file or directory\n")) << out;
}

// After an output that fails, Verbose names the output tried, not an
// earlier one, and the viewer is not handed an earlier file as this one.
TEST_F(OutputTest, FailedOutputIsNotNamedAsWritten)
{
    std::string out = run("Verbose\nReadFile \"d.txt\"\nSendToFile File=\"good\"\nSendToFile File=\"nodir/bad\"\n");
    EXPECT_TRUE(has(out, "ERROR: Cannot open nodir/bad.ps: No such file or directory\n")) << out;
    EXPECT_TRUE(has(out, "\nSendToFile: \"nodir/bad.ps\"")) << out;
    const size_t good = out.find("SendToFile: \"good.ps\"");
    ASSERT_NE(good, std::string::npos) << out;
    EXPECT_EQ(out.find("SendToFile: \"good.ps\"", good + 1), std::string::npos) << out;
    EXPECT_STREQ(post_filename, "");
    // A page sent to a file that cannot be made leaves no temporary file.
    run("ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToFile File=\"nodir/page\"\n");
    ASSERT_NE(text_set[0], '\0');
    EXPECT_FALSE(exists(text_set));
    EXPECT_EQ(PLOT_SETTING, 0);
}

// A page of cells that no output command closes is reported and leaves no
// temporary file; the next command file begins documents of its own.
TEST_F(OutputTest, UnsentPageIsDropped)
{
    std::string out = run("ReadFile \"d.txt\"\nSendToFile File=\"first\"\nReadFile \"e.txt\"\nDrawCell 2 2 8 6\n");
    EXPECT_TRUE(has(out, "DrawCell without a later SendToFile or SendToPrinter: the page is not written\n")) << out;
    ASSERT_NE(text_set[0], '\0');
    EXPECT_FALSE(exists(text_set));
    EXPECT_EQ(PLOT_SETTING, 0);
    run("ReadFile \"d.txt\"\nSendToFile File=\"next\"\n");
    EXPECT_EQ(ardeno_test::read_file(file("next.ps")).rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_TRUE(ardeno_test::gs_valid(file("next.ps")));
}

// The temporary files of the printer and of a page of cells replaced by
// another program's file as soon as they appear, with and without a
// termination (ardeno_test::check_swapped_roads): the printer is not given
// the other program's file, it is not moved under the page's name, it
// stays untouched, and the failure is said.
TEST_F(OutputTest, AReplacedTemporaryFileIsNeitherPrintedNorMoved)
{
    for (const char *folder : {"cmds", "out", "tmp"})
        ASSERT_EQ(mkdir(file(folder).c_str(), 0755), 0);
    Ard_strlcpy(dirTmp, file("tmp").c_str(), sizeof dirTmp);
    const std::string printed = file("out/printed");
    const std::string spool = ardeno_test::write_script(file("out/spool.sh"), "cp \"$1\" \"" + printed + "\"\n");
    const auto road = [&](const char *name, const std::string &folder, const std::string &final_name,
                          const std::string &commands) {
        const std::string com = file(std::string("cmds/") + name + ".com");
        write(std::string("cmds/") + name + ".com", commands);
        return ardeno_test::SwapRoad{name, folder, final_name, false, [com, printed, final_name] {
                                         std::remove(printed.c_str());
                                         Ftr_run_command_file(com.c_str());
                                         return exists(final_name.empty() ? printed : final_name);
                                     }};
    };
    const std::vector<ardeno_test::SwapRoad> roads = {
            road("plot-to-printer", dir_.path(), "", "ReadFile \"d.txt\"\nSendToPrinter \"" + spool + "\"\n"),
            road("page-to-printer", file("tmp"), "",
                 "ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToPrinter \"" + spool + "\"\n"),
            road("page-to-file", file("tmp"), file("page.ps"),
                 "ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToFile File=\"page\"\n"),
    };
    // Left alone, each road prints or writes its page.
    for (const ardeno_test::SwapRoad &r : roads) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(r.save()) << r.name;
        testing::internal::GetCapturedStdout();
        std::remove(file("page.ps").c_str());
    }
    ardeno_test::check_swapped_roads(roads, {});
    dirTmp[0] = '\0';
}

// A file another program renames onto the printer's temporary file while
// the printer command runs (the command does it here) is its own: it stays
// when the program is done with its temporary file.
TEST_F(OutputTest, AFileRenamedOntoTheTemporaryWhilePrintingStays)
{
    ASSERT_EQ(mkdir(file("tmp").c_str(), 0755), 0);
    Ard_strlcpy(dirTmp, file("tmp").c_str(), sizeof dirTmp);
    const std::string spool = script("swap.sh", "mv \"" + file("theirs") + "\" \"$1\"\necho \"$1\" > \"" +
                                                    file("given") + "\"\n");
    for (const char *commands : {"ReadFile \"d.txt\"\nSendToPrinter \"%s\"\n",
                                 "ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToPrinter \"%s\"\n"}) {
        SCOPED_TRACE(commands);
        write("theirs", "THEIR FILE\n");
        char text[4096];
        std::snprintf(text, sizeof text, commands, spool.c_str());
        run(text);
        std::string given = ardeno_test::read_file(file("given"));
        given.erase(given.find_last_not_of('\n') + 1);
        ASSERT_FALSE(given.empty());
        EXPECT_EQ(ardeno_test::read_file(given), "THEIR FILE\n");
        std::remove(given.c_str());
    }
    dirTmp[0] = '\0';
}

// Output cut short by a write error (a file size limit here, as a full
// disk would) is reported and does not stay: no truncated file, no
// temporary page, nothing handed to the printer.
TEST_F(OutputTest, WriteErrorLeavesNoTruncatedFile)
{
    const std::string spool = script("spool.sh", "echo called > \"" + file("called") + "\"\n");
    struct Case {
        std::string commands;
        const char *output;
    } cases[] = {
        {"ReadFile \"d.txt\"\nSendToFile File=\"cut\"\n", "cut.ps"},
        {"ReadFile \"d.txt\"\nSendToEPSFile File=\"cut\"\n", "cut.eps"},
        {"ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToFile File=\"page\"\n", "page.ps"},
        {"ReadFile \"d.txt\"\nSendToPrinter \"" + spool + "\"\n", "ArdenoTempPr.ps"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commands);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string out = run(c.commands);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
        EXPECT_TRUE(has(out, "Unable to write: ")) << out;
        EXPECT_FALSE(exists(file(c.output)));
        EXPECT_FALSE(text_set[0] && exists(text_set));
        EXPECT_FALSE(exists(file("called")));
        EXPECT_STREQ(post_filename, "");
    }
}

TEST_F(OutputTest, PrinterGetsTheTemporaryFileAsItsArgument)
{
    // The stub records its argument and whether the file is there.
    const std::string spool = script("spool.sh", "echo \"$1\" > \"" + file("args") + "\"\n"
                                                 "test -s \"$1\" && echo present >> \"" + file("args") + "\"\n");
    std::string out = run("Verbose\nReadFile \"d.txt\"\nSendToPrinter \"" + spool + "\"\n");
    const std::string args = ardeno_test::read_file(file("args"));
    EXPECT_EQ(args, "ArdenoTempPr.ps\npresent\n") << out;
    EXPECT_FALSE(exists(file("ArdenoTempPr.ps")));
    EXPECT_FALSE(has(out, "Print command failed"));
}

TEST_F(OutputTest, PrinterCommandFailureIsReported)
{
    const std::string spool = script("fail.sh", "exit 3\n");
    std::string out = run("ReadFile \"d.txt\"\nSendToPrinter \"" + spool + "\"\n");
    EXPECT_TRUE(has(out, "Print command failed")) << out;
    EXPECT_FALSE(exists(file("ArdenoTempPr.ps")));
}

TEST_F(OutputTest, PrinterCommandTextIsNotMixedWithTheFileName)
{
    // Words of the user's command stay the command's; the file is one argument.
    const std::string spool = script("count.sh", "echo $# \"$1\" \"$2\" > \"" + file("args") + "\"\n");
    run("ReadFile \"d.txt\"\nSendToPrinter \"" + spool + " -o 'two words'\"\n");
    EXPECT_EQ(ardeno_test::read_file(file("args")), "3 -o two words\n");
}

TEST_F(OutputTest, PrinterAfterAFileOutputPrintsNothing)
{
    const std::string spool = script("spool.sh", "echo called > \"" + file("args") + "\"\n");
    run("ReadFile \"d.txt\"\nSendToFile File=\"f\"\nSendToPrinter \"" + spool + "\"\n");
    EXPECT_FALSE(exists(file("args")));
}

TEST_F(OutputTest, PrinterKeepsItsFileForTheViewer)
{
    const std::string spool = script("spool.sh", "true\n");
    run("ReadFile \"d.txt\"\nSendToDisplay\nSendToPrinter \"" + spool + "\"\n");
    EXPECT_TRUE(exists(file("ArdenoTempPr.ps")));
    EXPECT_STREQ(post_filename, "ArdenoTempPr.ps");
}

TEST_F(OutputTest, SignatureAndLogo)
{
    std::string out = run("Verbose\nSetSignature \"Lab 7\" 2\n");
    EXPECT_STREQ(SIGNATURE, "Lab 7");
    EXPECT_TRUE(has(out, "\nSetSignature: Lab 7\n"));
    run("Signature no quotes\n");
    EXPECT_STREQ(SIGNATURE, "");
    EXPECT_TRUE(has(run("SetSignature\n"), "\nERROR: nSetSignature \n"));

    Main_Logo = LogoSettings{0, 3, 4, 1, 5};
    out = run("AddLogo\n");
    EXPECT_TRUE(has(out, "\nERROR: ADDLOGO\n"));
    EXPECT_EQ(Main_Logo.on, 1);
    run("AddLogo xscale=2\n");
    EXPECT_FLOAT_EQ(Main_Logo.scale_x, 2);
    EXPECT_FLOAT_EQ(Main_Logo.scale_y, 5);
    EXPECT_FLOAT_EQ(Main_Logo.x, 0);
    EXPECT_FLOAT_EQ(Main_Logo.y, 0);

    write("logo.ps", "%!PS\n");
    run("AddLogo \"logo.ps\" XStart=2 YStart=3 xscale=1 yscale=1\n");
    EXPECT_STREQ(Main_Logo_FILE, "logo.ps");
    EXPECT_FLOAT_EQ(Main_Logo.y, 3);
    // Positional numbers without a file name.
    run("AddLogo 1 2 3 4\n");
    EXPECT_FLOAT_EQ(Main_Logo.x, 1);
    EXPECT_FLOAT_EQ(Main_Logo.scale_y, 4);
}

// A logo file that cannot be the logo is named with the reason in the one
// line every reader gives, or refused as ReadFile refuses a name too long
// (never cut to the file its first 511 characters name); the logo stays on
// without a file, and its position is still taken.
TEST_F(OutputTest, LogoFileThatCannotBeTheLogoIsSaid)
{
    // A name of 600 characters whose first 511 name a logo file.
    const std::string a(200, 'a'), b(200, 'b');
    ASSERT_EQ(mkdir(file(a).c_str(), 0700), 0);
    ASSERT_EQ(mkdir(file(a + "/" + b).c_str(), 0700), 0);
    const std::string prefix = a + "/" + b + "/" + std::string(511 - 402, 'c');
    write(prefix, "%!PS\n");
    const std::string too_long = prefix + std::string(600 - 511, 'd');
    mkdir(file("folder.ps").c_str(), 0700);
    struct Case {
        std::string name, said;
    } const cases[] = {
        {"missing.ps", "\nERROR: Cannot open missing.ps: No such file or directory\n"},
        {"folder.ps", "\nERROR: Not a regular file: folder.ps\n"},
        {too_long, "\nERROR: ADDLOGO\nFile name too long (600 characters)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        Ard_strlcpy(Main_Logo_FILE, "logo.ps");
        Main_Logo = LogoSettings{0, 3, 4, 1, 5};
        const std::string out = run("AddLogo \"" + c.name + "\" XStart=1\n");
        EXPECT_TRUE(has(out, c.said)) << out;
        EXPECT_EQ(out.find("Error check"), std::string::npos) << out;
        EXPECT_STREQ(Main_Logo_FILE, "");
        EXPECT_EQ(Main_Logo.on, 1);
        EXPECT_FLOAT_EQ(Main_Logo.x, 1);
    }
}

TEST_F(OutputTest, PageOfCells)
{
    std::string out = run("Verbose\nReadFile \"d.txt\"\nDrawCell 2 2 8 6\n"
                          "ReadFile \"e.txt\"\nDrawCell XStart=11 YStart=2 Width=8 Height=6 GrayScale\n"
                          "SendToFile File=\"page\"\n");
    EXPECT_TRUE(has(out, "\nDrawCell: X: 2.0000 Y: 2.0000 Width: 8.0000 Height: 6.0000 Color\n")) << out;
    EXPECT_TRUE(has(out, " GrayScale\n")) << out;
    EXPECT_EQ(PLOT_SETTING, 0);
    ASSERT_TRUE(ardeno_test::gs_valid(file("page.ps")));
    const std::string ps = ardeno_test::read_file(file("page.ps"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_EQ(ps.find("%!PS-Adobe", 1), std::string::npos);   // one document
    EXPECT_FALSE(exists(text_set));                            // the page file was moved

    // An empty window adds no cell and leaves no pending clear.
    run("DrawCell 1 1 5 5\n");
    EXPECT_EQ(PLOT_SETTING, 0);
    EXPECT_EQ(ASK_FOR_CLEAR, 0);
}

// The word Landscape on the send line turns the whole page of cells; the
// project's pages are not touched, and the command-language reset gives
// back an upright page.
TEST_F(OutputTest, LandscapeSendLineTurnsThePage)
{
    pagebase[0].id = 1;
    pagebase[0].landscape = 0;
    currentPageA = 0;
    const std::string cells = "ReadFile \"d.txt\"\nDrawCell 2 3 10 8\nReadFile \"e.txt\"\nDrawCell 15 3 10 8\n";
    run(cells + "SendToFile File=\"land\" Color Landscape\n");
    EXPECT_EQ(PAGE_LANDSCAPE, 1);
    const std::string ps = ardeno_test::read_file(file("land.ps"));
    EXPECT_TRUE(has(ps, " 11 cm 2 cm translate\n   90 ro\n")) << ps.substr(0, 4000);
    EXPECT_TRUE(has(ps, " 11 cm 15 cm translate\n   90 ro\n"));
    EXPECT_TRUE(ardeno_test::gs_valid(file("land.ps")));
    EXPECT_EQ(pagebase[0].landscape, 0);
    EXPECT_EQ(currentPageA, 0);

    Ftrace_NoDisplay0();
    EXPECT_EQ(PAGE_LANDSCAPE, 0);
    EXPECT_EQ(pagebase[0].id, 1);
    EXPECT_EQ(currentPageA, 0);
    run(cells + "SendToFile File=\"upright\" Color\n");
    const std::string upright = ardeno_test::read_file(file("upright.ps"));
    EXPECT_TRUE(has(upright, " 2 cm 18.7 cm translate\n")) << upright.substr(0, 4000);
    EXPECT_FALSE(has(upright, " 11 cm 2 cm translate"));
    pagebase[0].id = 0;
    currentPageA = -1;
}

TEST_F(OutputTest, EpsPageOfCellsIsBoxedByItsCells)
{
    run("ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nReadFile \"e.txt\"\nDrawCell 11 2 8 6\n"
        "PageBox 1 1 -3 4\nSendToEPSFile File=\"cells\"\n");
    ASSERT_TRUE(ardeno_test::gs_valid(file("cells.eps")));
    auto ink = ardeno_test::gs_bbox(file("cells.eps"));
    ASSERT_TRUE(ink);
    const std::string eps = ardeno_test::read_file(file("cells.eps"));
    double llx, lly, urx, ury;
    const size_t at = eps.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury), 4);
    EXPECT_LE(llx, ink->llx + 1);
    EXPECT_GE(urx, ink->urx - 1);
    EXPECT_GE(ury, ink->ury - 1);
    // Two cells side by side, 19 cm wide, near the top of an A4 page.
    EXPECT_GT(urx - llx, 400);
    EXPECT_GT(lly, 400);
}

TEST_F(OutputTest, CopyCounts)
{
    const std::string keep = script("keep.sh", "cp \"$1\" \"" + file("printed.ps") + "\"\n");
    struct Case {
        std::string line;
        const char *file;
        int copies;
    } cases[] = {
        {"SendToFile File=\"c3\" copies=3", "c3.ps", 3},
        {"SendToFile File=\"c0\" copies=0", "c0.ps", 1},
        {"SendToFile 0 0 cneg 12 -2", "cneg.ps", 1},
        {"SendToPrinter \"" + keep + "\" copies=4", "printed.ps", 4},
        {"SendToPrinter \"" + keep + "\" copies=12", "printed.ps", 10},   // a printer gets at most 10
    };
    for (const Case &c : cases) {
        run("ReadFile \"d.txt\"\n" + c.line + "\n");
        const std::string ps = ardeno_test::read_file(file(c.file));
        EXPECT_TRUE(has(ps, "/#copies " + std::to_string(c.copies) + " def\n")) << c.line;
    }
}

// Numbers that no device can draw: not finite ones are refused with the
// command's own message, finite ones are clamped. Nothing overflows (the
// sanitizer build stops on it), a file written passes ghostscript and holds
// no "inf", "nan" or negative line width, a refused output writes nothing.
TEST_F(OutputTest, NumbersBeyondTheDevicesAreRefusedOrClamped)
{
    struct Case {
        const char *lines;    // between the read of d.txt and the output
        const char *message;  // printed, or "" for none
        bool written;         // out.ps written
    } cases[] = {
        {"PlotTitle \"T\" Height=1e9", "", true},
        {"PlotTitle \"T\" Height=1e400", "ERROR: PlotTitle", true},
        {"PlotTitle \"T\" 1e400", "ERROR: PlotTitle", true},
        {"LineStyle Curve=1 Thickness=1000000000", "", true},
        {"LineStyle Curve=1 Thickness=2147483648", "", true},
        {"LineStyle Curve=1 Thickness=1e400", "ERROR: LineType", true},
        {"LineStyle Curve=-nan Thickness=2", "ERROR: LineType", true},
        {"LineStyle Curve=2147483648", "LineStyle: ERROR CURVE NO: 2147483647", true},
        {"LineStyle 1 RED 2147483648", "", true},
        {"MarkStyle Curve=1 Size=1000000000 FCIRCLE", "", true},
        {"MarkStyle Curve=1e400 Size=3", "ERROR: MarkStyle", true},
        {"MarkStyle Curve=1 Size=-nan", "ERROR: MarkStyle", true},
        {"MarkStyle 1 FCIRCLE 99999999999", "", true},
        {"Sampling Curve=1 step=1e400", "ERROR: SAMPLING", true},
        {"Sampling Curve=1 step=2147483648", "", true},
        {"Mask Curve=1e400", "ERROR: MASK CURVE", true},
        {"ArrowStyle Curve=1 LengthFactor=1e400", "ERROR: SAMPLING", true},
        {"WindowSize Width=1e400 Height=300", "ERROR: WindowSize", true},
        {"WindowSize Width=2147483648 Height=2147483648", "", true},
        {"SetPaper Custom Width=1e400 Height=20", "ERROR: SetPaper", true},
        {"SetPaper Custom Width=-nan Height=20", "ERROR: SetPaper", true},
        {"SetPaper Custom Width=1e30 Height=1e30", "", true},
        {"DrawCell 1e400 nan 10 10", "ERROR: DrawCell", true},
        {"DrawCell XStart=2 YStart=2 Width=1e400 Height=6", "ERROR: DrawCell", true},
        {"DrawCell 2 2 1e9 1e9", "", true},
        {"AddLogo 1e400 1 1 1", "ERROR: ADDLOGO", true},
    };
    for (const Case &c : cases) {
        std::remove(file("out.ps").c_str());
        const std::string out =
            run(std::string("ReadFile \"d.txt\"\n") + c.lines + "\nSendToFile File=\"out\"\n");
        if (*c.message)
            EXPECT_TRUE(has(out, c.message)) << c.lines << "\n" << out;
        else
            EXPECT_FALSE(has(out, "ERROR")) << c.lines << "\n" << out;
        ASSERT_EQ(exists(file("out.ps")), c.written) << c.lines;
        std::string log;
        EXPECT_TRUE(ardeno_test::gs_valid(file("out.ps"), &log)) << c.lines << "\n" << log;
        std::istringstream words(ardeno_test::read_file(file("out.ps")));
        std::string word, before;
        while (words >> word) {
            std::string w;
            for (char ch : word)
                if (ch != '-' && ch != '[' && ch != ']' && ch != '(' && ch != ')')
                    w += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(w != "inf" && w != "nan" && w != "infinity") << c.lines << ": " << word;
            if (word == "setlinewidth") {
                EXPECT_NE(before[0], '-') << c.lines << ": " << before << " setlinewidth";
            }
            before = word;
        }
        WindowSizeRef[0] = 1;
        Main_Logo.on = 0;
    }

    // A refused output writes nothing and names no file.
    const char *refused[] = {
        "SendToFile File=\"out\" copies=1e400",
        "SendToFile File=\"out\" size=-nan",
        "SendToFile 0 0 out 1e400 1",
        "SendToFile Color out -inf",
        "SendToEPSFile File=\"out\" size=1e400",
    };
    std::remove(file("out.ps").c_str());
    for (const char *line : refused) {
        const std::string out = run(std::string("Verbose\nReadFile \"d.txt\"\n") + line + "\n");
        EXPECT_TRUE(has(out, "ERROR: SendTo")) << line << "\n" << out;
        EXPECT_FALSE(has(out, "\"out")) << line << "\n" << out;
        EXPECT_FALSE(exists(file("out.ps")) || exists(file("out.eps"))) << line;
    }
    // A page of cells stays open past a refused output, for the next one.
    std::string out = run("ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToFile File=\"out\" copies=-inf\n"
                          "SendToFile File=\"page\"\n");
    EXPECT_TRUE(has(out, "ERROR: SendToFile")) << out;
    EXPECT_FALSE(exists(file("out.ps")));
    EXPECT_EQ(PLOT_SETTING, 0);
    EXPECT_TRUE(ardeno_test::gs_valid(file("page.ps")));

    // Clamped copies and sizes still give a file.
    out = run("ReadFile \"d.txt\"\nSendToFile File=\"big\" copies=2147483648 size=1e30\n");
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(file("big.ps"), &log)) << out << log;
    EXPECT_TRUE(has(ardeno_test::read_file(file("big.ps")), "/#copies 999 def\n"));
}

// The bounding-box pass measures DrawCell and page-annotation lines on an
// upright page, Y counted from the top of the paper.
// The images of a print (the surface raster, the 3-D picture, the colour
// bar and the boxed scale) have at most kMaxPrintCells cells on a side,
// however large the print: a print of 10 m takes the memory and output of
// one of about 43 cm, not a hundred times more.
TEST_F(OutputTest, ImagesOfAHugePrintHaveBoundedCells)
{
    std::string grid;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            grid += std::to_string(r * 8 + c) + ' ';
        grid += '\n';
    }
    write("g.dat", grid);
    const std::string surface = "ReadSurface \"g.dat\" REGULAR\nContourAddings Surface\nSurfaceStretch 0 60 0 255\n";
    const char *pictures[] = {
        "ColorScale XStart=84% YStart=10% XEnd=90% YEnd=90% CFormat=\"%.0f\" List= 0 0 20 20 40 40 60 60",
        "ColorScale Mode=Boxes XStart=84% YStart=10% XEnd=90% YEnd=90% List= 10 \"low\" 30 \"mid\" 50 \"high\"",
        "Add3DView SURFACE GRID\n3DView Up/Down=30 Right/Left=30",
    };
    for (const char *size : {"100", "1000"}) {
        for (const char *picture : pictures) {
            SCOPED_TRACE(std::string(picture) + " at size=" + size);
            std::remove("huge.ps");
            run(surface + picture + "\nSendToPSFile File=\"huge\" size=" + size + "\n");
            const std::string ps = ardeno_test::read_file(file("huge.ps"));
            int images = 0;
            for (size_t at = ps.find("%  width = "); at != std::string::npos; at = ps.find("%  width = ", at + 1)) {
                int w = 0, h = 0;
                ASSERT_EQ(std::sscanf(ps.c_str() + at, "%%  width = %d, height = %d", &w, &h), 2);
                EXPECT_GE(w, 1);
                EXPECT_LE(w, kMaxPrintCells);
                EXPECT_GE(h, 1);
                EXPECT_LE(h, kMaxPrintCells);
                ++images;
            }
            EXPECT_GE(images, std::string(picture).rfind("Color", 0) == 0 ? 2 : 1);
        }
    }
}

TEST_F(OutputTest, BoundingBoxPassOfPageItems)
{
    const float h = PAPER.height;
    struct Case {
        void (*decoder)(char *);
        const char *line;
        bool adds;
        float x1, y1, x2, y2;   // the rectangle measured, cm from the bottom
    } cases[] = {
        {Ftrdec_bb_lin, "1 2 5 4", true, 1, h - 2, 5, h - 4},
        {Ftrdec_bb_lin, "XStart=1 YStart=2 XEnd=5 YEnd=4", true, 1, h - 2, 5, h - 4},
        {Ftrdec_bb_lin, "1 -2 5 4", false, 0, 0, 0, 0},
        {Ftrdec_bb_lin, "1 2 5", false, 0, 0, 0, 0},
        // A text reaches height x 0.6 per character to the right. Its height
        // follows the last style word, or is the line's first number.
        {Ftrdec_bb_tx, "2 3 \"abcd\" Red Bold 1.5 30", true, 2, h - 3, 2 + 1.5f * 4 * 0.6f, h - 4.5f},
        {Ftrdec_bb_tx, "4 3 \"abc\" 9", true, 4, h - 3, 4 + 4 * 3 * 0.6f, h - 7},
        {Ftrdec_bb_tx, "XStart=2 YStart=3 Height=2 \"ab\"", true, 2, h - 3, 2 + 2 * 2 * 0.6f, h - 5},
        {Ftrdec_bb_tx, "2 3 no quotes", false, 0, 0, 0, 0},
        {Ftrdec_bb_tx, "-1 3 \"a\"", false, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        ps_init_limit();
        const PsBox empty = ps_bbox_page();
        std::string line = c.line;
        c.decoder(line.data());
        const PsBox got = ps_bbox_page();
        PsBox want = empty;
        if (c.adds) {
            ps_init_limit();
            psLimit_pageannot(c.x1, c.y1, c.x2, c.y2);
            want = ps_bbox_page();
        }
        EXPECT_EQ(std::tie(got.left, got.right, got.bottom, got.top),
                  std::tie(want.left, want.right, want.bottom, want.top))
            << c.line;
    }

    // A cell: its lower edge is the paper height less its height and Y.
    ps_init_limit();
    char cell[] = "2 3 8 6";
    Ftrdec_bb(cell);
    const PsBox got = ps_bbox_page();
    ps_init_limit();
    psLimit_pageset(2, h - 6 - 3, 8, 6, 0, 0, 0);
    const PsBox want = ps_bbox_page();
    EXPECT_EQ(std::tie(got.left, got.right, got.bottom, got.top), std::tie(want.left, want.right, want.bottom, want.top));
    DRAW_PAGE_ANNOT = 0;
}

TEST_F(OutputTest, ServerOutputEntries)
{
    run("ReadFile \"d.txt\"\n");
    EXPECT_EQ(Ftr_postprepfromnet(0, 1, 12, file("net.ps").c_str(), 2), 0);
    EXPECT_TRUE(ardeno_test::gs_valid(file("net.ps")));
    // A file that cannot be written is a failure, not a success.
    EXPECT_NE(Ftr_postprepfromnet(0, 1, 12, file("nodir/net.ps").c_str(), 2), 0);

    // Two windows as cells of a page, then the page into its file.
    run("ReadFile \"d.txt\"\n");
    Ftrdec_settingfromnet(0, 2, 2, 8, 6, 2, 0, 0);
    EXPECT_EQ(PLOT_SETTING, 1);
    EXPECT_EQ(curves(), 0);   // the cell's data was cleared at once
    Ftrdec_settingfromnet(0, 11, 2, 8, 6, 2, 0, 0);   // nothing to draw: no cell
    const std::string page_file = text_set;
    EXPECT_EQ(Ftr_postprepfromnet(0, 1, 16, file("netpage.ps").c_str(), 2), 0);
    EXPECT_EQ(PLOT_SETTING, 0);
    EXPECT_FALSE(exists(page_file));
    EXPECT_TRUE(ardeno_test::gs_valid(file("netpage.ps")));
}

// ---------------------------------------------------------------------------
// The program

class BatchProgramTest : public CommandTest {
protected:
    ardeno_test::RunResult ardeno(const std::vector<std::string> &args, const std::string &display = "")
    {
        ardeno_test::RunOptions opt;
        opt.cwd = dir_.path();
        opt.env["DISPLAY"] = display;
        opt.env["HOME"] = dir_.path();
        opt.env["PATH"] = dir_.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
        std::vector<std::string> argv{ardeno_test::program_path()};
        argv.insert(argv.end(), args.begin(), args.end());
        return ardeno_test::run(argv, opt);
    }
};

// A TCP port on the loopback that takes connections without answering: the
// X server of display 127.0.0.1:<number> as far as a client can tell.
class FakeXServer {
public:
    FakeXServer()
    {
        for (number_ = 40; number_ < 100; ++number_) {
            fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(6000 + number_));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(fd_, 8) == 0)
                return;
            close(fd_);
            fd_ = -1;
        }
    }
    ~FakeXServer()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::string display() const { return "127.0.0.1:" + std::to_string(number_); }
    // True when a client has connected since the start.
    bool contacted() const
    {
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0)
            return false;
        close(c);
        return true;
    }

private:
    int fd_ = -1;
    int number_ = 0;
};

TEST_F(BatchProgramTest, RunsWithoutDisplayAndExits)
{
    FakeXServer x;
    ASSERT_TRUE(x.ok());
    write("d.txt", "1 2\n2 3\n3 5\n");
    write("t.com", "Verbose\nWindowSize 640 480\nReadFile \"d.txt\"\nLineStyle Curve=0\nReadFile\n"
                   "SendToEPSFile File=\"x\"\n");
    // DISPLAY unset, and DISPLAY naming a server that never answers.
    std::string outputs[2];
    const std::string displays[2] = {"", x.display()};
    for (int i = 0; i < 2; ++i) {
        auto r = ardeno({"t.com"}, displays[i]);
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_TRUE(has(r.out, "\nWindowSize width=640 height=480\n")) << r.out;
        EXPECT_TRUE(has(r.out, "LineStyle: ERROR CURVE NO: 0\n")) << r.out;
        EXPECT_TRUE(has(r.out, "\nERROR: ReadFile \n")) << r.out;
        EXPECT_EQ(r.err, "");
        outputs[i] = r.out;
    }
    EXPECT_FALSE(x.contacted());
    // Identical runs: the second only takes the next free name.
    std::string expected = outputs[0];
    for (size_t at = expected.find("x.eps"); at != std::string::npos; at = expected.find("x.eps", at + 7))
        expected.replace(at, 5, "x01.eps");
    EXPECT_EQ(outputs[1], expected);
    ASSERT_TRUE(ardeno_test::gs_valid(file("x.eps")));
    ASSERT_TRUE(ardeno_test::gs_valid(file("x01.eps")));
    EXPECT_EQ(ardeno_test::ps_without_dates(ardeno_test::read_file(file("x.eps"))),
              ardeno_test::ps_without_dates(ardeno_test::read_file(file("x01.eps"))));
}

TEST_F(BatchProgramTest, TildeOutputNamesWriteTheHomeFile)
{
    // "~/x.ps" is the file in the home directory, whether or not the
    // working directory holds a folder named "~"; the document is written
    // to the very file the name test created.
    write("d.txt", "1 2\n2 3\n3 5\n");
    write("t.com", "ReadFile \"d.txt\"\nSendToFile \"~/x.ps\"\n");
    ASSERT_EQ(mkdir(file("home").c_str(), 0700), 0);
    ardeno_test::RunOptions opt;
    opt.cwd = dir_.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = file("home");
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        if (folder) {
            ASSERT_EQ(mkdir(file("~").c_str(), 0700), 0);
        }
        auto r = ardeno_test::run({ardeno_test::program_path(), "t.com"}, opt);
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_FALSE(has(r.out, "Unable to open")) << r.out;
    }
    for (const char *name : {"home/x.ps", "home/x01.ps"}) {
        const std::string ps = ardeno_test::read_file(file(name));
        EXPECT_EQ(ps.find("%!PS-Adobe"), 0u) << name;
        EXPECT_EQ(ps.find("%!PS-Adobe", 1), std::string::npos) << name;   // one document
        EXPECT_TRUE(ardeno_test::gs_valid(file(name))) << name;
    }
    EXPECT_FALSE(exists(file("~/x.ps")));
}

TEST_F(BatchProgramTest, PipedInputIsNotReadByABatchRun)
{
    write("d.txt", "1 2\n2 3\n3 5\n");
    write("t.com", "ReadFile \"d.txt\"\nSendToFile File=\"piped\"\n");
    ardeno_test::RunOptions opt;
    opt.cwd = dir_.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir_.path();
    opt.input = "10 20\n30 40\n";
    auto r = ardeno_test::run({ardeno_test::program_path(), "t.com"}, opt);
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    EXPECT_TRUE(ardeno_test::gs_valid(file("piped.ps")));
}

TEST_F(BatchProgramTest, FileNamedAfterZoomRunsAsBatch)
{
    write("d.txt", "1 2\n2 3\n");
    write("120", "ReadFile \"d.txt\"\nSendToFile File=\"zoomed\"\n");
    auto r = ardeno({"-zoom", "120"});
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    EXPECT_TRUE(ardeno_test::gs_valid(file("zoomed.ps")));
}

TEST_F(BatchProgramTest, ViewerRunsAfterTheRun)
{
    write("d.txt", "1 2\n2 3\n");
    // A viewer on PATH that records its argument and whether it exists.
    ardeno_test::write_script(file("myview"), "echo \"$1\" >> viewed\ntest -s \"$1\" && echo present >> viewed\n");

    write("a.com", "ReadFile \"d.txt\"\nSendToFile File=\"shown\"\nSendToDisplay myview\n");
    auto r = ardeno({"a.com"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(ardeno_test::read_file(file("viewed")), "shown.ps\npresent\n") << r.out;
    EXPECT_TRUE(exists(file("shown.ps")));   // the user's file stays

    // No output in the file: a temporary one is made, shown and removed.
    ardeno_test::write_file(file("viewed"), "");
    write("b.com", "ReadFile \"d.txt\"\nSendToDisplay Command=myview\n");
    r = ardeno({"b.com"});
    EXPECT_EQ(ardeno_test::read_file(file("viewed")), "ArdenoTempGS.ps\npresent\n") << r.out;
    EXPECT_FALSE(exists(file("ArdenoTempGS.ps")));

    // A printer output only: the printer's file is shown, then removed.
    ardeno_test::write_file(file("viewed"), "");
    ardeno_test::write_script(file("spool"), "true\n");
    write("c.com", "ReadFile \"d.txt\"\nSendToPrinter \"spool\"\nSendToDisplay myview\n");
    r = ardeno({"c.com"});
    EXPECT_EQ(ardeno_test::read_file(file("viewed")), "ArdenoTempPr.ps\npresent\n") << r.out;
    EXPECT_FALSE(exists(file("ArdenoTempPr.ps")));

    // Another program's file put under the temporary's name while it is
    // shown is not the program's to remove.
    ardeno_test::write_script(file("swapview"), "printf theirs > other.part && mv other.part \"$1\"\n");
    write("d.com", "ReadFile \"d.txt\"\nSendToDisplay Command=swapview\n");
    r = ardeno({"d.com"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(ardeno_test::read_file(file("ArdenoTempGS.ps")), "theirs") << r.out;
}

TEST_F(BatchProgramTest, ViewerInTheBackgroundDoesNotHoldTheRun)
{
    write("d.txt", "1 2\n2 3\n");
    // The viewer waits until the test lets it go, which it can only do once
    // the program has ended.
    ardeno_test::Gate go(file("go"));
    ASSERT_TRUE(go.made());
    ardeno_test::write_script(file("waitview"), "exec >/dev/null 2>&1\n"
                                                 "head -n 1 go >/dev/null\n"
                                                 "echo \"$1\" > viewed.part && mv viewed.part viewed\n");
    write("a.com", "ReadFile \"d.txt\"\nSendToFile File=\"kept\"\nSendToDisplay waitview &\n");
    auto r = ardeno({"a.com"});
    EXPECT_EQ(r.status, 255);
    EXPECT_FALSE(exists(file("viewed")));
    ASSERT_TRUE(go.open());
    EXPECT_TRUE(ardeno_test::wait_for_file(file("viewed"), [&] { return exists(file("viewed")); }))
        << "the viewer never ran";
    EXPECT_EQ(ardeno_test::read_file(file("viewed")), "kept.ps\n");
    EXPECT_TRUE(exists(file("kept.ps")));
}

// The colour in force ("r g b setrgbcolor") at each drawing of the text
// `label`, in the order of the document.
std::vector<std::string> colours_at(const std::string &ps, const std::string &label)
{
    std::vector<std::string> found;
    std::istringstream in(ps);
    std::string line, colour;
    while (std::getline(in, line)) {
        if (line.size() > 12 && line.compare(line.size() - 12, 12, " setrgbcolor") == 0)
            colour = line.substr(line.find_first_not_of(' '));
        else if (line.rfind("(" + label + ") ", 0) == 0 && line.find("just-string") != std::string::npos)
            found.push_back(colour);
    }
    return found;
}

TEST_F(BatchProgramTest, ContourLabelsTakeTheColourOfTheirLevel)
{
    // The batch run draws before any window of the display is set up: the
    // labels still take their level's colour, not colour 0 (red).
    std::string grid;
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c)
            grid += std::to_string(2.5 * c + r) + " ";
        grid += "\n";
    }
    write("g.dat", grid);
    write("c.com", "ReadSurface \"g.dat\"\nDrawContour Value=25 Forest Label=Yes\n"
                   "DrawContour Value=55 Blue Label=Yes\nSendToEPSFile File=\"levels\" Color\n");
    const auto r = ardeno({"c.com"});
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    const std::string ps = ardeno_test::read_file(file("levels.eps"));
    ASSERT_FALSE(ps.empty()) << r.out;
    const std::pair<const char *, const char *> levels[] = {{"25", "0.314 0.624 0.412 setrgbcolor"},
                                                            {"55", "0.000 0.000 1.000 setrgbcolor"}};
    for (const auto &[label, colour] : levels) {
        const std::vector<std::string> at = colours_at(ps, label);
        ASSERT_FALSE(at.empty()) << "no label " << label;
        for (const std::string &c : at)
            EXPECT_EQ(c, colour) << "label " << label;
    }
}

}  // namespace
