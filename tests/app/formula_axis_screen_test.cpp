// The labels of a formula axis on the screen: a plot window under an Xvfb
// of its own draws an axis whose formula crowds its evenly stepped values
// together, and the label row (or column) read back from the window shows
// each label apart, none run into its neighbour.
#include "toolkit_session.h"

#include "app/plot_widgets.h"
#include "app/plot_window.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// The runs of indices whose flag is set, with fewer than `gap` unset
// indices inside a run: each run's first and last index.
std::vector<std::pair<int, int>> runs(const std::vector<bool> &inked, int gap)
{
    std::vector<std::pair<int, int>> out;
    int blank = gap;
    for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
        if (!inked[i]) {
            ++blank;
            continue;
        }
        if (blank >= gap || out.empty())
            out.push_back({i, i});
        else
            out.back().second = i;
        blank = 0;
    }
    return out;
}

class FormulaAxisScreen : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int n = 1; n < ARD_MAXWIN; ++n)
            if (mainplotwindow[n].top)
                clear_all_all(n);
    }
};

}  // namespace

TEST_F(FormulaAxisScreen, LabelsStandApart)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    XtVaSetValues(XtParent(mainplotwindow[1].top), XmNwidth, 500, XmNheight, 420, nullptr);
    ASSERT_TRUE(pump_until([] {
        XWindowAttributes a{};
        return XGetWindowAttributes(display, area_window(1), &a) && a.map_state == IsViewable && a.width >= 480 &&
               a.height >= 300;
    }));
    ASSERT_TRUE(raise_unobscured(mainplotwindow[1].drawing_area));
    ASSERT_NE(axisFont, nullptr);
    unsigned long background = 0;
    ASSERT_TRUE(Ard_window_background(1, &background));
    const int font_height = axisFont->ascent + axisFont->descent;

    struct Case {
        const char *what;
        bool x;
        const char *formula;
        float low, high;
    };
    const Case cases[] = {
        {"sqrt on X", true, "sqrt(x)", 0, 10},
        {"log10 on X", true, "log10(x)", 1, 1000},
        {"log10 on Y", false, "log10(y)", 1, 1000},
        {"square on Y", false, "y*y", 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_all_all(1);
        const float x[] = {c.low, c.high}, y[] = {c.low, c.high};
        fill_data(1, x, y, 2, 0, CURVE_DATA);
        xplot_limit(1, c.low, c.high, c.low, c.high);
        GraphWindow &g = GRAPH[1];
        g.fit_frame = 0;
        if (c.x) {
            xplot_xlog(1, AXIS_FORMULA);
            Ard_strlcpy(g.axis[AXIS_X].formula, c.formula);
        } else {
            xplot_ylog(1, AXIS_FORMULA);
            Ard_strlcpy(g.axis[AXIS_Y].formula, c.formula);
        }
        xplot_redrawindow(1);
        settle();
        const LocalWindow T = *Ard_window_target(1);
        XWindowAttributes a{};
        XGetWindowAttributes(display, area_window(1), &a);
        XImage *image = XGetImage(display, area_window(1), 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        const int c7 = (T.dev.axis_char_width + T.dev.axis_char_height) / 2;   // the labels' offset
        std::vector<bool> inked;
        int widest = 0;
        if (c.x) {
            // The label row below the frame: its inked columns.
            inked.assign(a.width, false);
            for (int px = 0; px < a.width; ++px)
                for (int py = T.bottom + c7; py < std::min(a.height, T.bottom + c7 + font_height); ++py)
                    inked[px] = inked[px] || XGetPixel(image, px, py) != background;
            const char *longest = c.high > 100 ? "1000.00" : "10.00";
            widest = XTextWidth(axisFont, longest, static_cast<int>(std::char_traits<char>::length(longest)));
        } else {
            // The right ends of the labels left of the frame: their inked rows.
            inked.assign(a.height, false);
            for (int py = 0; py < a.height; ++py)
                for (int px = std::max(0, T.left - c7 - 6); px <= T.left - c7; ++px)
                    inked[py] = inked[py] || XGetPixel(image, px, py) != background;
            widest = font_height;
        }
        XDestroyImage(image);
        const auto labels = runs(inked, 3);
        EXPECT_GE(labels.size(), 4u);
        for (const auto &[first, last] : labels)
            EXPECT_LE(last - first + 1, widest) << "labels run together at " << first << ".." << last;
        xplot_xlog(1, AXIS_LINEAR);
        xplot_ylog(1, AXIS_LINEAR);
    }
}
