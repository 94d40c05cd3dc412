// The headless logic of the axis dialog (scale switches, free labels) and
// of the circular-diagram dialog (list texts, "Draw diagram", "Default").
#include <gtest/gtest.h>

#include "axes/axis_scale.h"
#include "axes/circular_settings.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/default_limits.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "support/recording_device.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test starts with window 1 current, linear x and y axes and an empty message list. Most
// tests write to the window record through GRWIN, so they rely on that selection having been made
// here.
class AxesLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are copied before one is replaced, so TearDown can put the whole set back.
        saved_ = shell_hooks;
        // The lambda captures nothing, so the texts go into the static list behind messages(),
        // where a test can count and compare them.
        shell_hooks.show_message = [](const char *text) {
            messages().push_back(text);
            return true;
        };
        // The list is static and outlives a fixture object, so texts left by an earlier test would
        // upset the size checks.
        messages().clear();
        clear_all_all(1);
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
        Ard_set_current_window(1);
    }
    void TearDown() override
    {
        clear_all_all(1);
        for (AxisSettings &a : GRAPH[1].axis)
            clearaxis(&a);
        shell_hooks = saved_;
        // Some tests point this global at a LocalWindow on their own stack, which no longer exists
        // once the test body has returned. Later code must find the lasting window again.
        gra_win_info = &local_win;
    }
    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> m;
        return m;
    }
    ShellHooks saved_;
};

// A packed limit holds minutes in its first two decimals: 1.5 is 1 h 30 min and becomes 1.3, and
// 2.25 is 2 h 15 min and becomes 2.15. Both the window record and the text fields take the packed
// form.
TEST_F(AxesLogic, TimeScaleStoresPackedLimitsAndLinearRestoresThem)
{
    AxisScaleTexts t;
    t.mini = "1.5";
    t.maxi = "2.25";
    EXPECT_EQ(Plot_TIMEX(AXIS_X, t), AxisWindowAction::Redraw);
    EXPECT_FLOAT_EQ(GRWIN->xmin, 1.3f);
    EXPECT_FLOAT_EQ(GRWIN->xmax, 2.15f);
    EXPECT_EQ(t.mini, "1.3");
    EXPECT_EQ(t.maxi, "2.15");
    EXPECT_EQ(GRWIN->axis[AXIS_X].type, AXIS_TIME);
    // Repeating the switch must change nothing; packing 1.3 again would give 1.18.
    EXPECT_EQ(Plot_TIMEX(AXIS_X, t), AxisWindowAction::Left) << "already a time scale";
    EXPECT_EQ(Plot_DEGX(AXIS_X, t), AxisWindowAction::Redraw);
    EXPECT_FLOAT_EQ(GRWIN->xmin, 1.3f) << "time to degrees keeps the packed limits";
    // Unpacking divides the minutes by 60: 1.3 gives 1 + 30/60 = 1.5, and 2.15 gives 2 + 15/60 =
    // 2.25.
    EXPECT_EQ(Plot_linearX(AXIS_X, t), AxisWindowAction::Redraw);
    EXPECT_FLOAT_EQ(GRWIN->xmin, 1.5f);
    EXPECT_FLOAT_EQ(GRWIN->xmax, 2.25f);
    EXPECT_EQ(t.mini, "1.5");
    EXPECT_EQ(t.maxi, "2.25");
    EXPECT_EQ(GRWIN->axis[AXIS_X].type, AXIS_LINEAR);
    EXPECT_EQ(Plot_linearX(AXIS_Z, t), AxisWindowAction::Left);
}

TEST_F(AxesLogic, LogarithmicScaleCorrectsTheRecordOnly)
{
    AxisScaleTexts t;
    t.mini = "-5";
    t.maxi = "-1";
    // Neither limit can be shown on a logarithmic axis, so the record gets 0.1 and 0.2 while the
    // fields keep what was typed.
    EXPECT_EQ(Plot_logarX(AXIS_Y, t), AxisWindowAction::Redraw);
    EXPECT_FLOAT_EQ(GRWIN->ymin, 0.1f);
    EXPECT_FLOAT_EQ(GRWIN->ymax, 0.2f);
    EXPECT_EQ(t.mini, "-5");
    EXPECT_EQ(t.maxi, "-1");
    EXPECT_EQ(t.label_caption, kMinorTickCaption);
    t.maxi = "100";
    // Unlike the time switch, a second call on an axis that is already logarithmic reads the
    // fields again, and a positive maximum is taken as it stands.
    Plot_logarX(AXIS_Y, t);
    EXPECT_FLOAT_EQ(GRWIN->ymax, 100);
}

TEST_F(AxesLogic, UserFormulaRemembersTheFormula)
{
    // The remembered formula is a global buffer, so it is emptied to make sure that the text found
    // later was stored by this test.
    axisXformula[0] = 0;
    AxisScaleTexts t;
    t.formula = "  x * 2 ";
    GRWIN->DOMAINX1 = 3;
    // A missing domain limit leaves its field alone, which is why "typed" survives while the lower
    // field becomes "3".
    GRWIN->DOMAINX2 = ARD_MISSING;
    t.domain_max = "typed";
    EXPECT_EQ(Plot_USERX(AXIS_X, t), AxisWindowAction::Left);
    EXPECT_EQ(t.formula, "x*2");
    EXPECT_STREQ(axisXformula, "x*2");
    EXPECT_TRUE(t.formula_panel);
    EXPECT_TRUE(t.show_formula_history);
    EXPECT_EQ(t.domain_min, "3");
    EXPECT_EQ(t.domain_max, "typed");
    EXPECT_EQ(GRWIN->axis[AXIS_X].type, AXIS_FORMULA);
    // Neither text replaces the remembered formula; the field falls back to "x*2" both times.
    for (const char *typed : {"log(x)+1", ""}) {
        t.formula = typed;
        Plot_USERX(AXIS_X, t);
        EXPECT_EQ(t.formula, "x*2") << typed;
    }
}

TEST_F(AxesLogic, ImmediateSwitches)
{
    EXPECT_EQ(Plot_gridstyX(AXIS_Y, 0), AxisWindowAction::Clear);
    EXPECT_EQ(GRWIN->axis[AXIS_Y].grid, 10);
    Plot_gridstyX(AXIS_Y, 1);
    EXPECT_EQ(GRWIN->axis[AXIS_Y].grid, 11);
    EXPECT_EQ(Plot_coloraxis(AXIS_X, 4), AxisWindowAction::Left);
    // The colour argument counts from 1 and the stored index from 0, so 4 is kept as 3.
    EXPECT_EQ(GRWIN->axis[AXIS_X].color, 3);
    EXPECT_EQ(Plot_noaxisx(AXIS_X, 1), AxisWindowAction::Clear);
    EXPECT_EQ(GRWIN->axis[AXIS_X].hidden, 1);
    GRWIN->fit_frame = 1;
    EXPECT_EQ(Plot_unpad(1), AxisWindowAction::Redraw);
    EXPECT_EQ(GRWIN->fit_frame, 0);
    EXPECT_EQ(Plot_unpad(1), AxisWindowAction::Left);
}

TEST_F(AxesLogic, FreeLabelLists)
{
    Add_FreeLabel(AXIS_X, "0.5 \"low\"\n1.5 \"high\"\n");
    // A reference to the live record, so the checks below see the effect of each later call.
    const AxisSettings &a = GRWIN->axis[AXIS_X];
    ASSERT_EQ(a.free.count, 2);
    EXPECT_STREQ(a.free.text[0], "low");
    EXPECT_STREQ(a.free.text[1], "high");
    Add_FreeLabel(AXIS_X, "");
    EXPECT_EQ(a.free.count, 0);
    // Without a quoted text the line still gives one label, and its value is the last number, 2.5.
    Add_FreeLabel(AXIS_X, "1 2.5");
    ASSERT_EQ(a.free.count, 1);
    EXPECT_EQ(a.free.val[0], 2.5f);

    AxisTickTexts fields;
    fields.maxi = "10";
    // The minimum is still empty here, so the call returns no text and reports through the message
    // hook.
    EXPECT_EQ(AX_get_labels_text(AXIS_X, fields), "");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Fill min and max  editors");

    // With the limits and a drawing target, one line per labelled tick.
    xplot_limit(1, 0, 10, 0, 1);
    GRWIN->fit_frame = 0;
    ardeno_test::RecordingDevice dev(512, 512, false);
    LocalWindow L;
    L.dev = dev.info;
    Ard_init_window(&L, 0, 0, 10, 1, 1);
    ASSERT_EQ(TransformCompute(&L, 0), 1);
    // The labels are worked out through the current window, so its transform must be computed
    // before it is made current.
    gra_win_info = &L;
    fields.mini = "0";
    fields.tick_step = "5";
    fields.format = "%g";
    std::string list;
    EXPECT_TRUE(Free_Xlabels_text(AXIS_X, 1, list, fields));
    EXPECT_EQ(FREEXTEXT, 1);
    // Positions in data units, within a pixel of the labels.
    EXPECT_NE(list.find("\t \"5\"\n"), std::string::npos) << list;
    EXPECT_NE(list.find("10 \t \"10\"\n"), std::string::npos) << list;
    // The list opens with the line for tick 5, at a position slightly above 5, so no line for tick
    // 0 comes before it.
    EXPECT_EQ(list.substr(0, 2), "5.") << list;
    list = "edited";
    Free_Xlabels_text(AXIS_X, 1, list, fields);
    EXPECT_EQ(list, "edited") << "an edited list is kept";
    EXPECT_FALSE(Free_Xlabels_text(AXIS_X, 0, list, fields));
    EXPECT_EQ(FREEXTEXT, 0);
}

TEST_F(AxesLogic, DefaultButton)
{
    // The bounding box is global and the fixture does not restore it, so this test keeps its own
    // copy.
    const float box[4] = {Bound_box[0], Bound_box[1], Bound_box[2], Bound_box[3]};
    xmiDef[1] = xmaDef[1] = 0;   // never computed: the bounding box is taken
    Bound_box[0] = 1.5f;
    Bound_box[2] = 2.25f;
    SETTING_PREF.x_user_ticks = 2;
    SETTING_PREF.x_format_flag = 0;
    SETTING_PREF.x_title_size = 1.5f;
    GRWIN->axis[AXIS_X].type = AXIS_TIME;
    AxisDefaultTexts t;
    EXPECT_EQ(Plot_axedefX2(AXIS_X, t), AxisWindowAction::Redraw);
    EXPECT_EQ(t.mini, "1.3") << "packed on a time axis";
    EXPECT_EQ(t.maxi, "2.15");
    EXPECT_FLOAT_EQ(GRWIN->xmin, 1.3f);
    EXPECT_EQ(t.label_step, "2");
    EXPECT_EQ(t.thickness, "") << "a thickness of 0 shows an empty field";
    EXPECT_EQ(t.title_height, "1.50");
    EXPECT_EQ(t.formula, "") << "only a formula axis gets the formula fields";

    AxisDefaultTexts z;
    z.format = "kept";
    Plot_axedefX2(AXIS_Z, z);
    EXPECT_EQ(z.label_step, "-1");
    EXPECT_EQ(z.tick_step, "-1");
    EXPECT_EQ(z.reference, "-1");
    EXPECT_EQ(z.thickness, "1");
    EXPECT_EQ(z.format, "kept");
    // The checks above are EXPECTs, which do not leave the test on failure, so this restore is
    // still reached.
    std::copy(box, box + 4, Bound_box);
}

TEST_F(AxesLogic, CircularListTexts)
{
    float list[kCircularListSize];
    for (float &v : list)
        v = ARD_MISSING;
    EXPECT_EQ(Ard_circular_list_text(nullptr), "");
    EXPECT_EQ(Ard_circular_list_text(list), "");
    const float five[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i)
        list[i] = five[i];
    // Each number is followed by a space, and a line ends after four numbers or at the end of the
    // list.
    EXPECT_EQ(Ard_circular_list_text(list), "10 20 30 40 \n50 \n");

    struct Case {
        std::string text;
        // Blanks, tabs and line ends separate numbers, a comma ends the reading after 10, and both
        // a word and the missing value itself are skipped without using a slot.
        std::vector<float> want;   // the first slots; the rest -8421
    } cases[] = {
        {"10\n20\t30", {10, 20, 30}},
        {"10,20,30", {10}},
        {"abc 5 -8421 7", {5, 7}},
    };
    for (const Case &c : cases) {
        for (float &v : list)
            v = ARD_MISSING;
        // The reader takes a plain character buffer, so the text is copied into a writable one and
        // closed with a zero.
        std::vector<char> text(c.text.begin(), c.text.end());
        text.push_back(0);
        read_decode_text(text.data(), list);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(list[i], c.want[i]) << c.text;
        EXPECT_EQ(list[c.want.size()], ARD_MISSING) << c.text;
    }
    // 130 numbers keep the first 127 and the 130th.
    std::string many;
    for (int i = 1; i <= 130; ++i)
        many += std::to_string(i) + " ";
    std::vector<char> text(many.begin(), many.end());
    text.push_back(0);
    for (float &v : list)
        v = ARD_MISSING;
    read_decode_text(text.data(), list);
    EXPECT_EQ(list[126], 127);
    EXPECT_EQ(list[127], 130);
}

TEST_F(AxesLogic, DrawDiagramAndDefault)
{
    xplot_limit(1, 0, 4, 0, 2);
    GRWIN->fit_frame = 0;
    ardeno_test::RecordingDevice dev(512, 512, false);
    LocalWindow L;
    L.dev = dev.info;
    Ard_init_window(&L, 0, 0, 4, 2, 1);
    ASSERT_EQ(TransformCompute(&L, 0), 1);
    gra_win_info = &L;

    CircularTexts t;
    t.radius = "0";
    t.delta_theta = "30";
    t.theta_list = "10";
    // A typed radius of 0 is refused, unlike an empty one. The scalars are stored before that
    // check and the lists after it, so 30 arrives but no theta list does.
    EXPECT_FALSE(Plot_applycirdia(t));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Circle radius must be filled");
    const PolarSettings &p = GRWIN->polar;
    EXPECT_EQ(p.delta_theta, 30) << "the scalars read stay";
    EXPECT_EQ(p.theta, nullptr) << "the lists are untouched";
    EXPECT_EQ(p.drawn, 0);

    // Empty centre and radius: the automatic circle, shown after drawing.
    t = CircularTexts{};
    t.theta_list = "10 20";
    EXPECT_TRUE(Plot_applycirdia(t));
    EXPECT_EQ(p.drawn, 1);
    ASSERT_NE(p.theta, nullptr);
    EXPECT_EQ(p.theta[1], 20);
    // The automatic circle is worked out during drawing, so the fields can only be refreshed after
    // this call.
    DrawGridCircular(&L, 0);   // the redraw a plot window would make
    Plot_refresh_cir(t);
    // The centre is the middle of the limits 0..4 and 0..2, and the radius is half the x range.
    EXPECT_EQ(t.center_x, "2");
    EXPECT_EQ(t.center_y, "1");
    EXPECT_EQ(t.radius, "2");
    EXPECT_EQ(t.theta_list, "10 20 \n");
    EXPECT_EQ(t.step_r, "1");
    EXPECT_EQ(t.label_pos, "45");
    EXPECT_EQ(t.delta_phi, "");

    // Values unlike the automatic ones, so the checks below show that "Default" really replaces
    // them.
    GRWIN->polar.center_x = GRWIN->polar.radius = 7;
    Plot_applycirdiadef(t);
    EXPECT_EQ(t.center_x, "2");
    EXPECT_EQ(t.radius, "2");

    // The two switches share one number: the side sets the tens digit and the label switch the
    // units. Changing the units from 0 to 1 therefore turns 10 into 11 and keeps the side.
    Plot_nolabcirazicw(0);
    Plot_leftsideright(1);
    EXPECT_EQ(p.orientation, 10);
    Plot_nolabcirazicw(1);
    EXPECT_EQ(p.orientation, 11);
    Plot_colorcirzen(2);
    EXPECT_EQ(p.color_r, 1);

    // An emptied editor removes its list.
    t.theta_list = "";
    EXPECT_TRUE(Plot_applycirdia(t));
    EXPECT_EQ(p.theta, nullptr);
}

}  // namespace
