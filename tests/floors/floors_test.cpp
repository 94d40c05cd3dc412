// The floor check: a table of folders and the folders each may include
// must hold no circle, no file may include a folder its folder may not
// include, nor a header another floor keeps inside (not on its public
// list). The fixture trees show the check failing on each fault.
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

// The faults of the tree under src_root by its own table (src_root/floors.txt),
// which must read cleanly and hold no circle.
std::vector<std::string> faults_of_tree(const std::string &src_root)
{
    std::vector<std::string> problems;
    const FloorTable table = read_floor_table(src_root + "/floors.txt", &problems);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(find_circle(table), "");
    return forbidden_includes(table, src_root);
}

}  // namespace

TEST(Floors, ForbiddenIncludeIsNamedWithFileAndLine)
{
    const std::vector<std::string> bad = faults_of_tree(kFixtures + "/forbidden/src");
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

    // The folders that public and friends lines name are checked once the
    // whole table is read, so their faults come last.
    const FloorTable broken = read_floor_table(kFixtures + "/circle/malformed.txt", &problems);
    const std::vector<std::string> expected = {
        kFixtures + "/circle/malformed.txt:3: not \"folder: folders\": no colon here",
        kFixtures + "/circle/malformed.txt:4: base listed twice",
        kFixtures + "/circle/malformed.txt:6: public list of base given twice",
        kFixtures + "/circle/malformed.txt:8: not \"folder public: headers\", \"folder friends: folders\" or " +
            "\"folder uses: X libraries\": base secret: a.h",
        kFixtures + "/circle/malformed.txt:9: uses list of base: Gtk is not an X library",
        kFixtures + "/circle/malformed.txt:10: uses list of base given twice",
        kFixtures + "/circle/malformed.txt:7: friends list of ghost: ghost is not in the table",
    };
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(broken.may_include.size(), 1u);
}

// A floor with a public list: another floor may include only those of its
// headers, its friend any of them, and a public header that is not there
// is named too.
TEST(Floors, InnerHeaderOfAnotherFloorIsNamed)
{
    const std::vector<std::string> bad = faults_of_tree(kFixtures + "/public/src");
    const std::vector<std::string> expected = {
        "src/floors.txt: low public: gone.h is not in src/low",
        "src/high/high.cpp:3: includes low/inner.h, but inner.h is not public in low",
    };
    EXPECT_EQ(bad, expected) << joined(bad);
}

// A floor may include the headers of the X libraries its uses line names
// and of no other; a floor without one, of none. Xt's headers sit in X11/
// beside Xlib's, Motif's in Xm/.
TEST(Floors, XHeaderOfALibraryTheFloorDoesNotUseIsNamed)
{
    const std::vector<std::string> bad = faults_of_tree(kFixtures + "/xlibs/src");
    const std::vector<std::string> expected = {
        "src/bottom/bottom.h:3: includes <X11/Xlib.h> of Xlib, but bottom does not use Xlib",
        "src/low/low.cpp:5: includes <X11/Intrinsic.h> of Xt, but low does not use Xt",
        "src/low/low.cpp:6: includes <Xm/Xm.h> of Motif, but low does not use Motif",
        "src/low/low.cpp:7: includes <X11/Xft/Xft.h> of Xft, but low does not use Xft",
        "src/low/low.cpp:8: includes <X11/xpm.h> of Xpm, but low does not use Xpm",
    };
    EXPECT_EQ(bad, expected) << joined(bad);

    const std::pair<const char *, const char *> headers[] = {
        {"X11/Xlib.h", "Xlib"},      {"X11/Xutil.h", "Xlib"},    {"X11/cursorfont.h", "Xlib"},
        {"X11/Intrinsic.h", "Xt"},   {"X11/StringDefs.h", "Xt"}, {"X11/Shell.h", "Xt"},
        {"Xm/PushB.h", "Motif"},     {"X11/Xft/Xft.h", "Xft"},   {"X11/xpm.h", "Xpm"},
        {"sys/socket.h", ""},        {"gtest/gtest.h", ""},      {"X11.h", ""},
    };
    for (const auto &[header, library] : headers)
        EXPECT_EQ(x_library_of_header(header), library) << header;
}

// The source tree itself: its table holds no circle and every include of
// every file under src/ is one the table allows.
TEST(Floors, SourceTreeKeepsItsFloors)
{
    const std::vector<std::string> bad = faults_of_tree(kSource + "/src");
    EXPECT_TRUE(bad.empty()) << joined(bad);
}
