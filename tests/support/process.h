// Running the programs and external tools from tests.
#pragma once

#include <functional>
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

// A process as /proc shows it: its state letter ('Z' once it has ended and
// waits for its parent) and its parent.
struct ProcessState {
    int pid = 0;
    char state = 0;
    int parent = 0;
};
// The state of process pid; state 0 when it is gone.
ProcessState process_state(int pid);
// The processes whose parent is `parent`.
std::vector<ProcessState> children_of(int parent);

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &data);
// Writes a /bin/sh script with the body at path, executable (0755), and
// returns the path: a stand-in for a printer, viewer or other command.
std::string write_script(const std::string &path, const std::string &body);

// What a test puts in a file to see that its reader is bounded.
enum class FileContent {
    Sparse2GB,      // 2 GiB of a hole: no block of the disk used
    Garbage1MB,     // 10^6 bytes of noise, line ends among them
    MillionLines,   // 10^6 lines "1"
};
// Writes a file of that content at path (made or truncated, mode 0644);
// false when it cannot be.
bool write_content(const std::string &path, FileContent content);
// The content's name for a test's parameter.
const char *content_name(FileContent content);
// The peak resident memory of the calling process (kB) since it began or
// since the last reset_own_peak, as the kernel counts it (VmHWM).
long own_peak_kb();
// Starts the count of own_peak_kb again from the memory now resident, so
// that what earlier tests of the process took does not hide a rise.
void reset_own_peak();

// A character device node at `path` numbered as /dev/null (1,3), which
// swallows what is written to it. False with errno set where the system
// does not let the test make device nodes.
bool make_null_device(const std::string &path);

// Moves the test process into a folder and back again: enter() in SetUp,
// leave() in TearDown, each true when it worked.
class WorkingDirectory {
public:
    bool enter(const std::string &dir);
    bool leave();   // back to the folder enter() left; true when none was left

private:
    std::string previous_;
};

// Waits until done() holds for something another process does to the file
// at `path`: done() is asked again each time an entry of the folder that
// holds it is created, written, closed, renamed, changed or removed
// (inotify). False when it still does not hold after timeout_seconds, a
// safety net for a child that never acts.
bool wait_for_file(const std::string &path, const std::function<bool()> &done, int timeout_seconds = 60);

// A FIFO at `path` that a child script waits on with "head -n 1 <path>",
// until the test opens it. open() lets the child go; the test's end of the
// FIFO stays open until the object goes, so that the line waits for a
// child that has not reached its read yet. The object's end lets a child
// still waiting go and removes the FIFO: a child that reaches its read
// after that finds no gate and never waits.
class Gate {
public:
    explicit Gate(std::string path);
    ~Gate();
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;
    bool made() const { return made_; }
    bool open();   // true when the line was written

private:
    std::string path_;
    bool made_ = false;
    int fd_ = -1;
};

// Runs body in a forked child process: how the child ended (a wait
// status) and the text body gave back. The child first gives up the
// rights of the super-user when `unprivileged` (to user and group 65534:
// a folder of mode 0555 stops a normal user only), and is ended by an
// alarm after `deadline_seconds`, a safety net for a body that never
// returns (a save that waits on a FIFO), not a wait.
struct ChildRun {
    int status = -1;
    std::string text;
};
ChildRun run_in_child(const std::function<std::string()> &body, bool unprivileged, unsigned deadline_seconds = 20);

// Where the processes are, for a message that says where a program a test
// waited on was: for each, its state and kernel wait, its command line and
// the stacks of its threads (scripts/stacks.sh).
std::string stacks_of(const std::vector<int> &pids);

// Paths of the built programs and of the source tree.
std::string program_path();      // Ardeno
std::string server_path();       // Ardeno_ob
std::string source_path(const std::string &relative);

}  // namespace ardeno_test
