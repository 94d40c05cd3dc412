// Project names, creation and selection, and the list of projects.
#include "project_fixture.h"

#include "app/project_dialog.h"
#include "base/message.h"

using namespace project_test;

// The three result codes are 1 for a usable name, 0 for one too short and -1 for one refused, here
// any name containing a slash before its end. Blanks and trailing slashes go first:
// "myplot.PRJ///" loses its slashes, its suffix is put in lower case, and one slash is added back.
TEST(ProjectNames, TypedNamesBecomeDirectoryNames)
{
    struct Case {
        const char *typed;
        int result;
        const char *name;
    } cases[] = {
        {"my plot", 1, "myplot.prj/"},
        {"myplot.PRJ///", 1, "myplot.prj/"},
        {"ab.prj", 1, "ab.prj/"},
        {"  a b c  ", 1, "abc.prj/"},
        {"ab", 0, ""},
        {"a///", 0, ""},
        {"", 0, ""},
        {"sub/dir.prj", -1, ""},
        {"../up", -1, ""},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so that an expected "" proves a rejected name wrote nothing to
        // the buffer.
        char out[64] = "";
        EXPECT_EQ(Plot_normalise_project_name(c.typed, out), c.result) << c.typed;
        EXPECT_STREQ(out, c.name) << c.typed;
    }
    // 58 characters and ".prj/" fill the 64-byte name slot exactly.
    char out[64];
    EXPECT_EQ(Plot_normalise_project_name(std::string(58, 'x').c_str(), out), 1);
    EXPECT_EQ(std::string(out).size(), 63u);
    // 59 characters, ".prj/" and the terminating zero need 65 bytes, one too many, and the name is
    // refused instead of cut.
    EXPECT_EQ(Plot_normalise_project_name(std::string(59, 'x').c_str(), out), -1);
}

class ProjectSelect : public ProjectTest {};

TEST_F(ProjectSelect, CreatesSelectsAndRemembersAProject)
{
    ASSERT_EQ(Plot_drawrefrselectSEL("my plot"), 1);
    struct stat st;
    ASSERT_EQ(stat((base + "myplot.prj").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_STREQ(MainProjName, "myplot.prj/");
    EXPECT_STREQ(BASE.window_project[0], "myplot.prj/");
    // Only the current window, set to 0 by SetUp, takes the new project.
    EXPECT_STREQ(BASE.window_project[1], "");
    EXPECT_EQ(slurp(base + ".MyLastProject"), "myplot.prj/");
}

TEST_F(ProjectSelect, AnExistingProjectIsSelectedAndItsIndexRead)
{
    // After the count, an entry is a line with plot number, size, links and title length, then the
    // title itself: number 4, 100 bytes, no links, 3 letters.
    std::ofstream(base + "MyFirst.prj/PlotMainList") << "NbPlotFiles:    1\n   4       100    0    3\nOne\n";
    std::ofstream(base + "MyFirst.prj/keep") << "x";
    // SetUp has already selected this project, so the name is cleared to make the call below a
    // real change.
    MainProjName[0] = 0;
    ASSERT_EQ(Plot_drawrefrselectSEL("MyFirst"), 1);
    EXPECT_TRUE(exists(base + "MyFirst.prj/keep"));
    EXPECT_STREQ(BASE.index.title[0], "One");
    EXPECT_EQ(BASE.index.number[0], 4);
}

TEST_F(ProjectSelect, TheListHoldsOnlyProjectDirectories)
{
    mkdir((base + "Old.prj").c_str(), 0755);
    mkdir((base + "notaproject").c_str(), 0755);
    mkdir((base + ".hidden.prj").c_str(), 0755);
    // Each of these entries misses one condition: the suffix, a name without a leading dot, or
    // being a directory.
    std::ofstream(base + "file.prj") << "x";
    Load_base_set_PRJ();
    std::vector<std::string> listed;
    for (char *p : BASE.projects)
        if (p)
            listed.push_back(p);
    // The comparison includes the order and the ".Ardeno/" prefix, which the selection below has
    // to strip again.
    EXPECT_EQ(listed, (std::vector<std::string>{".Ardeno/MyFirst.prj/", ".Ardeno/Old.prj/"}));
    ASSERT_EQ(Plot_select_listed_project(".Ardeno/Old.prj/"), 1);
    EXPECT_STREQ(MainProjName, "Old.prj/");
}

TEST_F(ProjectSelect, ShortAndRefusedNamesChangeNothing)
{
    ::testing::internal::CaptureStdout();
    // Both kinds of bad name return 0 here, so the printed output is what tells them apart: a
    // short name is silent, a refused one is reported.
    EXPECT_EQ(Plot_drawrefrselectSEL("ab"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    for (const char *name : {"a/b.prj", "../../etc"}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Plot_drawrefrselectSEL(name), 0);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find("Unable to create the project directory"),
                  std::string::npos);
    }
    EXPECT_STREQ(MainProjName, "MyFirst.prj/");
    EXPECT_FALSE(exists(base + ".MyLastProject"));
}

TEST_F(ProjectSelect, FirstStartMakesMyFirstEveryWindowsProject)
{
    std::string cmd = "rm -rf '" + base + "MyFirst.prj'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int opened = 0;
    // The hook's lambda captures nothing, so it reaches the local counter through this static
    // pointer.
    static int *count = nullptr;
    count = &opened;
    shell_hooks.open_free_window = [] { ++*count; };
    Plot_drawbase2(0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(exists(base + "MyFirst.prj"));
    EXPECT_EQ(slurp(base + ".MyLastProject"), "MyFirst.prj/");
    for (auto &p : BASE.window_project)
        EXPECT_STREQ(p, "MyFirst.prj/");
    EXPECT_EQ(MYLASTPROJECT, 0);
}

TEST_F(ProjectSelect, FirstStartOverAPlainFileOpensNoWindow)
{
    std::string cmd = "rm -rf '" + base + "MyFirst.prj'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // A plain file now holds the name, so the directory cannot be made.
    std::ofstream(base + "MyFirst.prj") << "x";
    static int opened = 0;
    shell_hooks.open_free_window = [] { ++opened; };
    ::testing::internal::CaptureStdout();
    Plot_drawbase2(0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Unable to create the project directory"),
              std::string::npos);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(exists(base + ".MyLastProject"));
}
