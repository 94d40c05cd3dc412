// The annotation editor with scripted placements: browsing, counting,
// adding, replacing, deleting, the extra axis's limits and formula, and
// the error-marker cut of formula fields.
#include "../draw/window_fixture.h"

#include "analysis/axis_formula_eval.h"
#include "annotate/annot_edit.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/annot_prims.h"

#include <cstring>
#include <string>

namespace {

// The point every placement gives, or a refused grab.
bool g_refuse = false;
float g_x = 0.25f, g_y = 0.75f;

bool place_point(int, float *x, float *y)
{
    if (g_refuse)
        return false;
    *x = g_x;
    *y = g_y;
    return true;
}
bool place_text(int, int, double, int mode, float *x, float *y) { return place_point(mode, x, y); }
bool place_two(int mode, float *x1, float *y1, float *x2, float *y2)
{
    if (!place_point(mode, x1, y1))
        return false;
    *x2 = 0.5f;
    *y2 = 0.5f;
    return true;
}

class AnnotEditTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        annot_placement = AnnotPlacement{.text = place_text, .symb = place_point, .line = place_two,
                                         .box = place_two, .arr = place_two};
        shell_hooks.axis_formula_calc = Ard_axis_formula_calc;
        g_refuse = false;
        plotshownext = -1;
        plot_typeanno = plot_typecolor = plot_typeline = plot_typesymb = plot_axispos = 0;
        plot_relative = dolog = FREETEXT = 0;
        axisAformula[0] = 0;
    }
    void TearDown() override
    {
        annot_placement = AnnotPlacement{};
        shell_hooks = ShellHooks{};
        WindowTest::TearDown();
    }
    static Annotation &slot(int i) { return GRWIN->annot[i]; }
    // Adds an annotation of the type through the editor.
    AnnotView add(int type, int relative = 0)
    {
        plot_typeanno = type;
        plot_relative = relative;
        return Plot_annotapply(fields);
    }

    AnnotFields fields;
};

TEST_F(AnnotEditTest, EmptyWindowShowsDefaultsThenCountsAnAddedText)
{
    fields.thickness = fields.mark_size = fields.height = fields.rotation = "junk";
    fields.title_height = "junk";
    AnnotView v = Plot_annot_open(fields, 0);
    EXPECT_EQ(v.counter, "No annotation");
    EXPECT_EQ(fields.thickness, "1");
    EXPECT_EQ(fields.mark_size, "2");
    EXPECT_EQ(fields.height, "1.00");
    EXPECT_EQ(fields.rotation, "0.00");
    EXPECT_EQ(fields.title_height, "1.50");
    EXPECT_EQ(plot_typeanno, 0);

    fields.text = "Hello";
    v = add(0);
    EXPECT_EQ(v.counter, "No : 1  Total: 1");
    EXPECT_EQ(slot(0).kind, ANNOT_TEXT);
    EXPECT_STREQ(slot(0).text, "Hello");
    EXPECT_FLOAT_EQ(slot(0).x1, 0.25f);
}

TEST_F(AnnotEditTest, BrowsingWrapsAndSkipsLegendEntries)
{
    gra_text_legend(1, 0, 0, 1, 0, 0, "legend");   // slot 0
    for (int i = 1; i < 8; ++i)
        gra_draw_symb(1, i, i, 0, 1, 2, 0);
    for (int i = 1; i < 8; ++i)
        if (i != 3 && i != 7)
            slot(i).kind = ARD_FREE;
    EXPECT_EQ(Plot_getplotannonb(), 2);

    plotshownext = 7;
    AnnotView v = Plot_annotshownext(fields, 1);
    EXPECT_EQ(plotshownext, 3);
    EXPECT_EQ(v.counter, "No : 1  Total: 2");
    Plot_annotshownext(fields, 0);
    EXPECT_EQ(plotshownext, 7);
    // The legend entry in slot 0 is never shown.
    plotshownext = -1;
    Plot_annotshownext(fields, 1);
    EXPECT_EQ(plotshownext, 3);
    // Nor deleted: deleting 3 and 7 leaves it.
    Plot_annotclear(fields);
    v = Plot_annotclear(fields);
    EXPECT_EQ(v.counter, "No annotation");
    EXPECT_EQ(slot(0).kind, ANNOT_LEGEND);
}

TEST_F(AnnotEditTest, KindsFollowTheCoordinateMode)
{
    fields.thickness = "3";
    add(3, 1);   // box in real coordinates
    EXPECT_EQ(slot(0).kind, 21);
    EXPECT_EQ(slot(0).width, 3);
    add(1, 1);   // mark
    EXPECT_EQ(slot(1).kind, 23);

    // Browsing maps the kinds back to the dialog's type and mode.
    plotshownext = -1;
    plot_relative = 0;
    Plot_annotshownext(fields, 1);
    EXPECT_EQ(plot_typeanno, 3);
    EXPECT_EQ(plot_relative, 1);

    // A right axis with free labels is kind 25.
    Plot_axis_position(1);
    FREETEXT = 1;
    fields.free_labels = true;
    fields.free_list = "0.5 \"half\"";
    fields.mini = "0";
    fields.maxi = "1";
    add(5, 0);
    EXPECT_EQ(slot(2).kind, 25);
    EXPECT_EQ(GRWIN->patch[slot(2).size].free.count, 1);
}

TEST_F(AnnotEditTest, ExtraAxisLimitsComeFromTheWindowOrAreRequired)
{
    put_curve(1, 0);
    GRWIN->xmin = 2;
    GRWIN->xmax = 8;
    Plot_axis_position(2);   // top
    add(5);
    const ExtraAxisPatch &p = GRWIN->patch[slot(0).size];
    EXPECT_EQ(p.side, 1);
    EXPECT_FLOAT_EQ(p.low, 2);
    EXPECT_FLOAT_EQ(p.high, 8);

    Plot_axis_position(3);   // mouse defined
    testing::internal::CaptureStdout();
    AnnotView v = add(5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(v.message, "Fill min and max  editors");
    EXPECT_EQ(slot(1).kind, ARD_FREE);
}

TEST_F(AnnotEditTest, RefusedFormulaIsMarkedAndStoresNothing)
{
    Plot_axis_position(1);
    fields.mini = "1";
    fields.maxi = "10";
    fields.formula = "x+(";
    EXPECT_TRUE(Plot_annotlinear(fields, AXIS_FORMULA));
    add(5);
    EXPECT_EQ(fields.formula, "x+( Error");
    EXPECT_EQ(slot(0).kind, ARD_FREE);
    EXPECT_EQ(axisAformula[0], 0);

    // The marker is cut before the next check.
    fields.formula = "2*x Error";
    add(5);
    EXPECT_EQ(fields.formula, "2*x");
    EXPECT_STREQ(GRWIN->patch[slot(0).size].formula, "2*x");

    // An empty field takes back the formula last accepted, blanks removed.
    fields.formula.clear();
    Plot_annotlinear(fields, AXIS_FORMULA);
    EXPECT_EQ(fields.formula, "2*x");

    // A formula beyond its field is refused whole, never cut into a shorter
    // one that compiles; refused twice, it carries one marker.
    for (const std::string &too_long : {"x" + std::string(70, ' ') + "+(", "1+" + std::string(80, '1')}) {
        fields.formula = too_long;
        add(5);
        EXPECT_EQ(fields.formula, too_long + " Error");
        add(5);
        EXPECT_EQ(fields.formula, too_long + " Error");
        EXPECT_EQ(axisAformula[0], 0);
        EXPECT_EQ(slot(1).kind, ARD_FREE);
    }
}

TEST_F(AnnotEditTest, FailedOperationsKeepTheShownAnnotation)
{
    fields.text = "Kept";
    add(0);
    ASSERT_EQ(plotshownext, 0);

    // Add of an empty text.
    fields.text.clear();
    testing::internal::CaptureStdout();
    AnnotView v = add(0);
    EXPECT_EQ(v.message, "The text editor is empty!");
    // Replace with an empty text field keeps the old text.
    v = Plot_annotreplace(fields);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(v.message, "The text editor is empty!");
    EXPECT_STREQ(slot(0).text, "Kept");

    // A refused grab stores nothing, in Add and in Replace.
    fields.text = "New";
    g_refuse = true;
    add(0);
    Plot_annotreplace(fields);
    EXPECT_STREQ(slot(0).text, "Kept");
    EXPECT_EQ(slot(1).kind, ARD_FREE);

    // A successful Replace reuses the slot.
    g_refuse = false;
    g_x = 0.9f;
    Plot_annotreplace(fields);
    EXPECT_STREQ(slot(0).text, "New");
    EXPECT_FLOAT_EQ(slot(0).x1, 0.9f);
    EXPECT_EQ(Plot_getplotannonb(), 1);
}

TEST_F(AnnotEditTest, FullTablesAreReported)
{
    for (int i = 0; i < ARD_MAXANNOT; ++i)
        gra_draw_symb(1, 0, 0, 0, 1, 2, 0);
    plotshownext = 42;
    testing::internal::CaptureStdout();
    AnnotView v = add(1);
    EXPECT_EQ(v.message, "No free annotation slot");
    EXPECT_EQ(plotshownext, 42);

    // A 17th extra axis.
    reset_windows();
    Plot_axis_position(1);
    fields.mini = "0";
    fields.maxi = "1";
    for (int i = 0; i < ARD_MAXPATCH; ++i)
        add(5);
    v = add(5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(v.message, "At most 16 extra axes per window");
    EXPECT_EQ(slot(ARD_MAXPATCH).kind, ARD_FREE);
}

TEST_F(AnnotEditTest, KeepXTakesTheShownFirstPoint)
{
    gra_draw_line(1, 0, 1, 0, 0, 0, 3.5, 4.5, 6, 7, 1);
    plotshownext = 0;
    fields.keep_x = true;
    add(1, 0);
    EXPECT_FLOAT_EQ(slot(1).x1, 3.5f);
    EXPECT_FLOAT_EQ(slot(1).y1, g_y);
}

TEST_F(AnnotEditTest, BrowsingATextOfHeightZeroStoresOne)
{
    gra_draw_text(1, 0, 0, 30, 0, 2, 1, "t", 0);
    Plot_annotshownext(fields, 1);
    EXPECT_EQ(fields.height, "1.00");
    EXPECT_EQ(fields.rotation, "30");
    EXPECT_TRUE(fields.bold);
    EXPECT_FLOAT_EQ(slot(0).y2, 1.0f);
}

TEST(ClearError, CutsATrailingErrorWord)
{
    struct Case {
        const char *in, *out;
        int cut;
    } cases[] = {
        {"error", "error", 0}, {"x+terror", "x+t", 1}, {"sin(x ERROR", "sin(x ", 1},
        {"x+1", "x+1", 0},     {"", "", 0},
    };
    for (const Case &c : cases) {
        char text[32];
        std::strcpy(text, c.in);
        EXPECT_EQ(Plot_clearerror(text), c.cut) << c.in;
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

}  // namespace

namespace {

TEST_F(AnnotEditTest, FreeLabelsArePrefilledAndShownWithTheFormat)
{
    put_curve(1, 0);
    GRWIN->xmin = 0;
    GRWIN->xmax = 10;
    GRWIN->ymin = 0;
    GRWIN->ymax = 1;
    Plot_axis_position(1);   // right: the Y limits
    fields.no_label = true;
    EXPECT_EQ(Free_labels_text(fields, true), "");
    EXPECT_FALSE(fields.no_label);
    EXPECT_EQ(FREETEXT, 1);
    ASSERT_FALSE(fields.free_list.empty());
    // The labels of an axis from 0 to 1 (Y), not 0 to 10 (X).
    EXPECT_NE(fields.free_list.find(" \t \"0.5\"\n"), std::string::npos) << fields.free_list;
    EXPECT_NE(fields.free_list.find(" \t \"1\"\n"), std::string::npos) << fields.free_list;
    EXPECT_EQ(fields.free_list.find("\"2\""), std::string::npos) << fields.free_list;
    fields.free_list = "kept";
    Free_labels_text(fields, true);
    EXPECT_EQ(fields.free_list, "kept");

    // A label without text shows its value in the axis's format.
    reset_windows();
    gra_draw_axis(1, 0, 1, 0, 0, 0, 0, 0, 0, "", 0, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "%.2f", "", 1,
                  1, "0.5 0.5");
    Plot_annotshownext(fields, 1);
    EXPECT_TRUE(fields.free_labels);
    EXPECT_EQ(fields.free_list, "0.5 \t 0.50\n");
}

}  // namespace
