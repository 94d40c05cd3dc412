// The axis, circular-diagram, annotation and legend lines of a written
// command file: edge cases over windows set up in memory, a round trip of
// the lines through the command language, and the legend measured on a
// display.
#include "command_fixture.h"

#include "command/command_writer_axes.h"
#include "draw/annot_prims.h"
#include "draw/device.h"
#include "draw/markup.h"
#include "base/sysutil.h"
#include "model/view3d.h"
#include "support/engine_display.h"
#include "support/xvfb.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the command-language text that the axis, polar, annotation and legend writers append for
// window 0. Tests fill the GraphWindow record directly or through run(), then compare the text
// down to its spaces; a line whose text cannot be read back is expected behind a '#'. The
// round-trip test takes a Snapshot, which is a deep copy of the record, clears the window, runs
// the written lines and compares both states with the expect_same helpers. Lists and texts put
// into the record come from malloc, calloc or strdup, because they are released with free.
char *dup(const char *text) { return ::strdup(text); }

// Makes an angle list in the form the polar settings hold it: 128 floats with no count, where
// ARD_MISSING marks an unused slot. The values fill the front in order, so {10, ARD_MISSING, 30}
// leaves a gap at slot 1. Pass at most 128 values.
float *polar_values(std::initializer_list<float> values)
{
    float *list = static_cast<float *>(std::malloc(128 * sizeof(float)));
    for (int i = 0; i < 128; ++i)
        list[i] = ARD_MISSING;
    int i = 0;
    for (float v : values)
        list[i++] = v;
    return list;
}

// Free labels as the setters keep them.
void set_free_labels(FreeLabels &f, std::vector<std::pair<float, float>> numbers,
                     std::vector<const char *> texts)
{
    // Releases the lists the record already holds before their pointers are overwritten.
    clear_free_labels(&f);
    // The count comes from numbers alone, so texts must have at least as many entries.
    const int n = static_cast<int>(numbers.size());
    f.pos = static_cast<float *>(std::calloc(n, sizeof(float)));
    f.val = static_cast<float *>(std::calloc(n, sizeof(float)));
    f.text = static_cast<char **>(std::calloc(n, sizeof(char *)));
    for (int i = 0; i < n; ++i) {
        f.pos[i] = numbers[i].first;
        f.val[i] = numbers[i].second;
        // A null text stays null and means that the number in val is the label.
        f.text[i] = texts[i] ? dup(texts[i]) : nullptr;
    }
    f.count = n;
}

class CommandWriterAxes : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // The first column is x, so with_curves() gives two curves over x from 1 to 3.
        write("d.txt", "1 2 3\n2 4 1\n3 8 2\n");
    }
    void TearDown() override
    {
        // The 3-D switch is a global outside GRAPH; left on, it would add Z axis lines to the
        // output of later tests.
        VIEW3D[0].on = 0;
        CommandTest::TearDown();
    }
    // Window 0 with two data curves.
    void with_curves() { run("ReadFile \"" + file("d.txt") + "\" NColumns=3 XColumn=1\n"); }

    // The writers append to the string they get, so this helper and the two below start from an
    // empty one and return a single section.
    static std::string axes()
    {
        std::string out;
        write_axis_commands(out, 0);
        return out;
    }
    static std::string polar()
    {
        std::string out;
        write_polar_commands(out, 0);
        return out;
    }
    static std::string annotations()
    {
        std::string out;
        write_annotation_commands(out, 0);
        return out;
    }
    static GraphWindow &g() { return GRAPH[0]; }
};

// ---- Axes ----------------------------------------------------------------

TEST_F(CommandWriterAxes, AxisLines)
{
    with_curves();
    AxisSettings &x = g().axis[AXIS_X];
    x.hidden = 1;
    x.type = AXIS_LINEAR;
    x.label_step = 2;
    // Written as Reference= on the label line, whereas tick_step below goes to the axis line as
    // Delta=.
    x.tick_origin = 0.5f;
    Ard_strlcpy(x.format, "%.2f");
    x.label_angle = 30;
    g().xmin = 1;
    g().xmax = 3;
    x.tick_step = 0.5f;
    g().label_size[AXIS_X] = 1.5f;
    g().axis_title_size[AXIS_X] = 1;
    std::string out = axes();
    // Hidden linear axis: the limits on the axis line, the label line next.
    EXPECT_TRUE(has(out, "XAxis Show=No      Scale=Linear    Min=1    Max=3  Delta=0.5  Color=Black  "
                         "Thickness=1  \nXLabel        LabelStep=2   Reference=0.5   LabelHeight=1.50   "
                         "CFormat=\"%.2f\"  Angle=30.0\n"))
        << out;
    EXPECT_TRUE(has(out, "\nXTitle        Title=\"X\" Height=1.00\n")) << out;
    EXPECT_TRUE(has(out, "YAxis Show=Yes     Scale=Linear    Min=")) << out;
    EXPECT_FALSE(has(out, "ZTitle")) << "a 2-D window has no Z axis\n" << out;

    // No labels: Label=No, the commented template, the free labels on its
    // continuation (texts, a valid format, an invalid one).
    AxisSettings &y = g().axis[AXIS_Y];
    // Turns the label line into a commented template with placeholder values: the expected line
    // has CFormat=\"\" although a format is set next.
    y.no_label = 1;
    Ard_strlcpy(y.format, "%.3f");
    // The second label has no text, so its value goes through the axis format: 2.5 with %.3f is
    // written as 2.500.
    set_free_labels(y.free, {{1, 0}, {2, 2.5f}}, {"one", nullptr});
    // An empty text counts as no text and the value is written. The format %s set below does not
    // fit a number, so 7.5 appears in plain form.
    set_free_labels(x.free, {{4, 7.5f}}, {""});
    Ard_strlcpy(x.format, "%s");
    out = axes();
    EXPECT_TRUE(has(out, "Thickness=1  Label=No\n#YLabel        LabelStep=-1   Reference=-1   "
                         "LabelHeight=1.   CFormat=\"\"  Angle=0.0\\\n\t List= 1 \"one\" 2 2.500\n"))
        << out;
    EXPECT_TRUE(has(out, "Angle=30.0\\\n\t List= 4 7.5 \n")) << out;

    // A 3-D window writes the Z axis too, and then the closing blank line.
    VIEW3D[0].on = 1;
    Ard_strlcpy(g().zunits, "height");
    out = axes();
    EXPECT_TRUE(has(out, "ZTitle        Title=\"height\" Height=")) << out;
    EXPECT_TRUE(has(out, "ZAxis Show=Yes     Scale=Linear    Min=")) << out;
    EXPECT_TRUE(has(out, "ZLabel        LabelStep=")) << out;
    // The first line end closes the last axis line, the second makes the blank line after the
    // section.
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

TEST_F(CommandWriterAxes, FormulaAxesAndTheirBounds)
{
    with_curves();
    struct Case {
        int axis;
        float lo, hi;
        const char *line;
    } cases[] = {
        {AXIS_X, 1, 5, "XAxis Show=Yes     Scale=Formula Formula=\"x*2\" NewMin=1 NewMax=5    Min="},
        {AXIS_X, ARD_MISSING, ARD_MISSING, "XAxis Show=Yes     Scale=Formula Formula=\"x*2\"    Min="},
        {AXIS_Y, -1, 4, "YAxis Show=Yes     Scale=Formula Formula=\"x*2\" NewMin=-1 NewMax=4    Min="},
        // The window keeps no bounds for Z: none are written.
        {AXIS_Z, 1, 5, "ZAxis Show=Yes     Scale=Formula Formula=\"x*2\"    Min="},
    };
    // The Z row of the table needs a 3-D window, since a flat one writes no Z axis.
    VIEW3D[0].on = 1;
    for (const Case &c : cases) {
        AxisSettings &a = g().axis[c.axis];
        a.type = AXIS_FORMULA;
        Ard_strlcpy(a.formula, "x*2");
        // The X and Y bounds get the same numbers, so the Z row runs with bounds present in the
        // window and still expects none on its line. With ARD_MISSING, NewMin and NewMax are left
        // out as well.
        g().DOMAINX1 = g().DOMAINY1 = c.lo;
        g().DOMAINX2 = g().DOMAINY2 = c.hi;
        const std::string out = axes();
        EXPECT_TRUE(has(out, c.line)) << c.line << "\n" << out;
        // Puts the scale back, so that the formula axis of one row is not still on in the next.
        a.type = AXIS_LINEAR;
    }
    // Other scales and a code no word stands for.
    const std::pair<int, const char *> words[] = {{AXIS_LOG, "Scale=Logarithm    Min="},
                                                  {AXIS_TIME, "Scale=Time    Min="},
                                                  {AXIS_DEGREES, "Scale=Degree    Min="},
                                                  {9, "Scale=    Min="}};
    // The code 9 has no word, yet the axis line is still written, with nothing after Scale=.
    for (auto [type, word] : words) {
        g().axis[AXIS_X].type = type;
        EXPECT_TRUE(has(axes(), word)) << word;
    }
}

TEST_F(CommandWriterAxes, TextsTheLanguageCannotReadBackAreCommented)
{
    with_curves();
    // Both quote kinds in a title; a double quote in a formula, a format, a
    // free label; a line end in a label format.
    Ard_strlcpy(g().xunits, "it's \"x\"");
    // Double quotes alone are no obstacle for a title, as single quotes can enclose it; the X
    // title above has both kinds and cannot be enclosed.
    Ard_strlcpy(g().yunits, "say \"y\"");
    g().axis[AXIS_X].type = AXIS_FORMULA;
    Ard_strlcpy(g().axis[AXIS_X].formula, "x\"2");
    Ard_strlcpy(g().axis[AXIS_Y].format, "%g\"");
    set_free_labels(g().axis[AXIS_Y].free, {{1, 0}}, {"a\"b"});
    const std::string out = axes();
    EXPECT_TRUE(has(out, "\n#XTitle        Title=")) << out;
    // One unreadable field comments the whole line: the quote in the formula takes the limits and
    // the colour of the X axis with it.
    EXPECT_TRUE(has(out, "\n#XAxis Show=Yes")) << out;
    // A title with double quotes only goes between single quotes, live.
    EXPECT_TRUE(has(out, "\nYTitle        Title='say \"y\"' Height=")) << out;
    EXPECT_TRUE(has(out, "\n#YLabel        LabelStep=-1    Reference=")) << out;
    // The bad format and the bad label belong to the YLabel line, so the axis line itself stays
    // live.
    EXPECT_TRUE(has(out, "\nYAxis Show=Yes")) << out;

    // A line end in a formula or an extra-axis title cannot start a live
    // command: every line the text makes is commented.
    Ard_strlcpy(g().axis[AXIS_X].formula, "x\nSendToPrinter Command=\"lpr\"");
    gra_draw_axis(0, 3, 1, 0, 0, 0, 0, 0, 0, "t\nSendToFile File=\"/tmp/x\"", 0, 1, 1, 1, 0, 0, 0, 1,
                  -1, -1, -1, "%g", "", 0, 0, "");
    const std::string written = axes() + annotations();
    // The line end in the searched text ties the match to the start of a line. The words are still
    // written, but behind a '#', as the next two checks show.
    EXPECT_FALSE(has(written, "\nSendTo")) << written;
    EXPECT_TRUE(has(written, "\n#SendToPrinter Command=\"lpr\"")) << written;
    EXPECT_TRUE(has(written, "\n#SendToFile File=\"/tmp/x\"")) << written;

    // Nothing at all: an annotation-only window has no axes.
    Ftr_cleardata();
    // No file is read after the clear, so the window holds a text and a diagram but no curves.
    run("PlotText XStart=10% YStart=10% Text=\"only\"\nPolarAxis XCenter=0 YCenter=0 RadiusMax=1\n");
    EXPECT_EQ(axes(), "");
    // Its diagram and annotations are written all the same.
    EXPECT_TRUE(has(polar(), "PolarAxis     XCenter=0 YCenter=0 RadiusMax=1 ")) << polar();
    EXPECT_TRUE(has(annotations(), "PlotText     XStart=10.00%  YStart=10.00% ")) << annotations();
}

// ---- Circular diagram ------------------------------------------------------

TEST_F(CommandWriterAxes, CircularDiagram)
{
    // The drawn flag is still 0 here; the fields set below would not be written without it.
    EXPECT_EQ(polar(), "") << "a diagram that is not drawn writes nothing";
    PolarSettings &p = g().polar;
    p.drawn = 1;
    p.center_x = 0.5f;
    p.center_y = -1;
    p.radius = 4;
    p.delta_theta = 30;
    p.delta_radius = 1;
    p.color_r = 1;
    p.step_r = 2;
    p.height_r = 1.5f;
    p.label_pos = 45;
    p.upper_view = 1;
    p.delta_phi = 15;
    p.color_az = 40;   // beyond the colour words
    p.step_az = 1;
    p.height_az = 1;
    p.orientation = 0;   // counter-clockwise, azimuth 0 on the right
    // The gap in the middle is skipped and does not end the list: the line reads ThetaList 10 30.
    p.theta = polar_values({10, ARD_MISSING, 30});
    std::string out = polar();
    // The whole text is compared, which also proves that no PhiList line is written while phi is
    // null. Options that are off stand in square brackets, such as [Grid=Light] with grid at 0.
    EXPECT_EQ(out,
              "PolarAxis     XCenter=0.5 YCenter=-1 RadiusMax=4  [Grid=Light] [Depend=AxisFormula] \n"
              "RadialAxis    DeltaTheta=30 DeltaRadius=1  Color=Blue  Label=Yes  LabelStep=2 "
              "LabelHeight=1.5  LabelPosition=45  UpperView=Yes  \n"
              "ThetaList 10 30\n"
              "AzimuthAxis DeltaPhi=15  Color=Default Label=Yes  LabelStep=1 LabelHeight=1  "
              "[Clockwise=No]  \n");

    p.grid = 1;
    p.follow_axes = 1;
    // With labels off, the label details are still written, but within brackets after Label=No.
    p.no_label_r = 1;
    p.no_label_az = 1;
    // Orientation 11 is written as Clockwise=Yes with Origin=LeftSideRight, where 0 gave a
    // bracketed Clockwise=No and no origin.
    p.orientation = 11;
    // The first slot is missing, so the line must begin with the second value.
    p.phi = polar_values({ARD_MISSING, 90});
    out = polar();
    EXPECT_TRUE(has(out, " Grid=Light Depend=AxisFormula \n")) << out;
    EXPECT_TRUE(has(out, " Label=No [ LabelStep=2 LabelHeight=1.5  LabelPosition=45  UpperView=Yes  ]  \n"))
        << out;
    EXPECT_TRUE(has(out, " Label=No  LabelStep=1 LabelHeight=1  Clockwise=Yes  Origin=LeftSideRight  \n"))
        << out;
    EXPECT_TRUE(has(out, "\nPhiList 90\n")) << out;
}

// ---- Annotations -----------------------------------------------------------

TEST_F(CommandWriterAxes, AnnotationLines)
{
    with_curves();
    // Coordinates given in percent come back in percent and the others as plain numbers, both with
    // two decimals: 25% becomes 25.00% and 3.5 becomes 3.50. Settings left out of a command come
    // back with their defaults, such as Color=Black.
    struct Case {
        const char *command;  // builds the slot
        const char *line;     // what is written for it
    } cases[] = {
        {"PlotText XStart=25% YStart=50% Color=Red Style=Bold Height=2 Angle=10 Text=\"a b\"",
         "PlotText     XStart=25.00%  YStart=50.00%   Color=Red Style=Bold  Height=2.00 Angle=10.00  "
         "Text=\"a b\"\n"},
        {"PlotText XStart=3.5 YStart=2 Text='say \"hi\"'",
         "PlotText     XStart=3.50   YStart=2.00    Color=Black Style=Plain  Height=1.00 Angle=0.00  "
         "Text='say \"hi\"'\n"},
        {"PlotMark XStart=1 YStart=2 Color=Blue Style=Circle Size=4",
         "PlotMark     XStart=1.00   YStart=2.00    Color=Blue   Style=Circle  Size=4\n"},
        {"PlotBox XStart=10% YStart=20% XEnd=30% YEnd=40% Color=Green Style=Dash Thickness=2",
         "PlotBox      XStart=10.00%  YStart=20.00%  XEnd=30.00% YEnd=40.00%   Color=Green   Style=Dash  "
         "Thickness=2\n"},
        {"PlotLine XStart=1 YStart=2 XEnd=3 YEnd=4",
         "PlotLine     XStart=1.00   YStart=2.00   XEnd=3.00  YEnd=4.00    Color=Black   Style=Solid  "
         "Thickness=1\n"},
        {"PlotArrow XStart=5% YStart=5% XEnd=50% YEnd=50% Color=Red",
         "PlotArrow    XStart=5.00%  YStart=5.00%  XEnd=50.00% YEnd=50.00%   Color=Red   Style=Solid  "
         "Thickness=1\n"},
        {"PlotAxis Location=Top Scale=Logarithm Min=1 Max=100 Delta=10 Title=\"top\" Label=No",
         "PlotAxis  Location=TOP    Scale=Logarithm  Min=1  Max=100  Delta=10  \\\n\tColor=Black  "
         "Thickness=1 Title=\"top\"  TitleHeight=1.00 Label=No\n"},
        {"PlotAxis Location=Free XStart=10% YStart=20% XEnd=90% YEnd=20% Position=UpRight "
         "Scale=Formula Formula=\"x*2\" Min=0 Max=1 Delta=0.5 LabelStep=2 Reference=0 "
         "CFormat=\"%.2f\" List 0.5 \"half\" 0.75 0.8",
         "PlotAxis  Location=FREE    XStart=10.00%  YStart=20.00%  XEnd=90.00% YEnd=20.00% \\\n  \t"
         "Scale=Formula Formula=\"x*2\"  Min=0  Max=1  Delta=0.5  \\\n\tColor=Black  Thickness=1 "
         "Title=\"\"  TitleHeight=1.00\\\n\tPosition=UpRightLabelStep=2 Reference=0  LabelHeight=1.00 "
         "CFormat=\"%.2f\" Angle=0.0\\\n\tList= 0.5 \"half\" 0.75 0.80\n"},
    };
    for (const Case &c : cases) {
        // Marks the annotation slots and, below, the extra-axis patches as free, so the next
        // command is the sole source of output. An extra axis takes one of each, hence both loops.
        for (Annotation &a : g().annot)
            a.kind = ARD_FREE;
        for (ExtraAxisPatch &p : g().patch)
            p.side = ARD_FREE;
        run(std::string(c.command) + "\n");
        // An exact match of the section, header and footer included, so a leftover line from an
        // earlier row would fail.
        EXPECT_EQ(annotations(), std::string("\n#   ********  Annotations ********  \n") + c.line +
                                     "#   ********  Annotations: End ********  \n\n")
            << c.command;
    }
}

TEST_F(CommandWriterAxes, SlotsThatAreNotWritten)
{
    with_curves();
    // The third coordinate mode, a legend entry and another window's slot.
    gra_draw_text(0, 0.1, 0.1, 0, 1, 3, 0, "third", 2);
    gra_draw_line(0, 3, 1, 0, 0, 0, 0.1, 0.1, 0.2, 0.2, 2);
    // Legend entries share the annotation slots but are written by write_legend_commands, so they
    // must not show up here.
    gra_text_legend(0, 0, 0, 1, 3, 0, "legend");
    gra_draw_text(1, 0.1, 0.1, 0, 1, 3, 0, "elsewhere", 0);
    EXPECT_EQ(annotations(), "") << "no header for slots that write nothing";

    // Texts the reader would not give back go out commented; the others
    // stay live.
    gra_draw_text(0, 0.1, 0.2, 0, 1, 3, 0, "both ' and \"", 0);
    gra_draw_axis(0, 3, 1, 0, 0, 0, 0, 0, 0, "a \"title\"", 0, 1, 1, 1, 0, 0, 0, 1, -1, -1, -1,
                  "%g", "", 0, 0, "");
    gra_draw_text(0, 0.1, 0.3, 0, 1, 3, 0, "line\nbreak", 0);
    const std::string out = annotations();
    EXPECT_TRUE(has(out, "\n#PlotText     XStart=10.00%  YStart=20.00%")) << out;
    // Double quotes alone are enough to comment an extra axis, unlike YTitle, which switches to
    // single quotes.
    EXPECT_TRUE(has(out, "\n#PlotAxis  Location=RIGHT  ")) << out;
    // A line end in a plot text is written as a backslash and n, so the command stays on one line
    // and can be read back.
    EXPECT_TRUE(has(out, "\nPlotText     XStart=10.00%  YStart=30.00%   Color=Black Style=Plain  Height=1.00 "
                         "Angle=0.00  Text=\"line\\nbreak\"\n"))
        << out;
}

// ---- Round trip ----------------------------------------------------------------

// The first word of every commented line that is not a banner.
std::vector<std::string> commented_lines(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    // Walks the text line by line. A last line without a line end is taken up to the end of the
    // text, and setting at to the text size then stops the loop.
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The rfind from position 0 tests for a prefix, which leaves out the section banners. From
        // the rest the word up to the first space is kept, such as #YLabel.
        if (!line.empty() && line[0] == '#' && line.rfind("#   ****", 0) != 0)
            words.push_back(line.substr(0, line.find(' ')));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return words;
}

// The records the written lines rebuild, compared field by field.
void expect_same_free_labels(const FreeLabels &a, const FreeLabels &b)
{
    // Must be an ASSERT, since the loop uses the count of a to index the lists of b. It leaves
    // this helper, not the calling test.
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i) {
        EXPECT_FLOAT_EQ(a.pos[i], b.pos[i]);
        // A null text and an empty one count as equal, because both are written as a bare number.
        EXPECT_STREQ(a.text[i] ? a.text[i] : "", b.text[i] ? b.text[i] : "");
        // A label with a text is written without its value, so val cannot survive the round trip
        // and is compared just for labels that have no text.
        if (!a.text[i]) {
            EXPECT_FLOAT_EQ(a.val[i], b.val[i]);
        }
    }
}

// Compares what AxisSettings holds. Limits, titles and their heights are kept in GraphWindow
// itself, so the calling test has to compare those.
void expect_same_axis(const AxisSettings &a, const AxisSettings &b, const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(a.type, b.type);
    EXPECT_FLOAT_EQ(a.tick_origin, b.tick_origin);
    EXPECT_FLOAT_EQ(a.tick_step, b.tick_step);
    EXPECT_EQ(a.label_step, b.label_step);
    EXPECT_EQ(a.no_label, b.no_label);
    EXPECT_STREQ(a.format, b.format);
    EXPECT_STREQ(a.formula, b.formula);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.line_factor, b.line_factor);
    EXPECT_EQ(a.hidden, b.hidden);
    EXPECT_FLOAT_EQ(a.label_angle, b.label_angle);
    expect_same_free_labels(a.free, b.free);
}

void expect_same_polar(const PolarSettings &a, const PolarSettings &b)
{
    EXPECT_EQ(a.drawn, b.drawn);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.no_label_r, b.no_label_r);
    EXPECT_EQ(a.no_label_az, b.no_label_az);
    EXPECT_EQ(a.color_r, b.color_r);
    EXPECT_EQ(a.color_az, b.color_az);
    EXPECT_EQ(a.follow_axes, b.follow_axes);
    EXPECT_EQ(a.step_r, b.step_r);
    EXPECT_EQ(a.step_az, b.step_az);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_EQ(a.upper_view, b.upper_view);
    EXPECT_FLOAT_EQ(a.height_r, b.height_r);
    EXPECT_FLOAT_EQ(a.height_az, b.height_az);
    EXPECT_FLOAT_EQ(a.label_pos, b.label_pos);
    EXPECT_FLOAT_EQ(a.center_x, b.center_x);
    EXPECT_FLOAT_EQ(a.center_y, b.center_y);
    EXPECT_FLOAT_EQ(a.radius, b.radius);
    EXPECT_FLOAT_EQ(a.delta_theta, b.delta_theta);
    EXPECT_FLOAT_EQ(a.delta_radius, b.delta_radius);
    EXPECT_FLOAT_EQ(a.delta_phi, b.delta_phi);
    for (auto list : {&PolarSettings::theta, &PolarSettings::radius_list, &PolarSettings::phi}) {
        // A list must be absent on both sides or present on both; the ASSERT also protects the
        // indexing below from a null pointer.
        ASSERT_EQ(a.*list == nullptr, b.*list == nullptr);
        if (!(a.*list))
            continue;
        // All 128 slots are compared, including the ARD_MISSING ones, so a value that moved to
        // another slot fails too.
        for (int i = 0; i < 128; ++i)
            EXPECT_FLOAT_EQ((a.*list)[i], (b.*list)[i]) << i;
    }
}

void expect_same_annotations(const GraphWindow &a, const GraphWindow &b)
{
    // Collects the used slots of both windows in slot order. The rebuilt window may use other slot
    // numbers, so pairs are formed by order and not by index.
    std::vector<const Annotation *> left, right;
    for (const Annotation &s : a.annot)
        if (s.kind != ARD_FREE)
            left.push_back(&s);
    for (const Annotation &s : b.annot)
        if (s.kind != ARD_FREE)
            right.push_back(&s);
    ASSERT_EQ(left.size(), right.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const Annotation &l = *left[i], &r = *right[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(l.kind, r.kind);
        EXPECT_EQ(l.color, r.color);
        EXPECT_EQ(l.width, r.width);
        EXPECT_STREQ(l.text ? l.text : "", r.text ? r.text : "");
        // Coordinates travel as text with two decimals, hence the tolerance. Frame positions are
        // stored as fractions, 0.1 for 10.00%, so 1e-4 is a hundredth of a percent. Test commands
        // need values that two decimals can hold.
        EXPECT_NEAR(l.x1, r.x1, 1e-4);
        EXPECT_NEAR(l.y1, r.y1, 1e-4);
        // The last digit of kind gives the type of annotation; the remainder is taken so that
        // kinds differing in the higher digits are treated alike.
        if (l.kind % 10 == ANNOT_SYMBOL) {
            EXPECT_EQ(l.marker, r.marker);
            EXPECT_EQ(l.size, r.size);
            // A mark has a single point, so the end coordinates below do not apply to it.
            continue;
        }
        EXPECT_NEAR(l.x2, r.x2, 1e-4);
        EXPECT_NEAR(l.y2, r.y2, 1e-4);
        if (l.kind % 10 == ANNOT_TEXT) {
            // The meaning of size depends on the type: the bold flag of a text, the size of a
            // mark, and the patch index of an extra axis.
            EXPECT_EQ(l.size, r.size) << "bold";
        } else if (l.kind % 10 == ANNOT_AXIS) {
            EXPECT_EQ(l.marker, r.marker) << "label side";
            // Each window is indexed with its own size, because the same axis may sit in a
            // different patch after the rebuild.
            const ExtraAxisPatch &p = a.patch[l.size], &q = b.patch[r.size];
            EXPECT_EQ(p.side, q.side);
            EXPECT_EQ(p.type, q.type);
            EXPECT_FLOAT_EQ(p.low, q.low);
            EXPECT_FLOAT_EQ(p.high, q.high);
            EXPECT_FLOAT_EQ(p.tick_origin, q.tick_origin);
            EXPECT_FLOAT_EQ(p.tick_step, q.tick_step);
            EXPECT_EQ(p.label_step, q.label_step);
            EXPECT_EQ(p.no_label, q.no_label);
            EXPECT_STREQ(p.format, q.format);
            EXPECT_STREQ(p.formula, q.formula);
            EXPECT_FLOAT_EQ(p.label_angle, q.label_angle);
            EXPECT_FLOAT_EQ(p.label_size, q.label_size);
            EXPECT_FLOAT_EQ(p.title_size, q.title_size);
            expect_same_free_labels(p.free, q.free);
        } else {
            EXPECT_EQ(l.style, r.style) << "line style";
        }
    }
}

// A snapshot of the parts of window 0 that the written lines set.
struct Snapshot {
    // Zeroed memory, so that fields take() does not copy are 0 or null and the destructor can walk
    // all the slots. This initializer runs before the constructor body calls take().
    GraphWindow *g = static_cast<GraphWindow *>(std::calloc(1, sizeof(GraphWindow)));
    Snapshot() { take(); }
    // Relies on take() having replaced the copied pointers by duplicates; a pointer still shared
    // with the window would be freed twice.
    ~Snapshot()
    {
        // The copy owns its lists and texts.
        for (Annotation &a : g->annot)
            std::free(a.text);
        for (ExtraAxisPatch &p : g->patch)
            clear_free_labels(&p.free);
        for (AxisSettings &a : g->axis)
            clear_free_labels(&a.free);
        std::free(g->polar.theta);
        std::free(g->polar.radius_list);
        std::free(g->polar.phi);
        std::free(g);
    }
    // A copied Snapshot would share g, and both destructors would free it.
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

private:
    static FreeLabels copy_labels(const FreeLabels &f)
    {
        FreeLabels c{};
        // An empty set gives a zeroed record, whatever the source pointers hold.
        if (f.count <= 0)
            return c;
        c.count = f.count;
        c.pos = static_cast<float *>(std::malloc(f.count * sizeof(float)));
        c.val = static_cast<float *>(std::malloc(f.count * sizeof(float)));
        c.text = static_cast<char **>(std::calloc(f.count, sizeof(char *)));
        for (int i = 0; i < f.count; ++i) {
            c.pos[i] = f.pos[i];
            c.val[i] = f.val[i];
            c.text[i] = f.text[i] ? ::strdup(f.text[i]) : nullptr;
        }
        return c;
    }
    // The list has no length of its own; the fixed 128 floats must match the size used in
    // polar_values().
    static float *copy_list(const float *l)
    {
        if (!l)
            return nullptr;
        float *c = static_cast<float *>(std::malloc(128 * sizeof(float)));
        std::memcpy(c, l, 128 * sizeof(float));
        return c;
    }
    void take()
    {
        const GraphWindow &s = GRAPH[0];
        // The block copy also takes over the window's list pointers, so the loop after it must
        // replace them. Otherwise the snapshot would point at lists that Ftr_cleardata() may
        // release before the comparison.
        std::memcpy(g->axis, s.axis, sizeof s.axis);
        for (int i = 0; i < 3; ++i)
            g->axis[i].free = copy_labels(s.axis[i].free);
        Ard_strlcpy(g->xunits, s.xunits);
        Ard_strlcpy(g->yunits, s.yunits);
        Ard_strlcpy(g->zunits, s.zunits);
        std::memcpy(g->axis_title_size, s.axis_title_size, sizeof s.axis_title_size);
        std::memcpy(g->label_size, s.label_size, sizeof s.label_size);
        g->xmin = s.xmin;
        g->xmax = s.xmax;
        g->ymin = s.ymin;
        g->ymax = s.ymax;
        g->DOMAINX1 = s.DOMAINX1;
        g->DOMAINX2 = s.DOMAINX2;
        g->polar = s.polar;
        // The same rule as for the axes: the three lists are duplicated after the plain copy of
        // the settings.
        g->polar.theta = copy_list(s.polar.theta);
        g->polar.radius_list = copy_list(s.polar.radius_list);
        g->polar.phi = copy_list(s.polar.phi);
        // Copies text pointers too; the loop below duplicates them and keeps null where a slot has
        // no text.
        std::memcpy(g->annot, s.annot, sizeof s.annot);
        for (Annotation &a : g->annot)
            a.text = a.text ? ::strdup(a.text) : nullptr;
        std::memcpy(g->patch, s.patch, sizeof s.patch);
        for (int i = 0; i < ARD_MAXPATCH; ++i)
            g->patch[i].free = copy_labels(s.patch[i].free);
    }
};

TEST_F(CommandWriterAxes, WrittenLinesRebuildTheWindow)
{
    // Kept apart because it is run twice: the written lines hold settings and no data, so the
    // curves must be read again before they are applied.
    const std::string read = "ReadFile \"" + file("d.txt") + "\" NColumns=3 XColumn=1\n";
    run(read +
        "XTitle Title='the \"x\" axis' Height=1.5\n"
        "YTitle Title=\"it's y\" Height=0.75\n"
        "XAxis Show=Yes Scale=Formula Formula=\"x*2\" NewMin=1 NewMax=3 Min=0.5 Max=6 Delta=0.5 "
        "Color=Red Thickness=2\n"
        "XLabel LabelStep=2 Reference=1 LabelHeight=1.25 CFormat=\"%.1f\" Angle=15 List 1 \"one\" 2 "
        "\"two words\"\n"
        "YAxis Show=No Scale=Logarithm Min=1 Max=1000 Color=Blue Label=No\n"
        "PolarAxis XCenter=2 YCenter=10 RadiusMax=3 Grid=Light\n"
        "RadialAxis DeltaTheta=30 DeltaRadius=0.5 Color=Green Label=Yes LabelStep=2 LabelHeight=1.5 "
        "LabelPosition=60 UpperView=Yes\n"
        "ThetaList 10 45 90\n"
        "AzimuthAxis DeltaPhi=20 Color=Magenta Label=No LabelStep=3 LabelHeight=0.5 Clockwise=Yes "
        "Origin=LeftSideRight\n"
        "PhiList 0 180\n"
        "PlotText XStart=25% YStart=50% Color=Red Style=Bold Height=1.5 Angle=30 Text=\"frame text\"\n"
        "PlotText XStart=2.5 YStart=100 Text='data \"quoted\"'\n"
        "PlotBox XStart=10% YStart=10% XEnd=20% YEnd=30% Color=Blue Style=Dash Thickness=2\n"
        "PlotLine XStart=1.5 YStart=2 XEnd=2.5 YEnd=300 Style=LongDash\n"
        "PlotMark XStart=40% YStart=60% Color=Green Style=Fdiamond Size=3\n"
        "PlotMark XStart=2 YStart=50 Style=Cross Size=2\n"
        "PlotArrow XStart=1 YStart=10 XEnd=3 YEnd=20 Color=Magenta Thickness=3\n"
        "PlotArrow XStart=70% YStart=70% XEnd=80% YEnd=90%\n"
        "PlotAxis Location=Right Min=0 Max=10 Delta=2 Color=Red Thickness=2 Title=\"right axis\" "
        "TitleHeight=1.5 LabelStep=2 Reference=0 LabelHeight=0.75 CFormat=\"%.1f\" Angle=10\n"
        "PlotAxis Location=Free XStart=10% YStart=90% XEnd=90% YEnd=90% Position=UpRight "
        "Scale=Formula Formula=\"x+1\" Min=0 Max=1 Delta=0.25 LabelStep=1 Reference=0 CFormat=\"%.2f\" "
        "List 0.5 \"half\"\n"
        "PlotAxis Location=Bottom Scale=Logarithm Min=1 Max=100 Label=No\n");
    // Guards the set-up. If the commands had not taken effect, two nearly empty windows would
    // compare equal and the test would prove nothing.
    ASSERT_EQ(g().axis[AXIS_X].type, AXIS_FORMULA);
    ASSERT_EQ(g().axis[AXIS_X].free.count, 2);
    ASSERT_TRUE(g().polar.drawn);
    // Has to be taken before the window is cleared below, as it is the sole record of the first
    // state.
    const Snapshot before;

    std::string written;
    write_axis_commands(written, 0);
    write_polar_commands(written, 0);
    write_annotation_commands(written, 0);
    // YAxis was given Label=No, which makes its label line a commented template; any other '#'
    // would be a setting lost on reading.
    EXPECT_EQ(commented_lines(written), std::vector<std::string>{"#YLabel"})
        << "every line but the label template of an axis without labels reads back\n" << written;

    // Removes the data and puts the settings back, so that whatever matches afterwards comes from
    // the written lines.
    Ftr_cleardata();
    Ftr_xplotsets2();
    const std::string trace = run(read + written);
    EXPECT_FALSE(has(trace, "UNKNOWN") || has(trace, "ERROR")) << trace;
    // The left side is the copy from before the clear; the right side is the live window as
    // rebuilt.
    const GraphWindow &a = *before.g, &b = g();
    expect_same_axis(a.axis[AXIS_X], b.axis[AXIS_X], "X");
    expect_same_axis(a.axis[AXIS_Y], b.axis[AXIS_Y], "Y");
    EXPECT_STREQ(a.xunits, b.xunits);
    EXPECT_STREQ(a.yunits, b.yunits);
    // X and Y alone: the window is flat, so no Z lines were written that could restore its sizes.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(a.axis_title_size[i], b.axis_title_size[i]);
        EXPECT_FLOAT_EQ(a.label_size[i], b.label_size[i]);
    }
    EXPECT_FLOAT_EQ(a.xmin, b.xmin);
    EXPECT_FLOAT_EQ(a.xmax, b.xmax);
    EXPECT_FLOAT_EQ(a.ymin, b.ymin);
    EXPECT_FLOAT_EQ(a.ymax, b.ymax);
    // These hold NewMin=1 and NewMax=3 of the formula axis.
    EXPECT_FLOAT_EQ(a.DOMAINX1, b.DOMAINX1);
    EXPECT_FLOAT_EQ(a.DOMAINX2, b.DOMAINX2);
    expect_same_polar(a.polar, b.polar);
    expect_same_annotations(a, b);

    // Written again, the rebuilt window gives the same lines.
    std::string again;
    write_axis_commands(again, 0);
    write_polar_commands(again, 0);
    write_annotation_commands(again, 0);
    // A second safeguard: a value that is written but not compared above would show here as a
    // changed line.
    EXPECT_EQ(again, written);
}

// ---- Legend ----------------------------------------------------------------------

TEST_F(CommandWriterAxes, LegendAsPlainAnnotations)
{
    // The writer centres the legend texts on their rows by measured height, so this test needs the
    // fonts of a display.
    ARDENO_NEED_DISPLAY(name, 24);
    ardeno_test::open_engine_display(name);
    with_curves();
    ASSERT_EQ(get_plotwin_no(0), 2);
    GraphWindow &w = g();
    w.legend_shown = 1;
    // Positions are fractions of the frame. Rows start one spacing below legend_y: 0.05 + 0.05
    // gives 10%, the next row 15%. Samples run from 10% to 20%, as legend_x and legend_len are
    // both 0.1.
    w.legend_x = 0.1f;
    w.legend_y = 0.05f;
    w.legend_len = 0.1f;
    w.legend_spacing = 0.05f;
    // Curve 0 is line without marks and curve 1 marks without line, so one run covers both kinds
    // of sample. The marks are expected at the start, middle and end: 10, 15 and 20%.
    w.line_off[0] = 0;
    w.marker_on[0] = 0;
    w.color[0] = 1;
    w.line_style[0] = 4;
    w.line_width[0] = 2;
    w.line_off[1] = 1;
    w.marker_on[1] = 1;
    w.color[1] = 0;
    w.marker_type[1] = 5;
    w.marker_size[1] = 3;
    // A height of 0 is written as Height=1.00; the second entry has 2 and is bold.
    gra_text_legend(0, 0, 0, 0, 3, 0, "first");
    gra_text_legend(0, 1, 0, 2, 1, 1, "second");

    LocalWindow *saved = gra_win_info;
    // A copy is changed, not the shared record. The global pointer must be put back before this
    // local goes out of scope.
    LocalWindow target = local_win;
    // The frame is 440 - 40 = 400 pixels high, the number that turns text heights into percent
    // below.
    target.top = 40;
    target.bottom = 440;
    gra_win_info = &target;
    std::string out;
    write_legend_commands(out, 0);
    gra_win_info = saved;

    int width = 0, h1 = 0, h2 = 0;
    // Measures with the font and factor the entry asks for: plain at 1.0 here, bold at 2.0 next.
    // The width is not used.
    my_XTextExtents(0, "first", &width, &h1, 1.0);
    my_XTextExtents(1, "second", &width, &h2, 2.0);
    // Closed before the assertion, so a failure there does not leave the display open.
    ardeno_test::close_engine_display();
    // A height of 0 would make the expected shift vanish, and the centring would go untested.
    ASSERT_GT(h1, 0);
    char expected[1024];
    // Texts sit half their height above the row. With a height of 16 pixels, 50 * 16 / 400 is 2,
    // so the first text would start at 8.00%.
    std::snprintf(expected, sizeof expected,
                  "\n#   ********  Legend drawing ********  \n"
                  "PlotLine     XStart=10.00%% YStart=10.00%%  XEnd=20.00%% YEnd=10.00%%  Color=Blue  "
                  "Style=Dash  Thickness=2\n"
                  "PlotText     XStart=21.50%% YStart=%.2f%%   Color=Black Style=Plain  Height=1.00 "
                  "Angle=0.00  Text=\"first\"\n"
                  "PlotMark     XStart=10.00%% YStart=15.00%%   Color=Red   Style=Square  Size=3\n"
                  "PlotMark     XStart=15.00%% YStart=15.00%%   Color=Red   Style=Square  Size=3\n"
                  "PlotMark     XStart=20.00%% YStart=15.00%%   Color=Red   Style=Square  Size=3\n"
                  "PlotText     XStart=21.50%% YStart=%.2f%%   Color=Blue Style=Bold  Height=2.00 "
                  "Angle=0.00  Text=\"second\"\n"
                  "#   ********  Legend drawing end ********  \n\n",
                  10.0 - 50.0 * h1 / 400.0, 15.0 - 50.0 * h2 / 400.0);
    EXPECT_EQ(out, expected);
}

TEST_F(CommandWriterAxes, LegendRowsSkipMaskedCurves)
{
    with_curves();
    GraphWindow &w = g();
    w.legend_shown = 1;
    w.legend_x = 0;
    w.legend_y = 0;
    w.legend_len = 0.1f;
    w.legend_spacing = 0.1f;
    w.line_off[0] = w.line_off[1] = 0;
    w.marker_on[0] = w.marker_on[1] = 0;
    // Curve 0 is masked out of the legend by two of its entries; curve 1
    // takes the first row.
    gra_text_legend(0, 0, 0, 0, 3, 0, "hidden");
    gra_text_legend(0, 0, 0, 0, 3, 0, "hidden too");
    // Must run before the entry of curve 1 is added: it sets the style of all legend entries
    // present, and those are the two of curve 0.
    for (Annotation &a : w.annot)
        if (a.kind == ANNOT_LEGEND)
            a.style = 1;
    gra_text_legend(0, 1, 0, 0, 3, 0, "shown");
    std::string out;
    write_legend_commands(out, 0);
    // One search covers both entries, since each of their texts contains this word.
    EXPECT_FALSE(has(out, "hidden")) << out;
    // The first row is at 0 + 0.1, so 10%. A masked curve that still used up a row would push this
    // line to 20%.
    EXPECT_TRUE(has(out, "PlotLine     XStart=0.00% YStart=10.00%  XEnd=10.00% YEnd=10.00%")) << out;
    // The position of the text is left out of the check, as it depends on a measured font height.
    EXPECT_TRUE(has(out, "Text=\"shown\"\n")) << out;

    // Legend off, or an annotation-only window: nothing.
    w.legend_shown = 0;
    // The writer appends, so the old lines must go before the empty result can be checked.
    out.clear();
    write_legend_commands(out, 0);
    EXPECT_EQ(out, "");
}

}  // namespace
