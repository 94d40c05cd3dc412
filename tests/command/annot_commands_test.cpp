// The plot-annotation commands: the slots they fill, their traces and
// their refusals.
#include "command_fixture.h"

#include "annotate/curve_settings.h"
#include "read/readers.h"

#include <string>

namespace {

// Feeds annotation command lines to the fixture's run() and then reads the annotation table of
// GRAPH[0], or the text that run() returns, to see what they did. A refused line is recognised by
// its message and by a count of used entries that has not grown. An extra axis is spread over two
// tables: its annotation entry holds in size the index of the patch entry with its side, scale and
// limits. Clearing the data between groups of lines makes the next annotation land in slot 0
// again.
class AnnotCommandTest : public CommandTest {
protected:
    static const Annotation &slot(int i) { return GRAPH[0].annot[i]; }
    static int used()
    {
        int n = 0;
        for (const Annotation &a : GRAPH[0].annot)
            n += a.kind != ARD_FREE;
        return n;
    }
};

TEST_F(AnnotCommandTest, SlotsOfEachCommand)
{
    // The tens digit of kind tells the units apart: the arrow starting at 10% is 4, while the line
    // whose only percentage is YEnd=80% is 22. A text reuses the end point for other values: "2
    // 45" is stored as y2 = 2 and x2 = 45, and a text without them gets 1 and 0.
    struct Case {
        const char *line;
        int kind;
        float x1, y1, x2, y2;
    } cases[] = {
        {"PlotText XStart=50% YStart=0.3 Text=\"hi\"", 0, 0.5f, 0.3f, 0, 1},
        {"PlotText 10 20 Red Bold 2 45 \"pos\"", 20, 10, 20, 45, 2},
        {"PlotLine XStart=10 YStart=1 XEnd=3 YEnd=80%", 22, 10, 1, 3, 0.8f},
        {"PlotArrow 10% 20 30 40 Blue Dash 3", 4, 0.1f, 20, 30, 40},
        {"PlotBox 1 2 3 4 thick", 21, 1, 2, 3, 4},
        {"PlotMark XStart=1 YStart=2 Style=Square", 23, 1, 2, 0, 0},
    };
    for (const Case &c : cases) {
        // Without this the second row would fill slot 1 and slot 0 would still show the first.
        Ftr_cleardata();
        run(std::string(c.line) + "\n");
        const Annotation &a = slot(0);
        EXPECT_EQ(a.kind, c.kind) << c.line;
        EXPECT_FLOAT_EQ(a.x1, c.x1) << c.line;
        EXPECT_FLOAT_EQ(a.y1, c.y1) << c.line;
        if (c.kind % 10 != ANNOT_SYMBOL) {
            EXPECT_FLOAT_EQ(a.x2, c.x2) << c.line;
            EXPECT_FLOAT_EQ(a.y2, c.y2) << c.line;
        }
    }
    // The positional box ending in a word gets thickness 1; the keyword
    // mark without Size= gets size 0.
    Ftr_cleardata();
    run("PlotBox 1 2 3 4 thick\nPlotMark XStart=1 YStart=2\nPlotText XStart=1 YStart=2\n");
    EXPECT_EQ(slot(0).width, 1);
    EXPECT_EQ(slot(1).size, 0);
    // A keyword text without Text= is accepted with an empty string, whereas a bare PlotText is
    // refused.
    EXPECT_STREQ(slot(2).text, "");
}

TEST_F(AnnotCommandTest, TracesOfTheCommands)
{
    const std::string out = run("Verbose\nPlotMark 1 2 Red Cross 5\n"
                                "PlotLine XStart=1 YStart=2 XEnd=3 YEnd=4 Color=Blue Thickness=2\n");
    // The trace prints numbers for the words: Red is 0, Blue is 1 and Cross is 3.
    EXPECT_NE(out.find("\nPlotMark  X: 1 Y: 2 Color: 0 MarkStyle: 3 Size: 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nPlotLine  from: 1 2 to: 3 4 Color: 1 LineStyle: 0 Thickness: 2\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(slot(0).size, 5);
    EXPECT_EQ(slot(0).marker, 3);
}

TEST_F(AnnotCommandTest, ExtraAxes)
{
    run("PlotAxis Min=0 Max=10 Title=\"right\"\n"
        "PlotAxis Location=Top Scale=Logarithm Min=1 Max=100\n"
        "PlotAxis Location=Free XStart=10% YStart=0.2 XEnd=0.9 YEnd=0.2 Scale=Formula "
        "Formula=\"x*2\" Min=0 Max=1\n"
        "PlotAxis Location=Right Min=0 Max=1 List 0.5 \"half\"\n");
    const GraphWindow &g = GRAPH[0];
    // For an axis, size is an index into patch and not a mark size as in the trace test.
    EXPECT_EQ(g.patch[slot(0).size].side, 0);
    EXPECT_STREQ(slot(0).text, "right");
    EXPECT_EQ(g.patch[slot(1).size].side, 1);
    EXPECT_EQ(g.patch[slot(1).size].type, AXIS_LOG);
    EXPECT_EQ(slot(2).kind, ANNOT_AXIS);
    EXPECT_EQ(g.patch[slot(2).size].side, 2);
    EXPECT_STREQ(g.patch[slot(2).size].formula, "x*2");
    EXPECT_EQ(g.patch[slot(2).size].free.count, 0);
    EXPECT_EQ(g.patch[slot(3).size].free.count, 1);

    // A positional axis must start with a location 1 to 5.
    Ftr_cleardata();
    const std::string out = run("PlotAxis 7 Red 1 \"t\"\n");
    EXPECT_NE(out.find("\nERROR: PlotAxis \n"), std::string::npos);
    EXPECT_EQ(used(), 0);
    run("PlotAxis 2 Blue 3 \"top\" 1.5 LABEL 0 5 1 1 0 0 1 %.1f LINEAR none\n");
    // The positional location counts from 1 and side from 0, so location 2 is side 1, the same as
    // Location=Top.
    EXPECT_EQ(g.patch[slot(0).size].side, 1);
    EXPECT_EQ(slot(0).width, 3);
    EXPECT_FLOAT_EQ(g.patch[slot(0).size].high, 5);

    // At most 16 extra axes.
    Ftr_cleardata();
    std::string many;
    for (int i = 0; i < 17; ++i)
        many += "PlotAxis Min=0 Max=1\n";
    run(many);
    EXPECT_EQ(used(), ARD_MAXPATCH);
}

TEST_F(AnnotCommandTest, RefusedLinesAndAFullTable)
{
    const std::string out = run("PlotText\nPlotLine  \nPlotArrow\nPlotBox\nPlotMark\nPlotAxis\n"
                                "PlotText XStart=1e400 YStart=0\n");
    // 1e400 is beyond the range of a double, so the last line is refused for its value and not for
    // missing words.
    for (const char *name : {"PlotText", "PlotLine", "PlotArrow", "PlotBox", "PlotMark", "PlotAxis"})
        EXPECT_NE(out.find(std::string("\nERROR: ") + name + " \n"), std::string::npos) << name;
    EXPECT_NE(out.find("not finite"), std::string::npos);
    EXPECT_EQ(used(), 0);

    std::string full;
    for (int i = 0; i < ARD_MAXANNOT; ++i)
        full += "PlotMark 1 2 Red Cross 5\n";
    // With the table full, one more annotation is dropped without a message, and the last mark is
    // not overwritten.
    const std::string last = run(full + "PlotText XStart=1 YStart=2 \"late\"\n");
    EXPECT_EQ(used(), ARD_MAXANNOT);
    EXPECT_EQ(slot(ARD_MAXANNOT - 1).kind, 23);
    EXPECT_EQ(last.find("ERROR"), std::string::npos);
}

}  // namespace

namespace {

// With "Keep curve setting" on, each new curve takes the frozen style of
// its number.
TEST_F(AnnotCommandTest, FrozenStylesGoToNewCurves)
{
    const CurveStyle saved[2] = {CURVE_TYPE[0], CURVE_TYPE[1]};
    CURVE_TYPE[0] = CurveStyle{.step = 3, .colour = 7, .line_style = 1, .line_width = 2, .mark = 4, .mark_size = 5};
    CURVE_TYPE[1] = CurveStyle{.step = 1, .colour = 16, .line_style = 3, .line_width = 1, .mark = -1, .mark_size = 2};
    SET_FIXED = 1;
    write("d.txt", "1 2 3\n2 3 4\n3 5 6\n");
    run("ReadFile \"" + file("d.txt") + "\" NColumns=3 XColumn=1\n");
    // The globals are put back before the first ASSERT, because a failing ASSERT leaves the test
    // at once and later tests would inherit these styles.
    SET_FIXED = 0;
    CURVE_TYPE[0] = saved[0];
    CURVE_TYPE[1] = saved[1];
    const GraphWindow &g = GRAPH[0];
    // Three columns with column 1 as X leave two curves, one for each style set above.
    ASSERT_EQ(curves(), 2);
    EXPECT_EQ(g.color[0], 7);
    EXPECT_EQ(g.line_off[0], 1);
    EXPECT_EQ(g.marker_on[0], 1);
    EXPECT_EQ(g.marker_type[0], 4);
    EXPECT_EQ(g.marker_size[0], 5);
    EXPECT_EQ(g.point_step[0], 3);
    EXPECT_EQ(g.color[1], 16);
    EXPECT_EQ(g.line_off[1], 0);
    EXPECT_EQ(g.line_style[1], 3);
    EXPECT_EQ(g.marker_on[1], 0);
}

}  // namespace
