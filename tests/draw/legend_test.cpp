// Legend rows: placement, samples, masks and legend texts.
#include "engine_fixture.h"
#include "plot_target.h"

#include "draw/annot_prims.h"
#include "draw/legend.h"

#include <string>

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
    // Rows at -0.044375, -0.02875 and -0.013125 of the height above the
    // top; samples 60/512 of the width long.
    for (int c = 0; c < 3; ++c)
        put_curve(1, c);
    xplot_marker(1, 1, 1, 5, 4);
    gra_text_legend(1, 0, 0, 0, 3, 0, "First");
    gra_text_legend(1, 1, 0, 2, 4, 1, "Second");
    gra_text_legend(1, 1, 0, 1, 5, 0, "again");
    EXPECT_EQ(drawn(),
              "seg n=1 width=1 style=2 line=0 color=0 join=0 (100,82)-(146,82)\n"
              "text (156,82) just=1 style=0 angle=0 wf=1 hf=1 color=3 \"First\"\n"
              "seg n=1 width=1 style=2 line=1 color=1 join=0 (100,88)-(146,88)\n"
              "dot (100,88) style=2 mark=5 color=1 size=4\n"
              "dot (123,88) style=2 mark=5 color=1 size=4\n"
              "dot (146,88) style=2 mark=5 color=1 size=4\n"
              "text (156,88) just=1 style=1 angle=0 wf=2 hf=2 color=4 \"Second\"\n"
              "text (166,88) just=1 style=0 angle=0 wf=1 hf=1 color=5 \"again\"\n"
              "seg n=1 width=1 style=2 line=2 color=2 join=0 (100,94)-(146,94)\n");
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
