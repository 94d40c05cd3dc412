// The program stopped by a signal while a command file writes a document:
// the document's fresh file and the empty file that holds its new name go,
// also under a name as long as a folder entry can be, and the user's
// earlier file under the name asked for stays as it was.
#include <gtest/gtest.h>

#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern char **environ;

namespace {

using ardeno_test::TempDir;

std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Starts the program on the command file `run.com` of `dir`, in that
// folder, without a display; its home, temporary folder and output in
// `home`. The process id, or -1.
pid_t start_program(const std::string &dir, const std::string &home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("HOME=", 0) != 0 && entry.rfind("TMPDIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("TMPDIR=" + home);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = ardeno_test::program_path(), out = home + "/out.txt";
    char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("run.com"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

TEST(StoppedOutput, ASignalDuringSendToFileLeavesNothingBehind)
{
    // A plot whose document takes a while to write (some 20 MB).
    std::string data;
    data.reserve(24 << 20);
    for (int i = 0; i < 1500000; ++i)
        data += std::to_string(i) + ' ' + std::to_string((i * 7919LL) % 4001) + '\n';
    struct Case {
        int sig;
        std::string name;
    } const cases[] = {
        {SIGTERM, std::string(250, 'n')},
        {SIGHUP, "o"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sig) + " " + c.name);
        TempDir dir, home;
        ardeno_test::write_file(dir.file("big.txt"), data);
        ardeno_test::write_file(dir.file("run.com"), "ReadFile File=\"big.txt\" NColumns=2 XColumn=1 YColumn=2\n"
                                                     "SendToFile \"" + c.name + ".ps\"\n");
        const std::string earlier = c.name + ".ps", plot = "%!PS the user's earlier plot\n";
        ardeno_test::write_file(dir.file(earlier), plot);
        const std::set<std::string> before = names_in(dir.path());

        const pid_t pid = start_program(dir.path(), home.path());
        ASSERT_GT(pid, 0);
        // Stopped as soon as a part of the document is on the disk.
        auto writing = [&] {
            std::error_code ec;
            for (const auto &e : std::filesystem::directory_iterator(dir.path(), ec)) {
                std::error_code size_ec;
                if (!before.count(e.path().filename().string()) && e.file_size(size_ec) > 0 && !size_ec)
                    return true;
            }
            return false;
        };
        const bool seen = ardeno_test::wait_for_file(dir.file("x"), writing, 60);
        kill(pid, seen ? c.sig : SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(seen) << "no part of the document came: " << ardeno_test::read_file(home.file("out.txt"));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig)
            << status << " " << ardeno_test::read_file(home.file("out.txt"));
        EXPECT_EQ(names_in(dir.path()), before);
        EXPECT_EQ(ardeno_test::read_file(dir.file(earlier)), plot);
    }
}
