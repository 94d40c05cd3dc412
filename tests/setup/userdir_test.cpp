// The per-user directory on a temporary home: first run, the last project,
// and a home directory where nothing can be created; at start-up, the first
// project made when there is no last one.
#include <gtest/gtest.h>

#include "app/project_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "project/project_base.h"
#include "setup/userdir.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ardeno_test;

namespace {

class UserDir : public ::testing::Test {
protected:
    TempDir home;
    mode_t old_mask = 0;

    void SetUp() override
    {
        // The mask decides the modes of new directories. With 022 none of the bits of 0755 is
        // removed, whatever mask the tests were started with.
        old_mask = umask(022);
        Ard_set_current_window(1);
        Ard_strlcpy(dirHome, home.path().c_str());
        // Emptied, so a project name found after the call was put there by the call and not by an
        // earlier test.
        for (auto &name : BASE.window_project)
            name[0] = 0;
        MainProjName[0] = 0;
    }
    void TearDown() override
    {
        // The mask belongs to the whole process, so it must be put back for the tests that follow.
        umask(old_mask);
        dirHome[0] = 0;
    }

    std::string ardeno(const std::string &name = "") const { return home.file(".Ardeno/" + name); }

    // Gives 0 when the path is missing or is no directory, so a comparison with 0 also tests that
    // nothing was made. The mask 07777 strips the file type from the mode.
    static mode_t mode_of(const std::string &path)
    {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return 0;
        return st.st_mode & 07777;
    }
};

}  // namespace

TEST_F(UserDir, FirstRunCreatesTheDirectoryAndItsMarker)
{
    EXPECT_EQ(Ard_enter_user_directory(), 0);   // no last project
    EXPECT_EQ(std::string(BASE.base_dir), home.path() + "/.Ardeno/");
    EXPECT_EQ(mode_of(home.file(".Ardeno")), 0755u);
    // The marker is itself a directory, not a file, which is why mode_of can look at it.
    EXPECT_EQ(mode_of(ardeno(".V7.2")), 0755u);
}

TEST_F(UserDir, AnExistingDirectoryGetsNoMarker)
{
    // Mode 0700 differs from the 0755 of a first run, so the test sees whether the call changes
    // the mode of a directory it finds.
    mkdir(ardeno().c_str(), 0700);
    EXPECT_EQ(Ard_enter_user_directory(), 0);
    EXPECT_EQ(mode_of(ardeno(".V7.2")), 0u);
    EXPECT_EQ(mode_of(home.file(".Ardeno")), 0700u);
}

TEST_F(UserDir, TheLastProjectIsReopened)
{
    mkdir(ardeno().c_str(), 0755);
    mkdir(ardeno("Survey.prj").c_str(), 0755);
    // The leading blanks and the second line check that just the first word is taken as the
    // project's name.
    write_file(ardeno(".MyLastProject"), "  Survey.prj\nother words");
    EXPECT_EQ(Ard_enter_user_directory(), 1);
    // The one stored name goes to all twelve windows, not just to the current one.
    for (int w = 0; w < 12; ++w)
        EXPECT_STREQ(BASE.window_project[w], "Survey.prj") << w;
    EXPECT_STREQ(MainProjName, "Survey.prj");
}

TEST_F(UserDir, NoUsableLastProjectOpensTheProjectDialog)
{
    mkdir(ardeno().c_str(), 0755);
    // The directories "p" and the long name do exist, so these two cases are refused for the
    // length of the name and not for a missing project.
    mkdir(ardeno("p").c_str(), 0755);
    std::string long_name(100, 'n');
    mkdir(ardeno(long_name).c_str(), 0755);
    write_file(ardeno("plainfile"), "");

    struct Case {
        const char *what;
        std::string content;   // empty: no .MyLastProject
    } cases[] = {
        {"no file", ""},
        {"one character", "p"},
        {"removed project", "Gone.prj"},
        {"a file, not a directory", "plainfile"},
        {"name longer than a project slot", long_name},
        {"only blanks", "   \n\n"},
    };
    for (const Case &c : cases) {
        // All cases share one home directory, so the file of the case before has to go first.
        unlink(ardeno(".MyLastProject").c_str());
        if (!c.content.empty())
            write_file(ardeno(".MyLastProject"), c.content);
        // The case before ended with the first project chosen; without this its name would still
        // be here.
        MainProjName[0] = 0;
        EXPECT_EQ(Ard_enter_user_directory(), 0) << c.what;
        EXPECT_STREQ(MainProjName, "") << c.what;
        // A length below the slot's size means the name is still terminated, which matters most
        // for the name of 100 characters.
        EXPECT_LT(std::strlen(BASE.window_project[0]), sizeof BASE.window_project[0]) << c.what;
        // At start-up the first start's project is made and chosen instead.
        EXPECT_EQ(create_ARDENO_directory(), 0) << c.what;
        EXPECT_STREQ(MainProjName, "MyFirst.prj/") << c.what;
        EXPECT_LT(std::strlen(BASE.window_project[0]), sizeof BASE.window_project[0]) << c.what;
    }
}

using UserDirDeathTest = UserDir;

TEST_F(UserDirDeathTest, AHomeWhereNothingCanBeCreatedEndsTheProgram)
{
    write_file(home.file("afile"), "");
    // Three homes that fail for anyone. The last leaves one character free before the terminator,
    // while "/.Ardeno/" needs nine.
    std::vector<std::string> homes = {
        "/proc",                       // read-only even for root
        home.file("afile") + "/home",  // below a plain file
        std::string(ARD_PATH_LEN - 2, 'h'),   // no room for "/.Ardeno/"
    };
    // Root may write in a directory of mode 0555, so this home fails for ordinary users only.
    if (geteuid() != 0) {
        mkdir(home.file("ro").c_str(), 0555);
        homes.push_back(home.file("ro"));
    }
    for (const std::string &h : homes) {
        // Set before EXPECT_EXIT, whose statement runs in a child process that starts with this
        // value. The exit therefore ends the child and the loop goes on.
        Ard_strlcpy(dirHome, h.c_str());
        // Standard output goes to the error stream so the messages can be matched.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                Ard_enter_user_directory();
            },
            testing::ExitedWithCode(255),
            "Can't create or open: .*\nYou have to create a directory \\(.Ardeno\\) under your \\$home\n")
            << h;
    }
}

TEST(UserDirProgram, AReadOnlyHomeEndsStartUp)
{
    ARDENO_NEED_DISPLAY(display, 24);
    RunOptions opt;
    opt.env["HOME"] = "/proc";   // read-only even for root
    opt.env["DISPLAY"] = display;
    opt.timeout_seconds = 60;
    RunResult r = run({program_path()}, opt);
    EXPECT_EQ(r.status, 255);
    // The same failure met by the whole program: the message has to name the complete path it
    // tried, and the exit status is again 255.
    EXPECT_NE(r.out.find("Can't create or open: /proc/.Ardeno/\n"
                         "You have to create a directory (.Ardeno) under your $home\n"),
              std::string::npos)
        << r.out;
}
