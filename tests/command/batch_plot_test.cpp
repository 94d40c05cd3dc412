// Plot-setting commands: window size, title, grids and switches, line
// joins, and the per-curve styles with their curve-number checks.
#include "command_fixture.h"

#include "base/globals.h"
#include "command/dec_output.h"
#include "draw/expose.h"
#include "xdevice/xdefaults.h"
#include "print/ps_device.h"

namespace {

// Runs short plot-setting command texts against window 0 and checks what they leave in its
// GraphWindow record, in a few globals and in the printed trace. A text goes through run() of the
// base fixture; with_curves() first turns the trace on and reads two curves, because the per-curve
// commands check their curve number against the curves loaded. WindowSizeRef and the pixel globals
// lie outside what the base fixture resets, so this class and the tests put them back themselves.
class PlotSettingTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Skipped when hard_count is already non-zero, so later tests in one process do not build
        // the devices again.
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        // The base set-up does not touch WindowSizeRef; without this a size from an earlier test
        // would still be there.
        WindowSizeRef[0] = 1;
        WindowSizeRef[1] = WindowSizeRef[2] = 0;
        // Three rows of three columns. With XColumn=1 the second and third columns become curves 1
        // and 2.
        write("d.txt", "1 2 3\n2 3 4\n3 5 6\n");
    }
    void TearDown() override
    {
        WindowSizeRef[0] = 1;
        CommandTest::TearDown();
    }
    // Runs the lines after a read of two curves, with the trace on.
    std::string with_curves(const std::string &lines)
    {
        // Verbose has to come first, since the tests look for the trace of the lines that follow
        // it.
        return run("Verbose\nReadFile \"" + file("d.txt") + "\" NColumns=3 XColumn=1\n" + lines);
    }
    // Curve numbers in commands start at 1 and the per-curve arrays at 0, so a line with Curve=2
    // is checked at index 1.
    GraphWindow &g() { return GRAPH[0]; }
};

TEST_F(PlotSettingTest, WindowSizeForms)
{
    struct Case {
        const char *line;
        // The last field is the expected WindowSizeRef[0]: 0 once both sides are accepted, 1 when
        // the start value stays. The line with 640 alone gives a height of -1 and leaves 1.
        int width, height, pending;
    } cases[] = {
        {"WindowSize Width=640 Height=480", 640, 480, 0},
        {"WindowSize 640 480", 640, 480, 0},
        {"WindowSize 640", 640, -1, 1},
        {"WindowSize Width=640", -1, -1, 1},     // read positionally
        {"WindowSize 50 480", 50, 480, 1},       // 50 or less makes nothing pending
        {"WINDOWSIZE=800 600", 600, -1, 1},      // the word only begins with WINDOWSIZE
        // Sizes beyond the largest side are that side.
        {"WindowSize 40000 40000", 8192, 8192, 0},
        {"WindowSize Width=1e30 Height=700", 8192, 700, 0},
    };
    for (const Case &c : cases) {
        // Width and height are not reset between rows, so a missing side must really be written as
        // -1: the third row expects that height where the second left 480.
        WindowSizeRef[0] = 1;
        run(std::string(c.line) + "\n");
        EXPECT_EQ(WindowSizeRef[1], c.width) << c.line;
        EXPECT_EQ(WindowSizeRef[2], c.height) << c.line;
        EXPECT_EQ(WindowSizeRef[0], c.pending) << c.line;
    }
    // The positional form is traced with the names width and height.
    EXPECT_TRUE(has(run("Verbose\nWindowSize 640 480\n"), "\nWindowSize width=640 height=480\n"));
}

TEST_F(PlotSettingTest, TheOffScreenTargetBuildsNoPixelGrid)
{
    // Only a screen target keeps a grid for its read-out; an output of a
    // command file measures its plot and leaves window 0 without one.
    run("WindowSize 4000 3000\nReadFile \"" + file("d.txt") + "\"\nSendToFile \"" + file("out") + "\"\n");
    // Shows that the 4000 by 3000 size reached the off-screen target, so the null grids below
    // belong to a plot of that size.
    EXPECT_EQ(local_win.dev.area_width, 4000);
    EXPECT_EQ(SAMESURF[0].grid_x, nullptr);
    EXPECT_EQ(SAMESURF[0].grid_y, nullptr);
    // The command names the file without an extension and the page is found under out.ps. A
    // finished page also rules out that the grids are null because nothing was drawn.
    EXPECT_NE(ardeno_test::read_file(file("out.ps")).find("showpage"), std::string::npos);
}

TEST_F(PlotSettingTest, VerboseBannerOnceAndReverseTwiceRestores)
{
    const std::string banner = "\nQ.E.V. Computer Team (Ardeno)\n" + std::string(46, '=') + "\n";
    std::string out = run("Verbose\nVerbose\n");
    ASSERT_TRUE(has(out, banner)) << out;
    // The first and the last match are at the same place, so the second Verbose printed no second
    // banner.
    EXPECT_EQ(out.find(banner), out.rfind(banner)) << out;

    // Black and white swap in the pixel roles; other pixels stay.
    const unsigned long saved[6] = {black_pixel, white_pixel, bgPixel, bdrPixel, zeroPixel, normPixel};
    // Set by hand to known values: black 0, white 1, and 7 for zeroPixel, which is neither and so
    // must come through the swap unchanged.
    black_pixel = 0, white_pixel = 1;
    bgPixel = 1, bdrPixel = 0, zeroPixel = 7, normPixel = 0;
    out = run("Verbose\nReverse\n");
    EXPECT_TRUE(has(out, "\nReverse: True\n")) << out;
    EXPECT_EQ(bgPixel, 0u);
    EXPECT_EQ(bdrPixel, 1u);
    EXPECT_EQ(zeroPixel, 7u);
    EXPECT_EQ(normPixel, 1u);
    // The swap is its own inverse: bgPixel goes 1, 0, 1 over the two runs.
    run("Reverse\n");
    EXPECT_EQ(bgPixel, 1u);
    EXPECT_EQ(bdrPixel, 0u);
    EXPECT_EQ(normPixel, 0u);
    // These globals outlive the test. The checks since they were changed are EXPECT, not ASSERT,
    // so that a failure still reaches this restore.
    black_pixel = saved[0], white_pixel = saved[1], bgPixel = saved[2];
    bdrPixel = saved[3], zeroPixel = saved[4], normPixel = saved[5];
}

TEST_F(PlotSettingTest, TitleForms)
{
    // The number inside the quotes belongs to the title; the height must come out as 1.5, not 2.5.
    std::string out = run("Verbose\nPlotTitle \"Noisy sine 2.5\" Height=1.5\n");
    EXPECT_STREQ(g().title, "Noisy sine 2.5");
    EXPECT_FLOAT_EQ(g().title_size, 1.5f);
    EXPECT_TRUE(has(out, "\nPlotTitle: \"Noisy sine 2.5\" Height:1.50\n")) << out;

    run("PlotTitle Title=\"Only text\"\n");
    EXPECT_STREQ(g().title, "Only text");
    // A title given without a height stores -1, not the 1.5 of the run before.
    EXPECT_FLOAT_EQ(g().title_size, -1.0f);

    run("PlotTitle \"Positional\" 2\n");
    EXPECT_STREQ(g().title, "Positional");
    EXPECT_FLOAT_EQ(g().title_size, 2.0f);

    run("PlotTitle 'single' Height=1\n");
    EXPECT_STREQ(g().title, "single");

    // The command file holds a backslash and the letter n here; the command reader turns the pair
    // into a line end.
    run("PlotTitle \"Two\\nlines\" Height=1\n");
    EXPECT_STREQ(g().title, "Two\nlines");

    // No quoted text blanks the title and keeps the height.
    run("PlotTitle \"x\" Height=3\nPlotTitle no quotes\n");
    EXPECT_STREQ(g().title, " ");
    EXPECT_FLOAT_EQ(g().title_size, 3.0f);

    EXPECT_TRUE(has(run("PlotTitle\n"), "\nERROR: PlotTitle \n"));
}

TEST_F(PlotSettingTest, FrameGridAndSwitches)
{
    // A grid field reads 11 after LIGHT, 12 after no, and 10 for an axis the line does not
    // mention.
    run("Grid Xgrid=LIGHT Ygrid=no\n");
    EXPECT_EQ(g().axis[AXIS_X].grid, 11);
    EXPECT_EQ(g().axis[AXIS_Y].grid, 12);
    EXPECT_EQ(g().frame, 1);

    run("Grid Frame=Yes\n");
    EXPECT_EQ(g().frame, 1);
    // The X grid was 11 before; a Grid line that names just the frame brings it back to 10.
    EXPECT_EQ(g().axis[AXIS_X].grid, 10);
    run("Grid Frame=No\n");
    EXPECT_EQ(g().frame, 0);

    struct Case {
        const char *line, *trace;
        int xgrid, ygrid;
    } cases[] = {
        {"NoGrid", "\nNoGrid\n", 12, 12},
        {"NoXGrid", "\nNoXGrid\n", 12, 10},
        {"NoYGrid", "\nNoYGrid\n", 10, 12},
        {"LightXGrid", "\nXGrid Light\n", 11, 10},
        {"LIGHTYGRID", "\nYGrid Light\n", 10, 11},
    };
    // Rows do not build on each other: NoXGrid expects the Y grid at 10 although NoGrid has just
    // left it at 12.
    for (const Case &c : cases) {
        std::string out = run(std::string("Verbose\n") + c.line + "\n");
        EXPECT_TRUE(has(out, c.trace)) << c.line;
        EXPECT_EQ(g().axis[AXIS_X].grid, c.xgrid) << c.line;
        EXPECT_EQ(g().axis[AXIS_Y].grid, c.ygrid) << c.line;
    }

    // The traces are matched as one string, which also fixes their order. Each begins and ends
    // with a line end, hence the blank lines, and SmoothLineJoin is traced as RoundLineJoin.
    std::string out = run("Verbose\nNoFrame\nClearTitle\nScaleToFrame\nSmoothLineJoin\n");
    EXPECT_EQ(g().frame, 0);
    EXPECT_STREQ(g().title, " ");
    EXPECT_EQ(g().fit_frame, 0);
    EXPECT_EQ(g().smooth_line, 1);
    EXPECT_TRUE(has(out, "\nNoFrame\n\nClearTitle\n\nScaleToFrame\n\nRoundLineJoin\n")) << out;

    run("FrameFitting\nNoTitle\n");
    EXPECT_EQ(g().fit_frame, 0);

    out = run("Verbose\nLineJoin Round\n");
    EXPECT_EQ(g().smooth_line, 1);
    EXPECT_TRUE(has(out, "\nLineJoin  Round\n"));
    // The join is made smooth first, so that Sharp has a 1 to turn into 0.
    run("SmoothLineJoin\nLineJoin Sharp\n");
    EXPECT_EQ(g().smooth_line, 0);
}

// The join words reach the PostScript with PostScript's own numbers: a
// round join is 1 (2 would draw a bevel), a sharp one 0 (miter). Every
// join the page writes for the curves is the asked one.
TEST_F(PlotSettingTest, LineJoinWordsWriteThePostScriptJoin)
{
    struct Case {
        const char *line;
        const char *join;   // the only setlinejoin of the file
    } cases[] = {
        {"LineJoin Round", "1 setlinejoin"},
        {"LineJoin ROUND", "1 setlinejoin"},
        {"SmoothLineJoin", "1 setlinejoin"},
        {"LineJoin Sharp", "0 setlinejoin"},
        {"LineJoin", "0 setlinejoin"},
    };
    for (const Case &c : cases) {
        const std::string ps = file("join.ps");
        // All rows share one file name; a page left by the previous row must not satisfy this one
        // if the output fails.
        std::remove(ps.c_str());
        with_curves("LineStyle Curve=1 Thickness=6\n" + std::string(c.line) + "\nSendToFile File=\"" + ps + "\"\n");
        const std::string text = ardeno_test::read_file(ps);
        // The search starts at the page body, so a setlinejoin in the prologue is not counted.
        const size_t body = text.find("% Main body begins here");
        ASSERT_NE(body, std::string::npos) << c.line;
        int found = 0;
        for (size_t at = text.find("setlinejoin", body); at != std::string::npos;
             at = text.find("setlinejoin", at + 1)) {
            ++found;
            // Thirteen characters starting two before the match: the join digit, a space and the
            // eleven letters of setlinejoin.
            EXPECT_EQ(text.compare(at - 2, 13, c.join), 0) << c.line << ": " << text.substr(at - 2, 13);
        }
        // Without this a page with no setlinejoin at all would pass, as the loop would check
        // nothing.
        EXPECT_GT(found, 0) << c.line;
    }
}

TEST_F(PlotSettingTest, LineStyle)
{
    std::string out = with_curves("LineStyle Curve=2 NoLine Thickness=3\n");
    EXPECT_EQ(g().line_off[1], 1);
    EXPECT_EQ(g().line_width[1], 3);
    EXPECT_EQ(g().color[1], 3);   // no colour word: black
    EXPECT_TRUE(has(out, "LineStyle curve:  2 Style: 1 Color: 3 Thickness: 3\n")) << out;

    // LineWidth= sets the same field as Thickness=. The colour codes seen in this test are 0 red,
    // 1 blue and 3 black.
    with_curves("LineStyle Curve=1 Red LongDash LineWidth=2\n");
    EXPECT_EQ(g().line_off[0], 0);
    EXPECT_EQ(g().line_style[0], 5);
    EXPECT_EQ(g().color[0], 0);
    EXPECT_EQ(g().line_width[0], 2);

    // Positional: curve, style words, trailing thickness.
    with_curves("LineStyle 2 Blue Dash 4\n");
    EXPECT_EQ(g().color[1], 1);
    EXPECT_EQ(g().line_style[1], 4);
    EXPECT_EQ(g().line_width[1], 4);
    // Positional without a colour word: red.
    with_curves("LineStyle 1 SmallDash\n");
    EXPECT_EQ(g().color[0], 0);
    // No trailing number was given, so the thickness is 1.
    EXPECT_EQ(g().line_width[0], 1);

    // Two curves are loaded, so 0 and 3 lie just outside the range on either side. A line without
    // a number is reported as curve -1, and a bare LineStyle gets its own message.
    struct Case {
        const char *line, *error;
    } refused[] = {
        {"LineStyle Curve=0\n", "LineStyle: ERROR CURVE NO: 0\n"},
        {"LineStyle Curve=3 Red\n", "LineStyle: ERROR CURVE NO: 3\n"},
        {"LineStyle Red\n", "LineStyle: ERROR CURVE NO: -1\n"},
        {"LineStyle\n", "\nERROR: LineType \n"},
    };
    for (const Case &c : refused) {
        std::string o = with_curves(c.line);
        EXPECT_TRUE(has(o, c.error)) << c.line << o;
    }
    EXPECT_EQ(g().color[2], 2);   // slot 2 untouched (default colour 2)
}

TEST_F(PlotSettingTest, MarkStepArrowAndMask)
{
    std::string out = with_curves("MarkStyle Curve=2 FSquare Size=4\n");
    EXPECT_EQ(g().marker_on[1], 1);
    EXPECT_EQ(g().marker_type[1], 10);
    EXPECT_EQ(g().marker_size[1], 4);
    EXPECT_TRUE(has(out, "MarkStyle curve:  2 Style: 10  Size: 4  \n")) << out;

    // Without Size= the mark keeps its size.
    with_curves("MarkStyle Curve=2 FSquare Size=4\nMarkStyle Curve=2 Circle\n");
    EXPECT_EQ(g().marker_type[1], 9);
    EXPECT_EQ(g().marker_size[1], 4);

    with_curves("MarkStyle Curve=1 NoMark\n");
    EXPECT_EQ(g().marker_on[0], 0);

    // Positional: curve, an unused word, size, then the mark word.
    with_curves("MarkStyle 1 m 0 Diamond\n");
    EXPECT_EQ(g().marker_type[0], 6);
    // The size 0 on the line is stored as 1.
    EXPECT_EQ(g().marker_size[0], 1);

    EXPECT_TRUE(has(with_curves("MarkStyle Curve=9 Cross\n"), "MarkStyle: ERROR CURVE NO: 9\n"));
    EXPECT_TRUE(has(with_curves("MarkStyle\n"), "\nERROR: MarkStyle \n"));

    // Sampling and PlottingStep set the same field, one here by name and one by position.
    out = with_curves("Sampling Curve=1 Step=5\nPlottingStep 2 3\n");
    EXPECT_EQ(g().point_step[0], 5);
    EXPECT_EQ(g().point_step[1], 3);
    EXPECT_TRUE(has(out, "\nSampling curve:  1 : step: 5\n")) << out;
    with_curves("Sampling 1 -4\n");
    // A negative step is stored as 1.
    EXPECT_EQ(g().point_step[0], 1);
    EXPECT_TRUE(has(with_curves("Sampling\n"), "\nERROR: SAMPLING \n"));

    EXPECT_TRUE(has(with_curves("ArrowStyle LengthFactor=2\n"), "Sampling: ERROR CURVE NO: -1\n"));

    out = with_curves("Mask\n");
    // Masking clears shown but not exist: the curve stays loaded and is just not drawn. Without a
    // number the command takes curve 1.
    EXPECT_EQ(g().shown[0], 0);
    EXPECT_EQ(g().exist[0], 1);
    EXPECT_TRUE(has(out, "\nMask curve:  1\n")) << out;
    with_curves("Mask Curve=2\n");
    EXPECT_EQ(g().shown[1], 0);
    EXPECT_TRUE(has(with_curves("Mask 7\n"), "Mask: ERROR CURVE NO: 7\n"));
}

TEST_F(PlotSettingTest, StylesApplyAfterAnOutputToTheNextPlot)
{
    // The pending clear of an output runs before the style command, which
    // then finds no curve.
    std::string out = with_curves("SendToFile File=\"" + file("a") + "\"\nLineStyle Curve=1 Red\n");
    // Curve 1 was valid until the output ran, so this error shows that the data were cleared
    // before the style line was looked at.
    EXPECT_TRUE(has(out, "LineStyle: ERROR CURVE NO: 1\n")) << out;
}

}  // namespace
