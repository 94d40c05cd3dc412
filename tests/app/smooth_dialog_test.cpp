// The smooth and fit dialog and the user-equation fit dialog under Xvfb:
// the first opening, the method menu, Apply of an equation, stopping a
// long fit, and closing the pair.
#include "toolkit_session.h"
#include "menu_table.h"

#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "analysis/formula_history.h"
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "app/smooth_dialog.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/setters.h"
#include "project/project_base.h"
#include "support/process.h"

#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {


void line_curve(int window, int n)
{
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i) / static_cast<float>(n) * 2;
        y[i] = 1 + 2 * x[i] + static_cast<float>(0.01 * std::sin(i * 1.7));
    }
    fill_data(window, x.data(), y.data(), n, 0, CURVE_DATA);
    xplot_limit(window, 0, 2, 0, 6);
}

// During a fit: Close must do nothing; then "Terminate fit loop" stops it.
// Runs from the event pump the fit calls while it iterates, at its first
// call once the fit from the dialog runs.
ArdenoMamContext *running_dialog;
int close_while_running_left_shown = -1;
int pumps_during_fit = 0;
void during_fit()
{
    if (MAMRUN && pumps_during_fit++ == 0) {
        Plot_mamexit();
        Plot_smoothexit();
        close_while_running_left_shown = W_plotstate[ARD_DLG_MAM].shown && W_plotstate[ARD_DLG_SMOOTH].shown;
        XmToggleButtonSetState(running_dialog->toggleButton47, True, True);
    }
    just_a_look();
}

TEST(SmoothDialog, OpensOnThePolynomialAndDrivesTheEquationFit)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    FORMULALIST[0] = 0;
    fit_formula[0] = fit_initia[0] = 0;
    shell_hooks.pump_events = just_a_look;
    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    clear_data(1);

    // A window without curves opens nothing.
    Plot_fits(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_SMOOTH].shown, 0);

    line_curve(1, 50);
    Plot_fits(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_SMOOTH].shown, 1);
    auto *c = static_cast<ArdenoSmoothContext *>(UxGetContext(W_plotstate[ARD_DLG_SMOOTH].interface));
    ASSERT_NE(c, nullptr);
    for (Widget *w = &c->Ardeno_smooth; w <= &c->separator4; ++w)
        EXPECT_NE(*w, nullptr);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard8));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard9));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard27));

    // The polynomial panel's Apply: a report and a fit curve.
    XmTextSetString(c->text10, const_cast<char *>("1"));
    XtCallCallbacks(c->pushButton6, XmNactivateCallback, nullptr);
    EXPECT_EQ(get_plotwin_no(1), 2);
    EXPECT_NE(text_of(c->scrolledText1).find("C01= 2"), std::string::npos) << text_of(c->scrolledText1);
    XtCallCallbacks(c->pushButton22, XmNactivateCallback, nullptr);
    EXPECT_EQ(get_plotwin_no(1), 1);

    // Bezier hides the window field; Smooth shows it again.
    XtCallCallbacks(c->menu1_p4_b5, XmNactivateCallback, nullptr);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard9));
    EXPECT_FALSE(mapped_when_managed(c->text12));
    XtCallCallbacks(c->menu1_p1_b11, XmNactivateCallback, nullptr);
    EXPECT_TRUE(mapped_when_managed(c->text12));

    // "More advanced fit method" opens the equation dialog and the history.
    XtCallCallbacks(c->menu1_p4_b4, XmNactivateCallback, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_MAM].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_FORMULA_LIST].shown, 1);
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard8));
    auto *m = static_cast<ArdenoMamContext *>(UxGetContext(W_plotstate[ARD_DLG_MAM].interface));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text_of(m->text88), "1.0e-5");
    EXPECT_EQ(text_of(m->text89), "100");
    EXPECT_EQ(text_of(m->text125), "");

    XmTextSetString(m->scrolledText7, const_cast<char *>("a*x+b"));
    XtCallCallbacks(m->pushButton85, XmNactivateCallback, nullptr);
    EXPECT_EQ(label_text(m->label131), "ok");
    EXPECT_NE(std::string(FORMULALIST).find("y=a*x+b\n"), std::string::npos) << FORMULALIST;
    EXPECT_EQ(get_plotwin_no(1), 2);
    EXPECT_NE(text_of(m->scrolledText3).find("Curve number: 01"), std::string::npos);

    // A long fit: Close does nothing while it runs, the toggle ends it.
    clear_data(1);
    for (int16_t &f : fit_curves[1])
        f = -1;
    line_curve(1, 200000);
    XmTextSetString(m->scrolledText7, const_cast<char *>("a*sin(b*x)+c*x+d*cos(e*x*x)"));
    XmTextSetString(m->text88, const_cast<char *>("1e-15"));
    running_dialog = m;
    pumps_during_fit = 0;
    shell_hooks.pump_events = during_fit;
    XtCallCallbacks(m->pushButton85, XmNactivateCallback, nullptr);
    shell_hooks.pump_events = just_a_look;
    EXPECT_GT(pumps_during_fit, 0);
    EXPECT_EQ(close_while_running_left_shown, 1);
    EXPECT_EQ(MAMRUN, 0);
    EXPECT_EQ(STOPITER, 1);
    // The stopped fit reports no solver text but keeps its curve.
    EXPECT_EQ(text_of(m->scrolledText3).find("Algorithm"), std::string::npos);
    EXPECT_EQ(get_plotwin_no(1), 2);

    // Closing the smooth and fit dialog closes the equation dialog.
    XtCallCallbacks(c->pushButton46, XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_SMOOTH].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_MAM].shown, 0);
    clear_data(1);
    clear_FIT_RES();
    STOPITER = 0;
}

}  // namespace
