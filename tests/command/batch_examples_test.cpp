// End to end: every command file of examples/ run by the program without a
// display, each output rendered by ghostscript and compared with its
// reference picture (tests/golden/examples_<name>.ppm.gz; remake them with
// ARDENO_UPDATE_GOLDEN=1 and look at the PNGs left beside the build).
#include <gtest/gtest.h>

#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_fixture.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <dirent.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <algorithm>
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
    {"view3d.com", {"view3d_hill.ps", "view3d_below.ps", "view3d_upside.ps"}},
    {"view3d_sides.com", {"view3d_sides.ps", "view3d_log.ps"}},
    {"point_density.com", {"point_density.ps"}},
    {"page.com", {"page.ps"}},
};

void PrintTo(const Example &ex, std::ostream *os)
{
    *os << ex.command;
}

// One test per command file, so that they run side by side.
class ExampleFiles : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleFiles, RenderLikeTheirReferences)
{
    const Example &ex = GetParam();
    TempDir dir;
    RunResult r = run_example(dir, ex.command);
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("UNKNOWN OPTION"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("!! OPTION"), std::string::npos) << r.out;   // no option word is left unread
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

INSTANTIATE_TEST_SUITE_P(CommandFiles, ExampleFiles, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example> &info) {
                             std::string name = info.param.command;
                             name = name.substr(0, name.find('.'));
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace

namespace {

// The page example: one document of three cells, the page's annotations
// and one page end. Sent to an EPS file instead: no page end, no logo,
// and the box of what its cells and page items ink.
TEST(Examples, PageOfCellsAsPostScriptAndEps)
{
    TempDir dir;
    RunResult r = run_example(dir, "page.com");
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    const std::string ps = read_file(dir.file("page.ps"));
    EXPECT_EQ(count_of(ps, "%!PS-Adobe"), 1);
    EXPECT_EQ(count_of(ps, "% Main body begins here"), 3);
    EXPECT_EQ(count_of(ps, "% Page Annotations begins here"), 1);
    EXPECT_EQ(count_of(ps, "showpage"), 1);

    std::string com = read_file(dir.file("page.com"));
    const std::string send = "SendToFile File=\"page.ps\" Color";
    ASSERT_NE(com.find(send), std::string::npos);
    com.replace(com.find(send), send.size(), "AddLogo XStart=2 YStart=2 xscale=1 yscale=1\nSendToEPSFile File=\"page.eps\" Color");
    write_file(dir.file("page_eps.com"), com);
    RunOptions opt;
    opt.cwd = dir.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir.path();
    r = run({program_path(), "page_eps.com"}, opt);
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    const std::string path = dir.file("page.eps");
    std::string log;
    ASSERT_TRUE(gs_valid(path, &log)) << log;
    const std::string eps = read_file(path);
    EXPECT_EQ(count_of(eps, "% Main body begins here"), 3);
    EXPECT_EQ(count_of(eps, "% Page Annotations begins here"), 1);
    EXPECT_EQ(count_of(eps, "showpage"), 0);
    EXPECT_EQ(count_of(eps, "QEVend"), 0);

    // The box of what the page inks: ghostscript's box in whole points,
    // and no more than 4 points beyond it on any side.
    BBox box{};
    ASSERT_EQ(std::sscanf(eps.c_str() + eps.find("%%BoundingBox:"), "%%%%BoundingBox: %lf %lf %lf %lf", &box.llx,
                          &box.lly, &box.urx, &box.ury),
              4);
    const auto ink = gs_bbox_eps(path);
    ASSERT_TRUE(ink);
    const double beyond[4] = {std::floor(ink->llx) - box.llx, std::floor(ink->lly) - box.lly,
                              box.urx - std::ceil(ink->urx), box.ury - std::ceil(ink->ury)};
    for (double d : beyond) {
        EXPECT_GE(d, 0) << "ink outside the box";
        EXPECT_LE(d, 4) << "blank around the ink";
    }

    auto img = gs_render(path, 72, true);
    ASSERT_TRUE(img);
    EXPECT_EQ(check_golden(*img, "examples_page_eps"), "");
}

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

namespace {

// Extent of the pixels of a picture that a test selects.
struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(int x, int y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

bool dark(const Image &img, int x, int y)
{
    const uint8_t *p = img.at(x, y);
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// Coloured: far from any grey.
bool coloured(const Image &img, int x, int y)
{
    const uint8_t *p = img.at(x, y);
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
}

// The plot frame: the outermost rows and columns that carry a dark line
// across most of the picture's middle (grid lines lie between them).
Extent frame_of(const Image &img)
{
    Extent f;
    for (int y = 0; y < img.height; ++y) {
        int run = 0, best = 0;
        for (int x = 0; x < img.width; ++x)
            best = std::max(best, run = dark(img, x, y) ? run + 1 : 0);
        if (best > img.width / 2) {
            f.y0 = std::min(f.y0, y);
            f.y1 = std::max(f.y1, y);
        }
    }
    for (int x = 0; x < img.width; ++x) {
        int run = 0, best = 0;
        for (int y = 0; y < img.height; ++y)
            best = std::max(best, run = dark(img, x, y) ? run + 1 : 0);
        if (best > img.height / 3) {
            f.x0 = std::min(f.x0, x);
            f.x1 = std::max(f.x1, x);
        }
    }
    return f;
}

}  // namespace

// The colour bar and the boxed scale stand on paper where their fractions
// of the plot area say, measured from its top left corner: a boxed scale
// at 10%..55% across and 3%..9% down lies along the top of the frame, a
// bar at 84%..90% across and 10%..90% down along its right side.
TEST(Examples, ScalesStandWhereTheirFractionsOfThePlotAreaSay)
{
    TempDir dir;
    write_file(dir.file("hills.dat"), read_file(source_path("examples/hills.dat")));
    write_file(dir.file("scales.com"),
               "ReadSurface \"hills.dat\" REGULAR\nSurfaceStretch 0 60 0 255\n"
               "ColorScale XStart=84% YStart=10% XEnd=90% YEnd=90% Tick=No List= 0 20 40 60\n"
               "ColorScale Mode=Boxes XStart=10% YStart=3% XEnd=55% YEnd=9% Tick=No List= 10 30 50\n"
               "SendToFile File=\"scales.ps\" Color\n");
    RunOptions opt;
    opt.cwd = dir.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir.path();
    const RunResult r = run({program_path(), "scales.com"}, opt);
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    auto img = gs_render(dir.file("scales.ps"), 72);
    ASSERT_TRUE(img) << r.out << r.err;
    const Extent f = frame_of(*img);
    ASSERT_GT(f.x1 - f.x0, 200) << f.x0 << " " << f.x1;
    ASSERT_GT(f.y1 - f.y0, 200) << f.y0 << " " << f.y1;
    const double w = f.x1 - f.x0, h = f.y1 - f.y0;
    Extent box, bar;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if (coloured(*img, x, y))
                (x < f.x0 + 0.7 * w ? box : bar).add(x, y);
    write_png(*img, "examples_scale_placement.png");   // for a person to look at
    struct {
        const char *what;
        int got;
        double want;
    } edges[] = {
        {"box left", box.x0, f.x0 + 0.10 * w}, {"box right", box.x1, f.x0 + 0.55 * w},
        {"box top", box.y0, f.y0 + 0.03 * h},  {"box bottom", box.y1, f.y0 + 0.09 * h},
        {"bar left", bar.x0, f.x0 + 0.84 * w}, {"bar right", bar.x1, f.x0 + 0.90 * w},
        {"bar top", bar.y0, f.y0 + 0.10 * h},
    };
    // (The bar's lowest levels are greys of the start table, which the
    // colour search does not see: its bottom is left out.)
    // The images are whole cells of ten device units, rounded down.
    for (const auto &e : edges)
        EXPECT_NEAR(e.got, e.want, 4) << e.what << " (frame " << f.x0 << "," << f.y0 << " .. " << f.x1 << ","
                                      << f.y1 << ")";
}
