// The fit commands in command files run without a display: Polynomial,
// Fit, Spline, AdvancedFit, Smooth, the replace mode and the fit-result
// annotation of FitResultFormat.
#include "command_fixture.h"

#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "base/globals.h"
#include "command/dec_fit.h"
#include "command/dispatch.h"
#include "print/ps_device.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the fit commands as text through the command interpreter and compares what they print, the
// curves they leave in graph 0, the annotations they add and the PostScript they write with fits
// worked out by hand. The commands act on program globals (the curves, FIT_RES, the result format,
// fit_curves), so the fixture puts these in a known state before a test and clears them after it.
// A test joins read() with command lines, passes the text to run(), and then looks at its output
// and at the highest curve, where an added fit lands.
class FitCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        NODISPLAY = 1;
        for (int16_t &f : fit_curves[0])
            f = -1;   // as the program's start-up leaves them
        // SendToFile tests need the device list. It is built only while hard_count is zero, so a
        // list already there is reused.
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        // These points lie exactly on y = 1 + 2x. A fit of order 1 must therefore give c0 = 1, c1
        // = 2, deviation 0 and correlation 1, the numbers expected in many tests below.
        write("line.dat", "0 1\n1 3\n2 5\n");
        char fmt[] = "";
        Ftrdec_res_for(fmt);
    }
    void TearDown() override
    {
        char fmt[] = "";
        Ftrdec_res_for(fmt);
        for (int16_t &f : fit_curves[0])
            f = -1;
        // FIT_RES is global and outlives the fixture object, so results left in it would still be
        // there when the next test starts.
        clear_FIT_RES();
        CommandTest::TearDown();
    }
    // Gives the command line, not the data. It ends in a newline so that further commands can be
    // appended directly.
    std::string read(const std::string &name) const { return "ReadFile \"" + file(name) + "\"\n"; }
    // The points of the highest slot holding a curve.
    static std::vector<float> last_x()
    {
        // The search goes from the top down because a fit is added above its data: with data in
        // slot 0 and a fit in slot 1, slot 1 is returned. After a Replace there is no added curve,
        // and the data curve itself comes back.
        for (int c = ARD_MAXCURVES - 1; c >= 0; --c)
            if (GRAPH[0].curves[c].held) {
                const CurveData &d = GRAPH[0].curves[c];
                // The points are copied, so the vector stays valid when a later run changes or
                // frees the curve.
                return std::vector<float>(d.X, d.X + d.held);
            }
        return {};
    }
    static std::vector<float> last_y()
    {
        // Same search as last_x(), so the two vectors belong to the same curve as long as no
        // command runs between the calls.
        for (int c = ARD_MAXCURVES - 1; c >= 0; --c)
            if (GRAPH[0].curves[c].held) {
                const CurveData &d = GRAPH[0].curves[c];
                return std::vector<float>(d.Y, d.Y + d.held);
            }
        return {};
    }
};

TEST_F(FitCommandTest, PolynomialOrders)
{
    std::string out = run(read("line.dat") + "Verbose\nPolynomial Order=1\n");
    EXPECT_TRUE(has(out, "        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\nC00= 1  C01= 2  \n")) << out;
    ASSERT_EQ(curves(), 2);
    std::vector<float> x = last_x(), y = last_y();
    // Without Npoints the fitted curve has 100 points.
    ASSERT_EQ(x.size(), 100u);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], 1 + 2 * x[i], 1e-4);
    // The curve starts at the graph's lower x limit.
    EXPECT_EQ(x.front(), GRAPH[0].xmin);

    out = run(read("line.dat") + "Polynomial Npoints=10\n");
    // Without Order the fit is a constant, the mean (1 + 3 + 5) / 3 = 3. The Order=1 of the run
    // before does not carry over.
    EXPECT_EQ(last_y(), std::vector<float>(10, 3.0f));
    out = run(read("line.dat") + "Verbose\nPolynomial Order=20\n");
    // An order that is too high is cut to 11 instead of being refused.
    EXPECT_TRUE(has(out, "Order: 11")) << out;
    // A second Polynomial adds a second set (fitting the first set too);
    // REPLACE with ADD later adds.
    out = run(read("line.dat") + "Polynomial Order=1\nPolynomial Order=1 Replace Add\n");
    // The data and its first fit make two curves. The second command fits both, so 2 + 2 = 4; with
    // Replace in force no curves would have been added.
    EXPECT_EQ(curves(), 4);
}

TEST_F(FitCommandTest, PolynomialFarFromZeroIsTheFitItPrints)
{
    // Points on a polynomial of order 6 over 11..15: the commands fit that
    // polynomial (curve and std), and say when the coefficients printed
    // cannot reproduce it.
    auto P = [](double x) { return 0.1 * std::pow(x - 13, 6) - std::pow(x - 13, 3) + 2; };
    std::string data;
    for (int i = 0; i <= 88; ++i) {
        // x is rounded to float before P is evaluated, and nine digits bring the same float back
        // when the file is read. Otherwise y would belong to a slightly different x and the fit
        // could miss the tight limits below.
        const float x = static_cast<float>(11 + 4.0 * i / 88);
        char line[64];
        std::snprintf(line, sizeof line, "%.9g %.9g\n", static_cast<double>(x), P(x));
        data += line;
    }
    write("far.dat", data);
    // Written in powers of x, P has the constant term 0.1 * 13^6 + 13^3 + 2 = 484879.9, while its
    // values over 11..15 stay between about -0.5 and 16.4. Large terms must cancel, so the digits
    // lost in printing the coefficients spoil the curve they describe.
    const char *warning = "Warning: the coefficients printed do not reproduce the curve";
    struct Case {
        const char *line;
        // exact means the fit can contain P: order 7 can as well as order 6, with a top
        // coefficient near zero. Order 1 cannot follow P, but its two printed coefficients do
        // reproduce its own line, so no warning is due.
        bool exact, warned;
    } cases[] = {
        {"Polynomial Order=6 Npoints=120\n", true, true},
        {"Fit Function=Poly Order=7 Npoints=120\n", true, true},
        {"Polynomial Order=1 Npoints=120\n", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = run(read("far.dat") + "Verbose\n" + c.line);
        EXPECT_EQ(has(out, warning), c.warned) << out;
        const size_t at = out.find("Standard deviation: ");
        ASSERT_NE(at, std::string::npos) << out;
        if (!c.exact)
            continue;
        // 20 is the length of "Standard deviation: ", so strtod starts at the number and stops at
        // the end of it.
        EXPECT_LT(std::strtod(out.c_str() + at + 20, nullptr), 1e-6) << out;
        const std::vector<float> x = last_x(), y = last_y();
        ASSERT_EQ(x.size(), 120u);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(y[i], P(x[i]), 1e-5) << x[i];
    }
}

TEST_F(FitCommandTest, FitResultFormatAnnotation)
{
    // The format may stand before or after the fit command; both orders must give the same
    // annotation.
    for (bool format_last : {false, true}) {
        const std::string format = "FitResultFormat \"%.3f %.3f\",c0,c1\n";
        const std::string fitline = "Fit Function=Poly Order=1 FIT_RESULT_AS_ANNOTATION=Yes XStart=0.5 YStart=2 Height=1\n";
        std::string text = read("line.dat") + (format_last ? "" : format) + "Verbose\n" + fitline +
                           (format_last ? format : "") + "SendToFile File=\"" + file("fit.ps") + "\"\n";
        const std::string out = run(text);
        EXPECT_TRUE(has(out, "1.000 2.000")) << out;
        EXPECT_TRUE(has(out, "nbco 2\n"));
        EXPECT_TRUE(has(out, "std 0.000000\n"));
        EXPECT_TRUE(has(out, "cor 1.000000\n"));
        EXPECT_TRUE(has(out, "    c0 : 1\n"));
        EXPECT_TRUE(has(out, "    c1 : 2\n"));
        std::ifstream ps(file("fit.ps"));
        std::stringstream s;
        s << ps.rdbuf();
        EXPECT_TRUE(has(s.str(), "1.000 2.000")) << "annotation missing from the PostScript";
        // Both passes write the same file name. Without the removal, the second pass could read
        // the first one's file and pass although nothing was written.
        unlink(file("fit.ps").c_str());
    }
}

TEST_F(FitCommandTest, FitResultFormatNamesAndRefusals)
{
    struct Case {
        const char *format;
        // Null means the format must be refused: no annotation and a message. Otherwise this text
        // must be printed and exactly one annotation made. For example, c1 = 2 through "%5.1lf%%"
        // gives "2.0" padded to five characters and a percent sign.
        const char *want;
    } cases[] = {
        {"\"%g|%g\" c1 c10", nullptr},          // c10 matches nothing: one conversion too many
        {"\"%.2f\" STD", "0.00"},               // names in any case
        {"\"%d\" c0", nullptr},                 // not a floating conversion
        {"\"%s\" c0", nullptr},
        {"\"%n\" c0", nullptr},
        {"\"%5.1lf%%\" c1", "  2.0%"},
        {"no quote c0", nullptr},
        {"\"%.100f\" STD", "0.0000000000"},   // width and precision up to 100
        {"\"%100.1f\" STD", "       0.0"},
        {"\"%.101f\" STD", nullptr},
        {"\"%101f\" STD", nullptr},
        {"\"%.99999999f\" STD", nullptr},
        {"\"%g %.999999999f\" STD c0", nullptr},
        {"\"%99999999999999999999e\" STD", nullptr},
    };
    for (const Case &c : cases) {
        const std::string out = run(read("line.dat") + "Verbose\nFitResultFormat " + c.format +
                                    "\nFit Function=Poly Order=1 FIT_RESULT_AS_ANNOTATION=Yes\n");
        int annotations = 0;
        // Only slots in use that also carry text count.
        for (const Annotation &a : GRAPH[0].annot)
            if (a.kind != ARD_FREE && a.text)
                ++annotations;
        if (c.want) {
            EXPECT_TRUE(has(out, c.want)) << c.format << "\n" << out;
            EXPECT_EQ(annotations, 1) << c.format;
        } else {
            EXPECT_EQ(annotations, 0) << c.format << "\n" << out;
            EXPECT_TRUE(has(out, "FitResultFormat") || has(out, "ERROR: missing")) << c.format << "\n" << out;
        }
    }
    // A format without its names says what is missing: the names after
    // the format, and which names this fit has.
    const struct {
        const char *format;
        const char *said;
    } kMissing[] = {
        {"\"slope %.4f\"", "FitResultFormat: \"slope %.4f\" has 1 conversion but 0 result names after it: "
                            "write after the format one result name for each conversion, among std cor c0 c1\n"},
        {"\"%g|%g\" c1 slope", "FitResultFormat: \"%g|%g\" has 2 conversions but 1 result name after it: "},
    };
    for (const auto &c : kMissing) {
        // There is no Verbose here, so the message must appear without it. In the second case
        // "slope" is no result name, which leaves one name for two conversions.
        const std::string out = run(read("line.dat") + "FitResultFormat " + c.format +
                                    "\nFit Function=Poly Order=1 FIT_RESULT_AS_ANNOTATION=Yes\n");
        EXPECT_TRUE(has(out, c.said)) << c.format << "\n" << out;
    }

    // 22 names all give their values.
    std::string names, conv;
    for (int i = 0; i < 22; ++i) {
        names += " c0";
        conv += "%g ";
    }
    const std::string out = run(read("line.dat") + "Verbose\nFitResultFormat \"" + conv + "\"" + names +
                                "\nFit Function=Poly Order=1 FIT_RESULT_AS_ANNOTATION=Yes\n");
    EXPECT_TRUE(has(out, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 \n")) << out;
}

TEST_F(FitCommandTest, AdvancedFit)
{
    std::string out = run(read("line.dat") + "Verbose\nAdvancedFit Formula=\"a*x+b\" Error=1e-5\n");
    EXPECT_TRUE(has(out, "No initial condition values\n")) << out;
    EXPECT_TRUE(has(out, "\nSolution is orthogonal to the columns of the\n jacobian to machine precision.\n"));
    EXPECT_TRUE(has(out, "\n        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\na  = 2  b  = 1  \n"));
    EXPECT_EQ(curves(), 2);
    // The accepted formula is also kept in the global fit_formula.
    EXPECT_STREQ(fit_formula, "a*x+b");

    // The positional form: the first word is the equation.
    out = run(read("line.dat") + "Verbose\nAdvancedFit \"a*x+b\"\n");
    EXPECT_TRUE(has(out, "Formula:a*x+b")) << out;
    EXPECT_EQ(curves(), 2);

    out = run(read("line.dat") + "Verbose\nAdvancedFit Formula=\"f=a*x\" Error=1e-5\n");
    EXPECT_TRUE(has(out, "\nERROR: AdvancedFit: Formula error (1): nothing fitted\n")) << out;
    // Only the data curve is left: a refused formula adds no curve. The count does not build up
    // from run to run either.
    EXPECT_EQ(curves(), 1);
    // The formula is valid but has no free parameter to adjust, which is a different message from
    // a formula error.
    out = run(read("line.dat") + "Verbose\nAdvancedFit Formula=\"y=2*x\" Error=1e-5\n");
    EXPECT_TRUE(has(out, "\nERROR: AdvancedFit: Nothing to fit: nothing fitted\n")) << out;
    EXPECT_EQ(curves(), 1);
    // Four unknowns against three points: the solver rejects the problem, yet a curve is still
    // added, unlike in the two cases before.
    out = run(read("line.dat") + "Verbose\nAdvancedFit Formula=\"a*x+b+c+d\" Error=1e-5\n");
    EXPECT_TRUE(has(out, "\nImproper input parameters.\n")) << out;
    EXPECT_EQ(curves(), 2);
    // A fit that fits nothing leaves FIT_RES empty, and says so without
    // Verbose.
    out = run(read("line.dat") + "AdvancedFit Formula=\"y=2*x\" Error=1e-5\n");
    EXPECT_EQ(FIT_RES[0].count, 0);
    EXPECT_TRUE(has(out, "\nERROR: AdvancedFit: Nothing to fit: nothing fitted\n")) << out;
}

namespace {

// The texts a PostScript file shows, in order, with their places (empty
// lines left out).
struct PsText {
    std::string text;
    // Coordinates as written in the file, not in points; a larger y is higher on the page.
    long x, y;
};

std::vector<PsText> ps_texts(const std::string &ps)
{
    std::vector<PsText> out;
    std::istringstream in(ps);
    for (std::string l; std::getline(in, l);) {
        // The last ") " is taken so that parentheses inside the text do not end it early. A line
        // "(abc) 300 400 ..." has close = 4, which gives the text "abc" and the place 300, 400.
        // Lines without two numbers after the text are skipped, as is "()", where close is 1.
        const size_t close = l.rfind(") ");
        long x = 0, y = 0;
        if (l.empty() || l[0] != '(' || close == std::string::npos || close == 1 ||
            std::sscanf(l.c_str() + close + 2, "%ld %ld", &x, &y) != 2)
            continue;
        out.push_back({l.substr(1, close - 1), x, y});
    }
    return out;
}

// The fit results a PostScript file shows: per result, the place of its
// first line (the one naming the curve, or the format's first word) and
// the lowest line it shows.
struct FitTextPlace {
    long x, top, lowest;
};

std::vector<FitTextPlace> fit_text_places(const std::string &ps, const std::string &first_line)
{
    std::vector<FitTextPlace> out;
    for (const PsText &t : ps_texts(ps)) {
        // A text containing first_line opens a new result. Later texts extend it only if they
        // start at the same x, lie lower, and are less than 400 units under the lowest line so
        // far; this keeps distant text in the same column out of the result.
        if (t.text.find(first_line) != std::string::npos)
            out.push_back({t.x, t.y, t.y});
        else if (!out.empty() && t.x == out.back().x && t.y < out.back().lowest &&
                 out.back().lowest - t.y < 400)
            out.back().lowest = t.y;
    }
    return out;
}

}  // namespace

// Two fit results, the second taking the last place given: it goes below
// the first, one line step under the first's lowest line (the first's whole
// height below its top), whatever fit commands write them. A result with
// its own place keeps it.
TEST_F(FitCommandTest, ASecondFitResultGoesBelowTheFirst)
{
    write("fall.dat", "0 2\n1 1\n2 0.5\n3 0.1\n");
    const std::string data = read("line.dat") + read("fall.dat");
    const std::string poly1 = "Fit Curve=1 Function=Polynomial Order=1 FIT_RESULT_AS_ANNOTATION=Yes";
    // No place is given here, so this result has to use the last one set. Cases that need a place
    // of their own append XStart and YStart.
    const std::string poly2 = "Fit Curve=2 Function=Polynomial Order=2 FIT_RESULT_AS_ANNOTATION=Yes";
    const std::string adv1 = "AdvancedFit Curve=1 Formula=\"a*x+b\" Init=\"a=1,b=1\" Error=1e-5 "
                             "FIT_RESULT_AS_ANNOTATION=Yes";
    const std::string adv2 = "AdvancedFit Curve=2 Formula=\"a*exp(-b*x)\" Init=\"a=2,b=1\" Error=1e-5 "
                             "FIT_RESULT_AS_ANNOTATION=Yes";
    const std::string format = "FitResultFormat \"slope %.4f\",c1\n";
    const struct {
        const char *what;
        std::string lines;
        const char *first_line;   // the first line of each result
        bool stacked;
    } cases[] = {
        {"Fit, Fit", poly1 + " XStart=5% YStart=10%\n" + poly2 + "\n", "Curve number", true},
        {"Fit, Polynomial (the flag kept)", poly1 + " XStart=5% YStart=10%\nPolynomial Curve=2 Order=2\n",
         "Curve number", true},
        {"AdvancedFit, Fit", adv1 + " XStart=5% YStart=10%\n" + poly2 + "\n", "Curve number", true},
        {"Fit, AdvancedFit", poly1 + " XStart=5% YStart=10%\n" + adv2 + "\n", "Curve number", true},
        {"AdvancedFit, AdvancedFit", adv1 + " XStart=5% YStart=10%\n" + adv2 + "\n", "Curve number", true},
        {"in data units", poly1 + " XStart=0.5 YStart=6\n" + poly2 + "\n", "Curve number", true},
        {"three results", poly1 + " XStart=5% YStart=10%\n" + poly2 + "\n" + poly2 + "\n", "Curve number",
         true},
        {"formatted results", format + poly1 + " XStart=5% YStart=10%\n" + poly2 + "\n", "slope", true},
        {"the second with its own place", poly1 + " XStart=5% YStart=10%\n" + poly2 + " XStart=40% YStart=60%\n",
         "Curve number", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Curves, fit results and the format all survive a run, and a leftover result could shift
        // where this case's texts go.
        Ftr_cleardata();
        clear_FIT_RES();
        char none[] = "";
        Ftrdec_res_for(none);
        unlink(file("fits.ps").c_str());
        // The name is given without an extension; the program adds ".ps", the name read back
        // below.
        const std::string out = run(data + c.lines + "SendToFile File=\"" + file("fits") + "\"\n");
        const std::string ps = ardeno_test::read_file(file("fits.ps"));
        ASSERT_FALSE(ps.empty()) << out;
        const std::vector<FitTextPlace> at = fit_text_places(ps, c.first_line);
        // The expected count hangs on the case's label, so renaming "three results" changes what
        // is checked.
        const size_t results = std::string(c.what) == "three results" ? 3 : 2;
        ASSERT_EQ(at.size(), results) << ps.substr(ps.find("Curve number") == std::string::npos ? 0 : ps.find("Curve number") - 200, 2000);
        // The line step of the texts: the first result's second line.
        const std::vector<PsText> all = ps_texts(ps);
        long step = 0;
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].text.find(c.first_line) != std::string::npos && all[i + 1].x == all[i].x) {
                step = all[i].y - all[i + 1].y;
                break;
            }
        // With one line per result, the next text at the same x is the second result itself. The
        // step found above would then be the very gap under test, and the comparison would prove
        // nothing. Zero turns it off, and the range of 100 to 400 units below takes its place.
        if (std::string(c.first_line) == "slope") {
            step = 0;   // one line each: the step from the places themselves
        }
        for (size_t k = 1; k < at.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NE(std::make_pair(at[k].x, at[k].top), std::make_pair(at[k - 1].x, at[k - 1].top));
            if (!c.stacked)
                continue;
            EXPECT_EQ(at[k].x, at[k - 1].x);
            EXPECT_LT(at[k].top, at[k - 1].lowest);
            if (step > 0) {
                // With a lowest line at 3000 and a step of 150, the next result must start at
                // exactly 2850.
                EXPECT_EQ(at[k].top, at[k - 1].lowest - step);
            }
        }
        if (std::string(c.first_line) == "slope") {
            EXPECT_GT(at[0].top - at[1].top, 100);
            EXPECT_LT(at[0].top - at[1].top, 400);
        }
        if (!c.stacked) {
            // Where the second line alone puts its result.
            Ftr_cleardata();
            // The same line run without a first result gives the reference place. An earlier
            // result must not move one that has its own XStart and YStart.
            run(data + poly2 + " XStart=40% YStart=60%\nSendToFile File=\"" + file("alone") + "\"\n");
            const std::vector<FitTextPlace> alone =
                fit_text_places(ardeno_test::read_file(file("alone.ps")), c.first_line);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(at[1].x, alone[0].x);
            EXPECT_EQ(at[1].top, alone[0].top);
        }
    }
}

TEST_F(FitCommandTest, SplineAndReplace)
{
    write("ten.dat", "0 0\n2 4\n4 16\n6 36\n8 64\n10 100\n");
    run(read("ten.dat") + "Spline Step=0.5 Min=0 Max=10\n");
    // Both ends are included: 10 / 0.5 + 1 = 21 points.
    EXPECT_EQ(last_x().size(), 21u);
    run(read("ten.dat") + "Spline Npoints=50\n");
    std::vector<float> x = last_x();
    ASSERT_EQ(x.size(), 50u);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_NEAR(x.back(), 10.0f, 1e-4);

    write("six.dat", "1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n");
    run(read("six.dat") + "Polynomial Order=1 Npoints=5 Min=2.5 Max=4.5 Replace\n");
    EXPECT_EQ(curves(), 1);
    // The fit's five points 2.5, 3, 3.5, 4 and 4.5 take the place of the data points inside
    // Min..Max, here 3 and 4. The points 1, 2, 5 and 6 outside the range stay, which gives nine in
    // rising x.
    EXPECT_EQ(last_x(), (std::vector<float>{1, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6}));
}

TEST_F(FitCommandTest, SmoothAndBezierAndErrors)
{
    write("wave.dat", "0 0\n1 1\n2 0\n3 1\n4 0\n5 1\n6 0\n7 1\n");
    run(read("wave.dat") + "Smooth WindowSize=0\n");
    // A window of 0 is raised to 2, and the smoothing still adds its curve.
    EXPECT_EQ(fit.window, 2.0f);
    EXPECT_EQ(curves(), 2);
    run(read("wave.dat") + "Fit Function=Bezier Min=0 Max=7\n");
    EXPECT_EQ(curves(), 2);
    // The first four commands lack their arguments, and 1e400 is beyond the range of a double.
    // None of the five may add a curve, so only the data remains.
    const std::string out = run(read("wave.dat") + "Smooth\nPolynomial\nSpline\nAdvancedFit\nPolynomial Npoints=1e400\n");
    EXPECT_TRUE(has(out, "\nERROR: SMOOTH \n"));
    EXPECT_TRUE(has(out, "\nERROR: POLYNOMIAL \n"));
    EXPECT_TRUE(has(out, "\nERROR: SPLINE \n"));
    EXPECT_TRUE(has(out, "\nERROR: AdvancedFit \n"));
    EXPECT_EQ(curves(), 1);
}

TEST_F(FitCommandTest, FullTablesStopTheRunAndKeepTheFits)
{
    // 505 curves: the per-curve fit fills the last free slots, says so and
    // stops; the program goes on.
    const float x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
    for (int c = 0; c < 505; ++c)
        fill_data(0, x, y, 3, c, CURVE_DATA);
    // The curves were stored directly, without a ReadFile, so the limits are set by hand to
    // enclose x 0..2 and y 1..5.
    xplot_limit(0, 0, 2, 0, 6);
    std::string l = "Polynomial Order=1";
    testing::internal::CaptureStdout();
    Ftr_get_scan_line(l);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "No more plot stack space")) << out.substr(0, 300);
    // 505 curves and the seven fits that still found a slot make 512. Those seven are kept when
    // the table is full.
    EXPECT_EQ(curves(), 512);
}

}  // namespace
