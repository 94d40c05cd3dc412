// Graph-state setters and clears: slot allocation, curve storage, styles,
// limits, titles, clears, the window move and page-annotation copies.
#include "window_fixture.h"

#include "base/globals.h"
#include "draw/contour_labels.h"
#include "model/page_patch.h"
#include "model/surface_sets.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace {

// A byte image of all twelve records, to prove a refused call wrote nothing.
std::vector<unsigned char> snapshot()
{
    // The copy holds pointers as addresses, so comparing two images shows a replaced array but not
    // a change to the values inside one.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(GRAPH);
    return std::vector<unsigned char>(p, p + sizeof GRAPH);
}

}  // namespace

using Setters = WindowTest;

// With slots 0 to 4 used the next slot is 5, one above the highest, and the hole at 2 is passed
// over. Once slot 511 is used there is nothing above it, so the search turns to the lowest hole:
// first 2, then 5 when 2 is filled again.
TEST_F(Setters, PlotStackOrder)
{
    EXPECT_EQ(get_plot_stack(), 0);
    for (int c = 0; c < 5; ++c)
        put_curve(1, c);
    EXPECT_EQ(get_plot_stack(), 5);
    clear_curve(1, 2);
    EXPECT_EQ(get_plot_stack(), 5);   // the highest used slot decides

    put_curve(1, 511);
    EXPECT_EQ(get_plot_stack(), 2);   // lowest empty slot once 511 is used
    put_curve(1, 2);
    EXPECT_EQ(get_plot_stack(), 5);
}

TEST_F(Setters, PlotStackIsPerCurrentWindow)
{
    // The curves go to window 4 while another window is current, so the answer stays 0 until
    // window 4 is made current.
    put_curve(4, 0);
    put_curve(4, 1);
    EXPECT_EQ(get_plot_stack(), 0);
    Ard_set_current_window(4);
    EXPECT_EQ(get_plot_stack(), 2);
}

TEST_F(Setters, FullPlotStackLeavesThroughTheExitPath)
{
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        put_curve(1, c, 1);
    // The block runs in a child process, so the redirected output and the changed NODISPLAY do not
    // reach the other tests. The redirection is needed because a death test matches its pattern
    // against standard error.
    EXPECT_EXIT(
        {
            dup2(2, 1);   // the message goes to standard output
            NODISPLAY = 1;
            get_plot_stack();
        },
        testing::ExitedWithCode(255), "No more plot stack space");
}

TEST_F(Setters, FillDataCopiesAndReplaces)
{
    float x[] = {1, 2, 3}, y[] = {4, 5, 6};
    // Any width other than 1 would do here; fill_data has to set it back to 1.
    mainplotwindow[2].pixmap_width = 300;
    fill_data(2, x, y, 3, 7, CURVE_DATA);
    const GraphWindow &g = GRAPH[2];
    ASSERT_EQ(g.curves[7].held, 3);
    EXPECT_EQ(g.curves[7].drawn, 3);
    EXPECT_NE(g.curves[7].X, x);
    EXPECT_EQ(g.curves[7].Y[2], 6.0f);
    EXPECT_EQ(g.exist[7], 1);
    EXPECT_EQ(g.shown[7], 1);
    EXPECT_EQ(g.curve_type[7], CURVE_DATA);
    EXPECT_EQ(mainplotwindow[2].pixmap_width, 1);   // data layer stale
    EXPECT_EQ(g.color[7], 7);                       // styles untouched

    // A shorter curve of another type goes into the same slot, so the count, the values and the
    // type must all follow the second call.
    float x2[] = {9}, y2[] = {8};
    fill_data(2, x2, y2, 1, 7, CURVE_CONTOUR);      // the old arrays are freed
    EXPECT_EQ(g.curves[7].held, 1);
    EXPECT_EQ(g.curves[7].X[0], 9.0f);
    EXPECT_EQ(g.curve_type[7], CURVE_CONTOUR);
}

TEST_F(Setters, CurveClearAndPointReplacement)
{
    // A masked curve keeps its arrays through clear_data; clear_curve frees them.
    put_curve(1, 3);
    // Clearing exist while the arrays stay is what masks a curve. clear_data passes over such a
    // slot, whereas clear_curve empties it whatever the flag says.
    GRAPH[1].exist[3] = 0;
    clear_data(1);
    EXPECT_EQ(GRAPH[1].curves[3].held, 3);
    clear_curve(1, 3);
    EXPECT_EQ(GRAPH[1].curves[3].X, nullptr);
    EXPECT_EQ(GRAPH[1].curves[3].held, 0);
    EXPECT_EQ(GRAPH[1].shown[3], 0);
    EXPECT_EQ(GRAPH[1].curve_type[3], CURVE_NONE);

    // New points take the slot's place; flags, type and Bound_box stay.
    put_curve(1, 4, 3, CURVE_VECTOR);
    GRAPH[1].shown[4] = 0;
    // The box is saved by value because Bound_box is global. The new points at -100 and 100 would
    // widen it if replace_points took them into account.
    const float box[4] = {Bound_box[0], Bound_box[1], Bound_box[2], Bound_box[3]};
    // The arrays must come from malloc: replace_points keeps these very pointers in the slot,
    // unlike fill_data, which copies, so the test must not free them afterwards.
    float *x = static_cast<float *>(std::malloc(2 * sizeof(float)));
    float *y = static_cast<float *>(std::malloc(2 * sizeof(float)));
    x[0] = y[0] = -100;
    x[1] = y[1] = 100;
    replace_points(1, x, y, 2, 4);
    EXPECT_EQ(GRAPH[1].curves[4].X, x);
    EXPECT_EQ(GRAPH[1].curves[4].drawn, 2);
    EXPECT_EQ(GRAPH[1].exist[4], 1);
    EXPECT_EQ(GRAPH[1].shown[4], 0);
    EXPECT_EQ(GRAPH[1].curve_type[4], CURVE_VECTOR);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Bound_box[i], box[i]);

    // Refused: the arrays given are freed (the leak checker sees the rest).
    replace_points(ARD_MAXWIN, static_cast<float *>(std::malloc(4)), static_cast<float *>(std::malloc(4)), 1, 0);
    // The same refusal with a valid window and a slot one past the last.
    replace_points(1, static_cast<float *>(std::malloc(4)), static_cast<float *>(std::malloc(4)), 1, ARD_MAXCURVES);
}

TEST_F(Setters, FillDataWidensBoundBox)
{
    // Bound_box is ordered low x, low y, high x, high y. A missing coordinate is skipped on its
    // own, not with its whole point: the 7 counts although its x is missing, and so does the 2
    // although its y is. That gives x from -1 to 2 and y from 3 to 7.
    float x[] = {ARD_MISSING, 2, -1}, y[] = {7, ARD_MISSING, 3};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    EXPECT_EQ(Bound_box[0], -1.0f);
    EXPECT_EQ(Bound_box[2], 2.0f);
    EXPECT_EQ(Bound_box[1], 3.0f);
    EXPECT_EQ(Bound_box[3], 7.0f);
}

TEST_F(Setters, VectorCurveWidensOnlyByArrowPositions)
{
    // Element 0 of a vector curve holds the arrow style, which xplot_arrowstyle writes, so its 1
    // must not enter the box. Element 2 is no position either. Just element 1 counts, and the box
    // shrinks to the single point 10, 10.
    float x[] = {1, 10, 2}, y[] = {1, 10, 2};
    fill_data(1, x, y, 3, 0, CURVE_VECTOR);
    EXPECT_EQ(Bound_box[0], 10.0f);
    EXPECT_EQ(Bound_box[1], 10.0f);
    EXPECT_EQ(Bound_box[2], 10.0f);
    EXPECT_EQ(Bound_box[3], 10.0f);
}

TEST_F(Setters, OutOfRangeWindowsAndSlotsAreRefused)
{
    float x[] = {1}, y[] = {1};
    // The image is taken before the first refused call and compared once after the last, so a
    // mismatch tells that some call wrote but not which one.
    auto before = snapshot();
    fill_data(12, x, y, 1, 0, 0);
    fill_data(-1, x, y, 1, 0, 0);
    fill_data(1, x, y, 1, 512, 0);
    fill_data(1, x, y, 1, -1, 0);
    // Window and slot are valid here; the negative count alone must cause the refusal.
    fill_data(1, x, y, -4, 0, 0);
    xplot_color(1, 512, 5);
    xplot_color(1, -1, 5);
    xplot_color(12, 0, 5);
    xplot_linestyle(1, 600, 2);
    xplot_line(1, -3, 1, 2, 2);
    xplot_linewidth(-2, 0, 9);
    xplot_marker(1, 512, 1, 2, 2);
    xplot_markerwidth(1, 512, 9);
    xplot_step(1, 512, 9);
    xplot_barflag(1, 512, 1);
    xplot_barhist(1, 512, 2);
    xplot_arrowstyle(1, 512, 1, 1);
    xplot_title(12, "x");
    xplot_xunits(-1, "x");
    xplot_limit(12, 0, 1, 0, 1);
    xplot_box(99, 0);
    clear_data(12);
    clear_append(-1);
    clear_all_all(12);
    Copy_GRAPH(0, 12);
    // The target is valid and the source is not, so the source has to be checked before window 1
    // is emptied to receive it.
    Copy_GRAPH(-1, 1);
    EXPECT_TRUE(before == snapshot());
    EXPECT_EQ(this_curve_exist(1, 512), 0);
    EXPECT_EQ(this_curve_exist(1, -1), 0);
    EXPECT_EQ(get_plotwin_no(12), 0);
}

TEST_F(Setters, CurveStyleValues)
{
    auto color = [] { return GRAPH[1].color[3]; };
    auto line = [] { return GRAPH[1].line_style[3]; };
    auto mark = [] { return GRAPH[1].marker_type[3]; };
    auto step = [] { return GRAPH[1].point_step[3]; };
    auto width = [] { return GRAPH[1].line_width[3]; };
    // One row sets a value through a setter and reads the stored field of curve 3 in window 1. The
    // lambdas capture nothing, which lets them convert to the plain function pointers. A negative
    // value loses its sign, and too large a colour or line style wraps round: colour -19 becomes
    // 19 and then 3, which is 16 less, and style -10 becomes 10 and then 2, which is 8 less. A
    // step below 1 becomes 1.
    struct Row {
        const char *what;
        int value, expected;
        void (*set)(int);
        int (*read)();
    } rows[] = {
        {"colour 17", 17, 1, [](int v) { xplot_color(1, 3, v); }, color},
        {"colour 16", 16, 16, [](int v) { xplot_color(1, 3, v); }, color},
        {"colour -3", -3, 3, [](int v) { xplot_color(1, 3, v); }, color},
        {"colour -19", -19, 3, [](int v) { xplot_color(1, 3, v); }, color},
        {"line style 9", 9, 1, [](int v) { xplot_linestyle(1, 3, v); }, line},
        {"line style -3", -3, 3, [](int v) { xplot_linestyle(1, 3, v); }, line},
        {"line on, style -10", -10, 2, [](int v) { xplot_line(1, 3, 1, v, 2); }, line},
        {"line width -4", -4, 4, [](int v) { xplot_linewidth(1, 3, v); }, width},
        {"mark 16", 16, 1, [](int v) { xplot_marker(1, 3, 1, v, 3); }, mark},
        {"mark -2", -2, 2, [](int v) { xplot_marker(1, 3, 1, v, 3); }, mark},
        {"step 0", 0, 1, [](int v) { xplot_step(1, 3, v); }, step},
        {"step -5", -5, 1, [](int v) { xplot_step(1, 3, v); }, step},
        {"step 4", 4, 4, [](int v) { xplot_step(1, 3, v); }, step},
    };
    for (const Row &r : rows) {
        r.set(r.value);
        EXPECT_EQ(r.read(), r.expected) << r.what;
    }
}

TEST_F(Setters, LineAndMarkerOffKeepStyle)
{
    GraphWindow &g = GRAPH[1];
    // With the line switched off the style 5 and width 3 passed along are ignored, and curve 3
    // keeps its starting style 3 and width 1. The marker call below follows the same rule.
    xplot_line(1, 3, 0, 5, 3);
    EXPECT_EQ(g.line_off[3], 1);
    EXPECT_EQ(g.line_style[3], 3);
    EXPECT_EQ(g.line_width[3], 1);
    // Switching on does store both values, the width without its sign.
    xplot_line(1, 3, 1, 5, -3);
    EXPECT_EQ(g.line_off[3], 0);
    EXPECT_EQ(g.line_style[3], 5);
    EXPECT_EQ(g.line_width[3], 3);
    xplot_marker(1, 3, 0, 9, 7);
    EXPECT_EQ(g.marker_on[3], 0);
    EXPECT_EQ(g.marker_type[3], 3);
    EXPECT_EQ(g.marker_size[3], 3);
    // Turning error bars on also sets the line style to 1, replacing the 5 stored above.
    xplot_barflag(1, 3, 1);
    EXPECT_EQ(g.error_bars[3], 1);
    EXPECT_EQ(g.line_style[3], 1);
}

TEST_F(Setters, ArrowStyleOnlyForVectorCurves)
{
    put_curve(1, 0, 3, CURVE_DATA);
    put_curve(1, 1, 3, CURVE_VECTOR);
    // The style is written over element 0 of the curve's arrays. On a data curve that element is a
    // real point and must stay 0, and an empty slot has no arrays to write to.
    xplot_arrowstyle(1, 0, 5.0, 6.0);
    xplot_arrowstyle(1, 1, 5.0, 6.0);
    xplot_arrowstyle(1, 2, 5.0, 6.0);   // empty slot
    EXPECT_EQ(GRAPH[1].curves[0].X[0], 0.0f);
    EXPECT_EQ(GRAPH[1].curves[0].Y[0], 0.0f);
    EXPECT_EQ(GRAPH[1].curves[1].X[0], 5.0f);
    EXPECT_EQ(GRAPH[1].curves[1].Y[0], 6.0f);
}

TEST_F(Setters, TitlesAreBounded)
{
    // An empty title is stored as one blank. This call comes before the long title so that the
    // blank can show later whether the title ran over into xunits.
    xplot_xunits(1, "");
    EXPECT_STREQ(GRAPH[1].xunits, " ");
    xplot_yunits(1, "Volts");
    EXPECT_STREQ(GRAPH[1].yunits, "Volts");
    std::string long_title(700, 'a');
    xplot_title(1, long_title.c_str());
    // One place of ARD_TITLE_LEN is kept for the terminating zero, so 700 letters are cut to one
    // less than that length.
    EXPECT_EQ(std::string(GRAPH[1].title), std::string(ARD_TITLE_LEN - 1, 'a'));
    xplot_zunits(1, long_title.c_str());
    EXPECT_EQ(std::strlen(GRAPH[1].zunits), size_t(ARD_TITLE_LEN - 1));
    // The field after the title is not touched.
    EXPECT_EQ(GRAPH[1].xunits[0], ' ');
}

TEST_F(Setters, LimitsOnTimeAndDegreeAxes)
{
    xplot_xlog(1, AXIS_TIME);
    xplot_ylog(1, AXIS_DEGREES);
    // Limits arrive as decimal hours or degrees and are stored with minutes as the two digits
    // after the point: 1.5 is 1 hour 30 and becomes 1.3, 2.25 becomes 2.15, and 0.75 becomes 0.45.
    // The sign covers both parts, so -10.5 becomes -10.3.
    xplot_limit(1, 1.5, 2.25, -10.5, 0.75);
    EXPECT_FLOAT_EQ(GRAPH[1].xmin, 1.3f);
    EXPECT_FLOAT_EQ(GRAPH[1].xmax, 2.15f);
    EXPECT_FLOAT_EQ(GRAPH[1].ymin, -10.3f);
    EXPECT_FLOAT_EQ(GRAPH[1].ymax, 0.45f);
    // The comparison takes decimal values too and converts them before it compares. Passing the
    // stored form 1.3 therefore fails, as it means 1 hour 18 minutes and not 1 hour 30.
    EXPECT_EQ(xplot_limit_equal(1, 1.5, 2.25, -10.5, 0.75), 1);
    EXPECT_EQ(xplot_limit_equal(1, 1.3, 2.25, -10.5, 0.75), 0);

    // A logarithmic axis stores its limits unconverted.
    xplot_xlog(2, AXIS_LOG);
    xplot_limit(2, 1.5, 2.0, 3.0, 4.0);
    EXPECT_EQ(GRAPH[2].xmin, 1.5f);
    EXPECT_EQ(xplot_limit_equal(2, 1.5, 2.0, 3.0, 4.0), 1);
    xplot_limit(2, 1e300, -1e300, 0, 1);   // clamped into float range
    EXPECT_EQ(GRAPH[2].xmin, FLT_MAX);
    EXPECT_EQ(GRAPH[2].xmax, -FLT_MAX);
}

TEST_F(Setters, DrawTypes)
{
    // For a box the second argument selects the variant, and the results do not rise with it: 0, 1
    // and 2 give 1, 21 and 11.
    EXPECT_EQ(get_draw_type(ANNOT_BOX, 0), 1);
    EXPECT_EQ(get_draw_type(ANNOT_BOX, 1), 21);
    EXPECT_EQ(get_draw_type(ANNOT_BOX, 2), 11);
    EXPECT_EQ(get_draw_type(ANNOT_ARROW, 7), 4);
}

TEST_F(Setters, CurveCounts)
{
    // An empty window reports 100, which acts as a floor; the curve of 150 points raises it.
    EXPECT_EQ(get_max_items(1), 100);
    put_curve(1, 0, 150);
    put_curve(1, 3, 20);
    GRAPH[1].exist[3] = 0;   // held but not existing: not counted
    EXPECT_EQ(get_max_items(1), 150);
    EXPECT_EQ(get_plotwin_no(1), 1);
    // Despite its name, get_emptywin gives 0 for an empty window, 1 for one with a curve and 2
    // once a mapping is shown as well.
    EXPECT_EQ(get_emptywin(1), 1);
    EXPECT_EQ(this_curve_exist(1, 0), 1);
    EXPECT_EQ(this_curve_exist(1, 3), 0);
    GRAPH[1].mapping.shown = 1;
    EXPECT_EQ(get_emptywin(1), 2);
    EXPECT_EQ(get_emptywin(2), 0);
}

TEST_F(Setters, ClearDataLeavesHeldButNotExistingSlots)
{
    put_curve(1, 0);
    put_curve(1, 1);
    GRAPH[1].exist[1] = 0;
    // The kept flag and the colour get values of their own so the checks can tell what is reset
    // from what is left alone.
    GRAPH[1].kept_shown[0] = 1;
    GRAPH[1].color[0] = 9;
    clear_data(1);
    const GraphWindow &g = GRAPH[1];
    EXPECT_EQ(g.curves[0].X, nullptr);
    EXPECT_EQ(g.curves[0].held, 0);
    EXPECT_EQ(g.exist[0], 0);
    EXPECT_EQ(g.shown[0], 0);
    EXPECT_EQ(g.kept_shown[0], 0);
    EXPECT_EQ(g.curve_type[0], CURVE_NONE);
    EXPECT_EQ(g.color[0], 9);   // styles stay
    EXPECT_EQ(g.curves[1].held, 3);
    EXPECT_NE(g.curves[1].X, nullptr);
}

TEST_F(Setters, ClearAppendFreesTextsAndOwnAxisPatches)
{
    GraphWindow &g = GRAPH[2];
    g.annot[0] = Annotation{0, 2, 1, 128, 0, 0, 0, owned("text"), 0, 0, 0, 1};
    g.annot[1] = Annotation{5, 2, 1, 0, 1, 0, 3, owned("own axis"), 0, 0, 1, 1};
    // This entry sits in window 2's list but carries window number 7. Its text and entry are
    // cleared like the others, yet patch 4, which it refers to, stays. Patch 3 goes because its
    // entry carries window 2.
    g.annot[2] = Annotation{15, 7, 1, 0, 1, 0, 4, owned("foreign axis"), 0, 0, 1, 1};
    g.annot[3] = Annotation{ANNOT_LEGEND, 2, 1, 1, 0, 0, 0, owned("legend"), 0, 0, 0, 1};
    g.patch[3].side = 0;
    g.patch[4].side = 4;
    clear_append(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.annot[i].kind, ARD_FREE);
        EXPECT_EQ(g.annot[i].text, nullptr);
    }
    EXPECT_EQ(g.patch[3].side, ARD_FREE);
    EXPECT_EQ(g.patch[4].side, 4);   // belongs to another window's annotation
}

TEST_F(Setters, ClearCircularDiagram)
{
    PolarSettings &p = GRAPH[1].polar;
    p.drawn = 1;
    p.radius = 4;
    // The lists come from the heap because clear_cirdia takes them over for freeing and leaves
    // null pointers. The colour is a setting, not part of the diagram, and survives.
    p.theta = static_cast<float *>(std::calloc(ARD_POLAR_LIST, sizeof(float)));
    p.phi = static_cast<float *>(std::calloc(ARD_POLAR_LIST, sizeof(float)));
    p.color_r = 5;
    clear_cirdia(1);
    EXPECT_EQ(p.drawn, 0);
    EXPECT_EQ(p.radius, ARD_MISSING);
    EXPECT_EQ(p.center_x, ARD_MISSING);
    EXPECT_EQ(p.delta_phi, ARD_MISSING);
    EXPECT_EQ(p.theta, nullptr);
    EXPECT_EQ(p.phi, nullptr);
    EXPECT_EQ(p.color_r, 5);
}

TEST_F(Setters, FreeLabelsClear)
{
    AxisSettings &a = GRAPH[1].axis[AXIS_X];
    a.free.count = 2;
    a.free.pos = static_cast<float *>(std::calloc(2, sizeof(float)));
    a.free.val = static_cast<float *>(std::calloc(2, sizeof(float)));
    a.free.text = static_cast<char **>(std::calloc(2, sizeof(char *)));
    // Text 0 stays null, so clearaxis must cope with a label that has no text.
    a.free.text[1] = owned("two");
    clearaxis(&a);
    EXPECT_EQ(a.free.count, 0);
    EXPECT_EQ(a.free.pos, nullptr);
    EXPECT_EQ(a.free.text, nullptr);

    char text[] = "no labels here";
    fillaxis(&a, text);   // nothing parsed: left empty
    EXPECT_EQ(a.free.count, 0);
    EXPECT_EQ(a.free.val, nullptr);
}

TEST_F(Setters, SurfaceMappingAndLimits)
{
    float xs[] = {0, 1, 0, 1}, ys[] = {0, 0, 1, 1}, zs[] = {1, 2, 3, 4};
    // Two triangles share the edge from point 1 to point 2; a neighbour of -1 marks an edge with
    // nothing beyond it. All these arrays live on the stack, so destroy_mapping may let go of them
    // but must not free them.
    int32_t tri[] = {0, 1, 2, 1, 3, 2}, nb[] = {-1, 1, -1, 0, -1, -1};
    uint8_t mask[] = {0x40};
    SurfaceData s{};
    s.columns = s.lines = 2;
    s.triangle_count = 2;
    s.point_count = 4;
    s.regdist = 1.0f;
    s.xmin = 10;
    s.xmax = 20;
    s.ymin = 30;
    s.ymax = 40;
    s.x = xs;
    s.y = ys;
    s.z = zs;
    s.triangles = tri;
    s.neighbours = nb;
    s.excluded = mask;
    ContourSet set{};
    set.mode = 2;
    GraphWindow &g = GRAPH[1];
    // Four zero limits count as unset, which is what lets the first xplot_do_mapping take over the
    // surface extent.
    g.xmin = g.xmax = g.ymin = g.ymax = 0;

    xplot_update_mapping(1, s, set);
    EXPECT_EQ(is_a_surface(1), 1);
    EXPECT_EQ(g.contour.mode, 2);
    ASSERT_NE(g.mapping.z, nullptr);
    EXPECT_EQ(g.mapping.z, zs);   // the set's own values
    EXPECT_EQ(g.mapping.z[3], 4.0f);
    EXPECT_EQ(g.mapping.triangles[4], 3);
    EXPECT_EQ(g.mapping.valid[0], 0x40);
    EXPECT_EQ(g.mapping.outline_x, nullptr);

    xplot_do_mapping(1, 1);   // unset limits take the surface extent
    EXPECT_EQ(g.mapping.shown, 1);
    EXPECT_EQ(g.xmin, 10.0f);
    EXPECT_EQ(g.ymax, 40.0f);

    g.mapping.shown = 0;
    // Two of these limits are zero, but the four are not all zero, so they count as set and the
    // extent 10 to 20 by 30 to 40 is not applied.
    xplot_limit(1, 0, 5, 0, 3);
    xplot_do_mapping(1, 1);   // set limits stay
    EXPECT_EQ(g.xmax, 5.0f);
    EXPECT_EQ(g.ymax, 3.0f);

    xplot_update_regdist(1, 2.5);
    EXPECT_EQ(g.mapping.regdist, 2.5f);
    // The order is low x, high x, low y, high y, and the values go into both the mapping and the
    // contour settings.
    xplot_limit_map(1, 1, 2, 3, 4);
    EXPECT_EQ(g.mapping.xmax, 2.0f);
    EXPECT_EQ(g.contour.ymin, 3.0f);

    destroy_mapping(1);
    EXPECT_EQ(is_a_surface(1), 0);
    EXPECT_EQ(g.mapping.z, nullptr);
    EXPECT_EQ(g.mapping.shown, 0);

    xplot_do_mapping(1, 1);   // nothing attached: stays off
    EXPECT_EQ(g.mapping.shown, 0);
}

TEST_F(Setters, RegularGridMappingHoldsTheValuesAlone)
{
    // A complete 3 x 2 grid: the window needs its values, not a second copy
    // of its positions and triangles.
    float xs[] = {0, 0.5f, 1, 0, 0.5f, 1}, ys[] = {1, 1, 1, 0, 0, 0}, zs[] = {1, 2, 3, 4, 5, 6};
    // A full grid has two triangles per cell: 3 x 2 points make 2 cells, hence 4 triangles of 3
    // corners, 12 entries. The zeros suffice because the window does not take these arrays.
    int32_t tri[12] = {}, nb[12] = {};
    uint8_t mask[1] = {};
    SurfaceData s{};
    s.columns = 3;
    s.lines = 2;
    s.point_count = 6;
    s.triangle_count = 4;
    s.x = xs;
    s.y = ys;
    s.z = zs;
    s.triangles = tri;
    s.neighbours = nb;
    s.excluded = mask;
    ContourSet set{};
    set.mode = 0;
    xplot_update_mapping(1, s, set);
    const SurfaceMapping &m = GRAPH[1].mapping;
    EXPECT_EQ(is_a_surface(1), 1);
    ASSERT_NE(m.z, nullptr);
    EXPECT_EQ(m.z, zs);   // the set's own values
    EXPECT_EQ(m.z[5], 6.0f);
    EXPECT_EQ(m.point_count, 6);
    // The count stays at 4 although the triangle pointer below is null. Code that walks the
    // triangles has to test the pointer, not the count.
    EXPECT_EQ(m.triangle_count, 4);
    EXPECT_EQ(m.x, nullptr);
    EXPECT_EQ(m.y, nullptr);
    EXPECT_EQ(m.triangles, nullptr);
    EXPECT_EQ(m.neighbours, nullptr);
    EXPECT_EQ(m.valid, nullptr);
    destroy_mapping(1);
}

// The window shows the set's own arrays, not copies of them, and keeps them
// after the set lets go: a 1000 x 1000 grid is held once.
TEST_F(Setters, SurfaceMappingHoldsTheSetsArrays)
{
    struct Case {
        const char *what;
        int mode;
        bool positions;   // the window needs the positions and triangles too
    };
    const Case cases[] = {
        {"complete regular grid", 0, false},
        {"scattered points", 1, true},
        {"grid with holes", 2, true},
    };
    for (const Case &k : cases) {
        // The arrays must be separate heap blocks, since the last holder frees them one by one.
        auto floats = [](std::initializer_list<float> v) {
            auto *p = static_cast<float *>(std::malloc(v.size() * sizeof(float)));
            std::copy(v.begin(), v.end(), p);
            return p;
        };
        auto ints = [](std::initializer_list<int32_t> v) {
            auto *p = static_cast<int32_t *>(std::malloc(v.size() * sizeof(int32_t)));
            std::copy(v.begin(), v.end(), p);
            return p;
        };
        // A slot of the global table is used so that clear_DataStructure can release the set by
        // its number. Assigning an empty record frees nothing, so the slot has to be empty
        // already; the clear further down sees to that for the next case.
        SurfaceData &t = Tria[3];
        t = SurfaceData{};
        t.in_use = 1;
        t.columns = t.lines = 2;
        t.point_count = 4;
        t.triangle_count = 2;
        t.x = floats({0, 1, 0, 1});
        t.y = floats({1, 1, 0, 0});
        t.z = floats({1, 2, 3, 4});
        t.triangles = ints({0, 2, 1, 3, 1, 2});
        t.neighbours = ints({1, -1, -1, 0, -1, -1});
        t.excluded = static_cast<uint8_t *>(std::calloc(1, 1));
        ContourSet set{};
        set.mode = k.mode;
        xplot_update_mapping(1, t, set);
        const SurfaceMapping &m = GRAPH[1].mapping;
        // Comparing addresses proves sharing; equal values would also fit a copy.
        EXPECT_EQ(m.z, t.z) << k.what;
        EXPECT_EQ(m.x, k.positions ? t.x : nullptr) << k.what;
        EXPECT_EQ(m.y, k.positions ? t.y : nullptr) << k.what;
        EXPECT_EQ(m.triangles, k.positions ? t.triangles : nullptr) << k.what;
        EXPECT_EQ(m.neighbours, k.positions ? t.neighbours : nullptr) << k.what;

        clear_DataStructure(3);   // the set lets go; the window still reads
        ASSERT_NE(m.z, nullptr) << k.what;
        // The sum 1 + 2 + 3 + 4 reads the whole array after the set has gone, so a block freed too
        // early shows up here.
        EXPECT_EQ(m.z[0] + m.z[1] + m.z[2] + m.z[3], 10.0f) << k.what;
        if (k.positions) {
            EXPECT_EQ(m.x[1] + m.y[0], 2.0f) << k.what;
            // Corner 3 is point 3 and the first neighbour is triangle 1, which makes 4.
            EXPECT_EQ(m.triangles[3] + m.neighbours[0], 4) << k.what;
        }
        destroy_mapping(1);   // the last holder frees them
    }
}

TEST_F(Setters, ExpandPlotsRescalesShownCurvesOfOneType)
{
    float x[] = {0, 5, ARD_MISSING}, y[] = {0, 10, ARD_MISSING};
    fill_data(1, x, y, 3, 0, CURVE_CONTOUR);
    fill_data(1, x, y, 3, 1, CURVE_DATA);
    // The arguments are the old x and y ranges, then the new ones, then the curve type. X 5 lies
    // halfway in 0 to 10 and lands on 150 in 100 to 200; Y 10 is the upper end and lands on 1.
    // Missing values stay missing, and the window and contour limits take the new range.
    xplot_expand_plots(1, 0, 10, 0, 10, 100, 200, -1, 1, CURVE_CONTOUR);
    const GraphWindow &g = GRAPH[1];
    EXPECT_FLOAT_EQ(g.curves[0].X[1], 150.0f);
    EXPECT_FLOAT_EQ(g.curves[0].Y[1], 1.0f);
    EXPECT_EQ(g.curves[0].X[2], ARD_MISSING);
    EXPECT_EQ(g.curves[1].X[1], 5.0f);   // another type: untouched
    EXPECT_EQ(g.xmin, 100.0f);
    EXPECT_EQ(g.contour.xmax, 200.0f);
}

TEST_F(Setters, CopyGraphMovesOwnership)
{
    GraphWindow &f = GRAPH[0];
    GraphWindow &t = GRAPH[1];
    put_curve(0, 0, 4);
    put_curve(0, 1, 2);
    put_curve(1, 0, 9);   // T's own curve goes
    // The address is kept so the check after the move can tell a handed-over array from a copied
    // one.
    const float *moved_x = f.curves[0].X;
    f.annot[0] = Annotation{0, 0, 1, 128, 0, 0, 0, owned("note"), 0, 0, 0, 1};
    char *note = f.annot[0].text;
    // This annotation carries window 6, not the source's number 0, so the move must leave its
    // number alone while the one above changes from 0 to 1.
    f.annot[1] = Annotation{0, 6, 1, 128, 0, 0, 0, owned("other"), 0, 0, 0, 1};
    f.axis[AXIS_Y].free.count = 1;
    f.axis[AXIS_Y].free.pos = static_cast<float *>(std::calloc(1, sizeof(float)));
    f.axis[AXIS_Y].free.val = static_cast<float *>(std::calloc(1, sizeof(float)));
    f.axis[AXIS_Y].free.text = static_cast<char **>(std::calloc(1, sizeof(char *)));
    f.polar.theta = static_cast<float *>(std::calloc(ARD_POLAR_LIST, sizeof(float)));
    f.clabels = static_cast<ContourLabel *>(std::calloc(ARD_CLABEL_GROW, sizeof(ContourLabel)));
    f.clabel_capacity = ARD_CLABEL_GROW;
    f.clabel_count = 1;
    f.bar.x1 = 0.1f;
    f.bar.x2 = 0.2f;
    f.stretch_max = 9;
    // These records live in arrays of their own beside GRAPH, indexed by window number, so copying
    // the GRAPH record alone would leave them behind.
    VIEW3D[0].on = 1;
    VIEW3D[0].adding[2] = 1;
    funct_domain_save[0] = FunctDomainSave{1, 1, 2, 3, 4};
    RealComputedSurface[0].columns = 2;
    RealComputedSurface[0].rows = 1;
    RealComputedSurface[0].values = static_cast<float *>(std::calloc(2, sizeof(float)));
    float *values = RealComputedSurface[0].values;

    Copy_GRAPH(0, 1);

    EXPECT_EQ(t.curves[0].X, moved_x);
    EXPECT_EQ(t.curves[0].held, 4);
    EXPECT_EQ(t.exist[1], 1);
    EXPECT_EQ(t.annot[0].text, note);
    EXPECT_EQ(t.annot[0].window, 1);   // re-addressed to the new window
    EXPECT_EQ(t.annot[1].window, 6);
    EXPECT_EQ(t.axis[AXIS_Y].free.count, 1);
    EXPECT_EQ(t.clabel_count, 1);
    EXPECT_EQ(t.bar.x2, 0.2f);
    EXPECT_EQ(RealComputedSurface[1].values, values);
    EXPECT_EQ(VIEW3D[1].on, 1);
    EXPECT_EQ(funct_domain_save[1].flag, 1);

    // The source must come out as an empty window. A pointer left in it would be owned twice, and
    // the two clears at the end would free it twice.
    EXPECT_EQ(f.selected_curve, -1);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(f.curves[c].X, nullptr);
        EXPECT_EQ(f.curves[c].held, 0);
        EXPECT_EQ(f.exist[c], 0);
        EXPECT_EQ(f.curve_type[c], CURVE_NONE);
    }
    EXPECT_EQ(f.annot[0].kind, ARD_FREE);
    EXPECT_EQ(f.annot[0].text, nullptr);
    EXPECT_EQ(f.axis[AXIS_Y].free.count, 0);
    EXPECT_EQ(f.axis[AXIS_Y].free.pos, nullptr);
    EXPECT_EQ(f.polar.theta, nullptr);
    EXPECT_EQ(f.clabels, nullptr);
    EXPECT_EQ(f.clabel_capacity, 0);
    EXPECT_EQ(f.bar.x1, 0.0f);
    EXPECT_EQ(f.bar.x2, 0.0f);
    EXPECT_EQ(f.stretch_max, 0.0f);
    EXPECT_EQ(RealComputedSurface[0].values, nullptr);
    EXPECT_EQ(VIEW3D[0].on, 0);
    EXPECT_EQ(VIEW3D[0].adding[2], 0);
    EXPECT_EQ(funct_domain_save[0].flag, 0);
    EXPECT_EQ(funct_domain_save[0].x1, ARD_MISSING);
    // A width of 1 marks the data layer of the emptied window as stale.
    EXPECT_EQ(mainplotwindow[0].pixmap_width, 1);
    // The source is left with the default label format, not a null pointer.
    ASSERT_NE(f.clabel_format, nullptr);
    EXPECT_STREQ(f.clabel_format, "%.3g");

    // Both windows can now be cleared without freeing anything twice.
    clear_all_all(0);
    clear_all_all(1);
}

TEST_F(Setters, CopyGraphOntoItselfKeepsTheWindow)
{
    put_curve(3, 0, 4);
    // A move empties its source, so without a special case for equal numbers the window would lose
    // its own curve.
    Copy_GRAPH(3, 3);
    EXPECT_EQ(GRAPH[3].curves[0].held, 4);
    EXPECT_EQ(GRAPH[3].exist[0], 1);
}

TEST_F(Setters, PagePatchCopyDuplicatesTexts)
{
    PagePatchItem items[ARD_PAGE_PATCHES];
    // The array starts uninitialised, so every item is first marked free with a null text;
    // cop_patch reads all of them.
    for (PagePatchItem &it : items)
        it = PagePatchItem{ARD_FREE, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0};
    items[3] = PagePatchItem{0, 2, 1, 1.5f, 1, 0, owned("page"), 1, 2, 3, 4, 45};
    // Item 5 is free, so the copy must remove this older text from the page.
    page_patch[5].text = owned("old");
    cop_patch(items);
    EXPECT_EQ(page_patch[3].kind, 0);
    EXPECT_EQ(page_patch[3].angle, 45.0f);
    ASSERT_NE(page_patch[3].text, nullptr);
    // The page gets its own duplicate, which is why the two texts are freed separately at the end.
    EXPECT_NE(page_patch[3].text, items[3].text);
    EXPECT_STREQ(page_patch[3].text, "page");
    EXPECT_EQ(page_patch[5].text, nullptr);
    // Here source and target texts are the same blocks; freeing the old ones before duplicating
    // would destroy what is to be copied.
    cop_patch(page_patch);   // copying onto itself keeps the texts
    EXPECT_STREQ(page_patch[3].text, "page");
    std::free(items[3].text);
    std::free(page_patch[3].text);
    // The global table outlives this test, so the slot must not keep a pointer to freed memory.
    page_patch[3].text = nullptr;
}
