// The legend of a window that shows one, as fits come and go: every fit
// kind gives its curve a row named by the fit, on the screen's device and
// in the PostScript, and the row goes with the fit.
#include "engine_fixture.h"

#include "analysis/fit_apply.h"
#include "analysis/fit_frame.h"
#include "base/globals.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/legend.h"
#include "draw/setters.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Window 1 holds a measured curve in slot 0 with its own legend row, and is attached to a
// recording device. The same legend can then be read twice, from the device's call log and from
// the printed PostScript.
class FitLegend : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        STR_hard_devices();
        EPS = 0;
        ps_init_limit();
        NODISPLAY = 1;
        Ard_set_current_window(1);
        fit = FitSettings{};
        MERGEALL = COMPXFY = SMOOTHTYPE = 0;
        // -1 marks an entry without a fit; the test counts the entries that differ from it.
        for (int16_t &f : fit_curves[1])
            f = -1;
        std::vector<float> x, y;
        // 21 points from x = 0 to 10 on a parabola, shifted by 1 down and up in turn, so a fit has
        // some scatter to work on. y runs from -1 to 99, inside the limits of -5 to 105 set below.
        for (int i = 0; i <= 20; ++i) {
            x.push_back(0.5f * static_cast<float>(i));
            y.push_back(x.back() * x.back() + (i % 2 ? 1.0f : -1.0f));
        }
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
        xplot_limit(1, 0, 10, -5, 105);
        // Built only after xplot_limit, because the Target constructor copies the window's limits
        // from GRAPH.
        screen_ = std::make_unique<Target>(600, 400, 1);
        xplot_windows[1] = 4242;
        Ard_attach_window_target(1, &screen_->L);
        GRAPH[1].legend_shown = 1;
        gra_text_legend(1, 0, 0, 1, 0, 0, "measured");
    }
    // The fits are cleared while the target is still attached. The target is detached before the
    // fixture's members are destroyed, or window 1 would keep a pointer into the freed screen_.
    void TearDown() override
    {
        Plot_clearfits();
        SMOOTHTYPE = 0;
        NODISPLAY = 0;
        Ard_attach_window_target(1, nullptr);
        xplot_windows[1] = 0;
        EngineTest::TearDown();
    }

    // The texts the legend draws on the screen's device.
    std::vector<std::string> screen_texts()
    {
        // Drops the calls of earlier drawing, so the result holds this legend only.
        screen_->dev.clear();
        DrawLegend(&screen_->L);
        std::vector<std::string> texts;
        for (const std::string &call : screen_->dev.calls())
            if (call.rfind("text ", 0) == 0) {
                // The text is the last item of a log line, and quotes inside it are escaped, so
                // the first quote opens it and the final character closes it. For "abc" the length
                // is size - open - 2 = 3.
                const size_t open = call.find('"');
                texts.push_back(call.substr(open + 1, call.size() - open - 2));
            }
        return texts;
    }
    // The strings the window's PostScript shows, as ghostscript runs it.
    std::vector<std::string> printed_texts()
    {
        const std::string path = dir_.file("legend.ps");
        // The path is the same on each call; removing the file keeps a failed print from passing
        // with the previous output.
        std::remove(path.c_str());
        gra_postcript(1, 1, 15.0, path.c_str(), 2, 1);
        const ardeno_test::ShownText t = ardeno_test::gs_shown_text(path);
        EXPECT_TRUE(t.ran) << t.other;
        return t.shown;
    }

    std::unique_ptr<Target> screen_;
    ardeno_test::TempDir dir_;
};

// Whole strings are compared, so "Smooth (Bezier)" does not count as "Smooth". The test needs
// this, as those two fits follow each other.
bool holds(const std::vector<std::string> &texts, const std::string &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &t : texts)
        all += " [" + t + "]";
    return all;
}

// Each round applies one fit, expects exactly one used entry in fit_curves, then looks for the
// measured row and the new row in both outputs and for the absence of the previous one.
TEST_F(FitLegend, EveryFitKindGetsARowOfItsNameThatGoesWithTheFit)
{
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"Polynomial regression",
         [] {
             FitApplyResult r;
             Ard_fit_apply_poly("2", "50", "", "", "", r);
         }},
        {"Smooth",
         [] {
             FitApplyResult r;
             Ard_fit_apply_smooth("3", "", "", r);
         }},
        {"Smooth (Bezier)",
         [] {
             // Both smoothing cases call the same function and SMOOTHTYPE selects the kind, so it
             // is set back for the cases that follow.
             SMOOTHTYPE = 1;
             FitApplyResult r;
             Ard_fit_apply_smooth("", "", "", r);
             SMOOTHTYPE = 0;
         }},
        {"Spline",
         [] {
             FitApplyResult r;
             Ard_fit_apply_spline("50", "", "", "", r);
         }},
        {"a*x*x+b",
         [] {
             EquationResult r;
             Ard_fit_apply_equation({"a*x*x+b", "", "1e-5", "50", "", "", ""}, r);
         }},
    };
    std::string before;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each fit clears the one before.
        c.make();
        const long fits = std::count_if(std::begin(fit_curves[1]), std::end(fit_curves[1]),
                                        [](int16_t f) { return f != -1; });
        ASSERT_EQ(fits, 1);
        for (const std::vector<std::string> &texts : {screen_texts(), printed_texts()}) {
            EXPECT_TRUE(holds(texts, "measured")) << joined(texts);
            EXPECT_TRUE(holds(texts, c.name)) << joined(texts);
            // In the first round there is no earlier fit, so an empty name skips the check.
            EXPECT_FALSE(!before.empty() && holds(texts, before)) << joined(texts);
        }
        before = c.name;
    }
    Plot_clearfits();
    for (const std::vector<std::string> &texts : {screen_texts(), printed_texts()}) {
        EXPECT_TRUE(holds(texts, "measured")) << joined(texts);
        EXPECT_FALSE(holds(texts, before)) << joined(texts);
    }
    // A curve read later into the fit's slot has no row text of the fit's.
    for (const Annotation &a : GRAPH[1].annot)
        EXPECT_FALSE(a.kind == ANNOT_LEGEND && a.text && before == a.text);
}

}  // namespace
