// The stand-alone program runs the command files named on its command line
// without a display and ends: traces, compressed data and data blocks.
#include "command_fixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries of a directory (without "." and "..").
int entries(const std::string &dir)
{
    int n = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                ++n;
        closedir(d);
    }
    return n;
}

}  // namespace

using ProgramTest = CommandTest;

TEST_F(ProgramTest, BatchRunReadsCompressedDataAndBlocks)
{
    write("d.txt", "1 2\n2 3\n3 5\n");
    auto gz = ardeno_test::run({"gzip", "-k", file("d.txt")});
    ASSERT_EQ(gz.status, 0) << gz.err;
    write("run.com", "Verbose\n"
                     "ReadFile File=\"" + file("d.txt.gz") + "\" NColumns=2 XColumn=1 YColumn=2\n"
                     "DataBlock pts <<\n7 8\n9 10\n>>\n"
                     "ReadFile File=\"DATABLOCK pts\" NColumns=2 XColumn=1 YColumn=2\n"
                     "Frobnicate\n");
    std::string tmp = file("tmp");
    ardeno_test::run({"mkdir", tmp});
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = "";
    opt.env["TMPDIR"] = tmp;
    opt.env["HOME"] = dir_.path();
    opt.cwd = dir_.path();
    auto r = ardeno_test::run({ardeno_test::program_path(), file("run.com")}, opt);
    EXPECT_TRUE(has(r.out, "!!!!!! SendToFile or SendToPrinter MISSING:\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\nDecompress " + file("d.txt.gz") + " in ")) << r.out;
    EXPECT_TRUE(has(r.out, "\nReadFile:  \"" + file("d.txt.gz") + "\" LinePlot")) << r.out;
    EXPECT_TRUE(has(r.out, "\n\tFound 1 curves:")) << r.out;
    EXPECT_TRUE(has(r.out, "\n\tFound 2 curves:")) << r.out;
    EXPECT_TRUE(has(r.out, "\n!! UNKNOWN OPTION Frobnicate\n")) << r.out;
    // The program ended after the file, leaving no temporary file behind.
    EXPECT_EQ(r.status, 255) << r.err;
    EXPECT_EQ(entries(tmp), 0);
}

TEST_F(ProgramTest, InputsWithoutEndAreRefusedOrBounded)
{
    // Devices and FIFOs named by a read command or as the command file are
    // refused. Each run must end by itself well before the 60-second kill.
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", file("zero.gz").c_str()), 0);
    write("d.txt", "1 2\n2 3\n");
    struct Case {
        std::string command_file;  // "" : the text below is written to run.com
        std::string text;
        std::string message;
    } cases[] = {
        {"", "ReadFile \"/dev/zero\"\n", "ERROR: Not a regular file: /dev/zero\n"},
        {"", "ReadFile \"/dev/urandom\" NColumns=2\n", "ERROR: Not a regular file: /dev/urandom\n"},
        {"", "ReadFile \"" + file("fifo") + "\"\n", "ERROR: Not a regular file: " + file("fifo") + "\n"},
        {"", "ReadFile \"" + file("fifo") + "\" ExchangeLinesColumns\n", "ERROR: Not a regular file: "},
        {"", "ReadArrows \"/dev/zero\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4\n",
         "ERROR: Not a regular file: /dev/zero\n"},
        {"", "SetAlias\nReadFile \"/dev/zero\"\n", "ERROR: Not a regular file: /dev/zero\n"},
        {"", "ReadFile \"" + file("zero.gz") + "\"\n", "ERROR: Not a regular file: " + file("zero.gz") + "\n"},
        // A command file goes through the same check.
        {"/dev/zero", "", "ERROR: Not a regular file: /dev/zero\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.empty() ? c.command_file : c.text);
        std::string cmd = c.command_file;
        if (cmd.empty()) {
            write("run.com", c.text + "ReadFile \"d.txt\"\nSendToFile \"after\"\n");
            cmd = file("run.com");
        }
        auto r = run_batch(dir_.path(), cmd);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_TRUE(has(r.out, c.message)) << r.out;
    }
    // The reads that follow a refused one still run: one plot per file.
    EXPECT_NE(ardeno_test::read_file(file("after.ps")).find("showpage"), std::string::npos);
    EXPECT_NE(ardeno_test::read_file(file("after06.ps")).find("showpage"), std::string::npos);
}

TEST_F(ProgramTest, DeclaredSizesCostNoMoreThanTheDataHold)
{
    // Sizes that a command declares (an output size, a column or point
    // count) on a three-line file: the run's peak memory stays far below
    // what the declared sizes would take.
    write("d.txt", "1 2 3\n2 3 4\n3 5 6\n");
    write("d.bin", std::string(24, '\1'));
    const std::string cases[] = {
        "WindowSize 40000 40000\nReadFile \"d.txt\"\n",
        "WindowSize Width=1e30 Height=1e30\nReadFile \"d.txt\"\n",
        "ReadFile \"d.txt\" NColumns=300000000\n",
        "ReadFile \"d.txt\" NColumns=300000000 XColumn=1 YColumn=299999999\n",
        "ReadFile \"d.txt\" ErrorBarsY 300000000 1 2 299999999\n",
        "ReadFile \"d.txt\" ExchangeLinesColumns NLines=100000000\n",
        "ReadArrows \"d.txt\" NColumns=300000000 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=3\n",
        "ReadBinFile \"d.bin\" ExchangeLinesColumns Integer 300000000 0 0\n",
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(text);
        write("run.com", text + "ReadFile \"d.txt\"\nSendToFile \"out\"\n");
        auto r = run_batch(dir_.path(), file("run.com"));
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_LT(r.max_rss_kb, 200 * 1024);
    }
}
