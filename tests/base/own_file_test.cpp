// Reading a file of the program's own within the limit of its kind: a
// file of the limit is read whole, one byte more is refused without being
// read (a sparse file of gigabytes costs nothing), and the refusals name
// the file in one line.
#include <gtest/gtest.h>

#include "base/own_file.h"
#include "support/process.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

void make_sparse(const std::string &path, off_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

}  // namespace

// Every kind, at its limit, one past it, and empty.
TEST(OwnFile, TheLimitIsReadAndOnePastIsRefused)
{
    const OwnFile kinds[] = {
        OwnFile::LastProject,   OwnFile::Preferences,  OwnFile::Usage,           OwnFile::LastDirectory,
        OwnFile::SurfaceFormula, OwnFile::FormulaList, OwnFile::ColumnFilter,    OwnFile::CurveSettings,
        OwnFile::PlotIndex,     OwnFile::PageSettings, OwnFile::PageAnnotations, OwnFile::PaperSize,
        OwnFile::ReadCommands,
    };
    TempDir dir;
    const std::string path = dir.file("f");
    for (OwnFile kind : kinds) {
        const size_t limit = Ard_own_file_limit(kind);
        SCOPED_TRACE(limit);
        // No real file meets it, and it stays small enough to be read.
        EXPECT_GE(limit, size_t{64} << 10);
        EXPECT_LE(limit, size_t{16} << 20);
        struct Case {
            size_t size;
            bool read;
        } cases[] = {{0, true}, {limit, true}, {limit + 1, false}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.size);
            write_file(path, std::string(c.size, 'x'));
            std::string text = "old";
            errno = 0;
            EXPECT_EQ(Ard_read_own_file(path.c_str(), kind, text), c.read);
            EXPECT_EQ(text.size(), c.read ? c.size : 0u);
            if (!c.read) {
                EXPECT_EQ(errno, EFBIG);
            }
        }
    }
}

// A sparse file of 2 GB and one of 4 GB are refused at once: the memory of
// the process does not grow by what they say they hold.
TEST(OwnFile, ASparseFileIsRefusedWithoutBeingRead)
{
    TempDir dir;
    const std::string path = dir.file("ArdenoDefaults");
    for (off_t size : {off_t{2} << 30, off_t{4} << 30}) {
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(make_sparse(path, size));
        ardeno_test::reset_own_peak();
        const long before = ardeno_test::own_peak_kb();
        std::string text;
        errno = 0;
        EXPECT_FALSE(Ard_read_own_file(path.c_str(), OwnFile::Preferences, text));
        EXPECT_EQ(errno, EFBIG);
        EXPECT_TRUE(text.empty());
        EXPECT_LT(ardeno_test::own_peak_kb() - before, 64 * 1024);
    }
}

// A descriptor read from where it stands: what is left is measured
// against the limit, and a read past the end of the limit is refused.
TEST(OwnFile, ADescriptorIsReadWithinTheLimit)
{
    TempDir dir;
    const std::string path = dir.file("f");
    write_file(path, "abcdef");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string text;
    EXPECT_TRUE(Ard_read_bounded(fd, 6, text));
    EXPECT_EQ(text, "abcdef");
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    errno = 0;
    EXPECT_FALSE(Ard_read_bounded(fd, 5, text));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(text.empty());
    close(fd);
}

// What is said of a file that was not read: its name in one line, the
// reason by errno; nothing for a file that is missing.
TEST(OwnFile, TheRefusalNamesTheFile)
{
    TempDir dir;
    const std::string big = dir.file("PlotMainList");
    ASSERT_NO_FATAL_FAILURE(make_sparse(big, off_t{2} << 30));
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    struct Case {
        std::string path;
        int err;
        std::string said;
    } cases[] = {
        {big, EFBIG, "ERROR: Larger than such a file can be, not read: " + big},
        {dir.file("folder"), EINVAL, "ERROR: Not a regular file: " + dir.file("folder")},
        {dir.file("missing"), ENOENT, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string text;
        errno = 0;
        EXPECT_FALSE(Ard_read_own_file(c.path.c_str(), OwnFile::PlotIndex, text));
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(Ard_own_file_refusal(c.path.c_str(), errno), c.said);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Ard_read_own_input(c.path.c_str(), OwnFile::PlotIndex, text));
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said.empty() ? "" : c.said + "\n");
    }
    // A name with a line end in it stays on its line.
    const std::string odd = dir.file("a\nb");
    EXPECT_EQ(Ard_too_large_text(odd.c_str()).find('\n'), std::string::npos);
}
