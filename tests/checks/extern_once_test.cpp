// Every global variable is declared `extern` in one header only. The
// fixture tree holds one declared twice, the parser cases show what counts
// as a variable declaration.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "checks/extern_once.h"

#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\n";
    return s;
}

const std::string kSource = ARDENO_SOURCE_DIR;

}  // namespace

TEST(ExternOnce, DeclaratorsOfVariablesAreNamedAndFunctionsAreNot)
{
    const std::string text = "#pragma once\n"
                             "#define NOT_THIS extern int macro_var;\n"
                             "extern float a, *b, c[12];  // extern int in_comment;\n"
                             "/* extern int in_block; */\n"
                             "extern int f(int x), g;\n"
                             "extern void (*hook)(int, char *);\n"
                             "extern const int size = 3;\n"
                             "extern \"C\" {\n"
                             "int plain(void);\n"
                             "}\n"
                             "struct S { int extern_member; };\n"
                             "extern char names[4][8],\n"
                             "    last;\n";
    const std::vector<std::string> expected = {"a", "b", "c", "g", "hook", "size", "names", "last"};
    EXPECT_EQ(extern_variables(text), expected);
}

TEST(ExternOnce, VariableInTwoHeadersIsNamedWithBoth)
{
    const std::vector<std::string> found = externs_in_two_headers(kSource + "/tests/checks/fixtures/extern_twice/src");
    const std::vector<std::string> expected = {"shared_count: one/one.h two/two.h"};
    EXPECT_EQ(found, expected) << joined(found);
}

TEST(ExternOnce, NoVariableOfTheProgramIsDeclaredInTwoHeaders)
{
    const std::vector<std::string> found = externs_in_two_headers(kSource + "/src");
    EXPECT_TRUE(found.empty()) << joined(found);
}
