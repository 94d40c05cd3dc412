// The test rig itself: ghostscript checks, picture comparison, X displays
// and child processes behave as the other tests rely on.
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) clash with it.
#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace ardeno_test;

namespace {
const char *kSquare =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 200 150\n"
    "newpath 100 100 moveto 200 100 lineto 200 150 lineto 100 150 lineto closepath fill\nshowpage\n";
}

TEST(Ghostscript, ValidBoundingBoxAndRender)
{
    TempDir dir;
    write_file(dir.file("sq.eps"), kSquare);
    EXPECT_TRUE(gs_valid(dir.file("sq.eps")));

    auto box = gs_bbox(dir.file("sq.eps"));
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->llx, 100, 1);
    EXPECT_NEAR(box->lly, 100, 1);
    EXPECT_NEAR(box->urx, 200, 1);
    EXPECT_NEAR(box->ury, 150, 1);

    auto img = gs_render(dir.file("sq.eps"));
    ASSERT_TRUE(img);
    // 100 x 50 points filled at 72 dpi.
    EXPECT_NEAR(ink_pixels(*img), 100 * 50, 300);
}

TEST(Ghostscript, BrokenFileIsInvalid)
{
    TempDir dir;
    write_file(dir.file("bad.ps"), "%!PS\n1 0 div\nshowpage\n");
    EXPECT_FALSE(gs_valid(dir.file("bad.ps")));
}

TEST(Images, CompareAndRoundTrip)
{
    TempDir dir;
    Image a;
    a.width = 4;
    a.height = 3;
    a.rgb.assign(4 * 3 * 3, 255);
    Image b = a;
    b.rgb[0] = 0;
    auto d = compare_images(a, b);
    EXPECT_TRUE(d.same_size);
    EXPECT_EQ(d.differing, 1);
    b.rgb[0] = 250;  // within tolerance
    EXPECT_EQ(compare_images(a, b).differing, 0);

    ASSERT_TRUE(write_ppm_gz(a, dir.file("a.ppm.gz")));
    auto back = read_ppm_gz(dir.file("a.ppm.gz"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgb, a.rgb);
    EXPECT_TRUE(write_png(a, dir.file("a.png")));
    EXPECT_EQ(read_file(dir.file("a.png")).substr(1, 3), "PNG");
}

TEST(Process, RunsWithInputEnvironmentAndStatus)
{
    RunOptions opt;
    opt.input = "hello";
    opt.env["ARD_X"] = "42";
    RunResult r = run({"sh", "-c", "cat; echo \"$ARD_X\" >&2; exit 3"}, opt);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "hello");
    EXPECT_EQ(r.err, "42\n");
}

TEST(Xvfb, DisplaysOfBothDepths)
{
    struct Case {
        int depth;
        int visual_class;
    } cases[] = {{24, TrueColor}, {8, PseudoColor}};
    for (auto c : cases) {
        ARDENO_NEED_DISPLAY(name, c.depth);
        Display *d = XOpenDisplay(name.c_str());
        ASSERT_NE(d, nullptr) << name;
        Visual *v = DefaultVisual(d, DefaultScreen(d));
        EXPECT_EQ(DefaultDepth(d, DefaultScreen(d)), c.depth);
        EXPECT_EQ(v->c_class, c.visual_class);
        XCloseDisplay(d);
    }
}
