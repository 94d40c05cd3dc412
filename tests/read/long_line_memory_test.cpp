// What one long line costs the program: a line the lexer discards (a file
// of NUL bytes without a line end) costs no memory however long it is, and
// a line of numbers longer than memory holds ends the read with a message
// naming the file. The program runs as a child with its memory bounded:
// under AddressSanitizer through its allocator's options (a limit on the
// address space would take its shadow memory too), otherwise with a limit
// on its data segment.
#include <gtest/gtest.h>

#include "support/process.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using ardeno_test::RunOptions;
using ardeno_test::RunResult;
using ardeno_test::TempDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class LongLine : public testing::Test {
protected:
    TempDir dir_;

    // Runs the program on "ReadFile File=<data>" in the folder, without
    // display; with bound_mb, no allocation (sanitized build) or no data
    // segment (other builds) may pass that many megabytes.
    RunResult read(const std::string &data, int bound_mb = 0)
    {
        const std::string com = dir_.file("read.com");
        std::ofstream(com) << "ReadFile File=\"" << data << "\"\n";
        RunOptions opt;
        opt.env["DISPLAY"] = "";
        opt.env["HOME"] = dir_.path();
        opt.env["TMPDIR"] = dir_.path();
        opt.cwd = dir_.path();
        opt.timeout_seconds = 240;
        std::vector<std::string> argv{ardeno_test::program_path(), com};
        if (bound_mb > 0) {
            if (kSanitized) {
                const char *own = std::getenv("ASAN_OPTIONS");
                opt.env["ASAN_OPTIONS"] = std::string(own ? own : "") + ":allocator_may_return_null=1" +
                                          ":max_allocation_size_mb=" + std::to_string(bound_mb);
            } else {
                argv.insert(argv.begin(), {"sh", "-c", "ulimit -d " + std::to_string(bound_mb * 1024) +
                                                           " && exec \"$0\" \"$@\""});
            }
        }
        return ardeno_test::run(argv, opt);
    }
};

// A file of NUL bytes, mostly holes (no disk used), is one discarded line:
// reading it costs no more memory than reading a file of one number.
TEST_F(LongLine, DiscardedLineCostsNoMemory)
{
    const std::string small = dir_.file("small.dat");
    std::ofstream(small) << "1\n";
    const RunResult base = read(small);
    ASSERT_FALSE(base.timed_out);

    const std::string zeros = dir_.file("zeros.dat");
    std::ofstream(zeros) << std::string(4096, '\0');
    ASSERT_EQ(truncate(zeros.c_str(), off_t{256} << 20), 0);
    const RunResult r = read(zeros);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
    EXPECT_LT(r.max_rss_kb, base.max_rss_kb + 64 * 1024)
        << "a 256 MB line of NUL bytes took " << (r.max_rss_kb - base.max_rss_kb) / 1024 << " MB more";
}

// A line of digits longer than the memory the program may take: the read
// says that memory ran out, naming the file, and the program ends as
// usual.
TEST_F(LongLine, LineLongerThanMemorySaysSo)
{
    const std::string digits = dir_.file("digits.dat");
    {
        std::ofstream out(digits);
        const std::string chunk(1 << 20, '7');
        for (int i = 0; i < 256; ++i)
            out << chunk;
        out << "\n";
    }
    const RunResult r = read(digits, 96);
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(r.out.find("Not enough memory to read " + digits), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 255) << r.err;
}

}  // namespace
