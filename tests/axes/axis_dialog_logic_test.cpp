// The axis dialog's fill and Apply without widgets: typed texts against
// what the window record stores and what the fields show afterwards.
#include <gtest/gtest.h>

#include "axes/axis_dialog.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/view3d.h"

#include <cstring>
#include <string>

namespace {

// Checks how texts typed in the axis dialog travel into the window record and back. Each test
// fills an AxisDialogFields from window 1, edits some texts, applies them, then compares the
// record, reached through GRWIN, with the fields, which the apply call may rewrite. AXIS_TYPE,
// FREEXTEXT and VIEW3D[1].on are globals that steer both directions, so the fixture resets them
// around each test. Window 1 starts with a three-point curve, because applying to a window without
// data returns Empty.
class AxisDialogLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        shell_hooks.show_message = [](const char *) { return true; };
        clear_all_all(1);
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
        Ard_set_current_window(1);
        const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        // These limits equal the extent of the data, so a fill for the y axis must show "0" and
        // "4".
        xplot_limit(1, 0, 2, 0, 4);
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = 0;
        VIEW3D[1].on = 0;
    }
    void TearDown() override
    {
        clear_all_all(1);
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
        // The tests write type, formula, colour and free labels straight into the axis records, so
        // these are cleared as well as the data.
        for (AxisSettings &a : GRAPH[1].axis)
            clearaxis(&a);
        VIEW3D[1].on = 0;
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = 0;
        // Put back last, so the clearing calls above still run with the replaced message hook.
        shell_hooks = saved_;
    }
    // The fields as the dialog shows them after a fill.
    static AxisDialogFields filled()
    {
        AxisDialogFields f;
        Plot_axesettinginit(f);
        return f;
    }
    ShellHooks saved_;
};

TEST_F(AxisDialogLogic, TypedNumbersAreBoundedAsStored)
{
    // Out-of-range numbers fall back to a default instead of the nearest bound: thickness 31 gives
    // 1, not 30, and rotation 400 gives 0, while -360 is kept.
    struct Case {
        const char *thickness, *rotation;
        int stored_thickness;
        float stored_rotation;
    } cases[] = {
        {"0", "400", 1, 0},       {"31", "-360", 1, -360}, {"", "", 1, 0},
        {"30", "12.5", 30, 12.5}, {"abc", "361", 1, 0},
    };
    for (const Case &c : cases) {
        // The fields are new in each pass but the record carries over: "abc" comes after a stored
        // 30 and must still give 1, so junk resets the value instead of keeping the old one.
        AxisDialogFields f = filled();
        f.thickness = c.thickness;
        f.rotation = c.rotation;
        ASSERT_EQ(Plot_axesapplyread(f), AxisRead::Read) << c.thickness;
        EXPECT_EQ(GRWIN->axis[AXIS_X].line_factor, c.stored_thickness) << c.thickness;
        EXPECT_EQ(GRWIN->axis[AXIS_X].label_angle, c.stored_rotation) << c.rotation;
    }
}

TEST_F(AxisDialogLogic, FormatsAndTitlesNeverPassTheirFields)
{
    AxisDialogFields f = filled();
    // This is a valid conversion followed by 60 plain characters, 65 in all, so its length alone
    // gets it refused; it is stored empty, not cut.
    const std::string long_format = "%5.2f" + std::string(60, 'x');
    struct Case {
        std::string typed, stored;
    } formats[] = {{"%5.2f", "%5.2f"}, {"abc", ""}, {"%s", ""}, {long_format, ""}, {"x=%g", "x=%g"}};
    for (const Case &c : formats) {
        f.format = c.typed;
        Plot_axesapplyread(f);
        EXPECT_STREQ(GRWIN->axis[AXIS_X].format, c.stored.c_str()) << c.typed;
        EXPECT_EQ(f.format, c.stored) << "the editor shows what is stored";
    }

    struct Title {
        std::string typed, stored;
    } titles[] = {{"", " "}, {"a\nb", "a\\nb"}, {"Time (s)", "Time (s)"}};
    for (const Title &t : titles) {
        f.title = t.typed;
        Plot_axesapplyread(f);
        EXPECT_STREQ(GRWIN->xunits, t.stored.c_str());
    }
    // Line ends doubled by the escaping still fit the title field.
    f.title = std::string(100000, '\n');
    Plot_axesapplyread(f);
    // Each line end becomes two characters, a backslash and an n, so an odd length would mean that
    // the cut left a lone backslash.
    const size_t n = std::strlen(GRWIN->xunits);
    EXPECT_LT(n, sizeof GRWIN->xunits);
    EXPECT_EQ(n % 2, 0u) << "never cut inside an escape";
    EXPECT_EQ(std::string(GRWIN->xunits, 2), "\\n");
}

TEST_F(AxisDialogLogic, RefusedFormulaIsMarkedAndRetriedWithoutTheMarker)
{
    GRWIN->axis[AXIS_X].type = AXIS_FORMULA;
    std::strcpy(GRWIN->axis[AXIS_X].formula, "x");
    AxisDialogFields f = filled();
    EXPECT_TRUE(f.formula_panel);
    EXPECT_EQ(f.formula, "x");
    f.formula = "sin(x";
    // This stays in the fields through the refusals below and reaches the record only with the
    // first accepted formula.
    f.thickness = "7";
    std::string accepted = "unchanged";
    EXPECT_EQ(Plot_axesapplyread(f, &accepted), AxisRead::FormulaError);
    EXPECT_EQ(f.formula, "sin(x Error");
    EXPECT_STREQ(GRWIN->axis[AXIS_X].formula, "");
    // A refusal empties the stored formula but leaves the axis a formula axis, so the user can
    // correct the text.
    EXPECT_EQ(GRWIN->axis[AXIS_X].type, AXIS_FORMULA);
    EXPECT_NE(GRWIN->axis[AXIS_X].line_factor, 7) << "the rest of the axis is not read";
    EXPECT_EQ(accepted, "unchanged");

    // The marked text is retried without its marker, and marked once again.
    EXPECT_EQ(Plot_axesapplyread(f), AxisRead::FormulaError);
    EXPECT_EQ(f.formula, "sin(x Error");
    f.formula = "sin(x) Error";
    f.domain_min = "";
    f.domain_max = "10";
    EXPECT_EQ(Plot_axesapplyread(f, &accepted), AxisRead::Read);
    EXPECT_EQ(f.formula, "sin(x)");
    EXPECT_STREQ(GRWIN->axis[AXIS_X].formula, "sin(x)");
    EXPECT_EQ(accepted, "sin(x)");
    EXPECT_EQ(GRWIN->axis[AXIS_X].line_factor, 7);
    // An empty domain bound is stored as ARD_MISSING, and is shown as an empty text again below.
    EXPECT_EQ(GRWIN->DOMAINX1, ARD_MISSING);
    EXPECT_EQ(GRWIN->DOMAINX2, 10.0f);
    // Starts as "old" so that an empty result proves the call wrote to it.
    std::string lo = "old", hi;
    EXPECT_TRUE(Ard_axis_domain_fields(lo, hi));
    EXPECT_EQ(lo, "");
    EXPECT_EQ(hi, "10");

    // A formula longer than the field is refused whole, not cut.
    f.formula = "x+" + std::string(80, '1');
    EXPECT_EQ(Plot_axesapplyread(f), AxisRead::FormulaError);
    EXPECT_STREQ(GRWIN->axis[AXIS_X].formula, "");
}

TEST_F(AxisDialogLogic, FillShowsTheRecord)
{
    AxisSettings &y = GRWIN->axis[AXIS_Y];
    y.type = AXIS_LOG;
    y.grid = 11;
    y.color = 7;
    y.no_label = 1;
    // A fill is not read-only: it replaces this 0 with 1.0 in the record itself, as checked below.
    GRWIN->axis_title_size[AXIS_Y] = 0;
    GRWIN->fit_frame = 0;
    AXIS_TYPE = AXIS_Y;
    AxisDialogFields f = filled();
    EXPECT_EQ(f.label_caption, kMinorTickCaption);
    EXPECT_EQ(f.grid_item, 1);
    EXPECT_EQ(f.colour_item, -1) << "no item for a colour the menu lacks";
    EXPECT_EQ(y.color, 7) << "the colour stays as stored";
    EXPECT_TRUE(f.no_label);
    // The toggle is the inverse of fit_frame, which was set to 0 above.
    EXPECT_TRUE(f.scale_to_frame);
    EXPECT_EQ(f.title_height, "1.00");
    EXPECT_EQ(GRWIN->axis_title_size[AXIS_Y], 1.0f);
    EXPECT_EQ(f.mini, "0");
    EXPECT_EQ(f.maxi, "4");

    // A typed factor of 0 is stored as typed and replaced at the next fill.
    f.title_height = "0";
    Plot_axesapplyread(f);
    EXPECT_EQ(GRWIN->axis_title_size[AXIS_Y], 0.0f);
    EXPECT_EQ(filled().title_height, "1.00");

    // Only 1 and 11 map to item 1, and 2 and 12 to item 2; the other values here, the unknown 99
    // included, give 0.
    for (int grid : {0, 10, 1, 11, 2, 12, 99})
        EXPECT_EQ(Set_tickflag(grid), grid == 1 || grid == 11 ? 1 : grid == 2 || grid == 12 ? 2 : 0) << grid;
}

TEST_F(AxisDialogLogic, FreeLabelsReplaceTheAxisLabelsOnlyWhileTheToggleIsOn)
{
    AxisDialogFields f = filled();
    f.free_list = "0.5 \"low\"\n1.5 \"high\"\n";
    Plot_axesapplyread(f);
    // With the toggle off the typed list is ignored, yet it stays in the fields for the next
    // apply.
    EXPECT_EQ(GRWIN->axis[AXIS_X].free.count, 0);
    FREEXTEXT = 1;
    EXPECT_EQ(Plot_axesapplyread(f), AxisRead::Read);
    ASSERT_EQ(GRWIN->axis[AXIS_X].free.count, 2);
    // The list comes back in one fixed layout, with blank, tab, blank between number and text,
    // whatever spacing was typed.
    EXPECT_EQ(filled().free_list, "0.5 \t \"low\"\n1.5 \t \"high\"\n");
    f.free_list = "";
    Plot_axesapplyread(f);
    EXPECT_EQ(GRWIN->axis[AXIS_X].free.count, 0);
    EXPECT_EQ(filled().free_list, "");
}

TEST_F(AxisDialogLogic, EmptyWindowAndThreeDView)
{
    // Filled while the curve is still there, so the thickness typed next is refused only because
    // the data are gone.
    AxisDialogFields f = filled();
    f.thickness = "9";
    clear_data(1);
    EXPECT_EQ(Plot_axesapplyread(f), AxisRead::Empty);
    EXPECT_NE(GRWIN->axis[AXIS_X].line_factor, 9);

    // A formula axis would show its panel, so the hidden panel further down is due to the 3D view
    // alone.
    GRWIN->axis[AXIS_X].type = AXIS_FORMULA;
    Plot_axesettingmap(f);
    EXPECT_TRUE(f.scale_menu);
    EXPECT_TRUE(f.formula_panel);
    EXPECT_TRUE(f.grid_sensitive);
    EXPECT_FALSE(f.z_item_sensitive);
    VIEW3D[1].on = 1;
    Plot_axesettingmap(f);
    EXPECT_FALSE(f.scale_menu);
    EXPECT_FALSE(f.scale_to_frame_shown);
    EXPECT_FALSE(f.formula_panel);
    EXPECT_FALSE(f.grid_sensitive);
    EXPECT_TRUE(f.z_item_sensitive);

    AXIS_TYPE = AXIS_Z;
    // Z may stay selected while the 3D view is on; once it is off, the dialog has to leave Z.
    EXPECT_FALSE(Ard_axis_dialog_leaves_z());
    VIEW3D[1].on = 0;
    EXPECT_TRUE(Ard_axis_dialog_leaves_z());
    std::string lo, hi;
    EXPECT_FALSE(Ard_axis_domain_fields(lo, hi));
    EXPECT_STREQ(Ard_axis_dialog_title(AXIS_Z), "Ardeno_Z_axis");
}

}  // namespace
