// Folders that cannot take a file: a full disk and a read-only folder,
// each a small tmpfs mounted in a mount namespace of the test's own (so
// nothing of it is seen outside the process and the programs it starts).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ardeno_test {

// Mounts a tmpfs with `options` at `at`; false where mounting is refused
// (the caller then fails loudly).
inline bool mount_small_tmpfs(const std::string &at, const char *options)
{
    static bool unshared = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return unshared && mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
}

// Makes `full` a 64-kB disk with every block taken and `closed` a
// read-only one; fails the test when they cannot be mounted.
inline void make_full_and_read_only(const std::string &full, const std::string &closed)
{
    namespace fs = std::filesystem;
    for (const std::string &dir : {full, closed})
        ASSERT_TRUE(fs::create_directory(dir));
    if (!mount_small_tmpfs(full, "size=64k") || !mount_small_tmpfs(closed, "size=64k")) {
        FAIL() << "cannot mount a small tmpfs (" << std::strerror(errno)
               << "): the full disk and the read-only folder need one (root, CAP_SYS_ADMIN)";
    }
    ASSERT_EQ(mount(nullptr, closed.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    const int fd = open((full + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

inline void unmount_folders(const std::string &full, const std::string &closed)
{
    umount(full.c_str());
    umount(closed.c_str());
}

// A folder that cannot take a file, and the reason a write there fails.
struct UnwritableFolder {
    std::string path;
    const char *reason;
};

// The full disk, the read-only folder and a missing one, in `scratch` (the
// first two made by make_full_and_read_only).
inline std::vector<UnwritableFolder> unwritable_folders(const std::string &scratch)
{
    return {
        {scratch + "/full", "No space left on device"},
        {scratch + "/closed", "Read-only file system"},
        {scratch + "/missing", "No such file or directory"},
    };
}

// What a folder holds besides the filler of a full disk (nothing for a
// missing folder).
inline std::vector<std::string> left_in(const std::string &folder)
{
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename() != "filler")
            left.push_back(entry.path().string());
    return left;
}

}  // namespace ardeno_test
