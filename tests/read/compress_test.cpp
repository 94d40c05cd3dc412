// Decompression as far as the reading goes: the temporary file holds what
// the readers took, the rest comes when asked for, cut .Z streams are
// refused, and a signal during a read leaves neither the file nor the
// decompressor behind.
#include "reader_fixture.h"

#include "read/compress.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace reader_test;
using ardeno_test::children_of;
using ardeno_test::process_state;
using ardeno_test::read_file;
using ardeno_test::run;
using ardeno_test::write_file;

namespace {

long long size_of(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// "1\n2\n...n\n".
std::string count_lines(int n)
{
    std::string text;
    text.reserve(static_cast<size_t>(n) * 8);
    char line[16];
    for (int i = 1; i <= n; ++i) {
        int k = std::snprintf(line, sizeof line, "%d\n", i);
        text.append(line, static_cast<size_t>(k));
    }
    return text;
}

// Compresses the file with the command (its name given as an argument).
void compress_into(const std::string &command, const std::string &from, const std::string &to)
{
    ASSERT_EQ(run({"sh", "-c", command + " < \"$1\" > \"$2\"", "sh", from, to}).status, 0) << command;
}

class CompressTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        std::memcpy(saved_, dirTmp, sizeof saved_);
        std::snprintf(dirTmp, sizeof dirTmp, "%s", dir.path().c_str());
    }
    void TearDown() override
    {
        Ard_remove_tmp();
        std::memcpy(dirTmp, saved_, sizeof saved_);
        ReaderTest::TearDown();
    }
    // Ard_file_read_Z on the file of the scratch directory: its result, the
    // path it gives and what it printed.
    int decompress(const std::string &name, std::string *path = nullptr, std::string *out = nullptr)
    {
        char p[ARD_PATH_LEN], given[ARD_PATH_LEN];
        std::snprintf(p, sizeof p, "%s", dir.file(name).c_str());
        testing::internal::CaptureStdout();
        int r = Ard_file_read_Z(p, sizeof p, given, sizeof given);
        std::string printed = testing::internal::GetCapturedStdout();
        if (path) *path = p;
        if (out) *out = printed;
        return r;
    }
    char saved_[sizeof dirTmp];
};

}  // namespace

TEST_F(CompressTest, TheTemporaryFileHoldsWhatTheReadsTook)
{
    // 3 million lines (about 22 MB) from a small .gz.
    const std::string text = count_lines(3000000);
    write_file(dir.file("big.txt"), text);
    compress_into("gzip -1 -c", dir.file("big.txt"), dir.file("big.gz"));
    std::string path;
    ASSERT_EQ(decompress("big.gz", &path), 1);
    const long long first = size_of(path.c_str());
    EXPECT_GE(first, ARD_DECOMPRESS_FIRST);
    EXPECT_LE(first, ARD_DECOMPRESS_FIRST + (1 << 16));

    // A read that stops early takes no more.
    TextRead r;
    r.xcol = 0;
    r.lines = 1000;
    r.run_file(path);
    ASSERT_EQ(r.result, 1) << r.out;
    ASSERT_EQ(curve(0).size(), 1000u);
    EXPECT_EQ(size_of(path.c_str()), first);

    // A longer read goes past the first part, as far as it reads.
    reset_read_state();
    TextRead longer;
    longer.xcol = 0;
    longer.lines = 2500000;
    longer.run_file(path);
    ASSERT_EQ(longer.result, 1) << longer.out;
    const Points p = curve(0);
    ASSERT_EQ(p.size(), 2500000u);
    EXPECT_EQ(p.back(), (std::pair<float, float>{2500000.0f, 2500000.0f}));
    const long long taken = size_of(path.c_str());
    EXPECT_GT(taken, static_cast<long long>(count_lines(2500000).size()) - 1);
    EXPECT_LT(taken, static_cast<long long>(text.size()));

    // A reader of the whole file gets all of it (the decompressor starts
    // again and passes over what the file holds).
    EXPECT_EQ(Ard_tmp_complete(), 1);
    EXPECT_EQ(read_file(path), text);
    Ard_remove_tmp();
    EXPECT_EQ(size_of(path.c_str()), -1);
}

TEST_F(CompressTest, AFailureAfterTheFirstPartIsReportedByTheRead)
{
    const std::string text = count_lines(3000000);
    write_file(dir.file("big.txt"), text);
    compress_into("gzip -1 -c", dir.file("big.txt"), dir.file("big.gz"));
    const std::string whole = read_file(dir.file("big.gz"));
    write_file(dir.file("cut.gz"), whole.substr(0, whole.size() * 4 / 5));
    std::string path;
    ASSERT_EQ(decompress("cut.gz", &path), 1);
    TextRead r;
    r.xcol = 0;
    r.lines = 3000000;
    r.run_file(path);
    EXPECT_NE(r.out.find("Could not decompress " + dir.file("cut.gz")), std::string::npos) << r.out;
    EXPECT_LT(curve(0).size(), 3000000u);
}

TEST_F(CompressTest, CutStreamsAreRefused)
{
    // A .Z stream has no length: a cut that leaves a whole byte of a code
    // (here inside the 9-bit codes) or non-zero padding shows; a gzip stream
    // under a .Z name fails in gzip.
    write_file(dir.file("s.txt"), count_lines(1000));
    compress_into("compress -c", dir.file("s.txt"), dir.file("s.Z"));
    compress_into("gzip -c", dir.file("s.txt"), dir.file("g.Z"));
    const std::string lzw = read_file(dir.file("s.Z")), gz = read_file(dir.file("g.Z"));
    ASSERT_GT(lzw.size(), 300u);
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"a.Z", lzw.substr(0, 3 + 9 * 5 + 1)},
        {"b.Z", lzw.substr(0, 3 + 9 * 10 + 1)},
        {"c.z", lzw.substr(0, 3 + 9 * 20 + 1)},
        {"d.Z", gz.substr(0, gz.size() - 9)},
        {"e.Z", lzw.substr(0, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir.file(c.name), c.bytes);
        std::string path, out;
        EXPECT_EQ(decompress(c.name, &path, &out), -1);
        EXPECT_NE(out.find("Could not decompress " + dir.file(c.name)), std::string::npos) << out;
        EXPECT_EQ(path, dir.file(c.name));
        EXPECT_EQ(Ard_tmp_name(), nullptr);
    }
    // The whole stream reads as before.
    std::string path;
    ASSERT_EQ(decompress("s.Z", &path), 1);
    EXPECT_EQ(read_file(path), count_lines(1000));
}

TEST_F(CompressTest, ASignalDuringAReadRemovesTheFileAndStopsTheDecompressor)
{
    write_file(dir.file("big.txt"), count_lines(3000000));
    compress_into("gzip -1 -c", dir.file("big.txt"), dir.file("big.gz"));
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The decompressor waits behind its first part, as during a read.
            alarm(30);
            char p[ARD_PATH_LEN], given[ARD_PATH_LEN];
            std::snprintf(p, sizeof p, "%s", dir.file("big.gz").c_str());
            const int z = Ard_file_read_Z(p, sizeof p, given, sizeof given);
            std::string line = std::to_string(z) + " " + p + "\n";
            if (write(report[1], line.data(), line.size()) < 0) _exit(2);
            for (;;) pause();
        }
        close(report[1]);
        char buf[ARD_PATH_LEN + 16] = {0};
        ssize_t n = 0, k;
        while ((k = read(report[0], buf + n, sizeof buf - 1 - static_cast<size_t>(n))) > 0) {
            n += k;
            if (std::strchr(buf, '\n')) break;
        }
        close(report[0]);
        std::string got(buf);
        ASSERT_EQ(got.rfind("1 ", 0), 0u) << got;
        const std::string temp = got.substr(2, got.find('\n') - 2);
        EXPECT_GT(size_of(temp.c_str()), 0);
        // The decompressor is the child's only child.
        const std::vector<ardeno_test::ProcessState> children = children_of(child);
        ASSERT_FALSE(children.empty());
        const pid_t decompressor = children.front().pid;
        // Its end is watched through a descriptor of its own, which does not
        // follow its number to another process.
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, decompressor, 0));
        ASSERT_GE(ended, 0) << std::strerror(errno);

        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(size_of(temp.c_str()), -1);
        // Gone (or a zombie awaiting its new parent): the descriptor becomes
        // readable when it ends (60 s at most, for one that never does).
        pollfd p{ended, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 60000), 1) << "the decompressor goes on";
        close(ended);
        const char state = process_state(decompressor).state;
        EXPECT_TRUE(state == 0 || state == 'Z') << state;
    }
}

// Messages name a decompressed copy by the file the user gave; every other
// name, and the copy's once it is removed or replaced, stays as it is.
TEST_F(CompressTest, TheCopyOfADecompressionIsNamedAsTheUsersFile)
{
    write_file(dir.file("d.txt"), "1 2\n");
    compress_into("gzip -c", dir.file("d.txt"), dir.file("d.gz"));
    std::string copy;
    ASSERT_EQ(decompress("d.gz", &copy), 1);
    ASSERT_NE(copy, dir.file("d.gz"));
    EXPECT_EQ(std::string(Ard_data_name(copy.c_str())), dir.file("d.gz"));
    EXPECT_EQ(std::string(Ard_data_name(dir.file("d.txt").c_str())), dir.file("d.txt"));
    EXPECT_EQ(Ard_data_name(nullptr), nullptr);
    char made[ARD_PATH_LEN];
    ASSERT_EQ(Ard_creat_tmp(made, sizeof made), 1);   // a temporary file of another use
    EXPECT_EQ(std::string(Ard_data_name(made)), made);
    EXPECT_EQ(std::string(Ard_data_name(copy.c_str())), copy);
    Ard_remove_tmp();
    EXPECT_EQ(std::string(Ard_data_name(made)), made);
}

// Another program renames its own file onto the name of the temporary file
// once the decompression is done: a reader that opens that name is refused
// instead of reading the other file as the user's data, and the end of the
// temporary file leaves the other file where its owner put it.
TEST_F(CompressTest, AReplacedTemporaryFileIsNeitherReadNorRemoved)
{
    write_file(dir.file("d.txt"), "1 2\n");
    compress_into("gzip -c", dir.file("d.txt"), dir.file("d.gz"));
    std::string copy;
    ASSERT_EQ(decompress("d.gz", &copy), 1);
    write_file(dir.file("theirs"), "THEIR FILE\n");
    ASSERT_EQ(std::rename(dir.file("theirs").c_str(), copy.c_str()), 0);
    errno = 0;
    std::FILE *f = Ard_open_data(copy.c_str());
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    const int fd = Ard_open_data_fd(copy.c_str());
    EXPECT_LT(fd, 0);
    if (fd >= 0) close(fd);
    Ard_remove_tmp();
    EXPECT_EQ(read_file(copy), "THEIR FILE\n");
}
