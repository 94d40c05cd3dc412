// Outputs written under a name the program reserves for them (created
// exclusively, then written): another program that may write the folder
// puts something of its own under that name between the reservation and
// the write, and outputs whose folder cannot take them (a full disk, a
// read-only or missing folder, a FIFO or a file where the folder should
// be). The reservation is seen through Ard_watch_staged_files.
#pragma once

#include <gtest/gtest.h>

#include "base/staged_file.h"
#include "support/process.h"
#include "support/unwritable_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ardeno_test {

// A road that reserves `leaf` in the folder it is given and writes its
// output there; returns what it said (standard output and messages).
struct ReservedRoad {
    const char *name;
    std::string leaf;
    std::function<std::string(const std::string &folder)> write;
    bool any_folder = true;   // false: it runs in the folder (no missing one)
};

namespace reserved_detail {

inline std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

inline bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline size_t times(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Standard output of f through a pipe: nothing of it is a file, so a file
// size limit or a full disk does not touch it.
inline std::string said_through_pipe(const std::function<void()> &f)
{
    int p[2];
    if (pipe(p) != 0)
        return "(no pipe)";
    fcntl(p[0], F_SETFL, O_NONBLOCK);
    std::fflush(stdout);
    const int saved = dup(1);
    dup2(p[1], 1);
    close(p[1]);
    f();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(p[0]);
    return text;
}

// What another program puts under the reserved name.
enum class Intruder { Symlink, Fifo, HardLink };

struct Other {
    static inline std::string expected;   // the reserved name, absolute
    static inline std::string theirs;     // the other program's file
    static inline Intruder kind = Intruder::Symlink;
    static inline bool acted = false;
    static inline int fifo_reader = -1;
    static void act(const char *fresh)
    {
        namespace fs = std::filesystem;
        if (acted || fs::absolute(fresh).lexically_normal() != fs::path(expected))
            return;
        acted = true;
        unlink(fresh);
        switch (kind) {
        case Intruder::Symlink:
            if (symlink(theirs.c_str(), fresh) != 0)
                _exit(5);
            break;
        case Intruder::Fifo:
            if (mkfifo(fresh, 0644) != 0)
                _exit(5);
            // Read, so that a writer opening it by its name never waits:
            // whatever it writes stays there to be seen.
            fifo_reader = open(fresh, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            break;
        case Intruder::HardLink:
            if (link(theirs.c_str(), fresh) != 0)
                _exit(5);
            break;
        }
    }
};

}  // namespace reserved_detail

// Each road left alone, then with a symbolic link to another file, a FIFO
// and a hard link to another file put under its name between the
// reservation and the write: the other file is unchanged, what was put
// there stays as it was put (nothing written into the FIFO), no other file
// is left in the folder, and the road says the file and that it was
// replaced, and no success.
inline void check_reserved_names_taken(const std::vector<ReservedRoad> &roads, const std::string &scratch)
{
    using namespace reserved_detail;
    namespace fs = std::filesystem;
    const std::string folder = scratch + "/out", theirs = scratch + "/theirs";
    const std::string their_text(3000, 'T');
    for (const ReservedRoad &road : roads) {
        SCOPED_TRACE(road.name);
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directory(folder));
        const std::string said = road.write(folder);
        EXPECT_FALSE(has(said, "Unable")) << said;
        EXPECT_GT(fs::file_size(folder + "/" + road.leaf), 0u) << "left alone, the road writes its file";
        for (const Intruder kind : {Intruder::Symlink, Intruder::Fifo, Intruder::HardLink}) {
            SCOPED_TRACE(kind == Intruder::Symlink ? "a symbolic link" : kind == Intruder::Fifo ? "a FIFO" : "a hard link");
            fs::remove_all(folder);
            ASSERT_TRUE(fs::create_directory(folder));
            write_file(theirs, their_text);
            const std::string name = folder + "/" + road.leaf;
            Other::expected = fs::absolute(name).lexically_normal();
            Other::theirs = theirs;
            Other::kind = kind;
            Other::acted = false;
            Other::fifo_reader = -1;
            Ard_watch_staged_files(Other::act);
            const std::string text = road.write(folder);
            Ard_watch_staged_files(nullptr);
            EXPECT_TRUE(Other::acted) << "the name was not reserved as a file of the program's own";
            EXPECT_EQ(read_file(theirs), their_text) << "the other file was changed";
            struct stat st {}, their_st {};
            ASSERT_EQ(lstat(name.c_str(), &st), 0) << "what was put there is gone";
            ASSERT_EQ(stat(theirs.c_str(), &their_st), 0);
            if (kind == Intruder::Symlink) {
                EXPECT_TRUE(S_ISLNK(st.st_mode));
            } else if (kind == Intruder::HardLink) {
                EXPECT_EQ(st.st_ino, their_st.st_ino);
                EXPECT_EQ(their_st.st_nlink, 2u);
            } else {
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                char c;
                EXPECT_LE(read(Other::fifo_reader, &c, 1), 0) << "written into the FIFO";
                close(Other::fifo_reader);
            }
            EXPECT_EQ(names_in(folder), std::set<std::string>{road.leaf});
            EXPECT_TRUE(has(text, "Unable to write: ")) << text;
            EXPECT_TRUE(has(text, road.leaf)) << text;
            EXPECT_TRUE(has(text, "replaced by another program")) << text;
        }
        fs::remove_all(folder);
    }
}

// The folders that cannot take a road's output, and the reason each is
// said with: a full disk, a read-only folder, a missing folder, a FIFO and
// a file where the folder should be. No file of the road is left in any,
// and the road says the file and the reason, once; a FIFO or a folder already
// under the output's name is left as it is, and the output takes the next
// free name.
inline void check_unwritable_folders(const std::vector<ReservedRoad> &roads, const std::string &scratch)
{
    using namespace reserved_detail;
    namespace fs = std::filesystem;
    const std::string full = scratch + "/full", closed = scratch + "/closed";
    make_full_and_read_only(full, closed);
    if (::testing::Test::HasFatalFailure())
        return;
    write_file(scratch + "/plain", "plain\n");
    ASSERT_EQ(mkfifo((scratch + "/fifo").c_str(), 0644), 0);
    struct Case {
        const char *what;
        std::string folder;
        const char *reason;
    } cases[] = {
        {"a full disk", full, "No space left on device"},
        {"a read-only folder", closed, "Read-only file system"},
        {"a missing folder", scratch + "/missing", "No such file or directory"},
        {"a FIFO for the folder", scratch + "/fifo", "Not a directory"},
        {"a file for the folder", scratch + "/plain", "Not a directory"},
    };
    for (const ReservedRoad &road : roads) {
        SCOPED_TRACE(road.name);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            if (!road.any_folder && !fs::is_directory(c.folder))
                continue;
            const std::set<std::string> before = names_in(c.folder);
            const std::string said = road.write(c.folder);
            EXPECT_EQ(names_in(c.folder), before);
            EXPECT_TRUE(has(said, "Unable to ") || has(said, "Cannot open")) << said;
            EXPECT_TRUE(has(said, c.folder + "/" + road.leaf)) << said;
            EXPECT_TRUE(has(said, c.reason)) << said;
            EXPECT_EQ(times(said, c.folder + "/" + road.leaf), 1u) << "said once, with its one reason: " << said;
        }
        // A FIFO and a folder under the output's name stay what they are.
        const std::string folder = scratch + "/taken";
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directory(folder));
        const std::string name = folder + "/" + road.leaf;
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
        const int reader = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::string said = road.write(folder);
        EXPECT_FALSE(has(said, "Unable")) << said;
        char c;
        EXPECT_LE(read(reader, &c, 1), 0) << "written into the FIFO";
        close(reader);
        const std::string stem = road.leaf.substr(0, road.leaf.rfind('.')), ext = road.leaf.substr(stem.size());
        EXPECT_GT(fs::file_size(folder + "/" + stem + "01" + ext), 0u);
        ASSERT_TRUE(fs::remove(name));
        ASSERT_TRUE(fs::create_directory(name));
        said = road.write(folder);
        EXPECT_FALSE(has(said, "Unable")) << said;
        EXPECT_TRUE(fs::is_empty(name));
        EXPECT_GT(fs::file_size(folder + "/" + stem + "02" + ext), 0u);
        fs::remove_all(folder);
    }
    unmount_folders(full, closed);
}

}  // namespace ardeno_test
