// The axis and polar-axis commands: what they store in the current window
// and what they trace.
#include "command_fixture.h"

#include "command/options.h"

#include <string>

namespace {

// Runs axis, title and polar command lines and compares the fields they leave in the current
// window, reached through GRWIN, with the expected values. Several tests send more than one batch
// of lines to the same window, so the order of the run() calls matters: later checks show what a
// new line replaces, resets or leaves alone. In many fields -1 or ARD_MISSING marks a value that
// the line did not give.
class AxisCommands : public CommandTest {
protected:
    GraphWindow &g() { return *GRWIN; }
    AxisSettings &x() { return GRWIN->axis[AXIS_X]; }
};

TEST_F(AxisCommands, LogarithmicAxisLine)
{
    const std::string out = run("Verbose\nXAxis Scale=Logarithm Min=1 Max=1000\n");
    EXPECT_EQ(x().type, AXIS_LOG);
    EXPECT_STREQ(x().format, "");
    EXPECT_EQ(x().label_step, -1);
    EXPECT_EQ(x().tick_origin, -1);
    EXPECT_EQ(x().tick_step, -1);
    EXPECT_EQ(g().xmin, 1);
    EXPECT_EQ(g().xmax, 1000);
    EXPECT_EQ(x().line_factor, 1);
    EXPECT_EQ(x().color, 3);
    EXPECT_EQ(x().no_label, 0);
    EXPECT_EQ(x().hidden, 0);
    const size_t a = out.find("\nXLogarithm: TRUE\n");
    const size_t b = out.find("\nXLimits: 1 : 1000 (-1) linefactor 1 Color 3\n");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(b, std::string::npos) << out;
    // The scale must be traced before the limits, so the positions are compared and not just the
    // presence of both texts.
    EXPECT_LT(a, b);
    EXPECT_EQ(out.find("UNKNOWN"), std::string::npos) << out;
}

TEST_F(AxisCommands, AxisLinesKeepTypeAndResetLimits)
{
    run("XLogarithm\nXAxis Scale=Linear Show=No Label=No Color=Red\nYLimits 0 10\n");
    EXPECT_EQ(x().type, AXIS_LOG) << "LINEAR changes no type";
    // An axis line with neither Min= nor Max= leaves both limits at -1, even though its other
    // options are stored.
    EXPECT_EQ(g().xmin, -1);
    EXPECT_EQ(g().xmax, -1);
    EXPECT_EQ(x().hidden, 1);
    EXPECT_EQ(x().no_label, 1);
    EXPECT_EQ(x().color, 0);
    EXPECT_EQ(g().ymin, 0);
    EXPECT_EQ(g().ymax, 10);
    EXPECT_EQ(YLIMIT, 1);
    run("XTimeScale\nYDegreeScale\nNoXLabel\nNoXLabel\nNoYLabel\n");
    // XTimeScale does store its type, unlike Scale=Linear above.
    EXPECT_EQ(x().type, AXIS_TIME);
    EXPECT_EQ(g().axis[AXIS_Y].type, AXIS_DEGREES);
    EXPECT_EQ(x().no_label, 0) << "two NoXLabel lines restore the flag";
    EXPECT_EQ(g().axis[AXIS_Y].no_label, 1);
}

TEST_F(AxisCommands, FormulaLines)
{
    // d1 and d2 are the expected domain of the row's own axis, xs and ys the two sampling values.
    // A domain that is not given differs by axis: ARD_MISSING for X but -1 for Y. A sampling of 20
    // ends up as 1 in both the keyword and the positional row, while 3 and 0.5 are kept.
    struct Case {
        const char *line;
        int axis;
        const char *formula;
        float d1, d2, xs, ys;
    } cases[] = {
        {"XFormula Formula=\"sqrt(x)\"", AXIS_X, "sqrt(x)", ARD_MISSING, ARD_MISSING, 1, 1},
        {"YFormula Formula=\"sqrt(x)\"", AXIS_Y, "sqrt(x)", -1, -1, 1, 1},
        {"XUserFormula \"1/x\" 2 50 3 20", AXIS_X, "1/x", 2, 50, 3, 1},
        {"XFormula Formula=\"x\" Xsampling=20 Ysampling=0.5", AXIS_X, "x", ARD_MISSING, ARD_MISSING, 1, 0.5},
        // The scale word is passed over: the formula is the quoted text
        // after the word formula that a quote follows.
        {"XAxis Scale=Formula Formula=\"sqrt(x)\" NewMin=2 NewMax=50 Min=0 Max=100", AXIS_X, "sqrt(x)", 2, 50, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the domain and sampling of the row before, which could otherwise pass for values
        // set by this row.
        Ftr_cleardata();
        run(std::string(c.line) + "\n");
        const AxisSettings &a = g().axis[c.axis];
        EXPECT_EQ(a.type, AXIS_FORMULA);
        EXPECT_STREQ(a.formula, c.formula);
        EXPECT_EQ(a.label_step, -1);
        EXPECT_EQ(a.tick_step, -1);
        const float d1 = c.axis == AXIS_Y ? g().DOMAINY1 : g().DOMAINX1;
        const float d2 = c.axis == AXIS_Y ? g().DOMAINY2 : g().DOMAINX2;
        EXPECT_EQ(d1, c.d1);
        EXPECT_EQ(d2, c.d2);
        EXPECT_EQ(g().DOMAINXS, c.xs);
        EXPECT_EQ(g().DOMAINYS, c.ys);
    }
    // Min= and Max= read their own values, not those of NewMin= and NewMax=.
    EXPECT_EQ(g().xmin, 0);
    // These limits come from the last row of the table, which is still in the window after the
    // loop, so a row added behind it would change what is checked here.
    EXPECT_EQ(g().xmax, 100);
    // The Z formula leaves the X domain alone; a long formula is cut.
    Ftr_cleardata();
    run("XFormula Formula=\"x\" NewMin=1 NewMax=2\nZFormula Formula=\"" + std::string(100, 'x') + "\" NewMin=5\n");
    EXPECT_EQ(g().DOMAINX1, 1);
    EXPECT_EQ(g().DOMAINX2, 2);
    // Of the 100 characters given, the first 64 are kept.
    EXPECT_EQ(std::string(g().axis[AXIS_Z].formula), std::string(64, 'x'));
}

TEST_F(AxisCommands, LabelLinesAndFreeLabels)
{
    run("XAxis Min=0 Max=10 Delta=2\n"
        "XLabel LabelStep=2 Reference=1 LabelHeight=1.5 Angle=30 CFormat=\"%.1f\" List= 0.5 \"low\" 1.5 \"high\"\n");
    EXPECT_STREQ(x().format, "%.1f");
    // This has to be an ASSERT, since the checks below index arrays that a line without a list
    // leaves null.
    ASSERT_EQ(x().free.count, 2);
    EXPECT_EQ(x().free.pos[0], 0.5f);
    EXPECT_STREQ(x().free.text[0], "low");
    EXPECT_EQ(x().free.pos[1], 1.5f);
    EXPECT_STREQ(x().free.text[1], "high");
    EXPECT_EQ(x().label_step, 2);
    EXPECT_EQ(x().tick_step, 2);
    EXPECT_EQ(x().tick_origin, 1);
    EXPECT_EQ(g().label_size[AXIS_X], 1.5f);
    EXPECT_EQ(x().label_angle, 30);
    run("XLabel LabelStep=1 List= 1 \"a\" 2 \"b\"\nXLabel LabelStep=2\n");
    // A label line without List= drops the labels of the line before it; they do not carry over.
    EXPECT_EQ(x().free.count, 0);
    EXPECT_EQ(x().free.pos, nullptr);
    run("XLabel LabelStep=0\n");
    // A label step of 0 switches the labels off.
    EXPECT_EQ(x().no_label, 1);
    // Positional form: label step, tick step, reference, height, format.
    run("YLabel 3 0.5 0 2 %g\n");
    const AxisSettings &y = g().axis[AXIS_Y];
    EXPECT_EQ(y.label_step, 3);
    EXPECT_EQ(y.tick_step, 0.5f);
    EXPECT_EQ(y.tick_origin, 0);
    EXPECT_STREQ(y.format, "%g");
}

TEST_F(AxisCommands, TitlesAndRefusals)
{
    std::string out = run("XTitle\n");
    EXPECT_NE(out.find("\nERROR: XTitle \n"), std::string::npos) << out;
    run("YTitle \"Volts\" 1.5\nZTitle \"Depth\" Height=2\n");
    EXPECT_STREQ(g().yunits, "Volts");
    EXPECT_EQ(g().axis_title_size[AXIS_Y], 1.5f);
    EXPECT_STREQ(g().zunits, "Depth");
    EXPECT_EQ(g().axis_title_size[AXIS_Z], 2);
    run("XTitle \"Time\"\n");
    // A title line without a height stores -1 as the size, where the Y title above took its 1.5.
    EXPECT_EQ(g().axis_title_size[AXIS_X], -1) << "no height in the positional form";
    // A limit that is no finite number is refused and leaves the limits.
    out = run("XLimits 0 10\nXLimits Min=1e400 Max=5\n");
    EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
    // Max=5 is a good number, yet it is not stored either: the line is refused as a whole and 0 to
    // 10 stays.
    EXPECT_EQ(g().xmin, 0);
    EXPECT_EQ(g().xmax, 10);
}

TEST_F(AxisCommands, PolarAxes)
{
    std::string out = run("Verbose\nPolarAxis XCENTER=1\n");
    // The reference is bound once and read after each run() below, so those lines must not switch
    // to another window.
    const PolarSettings &p = g().polar;
    EXPECT_NE(out.find("\nPolar Axis: 1 0 : 0 grid:0 formula dependency:0 \n"), std::string::npos) << out;
    EXPECT_EQ(p.drawn, 1);
    EXPECT_EQ(p.center_x, 1);
    EXPECT_EQ(p.center_y, 0);
    EXPECT_EQ(p.radius, 0);
    run("PolarAxis XCenter=0 RadiusMax=2 LightGrid Depend=AxisFormula\n");
    EXPECT_EQ(p.grid, 1);
    EXPECT_EQ(p.follow_axes, 1);
    run("PolarAxis XCenter=0 RadiusMax=2 Grid=Light\n");
    EXPECT_EQ(p.grid, 1) << "the writer's form of the light grid";
    run("PolarAxis 1 2 3\n");
    EXPECT_EQ(p.center_x, 1);
    EXPECT_EQ(p.center_y, 2);
    EXPECT_EQ(p.radius, 3);
    // The positional form names no grid and sets it back to 0, although the line before had turned
    // it on.
    EXPECT_EQ(p.grid, 0);

    run("RadialAxis 30 0.5 0 2 1.5 1\n");
    // The six numbers go in order to delta_theta, delta_radius, no_label_r, step_r, height_r and
    // upper_view.
    EXPECT_EQ(p.delta_theta, 30);
    EXPECT_EQ(p.delta_radius, 0.5f);
    EXPECT_EQ(p.no_label_r, 0);
    EXPECT_EQ(p.step_r, 2);
    EXPECT_EQ(p.height_r, 1.5f);
    EXPECT_EQ(p.upper_view, 1);
    EXPECT_EQ(p.label_pos, 0);
    run("RadialAxis Label=No DeltaTheta=15 LabelPosition=60 Blue\n");
    EXPECT_EQ(p.label_pos, 60);
    EXPECT_EQ(p.no_label_r, 1);
    EXPECT_EQ(p.color_r, 1);

    run("RadialAxis LabelPosition=60\nAzimuthAxis DeltaPhi=30 CLOCKWISE=Yes ORIGIN=LeftSideRight\n");
    // The two words CLOCKWISE=Yes and ORIGIN=LeftSideRight are stored together in one number, here
    // 11; the positional line below brings it back to 0.
    EXPECT_EQ(p.orientation, 11);
    EXPECT_EQ(p.delta_phi, 30);
    EXPECT_EQ(p.label_pos, 60) << "the keyword form keeps the label position";
    run("AzimuthAxis 45 0 1 1 0 0\n");
    EXPECT_EQ(p.orientation, 0);
    EXPECT_EQ(p.label_pos, 0);
}

TEST_F(AxisCommands, PolarLists)
{
    std::string many;
    for (int i = 1; i <= 200; ++i)
        many += " " + std::to_string(i);
    run("ThetaList" + many + "\nRadiusList 0.5 abc 1\nPhiList\n");
    const PolarSettings &p = g().polar;
    ASSERT_NE(p.theta, nullptr);
    EXPECT_EQ(p.theta[0], 1);
    // The numbers fill the list from the front, so entry 127 holds 128; the line gives 200 of
    // them, more than the 128 entries read in this test.
    EXPECT_EQ(p.theta[127], 128);
    ASSERT_NE(p.radius_list, nullptr);
    EXPECT_EQ(p.radius_list[0], 0.5f);
    // A word that is no number keeps its place as ARD_MISSING, so the 1 after it lands in entry 2
    // and not in entry 1.
    EXPECT_EQ(p.radius_list[1], ARD_MISSING);
    EXPECT_EQ(p.radius_list[2], 1);
    EXPECT_EQ(p.radius_list[3], ARD_MISSING);
    // An empty PhiList still leaves an array, with ARD_MISSING in the 128 entries checked.
    ASSERT_NE(p.phi, nullptr);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(p.phi[i], ARD_MISSING);
    run("ThetaList 10\n");
    EXPECT_EQ(p.theta[0], 10);
    // Entry 1 held 2 from the long list; a shorter list must not leave old values behind its end.
    EXPECT_EQ(p.theta[1], ARD_MISSING);
}

}  // namespace
