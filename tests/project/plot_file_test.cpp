// The saved plot file: its bytes, round trips under the four read modes,
// older layouts and damaged files.
#include "project_fixture.h"

#include "draw/default_limits.h"
#include "draw/stack_colors.h"

#include <cstring>

using namespace project_test;

namespace {


// Checks the binary plot format from both sides: the encoder's output is compared with bytes laid
// out by hand, and the decoder is fed saved, patched or hand-built buffers. Most tests fill window
// 0 of the global GRAPH, save it, clear it and decode the bytes back into it. ADD_NEWPLOT,
// REPLACE_PLOT and MERGE_PLOT select how a decode combines with what the window holds; with all
// three at 0 it is a plain restore. These flags are global, so a test that sets them must put them
// back to 0. The helper here makes evenly spaced values for curve data.
std::vector<float> ramp(int n, float from, float step)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = from + step * static_cast<float>(i);
    return v;
}

}  // namespace

class PlotFile : public ProjectTest {};

TEST_F(PlotFile, TwoCurvesGiveTheFieldsInOrder)
{
    GraphWindow &g = GRAPH[0];
    put_curve(0, ramp(10, 0, 1), ramp(10, 5, -1));
    put_curve(1, ramp(10, 1, 2), ramp(10, 0, 0.5f));
    g.title[0] = g.xunits[0] = g.yunits[0] = 0;
    g.axis[AXIS_X].format[0] = g.axis[AXIS_Y].format[0] = 0;
    g.axis[AXIS_X].type = g.axis[AXIS_Y].type = AXIS_LINEAR;
    g.color[1] = 6;
    g.line_off[1] = 1;
    g.point_step[1] = 3;
    g.legend_x = -0.25f;
    g.legend_y = 0.9f;
    g.legend_len = 0.2f;
    g.legend_spacing = 0.05f;

    Expect e;
    // The low part of the header word is the number of curves, 2 here, and the higher bits are
    // flags for the sections and layouts that follow.
    e.i32(0x03D90002);
    e.i32(0);
    e.i32(0);
    // The palette is stored by plane: 256 reds, then 256 greens, then 256 blues. Only the first 16
    // entries of each plane are filled and the rest stay 0.
    uint8_t pal[3][256] = {};
    for (int k = 0; k < 16; ++k) {
        pal[0][k] = static_cast<uint8_t>(RGB[k].red);
        pal[1][k] = static_cast<uint8_t>(RGB[k].green);
        pal[2][k] = static_cast<uint8_t>(RGB[k].blue);
    }
    e.b.insert(e.b.end(), &pal[0][0], &pal[0][0] + 768);
    e.i32(150);
    e.i32(150);
    // One byte for each pixel of the 150 x 150 icon. The curves therefore start at byte 4 + 8 +
    // 768 + 8 + 22500 = 23288, an offset other tests compute again.
    e.b.insert(e.b.end(), 22500, 1);
    for (int c : {0, 1}) {
        const size_t record = e.b.size();
        e.i32(10);
        for (float v : xs(c))
            e.f32(v);
        for (float v : ys(c))
            e.f32(v);
        // Two settings share one word. For curve 1, line_off 1 and point_step 3 give 1 + 10 * 3 =
        // 31.
        e.i32(g.line_off[c] + 10 * g.point_step[c]);
        for (int32_t v : {g.marker_on[c], g.error_bars[c], g.hist_style[c], g.color[c], g.marker_type[c],
                          g.marker_size[c], g.line_style[c], g.line_width[c]})
            e.i32(v);
        e.i16(g.curve_type[c]);
        // 4 for the point count, 80 for ten x and ten y floats, 4 for the line word, 32 for eight
        // words and 2 for the curve type make 122.
        EXPECT_EQ(e.b.size() - record, 122u);
    }
    e.i32(0);   // annotations
    for (int i = 0; i < 5; ++i)
        e.text("");
    const AxisSettings &X = g.axis[AXIS_X], &Y = g.axis[AXIS_Y];
    e.i32(0);
    e.i32(100 * X.grid + Y.grid);
    e.i32(0);
    e.i32(0);
    for (int i = 0; i < 4; ++i)
        e.i32(-1);
    // This marker tells how many domain floats follow: 8422 stands before six, while the older
    // 8421 stands before four.
    e.i32(8422);
    for (float v : {g.DOMAINX1, g.DOMAINX2, g.DOMAINY1, g.DOMAINY2, g.DOMAINXS, g.DOMAINYS})
        e.f32(v);
    e.i32(X.label_step);
    e.i32(Y.label_step);
    e.i32(g.fit_frame);
    e.i32(g.frame);
    e.u8(X.no_label);
    e.u8(Y.no_label);
    for (float v : {g.xmin, g.ymin, g.xmax, g.ymax, X.drawn_low, X.drawn_high, Y.drawn_low, Y.drawn_high,
                    X.tick_origin, Y.tick_origin, X.tick_step, Y.tick_step})
        e.f32(v);
    for (int32_t v : {X.color, Y.color, X.line_factor, Y.line_factor, X.hidden, Y.hidden})
        e.i32(v);
    e.f32(X.label_angle);
    e.f32(Y.label_angle);
    e.i32(0);
    e.i32(0);
    e.u8(g.legend_shown);
    e.u8(0);
    e.u8(0);
    e.u8(0);
    // Legend position in thousandths, packed as x * 1000 + y, with 100000000 added for a negative
    // x: -0.25 and 0.9 give 100000000 + 250000 + 900.
    e.i32(100250900);
    // Length and spacing are packed the same way: 0.2 and 0.05 give 200 * 1000 + 50.
    e.i32(200050);
    for (float v : {g.title_size, g.axis_title_size[0], g.label_size[0], g.axis_title_size[1], g.label_size[1]})
        e.f32(v);
    // The bar is written before the box, 32 bytes each, with the label settings and the placement
    // coming from two different structs.
    for (auto *s : {&g.bar_labels, &g.box_labels}) {
        const ColourScalePlacement &p = s == &g.bar_labels ? g.bar : g.box;
        e.i32(s->shown);
        e.i32(0);
        e.i32(s->color_label + 100 * s->position);
        for (float v : {p.x1, p.y1, p.x2, p.y2})
            e.f32(v);
        e.i32(256 * p.first_color + 65536 * p.last_color);
    }
    e.i32(0);

    // These globals must be set before the encode, so that values left by another test cannot
    // reach the bytes compared below.
    UserWidth = UserHeight = UserLocX = UserLocY = -1;
    // The length is checked first, so a missing or extra field stops the test here instead of
    // shifting every later byte in the comparison.
    ASSERT_EQ(e.b.size(), 23827u);
    EXPECT_EQ(Plot_encode_window(), e.b);
    EXPECT_EQ(PlotGraWrite(0), 23827);
    EXPECT_EQ(slurp(project_file("PlotFile000")).size(), 23827u);
    EXPECT_FALSE(exists(project_file("PlotFile000FILE")));
}

TEST_F(PlotFile, CurvesReturnInOrdinalOrderAndMasksStayHidden)
{
    put_curve(3, {1, 2}, {3, 4});
    put_curve(7, {5, 6, 7}, {8, 9, 10});
    GRAPH[0].shown[7] = 0;
    GRAPH[0].color[7] = 4;
    const std::vector<uint8_t> bytes = save_and_clear();
    ASSERT_EQ(decode(bytes), 1);
    // LAST_READ lists the slots the read filled. The curves saved from slots 3 and 7 are packed
    // into 0 and 1, keeping their order.
    EXPECT_EQ(LAST_READ[0], 0);
    EXPECT_EQ(LAST_READ[1], 1);
    EXPECT_EQ(xs(0), (std::vector<float>{1, 2}));
    EXPECT_EQ(ys(1), (std::vector<float>{8, 9, 10}));
    EXPECT_EQ(GRAPH[0].shown[0], 1);
    // A masked curve still exists and keeps its data and colour; only its shown flag is 0.
    EXPECT_EQ(GRAPH[0].shown[1], 0);
    EXPECT_EQ(GRAPH[0].exist[1], 1);
    EXPECT_EQ(GRAPH[0].color[1], 4);
}

TEST_F(PlotFile, ReadModesOverOneWindow)
{
    // The saved plot: one curve x = 5, 1 and a masked one; limits 0..10.
    put_curve(0, {5, 1}, {50, 10});
    put_curve(1, {9}, {9});
    GRAPH[0].shown[1] = 0;
    GRAPH[0].color[0] = 2;
    xplot_limit(0, 0, 10, 0, 100);
    Ard_strlcpy(GRAPH[0].title, "saved");
    Ard_strlcpy(GRAPH[0].xunits, "saved x");
    const std::vector<uint8_t> bytes = save_and_clear();

    struct Case {
        int add, replace, merge;
        int curves;
        std::vector<float> x0;
        // Expected x values of slot 0 after the read. Adding and replacing leave the window's own
        // curve there and put the two saved ones in further slots, 2 + 2 = 4. Merging keeps the
        // count at 2.
        float xmax;
        const char *xunits;
    } cases[] = {
        {0, 0, 0, 2, {5, 1}, 10, "saved x"},
        {1, 0, 0, 4, {0, 3}, 20, "window x"},
        {0, 1, 0, 4, {0, 3}, 20, "window x"},
        {0, 0, 1, 2, {0, 1, 3, 5}, 20, "window x"},
    };
    for (const Case &c : cases) {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        for (int &r : LAST_READ)
            r = -1;
        // The window: curve x = 0, 3 in slot 0 (the last read) and one more.
        put_curve(0, {0, 3}, {0, 30});
        put_curve(1, {2}, {2});
        GRAPH[0].color[0] = 7;
        // Marks slot 0 as coming from the last read, as if the window's curve had been loaded from
        // a file before.
        LAST_READ[0] = 0;
        xplot_limit(0, -5, 20, -5, 50);
        Ard_strlcpy(GRAPH[0].xunits, "window x");
        // The decoder does not empty the window on a plain restore. Without this reset the saved
        // curves would go behind the two already there.
        if (!c.add && !c.replace && !c.merge) {   // the caller's reset of a new set
            clear_all_all(0);
            xplot_init_winmcurve(0);
        }
        ADD_NEWPLOT = c.add;
        REPLACE_PLOT = c.replace;
        MERGE_PLOT = c.merge;
        ASSERT_EQ(decode(bytes), 1) << c.add << c.replace << c.merge;
        EXPECT_EQ(get_plotwin_no(0), c.curves) << c.add << c.replace << c.merge;
        EXPECT_EQ(xs(0), c.x0);
        // The saved title wins in all four modes, but the axis units are taken over only by the
        // plain restore.
        EXPECT_STREQ(GRAPH[0].title, "saved");
        EXPECT_STREQ(GRAPH[0].xunits, c.xunits);
        if (c.merge) {
            // The window's points (0,0) and (3,30) and the saved (5,50) and (1,10) form one curve
            // sorted by x, which keeps the window's colour 7 rather than the saved 2.
            EXPECT_EQ(ys(0), (std::vector<float>{0, 10, 30, 50}));
            EXPECT_EQ(GRAPH[0].color[0], 7);
        }
        if (c.replace) {
            EXPECT_FLOAT_EQ(GRAPH[0].xmin, -5);   // limits kept
            EXPECT_FLOAT_EQ(GRAPH[0].xmax, 20);
        }
        if (c.add) {
            // Adding takes the union of both ranges: x from -5..20 and 0..10 stays -5..20, and the
            // y maximum grows from 50 to 100.
            EXPECT_FLOAT_EQ(GRAPH[0].xmin, -5);   // widened
            EXPECT_FLOAT_EQ(GRAPH[0].ymax, 100);
        }
        if (!c.add && !c.replace && !c.merge) {
            EXPECT_FLOAT_EQ(GRAPH[0].xmin, 0);
            EXPECT_FLOAT_EQ(GRAPH[0].xmax, 10);
        }
    }
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
}

TEST_F(PlotFile, LegendAndExtraAxisAnnotations)
{
    put_curve(3, {1}, {1});
    put_curve(7, {2}, {2});
    GraphWindow &g = GRAPH[0];
    g.legend_x = -0.25f;
    g.legend_y = 0.9f;
    // For a legend entry, x1 holds the slot of the curve it describes.
    const int legend = put_annotation(ANNOT_LEGEND, "curve seven", 7.0f, 0);
    put_annotation(ANNOT_LEGEND, "gone", 100.0f, 0);   // no such curve: not written
    const int axis = put_annotation(ANNOT_AXIS + 10, "extra", 0.1f, 0.2f);
    // For an extra axis, size is the index of its record in the patch table, so it links this
    // annotation to patch[4].
    g.annot[axis].size = 4;
    ExtraAxisPatch &p = g.patch[4];
    p.side = 2;
    p.type = AXIS_LOG;
    p.low = 1;
    p.high = 100;
    p.label_angle = 45.0f;
    p.label_step = 2;
    Ard_strlcpy(p.format, "%.2f");
    const std::vector<uint8_t> bytes = Plot_encode_window();
    // The file stores the curve's ordinal in place of its slot, but encoding must leave the live
    // window untouched.
    EXPECT_EQ(g.annot[legend].x1, 7.0f);   // the window keeps its link
    EXPECT_EQ(g.annot[axis].kind, ANNOT_AXIS + 10);

    for (int mode : {0, 1, 2}) {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        // Side 0 is a real side, so it marks record 0 as taken. The restored axis then has to go
        // into record 1, and its size must change from 4 to 1.
        g.patch[0].side = 0;   // the first free record is 1
        ADD_NEWPLOT = mode == 1;
        REPLACE_PLOT = mode == 2;
        ASSERT_EQ(decode(bytes), 1);
        int legends = 0, axes = 0;
        for (const Annotation &a : g.annot) {
            if (a.kind == ANNOT_LEGEND) {
                ++legends;
                EXPECT_EQ(a.x1, 1.0f);   // the slot of the second curve
                EXPECT_STREQ(a.text, "curve seven");
            }
            if (a.kind == ANNOT_AXIS + 10) {
                ++axes;
                EXPECT_EQ(a.size, 1);
                EXPECT_STREQ(a.text, "extra");
            }
        }
        // A replacing read drops the saved legend entries but still brings in the extra axis.
        EXPECT_EQ(legends, mode == 2 ? 0 : 1) << mode;
        EXPECT_EQ(axes, 1);
        EXPECT_EQ(g.patch[1].type, AXIS_LOG);
        EXPECT_FLOAT_EQ(g.patch[1].label_angle, 45.0f);
        EXPECT_EQ(g.patch[1].label_step, 2);
        EXPECT_STREQ(g.patch[1].format, "%.2f");
        if (mode == 0) {
            EXPECT_FLOAT_EQ(g.legend_x, -0.25f);
            EXPECT_FLOAT_EQ(g.legend_y, 0.9f);
        }
    }
    ADD_NEWPLOT = REPLACE_PLOT = 0;
}

TEST_F(PlotFile, AngleAndStepPacking)
{
    // Angle and step share one word: the angle in thousandths plus the step, with a negative
    // angle's sign applied to the whole. So 45 and 2 give 45002, while -30 and -1 give -(30000 -
    // 1) = -29999. Angles read back in tenths of a degree, so 10099 is ambiguous: 10 with step 99
    // and 10.1 with step -1 give the same word, and the reader takes the second.
    struct Case {
        float angle;
        int step;
        int32_t packed;
        float back_angle;
        int back_step;
    } cases[] = {
        {45.0f, 2, 45002, 45.0f, 2},  {-30.0f, -1, -29999, -30.0f, -1}, {0.0f, 5, 5, 0.0f, 5},
        {10.0f, 99, 10099, 10.1f, -1}, {0.0f, -1, -1, 0.0f, -1},
    };
    for (const Case &c : cases) {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        const int a = put_annotation(ANNOT_AXIS, nullptr, 0, 0);
        GRAPH[0].annot[a].size = 0;
        GRAPH[0].patch[0].side = 1;
        GRAPH[0].patch[0].label_angle = c.angle;
        GRAPH[0].patch[0].label_step = c.step;
        std::vector<uint8_t> bytes = save_and_clear();
        // The packed word: after the 27-byte annotation and 24 bytes of the
        // record, behind header, icon and annotation count.
        const size_t at = 4 + 8 + 768 + 8 + 22500 + 4 + 7 + 4 + 16 + 24;
        // Puts the word together from its lowest byte up, whatever the host's byte order. The top
        // byte is made unsigned first, since a shift by 24 could otherwise run into the sign bit
        // of an int.
        int32_t w = static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         static_cast<uint32_t>(bytes[at + 3]) << 24);
        EXPECT_EQ(w, c.packed) << c.angle << " " << c.step;
        ASSERT_EQ(decode(bytes), 1);
        EXPECT_FLOAT_EQ(GRAPH[0].patch[0].label_angle, c.back_angle);
        EXPECT_EQ(GRAPH[0].patch[0].label_step, c.back_step);
    }
}

TEST_F(PlotFile, WindowSizeReturnsOnAPlainRestoreOnly)
{
    // Static, because the hooks are lambdas without captures and could not reach a local variable.
    static int asked = -1;
    shell_hooks.get_window_size = [](int *v) { *v = 5000400; };
    shell_hooks.set_window_size = [](int v) { asked = v; };
    put_curve(0, {1}, {1});
    const std::vector<uint8_t> bytes = save_and_clear();
    ADD_NEWPLOT = 1;
    ASSERT_EQ(decode(bytes), 1);
    // Still -1: an adding read must not resize a window that already shows something.
    EXPECT_EQ(asked, -1);
    ADD_NEWPLOT = 0;
    clear_all_all(0);
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_EQ(asked, 5000400);
}

TEST_F(PlotFile, FullTablesDropWhatDoesNotFit)
{
    put_curve(0, {1}, {1});
    const int a = put_annotation(ANNOT_AXIS, "axis", 0, 0);
    GRAPH[0].annot[a].size = 0;
    GRAPH[0].patch[0].side = 1;
    put_annotation(ANNOT_TEXT, "text", 0, 0);
    const std::vector<uint8_t> bytes = save_and_clear();
    // Every annotation slot and extra-axis record taken.
    for (int s = 0; s < ARD_MAXANNOT; ++s)
        put_annotation(ANNOT_BOX, "mine", static_cast<float>(s), 0);
    for (ExtraAxisPatch &p : GRAPH[0].patch)
        p.side = 3;
    // A full annotation or axis table is no error: the extra entries are dropped, the read still
    // returns 1 and the entries already there stay as they were.
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_STREQ(GRAPH[0].annot[99].text, "mine");
    EXPECT_EQ(GRAPH[0].annot[99].x1, 99.0f);
    EXPECT_EQ(GRAPH[0].patch[15].side, 3);
}

TEST_F(PlotFile, NoFreeCurveSlotEndsTheRestoreNotTheProgram)
{
    put_curve(0, {1}, {1});
    const std::vector<uint8_t> bytes = save_and_clear();
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        put_curve(c, {0}, {0});
    ::testing::internal::CaptureStdout();
    // Unlike a full annotation table, a lack of curve slots makes the read fail, with a message on
    // standard output.
    EXPECT_EQ(decode(bytes), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("No more plot stack space"), std::string::npos);
}

TEST_F(PlotFile, DamagedFilesGiveZero)
{
    put_curve(0, {1, 2, 3}, {1, 2, 3});
    put_curve(1, {4, 5}, {4, 5});
    Ard_strlcpy(GRAPH[0].title, "t");
    const std::vector<uint8_t> good = save_and_clear();
    const size_t curves_at = 4 + 8 + 768 + 8 + 22500;
    // Returns a copy of the good file with one 32-bit word overwritten, lowest byte first, so each
    // case damages just one field.
    auto patched = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    // Start of the second curve: the first takes 4 bytes for its count, 24 for three points and 38
    // for the line word, eight words and curve type.
    const size_t second = curves_at + 4 + 24 + 38;
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        // What was read before the damage stays in the window. A cut in the second curve leaves 1,
        // a bad title length after both curves leaves 2, and a bad header, icon or first count
        // leaves 0.
        int curves_kept;
    } cases[] = {
        {"cut inside the second curve", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(second) + 10), 1},
        {"513 curves", patched(0, (good[0] | good[1] << 8 | good[2] << 16 | good[3] << 24) + 511), 0},
        {"huge point count", patched(curves_at, 0x7fffffff), 0},
        {"most negative point count", patched(curves_at, INT32_MIN), 0},
        {"surface section cut short", patched(0, 0x03D90002 | 0x20000), 2},
        {"icon larger than the file", patched(4 + 8 + 768, 100000), 0},
        {"title longer than its field", patched(second + 4 + 16 + 38 + 4, 513), 2},
        {"empty", {}, 0},
    };
    for (const Case &c : cases) {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        EXPECT_EQ(decode(c.bytes), 0) << c.what;
        EXPECT_EQ(get_plotwin_no(0), c.curves_kept) << c.what;
    }
}

TEST_F(PlotFile, OldLayoutWithoutFlagBits)
{
    Expect e;
    e.i32(1);   // one curve, no flag bits: no icon, no curve type
    // A negative count marks a masked curve of that many points, which is why shown is expected to
    // be 0 below.
    e.i32(-6000);
    for (int i = 0; i < 6000; ++i)
        e.f32(static_cast<float>(i));
    for (int i = 0; i < 6000; ++i)
        e.f32(static_cast<float>(-i));
    e.i32(1);   // line word 1 on 6000 points
    for (int i = 0; i < 8; ++i)
        e.i32(0);
    e.i32(2);   // annotation records of 536 bytes
    for (const char *text : {"MASKhidden entry", "plain"}) {
        // The zero fill also ends the text, which starts at byte 7 of the fixed-size record.
        std::vector<uint8_t> rec(536, 0);
        rec[0] = text[0] == 'M' ? ANNOT_LEGEND : ANNOT_TEXT;
        std::memcpy(rec.data() + 7, text, std::strlen(text));
        e.b.insert(e.b.end(), rec.begin(), rec.end());
    }
    e.text("old title");
    e.text("x");
    e.text("y");
    e.text("%g");
    e.text("%g");
    e.i32(0);        // window size
    e.i32(2);        // grid word 2
    // The sign hides the axis, the hundreds digit is the thickness, the tens digit 1 comes back as
    // colour 0 and the last digit 2 means formula. The formula text follows at once, before the
    // word for Y.
    e.i32(-312);     // X: hidden, thickness 3, colour 0, formula
    e.text("x*2");
    e.i32(0);
    for (int i = 0; i < 4; ++i)
        e.i32(-1);
    e.i32(8421);     // four domain floats
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
        e.f32(v);
    e.i32(1);
    e.i32(1);
    e.i32(0);
    e.i32(1);
    e.u8(0);
    e.u8(0);
    for (int i = 0; i < 12; ++i)
        e.f32(static_cast<float>(i));
    e.i32(0);        // two words in place of the axis extras
    e.i32(0);
    e.i32(0);
    e.i32(0);
    e.i32(0);
    for (int i = 0; i < 5; ++i)
        e.f32(1.0f);
    // The file may end here: with no flag bits in the header, the colour scale blocks of the newer
    // layout are not expected.
    ASSERT_EQ(decode(e.b), 1);
    const GraphWindow &g = GRAPH[0];
    // The old grid word is a single small number: 2 comes back as 12 for X and 10 for Y.
    EXPECT_EQ(g.axis[AXIS_X].grid, 12);
    EXPECT_EQ(g.axis[AXIS_Y].grid, 10);
    EXPECT_EQ(g.axis[AXIS_X].hidden, 1);
    EXPECT_EQ(g.axis[AXIS_X].line_factor, 3);
    EXPECT_EQ(g.axis[AXIS_X].color, 0);
    EXPECT_EQ(g.axis[AXIS_X].type, AXIS_FORMULA);
    EXPECT_STREQ(g.axis[AXIS_X].formula, "x*2");
    // The line word 1 has a step digit of 0, and for these 6000 points the reader is expected to
    // arrive at a step of 2.
    EXPECT_EQ(g.point_step[0], 2);
    EXPECT_EQ(g.line_off[0], 1);
    EXPECT_EQ(g.shown[0], 0);
    EXPECT_FLOAT_EQ(g.DOMAINY2, 4.0f);
    EXPECT_STREQ(g.title, "old title");
    // The old legend text's "MASK" prefix becomes the masked flag.
    int texts = 0, legends = 0;
    for (const Annotation &a : g.annot) {
        if (a.kind == ANNOT_TEXT) {
            ++texts;
            EXPECT_STREQ(a.text, "plain");
            EXPECT_EQ(a.style, 0);
        }
        if (a.kind == ANNOT_LEGEND) {
            ++legends;
            EXPECT_STREQ(a.text, "hidden entry");
            EXPECT_EQ(a.style, 1);
            EXPECT_EQ(a.x1, 0.0f);
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(legends, 1);
}

TEST_F(PlotFile, ExtraAxisVersionsFiveAndSix)
{
    for (int version : {5, 6}) {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        Expect e;
        e.i32(0x800000);   // annotations field by field, nothing else
        e.i32(1);
        const uint8_t head[7] = {static_cast<uint8_t>(10 + version), 0, 3, 0, 1, 0, 0};
        e.b.insert(e.b.end(), head, head + 7);
        e.i32(0);
        for (float v : {0.1f, 0.2f, 0.3f, 0.4f})
            e.f32(v);
        // The longer record adds 64 bytes and carries a formula at byte 83. The fields before it
        // lie at the same offsets in both versions.
        std::vector<uint8_t> rec(version == 6 ? 156 : 92, 0);
        rec[0] = 4;
        rec[4] = AXIS_LOG;
        rec[24] = 3;   // label step
        std::memcpy(rec.data() + 33, "%.1e", 4);
        if (version == 6)
            std::memcpy(rec.data() + 83, "x+1", 3);
        e.b.insert(e.b.end(), rec.begin(), rec.end());
        // The buffer ends right after the axis record, so the read fails, but the axis has already
        // been stored and can be checked.
        ASSERT_EQ(decode(e.b), 0);   // the texts are missing
        const ExtraAxisPatch &p = GRAPH[0].patch[0];
        EXPECT_EQ(p.side, 4) << version;
        EXPECT_EQ(p.type, AXIS_LOG);
        EXPECT_EQ(p.label_step, 3);
        EXPECT_STREQ(p.format, "%.1e");
        EXPECT_STREQ(p.formula, version == 6 ? "x+1" : "");
        // Kind 16 also comes back as 15: the version only tells the reader the record's layout and
        // is not kept in the window.
        EXPECT_EQ(GRAPH[0].annot[0].kind, 15);
        EXPECT_EQ(GRAPH[0].annot[0].size, 0);
    }
}
