// The axis-formula interpreter: compilation through the formula language,
// evaluation at (x, y), the two cached slots and the refusals.
#include <gtest/gtest.h>

#include "analysis/axis_formula_eval.h"
#include "model/formula.h"

#include <cmath>
#include <string>

namespace {

struct Case {
    const char *formula;
    float x, y;
    int ok;
    float want;
    const char *message;   // what the message buffer holds afterwards
};

TEST(AxisFormula, EvaluatesAndRefuses)
{
    const Case cases[] = {
        {"y = 2 * PI", 5, 7, 1, 6.2831855f, ""},
        {"2**3**2", 0, 0, 1, 64, ""},
        {"8/4/2", 0, 0, 1, 1, ""},
        {"2^3", 0, 0, 1, 1, ""},          // exclusive OR
        {"2*5%3", 0, 0, 1, 4, ""},        // % binds like a division
        {"sqrt(x)", -1, 0, 1, 0, "sqrt overflow"},
        {"sqrt(x)", 16, 0, 1, 4, ""},
        {"1/x", 0, 0, 1, 0, "0 division"},
        {"x*-2", 3, 0, 1, -6, ""},
        {"-x", 3, 0, 1, -3, ""},
        {"sin x*2", 0, 0, 1, 0, ""},
        {"x+y", 2, 5, 1, 7, ""},
        {"y=(x+1", 2, 0, 1, 3, ""},       // an unclosed parenthesis is forgiven
        {"2x", 9, 0, 1, 2, ""},           // the letters after a number are ignored
        {"xyx", 1, 1, 0, 0, "Formula error (2): an operator is missing before \"y\" at character 4 of \"y=xyx\""},
        {"foo", 1, 1, 0, 0, "Formula error (1): \"foo\" is neither a name nor a number at character 3 of \"y=foo\""},
        {"y=2*(x", 1, 1, 0, 0, "Formula error (3): the \"(\" at character 5 of \"y=2*(x\" is not closed"},
        {"int(x)", NAN, 0, 1, 0, ""},      // NaN truncates to 0
        {"x&3", 1e20f, 0, 1, 3, ""},       // saturates at the 32-bit bound
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        float r = -99;
        char message[kFormulaMessageLen] = "junk";
        EXPECT_EQ(Ard_axis_formula_solve(c.formula, c.x, c.y, &r, message), c.ok);
        EXPECT_STREQ(message, c.message);
        if (c.ok)
            EXPECT_FLOAT_EQ(r, c.want);
        else
            EXPECT_EQ(r, -99) << "a refused formula leaves the result alone";
    }
}

TEST(AxisFormula, ConstantFormulaCompilesNoOperation)
{
    // Folded at compile time: the same value whatever x and y are.
    float a = 0, b = 0;
    ASSERT_EQ(Ard_axis_formula_calc("y = 2 * PI", 1, 2, &a), 1);
    ASSERT_EQ(Ard_axis_formula_calc("y = 2 * PI", -50, 1e6f, &b), 1);
    EXPECT_EQ(a, 6.2831855f);
    EXPECT_EQ(b, a);
}

TEST(AxisFormula, RndStaysBelowOne)
{
    float r = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Ard_axis_formula_calc("rnd()", 0, 0, &r), 1);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
}

TEST(AxisFormula, TwoSlotsAndTheThirdFormulaReplacesTheOlder)
{
    float r = 0;
    ASSERT_EQ(Ard_axis_formula_calc("x*10", 1, 0, &r), 1);
    ASSERT_EQ(Ard_axis_formula_calc("x*20", 1, 0, &r), 1);
    const int a = Ard_axis_formula_slot("x*10"), b = Ard_axis_formula_slot("x*20");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    // Used alternately, both stay cached.
    ASSERT_EQ(Ard_axis_formula_calc("x*10", 2, 0, &r), 1);
    EXPECT_EQ(r, 20);
    EXPECT_EQ(Ard_axis_formula_slot("x*10"), a);
    ASSERT_EQ(Ard_axis_formula_calc("x*30", 1, 0, &r), 1);
    EXPECT_EQ(Ard_axis_formula_slot("x*30"), a) << "the third formula goes to the older slot";
    EXPECT_EQ(Ard_axis_formula_slot("x*10"), -1);
    EXPECT_EQ(Ard_axis_formula_slot("x*20"), b);
    // A refused formula takes no slot and keeps the cache as it was.
    ASSERT_EQ(Ard_axis_formula_calc("xyx", 1, 0, &r), 0);
    EXPECT_EQ(Ard_axis_formula_slot("xyx"), -1);
}

TEST(AxisFormula, UsesBothVariables)
{
    EXPECT_EQ(Ard_axis_formula_uses_xy("x*x"), 0);
    EXPECT_EQ(Ard_axis_formula_uses_xy("x+y"), 1);
    EXPECT_EQ(Ard_axis_formula_uses_xy("y=x*y"), 1);
    EXPECT_EQ(Ard_axis_formula_uses_xy("foo"), 0);
}

TEST(AxisFormula, FormulasBeyondTheTablesAreRefused)
{
    // 60 operations, 40 variable references, and 40 numbers whose sum
    // folds into 39 more cells: each beyond the compiler's tables.
    std::string ops = "x", refs = "x", nums = "1";
    for (int i = 0; i < 60; ++i)
        ops += "+x";
    for (int i = 0; i < 39; ++i)
        refs += "*x";
    for (int i = 2; i <= 40; ++i)
        nums += "+" + std::to_string(i);
    for (const std::string &f : {ops, refs, nums}) {
        float r = -1;
        char message[kFormulaMessageLen] = "";
        EXPECT_EQ(Ard_axis_formula_solve(f.c_str(), 1, 1, &r, message), 0) << f;
        EXPECT_STREQ(message, "Formula error (1): too long (at most 49 operands, 49 operators and 65 numbers)") << f;
        EXPECT_EQ(r, -1);
    }
}

TEST(AxisFormula, LongFormulasAreToldApartAndFailuresRepeat)
{
    // Two formulas alike in their first 300 characters: each keeps its own
    // compiled program, in any order of use.
    const std::string head = "x*1." + std::string(300, '0');
    const std::string plus1 = head + "+1", plus2 = head + "+2";
    for (int round = 0; round < 2; ++round)
        for (const auto &[f, want] : {std::pair{plus1, 4.0f}, std::pair{plus2, 5.0f}}) {
            float r = 0;
            char message[kFormulaMessageLen] = "";
            ASSERT_EQ(Ard_axis_formula_solve(f.c_str(), 3, 0, &r, message), 1);
            EXPECT_FLOAT_EQ(r, want);
        }
    // A formula that does not compile fails with the same message every time.
    for (int round = 0; round < 3; ++round) {
        float r = -1;
        char message[kFormulaMessageLen] = "";
        EXPECT_EQ(Ard_axis_formula_solve("x+(", 1, 1, &r, message), 0);
        EXPECT_STRNE(message, "");
        EXPECT_EQ(r, -1);
    }
}

}  // namespace
