// Project recovery: name normalisation, the silent check, the backups and
// the index writer's backup step.
#include "project_fixture.h"

#include "base/replace_file.h"
#include "project/recovery.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

using namespace project_test;

class Recovery : public ProjectTest {
protected:
    std::string dir() const { return base + "MyFirst.prj/"; }

    void put_plot_file(int number)
    {
        char name[24];
        std::snprintf(name, sizeof name, "PlotFile%3.3d", number);
        std::ofstream(project_file(name), std::ios::binary) << "word and more";
    }

    void put_index(const std::string &text) { std::ofstream(project_file("PlotMainList"), std::ios::binary) << text; }

    int check() { return Test_save_base(base.c_str(), "MyFirst.prj/"); }

    // Writes table t as the index keeping the old one, with a file size
    // limit of 120 bytes when `limited` (a write of a longer index then
    // fails, as on a full disk; the captured output still fits); what it
    // printed goes to `out`.
    bool write_keeping_old(const PlotIndexTable &t, bool limited, std::string &out)
    {
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tiny = saved;
        tiny.rlim_cur = 120;
        if (limited)
            setrlimit(RLIMIT_FSIZE, &tiny);
        testing::internal::CaptureStdout();
        const bool ok = WriteMainList(t, dir(), true);
        out = testing::internal::GetCapturedStdout();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        return ok;
    }
};

TEST(RecoveryName, Normalisation)
{
    struct Case {
        const char *typed;
        int result;
        const char *name;
    } cases[] = {
        {"My Project", 1, "MyProject.prj/"},
        {".Ardeno/MyFirst.prj/", 1, "MyFirst.prj/"},
        {"Big.PRJ//", 1, "Big.prj/"},
        {"abc.prj", 1, "abc.prj/"},
        {"", 0, ""},
        {"a b//", 0, "a b//"},  // fewer than 3 characters left
    };
    for (const Case &c : cases) {
        std::string name = c.typed;
        EXPECT_EQ(test_prj(name), c.result) << c.typed;
        if (c.result) {
            EXPECT_EQ(name, c.name) << c.typed;
        }
    }
}

TEST_F(Recovery, CheckCodes)
{
    // An empty directory, and one that is not there.
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(Test_save_base(base.c_str(), "Missing.prj/"), 0);
    EXPECT_EQ(Test_save_base(base.c_str(), "ab"), 0);
    for (int n : {0, 1, 2})
        put_plot_file(n);
    // No index, then an index without a count.
    EXPECT_EQ(check(), 3);
    put_index("NbPlotFiles:\n");
    EXPECT_EQ(check(), 3);
    put_index("NbPlotFiles:    3\n   0   13    1    1\na\n   1   13    0    1\nb\n   2   13    0    1\nc\n");
    EXPECT_EQ(check(), 1);
    // Found through the typed forms of the name as well.
    EXPECT_EQ(Test_save_base(base.c_str(), "My First"), 1);
    EXPECT_EQ(Test_save_base(base.c_str(), ".Ardeno/MyFirst.prj/"), 1);
    ASSERT_EQ(unlink(project_file("PlotFile001").c_str()), 0);
    EXPECT_EQ(check(), 2);
    // Same files, but a count that disagrees.
    put_index("NbPlotFiles:    3\n   0   13    1    1\na\n   2   13    0    1\nc\n");
    EXPECT_EQ(check(), 2);
    put_index("NbPlotFiles:    2\n   0   13    1    1\na\n   2   13    0    1\nc\n");
    EXPECT_EQ(check(), 1);
    // A file shorter than a word is not a plot file.
    std::ofstream(project_file("PlotFile005"), std::ios::binary) << "ab";
    EXPECT_EQ(check(), 1);
}

TEST_F(Recovery, MoreThanAHundredPlotFilesNeverMatch)
{
    std::string index = "NbPlotFiles:  101\n";
    for (int n = 0; n < 101; ++n) {
        put_plot_file(n);
        if (n < 100)
            index += "   " + std::to_string(n) + " 13 0 1\nt\n";
    }
    put_index(index);
    EXPECT_EQ(check(), 2);
}

TEST_F(Recovery, BackupTakesTheFirstFreeNumber)
{
    for (const char *n : {"01", "02", "03", "04", "05"})
        std::ofstream(project_file(std::string("PlotMainList") + n)) << "old";
    put_index("NbPlotFiles:    0\n");
    EXPECT_EQ(save_PlotMainList(dir()), project_file("PlotMainList06"));
    EXPECT_EQ(slurp(project_file("PlotMainList06")), "NbPlotFiles:    0\n");
    EXPECT_FALSE(exists(project_file("PlotMainList")));
    EXPECT_EQ(slurp(project_file("PlotMainList01")), "old");
}

TEST_F(Recovery, WriterKeepsTheOldIndexOnlyWhenAsked)
{
    PlotIndexTable t{};
    char title[] = "Title";
    t.title[0] = title;
    t.number[0] = 4;
    t.size[0] = 99;
    ASSERT_TRUE(WriteMainList(t, dir()));
    EXPECT_FALSE(exists(project_file("PlotMainList01")));
    ASSERT_TRUE(WriteMainList(t, dir(), true));
    EXPECT_EQ(slurp(project_file("PlotMainList01")), slurp(project_file("PlotMainList")));
    EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    1\n   4        99    0    5\nTitle\n");
}

// An index missing or not movable when the writer keeps the old one: no
// backup name is left behind, an empty one least of all, whether the new
// index is then written or its write fails.
TEST_F(Recovery, WriterWithoutAnIndexToKeepLeavesNoBackup)
{
    struct Case {
        const char *name;
        bool folder;       // the index name holds a folder (rename fails)
        bool write_fails;  // a file size limit makes the new index's write fail
    } const cases[] = {
        {"no index, written", false, false},
        {"no index, write fails", false, true},
        {"a folder for the index", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(project_file("PlotMainList"));
        std::filesystem::remove(project_file("PlotMainList01"));
        if (c.folder) {
            ASSERT_EQ(mkdir(project_file("PlotMainList").c_str(), 0755), 0);
        }
        PlotIndexTable t{};
        std::string title(300, 't');
        if (c.write_fails)
            t.title[0] = title.data();
        std::string out;
        const bool ok = write_keeping_old(t, c.write_fails, out);
        EXPECT_EQ(ok, !c.write_fails && !c.folder);
        EXPECT_FALSE(exists(project_file("PlotMainList01")));
        if (ok) {
            EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    0\n");
        } else if (!c.folder) {
            EXPECT_FALSE(exists(project_file("PlotMainList")));
        }
    }
}

TEST_F(Recovery, FailedWritePutsTheOldIndexBack)
{
    put_index("NbPlotFiles:    0\n");
    PlotIndexTable t{};
    std::string title(300, 't');
    t.title[0] = title.data();
    std::string out;
    EXPECT_FALSE(write_keeping_old(t, true, out));
    EXPECT_EQ(out, "\n " + Ard_save_failed_text(project_file("PlotMainList"), EFBIG) + " \n");
    EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    0\n");
}

class RecoveryReport : public Recovery {
protected:
    int sizes[3] = {};

    // Plot files 0, 1 and 2 titled a, b and c, with 0, 1 and 2 curves, and
    // their index, entry 0 linked twice.
    void put_project()
    {
        const char *titles[] = {"a", "b", "c"};
        for (int n = 0; n < 3; ++n) {
            clear_all_all(0);
            xplot_init_winmcurve(0);
            for (int c = 0; c < n; ++c)
                put_curve(c, {0, 1}, {0, 1});
            std::strcpy(GRAPH[0].title, titles[n]);
            sizes[n] = PlotGraWrite(n);
            ASSERT_GT(sizes[n], 0);
        }
        put_index("NbPlotFiles:    3\n   0   " + std::to_string(sizes[0]) + "    2    1\na\n   1   " +
                  std::to_string(sizes[1]) + "    0    1\nb\n   2   " + std::to_string(sizes[2]) + "    1    1\nc\n");
    }

    std::string report(int apply)
    {
        std::string text;
        EXPECT_EQ(Ardeno_recover_desc(base.c_str(), "MyFirst", text, apply), 1);
        return text;
    }
};

TEST_F(RecoveryReport, CorrectBaseWritesNothing)
{
    put_project();
    const std::string text = report(1);
    EXPECT_EQ(text.rfind("Correct  Base !! \n", 0), 0u) << text;
    EXPECT_NE(text.find("\tGraph number: 3\n  0 -> No  curve  in: a\n  1 ->   1 curve  in: b\n  2 ->   2 curves in: c\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(exists(project_file("PlotMainList01")));
}

TEST_F(RecoveryReport, RemovedPlotFileIsReportedThenMended)
{
    put_project();
    ASSERT_EQ(unlink(project_file("PlotFile001").c_str()), 0);
    const std::string before = slurp(project_file("PlotMainList"));
    const std::string text = report(0);
    EXPECT_EQ(text.rfind("CORRUPTED BASE !! CLICK APPLY (Links may be lost)\n", 0), 0u) << text;
    EXPECT_NE(text.find(" (  3 currently graph ) \nbc\nAFTER RECOVERY"), std::string::npos) << text;
    EXPECT_NE(text.find("\tGraph number: 2\n  0 -> No  curve  in: a\n  2 ->   2 curves in: c\n"), std::string::npos)
        << text;
    EXPECT_EQ(slurp(project_file("PlotMainList")), before);
    EXPECT_EQ(report(1).rfind("UPDATED BASE \n", 0), 0u);
    EXPECT_EQ(slurp(project_file("PlotMainList01")), before);
    EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    2\n   0 " + std::string(9 - std::to_string(sizes[0]).size(), ' ') +
                                                       std::to_string(sizes[0]) + "    2    1\na\n   2 " +
                                                       std::string(9 - std::to_string(sizes[2]).size(), ' ') +
                                                       std::to_string(sizes[2]) + "    0    1\nc\n");
    EXPECT_EQ(check(), 1);
}

TEST_F(RecoveryReport, MissingIndexIsBuilt)
{
    put_project();
    ASSERT_EQ(unlink(project_file("PlotMainList").c_str()), 0);
    EXPECT_EQ(report(0).rfind("BUILD  BASE !! CLICK APPLY\n", 0), 0u);
    EXPECT_EQ(report(1).rfind("UPDATED BASE \n", 0), 0u);
    EXPECT_EQ(slurp(project_file("PlotMainList01")), "");
    EXPECT_EQ(check(), 1);
}

TEST_F(RecoveryReport, EmptyOrMissingProjectAndDamagedPlotFile)
{
    EXPECT_EQ(report(0), "No saved graph \n");
    std::string text = "kept";
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ardeno_recover_desc(base.c_str(), "Nowhere", text, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NOT DIRECTORY \n");
    EXPECT_EQ(text, "kept");
    // A plot file cut short is present but gets no entry.
    put_project();
    const std::string bytes = slurp(project_file("PlotFile002"));
    std::ofstream(project_file("PlotFile002"), std::ios::binary) << bytes.substr(0, 40);
    text = report(0);
    EXPECT_NE(text.find("\tGraph number: 3\n  0 -> No  curve  in: a\n  1 ->   1 curve  in: b\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("in: c"), std::string::npos) << text;
}

// Loading the current project's index opens the recovery dialog (through
// the shell's hook) only for an index that differs from the plot files or
// cannot be read; loading goes on with the stored index either way.
TEST_F(Recovery, LoadingADamagedIndexOpensTheDialogAndGoesOn)
{
    static std::vector<std::string> opened;
    opened.clear();
    shell_hooks.open_recovery = [](const char *base_dir, const char *project) {
        opened.push_back(std::string(base_dir) + "|" + project);
    };
    struct Case {
        const char *what;
        bool files, index, damaged;
        int shown;   // display lines after the load
    } cases[] = {
        {"empty project", false, false, false, 0},
        {"correct index", true, true, false, 3},
        {"no index", true, false, true, 0},
        {"a file removed", true, true, true, 3},
    };
    for (const Case &c : cases) {
        for (int n : {0, 1, 2})
            unlink(project_file("PlotFile00" + std::to_string(n)).c_str());
        unlink(project_file("PlotMainList").c_str());
        if (c.files)
            for (int n : {0, 1, 2})
                put_plot_file(n);
        if (c.index)
            put_index("NbPlotFiles:    3\n   0   13    1    1\na\n   1   13    0    1\nb\n   2   13    0    1\nc\n");
        if (c.damaged && c.index)
            unlink(project_file("PlotFile001").c_str());
        opened.clear();
        PlotGraReadTab(1);
        if (c.damaged) {
            ASSERT_EQ(opened.size(), 1u) << c.what;
            EXPECT_EQ(opened[0], base + "|MyFirst.prj/") << c.what;
        } else {
            EXPECT_TRUE(opened.empty()) << c.what;
        }
        EXPECT_EQ(BASE.display_lines, c.shown) << c.what;
    }
}
