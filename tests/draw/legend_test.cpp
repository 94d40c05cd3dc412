// Legend rows: placement, samples, masks and legend texts.
#include "engine_fixture.h"
#include "plot_target.h"

#include "draw/annot_prims.h"
#include "draw/legend.h"

#include <string>
#include <vector>

namespace {

class LegendTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The reset placement with a reference width of 512.
        GraphWindow &g = GRAPH[1];
        g.legend_x = 0.0f;
        g.legend_y = -0.06f;
        g.legend_len = 60.0f / 512;
        g.legend_spacing = 8.0f / 512;
    }
    // The legend of window 1 on the plot area (100,100)-(500,500).
    static std::string drawn()
    {
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawLegend(&t.L);
        return t.log();
    }
};

TEST_F(LegendTest, RowsAtTheResetPlacement)
{
    // First row at -0.044375 of the height above the top; the step of
    // 8/512 of the height is smaller than the texts, so each next row
    // stands where the texts of the two rows meet (half of each text's
    // height: the device's character height times the text size); samples
    // 60/512 of the width long.
    for (int c = 0; c < 3; ++c)
        put_curve(1, c);
    xplot_marker(1, 1, 1, 5, 4);
    gra_text_legend(1, 0, 0, 0, 3, 0, "First");
    gra_text_legend(1, 1, 0, 2, 4, 1, "Second");
    gra_text_legend(1, 1, 0, 1, 5, 0, "again");
    EXPECT_EQ(drawn(),
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (100,82)-(146,82)\n"
              "text (156,82) just=1 style=0 angle=0 wf=1 hf=1 color=3 \"First\"\n"
              "seg n=1 width=1 style=2 line=1 color=1 join=0 (100,102)-(146,102)\n"
              "dot (100,102) style=2 mark=5 color=1 size=4\n"
              "dot (123,102) style=2 mark=5 color=1 size=4\n"
              "dot (146,102) style=2 mark=5 color=1 size=4\n"
              "text (156,102) just=1 style=1 angle=0 wf=2 hf=2 color=4 \"Second\"\n"
              "text (166,102) just=1 style=0 angle=0 wf=1 hf=1 color=5 \"again\"\n"
              "seg n=1 width=1 style=2 line=2 color=2 join=0 (100,118)-(146,118)\n");
}

TEST_F(LegendTest, MaskedCurveLeavesNoGap)
{
    for (int c = 0; c < 3; ++c)
        put_curve(1, c);
    gra_text_legend(1, 1, 0, 1, 3, 0, "shown");
    gra_text_legend(1, 1, 0, 1, 3, 0, nullptr);
    GRAPH[1].annot[1].style = 1;   // masks curve 1 though another entry does not
    EXPECT_EQ(NotMaskLegend(1), 0);
    EXPECT_EQ(NotMaskLegend(0), 1);
    EXPECT_EQ(drawn(),
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (100,82)-(146,82)\n"
              "seg n=1 width=1 style=2 line=2 color=2 join=0 (100,88)-(146,88)\n");
}

TEST_F(LegendTest, SampleFollowsLineAndMarkFlags)
{
    put_curve(1, 0);
    put_curve(1, 1);
    xplot_line(1, 0, 0, 0, 0);
    xplot_marker(1, 0, 1, 1, 3);   // the solid dot stays a mark here
    xplot_line(1, 1, 0, 0, 0);
    gra_text_legend(1, 1, 0, 1, 3, 0, "text only");
    EXPECT_EQ(drawn(),
              "dot (100,82) style=2 mark=1 color=0 size=3\n"
              "dot (123,82) style=2 mark=1 color=0 size=3\n"
              "dot (146,82) style=2 mark=1 color=0 size=3\n"
              "text (156,88) just=1 style=0 angle=0 wf=1 hf=1 color=3 \"text only\"\n");
}

TEST_F(LegendTest, RowsMoveApartUntilTheirTextsMeet)
{
    // Plot area 400 high; axis characters 8 high on this device. Three
    // curves, each with a text of `lines` lines (0: none; 3: one line with
    // a raised group) and size `size`. Rows move apart until the texts of
    // two rows meet: half of each plain text's height on either side of
    // its row, a marked-up text one and a half heights above (the screen
    // lays it out from half its height higher) and half below.
    struct Case {
        const char *what;
        float origin, spacing;
        int lines[3];
        float size;
        int rows[3];   // y of each row's sample
    };
    const Case cases[] = {
        {"step larger than the texts", 0.0f, 0.125f, {1, 1, 1}, 1, {150, 200, 250}},
        {"step smaller than the texts", 0.0f, 8.0f / 512, {1, 1, 1}, 1, {106, 114, 122}},
        {"a taller text pushes both its neighbours", 0.0f, 8.0f / 512, {1, 2, 1}, 1, {106, 118, 130}},
        {"marked-up texts", 0.0f, 8.0f / 512, {3, 3, 3}, 1, {106, 122, 138}},
        {"text size", 0.0f, 8.0f / 512, {1, 1, 1}, 2, {106, 122, 138}},
        {"rows without text keep the step", 0.0f, 8.0f / 512, {0, 0, 0}, 1, {106, 112, 118}},
        {"rows going up", 0.5f, -8.0f / 512, {1, 1, 1}, 1, {293, 285, 277}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        clear_data(1);
        clear_append(1);
        GRAPH[1].legend_y = k.origin;
        GRAPH[1].legend_spacing = k.spacing;
        for (int c = 0; c < 3; ++c) {
            put_curve(1, c);
            if (k.lines[c])
                gra_text_legend(1, c, 0, k.size, 3, 0,
                                k.lines[c] == 2 ? "two\\nlines" : k.lines[c] == 3 ? "x^{2}" : "one line");
        }
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawLegend(&t.L);
        const std::vector<std::string> segs = t.calls("seg");
        ASSERT_EQ(segs.size(), 3u);
        for (int r = 0; r < 3; ++r)
            EXPECT_NE(segs[r].find("(100," + std::to_string(k.rows[r]) + ")-"), std::string::npos)
                << segs[r] << ", row " << r << " expected at " << k.rows[r];
    }
}

TEST_F(LegendTest, NothingWithoutCurves)
{
    GRAPH[1].legend_shown = 1;
    gra_text_legend(1, 0, 0, 1, 3, 0, "orphan");
    EXPECT_EQ(drawn(), "");
    put_curve(1, 0);
    clear_data(1);
    EXPECT_EQ(drawn(), "");
}

TEST_F(LegendTest, MovedLegend)
{
    put_curve(1, 0);
    put_curve(1, 4);
    GRAPH[1].legend_x = 0.5f;
    GRAPH[1].legend_y = 0.25f;
    GRAPH[1].legend_len = 0.25f;
    GRAPH[1].legend_spacing = 0.125f;
    EXPECT_EQ(drawn(),
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (300,250)-(400,250)\n"
              "seg n=1 width=1 style=2 line=4 color=4 join=0 (300,300)-(400,300)\n");
}

}  // namespace
