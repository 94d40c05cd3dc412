// Output file names: the cleaning of the typed name, the numbered
// variants, and the promise that no existing file is ever opened for
// writing and that probe mode creates nothing.
#include <gtest/gtest.h>

#include "support/process.h"

#include "print/ps_device.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using ardeno_test::TempDir;
using ardeno_test::read_file;
using ardeno_test::write_file;

namespace {

bool exists(const std::string &p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

int entries(const std::string &dir)
{
    int n = 0;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (dirent *e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ++n;
        ::closedir(d);
    }
    return n;
}

// Runs the naming in `dir` (names relative to it) and returns the name.
std::string name_in(const TempDir &dir, const std::string &typed, const char *ext, int create, int *result)
{
    std::string full = typed;
    // Keep the blanks around the name where the user typed them.
    size_t lead = typed.find_first_not_of(' ');
    if (lead == std::string::npos)
        lead = typed.size();
    full = typed.substr(0, lead) + dir.path() + "/" + typed.substr(lead);
    char buf[4096];
    std::strncpy(buf, full.c_str(), sizeof buf - 1);
    buf[sizeof buf - 1] = '\0';
    *result = Plot_test_file_name(buf, ext, create);
    std::string out = buf;
    std::string prefix = dir.path() + "/";
    return out.rfind(prefix, 0) == 0 ? out.substr(prefix.size()) : out;
}

}  // namespace

TEST(OutputName, CleaningTheTypedName)
{
    struct Case {
        const char *typed, *ext, *result;
    } cases[] = {
        {"  fig.PS  ", ".ps", "fig.ps"},
        {"print05.ps", ".ps", "print.ps"},
        {"fig07.eps", ".ps", "fig.ps"},
        {"x.data.ps", ".eps", "x.eps"},
        {"run2", ".ps", "run2.ps"},
        {"plot123", ".ps", "plot1.ps"},
        {"a.eps.ps", ".ps", "a.ps"},
        {"frame.gif", ".gif", "frame.gif.gif"},
        {"table.TIF", ".tif", "table.tif"},
        {"cmds.com", ".com", "cmds.com"},
        {"plot.eps", ".ps", "plot.ps"},
    };
    for (const Case &c : cases) {
        for (int create : {1, 0}) {
            TempDir dir;
            int r = -1;
            EXPECT_EQ(name_in(dir, c.typed, c.ext, create, &r), c.result) << c.typed << " create " << create;
            EXPECT_EQ(r, 1);
            EXPECT_EQ(exists(dir.file(c.result)), create == 1) << c.typed;
        }
    }
    // Names no longer than the extension keep their ending.
    char dotps[64] = ".ps";
    TempDir dir;
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EXPECT_EQ(Plot_test_file_name(dotps, ".ps", 0), 1);
    EXPECT_STREQ(dotps, ".ps.ps");
    char digits[64] = "07";
    EXPECT_EQ(Plot_test_file_name(digits, ".ps", 0), 1);
    EXPECT_STREQ(digits, ".ps");
    ASSERT_EQ(::chdir("/"), 0);
}

TEST(OutputName, TakenNamesGetANumber)
{
    TempDir dir;
    write_file(dir.file("print.ps"), "keep me");
    int r = 0;
    EXPECT_EQ(name_in(dir, "print", ".ps", 0, &r), "print01.ps");
    EXPECT_EQ(entries(dir.path()), 1);   // probing creates nothing
    EXPECT_EQ(name_in(dir, "print.ps", ".ps", 1, &r), "print01.ps");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(name_in(dir, "print07", ".ps", 1, &r), "print02.ps");
    EXPECT_EQ(read_file(dir.file("print.ps")), "keep me");
    EXPECT_EQ(read_file(dir.file("print01.ps")), "");   // created empty

    // A dangling link is taken too: nothing is written through it.
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("link.ps").c_str()), 0);
    EXPECT_EQ(name_in(dir, "link", ".ps", 0, &r), "link01.ps");
    EXPECT_EQ(name_in(dir, "link", ".ps", 1, &r), "link01.ps");
    EXPECT_FALSE(exists(dir.file("elsewhere")));
}

TEST(OutputName, AllNamesTaken)
{
    TempDir dir;
    write_file(dir.file("full.ps"), "x");
    for (int i = 1; i <= 99; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "full%2.2d.ps", i);
        write_file(dir.file(n), "x");
    }
    for (int create : {0, 1}) {
        int r = -1;
        EXPECT_EQ(name_in(dir, "full", ".ps", create, &r), "full.ps");
        EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(entries(dir.path()), 100);
    EXPECT_EQ(read_file(dir.file("full.ps")), "x");
}

TEST(OutputName, MissingDirectory)
{
    TempDir dir;
    int r = -1;
    EXPECT_EQ(name_in(dir, "nodir/out", ".ps", 1, &r), "nodir/out.ps");
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(exists(dir.file("nodir")));
}

TEST(OutputName, NamesThatDoNotFit)
{
    // Longer than the working buffer: refused, nothing created.
    std::string longname(2000, 'a');
    char big[4096];
    std::strcpy(big, longname.c_str());
    EXPECT_EQ(Plot_test_file_name(big, sizeof big, ".ps", 0), 0);
    EXPECT_EQ(std::string(big), longname);

    // The caller's buffer too small for the result: refused, unchanged.
    TempDir dir;
    std::string name = dir.file("abc");
    std::vector<char> small(name.size() + 3);
    std::memcpy(small.data(), name.c_str(), name.size() + 1);
    EXPECT_EQ(Plot_test_file_name(small.data(), small.size(), ".ps", 1), 0);
    EXPECT_EQ(std::string(small.data()), name);
    EXPECT_EQ(entries(dir.path()), 0);
}

TEST(OutputName, TildeNamesAreExpandedWhereChosen)
{
    // A folder literally named "~" in the working directory does not catch
    // "~/..." names; "./~/..." still names it. An unknown user's "~" stays.
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("~").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("home").c_str(), 0700), 0);
    const char *old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    setenv("HOME", dir.file("home").c_str(), 1);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    struct Case {
        const char *typed;
        int result;
        std::string name;   // as returned
        std::string file;   // the file created, or "" for none
    } cases[] = {
        {"~/x.ps", 1, dir.file("home/x.ps"), dir.file("home/x.ps")},
        {"  ~/x", 1, dir.file("home/x01.ps"), dir.file("home/x01.ps")},
        {"./~/x.ps", 1, "./~/x.ps", dir.file("~/x.ps")},
        {"~nosuchuser_ardeno/x", 0, "~nosuchuser_ardeno/x.ps", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        char name[4096];
        std::snprintf(name, sizeof name, "%s", c.typed);
        EXPECT_EQ(Plot_test_file_name(name, ".ps", 1), c.result);
        EXPECT_EQ(std::string(name), c.name);
        if (!c.file.empty()) {
            EXPECT_TRUE(exists(c.file));
        }
    }
    ASSERT_EQ(::chdir(cwd), 0);
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(entries(dir.file("~")), 1);      // only the "./~/" name went there
    EXPECT_EQ(entries(dir.file("home")), 2);
}

// A complete document takes the name it was written for, or when another
// program took that name meanwhile, the next free numbered variant by the
// same rule: never replacing a file, whatever is under the name (a file, a
// folder, a dangling link).
TEST(OutputName, PublishedDocumentNeverReplacesAFile)
{
    const struct {
        const char *chosen;
        std::vector<std::string> taken;   // what others put there first
        const char *published;            // null: not published (all taken)
    } cases[] = {
        {"plot.ps", {}, "plot.ps"},
        {"plot.ps", {"plot.ps"}, "plot01.ps"},
        {"plot01.ps", {"plot.ps", "plot01.ps"}, "plot02.ps"},
        {"plot03.eps", {"plot03.eps"}, "plot.eps"},
        {"Plot.PS", {"Plot.PS", "dir:Plot01.PS", "link:Plot02.PS"}, "Plot03.PS"},
        {"ArdenoTempPr", {"ArdenoTempPr"}, "ArdenoTempPr01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        TempDir dir;
        for (const std::string &t : c.taken) {
            if (t.rfind("dir:", 0) == 0) {
                ASSERT_EQ(::mkdir(dir.file(t.substr(4)).c_str(), 0755), 0);
            } else if (t.rfind("link:", 0) == 0) {
                ASSERT_EQ(::symlink("nowhere", dir.file(t.substr(5)).c_str()), 0);
            } else {
                write_file(dir.file(t), "the other program's " + t);
            }
        }
        write_file(dir.file("fresh.part"), "%!PS document\n");
        const int held = ::open(dir.file("fresh.part").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        char name[4096];
        std::snprintf(name, sizeof name, "%s", dir.file(c.chosen).c_str());
        ASSERT_EQ(Plot_publish_file(dir.file("fresh.part").c_str(), held, name, sizeof name), 1) << std::strerror(errno);
        ::close(held);
        EXPECT_EQ(std::string(name), dir.file(c.published));
        EXPECT_EQ(read_file(dir.file(c.published)), "%!PS document\n");
        EXPECT_FALSE(exists(dir.file("fresh.part")));
        for (const std::string &t : c.taken) {
            if (t.find(':') == std::string::npos) {
                EXPECT_EQ(read_file(dir.file(t)), "the other program's " + t);
            }
        }
    }
    // Every name taken: the document stays where it is, nothing replaced.
    TempDir dir;
    write_file(dir.file("p.ps"), "x");
    for (int i = 1; i <= 99; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "p%02d.ps", i);
        write_file(dir.file(n), "x");
    }
    write_file(dir.file("fresh.part"), "doc");
    const int held = ::open(dir.file("fresh.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    char name[4096];
    std::snprintf(name, sizeof name, "%s", dir.file("p.ps").c_str());
    EXPECT_EQ(Plot_publish_file(dir.file("fresh.part").c_str(), held, name, sizeof name), 0);
    ::close(held);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_file(dir.file("fresh.part")), "doc");
    EXPECT_EQ(read_file(dir.file("p.ps")), "x");
}
