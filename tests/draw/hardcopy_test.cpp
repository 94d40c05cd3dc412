// Hardcopy of a window record into PostScript and EPS files: page size,
// append mode, layer order, failures, ~ expansion of chosen names, and a
// screen target that printing leaves alone, and a window drawn through the
// HPGL device.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/annot_prims.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the device-open function was called with.
struct OpenCall {
    int calls = 0;
    int width_um = 0, height_um = 0;
    int join = -1;
    std::string title_font;
    double title_size = 0;
};
OpenCall opened;

// Records its arguments and opens nothing.
int record_open(std::FILE *, int width_um, int height_um, const char *title_font, double title_size,
                const char *, double, DeviceInfo *, char *, int join)
{
    ++opened.calls;
    opened.width_um = width_um;
    opened.height_um = height_um;
    opened.join = join;
    opened.title_font = title_font ? title_font : "";
    opened.title_size = title_size;
    return 0;
}

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

}  // namespace

class Hardcopy : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        STR_hard_devices();
        opened = OpenCall{};
        EPS = 0;
        SQUARE = 0;
        PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
        PLOT_SETTING_OPEN = 1;
        ps_init_limit();
        GraphWindow &g = GRAPH[1];
        xplot_limit(1, 0, 10, 0, 100);
        Ard_strlcpy(g.xunits, "Time");
        Ard_strlcpy(g.yunits, "Signal");
        screen_ = std::make_unique<Target>(600, 400, 1);
        xplot_windows[1] = 4242;
        Ard_attach_window_target(1, &screen_->L);
    }
    void TearDown() override
    {
        EPS = 0;
        SQUARE = 0;
        PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
        PLOT_SETTING_OPEN = 1;
        Ard_attach_window_target(1, nullptr);
        xplot_windows[1] = 0;
        EngineTest::TearDown();
    }

    std::unique_ptr<Target> screen_;
    ardeno_test::TempDir dir_;
};

TEST_F(Hardcopy, PageSizeFollowsThePlotAreaAndTheMargins)
{
    const float reference[5] = {512, 70, 10, 60, 70};
    struct Case {
        int width, height;
        int square, cell;
        int width_um, height_um;
    } cases[] = {
        // The plot area becomes 15 x 10 cm, the page 15 * 512 / 432 by 10 * 512 / 382 cm.
        {600, 400, 0, 0, 177778, 134031},
        {600, 400, 1, 0, 177778, 201047},   // square: 15 x 15 cm plot area
        {400, 600, 0, 0, 118519, 201047},   // upright window: the height is 15 cm
        {600, 400, 0, 1, 105000, 72500},    // a page cell takes its own size
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::copy(reference, reference + 5, X_pos);
        Target t(c.width, c.height, 1);
        SQUARE = c.square;
        PLOT_SETTING = c.cell;
        Paper_pos[2] = 10.5f;
        Paper_pos[3] = 7.25f;
        GRAPH[1].smooth_line = 1;
        do_hardcopy(&t.L, record_open, nullptr, dir_.file("size.ps").c_str(), 15.0, "Times-Bold-iso", 17.1,
                    "Times-Roman-iso", 10.2, 1, 2);
        EXPECT_EQ(opened.width_um, c.width_um);
        EXPECT_EQ(opened.height_um, c.height_um);
        EXPECT_EQ(opened.join, 1);   // the window's line-join flag
        EXPECT_EQ(opened.title_font, "Times-Bold-iso");
        EXPECT_DOUBLE_EQ(opened.title_size, 17.1);
    }
}

TEST_F(Hardcopy, PostScriptFileHasTheLayersInOrder)
{
    add_extra_axis(1, 0, 0, 0, "Right axis", 0, 1);
    const std::string path = dir_.file("plot.ps");
    gra_postcript(1, 2, 15.0, path.c_str(), 2, 1);
    const std::string ps = ardeno_test::read_file(path);
    ASSERT_EQ(ps.rfind("%!PS-Adobe-2.0\n", 0), 0u) << ps.substr(0, 200);
    const size_t scale = ps.find("% Set the scale");
    const size_t y_title = ps.find("(Signal)");
    const size_t x_title = ps.find("(Time)");
    const size_t extra = ps.find("(Right axis)");
    const size_t end = ps.find("showpage");
    ASSERT_NE(scale, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(ps.find("/#copies 2 def"), std::string::npos);
    // Scale statement, grid and axes (Y before X), annotations, page end.
    ASSERT_NE(y_title, std::string::npos);
    EXPECT_LT(scale, y_title);
    EXPECT_LT(y_title, x_title);
    EXPECT_LT(x_title, extra);
    EXPECT_LT(extra, end);
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    // The drawn plot-space limits are kept in the axis records.
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].drawn_low, screen_->L.ps_low_x);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].drawn_high, screen_->L.ps_high_y);
}

TEST_F(Hardcopy, EpsFileHasItsBoundingBoxAndNoPageEnd)
{
    EPS = 1;
    const std::string path = dir_.file("plot.eps");
    gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
    const std::string eps = ardeno_test::read_file(path);
    EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-2.0\n", 0), 0u);
    EXPECT_NE(eps.find("%%BoundingBox:"), std::string::npos);
    EXPECT_NE(eps.find(" grestore\n"), std::string::npos);
    EXPECT_NE(eps.find("end cleartomark restore\n"), std::string::npos);
    EXPECT_EQ(eps.find("showpage"), std::string::npos);
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    // What is painted lies inside the declared box.
    const auto painted = ardeno_test::gs_bbox(path);
    ASSERT_TRUE(painted.has_value());
    int l, b, r, t;
    const size_t at = eps.find("%%BoundingBox:");
    ASSERT_EQ(std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &l, &b, &r, &t), 4);
    EXPECT_GE(painted->llx, l - 1);
    EXPECT_GE(painted->lly, b - 1);
    EXPECT_LE(painted->urx, r + 1);
    EXPECT_LE(painted->ury, t + 1);
}

TEST_F(Hardcopy, OutputIsAppendedToTheFile)
{
    const std::string path = dir_.file("cells.ps");
    ardeno_test::write_file(path, "%% made before\n");
    gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
    gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
    const std::string ps = ardeno_test::read_file(path);
    EXPECT_EQ(ps.rfind("%% made before\n%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_EQ(count(ps, "%!PS-Adobe-2.0\n"), 2u);   // two documents, one after the other
    EXPECT_EQ(count(ps, "showpage"), 2u);
}

TEST_F(Hardcopy, UnopenableFileIsReportedAndTheColoursComeBack)
{
    const std::string path = dir_.file("no/such/dir/plot.ps");
    testing::internal::CaptureStdout();
    gra_postcript(1, 1, 15.0, path.c_str(), 0, 1);   // black and white
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to open file `" + path + "'"), std::string::npos) << out;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixcolor[i], pixcolordef[i]) << i;
    EXPECT_EQ(TYPE_PS, 0);

    // A black and white print maps every colour to black while it draws,
    // and restores the table afterwards.
    gra_postcript(1, 1, 15.0, dir_.file("bw.ps").c_str(), 0, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixcolor[i], pixcolordef[i]) << i;
}

TEST_F(Hardcopy, EmptyPlotAreaIsReportedAndThePageStillEnds)
{
    screen_->L.dev.area_width = 0;
    screen_->L.dev.area_height = 0;
    const std::string path = dir_.file("empty.ps");
    testing::internal::CaptureStdout();
    gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Drawing area is too small"), std::string::npos) << out;
    const std::string ps = ardeno_test::read_file(path);
    EXPECT_NE(ps.find("showpage"), std::string::npos);
    EXPECT_EQ(ps.find("% Set the scale"), std::string::npos);
}

TEST_F(Hardcopy, WindowsWithoutTargetAndBadNumbersPrintNothing)
{
    const std::string path = dir_.file("none.ps");
    gra_postcript(12, 1, 15.0, path.c_str(), 2, 0);
    gra_postcript(-1, 1, 15.0, path.c_str(), 2, 0);
    gra_postcript(3, 1, 15.0, path.c_str(), 2, 1);   // window 3 has no drawing target
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
    EXPECT_EQ(windownum, 3);
}

TEST_F(Hardcopy, CurrentTargetWhenNotAskedForTheWindowsOwn)
{
    // Printing without a plot window: the caller points gra_win_info at a target.
    Target other(300, 300, 1);
    gra_win_info = &other.L;
    const std::string path = dir_.file("current.ps");
    gra_postcript(1, 1, 10.0, path.c_str(), 2, 0);
    EXPECT_NE(ardeno_test::read_file(path).find("showpage"), std::string::npos);
    EXPECT_EQ(gra_win_info, &other.L);
}

TEST_F(Hardcopy, PrintingLeavesTheScreenTargetAlone)
{
    Target &s = *screen_;
    ASSERT_EQ(TransformCompute(&s.L, 0), 1);
    const LocalWindow before = s.L;
    my_magnify_x = my_magnify_y = 0.75f;   // a stand-alone window narrower than 580 pixels
    gra_postcript(1, 1, 15.0, dir_.file("same.ps").c_str(), 2, 1);
    EXPECT_EQ(std::memcmp(&before, &s.L, sizeof before), 0);
    EXPECT_EQ(my_magnify_x, 0.75f);
    EXPECT_EQ(my_magnify_y, 0.75f);
    EXPECT_EQ(HARDCOPY, 0);
    EXPECT_EQ(s.L.dev.axis_char_width, 6);
    EXPECT_TRUE(s.dev.calls().empty());   // nothing went to the screen device
}

TEST_F(Hardcopy, ClosingPassOfAPageOnlyEndsIt)
{
    PLOT_SETTING = 1;
    Paper_pos[2] = 8;
    Paper_pos[3] = 6;
    const std::string path = dir_.file("page.ps");
    gra_postcript(1, 1, 8.0, path.c_str(), 2, 1);   // a cell: no page end
    std::string ps = ardeno_test::read_file(path);
    EXPECT_EQ(ps.find("showpage"), std::string::npos);
    EXPECT_NE(ps.find("% Set the scale"), std::string::npos);
    PLOT_SETTING_CLOSE = 1;
    gra_postcript(1, 1, 8.0, path.c_str(), 2, 1);
    ps = ardeno_test::read_file(path);
    EXPECT_EQ(count(ps, "% Set the scale"), 1u);   // nothing drawn in the closing pass
    EXPECT_EQ(count(ps, "showpage"), 1u);
    EXPECT_EQ(count(ps, "%!PS-Adobe-2.0\n"), 1u);
}

TEST_F(Hardcopy, TildeExpansion)
{
    const char *home = std::getenv("HOME");
    const passwd *root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    const std::string root_home = root->pw_dir;
    struct Case {
        const char *name;
        std::string want;
    } cases[] = {
        {"~root/x.ps", root_home + "/x.ps"},
        {"~root", root_home},
        {"~nosuchuser_ardeno/x.ps", "~nosuchuser_ardeno/x.ps"},
        {"  \t/tmp/plot.ps", "/tmp/plot.ps"},
        {"plot.ps", "plot.ps"},
        {"~/x.ps", std::string(home ? home : "") + "/x.ps"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[512];
        ASSERT_TRUE(tildeExpand(out, sizeof out, c.name));
        EXPECT_EQ(std::string(out), c.want);
    }
    char small[8];
    EXPECT_FALSE(tildeExpand(small, sizeof small, "~root/a/long/name.ps"));
}

TEST_F(Hardcopy, PrintsToTheHomeRelativeNameThatWasChosen)
{
    // The "~" is expanded where the name is chosen; the print writes that
    // very file, and a name starting with "~" reaches it unexpanded.
    const char *old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    setenv("HOME", dir_.path().c_str(), 1);
    char name[4096] = "  ~/home";
    const int created = Plot_test_file_name(name, ".ps", 1);
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_EQ(created, 1);
    EXPECT_EQ(std::string(name), dir_.file("home.ps"));
    gra_postcript(1, 1, 15.0, name, 2, 1);
    const std::string ps = ardeno_test::read_file(dir_.file("home.ps"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_EQ(count(ps, "showpage"), 1u);
}

// A window with curves, marks, a legend, a title and an extra axis drawn
// through the HPGL entry: the file holds HP-GL commands only, also for an
// EPS print, and the next PostScript document starts clean.
TEST_F(Hardcopy, WindowThroughTheHpglDeviceHoldsNoPostScript)
{
    add_extra_axis(1, 0, 0, 0, "Right axis", 0, 1);
    xplot_title(1, "Through the plotter");
    const float x[5] = {0, 2.5f, 5, 7.5f, 10};
    const float y[5] = {10, 80, 30, 60, 90};
    fill_data(1, x, y, 5, 0, CURVE_DATA);
    gra_text_legend(1, 0, 0, 1, 3, 0, "Signal");
    xplot_marker(1, 0, 1, 5, 3);
    xplot_linewidth(1, 0, 3);
    const HardcopyDevice &hpgl = hard_devices[HARD_HPGL];
    for (int eps = 0; eps <= 1; ++eps) {
        SCOPED_TRACE(eps ? "EPS" : "plain");
        EPS = eps;
        const std::string path = dir_.file("plot" + std::to_string(eps) + ".hpgl");
        do_hardcopy(&screen_->L, hpgl.init, nullptr, path.c_str(), 15.0, hpgl.title_font, hpgl.title_size,
                    hpgl.axis_font, hpgl.axis_size, 1, 2);
        const std::string out = ardeno_test::read_file(path);
        ASSERT_EQ(out.rfind("PG;IN;\nDI1,0;\nIW80,320,10080,7520;\n", 0), 0u) << out.substr(0, 100);
        ASSERT_GE(out.size(), 10u);
        EXPECT_EQ(out.substr(out.size() - 10), "SP;PG;IN;\n");
        EXPECT_NE(out.find("LBThrough the plotter\003;"), std::string::npos);
        EXPECT_NE(out.find("LBRight axis\003;"), std::string::npos);
        EXPECT_NE(out.find("PM2;FP;EP;"), std::string::npos);   // the wide curve
        for (const char *ps : {"%", "scale", "gsave", "grestore", "setrgbcolor", "setgray", "stroke",
                               "moveto", "showpage", "cleartomark"})
            EXPECT_EQ(out.find(ps), std::string::npos) << ps;
    }
    const std::string ps = dir_.file("after.eps");
    gra_postcript(1, 1, 15.0, ps.c_str(), 2, 1);
    EXPECT_EQ(ardeno_test::read_file(ps).rfind("%!PS-Adobe-2.0 EPSF-2.0\n", 0), 0u);
}

// A spooler command gets the document on its standard input and the typed
// printer name as one quoted argument: shell words in the name stay text.
// A command that fails is reported with its status; one that ends without
// reading leaves the program running and the write failure reported.
TEST_F(Hardcopy, SpoolCommandTakesTheNameAsOneArgumentAndIsChecked)
{
    const HardcopyDevice &ps = hard_devices[HARD_PS];
    auto print = [&](const char *pattern, const std::string &name) {
        testing::internal::CaptureStdout();
        do_hardcopy(&screen_->L, ps.init, pattern, name.c_str(), 15.0, ps.title_font, ps.title_size,
                    ps.axis_font, ps.axis_size, 1, 2);
        return testing::internal::GetCapturedStdout();
    };
    const std::string odd = dir_.file("printer; touch hacked $(touch hacked2) `x`");
    std::string out = print("cat > %s", odd);
    EXPECT_EQ(out, "");
    const std::string doc = ardeno_test::read_file(odd);
    EXPECT_EQ(doc.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_NE(doc.find("showpage"), std::string::npos);
    EXPECT_EQ(access(dir_.file("hacked").c_str(), F_OK), -1);
    EXPECT_EQ(access("hacked2", F_OK), -1);

    out = print("cat > /dev/null; exit 3; %s", "lp");
    EXPECT_NE(out.find("The print command failed (exit status 3):\n  cat > /dev/null; exit 3; lp"),
              std::string::npos)
        << out;
    out = print("ardeno-no-such-spooler -P%s", "lp");
    EXPECT_NE(out.find("(exit status 127):\n  ardeno-no-such-spooler -Plp"), std::string::npos) << out;

    // The command reads nothing: the writes of a document larger than the
    // pipe holds fail, and the program goes on.
    std::vector<float> x(40000), y(40000);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = 10.0f * float(i) / float(x.size());
        y[i] = float(i % 97);
    }
    fill_data(1, x.data(), y.data(), int(x.size()), 0, CURVE_DATA);
    out = print("exec 0<&-; exit 0; %s", "lp");
    EXPECT_NE(out.find("Unable to write: exec 0<&-; exit 0; lp"), std::string::npos) << out;
    const std::string after = dir_.file("after.ps");
    gra_postcript(1, 1, 15.0, after.c_str(), 2, 1);
    EXPECT_EQ(ardeno_test::read_file(after).rfind("%!PS-Adobe-2.0\n", 0), 0u);
}

namespace {

// Rows of the picture holding a pixel of the colour (each channel within
// 40): first and last, or -1 and -2 when none.
std::pair<int, int> rows_of(const ardeno_test::Image &img, const BasicColor &c)
{
    int first = -1, last = -2;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            if (std::abs(p[0] - int(c.red)) <= 40 && std::abs(p[1] - int(c.green)) <= 40 &&
                std::abs(p[2] - int(c.blue)) <= 40) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

}  // namespace

// Legend rows at the reset step (8/512 of the plot area) do not print over
// each other: on the rendered page each row's text lies below the one
// before.
TEST_F(Hardcopy, LegendRowsNeverOverlap)
{
    GraphWindow &g = GRAPH[1];
    g.legend_shown = 1;
    g.legend_x = 0.0f;
    g.legend_y = -0.06f;
    g.legend_len = 60.0f / 512;
    g.legend_spacing = 8.0f / 512;
    const float xs[] = {0, 5, 10}, ys[] = {0, 50, 100};
    const int colours[] = {0, 1, 4};   // curve colours of three different basic colours
    const char *texts[] = {"Hgy first", "Hgy 2^{nd}", "Hgy\\nthird"};
    for (int c = 0; c < 3; ++c) {
        fill_data(1, xs, ys, 3, c, CURVE_DATA);
        xplot_line(1, c, 0, 0, 0);
        gra_text_legend(1, c, 0, 0, colours[c], c == 1, texts[c]);
    }
    const std::string path = dir_.file("legend.ps");
    gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    const auto page = ardeno_test::gs_render(path, 100);
    ASSERT_TRUE(page.has_value());
    std::pair<int, int> rows[3];
    for (int c = 0; c < 3; ++c) {
        rows[c] = rows_of(*page, RGB[pixcolor[colours[c]]]);
        ASSERT_GE(rows[c].first, 0) << texts[c];
    }
    EXPECT_LT(rows[0].second, rows[1].first);
    EXPECT_LT(rows[1].second, rows[2].first);
}
