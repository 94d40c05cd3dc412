// Title and annotation drawing: coordinate modes, every shape, the title's
// place and the annotations that are not drawn.
#include "engine_fixture.h"
#include "plot_target.h"

#include "base/sysutil.h"
#include "draw/annot_geometry.h"
#include "draw/annot_prims.h"
#include "draw/extra_axes.h"
#include "draw/redraw.h"
#include "draw/titles.h"
#include "draw/windows.h"

#include <string>

namespace {

// Checks where titles and annotations land by drawing them on a PlotTarget and comparing its text
// log. A test first stores records through calls such as xplot_title or gra_draw_box, then a
// helper draws window 1 on a new target and returns the log. Drawing can change the stored
// records, since data coordinates of mode 2 are turned into plot fractions the first time, so the
// order of drawing and checking matters. The global ax_t also affects tests and is cleared before
// and after each one.
class TitleTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, so that the values assigned below it are the ones that
        // last.
        EngineTest::SetUp();
        HARDCOPY = 0;
        ax_t = 0;
    }
    void TearDown() override
    {
        ax_t = 0;
        EngineTest::TearDown();
    }
    // Plot area (100,100)-(500,500) showing 0..10 both ways.
    static std::string annotations()
    {
        // Each call uses its own target, so the log holds this drawing alone. One data unit is 40
        // pixels, and y = 0 lies at pixel 500.
        PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
        DrawAnnotations(&t.L);
        return t.log();
    }
    static std::string title(int top = 100)
    {
        PlotTarget t(100, top, 500, 500, 0, 10, 0, 10);
        DrawTitle(&t.L);
        return t.log();
    }
};

TEST_F(TitleTest, TitlePlaceAndTextsNotDrawn)
{
    xplot_title(1, "Spectrum");
    // The title is centred at (100 + 500) / 2 = 300 and sits 16 pixels above the plot for each
    // unit of size: 100 - 16 = 84, then 100 - 32 = 68.
    EXPECT_EQ(title(), "text (300,84) just=7 style=1 angle=0 wf=1 hf=1 color=3 \"Spectrum\"\n");
    GRAPH[1].title_size = 2;
    EXPECT_EQ(title(), "text (300,68) just=7 style=1 angle=0 wf=2 hf=2 color=3 \"Spectrum\"\n");
    // With the top at 10 the title would land at 10 - 32 = -22, so it is held at the upper edge,
    // 0.
    EXPECT_EQ(title(10), "text (300,0) just=7 style=1 angle=0 wf=2 hf=2 color=3 \"Spectrum\"\n");

    // The first text is the title that xplot_init_empty_window gives a window.
    for (const char *hidden : {"@Annotation window", "", "   "}) {
        Ard_strlcpy(GRAPH[1].title, hidden);
        EXPECT_EQ(title(), "") << '"' << hidden << '"';
    }
}

TEST_F(TitleTest, TitleAboveATopExtraAxis)
{
    xplot_title(1, "T");
    gra_draw_axis(1, 3, 1, 0, 0, 0, 1, 0, 0, "Axis title", 1, 2, 1, 0, 0, 0, 0, 1, -1, -1, -1, "",
                  "", 0, 0, nullptr);
    // The expected height is (3 x 2 + 3) x 8 = 72 pixels above the top, so 100 - 72 = 28 in place
    // of 84.
    ax_t = 1;
    // 3 x 2 + 3 axis character heights (8) above the top.
    EXPECT_EQ(title(), "text (300,28) just=7 style=1 angle=0 wf=1 hf=1 color=3 \"T\"\n");
}

TEST_F(TitleTest, EveryShapeInPlotFractions)
{
    // Plot fractions count y downwards from the top, so (0.25, 0.5) is (100 + 100, 100 + 200).
    gra_draw_text(1, 0.25, 0.5, 30, 0, 2, 1, "Peak", 0);   // size 0 drawn at 1
    gra_draw_box(1, 4, 2, 3, 0, 0, 0.1, 0.1, 0.2, 0.3, 0);
    gra_draw_line(1, 5, 1, 0, 0, 0, 0, 1, 1, 0, 0);
    gra_draw_symb(1, 0.5, 0.5, 6, 9, 4, 0);
    // An arrow is logged as three segments: the shaft, then two strokes from 10 pixels back and 5
    // pixels to either side of the tip.
    gra_draw_arr(1, 7, 1, 0, 0, 0, 0, 0, 0.25, 0, 0);
    gra_draw_text(1, 0.5, 0.5, 0, 1, 1, 0, "  ", 0);   // blank: nothing
    EXPECT_EQ(annotations(),
              "text (200,300) just=2 style=1 angle=30 wf=1 hf=1 color=2 \"Peak\"\n"
              "seg n=4 width=2 style=2 line=3 color=4 join=0 (140,140)-(140,220) "
              "(140,220)-(180,220) (180,220)-(180,140) (180,140)-(140,140)\n"
              "seg n=1 width=1 style=2 line=0 color=5 join=0 (100,500)-(500,100)\n"
              "dot (300,300) style=2 mark=9 color=6 size=4\n"
              "seg n=1 width=1 style=2 line=0 color=7 join=0 (100,100)-(200,100)\n"
              "seg n=1 width=1 style=2 line=0 color=7 join=0 (190,95)-(200,100)\n"
              "seg n=1 width=1 style=2 line=0 color=7 join=0 (190,105)-(200,100)\n");
}

TEST_F(TitleTest, DataCoordinatesFixedAtTheFirstDrawing)
{
    // The same box in mode 2 (fixed to the frame) and mode 1 (follows the data).
    gra_draw_box(1, 1, 1, 0, 0, 0, 2, 8, 4, 6, 2);
    gra_draw_box(1, 2, 1, 0, 0, 0, 2, 8, 4, 6, 1);
    gra_draw_symb(1, 5, 5, 3, 4, 3, 2);
    // Mode 2 is stored as the shape's kind plus 10, which marks coordinates still in data units: a
    // box is 1 and a symbol 3.
    EXPECT_EQ(GRAPH[1].annot[0].kind, 11);
    EXPECT_EQ(GRAPH[1].annot[2].kind, 13);
    // This first drawing rewrites the mode 2 records, so it has to run before the fields are read
    // below.
    const std::string first = annotations();
    EXPECT_EQ(first,
              "seg n=4 width=1 style=2 line=0 color=1 join=0 (180,180)-(180,260) "
              "(180,260)-(260,260) (260,260)-(260,180) (260,180)-(180,180)\n"
              "seg n=4 width=1 style=2 line=0 color=2 join=0 (180,180)-(180,260) "
              "(180,260)-(260,260) (260,260)-(260,180) (260,180)-(180,180)\n"
              "dot (300,300) style=2 mark=4 color=3 size=3\n");
    const Annotation &fixed = GRAPH[1].annot[0];
    EXPECT_EQ(fixed.kind, 1);
    // Data x = 2 of 0..10 is the fraction 0.2, and y = 8 is also 0.2 because fractions run from
    // the top.
    EXPECT_FLOAT_EQ(fixed.x1, 0.2f);
    EXPECT_FLOAT_EQ(fixed.y1, 0.2f);
    EXPECT_FLOAT_EQ(fixed.x2, 0.4f);
    EXPECT_FLOAT_EQ(fixed.y2, 0.4f);
    // Mode 1 is stored as the kind plus 20 and is not rewritten, so it is worked out from the data
    // at each drawing.
    EXPECT_EQ(GRAPH[1].annot[1].kind, 21);
    EXPECT_EQ(GRAPH[1].annot[2].kind, 3);
    EXPECT_FLOAT_EQ(GRAPH[1].annot[2].x1, 0.5f);

    // Zoomed to 0..5: the fixed box stays in the frame, the other follows.
    PlotTarget zoom(100, 100, 500, 500, 0, 5, 0, 5);
    DrawAnnotations(&zoom.L);
    const auto segs = zoom.calls("seg");
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_NE(segs[0].find("(180,180)-(180,260)"), std::string::npos);
    // At 80 pixels a unit, x = 2 is 260 and y = 8 is 500 - 640 = -140. The box is logged with its
    // full coordinates although it leaves the frame.
    EXPECT_NE(segs[1].find("(260,-140)-(260,20)"), std::string::npos);
}

TEST_F(TitleTest, AnnotationsThatAreNotDrawn)
{
    gra_draw_line(2, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0);   // made for window 2
    gra_text_legend(1, 0, 0, 1, 3, 0, "legend");
    EXPECT_EQ(annotations(), "");

    // The last annotation drawn alone: a legend text is skipped.
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    // drawlastannotation takes no target and draws on gra_win_info, so that pointer is redirected
    // here.
    gra_win_info = &t.L;
    drawlastannotation();
    EXPECT_EQ(t.log(), "");
    gra_draw_symb(1, 0.5, 0.25, 2, 3, 3, 0);
    // This line is stored after the symbol but for window 2, so the symbol is still the one drawn.
    gra_draw_line(2, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0);
    drawlastannotation();
    EXPECT_EQ(t.log(), "dot (300,200) style=2 mark=3 color=2 size=3\n");
    // The target is local to this test, so the global pointer must be put back before it goes out
    // of scope.
    gra_win_info = &local_win;
}

TEST_F(TitleTest, RelativePositions)
{
    xplot_ylog(1, AXIS_LOG);
    gra_draw_line(1, 1, 1, 0, 0, 0, 5, 10, 10, 1000, 1);
    gra_draw_text(1, 0.25, 0.75, 45, 2, 1, 0, "t", 0);
    PlotTarget t(100, 100, 500, 500, 0, 10, 1, 10000, false, true);
    float X1, Y1, X2, Y2;
    int x1, y1, x2, y2;
    // The third argument picks the annotation by its place in the list. Data coordinates come back
    // both as fractions and as pixels: 1000 is 3 of 4 decades, so y is 500 - 300 = 200 and the
    // fraction 0.25.
    gra_compute_relative_annotation(1, &t.L, 0, &X1, &Y1, &X2, &Y2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 300);
    EXPECT_EQ(y1, 400);   // log10(10) = 1 of 0..4
    EXPECT_EQ(x2, 500);
    EXPECT_EQ(y2, 200);
    EXPECT_FLOAT_EQ(X1, 0.5f);
    EXPECT_FLOAT_EQ(Y1, 0.75f);
    EXPECT_FLOAT_EQ(Y2, 0.25f);
    gra_compute_relative_annotation(1, &t.L, 1, &X1, &Y1, &X2, &Y2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 200);
    EXPECT_EQ(y1, 400);
    EXPECT_EQ(x2, 0);   // a text has no second point
    // For a text the second pair of floats holds the angle and the size, not a position.
    EXPECT_FLOAT_EQ(X2, 45.0f);
    EXPECT_FLOAT_EQ(Y2, 2.0f);
}

TEST_F(TitleTest, ExtraAxisAnnotationDrawsTheAxis)
{
    xplot_limit(1, 0, 10, 0, 10);
    gra_draw_axis(1, 3, 1, 0, 0, 0, 1, 0, 0, "Right", 0, 1, 1, 0, 0, 0, 0, 100, -1, -1, -1, "",
                  "", 0, 0, nullptr);
    PlotTarget t(100, 100, 500, 500, 0, 10, 0, 10);
    DrawAnnotations(&t.L);
    // Only the presence of lines and labels is checked, not where the axis puts them.
    EXPECT_FALSE(t.calls("seg").empty());
    EXPECT_FALSE(t.calls("text").empty());
}

}  // namespace
