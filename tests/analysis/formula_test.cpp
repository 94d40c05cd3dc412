// The formula language: compilation, folding, evaluation and messages.
#include <gtest/gtest.h>

#include "analysis/curve_formula.h"
#include "model/formula.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Holds what one compilation leaves behind, copied out of the local buffers of compile() so that a
// test can look at it afterwards.
struct Compiled {
    int ok;
    std::string message;
    std::string text;   // as normalised
    FormulaProgram p;
};

Compiled compile(const std::string &formula)
{
    Compiled c{};
    // The compiler normalises the text in place, so it needs a writable copy. Longer formulas are
    // cut to 4199 characters here, before the compiler sees them.
    char text[4200];
    std::snprintf(text, sizeof text, "%s", formula.c_str());
    char message[kFormulaMessageLen] = "";
    static const FormulaOperands ops{opdd, get_alno};
    c.ok = Ard_formula_compile(text, ops, c.p, message);
    c.message = message;
    c.text = text;
    return c;
}

// Value of a compiled y=f(x) at x (operand 2 when the formula names x).
double value_at(Compiled &c, float x)
{
    // Operand 1 is the target, so the values start at 2. Each mention of a name has an operand of
    // its own, and all of them get the same x.
    for (int v = 2; v <= c.p.operands; ++v)
        c.p.cons[v] = x;
    return Ard_formula_run(c.p, nullptr);
}

// Curves live in global state. Selecting window 0 and clearing its data keeps the curves filled by
// one test out of the lookups of the next.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        clear_data(0);
    }
};

TEST_F(FormulaTest, ValuesFollowPrioritiesAndAssociativity)
{
    // Several values tell one grouping from another: x-2-3 at 10 is 5 from the left but 11 from
    // the right, and x/2/4 at 16 is 2 but would be 32. -x**2 at 3 is -9 because the power binds
    // before the sign. A bracket left open at the end is accepted, so "y=(x+1" at 2 gives 3.
    struct Case {
        const char *formula;
        float x;
        double expected;
    } cases[] = {
        {"y=x-2-3", 10, 5},          {"y=(x)-2-3", 10, 5},     {"y=x-2+3", 10, 11},
        {"y=x/2/4", 16, 2},          {"y=-x**2", 3, -9},       {"y=(-x)**2", 3, 9},
        {"y=x*-2", 3, -6},           {"y=x--2", 3, 5},         {"y=2**sin(x)", 0.5f, std::pow(2.0, std::sin(0.5))},
        {"y=1.5e-3*x", 1000, 1.5},   {"Y = SINH( X )", 1, std::sinh(1.0)}, {"y=(x+1", 2, 3},
        {"y=3*x**2+sin(x)/2", 2, 12 + std::sin(2.0) / 2},
        {"y=x%3", 7.5f, 1.5},        {"y=x&~1", 7, 6},         {"y=abs(x)", -4, 4},
    };
    for (const Case &k : cases) {
        Compiled c = compile(k.formula);
        ASSERT_EQ(c.ok, 1) << k.formula << " " << c.message;
        // The tolerance is absolute near zero and relative for large values: for an expected -9 it
        // is 1e-4.
        EXPECT_NEAR(value_at(c, k.x), k.expected, 1e-5 * (1 + std::fabs(k.expected))) << k.formula;
    }
}

TEST_F(FormulaTest, ConstantsFoldAtCompileTime)
{
    // Folding follows the same rules as evaluation: 3/0 gives 0, and exp(100), about 2.7e43, is
    // beyond float and becomes 0 too. int() cuts towards zero, so -2.7 gives -2. In "2x" the
    // number is read as 2 and x does not become an operand.
    struct Case {
        const char *formula;
        float expected;
    } cases[] = {
        {"y=3&~1", 2}, {"y=~0", -1}, {"y=sign(0)", 1}, {"y=int(-2.7)", -2}, {"y=7&3", 3},
        {"y=2x", 2},   {"y=3/0", 0}, {"y=exp(100)", 0}, {"?2*pi", 2 * 3.14159274f},
    };
    for (const Case &k : cases) {
        Compiled c = compile(k.formula);
        ASSERT_EQ(c.ok, 1) << k.formula << " " << c.message;
        // No operation is left to run, so the evaluator only hands back the folded value and needs
        // no operand set.
        EXPECT_EQ(c.p.count, 0) << k.formula;
        EXPECT_TRUE(Ard_formula_constant(c.p)) << k.formula;
        EXPECT_FLOAT_EQ(Ard_formula_run(c.p, nullptr), k.expected) << k.formula;
    }
    // Normalising drops the blanks, lowers the case and puts in the "=" that a "?" formula may
    // leave out.
    EXPECT_EQ(compile("?2*pi").text, "?=2*pi");
    EXPECT_EQ(compile("Y = X1 * 2").text, "y=x1*2");
}

TEST_F(FormulaTest, OneTokenForOperatorWithSign)
{
    Compiled c = compile("y=x*-2");
    ASSERT_EQ(c.ok, 1);
    // The sign is taken into the multiplication, giving one operation instead of a negation and a
    // product. The operation list counts from 1, so lpo[1] is the first one.
    ASSERT_EQ(c.p.count, 1);
    EXPECT_EQ(c.p.lpo[1], 7);
    Compiled s = compile("y=sinh(x)");
    ASSERT_EQ(s.p.count, 1);
    EXPECT_EQ(s.p.lpo[1], 48);
}

TEST_F(FormulaTest, RefusalsCarryTheirMessages)
{
    // Positions count from 1 in the normalised text, not in the text as typed: "y=pi x+1" loses
    // its blank, which puts x at character 5. A curve number too large for an int is reported as
    // 2147483647 instead of wrapping round. A stray ")" is refused, although a missing one is not.
    // The first two cases fail without a message.
    struct Case {
        const char *formula;
        const char *message;
    } cases[] = {
        {"y", ""},
        {"", ""},
        {"2=y", "Formula error (1): the formula begins with its target and \"=\" at character 1 of \"2=y\""},
        {"y600=x", "Error on curve number: 600"},
        {"y0=x", "Error on curve number: 0"},
        {"y99999999999999=x", "Error on curve number: 2147483647"},
        {"y=x)+1", "Formula error (3): \")\" without its \"(\" at character 4 of \"y=x)+1\""},
        {"y=rnd(5)", "Formula error (2): rnd() takes nothing between its brackets: \"5\" at character 7 of \"y=rnd(5)\""},
        {"y=2sin(x)", "Formula error (2): an operator is missing before \"sin\" at character 4 of \"y=2sin(x)\""},
        {"y=pi x+1", "Formula error (2): an operator is missing before \"x\" at character 5 of \"y=pix+1\""},
        {"y=foo", "Formula error (1): \"foo\" is neither a name nor a number at character 3 of \"y=foo\""},
        {"y=x+", "Formula error (1): an operand is missing after \"+\" at the end of \"y=x+\""},
        {"y=", "Formula error (1): an operand is missing after \"=\" at the end of \"y=\""},
        {"pi=x", "Formula error (1): the formula begins with its target and \"=\" at character 1 of \"pi=x\""},
        {"y=x+$", "Formula error (1): \"$\" is neither a name nor a number at character 5 of \"y=x+$\""},
    };
    for (const Case &k : cases) {
        Compiled c = compile(k.formula);
        EXPECT_EQ(c.ok, 0) << k.formula;
        EXPECT_EQ(c.message, k.message) << k.formula;
    }
}

TEST_F(FormulaTest, LimitsAreRefused)
{
    const std::string kTooLong = "Formula error (1): too long (at most 49 operands, 49 operators and 65 numbers)";
    // 29 operand numbers fit, 30 do not.
    std::string f = "y=x";
    // The target, the first x and 27 more make 29 operands; one further "+x" makes 30 and is
    // refused.
    for (int i = 0; i < 27; ++i)
        f += "+x";
    Compiled ok = compile(f);
    EXPECT_EQ(ok.ok, 1) << ok.message;
    EXPECT_EQ(ok.p.operands, 29);
    EXPECT_EQ(compile(f + "+x").message, kTooLong);

    // Operand positions and operators past 49; constants past 65 slots.
    std::string many = "y=1";
    // 61 numbers would fit, but 60 operators do not. That the whole sum could fold to a single
    // constant does not help.
    for (int i = 0; i < 60; ++i)
        many += "+1";
    EXPECT_EQ(compile(many).message, kTooLong);
    // Open brackets count against the limits as well: this formula has one operand on its right
    // side and no operator, yet it is refused.
    std::string deep(200, '(');
    EXPECT_EQ(compile("y=" + deep + "x").message, kTooLong);
    // After the cut in compile() 4197 digits remain, still far beyond a double. The formula must
    // compile all the same, and its value may be infinite or 0.
    std::string huge(100000, '1');
    Compiled h = compile("y=" + huge);
    EXPECT_EQ(h.ok, 1);
    EXPECT_TRUE(std::isinf(value_at(h, 0)) || value_at(h, 0) == 0);
}

// rnd() names no operand, so it could pass for a constant. Folded at compile time it would give
// every point of a curve the same number; the random flag marks the program as one to run again.
TEST_F(FormulaTest, RndIsRunAtEveryPoint)
{
    Compiled c = compile("y=rnd()");
    ASSERT_EQ(c.ok, 1) << c.message;
    EXPECT_FALSE(Ard_formula_constant(c.p));
    EXPECT_EQ(c.p.random, 1);
    bool differ = false;
    const double first = value_at(c, 0);
    for (int i = 0; i < 20; ++i) {
        const double v = value_at(c, 0);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
        // One draw that differs from the first is enough, since single repeats are allowed.
        differ |= v != first;
    }
    EXPECT_TRUE(differ);
}

TEST(FormulaEvaluator, DomainErrorsGiveFixedResultsAndMessages)
{
    // Functions of one operand leave left at 0. An exp result stops at exp(709), about 8.2e307, as
    // exp(710) no longer fits a double. Operands used as integers are clamped to the int range
    // first: 1e20 becomes 2147483647, whose low two bits give 3 with code 27, and NaN counts as 0.
    // The remainder of code 51 clamps its quotient in the same way.
    struct Case {
        int code;
        double right, left;
        double expected;
        const char *message;
    } cases[] = {
        {26, 0, 5, 0, "0 division"},
        {51, 0, 5, 0, "0 division"},
        {43, -1, 0, -3.141592654, "acos overflow"},
        {39, -1, 0, 179.999995, ""},
        {31, -800, 0, std::exp(709.0), "exp overflow"},
        {33, 0, 0, 0, "log overflow"},
        {32, -1, 0, 0, "log10 overflow"},
        {34, -1, 0, 0, "sqrt overflow"},
        {36, 1, 0, 0, "acosh overflow"},
        {37, -2, 0, -7.6, "atanh overflow"},
        {38, 2, 0, 90, "asind overflow"},
        {42, -2, 0, -1.570796327, "asin overflow"},
        {56, 0, 0, 0, "csc overflow"},
        {53, 0, 0, 0, "cscd overflow"},
        {27, NAN, 3, 0, ""},
        {27, 1e20, 3, 3, ""},
        {60, -1e20, 0, -2147483648.0, ""},
        {51, 0.5, 1e300, 1e300 - 2147483647.0 * 0.5, ""},
    };
    for (const Case &k : cases) {
        char message[kFormulaMessageLen] = "";
        // No case expects -1, so an operation that writes no result is caught.
        double a = k.right, b = k.left, r = -1;
        Plot_algeb_opera(k.code, &a, &b, &r, message);
        EXPECT_NEAR(r, k.expected, 1e-5 * (1 + std::fabs(k.expected))) << k.code;
        EXPECT_STREQ(message, k.message) << k.code;
    }
    double a = 1, b = 2, r = 42;
    // Codes 2 and 64 leave the result as it was, and no message buffer is needed for them.
    Plot_algeb_opera(2, &a, &b, &r, nullptr);
    Plot_algeb_opera(64, &a, &b, &r, nullptr);
    EXPECT_EQ(r, 42);
    // The range rule: 0 beyond float (said as an overflow), denormals 0
    // and NaN kept (both unsaid).
    const struct {
        double value;
        float stored;
        const char *said;
    } range[] = {
        {std::exp(709.0), 0.0f, "float overflow"}, {-1e39, 0.0f, "float overflow"},
        {HUGE_VAL, 0.0f, "float overflow"},        {3.4028234663852886e38, 3.4028234663852886e38f, ""},
        {1e-39, 0.0f, ""},                         {-2.5, -2.5f, ""},
    };
    for (const auto &k : range) {
        char message[kFormulaMessageLen] = "";
        // An exact comparison, because each result is a float kept unchanged or a plain 0. The
        // largest float is still kept, while -1e39 lies past it and gives 0, not minus infinity.
        EXPECT_EQ(Ard_formula_store(k.value, message), k.stored) << k.value;
        EXPECT_STREQ(message, k.said) << k.value;
        EXPECT_EQ(Ard_formula_store(k.value), k.stored) << k.value;
    }
    char given[kFormulaMessageLen] = "exp overflow";   // the operation's own message stays
    EXPECT_EQ(Ard_formula_store(1e300, given), 0.0f);
    EXPECT_STREQ(given, "exp overflow");
    EXPECT_TRUE(std::isnan(Ard_formula_store(NAN)));
    // Unlike the range rule, cut_float holds a value that is too large at the nearest end of the
    // float range and does not turn it into 0.
    EXPECT_EQ(cut_float(1e300), 3.4028234663852886e38f);
    EXPECT_EQ(cut_float(-1e300), -3.4028234663852886e38f);
}

// Each domain error of the evaluator, and each result the range rule
// cannot keep, has a sentence that says what happened and the value used
// in its place: the value the evaluator and the range rule store there.
TEST(FormulaEvaluator, EachDomainErrorIsSaidWithTheValueUsed)
{
    const struct {
        int code;
        double right, left;
    } cases[] = {
        {26, 0, 5},  {8, 0, 5},    {51, 0, 5},    {31, -800, 0}, {31, 800, 0}, {32, -1, 0}, {32, 0, 0},
        {33, 0, 0},  {33, -2, 0},  {34, -1, 0},   {36, 1, 0},    {36, -5, 0},  {37, 1, 0},  {37, -2, 0},
        {38, 2, 0},  {38, -2, 0},  {39, 2, 0},    {39, -2, 0},   {42, 2, 0},   {42, -2, 0}, {43, 1, 0},
        {43, -1, 0}, {43, -3, 0},  {48, 800, 0},  {48, -800, 0}, {49, -800, 0}, {52, 800, 0}, {52, -800, 0},
        {53, 0, 0},  {55, 0, 0},   {56, 0, 0},    {58, 0, 0},    {24, 0.5, -1},
        {6, -0.5, -8}, {24, 400, 10},
    };
    for (const auto &k : cases) {
        char message[kFormulaMessageLen] = "";
        double a = k.right, b = k.left, r = 0;
        Plot_algeb_opera(k.code, &a, &b, &r, message);
        // The same buffer goes through both steps: the operation writes its message first, and the
        // range rule adds one only if the buffer is still empty. The value to be told is the one
        // after both.
        const float stored = Ard_formula_store(r, message);
        SCOPED_TRACE(std::to_string(k.code) + " " + message);
        ASSERT_NE(message[0], 0) << "no domain error met";
        const std::string said = Ard_formula_domain_said(message);
        // Unknown messages come back unchanged, so "overflow" in the result would mean that a
        // message has no sentence of its own.
        EXPECT_EQ(said.find("overflow"), std::string::npos) << said;
        char value[32];
        // %g rounds to six significant digits, so a stored -1.5707963 must appear in the sentence
        // as -1.5708.
        std::snprintf(value, sizeof value, "%g", static_cast<double>(stored));
        // The value, as the sentence's main value or as its value for the
        // other side, "(-90 below -1)".
        const bool told = std::isnan(stored) ? said.ends_with("; NaN is kept in its place")
                                             : said.find("; " + std::string(value) + " is used in its place") !=
                                                       std::string::npos ||
                                                   said.find("(" + std::string(value) + " ") != std::string::npos;
        EXPECT_TRUE(told) << said << " / " << value;
    }
    // What it does not know it gives back as it is.
    EXPECT_STREQ(Ard_formula_domain_said("something else"), "something else");
    EXPECT_STREQ(Ard_formula_domain_said(""), "");
}

TEST_F(FormulaTest, ConstantTestAndCurveNumbers)
{
    struct Case {
        const char *text;
        int constant;
    } cases[] = {{"y=2*pi", 1}, {"y=exp(1)", 1}, {"Y=X", 0}, {"y=y1", 0}, {"y2", 0}};
    for (const Case &k : cases) {
        // A copy, because analconst_solving takes a pointer to writable text.
        std::string t = k.text;
        EXPECT_EQ(analconst_solving(t.data()), k.constant) << k.text;
    }
    const float x[] = {1, 2}, y[] = {3, 4};
    // The two curves go into slots 3 and 7, leaving gaps on purpose: get_alno turns the curve
    // number, counted from 1, into the slot, and get_noal goes back. Both give -1 when there is no
    // such curve.
    fill_data(0, x, y, 2, 3, CURVE_DATA);
    fill_data(0, x, y, 2, 7, CURVE_DATA);
    EXPECT_EQ(get_alno(1), 3);
    EXPECT_EQ(get_alno(2), 7);
    EXPECT_EQ(get_alno(3), -1);
    EXPECT_EQ(get_alno(0), -1);
    EXPECT_EQ(get_noal(7), 2);
    EXPECT_EQ(get_noal(4), -1);
    Compiled c = compile("y5=x1");
    ASSERT_EQ(c.ok, 1);
    // A target may name a curve that does not exist yet, marked by -1, while x1 resolves to slot 3
    // of the first curve.
    EXPECT_EQ(c.p.opcurve[1], -1);
    EXPECT_EQ(c.p.opcurve[2], 3);
    EXPECT_EQ(c.p.ims_If[1], FORMULA_Y);
    EXPECT_EQ(c.p.ims_If[2], FORMULA_X);
}

}  // namespace
