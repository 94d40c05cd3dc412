// Replacing a file in place: the target gets the new content whole, a
// symbolic link in front of it stays a link (also one that names a file
// not made yet, and a chain of links), and a save that cannot be done
// leaves every name as it was. A device or a pipe at the end of the links
// is written in place and stays what it is; any other kind of file is
// refused; a file with two names is parted from the other one.
#include <gtest/gtest.h>

#include "base/replace_file.h"
#include "support/needs.h"
#include "support/process.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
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

// The names in the folder, below it too.
std::set<std::string> names_in(const TempDir &dir)
{
    std::set<std::string> found;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path()))
        found.insert(e.path().lexically_relative(dir.path()).string());
    return found;
}

// Saving through a link to a device node or a FIFO writes into it: the node
// stays what it was (a copy of /dev/null stays a character device that
// swallows the content, a FIFO's reader gets the content), and so does the
// link. A FIFO that nobody reads is refused at once instead of waiting for a
// reader. Anything else that is not a plain file is refused and left as it
// is.
TEST(ReplaceFile, DevicesAndPipesAreWrittenInPlaceOtherKindsRefused)
{
    enum class Kind { null_device, block_device, fifo_read, fifo_unread, folder, socket };
    struct Case {
        const char *name;
        Kind kind;
        bool saved;
        int err;  // when refused
    } const cases[] = {
        {"character device", Kind::null_device, true, 0},
        {"FIFO with a reader", Kind::fifo_read, true, 0},
        {"FIFO nobody reads", Kind::fifo_unread, false, ENXIO},
        {"block device", Kind::block_device, false, ENOTSUP},
        {"folder", Kind::folder, false, EISDIR},
        {"socket", Kind::socket, false, ENOTSUP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string node = dir.file("node");
        int reader = -1, sock = -1;
        mode_t type = 0;
        switch (c.kind) {
        case Kind::null_device:
        case Kind::block_device:
            // Made like /dev/null (1,3), and a block device numbered as a
            // loop device that is nowhere in use: neither is opened by a
            // refusal.
            type = c.kind == Kind::null_device ? S_IFCHR : S_IFBLK;
            if (c.kind == Kind::null_device ? !ardeno_test::make_null_device(node)
                                            : mknod(node.c_str(), S_IFBLK | 0666, makedev(7, 250)) != 0)
                ARDENO_MISSING("the right to make device nodes (mknod: " << std::strerror(errno) << ")");
            break;
        case Kind::fifo_read:
        case Kind::fifo_unread:
            type = S_IFIFO;
            ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
            if (c.kind == Kind::fifo_read) {
                reader = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(reader, 0);
            }
            break;
        case Kind::folder:
            type = S_IFDIR;
            ASSERT_EQ(mkdir(node.c_str(), 0755), 0);
            break;
        case Kind::socket: {
            type = S_IFSOCK;
            sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(sock, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ASSERT_LT(node.size(), sizeof addr.sun_path);
            std::memcpy(addr.sun_path, node.c_str(), node.size() + 1);
            ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
            break;
        }
        }
        struct stat before {};
        ASSERT_EQ(lstat(node.c_str(), &before), 0);
        ASSERT_EQ(symlink("node", dir.file("save.dat").c_str()), 0);

        // A save that waits for a reader is let go by one, and fails.
        auto save = std::async(std::launch::async, [&] {
            errno = 0;
            const bool ok = Ard_replace_file(dir.file("save.dat"), 0644, "new", 3);
            return std::make_pair(ok, errno);
        });
        if (save.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the save waits";
            close(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        }
        const auto [ok, err] = save.get();
        EXPECT_EQ(ok, c.saved);
        if (!c.saved) {
            EXPECT_EQ(err, c.err) << std::strerror(err);
        }

        struct stat after {};
        ASSERT_EQ(lstat(node.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, type);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_TRUE(is_link(dir.file("save.dat")));
        EXPECT_EQ(link_text(dir.file("save.dat")), "node");
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"node", "save.dat"}));
        if (reader >= 0) {
            char buf[16];
            const ssize_t n = read(reader, buf, sizeof buf);
            EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "new");
            close(reader);
        }
        if (sock >= 0)
            close(sock);
    }
}

// A FIFO's reader that goes away while the save writes: the save fails with
// the system's reason and the program goes on.
TEST(ReplaceFile, AReaderThatGoesAwayFailsTheSave)
{
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("node").c_str(), 0600), 0);
    ASSERT_EQ(symlink("node", dir.file("save.dat").c_str()), 0);
    int reader = open(dir.file("node").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    errno = 0;
    const bool ok = Ard_replace_file(dir.file("save.dat"), 0644, [&](int fd) {
        close(reader);
        return write(fd, "new", 3) == 3;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(errno, EPIPE);
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("node").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file with two names: the name saved gets a new file, the other name
// keeps the old content (the save is whole or nothing, which a write into
// the shared file could not be).
TEST(ReplaceFile, AFileWithTwoNamesIsPartedFromTheOther)
{
    TempDir dir;
    write_file(dir.file("save.dat"), "old");
    ASSERT_EQ(link(dir.file("save.dat").c_str(), dir.file("other.dat").c_str()), 0);
    ASSERT_TRUE(Ard_replace_file(dir.file("save.dat"), 0644, "new", 3)) << strerror(errno);
    EXPECT_EQ(read_file(dir.file("save.dat")), "new");
    EXPECT_EQ(read_file(dir.file("other.dat")), "old");
    struct stat st {};
    ASSERT_EQ(stat(dir.file("other.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"other.dat", "save.dat"}));
}

}  // namespace
