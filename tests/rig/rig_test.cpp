// The test rig itself: ghostscript checks, picture comparison, X displays
// and child processes behave as the other tests rely on.
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) clash with it.
#include <gtest/gtest.h>

#include "support/foreign_windows.h"
#include "support/ghostscript.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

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

// Errors of the windows another client destroys or unmaps are ignored on a
// foreign connection; any other error, and those of other connections, go to
// the handler in force before, which is back once the connection closes.
TEST(ForeignDisplay, WindowsThatVanishAreNoError)
{
    ARDENO_NEED_DISPLAY(name, 24);
    static int passed_on = 0;
    passed_on = 0;
    const XErrorHandler record = [](Display *, XErrorEvent *) {
        ++passed_on;
        return 0;
    };
    const XErrorHandler before = XSetErrorHandler(record);
    Display *owner = XOpenDisplay(name.c_str());
    ASSERT_NE(owner, nullptr);
    const Window root = DefaultRootWindow(owner);
    const Window gone = XCreateSimpleWindow(owner, root, 0, 0, 10, 10, 0, 0, 0);
    const Window unmapped = XCreateSimpleWindow(owner, root, 0, 0, 10, 10, 0, 0, 0);
    XStoreName(owner, gone, "gone");
    XSync(owner, False);
    {
        ForeignDisplay f(name);
        ASSERT_TRUE(f);
        char *found = nullptr;
        ASSERT_TRUE(XFetchName(f.get(), gone, &found));
        XFree(found);
        XDestroyWindow(owner, gone);
        XSync(owner, False);

        XWindowAttributes a;
        EXPECT_FALSE(XFetchName(f.get(), gone, &found));
        EXPECT_FALSE(XGetWindowAttributes(f.get(), gone, &a));
        EXPECT_EQ(XGetImage(f.get(), gone, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
        EXPECT_EQ(XGetImage(f.get(), unmapped, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
        XClearWindow(f.get(), gone);   // an error that comes after the call
        XSync(f.get(), False);
        EXPECT_EQ(passed_on, 0);

        XFree(XGetAtomName(f.get(), static_cast<Atom>(0x7ffffff)));
        XClearWindow(owner, gone);
        XSync(owner, False);
        EXPECT_EQ(passed_on, 2);
    }
    EXPECT_EQ(XSetErrorHandler(before), record);
    XCloseDisplay(owner);
}

TEST(Needs, StrictUnderTheTestScriptOrCi)
{
    struct Case {
        const char *strict, *ci;
        bool want;
    } cases[] = {
        {nullptr, nullptr, false}, {"1", nullptr, true}, {"0", nullptr, false}, {"", nullptr, false},
        {nullptr, "true", true},   {nullptr, "false", false},
    };
    const char *names[] = {"ARDENO_TEST_STRICT", "CI"};
    std::string saved[2];
    bool had[2];
    for (int i = 0; i < 2; ++i)
        if ((had[i] = std::getenv(names[i]) != nullptr))
            saved[i] = std::getenv(names[i]);
    for (const Case &c : cases) {
        const char *values[] = {c.strict, c.ci};
        for (int i = 0; i < 2; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(needs_are_strict(), c.want) << (c.strict ? c.strict : "-") << " " << (c.ci ? c.ci : "-");
    }
    for (int i = 0; i < 2; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}
