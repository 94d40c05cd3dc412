// The page a PostScript document states for its paper: a page of two cells
// in opposite corners of each paper of the command language, written by the
// program and rendered by ghostscript at the size the document asks for
// (no fixed page size), shows both cells on a page of that paper. A4 and
// Letter documents state no size (a printer takes them on the paper it
// holds); an EPS file keeps its bounding box alone.
#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace ardeno_test;

constexpr int kDpi = 36;

int pixels(double cm) { return int(std::lround(cm / 2.54 * kDpi)); }

struct Cell {
    double x, y, w, h;   // cm from the top left corner of the paper
};

// The pixels near one colour over the whole picture: the box that holds
// them, x1 < 0 when there is none.
struct Extent {
    int x0, y0, x1, y1;
};
Extent colour_extent(const Image &img, int r, int g, int b)
{
    Extent e{img.width, img.height, -1, -1};
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px) {
            const uint8_t *p = img.at(px, py);
            if (std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40) {
                e.x0 = std::min(e.x0, px), e.y0 = std::min(e.y0, py);
                e.x1 = std::max(e.x1, px), e.y1 = std::max(e.y1, py);
            }
        }
    return e;
}

// Whether the pixels near one colour lie in the cell and reach across
// most of it both ways: a curve drawn whole in its frame, not a piece of
// it cut by the page's edge or moved off its place.
::testing::AssertionResult curve_fills(const Image &img, const Cell &c, int r, int g, int b)
{
    const Extent e = colour_extent(img, r, g, b);
    auto says = [&] {
        return " (pixels " + std::to_string(e.x0) + "," + std::to_string(e.y0) + " to " + std::to_string(e.x1) +
               "," + std::to_string(e.y1) + "; cell " + std::to_string(pixels(c.x)) + "," +
               std::to_string(pixels(c.y)) + " to " + std::to_string(pixels(c.x + c.w)) + "," +
               std::to_string(pixels(c.y + c.h)) + ")";
    };
    if (e.x1 < 0)
        return ::testing::AssertionFailure() << "not drawn";
    const int slack = 2;
    if (e.x0 < pixels(c.x) - slack || e.y0 < pixels(c.y) - slack || e.x1 > pixels(c.x + c.w) + slack ||
        e.y1 > pixels(c.y + c.h) + slack)
        return ::testing::AssertionFailure() << "outside its cell" << says();
    if (e.x1 - e.x0 < 0.6 * pixels(c.w) || e.y1 - e.y0 < 0.6 * pixels(c.h))
        return ::testing::AssertionFailure() << "a piece of the curve" << says();
    return ::testing::AssertionSuccess();
}

// Runs the command file `body` (with the data file line.dat beside it)
// without a display in dir, as a user does (the program ends a command
// file with status 255); fails the test when a line is refused.
void run_commands(const TempDir &dir, const std::string &body)
{
    write_file(dir.file("line.dat"), "0 0\n1 1\n2 0\n3 1\n4 0\n");
    write_file(dir.file("page.com"), body);
    RunOptions opt;
    opt.cwd = dir.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = dir.path();
    const RunResult r = run({program_path(), "page.com"}, opt);
    ASSERT_EQ(r.status, 255) << r.out << r.err;
    for (const char *refused : {"ERROR", "!!"})
        ASSERT_EQ(r.out.find(refused), std::string::npos) << r.out;
}

// A page of two cells: the first in the top left quarter of a paper of
// w x h cm, drawn red, the second in the bottom right quarter, drawn blue.
std::string two_cells(const std::string &paper_line, double w, double h, Cell *a, Cell *b,
                      const std::string &send = "SendToFile File=\"page.ps\" Color")
{
    *a = Cell{1, 1, w / 2 - 1.5, h / 2 - 1.5};
    *b = Cell{w / 2 + 0.5, h / 2 + 0.5, w / 2 - 1.5, h / 2 - 1.5};
    auto cell = [](const Cell &c, const char *colour) {
        return std::string("ReadFile \"line.dat\"\nLineStyle Curve=1 ") + colour +
               " Solid Thickness=4\nDrawCell XStart=" + std::to_string(c.x) + " YStart=" + std::to_string(c.y) +
               " Width=" + std::to_string(c.w) + " Height=" + std::to_string(c.h) + "\n";
    };
    return paper_line + "\n" + cell(*a, "Red") + cell(*b, "Blue") + send + "\n";
}

// The document's lines from its head up to the first plain comment line.
std::string head_comments(const std::string &ps)
{
    const size_t end = ps.find("\n% ");
    return ps.substr(0, end == std::string::npos ? 0 : end + 1);
}

TEST(PaperPageSize, EachPaperOtherThanA4OrLetterShowsBothCellsOnItsPage)
{
    struct Case {
        const char *line;
        double w, h;    // cm
        int pw, ph;     // the page in points
        const char *media;
    } cases[] = {
        {"PaperSize A3", 29.7, 42.0, 842, 1191, "A3"},
        {"SetPaper B5", 17.67, 25.01, 501, 709, "B5"},
        {"PaperSize USLegal", 21.59, 35.56, 612, 1008, "Legal"},
        {"PaperSize Legal", 21.59, 35.56, 612, 1008, "Legal"},
        {"PaperSize Custom Width=40 Height=25", 40, 25, 1134, 709, "Custom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        Cell a{}, b{};
        run_commands(dir, two_cells(c.line, c.w, c.h, &a, &b));
        if (HasFatalFailure())
            return;
        const std::string ps = read_file(dir.file("page.ps"));
        const std::string head = head_comments(ps);
        char want[160];
        std::snprintf(want, sizeof want, "%%%%BoundingBox: 0 0 %d %d\n%%%%DocumentMedia: %s %d %d 0 () ()\n", c.pw,
                      c.ph, c.media, c.pw, c.ph);
        EXPECT_NE(head.find(want), std::string::npos) << want << head;
        std::snprintf(want, sizeof want, "/PageSize [%d %d]", c.pw, c.ph);
        EXPECT_NE(ps.find(want), std::string::npos) << want;

        const auto img = gs_render(dir.file("page.ps"), kDpi);
        ASSERT_TRUE(img);
        EXPECT_NEAR(img->width, c.pw * kDpi / 72.0, 1);
        EXPECT_NEAR(img->height, c.ph * kDpi / 72.0, 1);
        EXPECT_TRUE(curve_fills(*img, a, 255, 0, 0)) << "the first cell";
        EXPECT_TRUE(curve_fills(*img, b, 0, 0, 255)) << "the second cell";
    }
}

// A4 and Letter documents are what a printer received before: no page
// size, no media, the head of comments as it was.
TEST(PaperPageSize, A4AndLetterStateNoPage)
{
    for (const char *paper : {"PaperSize A4", "PaperSize Letter", "SetPaper USLetter"}) {
        SCOPED_TRACE(paper);
        TempDir dir;
        Cell a{}, b{};
        run_commands(dir, two_cells(paper, 21, 27.9, &a, &b));
        if (HasFatalFailure())
            return;
        const std::string ps = read_file(dir.file("page.ps"));
        EXPECT_EQ(ps.find("setpagedevice"), std::string::npos);
        EXPECT_EQ(ps.find("%%DocumentMedia"), std::string::npos);
        EXPECT_EQ(ps.find("%%BoundingBox"), std::string::npos);
        EXPECT_EQ(ps.find("%%BeginSetup"), std::string::npos);
        // The title and creator alone but for the date, user and host.
        const std::string head = ps_without_dates(head_comments(ps));
        EXPECT_EQ(head.find("%!PS-Adobe-2.0\n%%Title:   Ardeno Version "), 0u) << head;
        EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 3) << head;
        EXPECT_TRUE(gs_valid(dir.file("page.ps")));
    }
}

// An EPS page of an A3 paper keeps its bounding box alone: an EPS file
// must not change the page of the document it is put into.
TEST(PaperPageSize, EpsOfAnA3PageHasItsBoxOnly)
{
    TempDir dir;
    Cell a{}, b{};
    run_commands(dir, two_cells("PaperSize A3", 29.7, 42, &a, &b, "SendToEPSFile File=\"page.eps\" Color"));
    if (HasFatalFailure())
        return;
    const std::string eps = read_file(dir.file("page.eps"));
    EXPECT_EQ(eps.find("setpagedevice"), std::string::npos);
    EXPECT_EQ(eps.find("%%DocumentMedia"), std::string::npos);
    size_t boxes = 0;
    for (size_t at = eps.find("%%BoundingBox:"); at != std::string::npos; at = eps.find("%%BoundingBox:", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(gs_valid(dir.file("page.eps")));
}

// A single plot printed for an A3 paper is centred on an A3 page, upright:
// 25 cm wide, it was turned to fit the page of a viewer or printer that
// was not told of the paper.
TEST(PaperPageSize, SinglePlotOnA3)
{
    TempDir dir;
    write_file(dir.file("flat.dat"), "0 0\n4 0\n");
    run_commands(dir, "PaperSize A3\nReadFile \"flat.dat\"\nLineStyle Curve=1 Red Solid Thickness=4\n"
                      "SendToFile File=\"plot.ps\" Color Size=25\n");
    if (HasFatalFailure())
        return;
    const auto img = gs_render(dir.file("plot.ps"), kDpi);
    ASSERT_TRUE(img);
    EXPECT_NEAR(img->width, 842 * kDpi / 72.0, 1);
    EXPECT_NEAR(img->height, 1191 * kDpi / 72.0, 1);
    // A flat curve across the middle of the frame: upright, a line across
    // the page; the frame in the middle of the page.
    const Extent e = colour_extent(*img, 255, 0, 0);
    ASSERT_GE(e.x1, 0);
    EXPECT_GT(e.x1 - e.x0, pixels(15));
    EXPECT_LT(e.y1 - e.y0, pixels(0.5));
    EXPECT_NEAR((e.x0 + e.x1) / 2.0, img->width / 2.0, pixels(2));
    EXPECT_NEAR((e.y0 + e.y1) / 2.0, img->height / 2.0, pixels(2));
}

}  // namespace
