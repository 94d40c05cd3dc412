// Segments and marks: exact lines of psSeg and psDot, the path writer, the
// dash table and the memory of colour, width, dash and light grey, and the
// marks' procedures rendered beside the paths they stand for.
#include "ps_fixture.h"

#include <regex>
#include <string>

using ardeno_test::read_file;

namespace {

std::vector<int> polyline(int n, int step = 10)
{
    std::vector<int> s;
    for (int i = 0; i < n; ++i) {
        s.insert(s.end(), {i * step, 100, (i + 1) * step, 100});
    }
    return s;
}

}  // namespace

TEST_F(PsTest, OneSegment)
{
    int seg[] = {10, 20, 30, 40};
    std::string body = body_of(read_file(render("one.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, seg, 1, 2, 0, 0, 0);
    })));
    // Colour index 0 is basic colour 2, red; device height 7087.
    EXPECT_EQ(body,
              "  1.000 0.000 0.000 setrgbcolor\n"
              "4 setlinewidth     0 setlinejoin\n"
              "[] 0 setdash\n"
              "n  10 7067 m  30 7047 l s\n");
}

TEST_F(PsTest, PathWriterFiveItemsToALine)
{
    auto segs = polyline(9);
    std::string body = body_of(read_file(render("poly.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 9, segs.data(), 1, 2, 0, 3, 0);
    })));
    size_t at = body.find("n ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(body.substr(at),
              "n  0 6987 m  10 6987 l 20 6987 l 30 6987 l 40 6987 l \n"
              "50 6987 l 60 6987 l 70 6987 l 80 6987 l 90 6987 l \n"
              "s\n");

    // A break in the polyline moves to the next start, counted as an item.
    int broken[] = {0, 0, 10, 0, 10, 0, 20, 0, 50, 50, 60, 60, 60, 60, 70, 70};
    std::string b2 = body_of(read_file(render("broken.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 4, broken, 1, 2, 0, 3, 0);
    })));
    at = b2.find("n ");
    EXPECT_EQ(b2.substr(at),
              "n  0 7087 m  10 7087 l 20 7087 l 50 7037 m 60 7027 l \n70 7017 l s\n");
}

TEST_F(PsTest, LineWidthsByStyle)
{
    struct Case {
        int style, width;
        const char *line;
    } cases[] = {
        {0, 3, "[] 0 setdash  6 setlinewidth     1 setlinejoin\n"},
        {0, 0, "[] 0 setdash  2 setlinewidth     1 setlinejoin\n"},   // width at least 1
        {1, 5, "[] 0 setdash  4 setlinewidth     1 setlinejoin\n"},
        {2, 3, "12 setlinewidth     1 setlinejoin\n"},
        {3, 5, "[] 0 setdash  16 setlinewidth     1 setlinejoin\n"},
        {4, 5, "[] 0 setdash  2 setlinewidth     1 setlinejoin\n"},
    };
    int seg[] = {0, 0, 1, 1};
    for (const Case &c : cases) {
        std::string name = "w" + std::to_string(c.style) + "_" + std::to_string(c.width) + ".ps";
        std::string body = body_of(read_file(render(name, [&](DeviceInfo &d) {
            d.seg(d.user, 1, seg, c.width, c.style, 0, 3, 1);
        })));
        EXPECT_NE(body.find(c.line), std::string::npos) << c.style << " " << c.width << "\n" << body;
    }
}

TEST_F(PsTest, DashTable)
{
    const char *expected[] = {
        "[] 0 setdash\n",
        "[25] 0 setdash\n",
        "[25] 0 setdash\n",
        "[56.25] 0 setdash\n",
        "[100] 0 setdash\n",
        "[162.5] 0 setdash\n",
        "[150 37.5 18.75 37.5] 0 setdash\n",
        "[350 43.75 21.875 43.75] 0 setdash\n",
    };
    int seg[] = {0, 0, 1, 1};
    std::string body = body_of(read_file(render("dash.ps", [&](DeviceInfo &d) {
        for (int k = 0; k <= 8; ++k)
            d.seg(d.user, 1, seg, 1, 2, k, 3, 0);
    })));
    size_t at = 0;
    for (const char *line : expected) {
        size_t next = body.find(line, at);
        EXPECT_NE(next, std::string::npos) << line;
        if (next != std::string::npos)
            at = next + 1;
    }
    EXPECT_EQ(count_of(body, "setdash"), 8);   // index 8 writes nothing
}

TEST_F(PsTest, UnchangedStateIsWrittenOnce)
{
    auto segs = polyline(3);
    std::string body = body_of(read_file(render("cache.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 3, segs.data(), 2, 2, 1, 5, 0);
        d.seg(d.user, 3, segs.data(), 2, 2, 1, 5, 0);   // same colour, width and dash
        d.seg(d.user, 3, segs.data(), 2, 2, 3, 5, 0);   // only the dash changes
        d.seg(d.user, 3, segs.data(), 1, 2, 3, 6, 0);   // colour and width change
    })));
    EXPECT_EQ(count_of(body, "setrgbcolor"), 2);
    EXPECT_EQ(count_of(body, "setlinewidth"), 2);
    EXPECT_EQ(count_of(body, "setdash"), 2);
    EXPECT_EQ(count_of(body, "n  "), 4);

    // An axis line resets the dash, so the next data line writes it again.
    std::string b2 = body_of(read_file(render("cache2.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, segs.data(), 1, 2, 1, 3, 0);
        d.seg(d.user, 1, segs.data(), 1, 0, 0, 3, 0);
        d.seg(d.user, 1, segs.data(), 1, 2, 1, 3, 0);
    })));
    EXPECT_EQ(count_of(b2, "[25] 0 setdash"), 2);
    EXPECT_EQ(count_of(b2, "[] 0 setdash  "), 1);
}

TEST_F(PsTest, GreyAndBlackAndWhiteColours)
{
    int seg[] = {0, 0, 1, 1};
    TYPE_PS = 1;
    std::string grey = body_of(read_file(render("grey.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, seg, 1, 2, 0, 0, 0);   // red: INTENS 87
        d.dot(d.user, 5, 5, 0, 0, 16, 1);        // white
    })));
    EXPECT_NE(grey.find("0.34 setgray\n"), std::string::npos);
    EXPECT_NE(grey.find("1.00 setgray\n"), std::string::npos);
    EXPECT_EQ(count_of(grey, "setrgbcolor"), 0);

    // Black and white: the print path maps every colour to basic colour 0.
    TYPE_PS = 0;
    for (int i = 0; i < 16; ++i)
        pixcolor[i] = 0;
    std::string bw = body_of(read_file(render("bw.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, seg, 1, 2, 0, 0, 0);
    })));
    EXPECT_NE(bw.find("  0.000 0.000 0.000 setrgbcolor\n"), std::string::npos);
}

TEST_F(PsTest, LightGridLinesKeepTheColoursOfLaterLines)
{
    int seg[] = {0, 0, 100, 0};
    std::string body = body_of(read_file(render("light.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, seg, 1, 0, 1, 3, 0);   // light grid line, black
        d.seg(d.user, 1, seg, 1, 0, 1, 3, 0);   // another: nothing to change
        d.seg(d.user, 1, seg, 1, 2, 0, 0, 0);   // red data line
        d.seg(d.user, 1, seg, 1, 0, 1, 0, 0);   // light grid line, red colour index
        d.seg(d.user, 1, seg, 1, 2, 0, 0, 0);   // red data line again
    })));
    auto lines = lines_of(body);
    std::vector<std::string> colour_lines;
    for (const auto &l : lines)
        if (l.find("setgray") != std::string::npos || l.find("setrgbcolor") != std::string::npos)
            colour_lines.push_back(l);
    std::vector<std::string> expected = {
        "  0.000 0.000 0.000 setrgbcolor", ".7 setgray",
        "  1.000 0.000 0.000 setrgbcolor",   // the data line gets its own colour back
        ".7 setgray",
        "  1.000 0.000 0.000 setrgbcolor",
    };
    EXPECT_EQ(colour_lines, expected) << body;

    // A dot after a light line also draws in its colour.
    std::string b2 = body_of(read_file(render("light2.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 1, seg, 1, 0, 1, 1, 0);
        d.dot(d.user, 50, 50, 2, 5, 1, 2);
    })));
    size_t grey = b2.find(".7 setgray\n");
    ASSERT_NE(grey, std::string::npos);
    EXPECT_NE(b2.find("  0.000 0.000 1.000 setrgbcolor\n", grey), std::string::npos) << b2;
}

TEST_F(PsTest, DotsAndMarkers)
{
    std::string body = body_of(read_file(render("dots.ps", [&](DeviceInfo &d) {
        int seg[] = {0, 0, 1, 1};
        d.seg(d.user, 1, seg, 1, 2, 3, 3, 0);   // leaves a dash and width 4 in force
        d.dot(d.user, 100, 200, 0, 0, 3, 4);
        d.dot(d.user, 100, 200, 1, 0, 3, 4);
        for (int mark = 0; mark <= 16; ++mark)
            d.dot(d.user, 300, 400, 2, mark, 3, 4);
        d.dot(d.user, 1, 1, 7, 3, 3, 4);         // unknown dot style: colour only
    })));
    size_t at = body.find("[] 0 setdash 8 setlinewidth 100 6887 8 m1\n");
    EXPECT_NE(at, std::string::npos) << body;
    EXPECT_EQ(count_of(body, "setlinewidth"), 2);
    EXPECT_NE(body.find("100 6887 24 m1\n"), std::string::npos);
    EXPECT_NE(body.find("300 6687 48 m0\n"), std::string::npos);   // size 4 x marker unit 12
    EXPECT_NE(body.find("300 6687 24 m1\n300 6687 8 m1\n300 6687 48 m3\n"), std::string::npos);
    EXPECT_NE(body.find("300 6687 48 m14\n"), std::string::npos);
    EXPECT_EQ(count_of(body, " m2\n"), 0);
    EXPECT_EQ(count_of(body, " m15\n") + count_of(body, " m16\n"), 0);   // no such marker
}

TEST_F(PsTest, EmptySegmentCallWritesNothing)
{
    std::string body = body_of(read_file(render("empty.ps", [&](DeviceInfo &d) {
        d.seg(d.user, 0, nullptr, 1, 2, 0, 3, 0);
    })));
    EXPECT_EQ(body.find("n "), std::string::npos);
}

namespace {

// Mark N of the prolog at (x, y) with half-width s, written out as its own
// path: what "x y s mN" must paint.
std::string explicit_mark(int x, int y, int s, int n)
{
    auto pt = [](int a, int b) { return std::to_string(a) + " " + std::to_string(b) + " "; };
    const std::string square = pt(x - s, y - s) + "moveto " + pt(2 * s, 0) + "rlineto " + pt(0, 2 * s) + "rlineto " +
                               pt(-2 * s, 0) + "rlineto closepath ";
    const std::string circle = pt(x, y) + std::to_string(s) + " 0 360 arc closepath ";
    const std::string diamond = pt(x - s, y) + "moveto " + pt(x, y + s) + "lineto " + pt(x + s, y) + "lineto " +
                                pt(x, y - s) + "lineto closepath ";
    const std::string up =
        pt(x, y + s) + "moveto " + pt(x - s, y - s) + "lineto " + pt(x + s, y - s) + "lineto closepath ";
    const std::string down =
        pt(x, y - s) + "moveto " + pt(x + s, y + s) + "lineto " + pt(x - s, y + s) + "lineto closepath ";
    const std::string plus = pt(x - s, y) + "moveto " + pt(x + s, y) + "lineto " + pt(x, y - s) + "moveto " +
                             pt(x, y + s) + "lineto ";
    const std::string cross = pt(x - s, y - s) + "moveto " + pt(x + s, y + s) + "lineto " + pt(x - s, y + s) +
                              "moveto " + pt(x + s, y - s) + "lineto ";
    const struct {
        const std::string &path;
        const char *paint;
    } table[15] = {{square, "fill"},  {circle, "fill"},  {square, ""},      {plus, "stroke"}, {cross, "stroke"},
                   {square, "stroke"}, {diamond, "stroke"}, {up, "stroke"},  {down, "stroke"}, {circle, "stroke"},
                   {square, "fill"},  {diamond, "fill"}, {up, "fill"},     {down, "fill"},   {circle, "fill"}};
    return "newpath " + table[n].path + table[n].paint;
}

}  // namespace

// Marks are written as procedures of the prolog placed once a point; at
// 300 dpi they paint exactly what each mark written out as its own path
// paints: every mark type, small and large, in two colours, on a frame
// line and with lines between the marks.
TEST_F(PsTest, MarksPaintWhatTheirPathsPaint)
{
    const std::string marks = read_file(render("marks.ps", [&](DeviceInfo &d) {
        ps_scale();   // device units, as a plot draws in
        const int frame[16] = {1000, 1000, 6000, 1000, 6000, 1000, 6000, 5000,
                               6000, 5000, 1000, 5000, 1000, 5000, 1000, 1000};
        d.seg(d.user, 4, frame, 1, 2, 0, 0, 0);
        for (int mark = 0; mark <= 14; ++mark) {
            const int x = 1000 + 300 * mark;
            const int row[4][2] = {{x, 1000}, {x + 100, 2000}, {x, 3000}, {x + 150, 4000}};
            const int line[12] = {row[0][0], row[0][1], row[1][0], row[1][1], row[1][0], row[1][1],
                                  row[2][0], row[2][1], row[2][0], row[2][1], row[3][0], row[3][1]};
            d.seg(d.user, 3, line, 1, 2, 0, mark % 2 ? 3 : 5, 0);
            for (int k = 0; k < 4; ++k)
                d.dot(d.user, row[k][0], row[k][1], mark == 2 ? 1 : 2, mark, k % 2 ? 3 : 5, k < 2 ? 1 : 5);
        }
    }));
    // The same page with each "x y size mN" replaced by the path it stands for.
    const std::regex placed("(-?[0-9]+) (-?[0-9]+) ([0-9]+) m([0-9]+)$");
    std::string paths;
    int replaced = 0;
    for (const std::string &line : lines_of(marks)) {
        std::smatch m;
        if (std::regex_search(line, m, placed)) {
            paths += m.prefix().str() + explicit_mark(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
                                                      std::stoi(m[4])) + "\n";
            ++replaced;
        } else {
            paths += line + "\n";
        }
    }
    EXPECT_EQ(replaced, 60);
    const std::string reference = path("paths.ps");
    ardeno_test::write_file(reference, paths);
    remember(reference);

    const auto a = ardeno_test::gs_render(path("marks.ps"), 300);
    const auto b = ardeno_test::gs_render(reference, 300);
    ASSERT_TRUE(a && b);
    EXPECT_GT(ardeno_test::ink_pixels(*a), 10000);
    const ardeno_test::ImageDiff diff = ardeno_test::compare_images(*a, *b, 0);
    EXPECT_TRUE(diff.same_size);
    EXPECT_EQ(diff.differing, 0);
}
