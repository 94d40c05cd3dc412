// The legend editor, the plot-setting toggles, the curve styles in overlap
// and browse mode, and the "CurveSettings" file.
#include "../draw/window_fixture.h"

#include "annotate/curve_settings.h"
#include "annotate/legend_edit.h"
#include "annotate/plot_settings.h"
#include "base/globals.h"
#include "base/replace_file.h"
#include "command/dec_output.h"
#include "draw/device.h"
#include "draw/stack_colors.h"
#include "print/ps_device.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Corners handed out by the scripted grab, in the order x1, y1, x2, y2. SetUp does not reset them,
// so a test that places the legend fills all four itself.
float g_box[4];
bool g_refuse = false;

// Stands in for the mouse grab of a box. The mode is ignored, and a refused grab returns false
// before any output is written, so the caller's values stay as they were.
bool place_box(int, float *x1, float *y1, float *x2, float *y2)
{
    if (g_refuse)
        return false;
    *x1 = g_box[0];
    *y1 = g_box[1];
    *x2 = g_box[2];
    *y2 = g_box[3];
    return true;
}

class LegendTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        annot_placement = AnnotPlacement{.box = place_box};
        g_refuse = false;
        // -1 means that no curve is picked, the state browsing also leaves when it finds no shown
        // curve.
        legendshowplotno = -1;
        plot_legendcolor = 3;
        // Preferences are globals that outlive a test, and the tests change them: Add stores its
        // height in legend_size, and applying curve styles turns line_width into -1. Each test
        // therefore needs them set again.
        SETTING_PREF.legend_size = 1.25f;
        SETTING_PREF.line_width = 1;
        SETTING_PREF.default_marker = 1;
        SETTING_PREF.marker_size = 3;
        color_def = line_def = mark_def = kStyleCurrent;
        // The directory ends in a slash, like the other base directory used in these tests. The
        // settings file is then expected directly inside the temporary directory, where
        // settings_file() looks.
        Ard_strlcpy(BASE.base_dir, (dir_.path() + "/").c_str());
        Ard_strlcpy(BASE.window_project[1], "");
        Ard_default_curve_styles();
    }
    void TearDown() override
    {
        annot_placement = AnnotPlacement{};
        // dir_ is destroyed with the fixture object, after TearDown. Clearing the global path here
        // keeps it from naming a directory that belongs to a finished test.
        BASE.base_dir[0] = 0;
        WindowTest::TearDown();
    }
    // Counts the legend entries in every slot of the current window. Masked entries count too,
    // since masking keeps the entry and only changes its style.
    static int legend_entries()
    {
        int n = 0;
        for (const Annotation &a : GRWIN->annot)
            n += a.kind == ANNOT_LEGEND;
        return n;
    }
    std::string settings_file() const { return dir_.file("CurveSettings"); }

    LegendFields fields;
    ardeno_test::TempDir dir_;
};

TEST_F(LegendTest, OpeningCreatesEntriesAndBrowsesShownCurves)
{
    // The gaps in the curve numbers make browsing skip unused numbers as well as wrap at both
    // ends.
    for (int c : {0, 5, 7})
        put_curve(1, c);
    LegendView v = Plot_crealegend(fields, true);
    EXPECT_TRUE(v.opened);
    // The dialog numbers curves from one, so curve 0 reads 1.
    EXPECT_EQ(v.curve_line, "Curve no:  1");
    EXPECT_EQ(fields.height, "1.25");
    ASSERT_EQ(legend_entries(), 3);
    const Annotation &first = GRWIN->annot[0];
    EXPECT_EQ(first.color, 0);
    // y2 of a legend entry holds its label height, here the preferred 1.25 from SetUp. The text
    // stays null until a label is added.
    EXPECT_FLOAT_EQ(first.y2, 1.25f);
    EXPECT_FLOAT_EQ(first.x2, 0);
    EXPECT_EQ(first.text, nullptr);
    EXPECT_EQ(GRWIN->legend_shown, 1);

    Plot_legendshownext(fields, 1);
    EXPECT_EQ(legendshowplotno, 5);
    // Put back to the first curve so that the step backwards has to wrap, from 0 to 7. The step
    // forwards after it wraps from 7 to 0.
    legendshowplotno = 0;
    Plot_legendshownext(fields, 0);
    EXPECT_EQ(legendshowplotno, 7);
    Plot_legendshownext(fields, 1);
    EXPECT_EQ(legendshowplotno, 0);

    // Opening again does not add a second set.
    Plot_crealegend(fields, false);
    EXPECT_EQ(legend_entries(), 3);
}

TEST_F(LegendTest, NoCurveOpensNothingAndNoShownCurveStopsBrowsing)
{
    EXPECT_FALSE(Plot_crealegend(fields, true).opened);
    put_curve(1, 2);
    // The curve still has its data but is not drawn. Browsing passes over it, finds nothing else
    // and leaves -1, so there is no curve for Add and Masked to work on.
    GRWIN->shown[2] = 0;
    LegendView v = Plot_legendshownext(fields, 1);
    EXPECT_EQ(legendshowplotno, -1);
    EXPECT_TRUE(v.curve_line.empty());
    // Add and Masked then do nothing.
    fields.label = "x";
    Plot_legendadd(fields);
    Plot_legendmask(fields);
    EXPECT_EQ(legend_entries(), 0);
}

TEST_F(LegendTest, AddSetsTheReferenceHeightAndMaskMovesRowsUp)
{
    for (int c : {0, 1, 2})
        put_curve(1, c);
    Plot_crealegend(fields, true);
    fields.label = "first";
    // Add uses the typed height twice: for the entry of the shown curve and as the new reference
    // height in the preferences.
    fields.height = "2.5";
    Plot_legendadd(fields);
    EXPECT_FLOAT_EQ(SETTING_PREF.legend_size, 2.5f);
    EXPECT_STREQ(GRWIN->annot[0].text, "first");
    // A field without a number takes the reference height, unchanged.
    fields.height = "abc";
    Plot_legendadd(fields);
    EXPECT_FLOAT_EQ(GRWIN->annot[0].y2, 2.5f);

    // Masking the second curve moves the third to row 2, and adds no entry
    // for a curve that has one.
    Plot_legendshownext(fields, 1);
    fields.masked = true;
    Plot_legendmask(fields);
    Plot_legendmask(fields);
    EXPECT_EQ(legend_entries(), 3);
    // Style 1 marks a legend entry as masked.
    EXPECT_EQ(GRWIN->annot[1].style, 1);
    LegendView v = Plot_legendshownext(fields, 1);
    // Rows are counted over unmasked entries: curve 0 has row 1, masked curve 1 takes none, and
    // curve 2 moves up to row 2. The curve line still gives its own number, 3.
    EXPECT_EQ(legendlabelpos, 2);
    EXPECT_EQ(v.curve_line, "Curve no:  3");
    // A masked curve is still reached by browsing, otherwise it could not be unmasked from the
    // dialog. Its masked state is loaded back into the fields.
    v = Plot_legendshownext(fields, 0);
    EXPECT_TRUE(fields.masked);
    EXPECT_FALSE(v.highlight);
}

TEST_F(LegendTest, MoveLegendDividesByTheCurves)
{
    for (int c : {0, 1, 2, 3})
        put_curve(1, c);
    // The hidden curve still counts in the division. The box is 0.6 - 0.2 = 0.4 high, and over
    // four curves that gives a spacing of 0.1; over the three drawn ones it would be about 0.133.
    // The length is the box width, 0.3 - 0.1 = 0.2.
    GRWIN->shown[2] = 0;
    g_box[0] = 0.1f;
    g_box[1] = 0.2f;
    g_box[2] = 0.3f;
    g_box[3] = 0.6f;
    Plot_legendreplace();
    EXPECT_FLOAT_EQ(GRWIN->legend_x, 0.1f);
    EXPECT_FLOAT_EQ(GRWIN->legend_y, 0.2f);
    EXPECT_FLOAT_EQ(GRWIN->legend_len, 0.2f);
    EXPECT_FLOAT_EQ(GRWIN->legend_spacing, 0.1f);
    // A refused grab and a window without curves leave the legend alone.
    g_refuse = true;
    Plot_legendreplace();
    // The grab must succeed again here, so that the legend stays put because the window has no
    // curves and not because of a refusal.
    g_refuse = false;
    reset_windows();
    const float y = GRWIN->legend_y;
    Plot_legendreplace();
    EXPECT_FLOAT_EQ(GRWIN->legend_y, y);
}

TEST_F(LegendTest, PlotSettingToggles)
{
    // The toggle changes only the units digit and keeps the tens digit: 11 becomes 12 when the
    // grid is on and 10 when it is off.
    GRWIN->axis[AXIS_X].grid = 11;
    Plot_gridx(true);
    EXPECT_EQ(GRWIN->axis[AXIS_X].grid, 12);
    Plot_gridx(false);
    EXPECT_EQ(GRWIN->axis[AXIS_X].grid, 10);
    EXPECT_EQ(Plot_nolabxsetting(false), Refresh::Nothing);
    EXPECT_EQ(Plot_nolabxsetting(true), Refresh::Clear);

    for (int c : {0, 3})
        put_curve(1, c);
    Plot_showlegend(true, fields);
    EXPECT_EQ(legend_entries(), 2);
    // Hiding the legend must not lead to a second set of entries when it is shown again: the count
    // stays at one entry for each of the two curves.
    Plot_showlegend(false, fields);
    Plot_showlegend(true, fields);
    EXPECT_EQ(legend_entries(), 2);

    // Titles: line ends escaped, cut to the field.
    Plot_redraw("a\nb", "2");
    // The line end becomes two characters, a backslash and an n, so the stored title is four
    // characters long.
    EXPECT_STREQ(GRWIN->title, "a\\nb");
    EXPECT_FLOAT_EQ(GRWIN->title_size, 2);
    Plot_redraw(std::string(600, 'x'), "no");
    // 511 characters plus the terminator. The size text "no" is not a number, so the title size
    // keeps the 2 set before.
    EXPECT_EQ(std::string(GRWIN->title).size(), 511u);
    EXPECT_FLOAT_EQ(GRWIN->title_size, 2);
}

TEST_F(LegendTest, MaskWhileBrowsingKeepsDataUndrawn)
{
    for (int c : {0, 1})
        put_curve(1, c);
    CurveStyleFields f;
    // Without overlap one curve is selected at a time, starting at the first. Back in overlap mode
    // selected_curve is -1.
    f.overlap = false;
    Plot_overlap(f);
    EXPECT_EQ(GRWIN->selected_curve, 0);
    Plot_nextcurve(f, 1);
    EXPECT_EQ(GRWIN->selected_curve, 1);
    // The mask applies to the selected curve, so the step to curve 1 has to come first.
    f.mask = true;
    Plot_setmask(f);
    f.overlap = true;
    Plot_overlap(f);
    EXPECT_EQ(GRWIN->selected_curve, -1);
    EXPECT_EQ(GRWIN->shown[0], 1);
    EXPECT_EQ(GRWIN->shown[1], 0);
    EXPECT_EQ(GRWIN->exist[1], 1);
    EXPECT_NE(GRWIN->curves[1].X, nullptr);
}

TEST_F(LegendTest, ApplyFreezesStylesAndWritesTheFile)
{
    for (int c : {0, 2})
        put_curve(1, c);
    GRWIN->color[0] = 5;
    // A value that applying would not produce here, so an untouched entry can be told apart.
    // Curves 0 and 2 exist and get step 1, while entry 1 has no curve and keeps 7.
    for (CurveStyle &s : CURVE_TYPE)
        s.step = 7;
    CurveStyleFields f;
    Plot_redrawoverDO(f);
    EXPECT_EQ(GRWIN->color[0], 5);
    EXPECT_EQ(CURVE_TYPE[0].step, 1);
    EXPECT_EQ(CURVE_TYPE[2].step, 1);
    EXPECT_EQ(CURVE_TYPE[1].step, 7);
    EXPECT_EQ(SETTING_PREF.line_width, -1);

    std::ifstream in(settings_file());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        int v[6];
        EXPECT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 6);
        ++lines;
    }
    // The file holds the whole style table, one row of six integers per entry, although only two
    // curves exist in the window.
    EXPECT_EQ(lines, 512);

    // A step above 65534 is applied as typed and frozen as 65535.
    f.step = "70000";
    Plot_redrawoverDO(f);
    EXPECT_EQ(GRWIN->point_step[0], 70000);
    EXPECT_EQ(CURVE_TYPE[0].step, 65535);

    // "No mark" freezes -1, and a new curve then gets no marks.
    f.step.clear();
    Plot_symbcurve(1);
    Plot_redrawoverDO(f);
    EXPECT_EQ(CURVE_TYPE[0].mark, -1);
    put_curve(1, 0);
    // Marks are switched on beforehand so that the 0 below can only come from the frozen style.
    GRWIN->marker_on[0] = 1;
    setup_userfixsetting(0);
    EXPECT_EQ(GRWIN->marker_on[0], 0);
}

TEST_F(LegendTest, SettingsFileDefaultsAndPartialFile)
{
    // Nothing in this test has written a settings file yet, so the defaults are read. Entry 0 has
    // colour 1 and entry 11 colour 12; entry 12 starts over at colour 0 with line style 2.
    read_curve_type_base();
    EXPECT_EQ(CURVE_TYPE[0].colour, 1);
    EXPECT_EQ(CURVE_TYPE[0].line_style, 0);
    EXPECT_EQ(CURVE_TYPE[11].colour, 12);
    EXPECT_EQ(CURVE_TYPE[11].line_style, 0);
    EXPECT_EQ(CURVE_TYPE[12].colour, 0);
    EXPECT_EQ(CURVE_TYPE[12].line_style, 2);

    std::ostringstream text;
    for (int i = 0; i < 10; ++i)
        text << 3 << ' ' << 16 << ' ' << 1 << ' ' << 2 << ' ' << -1 << ' ' << 4 << '\n';
    // The eleventh row breaks off after two numbers. Its entry takes the default as a whole:
    // colour 11, which is 10 + 1, and not the 6 that was readable. The ten full rows before it
    // still count.
    text << "5 6 x\n";
    ardeno_test::write_file(settings_file(), text.str());
    read_curve_type_base();
    EXPECT_EQ(CURVE_TYPE[9].colour, 16);
    EXPECT_EQ(CURVE_TYPE[9].mark, -1);
    EXPECT_EQ(CURVE_TYPE[10].colour, 11);
    EXPECT_EQ(CURVE_TYPE[10].step, 1);
}

TEST_F(LegendTest, UnwritableSettingsFileIsReportedAndKept)
{
    Ard_strlcpy(BASE.base_dir, "/nonexistent-dir/");
    CURVE_TYPE[3].colour = 9;
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_curve_type_base(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    char path[512];
    // The path comes from the same base directory as the failed write, so the expected message
    // names the same file.
    ASSERT_TRUE(Ard_curve_settings_path(path, sizeof path));
    EXPECT_NE(out.find(Ard_save_failed_text(path, ENOENT)), std::string::npos) << out;
    EXPECT_EQ(CURVE_TYPE[3].colour, 9);
}

}  // namespace

namespace {

// A legend label's height reaches paper as it reaches the screen, in the
// plain and in the bold font: the label's ink at height 3 on the rendered
// page against its ink at height 1 is the ratio of the magnifications the
// screen draws the two at.
TEST_F(LegendTest, LabelHeightEnlargesThePrintedLabel)
{
    if (!hard_count)
        STR_hard_devices();   // built at start-up in the program
    const std::string saved_signature = SIGNATURE;
    SIGNATURE[0] = '\0';
    std::vector<float> x{0, 10}, y{0, 10};
    fill_data(1, x.data(), y.data(), 2, 0, CURVE_DATA);
    xplot_limit(1, 0, 10, 0, 10);
    Plot_crealegend(fields, true);
    Plot_legendshownext(fields, 1);
    constexpr int kPlum = 10;   // a colour no other ink of the page has
    // Adds the label in the given font and height, prints the page to its own file, renders it at
    // 150 dpi and returns the width in pixels of the ink in the label's colour. The result is
    // negative when the page could not be rendered or has no such pixel.
    auto printed_width = [&](bool bold, const char *height) {
        fields.label = "WWWW";
        fields.bold = bold;
        fields.height = height;
        plot_legendcolor = kPlum;
        Plot_legendadd(fields);
        const std::string path = dir_.file(std::string("legend") + (bold ? "b" : "p") + height + ".ps");
        std::string command = "File=\"" + path + "\" Color";
        testing::internal::CaptureStdout();
        Ftrdec_plottopsfile(command.data());
        testing::internal::GetCapturedStdout();
        const auto img = ardeno_test::gs_render(path, 150);
        if (!img)
            return -1;
        const BasicColor &c = RGB[pixcolor[kPlum]];
        int left = img->width, right = -1;
        for (int py = 0; py < img->height; ++py)
            for (int px = 0; px < img->width; ++px) {
                const uint8_t *p = img->at(px, py);
                // Only an exact colour match counts, so pixels blended with the background are
                // left out of the width.
                if (p[0] == c.red && p[1] == c.green && p[2] == c.blue)
                    left = std::min(left, px), right = std::max(right, px);
            }
        return right - left + 1;
    };
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        const int w1 = printed_width(bold, "1"), w3 = printed_width(bold, "3");
        // Stops on a failed rendering or missing label, and keeps the division below from a zero
        // or meaningless width.
        ASSERT_GT(w1, 4);
        const int style = bold ? TEXT_TITLE : TEXT_AXIS;
        const double screen = text_face(style, 3.0, 3.0).x / text_face(style, 1.0, 1.0).x;
        // The tolerance is 8 percent of the screen's ratio; a ratio of 3 would allow 0.24 either
        // way.
        EXPECT_NEAR(static_cast<double>(w3) / w1, screen, 0.08 * screen) << w1 << " -> " << w3 << " pixels";
    }
    Ard_strlcpy(SIGNATURE, saved_signature.c_str());
}

// A window of three curves whose legend has marked-up labels, the second
// curve masked and the legend moved, printed as PostScript and rendered.
TEST_F(LegendTest, LegendRendersLikeItsReference)
{
    if (!hard_count)
        STR_hard_devices();   // built at start-up in the program
    const std::string saved_signature = SIGNATURE;
    SIGNATURE[0] = '\0';
    for (int c : {0, 1, 2}) {
        std::vector<float> x(20), y(20);
        for (int i = 0; i < 20; ++i) {
            x[i] = static_cast<float>(i);
            // The curves end at 34.2, 27.8 and 21.4, so all of them fit the Y limits of 0 to 40
            // set below.
            y[i] = static_cast<float>(5 * c + i * (3 - c) * 0.6);
        }
        fill_data(1, x.data(), y.data(), 20, c, CURVE_DATA);
        xplot_color(1, c, c + 1);
        xplot_line(1, c, 1, c * 2, 2);
    }
    xplot_marker(1, 2, 1, 10, 3);
    xplot_limit(1, 0, 20, 0, 40);
    Plot_crealegend(fields, true);
    const char *labels[] = {"x^{2}_{i} first", "second", "${a} = 3 \\AA"};
    for (const char *label : labels) {
        fields.label = label;
        // Comparing pointers is enough, because label is taken from this same array. Only the
        // third label is bold.
        fields.bold = label == labels[2];
        plot_legendcolor = 3;
        Plot_legendadd(fields);
        Plot_legendshownext(fields, 1);
    }
    // The loop stepped three times through three curves and is back at the first, so one more step
    // is needed.
    Plot_legendshownext(fields, 1);   // the second curve
    fields.masked = true;
    Plot_legendmask(fields);
    g_box[0] = 0.1f;
    g_box[1] = 0.05f;
    g_box[2] = 0.25f;
    g_box[3] = 0.35f;
    Plot_legendreplace();

    const std::string path = dir_.file("legend.ps");
    std::string command = "File=\"" + path + "\" Color";
    testing::internal::CaptureStdout();
    Ftrdec_plottopsfile(command.data());
    testing::internal::GetCapturedStdout();
    // Restored before the assertions, since a failing ASSERT leaves the test at once and would
    // carry the cleared global into later tests.
    Ard_strlcpy(SIGNATURE, saved_signature.c_str());

    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    const auto img = ardeno_test::gs_render(path, 72);
    ASSERT_TRUE(img.has_value());
    // Shows that the page is not blank, apart from the comparison with the stored image, which
    // reports a match as an empty string.
    EXPECT_GT(ardeno_test::ink_pixels(*img), 1000);
    EXPECT_EQ(ardeno_test::check_golden(*img, "legend_edited"), "");
}

}  // namespace
