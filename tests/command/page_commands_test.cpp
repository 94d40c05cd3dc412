// The page-annotation commands: the items they store in page_patch, in
// centimetres whatever the unit, their refusals and traces, and a full list.
#include "command_fixture.h"

#include "base/globals.h"
#include "command/dispatch.h"
#include "model/page_patch.h"
#include "print/ps_fixture.h"

#include <string>

namespace {

// Each test feeds command text through run, then compares the output it returns and the slots of
// the global page_patch with literal values. The expectations count on every run starting with an
// empty list, so a table row finds its own item in slot 0, and several commands in one run fill
// the slots in order. INCH and ASK_FOR_CLEAR are also globals, and are put back to 0 so that one
// test does not colour the next.
class PageCommandTest : public CommandTest {
protected:
    void TearDown() override
    {
        INCH = 0;
        CommandTest::TearDown();
    }
    static const PagePatchItem &item(int i) { return page_patch[i]; }
    // Goes through the whole array rather than stopping at the first free slot, so an item stored
    // out of place is counted too.
    static int used()
    {
        int n = 0;
        for (const PagePatchItem &p : page_patch)
            n += p.kind != ARD_FREE;
        return n;
    }
};

TEST_F(PageCommandTest, ItemsOfEachCommand)
{
    // size is the text height for kind 0 and the thickness for the others. Positional numbers are
    // taken after a colour or style word: "Blue Bold 2 45" gives height 2 and angle 45. Without
    // such a word they come from the start of the line, so "PageArrow 1 2 3 4" gets thickness 1. A
    // thickness of 0, or none beside named coordinates, becomes 0.1, and a missing colour becomes
    // 3.
    struct Case {
        const char *line;
        int kind;
        float x1, y1, x2, y2, size, angle;
        int colour, line_style;
    } cases[] = {
        {"PageText XStart=10 YStart=-2 Color=Red Style=Bold Height=0.5 Angle=30 Text=\"a\\nb\"", 0, 10, -2, 0, 0,
         0.5f, 30, 0, 0},
        {"PageText 3 4 Blue Bold 2 45 'q'", 0, 3, 4, 0, 0, 2, 45, 1, 0},
        {"PageText 3 4 \"no words\"", 0, 3, 4, 0, 0, 3, 4, 3, 0},   // height and angle start the line
        {"PageBox XStart=1 YStart=2 XEnd=5 YEnd=6 Color=Green Style=Dash Thickness=0.2", 1, 1, 2, 5, 6, 0.2f, 0,
         4, 4},
        {"PageLine 1 2 3 4 Red Dash 0.3", 2, 1, 2, 3, 4, 0.3f, 0, 0, 4},
        {"PageArrow 1 2 3 4", 3, 1, 2, 3, 4, 1, 0, 3, 0},   // thickness: the line's first number
        {"PageLine XStart=1 YStart=1 XEnd=2 YEnd=2 Thickness=0", 2, 1, 1, 2, 2, 0.1f, 0, 3, 0},
        {"PageBox XStart=1 YStart=1 XEnd=2 YEnd=2", 1, 1, 1, 2, 2, 0.1f, 0, 3, 0},
    };
    for (const Case &c : cases) {
        const std::string out = run(std::string(c.line) + "\n");
        EXPECT_FALSE(has(out, "ERROR")) << c.line << out;
        ASSERT_EQ(used(), 1) << c.line;
        const PagePatchItem &p = item(0);
        EXPECT_EQ(p.kind, c.kind) << c.line;
        EXPECT_FLOAT_EQ(p.x1, c.x1) << c.line;
        EXPECT_FLOAT_EQ(p.y1, c.y1) << c.line;
        // A text has one anchor point, so the zeros its rows give for x2, y2 and line_style are
        // not compared.
        if (c.kind != 0) {
            EXPECT_FLOAT_EQ(p.x2, c.x2) << c.line;
            EXPECT_FLOAT_EQ(p.y2, c.y2) << c.line;
            EXPECT_EQ(p.line, c.line_style) << c.line;
        }
        EXPECT_FLOAT_EQ(p.size, c.size) << c.line;
        EXPECT_FLOAT_EQ(p.angle, c.angle) << c.line;
        EXPECT_EQ(p.color, c.colour) << c.line;
    }
    // The command line holds a backslash and an n; the stored text must hold a real newline.
    run("PageText XStart=1 YStart=1 Style=Bold Text=\"two\\nlines\"\n");
    EXPECT_STREQ(item(0).text, "two\nlines");
    EXPECT_EQ(item(0).bold, 1);
}

TEST_F(PageCommandTest, RefusedLines)
{
    // A bare command name or a number too large for a float (1e400) is answered with the name
    // alone, missing coordinates with "X Y". A negative positional coordinate counts as missing,
    // as in "PageText 10 -2", although YStart=-2 is accepted.
    struct Case {
        const char *line;
        const char *error;   // printed; nothing is stored
    } cases[] = {
        {"PageText", "\nERROR: PageText \n"},
        {"PageBox   ", "\nERROR: PageBox \n"},
        {"PageLine", "\nERROR: PageLine \n"},
        {"PageArrow", "\nERROR: PageArrow \n"},
        {"PageText 10 -2 \"t\"", "\nERROR: PageText X Y\n"},
        {"PageText \"t\"", "\nERROR: PageText X Y\n"},
        {"PageBox 1 1 -3 4", "\nERROR: PageBox X Y\n"},
        {"PageLine 1 1 2", "\nERROR: PageLine X Y\n"},
        {"PageArrow XStart=1 YStart=1", "\nERROR: PageArrow X Y\n"},
        {"PageBox XStart=1 YStart=1 XEnd=1e400 YEnd=2", "\nERROR: PageBox \n"},
        {"PageLine 1 1 2 2 Red 1e400", "\nERROR: PageLine \n"},
        {"PageText XStart=1e400 YStart=1 Text=\"t\"", "\nERROR: PageText \n"},
        {"PageText 1 2 Red 2", ""},   // no quoted text: nothing, silently
        {"PageText 1 2 \"\"", ""},
    };
    for (const Case &c : cases) {
        const std::string out = run(std::string(c.line) + "\n");
        if (c.error[0])
            EXPECT_TRUE(has(out, c.error)) << c.line << out;
        else
            EXPECT_FALSE(has(out, "ERROR")) << c.line << out;
        EXPECT_EQ(used(), 0) << c.line;
    }
}

// Page lengths are converted from inches; the angle never is.
TEST_F(PageCommandTest, InchUnit)
{
    run("SetUnit INCH\nPageBox XStart=1 YStart=1 XEnd=2 YEnd=2 Thickness=0.1\n"
        "PageLine XStart=1 YStart=1 XEnd=2 YEnd=2 Thickness=0\n"
        "PageText XStart=1 YStart=2 Height=0.5 Angle=90 Text=\"t\"\n");
    ASSERT_EQ(used(), 3);
    EXPECT_FLOAT_EQ(item(0).x1, 2.54f);
    EXPECT_FLOAT_EQ(item(0).y1, 2.54f);
    EXPECT_FLOAT_EQ(item(0).x2, 5.08f);
    EXPECT_FLOAT_EQ(item(0).y2, 5.08f);
    EXPECT_FLOAT_EQ(item(0).size, 0.254f);
    // Thickness=0 turns into the default 0.1 before the conversion, so the default is 0.1 inch
    // here: 0.1 * 2.54 = 0.254.
    EXPECT_FLOAT_EQ(item(1).size, 0.254f);
    EXPECT_FLOAT_EQ(item(2).y1, 5.08f);
    EXPECT_FLOAT_EQ(item(2).size, 1.27f);
    EXPECT_FLOAT_EQ(item(2).angle, 90.0f);
}

TEST_F(PageCommandTest, TracesInTheUnitOfTheFile)
{
    const std::string out = run("Verbose\nSetUnit INCH\n"
                                "PageText XStart=1 YStart=2 Color=Red Style=Bold Height=0.5 Text=\"a\\nb\"\n"
                                "PageBox 1 2 3 4 Blue Dash 0.1\nPageLine 1 2 3 4 0.1\nPageArrow 1 2 3 4 Red 0.2\n");
    // The trace shows the text as typed, with backslash and n, not the newline that is stored.
    EXPECT_TRUE(has(out, "\nPageText: X: 1.0000 Y: 2.0000 Color: 0 Bold: 1 Height: 0.5000 Angle: 0.00 : \"a\\nb\"\n"))
        << out;
    EXPECT_TRUE(has(out, "\nPageBox:  1.0000 2.0000 3.0000 4.0000 Color: 1 LineStyle: 4 Thickness: 0.1000 \n"))
        << out;
    // No colour word precedes the 0.1, so the thickness is the line's first number, 1.
    EXPECT_TRUE(has(out, "\nPageLine: 1.0000 2.0000 3.0000 4.0000 Color: 3 LineStyle: 0 Thickness: 1.0000 \n"))
        << out;
    EXPECT_TRUE(has(out, "\nPageArrow: 1.0000 2.0000 3.0000 4.0000 Color: 0  LineStyle: 0 Thickness: 0.2000 \n"))
        << out;
}

// With the 64 items in use a command stores nothing and says so; the
// items already there are kept.
TEST_F(PageCommandTest, FullListStoresNothing)
{
    std::string text;
    // Each line gets its own y2, so that a slot can be traced back to its command.
    for (int i = 0; i < ARD_PAGE_PATCHES; ++i)
        text += "PageLine 1 1 2 " + std::to_string(i + 2) + " Red 0.1\n";
    std::string out = run(text + "PageBox 1 1 9 9 0.1\nPageText 1 1 \"late\"\n");
    EXPECT_EQ(used(), ARD_PAGE_PATCHES);
    for (int i = 0; i < ARD_PAGE_PATCHES; ++i)
        EXPECT_EQ(item(i).kind, 2) << i;
    EXPECT_FLOAT_EQ(item(63).y2, 65.0f);
    // One message for each of the two commands that found no room.
    EXPECT_EQ(count_of(out, "No free page annotation slot"), 2) << out;
}

// The page commands keep a pending clear: they dress the page after an
// output without emptying the plot being built.
TEST_F(PageCommandTest, NoPendingClear)
{
    write("d.txt", "1 2\n2 3\n");
    run("ReadFile \"" + file("d.txt") + "\"\n");
    // Without a curve in place, the count after the command could not show that the plot was kept.
    ASSERT_EQ(curves(), 1);
    ASK_FOR_CLEAR = 1;
    std::string line = "PageBox 1 1 2 2 0.1";
    Ftr_get_scan_line(line);
    EXPECT_EQ(ASK_FOR_CLEAR, 1);
    EXPECT_EQ(curves(), 1);
    ASK_FOR_CLEAR = 0;
}

}  // namespace
