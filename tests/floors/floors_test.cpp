// The floor check: a table of folders and the folders each may include
// must hold no circle, and no file may include a folder its folder may not
// include. The fixture trees show the check failing on both faults.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "floors/floor_check.h"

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
const std::string kFixtures = kSource + "/tests/floors/fixtures";

}  // namespace

TEST(Floors, ForbiddenIncludeIsNamedWithFileAndLine)
{
    std::vector<std::string> problems;
    const FloorTable table = read_floor_table(kFixtures + "/forbidden/src/floors.txt", &problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(find_circle(table), "");
    const std::vector<std::string> bad = forbidden_includes(table, kFixtures + "/forbidden/src");
    const std::vector<std::string> expected = {
        "src/low/low.cpp:4: includes high/high.h, but low may not include high",
        "src/low/low.cpp:5: includes nowhere/x.h, folder nowhere is not in the floor table",
        "src/stray/stray.h: folder stray is not in the floor table",
    };
    EXPECT_EQ(bad, expected) << joined(bad);
}

TEST(Floors, CircleInTheTableIsNamed)
{
    std::vector<std::string> problems;
    const FloorTable table = read_floor_table(kFixtures + "/circle/floors.txt", &problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(find_circle(table), "draw -> read -> surface -> draw");

    const FloorTable broken = read_floor_table(kFixtures + "/circle/malformed.txt", &problems);
    const std::vector<std::string> expected = {
        kFixtures + "/circle/malformed.txt:3: not \"folder: folders\": no colon here",
        kFixtures + "/circle/malformed.txt:4: base listed twice",
    };
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(broken.may_include.size(), 1u);
}

// The source tree itself: its table holds no circle and every include of
// every file under src/ is one the table allows.
TEST(Floors, SourceTreeKeepsItsFloors)
{
    std::vector<std::string> problems;
    const FloorTable table = read_floor_table(kSource + "/src/floors.txt", &problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(find_circle(table), "");
    const std::vector<std::string> bad = forbidden_includes(table, kSource + "/src");
    EXPECT_TRUE(bad.empty()) << joined(bad);
}
