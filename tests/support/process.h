// Running the programs and external tools from tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ardeno_test {

struct RunResult {
    int status = -1;      // exit status, or 128 + signal when killed by one
    std::string out;      // standard output
    std::string err;      // standard error
    long max_rss_kb = 0;  // the child's peak resident memory (kB)
    bool timed_out = false;  // killed after RunOptions::timeout_seconds
};

struct RunOptions {
    std::string input;                       // written to standard input, then closed
    std::string cwd;                         // working directory (empty: unchanged)
    std::map<std::string, std::string> env;  // set (value) or removed (empty value)
    int timeout_seconds = 120;               // killed after this long
};

// Runs argv[0] (looked up on PATH) with the given arguments; never through a shell.
RunResult run(const std::vector<std::string> &argv, const RunOptions &opt = {});

// A fresh directory under the temporary directory, removed with its contents
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &data);
// Writes a /bin/sh script with the body at path, executable (0755), and
// returns the path: a stand-in for a printer, viewer or other command.
std::string write_script(const std::string &path, const std::string &body);

// Moves the test process into a folder and back again: enter() in SetUp,
// leave() in TearDown, each true when it worked.
class WorkingDirectory {
public:
    bool enter(const std::string &dir);
    bool leave();   // back to the folder enter() left; true when none was left

private:
    std::string previous_;
};

// Paths of the built programs and of the source tree.
std::string program_path();      // Ardeno
std::string server_path();       // Ardeno_ob
std::string source_path(const std::string &relative);

}  // namespace ardeno_test
