// Every global variable is declared `extern` in one header only. The
// fixture tree holds one declared twice, the parser cases show what counts
// as a variable declaration.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "checks/extern_once.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// Puts one entry on each line, for the failure messages of the tests below.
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
    // The macro and the two comments hold declarations that must vanish before the scan. f, plain
    // and extern_member must not be named: a function, a function inside a linkage block, and a
    // member whose name merely begins with "extern". The later lines try a declaration over two
    // lines, brackets and commas inside template arguments, and a "<" that is an operator.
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
                             "    last;\n"
                             "extern std::unique_ptr<char[]> owned_text;\n"
                             "extern std::map<int, std::vector<int>> by_key, *by_key_p;\n"
                             "extern const bool flag = 1 < 2, other_flag;\n";
    // In the order of the text, which extern_variables keeps; the comparison below checks the
    // order as well as the names.
    const std::vector<std::string> expected = {"a",     "b",    "c",          "g",      "hook",     "size",
                                               "names", "last", "owned_text", "by_key", "by_key_p", "flag",
                                               "other_flag"};
    EXPECT_EQ(extern_variables(text), expected);
}

TEST(ExternOnce, VariableInTwoHeadersIsNamedWithBoth)
{
    // Each fixture header also declares a variable of its own, only_here and elsewhere. Their
    // absence from the result shows that a single declaration is not reported.
    const std::vector<std::string> found = externs_in_two_headers(kSource + "/tests/checks/fixtures/extern_twice/src");
    const std::vector<std::string> expected = {"shared_count: one/one.h two/two.h"};
    EXPECT_EQ(found, expected) << joined(found);
}

TEST(ExternOnce, NoVariableOfTheProgramIsDeclaredInTwoHeaders)
{
    const std::vector<std::string> found = externs_in_two_headers(kSource + "/src");
    // On failure the message lists each offending variable with its headers.
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(ExternOnce, GlobalsIndexNamesEachHeadersVariablesInOrder)
{
    // The whole text is compared, so the separators, the final newline and the order of headers
    // and names are all fixed here. The README comparison below relies on this exact form.
    EXPECT_EQ(globals_index(kSource + "/tests/checks/fixtures/extern_twice/src"),
              "- `one/one.h`: `shared_count`, `only_here`\n"
              "- `two/two.h`: `shared_count`, `elsewhere`\n");
}

TEST(ExternOnce, ReadmeIndexIsTheTextBetweenItsMarkers)
{
    // The end marker carries no newline in front: the last list line supplies it, or the begin
    // line when the list is empty.
    const std::string begin = std::string(kGlobalsIndexBegin) + "\n", end = std::string(kGlobalsIndexEnd) + "\n";
    struct Case {
        const char *what;
        std::string readme, index;
    };
    // The last three cases all expect "", so a caller cannot tell an empty list from a missing
    // marker by the result alone.
    const Case cases[] = {
        {"two lines", "intro\n" + begin + "- `a.h`: `x`\n- `b.h`: `y`\n" + end + "after\n", "- `a.h`: `x`\n- `b.h`: `y`\n"},
        {"empty list", begin + end, ""},
        {"no end marker", begin + "- `a.h`: `x`\n", ""},
        {"no begin marker", "- `a.h`: `x`\n" + end, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readme_globals_index(c.readme), c.index) << c.what;
}

// The README's index is the one the headers give; when they differ the
// index the headers give is written to globals_index.md in the working
// directory, to be put between the README's markers.
TEST(ExternOnce, ReadmeIndexOfTheGlobalsMatchesTheHeaders)
{
    std::ifstream in(kSource + "/README.md");
    std::ostringstream readme;
    // If the README cannot be opened the text stays empty, its index is "", and the comparison
    // below fails.
    readme << in.rdbuf();
    const std::string index = globals_index(kSource + "/src");
    // Without this check, headers that gave no index would match a README without markers, as both
    // sides would be "", and the test would pass having compared nothing.
    ASSERT_FALSE(index.empty());
    if (readme_globals_index(readme.str()) != index) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the failure that points to it is reported.
        std::ofstream("globals_index.md") << index;
        ADD_FAILURE() << "README.md's globals index differs from the headers: the current index is in "
                      << "globals_index.md (working directory of the test)";
    }
}
