// The program stopped by a signal while a command file writes a document:
// the document's fresh file goes, also under a name as long as a folder
// entry can be, and the user's earlier file under the name asked for stays
// as it was. The name the document is to take is held by nothing while it
// is written, so a file another program puts there meanwhile is that
// program's, and no signal removes it.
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

// A plot whose document takes a while to write (some 20 MB).
std::string big_plot()
{
    std::string data;
    data.reserve(24 << 20);
    for (int i = 0; i < 1500000; ++i)
        data += std::to_string(i) + ' ' + std::to_string((i * 7919LL) % 4001) + '\n';
    return data;
}

// True once a file that is not in `before` holds something in dir.
bool new_file_written(const std::string &dir, const std::set<std::string> &before)
{
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code size_ec;
        if (!before.count(e.path().filename().string()) && e.file_size(size_ec) > 0 && !size_ec)
            return true;
    }
    return false;
}

// Another program of the user, run by the shell in dir: it waits for a line
// on its standard input, runs `take` (which opens its own file as
// descriptor 3), says "ready", waits for a second line and writes "mine"
// into its file.
struct OtherProgram {
    pid_t pid = -1;
    int to = -1, from = -1;
    OtherProgram(const std::string &dir, const std::string &take)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        const std::string script = "read a; " + take + "; echo ready; read b; echo mine >&3";
        char *argv[] = {const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(script.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawnp(&pid, "sh", &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to = in[1];
        from = out[0];
    }
    ~OtherProgram()
    {
        if (to >= 0)
            close(to);
        if (from >= 0)
            close(from);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    // Sends a line; the next line it says, when it is asked for.
    std::string step(bool answer)
    {
        if (write(to, "go\n", 3) != 3)
            return {};
        std::string line;
        char c;
        while (answer && read(from, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    int finish()
    {
        close(to);
        to = -1;
        int status = -1;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
};

}  // namespace

TEST(StoppedOutput, ASignalDuringSendToFileLeavesNothingBehind)
{
    const std::string data = big_plot();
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
        auto writing = [&] { return new_file_written(dir.path(), before); };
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

// Another program takes the name o.ps while the document for it is being
// written (replaces what is there, or opens it to add to it, and keeps its
// file open with nothing written yet); then the program is terminated. The
// other program's file stays under the name, and what it writes next is
// in it.
TEST(StoppedOutput, ASignalLeavesAFileAnotherProgramPutUnderTheName)
{
    const std::string data = big_plot();
    const char *takes[] = {"rm -f o.ps; exec 3>o.ps", "exec 3>>o.ps"};
    for (const char *take : takes) {
        SCOPED_TRACE(take);
        TempDir dir, home;
        ardeno_test::write_file(dir.file("big.txt"), data);
        ardeno_test::write_file(dir.file("run.com"), "ReadFile File=\"big.txt\" NColumns=2 XColumn=1 YColumn=2\n"
                                                     "SendToFile \"o.ps\"\n");
        const std::set<std::string> before = names_in(dir.path());
        OtherProgram other(dir.path(), take);
        ASSERT_GT(other.pid, 0);

        const pid_t pid = start_program(dir.path(), home.path());
        ASSERT_GT(pid, 0);
        const bool seen =
            ardeno_test::wait_for_file(dir.file("x"), [&] { return new_file_written(dir.path(), before); }, 60);
        const std::string ready = seen ? other.step(true) : "";
        kill(pid, ready == "ready" ? SIGTERM : SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(seen) << "no part of the document came: " << ardeno_test::read_file(home.file("out.txt"));
        ASSERT_EQ(ready, "ready");
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << status << " " << ardeno_test::read_file(home.file("out.txt"));
        other.step(false);
        EXPECT_EQ(other.finish(), 0);

        EXPECT_EQ(ardeno_test::read_file(dir.file("o.ps")), "mine\n");
        std::set<std::string> after = before;
        after.insert("o.ps");
        EXPECT_EQ(names_in(dir.path()), after);
    }
}
