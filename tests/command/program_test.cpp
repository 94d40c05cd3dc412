// The stand-alone program runs the command files named on its command line
// without a display and ends: traces, compressed data and data blocks.
#include "command_fixture.h"

#include <dirent.h>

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
