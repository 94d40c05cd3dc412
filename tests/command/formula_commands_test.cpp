// Formula, Rescale and Extract in command files.
#include "command_fixture.h"

#include "analysis/curve_formula.h"
#include "draw/default_limits.h"
#include "base/globals.h"
#include "command/dispatch.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FormulaCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        YLIMIT = 0;
        LASTCOL = -1;
    }
    void TearDown() override
    {
        YLIMIT = 0;
        CommandTest::TearDown();
    }
    // One command line through the dispatcher on the window as it stands.
    static std::string line(const std::string &text)
    {
        std::string l = text;
        testing::internal::CaptureStdout();
        Ftr_get_scan_line(l);
        return testing::internal::GetCapturedStdout();
    }
    static void curve(int slot, std::vector<float> x, std::vector<float> y)
    {
        fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
    }
};

TEST_F(FormulaCommandTest, FormulaOverARangeAndItsMessages)
{
    std::string out = run("Verbose\nFormula Min=0 Max=360 Npoints=200 Formula=\"y=x\"\n");
    EXPECT_TRUE(has(out, "\nFormula: 0 360 : 200 ::y=x\n")) << out;
    ASSERT_EQ(curves(), 1);
    const CurveData &d = GRAPH[0].curves[0];
    ASSERT_EQ(d.held, 200);
    EXPECT_EQ(d.X[0], 0.0f);
    EXPECT_FLOAT_EQ(d.X[1], 360.0f / 199);
    EXPECT_EQ(d.X[199], 360.0f);
    EXPECT_EQ(d.Y[199], 360.0f);
    // Rescale followed.
    EXPECT_EQ(GRAPH[0].xmin, 0.0f);
    EXPECT_EQ(GRAPH[0].xmax, 360.0f);

    for (const char *bad : {"Formula\n", "Formula Min=0 Max=1 Npoints=1e400 Formula=\"y=x\"\n",
                            "Formula Min=-inf Max=1 Npoints=3 Formula=\"y=x\"\n", "Formula 0 nan 3 y=x\n"}) {
        out = run(std::string("Verbose\n") + bad);
        EXPECT_TRUE(has(out, "\nERROR: FORMULA \n")) << bad << out;
        EXPECT_EQ(curves(), 0) << bad;
    }
    out = run("Verbose\nFormula Formula=\"y=sin(x)\"\n");
    EXPECT_TRUE(has(out, "Formula ERROR : \"y=sin(x)\" is computed over an X domain: give Min= and Max= "
                         "(different) and Npoints= (2 or more)\n"))
        << out;
    out = run("Verbose\nFormula Formula=\"y=(x))+2\" Min=0 Max=1 Npoints=3\n");
    EXPECT_TRUE(has(out, "Formula ERROR : Formula error (3): \")\" without its \"(\" at character 6 of "
                         "\"y=(x))+2\"\n"))
        << out;
    EXPECT_EQ(curves(), 0);

    // Positional form and the cap on the number of points.
    out = run("Formula 0 1 200000 y=x*2\nFormula y2=y1+1\n");
    ASSERT_EQ(curves(), 2);
    EXPECT_EQ(GRAPH[0].curves[0].held, 100);
    EXPECT_EQ(GRAPH[0].curves[1].Y[99], 3.0f);

    // Y limits given by a command: no rescale, a warning.
    YLIMIT = 1;
    VERBOSE = 1;
    xplot_limit(0, -7, 7, -7, 7);
    out = line("Formula Min=0 Max=1 Npoints=5 Formula=\"y=x\"");
    VERBOSE = 0;
    EXPECT_EQ(GRAPH[0].xmin, -7.0f);
    EXPECT_TRUE(has(out, "\nFormula: Result may be out of bounds\n")) << out;
}

// A formula that makes no curve says why without Verbose too.
TEST_F(FormulaCommandTest, AFormulaThatMakesNoCurveSaysSoWithoutVerbose)
{
    const std::string too_long = "y=" + std::string(4100, '1');
    const struct {
        std::string line, said;
    } cases[] = {
        // Without an X domain the command says what to give, not the
        // dialog's words about its fields.
        {"Formula Formula=\"y=sin(x)\"\n",
         "Formula ERROR : \"y=sin(x)\" is computed over an X domain: give Min= and Max= (different) and Npoints= "
         "(2 or more)\n"},
        {"Formula Formula=\"y=2*pi\" Min=1 Max=1 Npoints=5\n",
         "Formula ERROR : \"y=2*pi\" names no x and no curve to take its points from: give Min=, Max= and "
         "Npoints= (2 or more), or name an existing curve (y1=...)\n"},
        {"Formula y=3\n",
         "Formula ERROR : \"y=3\" names no x and no curve to take its points from: give Min=, Max= and "
         "Npoints= (2 or more), or name an existing curve (y1=...)\n"},
        {"Formula Formula=\"y=(x))+2\" Min=0 Max=1 Npoints=3\n",
         "Formula ERROR : Formula error (3): \")\" without its \"(\" at character 6 of \"y=(x))+2\"\n"},
        {"Formula Min=0 Max=1 Npoints=3 Formula=\"" + too_long + "\"\n",
         "Formula ERROR : formula longer than 4095 characters\n"},
        // What is wrong and where, in one line.
        {"Formula Formula=\"y=sin(x+\" Min=0 Max=6.28 Npoints=50\n",
         "Formula ERROR : Formula error (1): an operand is missing after \"+\" at the end of \"y=sin(x+\"\n"},
        {"Formula Formula=\"y = 2 * (x\" Min=0 Max=6.28 Npoints=50\n",
         "Formula ERROR : Formula error (3): the \"(\" at character 5 of \"y=2*(x\" is not closed\n"},
        {"Formula Formula=\"y=x*fo\" Min=0 Max=6.28 Npoints=50\n",
         "Formula ERROR : Formula error (1): \"fo\" is neither a name nor a number at character 5 of \"y=x*fo\"\n"},
        {"Formula Formula=\"y=2 sin(x)\" Min=0 Max=6.28 Npoints=50\n",
         "Formula ERROR : Formula error (2): an operator is missing before \"sin\" at character 4 of \"y=2sin(x)\"\n"},
        {"Formula Formula=\"y=x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+\" Min=0 Max=1 Npoints=3\n",
         "Formula ERROR : Formula error (1): an operand is missing after \"+\" at the end of "
         "\"...+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+\"\n"},
        // The formula of a line with number options is read after Formula=.
        {"Formula \"y=sin(x)\" Min=0 Max=6.28 Npoints=50\n",
         "Formula ERROR : no Formula=: on a line with Min=, Max= or Npoints= the formula is read after Formula= "
         "(Formula=\"y=sin(x)\")\n"},
        {"Formula Min=0 Max=1 Npoints=3\n", "Formula ERROR : no formula on the line\n"},
    };
    for (const auto &c : cases) {
        const std::string out = run(c.line);
        EXPECT_TRUE(has(out, c.said)) << c.line.substr(0, 60) << out.substr(0, 200);
        EXPECT_EQ(curves(), 0) << c.line.substr(0, 60);
    }
}

// A value the evaluator cannot compute (a pole, the root of a negative
// number, an argument out of a function's range) keeps the language's
// fixed value, and the command says in one line what happened and the
// value used in its place, Verbose or not, however many points meet it; a
// formula that meets none says nothing.
TEST_F(FormulaCommandTest, ADomainErrorIsSaidAndTheValueKept)
{
    const struct {
        std::string lines;   // after a curve 1 of X 0..4, Y = X + 2
        std::string said;    // the line after "Formula WARNING : "; "" : no warning
        std::string extract; // the points of the formula's curve; "": not compared
    } cases[] = {
        {"Formula Formula=\"y=1/(x-1)\" Min=0 Max=2 Npoints=5\n",
         "\"y=1/(x-1)\": a division by zero; 0 is used in its place", "0 -1\n0.5 -2\n1 0\n1.5 2\n2 1\n"},
        {"Formula \"y2=1/(y1-4)\"\n", "\"y2=1/(y1-4)\": a division by zero; 0 is used in its place",
         "0 -0.5\n1 -1\n2 0\n3 1\n4 0.5\n"},
        {"Formula Formula=\"y=x%(x-1)\" Min=0 Max=2 Npoints=3\n",
         "\"y=x%(x-1)\": a division by zero; 0 is used in its place", "0 0\n1 0\n2 0\n"},
        {"Verbose\nFormula Formula=\"y=sqrt(x-3)\" Min=0 Max=4 Npoints=5\n",
         "\"y=sqrt(x-3)\": sqrt of a negative number; 0 is used in its place", "0 0\n1 0\n2 0\n3 0\n4 1\n"},
        {"Formula Formula=\"y=sqrt(-1-x*x)+5\" Min=0 Max=1 Npoints=2\n",
         "\"y=sqrt(-1-x*x)+5\": sqrt of a negative number; 0 is used in its place", "0 5\n1 5\n"},
        {"Formula Formula=\"y=log(-1-x*x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=log(-1-x*x)\": log of zero or of a negative number; 0 is used in its place", "0 0\n1 0\n"},
        {"Formula Formula=\"y=log10(x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=log10(x)\": log10 of zero or of a negative number; 0 is used in its place", "0 0\n1 0\n"},
        {"Formula Formula=\"y=asin(2+x*x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=asin(2+x*x)\": asin of a number outside -1..1; 1.5708 is used in its place (-1.5708 below -1)",
         "0 1.5708\n1 1.5708\n"},
        {"Formula Formula=\"y=acos(x-3)\" Min=0 Max=1 Npoints=2\n",
         "\"y=acos(x-3)\": acos of a number not strictly between -1 and 1; 0 is used in its place (-3.14159 "
         "for -1 and below)",
         "0 -3.14159\n1 -3.14159\n"},
        {"Formula Formula=\"y=acosh(x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=acosh(x)\": acosh of a number not above 1; 0 is used in its place", "0 0\n1 0\n"},
        {"Formula Formula=\"y=cotan(x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=cotan(x)\": cotan where the tangent is 0; 0 is used in its place", "0 0\n1 0.642093\n"},
        // A negative number to a fractional power is no number: said, and
        // kept as it is (an extraction leaves such points out).
        {"Formula Formula=\"y=(-1-x)**0.5\" Min=0 Max=1 Npoints=2\n",
         "\"y=(-1-x)**0.5\": a result that is not a number (a negative number to a fractional power); NaN is "
         "kept in its place",
         ""},
        // One line for any number of points.
        {"Formula Formula=\"y=sqrt(-1-x*x)\" Min=0 Max=1 Npoints=100000\n",
         "\"y=sqrt(-1-x*x)\": sqrt of a negative number; 0 is used in its place", ""},
        // Met while folding the constants, and in a constant formula.
        {"Formula Formula=\"y=x+1/0\" Min=0 Max=1 Npoints=2\n",
         "\"y=x+1/0\": a division by zero; 0 is used in its place", "0 0\n1 1\n"},
        {"Formula Formula=\"y=log(0)\" Min=0 Max=1 Npoints=2\n",
         "\"y=log(0)\": log of zero or of a negative number; 0 is used in its place", "0 0\n1 0\n"},
        // Beyond the float range: stored as 0, and said; below the smallest
        // normal float: 0, unsaid.
        {"Formula Formula=\"y=exp(100)*x\" Min=0 Max=1 Npoints=5\n",
         "\"y=exp(100)*x\": a result beyond the float range; 0 is used in its place",
         "0 0\n0.25 0\n0.5 0\n0.75 0\n1 0\n"},
        {"Formula Formula=\"y=10**(x*20)\" Min=0 Max=2 Npoints=3\n",
         "\"y=10**(x*20)\": a result beyond the float range; 0 is used in its place", "0 1\n1 1e+20\n2 0\n"},
        {"Formula \"y2=y1*1e38\"\n", "\"y2=y1*1e38\": a result beyond the float range; 0 is used in its place",
         "0 2e+38\n1 3e+38\n2 0\n3 0\n4 0\n"},
        {"Formula Formula=\"y=exp(800+x)\" Min=0 Max=1 Npoints=2\n",
         "\"y=exp(800+x)\": exp of a number of size 710 or more; 0 is used in its place (e to the power 709 "
         "is beyond the float range)",
         "0 0\n1 0\n"},
        {"Formula Formula=\"y=exp(-100)*x\" Min=0 Max=1 Npoints=2\n", "", "0 0\n1 0\n"},
        {"Formula Formula=\"y=1/(x+1)\" Min=0 Max=1 Npoints=2\n", "", "0 1\n1 0.5\n"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string extract = file("f" + std::to_string(n++) + "x");
        const std::string out =
            run("Formula Formula=\"y=x+2\" Min=0 Max=4 Npoints=5\n" + c.lines + "Extract \"" + extract + "\"\n");
        if (c.said.empty()) {
            EXPECT_FALSE(has(out, "WARNING")) << out;
        } else {
            // One line of its own, once.
            EXPECT_TRUE(has(out, "Formula WARNING : " + c.said + "\n")) << out;
            EXPECT_TRUE(out.starts_with("Formula WARNING") || has(out, "\nFormula WARNING")) << out;
            EXPECT_EQ(out.find("WARNING"), out.rfind("WARNING")) << out;
        }
        ASSERT_EQ(curves(), 2) << out;
        // The formula's curve, beside curve 1 (one table when they share
        // their abscissae, else one block per curve).
        if (c.extract.empty()) continue;
        const std::string table = slurp(extract + ".data");
        std::string second;
        if (!has(table, "CURVE NUMBER")) {
            std::istringstream rows(table);
            for (std::string row; std::getline(rows, row);) {
                std::istringstream f(row);
                std::string x, y1, y2;
                if (f >> x >> y1 >> y2)
                    second += x + " " + y2 + "\n";
            }
        } else {
            const size_t at = table.find("CURVE NUMBER: 1 ");
            ASSERT_NE(at, std::string::npos) << table;
            std::istringstream block(table.substr(table.find('\n', at) + 1));
            for (std::string row; std::getline(block, row) && row != "NewCurve";)
                second += row + "\n";
        }
        EXPECT_EQ(second, c.extract) << table;
    }
}

// A formula curve whose values are all equal is drawn as the same values
// read from a file are: on the frame's widened range, with its labels and
// at the same height.
TEST_F(FormulaCommandTest, AFlatFormulaCurveIsDrawnAsFlatReadData)
{
    write("zeros.txt", "0 0\n0.25 0\n0.5 0\n0.75 0\n1 0\n");
    // The rows of red ink (the first curve's colour), top and bottom.
    auto drawn = [&](const std::string &lines, const std::string &name) {
        run(lines + "SendToEPSFile File=\"" + file(name + ".eps") + "\"\n");
        const auto img = ardeno_test::gs_render(file(name + ".eps"), 72, true);
        int top = -1, bottom = -1;
        long red = 0;
        if (img)
            for (int y = 0; y < img->height; ++y)
                for (int x = 0; x < img->width; ++x) {
                    const uint8_t *p = img->at(x, y);
                    if (p[0] > 180 && p[1] < 90 && p[2] < 90) {
                        ++red;
                        top = top < 0 ? y : top;
                        bottom = y;
                    }
                }
        return std::tuple{red, top, bottom, ardeno_test::gs_shown_text(file(name + ".eps")).shown};
    };
    const auto [read_red, read_top, read_bottom, read_labels] = drawn("ReadFile \"" + file("zeros.txt") + "\"\n", "read");
    ASSERT_GT(read_red, 50);
    ASSERT_LE(read_bottom - read_top, 3);
    ASSERT_NE(std::find(read_labels.begin(), read_labels.end(), "0.50"), read_labels.end());
    for (const std::string formula : {"y=0*x", "y=exp(100)*x"}) {
        SCOPED_TRACE(formula);
        const auto [red, top, bottom, labels] =
            drawn("Formula Formula=\"" + formula + "\" Min=0 Max=1 Npoints=5\n", "formula");
        EXPECT_GT(red, 50);
        EXPECT_LE(bottom - top, 3);
        EXPECT_EQ((top + bottom) / 2, (read_top + read_bottom) / 2);
        EXPECT_EQ(labels, read_labels);
    }
    // A curve a formula makes flat, in place: drawn inside the frame too.
    write("line.txt", "0 1\n1 2\n");
    const auto [red, top, bottom, labels] =
        drawn("ReadFile \"" + file("line.txt") + "\"\nFormula \"y1=0*y1\"\n", "replaced");
    EXPECT_GT(red, 50);
    EXPECT_LE(bottom - top, 3);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0.00"), labels.end());
}

TEST_F(FormulaCommandTest, RescaleWidensEqualRangesAndSkipsBreaks)
{
    struct Case {
        std::vector<float> x;
        float lo, hi;
    } cases[] = {
        {{5, 5, 5}, 4.75f, 5.25f},
        {{0, 0}, 0, 0},
        {{-5, -5}, -5.25f, -4.75f},
        {{1, ARD_MISSING, 3}, 1, 3},
    };
    for (const Case &k : cases) {
        Ftr_cleardata();
        std::vector<float> y(k.x.size(), 1);
        if (k.x.size() == 3 && k.x[1] == ARD_MISSING)
            y[1] = ARD_MISSING;
        curve(0, k.x, y);
        line("Rescale");
        EXPECT_FLOAT_EQ(GRAPH[0].xmin, k.lo);
        EXPECT_FLOAT_EQ(GRAPH[0].xmax, k.hi);
        EXPECT_FLOAT_EQ(xmiDef[0], k.lo);
        EXPECT_FLOAT_EQ(ymaDef[0], 1.05f);
    }
}

TEST_F(FormulaCommandTest, ExtractWritesTablesAndBlocks)
{
    curve(0, {1, 2, 3}, {10, 11, 12});
    curve(1, {1, 2, 3}, {20, 21, 22});
    curve(2, {1, 2, 3}, {30, 31, 32});
    xplot_limit(0, 0, 4, 0, 40);
    const std::string base = file("data.extract");
    VERBOSE = 1;
    std::string out = line("Extract \"" + base + "\"");
    VERBOSE = 0;
    EXPECT_TRUE(has(out, "\nExtract: " + base + ".data\n")) << out;
    EXPECT_EQ(slurp(base + ".data"), "1 10 20 30\n2 11 21 31\n3 12 22 32\n");

    // Different abscissae: one block per curve; a break and a point outside.
    Ftr_cleardata();
    curve(0, {1, ARD_MISSING, 2}, {10, ARD_MISSING, 11});
    curve(3, {0.5f, 9, 1.5f}, {5, 6, 7});
    xplot_limit(0, 0, 4, 0, 40);
    line("Extract " + base);
    EXPECT_EQ(slurp(base + "01.data"), "CURVE NUMBER: 0 NUMBER OF POINTS: 3\n1 10\nBreak\n2 11\nNewCurve\n"
                                       "CURVE NUMBER: 3 NUMBER OF POINTS: 3\n0.5 5\n1.5 7\nNewCurve\n");

    // Nothing happens with an empty window or a blank name.
    line("Extract \"\"");
    Ftr_cleardata();
    line("Extract " + base);
    std::ifstream none(base + "02.data");
    EXPECT_FALSE(none.good());
}

TEST_F(FormulaCommandTest, BatchProgramRunsFormulaWithoutDisplay)
{
    write("run.com", "Verbose\nFormula Min=0 Max=2 Npoints=3 Formula=\"y=x*x\"\nExtract \"./out\"\n");
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir_.path();
    opt.cwd = dir_.path();
    auto r = ardeno_test::run({ardeno_test::program_path(), file("run.com")}, opt);
    EXPECT_TRUE(has(r.out, "\nFormula: 0 2 : 3 ::y=x*x\n")) << r.out;
    EXPECT_EQ(slurp(file("out.data")), "0 0\n1 1\n2 4\n");
}

}  // namespace
