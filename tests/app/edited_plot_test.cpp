// One plot edited under Xvfb through the axis, circular-diagram,
// annotation, legend, title and plot-setting dialogs, each driven through
// its widgets as a person does, then printed through the hardcopy pipeline,
// rendered by ghostscript and compared with a reference picture. A drawn
// circular diagram takes the place of the axes, so the picture holds two
// pages side by side: the plot with the diagram, and after "Clear diagram".
#include "dialog_driving.h"
#include "toolkit_session.h"

#include "annotate/annot_edit.h"
#include "app/annot_dialog.h"
#include "app/axis_dialog.h"
#include "app/circular_dialog.h"
#include "app/colour_setup.h"
#include "app/legend_dialog.h"
#include "app/plot_setting_dialog.h"
#include "app/plot_window.h"
#include "app/pointer_select.h"
#include "app/shell_hooks.h"
#include "app/title_dialog.h"
#include "axes/axis_dialog.h"
#include "axes/axis_scale.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "project/project_base.h"
#include "support/ghostscript.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

using namespace ardeno_test;

namespace {

// Two pictures side by side, with a grey band between them.
Image side_by_side(const Image &a, const Image &b)
{
    constexpr int kBand = 10;
    Image out;
    out.width = a.width + kBand + b.width;
    out.height = std::max(a.height, b.height);
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 255);
    const auto paste = [&](const Image &from, int left) {
        for (int y = 0; y < from.height; ++y)
            std::copy_n(from.at(0, y), static_cast<size_t>(from.width) * 3,
                        &out.rgb[(static_cast<size_t>(y) * out.width + left) * 3]);
    };
    paste(a, 0);
    for (int y = 0; y < out.height; ++y)
        std::fill_n(&out.rgb[(static_cast<size_t>(y) * out.width + a.width) * 3], kBand * 3, 128);
    paste(b, a.width + kBand);
    return out;
}

// Window 1 printed and rendered as ghostscript shows it; the document's
// text in `ps`.
std::optional<Image> printed(const TempDir &dir, std::string &ps)
{
    ps = window1_postscript(dir);
    const std::string path = dir.file("window1.ps");
    std::string log;
    EXPECT_TRUE(gs_valid(path, &log)) << log;
    return gs_render(path, 72);
}

template <class Context>
Context *context_of(int dialog)
{
    return static_cast<Context *>(UxGetContext(W_plotstate[dialog].interface));
}

class EditedPlot : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        saved_placement_ = annot_placement;
        saved_signature_ = SIGNATURE;
        Ard_install_shell_hooks();
        // "CurveSettings" is written where the plot-setting dialog keeps it.
        std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir_.path().c_str());
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = FREETEXT = 0;
        plotshownext = -1;
        plot_typeanno = plot_typecolor = plot_typeline = plot_typesymb = plot_axispos = 0;
        plot_relative = dolog = 0;
        axisAformula[0] = 0;
        // Where the pointer puts each annotation, in fractions of the frame.
        annot_placement.text = [](int, int, double, int, float *x, float *y) {
            *x = 0.08f, *y = 0.12f;
            return true;
        };
        annot_placement.symb = [](int, float *x, float *y) {
            *x = 0.75f, *y = 0.2f;
            return true;
        };
        annot_placement.line = [](int, float *x1, float *y1, float *x2, float *y2) {
            *x1 = 0.05f, *y1 = 0.9f, *x2 = 0.35f, *y2 = 0.95f;
            return true;
        };
        annot_placement.box = [](int, float *x1, float *y1, float *x2, float *y2) {
            *x1 = 0.05f, *y1 = 0.05f, *x2 = 0.3f, *y2 = 0.2f;
            return true;
        };
        annot_placement.arr = [](int, float *x1, float *y1, float *x2, float *y2) {
            *x1 = 0.6f, *y1 = 0.85f, *x2 = 0.8f, *y2 = 0.65f;
            return true;
        };
    }
    void TearDown() override
    {
        if (W_plotstate[ARD_DLG_ANNOT].created)
            Plot_plotannoexit();
        if (W_plotstate[ARD_DLG_LEGEND].created)
            Plot_legend_close();
        for (int d : {ARD_DLG_AXIS, ARD_DLG_CIRCULAR, ARD_DLG_ANNOT, ARD_DLG_LEGEND, ARD_DLG_TITLE, ARD_DLG_PLOTSET})
            if (W_plotstate[d].created) {
                XtDestroyWidget(XtParent(W_plotstate[d].interface));
                settle();
            }
        clear_all_all(1);
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
        for (AxisSettings &a : GRAPH[1].axis)
            clearaxis(&a);
        AXIS_TYPE = AXIS_X;
        FREEXTEXT = FREETEXT = 0;
        BASE.base_dir[0] = 0;
        Ard_strlcpy(SIGNATURE, saved_signature_.c_str());
        annot_placement = saved_placement_;
        shell_hooks = saved_;
    }
    ShellHooks saved_;
    AnnotPlacement saved_placement_;
    std::string saved_signature_;
    TempDir dir_;
};

TEST_F(EditedPlot, EveryDialogReachesThePrintedPlot)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    echoGC = nullptr;
    zoomCursor = 0;
    init_cursors();
    ASSERT_NO_FATAL_FAILURE(open_window1());
    // Two temperature curves over a day, X in hours.
    const float hours[] = {6, 8, 10, 12, 14, 16, 18};
    const float inside[] = {12, 14, 17, 21, 24, 22, 18}, outside[] = {8, 10, 15, 20, 26, 23, 16};
    fill_data(1, hours, inside, 7, 0, CURVE_DATA);
    fill_data(1, hours, outside, 7, 1, CURVE_DATA);
    for (int s : {0, 1}) {
        xplot_color(1, s, 1);
        xplot_line(1, s, 1, 0, 1);
    }
    xplot_limit(1, 6, 18, 0, 30);

    // Axis dialog: X on a time scale with a title; Y with free labels.
    Plot_axesettingX(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 1);
    auto *axis = context_of<ArdenoXAxisContext>(ARD_DLG_AXIS);
    press(axis->menu10_p6_b4);
    type(axis->text66, "Local time");
    press(axis->pushButton71);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].type, AXIS_TIME);
    press(axis->menu10_p18_b4);
    toggle(axis->toggleButton33, true);
    type(axis->scrolledText22, "5 \"cold\"\n15 \"mild\"\n25 \"warm\"\n");
    press(axis->pushButton71);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].free.count, 3);
    press(axis->pushButton72);

    // Circular-diagram dialog: the default circle with a polar grid of
    // circles every 15 degrees and rays every 30, in blue and green.
    Plot_circular_dia();
    ASSERT_EQ(W_plotstate[ARD_DLG_CIRCULAR].shown, 1);
    auto *circle = context_of<ArdenoCircularDiagramContext>(ARD_DLG_CIRCULAR);
    press(circle->colour_r[1]);
    press(circle->colour_az[5]);
    type(circle->text183, "15");
    type(circle->text187, "30");
    press(circle->pushButton132);
    EXPECT_EQ(GRAPH[1].polar.drawn, 1);
    press(circle->pushButton133);

    // Annotation dialog: one of each kind.
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    auto *annot = context_of<ArdenoPlotAnnotationContext>(ARD_DLG_ANNOT);
    add_every_annotation_kind(annot, "Noon", "Humidity");
    EXPECT_EQ(label_of(annot->label52), "No : 6  Total: 6");
    press(annot->pushButton43);

    // Legend dialog: a label for each curve.
    Plot_crealegend(static_cast<_WidgetRec *>(nullptr));
    ASSERT_EQ(W_plotstate[ARD_DLG_LEGEND].shown, 1);
    auto *legend = context_of<ArdenoPlotLegendContext>(ARD_DLG_LEGEND);
    type(legend->text92, "Inside");
    press(legend->pushButton88);
    press(legend->arrowButton12);
    type(legend->text92, "Outside");
    press(legend->pushButton88);
    press(legend->pushButton89);

    // Title dialog.
    Plot_showtitle(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 1);
    auto *title = context_of<ArdenoTitleContext>(ARD_DLG_TITLE);
    type(title->text75, "A day of temperatures");
    press(title->pushButton77);
    press(title->pushButton78);

    // Plot-setting dialog: the second curve browsed to and restyled red,
    // thick, with filled squares.
    Plot_plotsetting(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_PLOTSET].shown, 1);
    auto *setting = context_of<ArdenoPlotSettingContext>(ARD_DLG_PLOTSET);
    toggle(setting->toggleButton3, false);
    press(setting->arrowButton4);
    EXPECT_EQ(GRAPH[1].selected_curve, 1);
    press(setting->colour[0]);
    press(setting->mark_filled[0]);
    type(setting->text31, "3");
    press(setting->pushButton4);
    toggle(setting->toggleButton3, true);
    EXPECT_EQ(GRAPH[1].color[1], 0);
    press(setting->pushButton15);

    SIGNATURE[0] = '\0';
    TempDir out;
    std::string ps;
    const auto with_diagram = printed(out, ps);
    ASSERT_TRUE(with_diagram.has_value());
    const char *const everywhere[] = {"(Noon)", "(Humidity)", "(Inside)", "(Outside)", "(A day of temperatures)"};
    const char *const axes_only[] = {"(Local time)", "(cold)", "(mild)", "(warm)"};
    for (const char *text : everywhere)
        EXPECT_NE(ps.find(text), std::string::npos) << text;
    for (const char *text : axes_only)
        EXPECT_EQ(ps.find(text), std::string::npos) << text << ": the diagram takes the axes' place";

    // "Clear diagram": the time axis and the free labels are drawn again.
    Plot_circular_dia();
    press(context_of<ArdenoCircularDiagramContext>(ARD_DLG_CIRCULAR)->pushButton134);
    EXPECT_EQ(GRAPH[1].polar.drawn, 0);
    const auto with_axes = printed(out, ps);
    ASSERT_TRUE(with_axes.has_value());
    for (const auto &texts : {std::span<const char *const>(everywhere), std::span<const char *const>(axes_only)})
        for (const char *text : texts)
            EXPECT_NE(ps.find(text), std::string::npos) << text;
    EXPECT_GT(ink_pixels(*with_diagram), 1000);
    EXPECT_GT(ink_pixels(*with_axes), 1000);
    EXPECT_EQ(check_golden(side_by_side(*with_diagram, *with_axes), "dialogs_edited_plot"), "");
}

}  // namespace
