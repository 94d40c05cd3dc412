// End to end: every command file of examples/ run by the program without a
// display, each output rendered by ghostscript and compared with its
// reference picture (tests/golden/examples_<name>.ppm.gz; remake them with
// ARDENO_UPDATE_GOLDEN=1 and look at the PNGs left beside the build).
#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/process.h"

#include <dirent.h>

#include <string>
#include <vector>

namespace {

using namespace ardeno_test;

// Copies every file of examples/ into dir.
void copy_examples(const std::string &dir)
{
    const std::string src = source_path("examples");
    DIR *d = opendir(src.c_str());
    ASSERT_NE(d, nullptr) << src;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        write_file(dir + "/" + name, read_file(src + "/" + name));
    }
    closedir(d);
}

// Runs one command file of examples/ without a display in a scratch copy
// of the folder.
RunResult run_example(const TempDir &dir, const char *command)
{
    copy_examples(dir.path());
    RunOptions opt;
    opt.cwd = dir.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir.path();
    return run({program_path(), command}, opt);
}

struct Example {
    const char *command;
    std::vector<const char *> outputs;   // files the command file writes
};

const Example kExamples[] = {
    {"demo.com", {"demo.ps"}},
    {"errorbars.com", {"errorbars.ps"}},
    {"curves.com", {"curves.ps"}},
    {"scatter_steps.com", {"scatter.ps", "steps.ps"}},
    {"titled.com", {"titled.eps"}},
    {"logaxes.com", {"loglog.ps", "hours.ps"}},
    {"formula_axis.com", {"formula_axis.ps"}},
    {"polar.com", {"polar.ps"}},
    {"annotations.com", {"annotations.ps"}},
    {"fits.com", {"fits_decay.ps", "fits_line.ps"}},
    {"contours.com", {"contours.ps"}},
    {"delaunay.com", {"delaunay.eps"}},
    {"surface_scales.com", {"surface_scales.ps"}},
};

TEST(Examples, RenderLikeTheirReferences)
{
    for (const Example &ex : kExamples) {
        SCOPED_TRACE(ex.command);
        TempDir dir;
        RunResult r = run_example(dir, ex.command);
        EXPECT_EQ(r.status, 255) << r.out << r.err;
        EXPECT_EQ(r.out.find("UNKNOWN OPTION"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
        for (const char *out : ex.outputs) {
            const std::string path = dir.file(out);
            std::string log;
            ASSERT_TRUE(gs_valid(path, &log)) << out << "\n" << log;
            const std::string name(out);
            const bool eps = name.size() > 4 && name.compare(name.size() - 4, 4, ".eps") == 0;
            auto img = gs_render(path, 72, eps);
            ASSERT_TRUE(img) << out;
            EXPECT_GT(ink_pixels(*img), 1000) << out;
            const std::string golden = "examples_" + name.substr(0, name.find('.'));
            EXPECT_EQ(check_golden(*img, golden), "") << out;
        }
    }
}

}  // namespace

namespace {

// A surface dressed with its raster, a colour bar with labels and a boxed
// scale: the raster and both scales are written as three images.
TEST(Examples, DressedSurfaceIsValidPostScriptWithThreeImages)
{
    TempDir dir;
    RunResult r = run_example(dir, "surface_scales.com");
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    const std::string path = dir.file("surface_scales.ps");
    std::string log;
    ASSERT_TRUE(gs_valid(path, &log)) << log;
    const std::string ps = read_file(path);
    size_t images = 0;
    for (size_t at = ps.find("%  width = "); at != std::string::npos; at = ps.find("%  width = ", at + 1))
        ++images;
    EXPECT_EQ(images, 3u);
}

}  // namespace
