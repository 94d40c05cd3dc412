// Window records: the start-up reset of all twelve records and the reset
// of one record for new data.
#include "window_fixture.h"

#include <cfloat>

using GraphReset = WindowTest;

TEST_F(GraphReset, EveryRecordAfterStartUpReset)
{
    // The loop covers the full table, because the later tests change single records and count on
    // each one starting from these values.
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        SCOPED_TRACE(w);
        const GraphWindow &g = GRAPH[w];
        for (const Annotation &a : g.annot) {
            EXPECT_EQ(a.kind, ARD_FREE);
            EXPECT_EQ(a.text, nullptr);
        }
        for (const ExtraAxisPatch &p : g.patch) {
            EXPECT_EQ(p.side, ARD_FREE);
            EXPECT_EQ(p.free.count, 0);
        }
        // Each low limit starts above its high limit, an inverted range that holds no value. A
        // running minimum and maximum therefore takes both ends from the first finite value it
        // meets.
        EXPECT_EQ(g.xmin, FLT_MAX);
        EXPECT_EQ(g.xmax, -FLT_MAX);
        EXPECT_EQ(g.ymin, FLT_MAX);
        EXPECT_EQ(g.ymax, -FLT_MAX);
        EXPECT_EQ(g.fit_frame, 1);
        EXPECT_EQ(g.frame, 1);
        EXPECT_EQ(g.legend_shown, 0);
        EXPECT_FLOAT_EQ(g.legend_y, -0.06f);
        // Legend sizes are fractions of the reference width in X_pos[0], so the expectation
        // divides by it too. At a width of 512 the line length is 60/512, about 0.117.
        EXPECT_FLOAT_EQ(g.legend_len, 60.0f / X_pos[0]);
        EXPECT_FLOAT_EQ(g.legend_spacing, 8.0f / X_pos[0]);
        for (const AxisSettings &a : g.axis) {
            EXPECT_EQ(a.type, AXIS_LINEAR);
            EXPECT_EQ(a.grid, 10);
            EXPECT_EQ(a.tick_origin, -1.0f);
            EXPECT_EQ(a.tick_step, -1.0f);
            EXPECT_EQ(a.label_step, -1);
            EXPECT_EQ(a.color, 3);
            EXPECT_EQ(a.line_factor, 1);
            EXPECT_STREQ(a.formula, "");
        }
    }
}

TEST_F(GraphReset, CurveStylesBySlot)
{
    // Colour and line style are the slot modulo 16, so slot 27 gives 11. Markers 0 and 1 appear
    // once, then 2 to 14 repeat with period 13: slot 15 is back at 2, and slot 511 gives 2 + (511
    // - 2) % 13 = 4.
    struct Case {
        int slot, color, line, mark;
    } cases[] = {
        {0, 0, 0, 0},   {1, 1, 1, 1},   {2, 2, 2, 2},   {14, 14, 14, 14}, {15, 15, 15, 2},
        {16, 0, 0, 3},  {27, 11, 11, 14}, {28, 12, 12, 2}, {511, 15, 15, 4},
    };
    // First, middle and last window, to show that the pattern does not depend on the window
    // number.
    for (int w : {0, 5, 11})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "window " << w << " slot " << c.slot);
            const GraphWindow &g = GRAPH[w];
            EXPECT_EQ(g.color[c.slot], c.color);
            EXPECT_EQ(g.line_style[c.slot], c.line);
            EXPECT_EQ(g.marker_type[c.slot], c.mark);
            EXPECT_EQ(g.marker_size[c.slot], 3);
            EXPECT_EQ(g.line_width[c.slot], 1);
            EXPECT_EQ(g.point_step[c.slot], 1);
            EXPECT_EQ(g.marker_on[c.slot], 0);
            EXPECT_EQ(g.line_off[c.slot], 0);
        }
}

TEST_F(GraphReset, BoundBoxEmptyAfterReset)
{
    put_curve(1, 0, 4);
    // The curve has moved the box off its empty state, so the checks below can only pass if the
    // reset rewrites it.
    EXPECT_EQ(Bound_box[0], 0.0f);
    xplot_init_winmcurve(1);
    EXPECT_EQ(Bound_box[0], FLT_MAX);
    EXPECT_EQ(Bound_box[1], FLT_MAX);
    EXPECT_EQ(Bound_box[2], -FLT_MAX);
    EXPECT_EQ(Bound_box[3], -FLT_MAX);
}

TEST_F(GraphReset, NewDataResetKeepsTickOriginAndOtherWindowsAnnotations)
{
    GraphWindow &g = GRAPH[3];
    // Each value set here differs from its start-up default, so a field that is kept can be told
    // from one that is reset.
    g.axis[AXIS_X].tick_origin = 2.5f;
    g.axis[AXIS_X].tick_step = 0.5f;
    g.axis[AXIS_Y].type = AXIS_LOG;
    g.color[15] = 4;
    g.title[0] = 'T';
    g.title[1] = 0;
    put_curve(3, 0, 5);

    // Slot 0 belongs to window 5, slot 1 to window 3 (a text), slot 2 is an
    // extra axis of window 3 using patch 4.
    g.annot[0] = Annotation{0, 5, 1, 128, 0, 0, 0, owned("kept"), 0.1f, 0.2f, 0, 1};
    g.annot[1] = Annotation{0, 3, 1, 128, 0, 0, 0, owned("gone"), 0.1f, 0.2f, 0, 1};
    g.annot[2] = Annotation{25, 3, 1, 0, 1, 0, 4, owned("axis"), 0, 0, 1, 1};
    // The patch gets a side, a count and heap arrays so that releasing axis 2 has something to
    // clear. Annotations name their patch by index, here 4.
    g.patch[4].side = 1;
    g.patch[4].free.count = 1;
    g.patch[4].free.pos = static_cast<float *>(std::calloc(1, sizeof(float)));
    g.patch[4].free.val = static_cast<float *>(std::calloc(1, sizeof(float)));
    g.patch[4].free.text = static_cast<char **>(std::calloc(1, sizeof(char *)));
    g.patch[4].free.text[0] = owned("label");

    xplot_init_winmcurve(3);

    // The origin survives although its start-up value is -1, while the step beside it goes back to
    // -1.
    EXPECT_EQ(g.axis[AXIS_X].tick_origin, 2.5f);
    EXPECT_EQ(g.axis[AXIS_X].tick_step, -1.0f);
    EXPECT_EQ(g.axis[AXIS_Y].type, AXIS_LINEAR);
    EXPECT_EQ(g.color[15], 15);
    EXPECT_STREQ(g.title, "T");
    EXPECT_EQ(g.curves[0].held, 5);   // data untouched
    EXPECT_EQ(g.exist[0], 1);
    // Kind 0 is a live annotation, not an empty slot; only ARD_FREE marks a slot as unused.
    EXPECT_EQ(g.annot[0].kind, 0);
    EXPECT_STREQ(g.annot[0].text, "kept");
    EXPECT_EQ(g.annot[1].kind, ARD_FREE);
    EXPECT_EQ(g.annot[1].text, nullptr);
    EXPECT_EQ(g.annot[2].kind, ARD_FREE);
    EXPECT_EQ(g.patch[4].side, ARD_FREE);
    EXPECT_EQ(g.patch[4].free.count, 0);
    EXPECT_EQ(g.patch[4].free.text, nullptr);
}

TEST_F(GraphReset, CurrentWindowMovesWithItsRecord)
{
    Ard_set_current_window(7);
    EXPECT_EQ(windownum, 7);
    EXPECT_EQ(GRWIN, &GRAPH[7]);
    // Valid numbers run from 0 to 11, so 12 is the first one past the end. A refused call must
    // leave both the number and the record pointer at window 7, or the two would disagree.
    Ard_set_current_window(12);   // refused
    Ard_set_current_window(-1);
    EXPECT_EQ(windownum, 7);
    EXPECT_EQ(GRWIN, &GRAPH[7]);
}
