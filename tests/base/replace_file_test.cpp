// Replacing a file in place: the target gets the new content whole, a
// symbolic link in front of it stays a link (also one that names a file
// not made yet, and a chain of links), and a save that cannot be done
// leaves every name as it was.
#include <gtest/gtest.h>

#include "base/replace_file.h"
#include "support/process.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using ardeno_test::read_file;
using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

std::string link_text(const std::string &path)
{
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

bool is_link(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t mode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Saving through links: each case lays out links (name -> text) and files,
// saves "save.dat", and names the file that must then hold the content.
struct LinkCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, its text
    std::vector<std::string> files;                          // made with "old", mode 0600
    std::string lands;                                       // relative to the folder
    mode_t mode;                                             // of the file saved
};

TEST(ReplaceFile, SavesThroughLinksAndKeepsThem)
{
    const LinkCase cases[] = {
        {"plain new file", {}, {}, "save.dat", 0644},
        {"plain file kept private", {}, {"save.dat"}, "save.dat", 0600},
        {"link to a file", {{"save.dat", "real.dat"}}, {"real.dat"}, "real.dat", 0600},
        {"dangling link", {{"save.dat", "real.dat"}}, {}, "real.dat", 0644},
        {"dangling link into a folder", {{"save.dat", "sub/real.dat"}}, {}, "sub/real.dat", 0644},
        {"dangling chain of links", {{"save.dat", "mid"}, {"mid", "sub/end.dat"}}, {}, "sub/end.dat", 0644},
        {"chain of links to a file", {{"save.dat", "mid"}, {"mid", "sub/end.dat"}}, {"sub/end.dat"},
         "sub/end.dat", 0600},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
        for (const auto &[link, text] : c.links)
            ASSERT_EQ(symlink(text.c_str(), dir.file(link).c_str()), 0);
        for (const std::string &f : c.files) {
            write_file(dir.file(f), "old");
            ASSERT_EQ(chmod(dir.file(f).c_str(), 0600), 0);
        }

        ASSERT_TRUE(Ard_replace_file(dir.file("save.dat"), 0644, "new", 3)) << strerror(errno);
        EXPECT_EQ(read_file(dir.file(c.lands)), "new");
        EXPECT_EQ(mode_of(dir.file(c.lands)), c.mode);
        for (const auto &[link, text] : c.links) {
            EXPECT_TRUE(is_link(dir.file(link))) << link;
            EXPECT_EQ(link_text(dir.file(link)), text) << link;
        }
        // Nothing is left beside the file saved.
        std::set<std::string> expected{"sub", c.lands};
        for (const auto &[link, text] : c.links)
            expected.insert(link);
        expected.insert(c.files.begin(), c.files.end());
        std::set<std::string> found;
        for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path()))
            found.insert(e.path().lexically_relative(dir.path()).string());
        EXPECT_EQ(found, expected);
    }
}

// A loop of links, or a link into a folder that is not there: the save
// fails with the system's reason and every link stays as it was.
TEST(ReplaceFile, LinksThatLeadNowhereFailAndStay)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> links;
        int err;
    } const cases[] = {
        {"loop", {{"save.dat", "other"}, {"other", "save.dat"}}, ELOOP},
        {"missing folder", {{"save.dat", "nowhere/real.dat"}}, ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto &[link, text] : c.links)
            ASSERT_EQ(symlink(text.c_str(), dir.file(link).c_str()), 0);
        errno = 0;
        EXPECT_FALSE(Ard_replace_file(dir.file("save.dat"), 0644, "new", 3));
        EXPECT_EQ(errno, c.err);
        for (const auto &[link, text] : c.links) {
            EXPECT_TRUE(is_link(dir.file(link))) << link;
            EXPECT_EQ(link_text(dir.file(link)), text) << link;
        }
    }
}

}  // namespace
