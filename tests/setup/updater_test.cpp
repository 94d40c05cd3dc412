// The updater launch without a display: the packer's pieces, the file
// written out of them, the refusal of a damaged piece or an unwritable
// place, the installation directory, and the child that is started with
// its arguments without being waited for.
#include "test_paths.h"
#include "app/stdout_file.h"

#include "setup/updater.h"

#include "support/process.h"

#include "pieces.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace ardeno_test;

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Waits until the file exists and is not empty (looked at again each time
// its folder changes); false after 60 s.
bool wait_for_file(const std::string &path)
{
    return ardeno_test::wait_for_file(path, [&] { return !read_file(path).empty(); });
}

// Sets PATH for the life of the object.
class PathVariable {
public:
    explicit PathVariable(const std::string &value)
    {
        if (const char *p = std::getenv("PATH"))
            old_ = p;
        setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

}  // namespace

TEST(UpdaterPacker, CutsPiecesOf8192BytesEachCompressedOnItsOwn)
{
    struct Case {
        size_t size;
        std::vector<unsigned long> inflated;
    };
    const Case cases[] = {{0, {}}, {1, {1}}, {8192, {8192}}, {8193, {8192, 1}}, {3 * 8192 + 100, {8192, 8192, 8192, 100}}};
    for (const Case &k : cases) {
        std::vector<unsigned char> bytes(k.size);
        for (size_t i = 0; i < k.size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + i / 13);
        const auto pieces = ardeno_tools::cut_and_compress(bytes);
        ASSERT_EQ(pieces.size(), k.inflated.size()) << k.size;
        std::vector<unsigned char> joined;
        for (size_t p = 0; p < pieces.size(); ++p) {
            EXPECT_EQ(pieces[p].inflated, k.inflated[p]);
            // Each piece is a zlib stream of its own.
            std::vector<unsigned char> out(pieces[p].inflated);
            uLongf length = out.size();
            ASSERT_EQ(uncompress(out.data(), &length, pieces[p].stream.data(), pieces[p].stream.size()), Z_OK);
            ASSERT_EQ(length, pieces[p].inflated);
            joined.insert(joined.end(), out.begin(), out.end());
        }
        EXPECT_EQ(joined, bytes) << k.size;
    }
}

TEST(Updater, WritesAFreshExecutableCopyOfTheBuiltUpdater)
{
    const std::string expected = read_file(ARDENO_UPDATER_FILE);
    ASSERT_FALSE(expected.empty());
    char first[256] = "", second[256] = "";
    ASSERT_EQ(write_updater(first), 0);
    ASSERT_EQ(write_updater(second), 0);
    for (const char *path : {first, second}) {
        const std::string p = path;
        EXPECT_EQ(p.size(), std::strlen("/tmp/updaterXXXXXX"));
        EXPECT_EQ(p.rfind("/tmp/updater", 0), 0u);
        EXPECT_EQ(p.find("XXXXXX"), std::string::npos);
        struct stat st{};
        ASSERT_EQ(stat(path, &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR);
        EXPECT_TRUE(read_file(p) == expected) << "the written file differs from the updater";
    }
    EXPECT_STRNE(first, second);
    unlink(first);
    unlink(second);
}

TEST(Updater, ADamagedPieceOrAnUnwritablePlaceLeavesNoFile)
{
    // A stream that does not inflate, one that inflates to another length,
    // and a descriptor that cannot be written.
    const std::vector<unsigned char> data(100, 'a');
    const auto pieces = ardeno_tools::cut_and_compress(data);
    const auto &good = pieces.at(0).stream;
    std::vector<unsigned char> broken = good;
    broken[broken.size() / 2] ^= 0xFF;
    TempDir dir;
    const int fd = open(dir.file("out").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(unziped_write_updater(fd, good.data(), 100, good.size()), 1);
    EXPECT_EQ(unziped_write_updater(fd, broken.data(), 100, broken.size()), 0);
    EXPECT_EQ(unziped_write_updater(fd, good.data(), 99, good.size()), 0);
    EXPECT_EQ(unziped_write_updater(fd, good.data(), 101, good.size()), 0);
    close(fd);
    const int read_only = open(dir.file("out").c_str(), O_RDONLY);
    EXPECT_EQ(unziped_write_updater(read_only, good.data(), 100, good.size()), 0);
    close(read_only);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    char path[256];
    std::snprintf(path, sizeof path, "%s/none/updaterXXXXXX", dir.path().c_str());
    EXPECT_EQ(write_updater(path), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Update Ardeno: cannot create"), std::string::npos) << out;
    EXPECT_NE(err.find("updater:"), std::string::npos) << err;
    EXPECT_NE(err.find("Assertion `ret != -1' failed"), std::string::npos) << err;
}

TEST(Updater, InstallationDirectoryOfTheProgramPath)
{
    TempDir bin;
    write_file(bin.file("Ardeno"), "");
    PathVariable path("/nonexistent:" + bin.path());
    struct Case {
        std::string program, directory;
    };
    const Case cases[] = {
        {"./prog", "."},
        {"/usr/local/bin/Ardeno", "/usr/local/bin"},
        {"Ardeno", bin.path()},          // a bare name: the PATH directory that holds it
        {"NoSuchProgram", ""},           // not on PATH
        {"", ""},
    };
    for (const Case &k : cases) {
        char directory[256] = "junk";
        Ard_updater_directory(k.program.c_str(), directory);
        EXPECT_EQ(std::string(directory), k.directory) << k.program;
    }
}

TEST(Updater, StartsTheChildWithItsArgumentsAndDoesNotWaitForIt)
{
    // The child blocks on a FIFO that is opened only after exec_updater has
    // returned: a launch that waited for its child would never return.
    TempDir dir;
    const std::string fifo = dir.file("go"), out = dir.file("args"), script = dir.file("record");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    write_file(script, "#!/bin/sh\nread x < '" + fifo + "'\necho \"$0|$1|$2|$3|$#\" > '" + out + "'\n");
    chmod(script.c_str(), 0700);

    ASSERT_EQ(exec_updater(script.c_str(), "ARDENO", "./prog"), 0);
    const int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "go\n", 3), 3);
    close(fd);
    ASSERT_TRUE(wait_for_file(out));
    EXPECT_EQ(read_file(out), script + "|ARDENO|.|" + std::to_string(getpid()) + "|3\n");
}

TEST(Updater, AProgramThatCannotStartIsReported)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exec_updater("/nonexistent/updater", "ARDENO", "./prog"), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Update Ardeno: cannot start /nonexistent/updater"), std::string::npos) << out;
    EXPECT_NE(err.find("Exec error"), std::string::npos) << err;
}

TEST(Updater, TheUpdaterSaysHowTheProgramIsUpdatedAndRemovesItself)
{
    // Its line goes to this process's standard output, which it inherits.
    TempDir dir;
    const std::string captured = dir.file("stdout");
    char path[256] = "";
    ASSERT_EQ(write_updater(path), 0);
    StdoutToFile out(captured);
    ASSERT_TRUE(out.ok());
    const int rc = exec_updater(path, "ARDENO", "./prog");
    out.restore();
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(wait_for_file(captured));
    EXPECT_EQ(read_file(captured), "ARDENO updater: the program in . is updated through the system's package manager.\n");
    EXPECT_TRUE(ardeno_test::wait_for_file(path, [&] { return !exists(path); })) << path;
}
