// A single plot printed on each paper of the command language: rendered
// on a page of that paper, the plot's frame is whole (its four sides
// closed) and all its ink lies inside the page, turned where it is wider
// than the page and scaled down where it does not fit.
#include "command_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class PaperFitTest : public CommandTest {};

bool dark(const ardeno_test::Image &img, int x, int y)
{
    const uint8_t *p = img.at(x, y);
    return p[0] + p[1] + p[2] < 200;
}

// The longest run of dark pixels along row y (across) or column x (down).
int run_along(const ardeno_test::Image &img, int at, bool across)
{
    int best = 0, run = 0;
    const int n = across ? img.width : img.height;
    for (int i = 0; i < n; ++i) {
        run = (across ? dark(img, i, at) : dark(img, at, i)) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The plot's frame: the outermost rows and columns that hold a dark run
// nearly as long as the longest, and the longest runs themselves.
struct Frame {
    int top = -1, bottom = -1, left = -1, right = -1, across = 0, down = 0;
};
Frame frame_of(const ardeno_test::Image &img)
{
    Frame f;
    for (int y = 0; y < img.height; ++y)
        f.across = std::max(f.across, run_along(img, y, true));
    for (int x = 0; x < img.width; ++x)
        f.down = std::max(f.down, run_along(img, x, false));
    for (int y = 0; y < img.height; ++y)
        if (run_along(img, y, true) >= f.across * 9 / 10) {
            if (f.top < 0)
                f.top = y;
            f.bottom = y;
        }
    for (int x = 0; x < img.width; ++x)
        if (run_along(img, x, false) >= f.down * 9 / 10) {
            if (f.left < 0)
                f.left = x;
            f.right = x;
        }
    return f;
}

// Dark pixels on the outermost rows and columns of the page.
int ink_on_edges(const ardeno_test::Image &img)
{
    int n = 0;
    for (int x = 0; x < img.width; ++x)
        n += dark(img, x, 0) + dark(img, x, img.height - 1);
    for (int y = 0; y < img.height; ++y)
        n += dark(img, 0, y) + dark(img, img.width - 1, y);
    return n;
}

}  // namespace

TEST_F(PaperFitTest, EveryPaperHoldsTheWholePlot)
{
    write("d.txt", "0 0\n1 3\n2 1\n3 4\n");
    const struct {
        const char *paper;
        int width, height;   // points
    } kCases[] = {
        {"A3", 842, 1191},         {"A4", 595, 842},          {"B5", 501, 709},
        {"USLetter", 612, 792},    {"Letter", 612, 792},      {"USLegal", 612, 1008},
        {"Legal", 612, 1008},      {"Custom Width=10 Height=15", 283, 425},
        {"Custom Width=40 Height=12", 1134, 340},            {"Custom", 850, 850},
    };
    constexpr int kDpi = 36;
    double shape = 0;   // the frame's width over its height on A3, which holds the plot
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.paper);
        write("p.com", std::string("SetPaper ") + c.paper +
                           "\nReadFile \"d.txt\" NColumns=2 XColumn=1\nSendToFile File=\"p.ps\" Color Size=19\n");
        std::remove(file("p.ps").c_str());
        const ardeno_test::RunResult r = run_batch(dir_.path(), "p.com");
        const auto img = ardeno_test::gs_render_on_paper(file("p.ps"), c.width, c.height, kDpi);
        ASSERT_TRUE(img) << r.out << r.err;
        EXPECT_EQ(ink_on_edges(*img), 0);
        const Frame f = frame_of(*img);
        // Four sides, each as long as the box they close, inside the page.
        EXPECT_GT(f.top, 0);
        EXPECT_GT(f.left, 0);
        EXPECT_LT(f.bottom, img->height - 1);
        EXPECT_LT(f.right, img->width - 1);
        EXPECT_NEAR(f.across, f.right - f.left + 1, 3) << f.left << ".." << f.right;
        EXPECT_NEAR(f.down, f.bottom - f.top + 1, 3) << f.top << ".." << f.bottom;
        // Scaled to the page, not below it: the frame spans most of the
        // page one way.
        EXPECT_GT(std::max(double(f.across) / img->width, double(f.down) / img->height), 0.6);
        // The plot keeps its shape, upright or turned.
        double s = double(f.across) / f.down;
        if (shape == 0)
            shape = s;
        EXPECT_NEAR(std::min(s, 1 / s), std::min(shape, 1 / shape), 0.03);
    }
}
