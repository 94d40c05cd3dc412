// The FFT dialog and the statistics window under Xvfb: the first opening's
// fields, Apply and Close on the window's curves, the guard while Apply
// runs, the X = f(Y) toggles that follow each other, and "Statistics" of
// the "Math" menu.
#include "toolkit_session.h"

#include "analysis/fft.h"
#include "analysis/fit_frame.h"
#include "app/analysis_dialogs.h"
#include "app/dialog_runtime.h"
#include "app/read_fields.h"
#include "app/smooth_dialog.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/setters.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <string>
#include <vector>

using ardeno_test::text_of;

namespace {


void wave(int window, int slot, int n)
{
    std::vector<float> x(static_cast<size_t>(n)), y(x.size());
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = std::sin(0.3f * static_cast<float>(i)) + static_cast<float>(slot);
    }
    fill_data(window, x.data(), y.data(), n, slot, CURVE_DATA);
    xplot_limit(window, 0, n, -2, 4);
}

// Close and Apply pressed while an Apply pumps events.
int pumped_during_apply = 0;
int shown_after_close_in_apply = -1;
void press_during_apply()
{
    just_a_look();
    if (!FFT_RUN || pumped_during_apply++)
        return;
    Plot_fftexit();
    Plot_fftapply();
    Plot_fftclearplots();
    shown_after_close_in_apply = W_plotstate[ARD_DLG_FFT].shown;
}

TEST(AnalysisDialogs, FftDialogAppliesClosesAndFollowsTheFitToggle)
{
    ARDENO_OPEN_TOOLKIT(24);
    shell_hooks.pump_events = press_during_apply;
    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    clear_data(1);
    COMPXFY = 0;

    // A window without curves opens nothing.
    Plot_fft(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_FFT].shown, 0);

    wave(1, 0, 40);
    wave(1, 1, 40);
    Plot_fft(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_FFT].shown, 1);
    ArdenoFftContext *c = UxArdeno_fftContext;
    ASSERT_NE(c, nullptr);
    for (Widget w : c->w)
        EXPECT_NE(w, nullptr);
    EXPECT_EQ(text_of(c->w[FFT_THRESHOLD]), ".99999");
    EXPECT_EQ(text_of(c->w[FFT_CURVE]), "-1");
    EXPECT_EQ(text_of(c->w[FFT_COMPONENT]), "-1");

    // Apply on two curves: two spectra and two rebuilt curves; what was
    // pressed meanwhile did nothing.
    XtCallCallbacks(c->w[FFT_APPLY], XmNactivateCallback, nullptr);
    EXPECT_GT(pumped_during_apply, 0);
    EXPECT_EQ(shown_after_close_in_apply, 1);
    EXPECT_EQ(get_plotwin_no(1), 6);
    EXPECT_NE(text_of(c->w[FFT_TABLE]).find("\nCurve no. 2  Global correlation: "), std::string::npos);

    // The two X = f(Y) toggles follow each other.
    XmToggleButtonSetState(c->w[FFT_XFY], True, True);
    EXPECT_EQ(COMPXFY, 1);
    Plot_fits(nullptr);
    auto *s = static_cast<ArdenoSmoothContext *>(UxGetContext(W_plotstate[ARD_DLG_SMOOTH].interface));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(XmToggleButtonGetState(s->toggleButton14));
    XmToggleButtonSetState(s->toggleButton14, False, True);
    EXPECT_EQ(COMPXFY, 0);
    EXPECT_FALSE(XmToggleButtonGetState(c->w[FFT_XFY]));
    Plot_smoothexit();

    // Close removes the spectra and the rebuilt curves.
    XtCallCallbacks(c->w[FFT_CLOSE], XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_FFT].shown, 0);
    EXPECT_EQ(get_plotwin_no(1), 2);
    for (int slot = 0; slot < ARD_MAXCURVES; ++slot)
        EXPECT_EQ(fft.spectrum[slot], nullptr);

    // "Statistics" of the Math menu fills the statistics window.
    Plot_statistical2();
    ASSERT_EQ(W_plotstate[ARD_DLG_STATS].shown, 1);
    ASSERT_NE(UxArdeno_statsContext, nullptr);
    const std::string table = text_of(UxArdeno_statsContext->w[ST_TEXT]);
    EXPECT_NE(table.find("Points         :  X 1      40  Y 1      40  X 2      40  Y 2      40 \n"), std::string::npos)
        << table;
    Plot_statsexit();
    EXPECT_EQ(W_plotstate[ARD_DLG_STATS].shown, 0);
    shell_hooks.pump_events = just_a_look;
    clear_data(1);
}

}  // namespace
