// The surface Z formula over arrays of values.
#include "read/zequation.h"
#include "read/zformula.h"
#include "base/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ZRun {
    std::vector<float> values;
    int result;
    std::string out;
};

// The formula passes through global state, so it must be stored before the computation, which
// takes only the values. They arrive by value and are changed in place, leaving the caller's table
// intact; the capture starts after the store and holds only what the computation prints.
ZRun run(const std::string &equation, std::vector<float> values)
{
    NODISPLAY = 1;
    Ard_zcomputed_store(equation.c_str());
    testing::internal::CaptureStdout();
    const int r = compute_zvalues(values.data(), static_cast<int64_t>(values.size()), 1);
    return {values, r, testing::internal::GetCapturedStdout()};
}

}  // namespace

TEST(ZFormula, Equations)
{
    // On the right-hand side y counts as 0, so y=y+z returns z. The square of 1e20 exceeds the
    // float range and is expected as 0, without a message.
    struct Case { const char *eq; std::vector<float> in, out; } cases[] = {
        {"z*2", {1, -2.5f, 0}, {2, -5, 0}},
        {"Z*2", {1, -2.5f, 0}, {2, -5, 0}},
        {"y=z+pi", {0, 1}, {3.1415927f, 4.1415927f}},
        {"y=y+z", {7, -3}, {7, -3}},
        {"y=z*z", {1e20f, 3}, {0.0f, 9}},
        {" y = ( z - 1 ) * 2 ", {1, 2}, {0, 2}},
        {"y=3", {1, 2}, {3, 3}},
    };
    for (const Case &c : cases) {
        const ZRun r = run(c.eq, c.in);
        EXPECT_EQ(r.result, 1) << c.eq;
        ASSERT_EQ(r.values.size(), c.out.size());
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_FLOAT_EQ(r.values[i], c.out[i]) << c.eq;
        EXPECT_EQ(r.out, "") << c.eq;
    }
}

TEST(ZFormula, ErrorsLeaveTheValues)
{
    const ZRun bad = run("2=z", {1, 2});
    EXPECT_EQ(bad.result, 0);
    EXPECT_EQ(bad.values, (std::vector<float>{1, 2}));
    EXPECT_EQ(bad.out, "\n Formula error!! Formula error (1): the formula begins with its target and \"=\" at character 1 of \"2=z\" \n");

    // 3 + 600 = 603 characters, above the limit of 509 named in the message.
    const ZRun longer = run("y=z" + std::string(600, '+') , {1});
    EXPECT_EQ(longer.values, (std::vector<float>{1}));
    EXPECT_NE(longer.out.find("longer than 509"), std::string::npos);
}

TEST(ZFormula, UndefinedValuesAreLeftAlone)
{
    NODISPLAY = 1;
    Ard_zcomputed_store("z+1");
    std::vector<float> v{1, -8421, 3};
    // The last argument names the value to skip: -8421 stays as it is and does not become -8420.
    EXPECT_EQ(Ard_compute_zvalues_defined(v.data(), 3, -8421.0f), 1);
    EXPECT_EQ(v, (std::vector<float>{2, -8421, 4}));
}
