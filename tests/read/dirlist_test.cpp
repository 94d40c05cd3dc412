// Directory listings, the name filter, the directory moves, the LastDir
// file and the multiple selection of the read dialog, without a display.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "read/dirlist.h"
#include "support/process.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ardeno_test::TempDir;
using ardeno_test::read_file;
using ardeno_test::write_file;

namespace {

// ListDir edits the path it is given, so the name goes into a local buffer of full path length.
// The edited path is dropped here; a test that wants to see it has to call ListDir itself.
std::vector<std::string> list(const std::string &dir, int max = ARD_LIST_SLOTS)
{
    char path[ARD_PATH_LEN];
    Ard_strlcpy(path, dir.c_str());
    std::vector<std::string> items;
    ListDir(path, sizeof path, items, max);
    return items;
}

void touch(const std::string &path) { write_file(path, ""); }

// Listing, filter and selection work on global variables, so the fixture clears the filter and the
// selection before and after each test. It uses two temporary directories: dir_ is the one listed,
// home_ stands in for the home directory, so that .Ardeno/LastDir is written there.
class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileFilter[0] = 0;
        clearEXTSEL();
        EXTSELBUSY = 0;
        Ard_strlcpy(dirHome, home_.path().c_str());
        // dirUser carries its closing slash because the LastDir test compares dirName with it
        // character by character.
        Ard_strlcpy(dirUser, (dir_.path() + "/").c_str());
        Ard_strlcpy(dirName, dirUser);
    }
    void TearDown() override
    {
        fileFilter[0] = 0;
        clearEXTSEL();
        EXTSELBUSY = 0;
        dirHome[0] = 0;   // the temporary home goes with the test
    }
    TempDir dir_, home_;
};

}  // namespace

TEST_F(DirListTest, EmptyMissingAndCrowdedDirectories)
{
    // A directory without names does not give an empty vector: a placeholder entry comes first,
    // then the end marker.
    const std::vector<std::string> empty{ARD_LIST_NO_FILES, ARD_LIST_END};
    EXPECT_EQ(list(dir_.path()), empty);
    // Names that start with a dot are left out, files and directories alike, so the result is
    // still that of an empty directory.
    touch(dir_.file(".hidden"));
    mkdir(dir_.file(".git").c_str(), 0755);
    EXPECT_EQ(list(dir_.path()), empty);
    EXPECT_EQ(list(dir_.file("nowhere")), (std::vector<std::string>{ARD_LIST_NOT_FOUND, ARD_LIST_END}));

    // Byte order, directories with their "/".
    for (const char *n : {"b", "B", "a.dat", "Z"})
        touch(dir_.file(n));
    mkdir(dir_.file("sub").c_str(), 0755);
    // Upper case comes first because 'B' (66) and 'Z' (90) are below 'a' (97); a locale's sort
    // order would give another result.
    EXPECT_EQ(list(dir_.path()), (std::vector<std::string>{"B", "Z", "a.dat", "b", "sub/", ARD_LIST_END}));

    // More names than the list holds: 2046 names, the marker, the end.
    TempDir many;
    // Counting from 10000 gives names of equal length, f10000 to f12099, 54 more than the 2046
    // that fit.
    for (int i = 0; i < 2100; ++i)
        touch(many.file("f" + std::to_string(10000 + i)));
    std::vector<std::string> items = list(many.path());
    // This has to be an ASSERT, since the next lines index entries 2046 and 2047 and would read
    // past the end of a shorter list.
    ASSERT_EQ(items.size(), 2048u);
    EXPECT_EQ(items[2046], ARD_LIST_TOO_MANY);
    EXPECT_EQ(items[2047], ARD_LIST_END);
}

TEST_F(DirListTest, PathIsCompletedWithItsSlash)
{
    char path[ARD_PATH_LEN];
    // The three trailing blanks must be cut before the slash is added, and both changes are made
    // in the caller's buffer.
    Ard_strlcpy(path, (dir_.path() + "   ").c_str());
    std::vector<std::string> items;
    ListDir(path, sizeof path, items, ARD_LIST_SLOTS);
    EXPECT_EQ(std::string(path), dir_.path() + "/");
}

TEST_F(DirListTest, FilterBringsMatchesFirst)
{
    // Matches move to the front and the others follow, both groups keeping the order they have
    // here. With "*data", adata and data lead because the star also stands for nothing, while
    // data2 fails on its last character.
    const std::vector<std::string> names{"a", "adata", "b/", "data", "data2", "xdatay"};
    struct Case {
        const char *filter;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"*data", {"adata", "data", "a", "b/", "data2", "xdatay"}},
        {"**data", {"adata", "data", "a", "b/", "data2", "xdatay"}},
        {"data*", {"data", "data2", "a", "adata", "b/", "xdatay"}},
        {"*data*", {"adata", "data", "data2", "xdatay", "a", "b/"}},
        {"*/", {"b/", "a", "adata", "data", "data2", "xdatay"}},
        {"nomatch*", names},
    };
    for (const Case &c : cases) {
        Ard_strlcpy(fileFilter, c.filter);
        // Filter reorders the vector in place, so each pattern starts from a new copy.
        std::vector<std::string> items = names;
        Filter(items, items.size());
        EXPECT_EQ(items, c.order) << c.filter;
    }
    EXPECT_STREQ(fileFilter, "nomatch*");
    // Filter also rewrites the global pattern, reducing a double star to one, even when no item
    // matches.
    Ard_strlcpy(fileFilter, "a**b");
    std::vector<std::string> items{"x"};
    Filter(items, 1);
    EXPECT_STREQ(fileFilter, "a*b");
    // The part before the star uses up both characters of "ab", and the same b may not serve again
    // as the ending.
    EXPECT_FALSE(Ard_filter_match("ab*b", "ab"));
    // The ending is longer than the name here, so there is no room for a match.
    EXPECT_FALSE(Ard_filter_match("*abc", "bc"));
    // A question mark is an ordinary character and matches only itself.
    EXPECT_TRUE(Ard_filter_match("a?c", "a?c"));
    EXPECT_FALSE(Ard_filter_match("a?c", "abc"));
}

TEST_F(DirListTest, MovesBetweenDirectories)
{
    // A field ending in a slash loses its last directory, one ending in a name loses just that
    // name, and the root or an empty field gives the root.
    struct Case {
        const char *field;
        const char *back;
    };
    for (const Case &c : {Case{"/a/", "/"}, Case{"/", "/"}, Case{"/a/b", "/a/"}, Case{"", "/"}}) {
        ASSERT_TRUE(Ard_dir_back(c.field));
        EXPECT_STREQ(dirName, c.back) << c.field;
    }
    ASSERT_TRUE(Ard_dir_select("/tmp   "));
    EXPECT_STREQ(dirName, "/tmp/");
    ASSERT_TRUE(Ard_dir_select(""));
    EXPECT_STREQ(dirName, "/");
    ASSERT_TRUE(Ard_dir_select("  /tmp"));
    // Only trailing blanks are cut; leading ones are kept as part of the name.
    EXPECT_STREQ(dirName, "  /tmp/");

    // A directory too long for dirName is refused; dirName stays.
    Ard_strlcpy(dirName, "/keep/");
    NODISPLAY = 1;
    testing::internal::CaptureStdout();
    // The slash in front, 338 letters and the closing slash make 340 characters, one too many.
    // With 337 letters the result is 339 long and is accepted below.
    EXPECT_FALSE(Ard_dir_select(("/" + std::string(338, 'x')).c_str()));
    EXPECT_FALSE(Ard_dir_set(("/" + std::string(338, 'x')).c_str()));
    EXPECT_FALSE(Ard_dir_select(std::string(10000, 'y').c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("too long"), std::string::npos);
    EXPECT_STREQ(dirName, "/keep/");
    EXPECT_TRUE(Ard_dir_select(("/" + std::string(337, 'x')).c_str()));
    EXPECT_EQ(std::strlen(dirName), 339u);
    Ard_strlcpy(dirName, "/keep/");
    testing::internal::CaptureStdout();
    // Entering appends to dirName: 6 characters of "/keep/" and 335 more make 341, so the move is
    // refused although the name alone would fit.
    EXPECT_FALSE(Ard_dir_enter((std::string(334, 'z') + "/").c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(dirName, "/keep/");
}

TEST_F(DirListTest, LastDirFollowsEachListingAndIsReadAtStart)
{
    mkdir(dir_.file("data").c_str(), 0755);
    // The name is set without its slash; the listing completes it, and LastDir holds the completed
    // form.
    Ard_strlcpy(dirName, dir_.file("data").c_str());
    Ard_list_dirname();
    const std::string last = home_.file(".Ardeno/LastDir");
    EXPECT_EQ(read_file(last), dir_.file("data") + "/");

    // With dirName emptied, the directory expected next can only have come from the file.
    Ard_strlcpy(dirName, "");
    ARD_read_maindir();
    EXPECT_EQ(std::string(dirName), dir_.file("data") + "/");

    // Passed over: no directory, a path too long, noise.
    const std::string noisy(100000, '\x7f');
    // The explicit length 5 keeps the leading NUL, at which a plain literal would end. For all of
    // these contents dirName falls back to dirUser.
    for (const std::string &content : {std::string("/no/such/dir/"), "/" + std::string(400, 'a'), noisy,
                                       std::string("\0/tmp", 5), std::string()}) {
        write_file(last, content);
        ARD_read_maindir();
        EXPECT_STREQ(dirName, dirUser);
    }
    // The first word only.
    write_file(last, dir_.file("data") + "/ trailing words\n");
    ARD_read_maindir();
    EXPECT_EQ(std::string(dirName), dir_.file("data") + "/");
}

TEST_F(DirListTest, MultipleSelection)
{
    mkdir(dir_.file("sub").c_str(), 0755);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("f" + std::to_string(i));
    names.push_back("sub/");
    ListSelection r = Ard_select_items(names);
    EXPECT_EQ(r.kind, ListSelection::Files);
    // Of the 301 names offered 255 are kept, and the counter EXTSELNB has to agree with the size
    // of EXTSEL.
    EXPECT_EQ(EXTSELNB, 255);
    EXPECT_EQ(EXTSEL.size(), 255u);
    EXPECT_EQ(r.field, "255 selected files");
    // The selection holds as long as the field shows its summary or the name of one of its files;
    // other text gives it up.
    EXPECT_TRUE(Ard_selection_keeps("255 selected files"));
    EXPECT_TRUE(Ard_selection_keeps("f3"));
    EXPECT_FALSE(Ard_selection_keeps("other"));

    // One file: its name in the field.
    r = Ard_select_items({"f7"});
    EXPECT_EQ(r.kind, ListSelection::Files);
    EXPECT_EQ(r.field, "f7");
    EXPECT_EQ(EXTSELNB, 1);

    // While the apply loop runs: refused, the selection stays.
    Ard_select_items({"a", "b"});
    EXTSELBUSY = 1;
    r = Ard_select_items({"c", "d"});
    EXPECT_EQ(r.kind, ListSelection::Refused);
    EXPECT_EQ(r.field, ARD_SELECTION_BUSY);
    EXPECT_EQ(r.refused, 0);
    EXPECT_EQ(EXTSEL, (std::vector<std::string>{"a", "b"}));
    // ... but a single directory is still entered.
    const std::string before = dirName;
    r = Ard_select_items({"sub/"});
    EXPECT_EQ(r.kind, ListSelection::EnteredDirectory);
    EXPECT_EQ(std::string(dirName), before + "sub/");
}

TEST_F(DirListTest, DirectoryStackRemembersTheClickedPosition)
{
    // The stack is global too and the fixture does not clear it, so entries of earlier tests are
    // dropped here.
    Ard_dirstack_reset();
    stack_new_dir("/a/");            // listing of /a/ records "/"
    previous_cbs_position = 9;       // a click on item 9 of /a/ ...
    stack_new_dir("/a/sub/");        // ... entering /a/sub/ records /a/ at 9
    EXPECT_EQ(stack_set_dir("/a/"), 9);
    // The root was recorded before the click and returns 1; a directory that was never recorded
    // returns 0.
    EXPECT_EQ(stack_set_dir("/"), 1);
    EXPECT_EQ(stack_set_dir("/elsewhere/"), 0);
    // 48 entries, then the cursor replaces from entry 1 on.
    for (int i = 0; i < 60; ++i)
        stack_new_dir(("/d" + std::to_string(i) + "/x/").c_str());
    // Each call records the parent, /d0/ to /d59/, so the newest must still be found after the 48
    // entries have been used up.
    EXPECT_EQ(stack_set_dir("/d59/"), 1);
}

TEST_F(DirListTest, ListingAgainFollowsFilesWrittenAndRemovedAndTouchesNothingElse)
{
    touch(dir_.file("a.dat"));
    Ard_list_dirname();
    const std::string last = home_.file(".Ardeno/LastDir");
    // The first listing wrote LastDir. It is removed so that the check at the end can tell whether
    // listing again writes it.
    ASSERT_EQ(unlink(last.c_str()), 0);
    const std::vector<std::string> before = ldirItems;

    // The return value tells whether the list changed: false here, true after a file is added or
    // removed, and false again once the list has caught up.
    EXPECT_FALSE(Ard_relist_dirname());
    EXPECT_EQ(ldirItems, before);
    touch(dir_.file("b.dat"));
    EXPECT_TRUE(Ard_relist_dirname());
    EXPECT_EQ(ldirItems, (std::vector<std::string>{"a.dat", "b.dat", ARD_LIST_END}));
    EXPECT_FALSE(Ard_relist_dirname());
    ASSERT_EQ(unlink(dir_.file("a.dat").c_str()), 0);
    EXPECT_TRUE(Ard_relist_dirname());
    EXPECT_EQ(ldirItems, (std::vector<std::string>{"b.dat", ARD_LIST_END}));
    // No LastDir is written and the directory stays.
    EXPECT_NE(access(last.c_str(), F_OK), 0);
    EXPECT_EQ(std::string(dirName), dir_.path() + "/");
}
