// Six plot windows, each opened from the newest by Misc > New window,
// under each window manager: every earlier window keeps its title and its
// menu titles in view, judged from the frames the manager reports and the
// order it stacks them in.
#include "every_dialog.h"

#include <tuple>

using namespace ardeno_test;

namespace six_windows {

bool overlaps(const ShellBox &a, const ShellBox &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Widget plot_shell(int n) { return mainplotwindow[n].top ? XtParent(mainplotwindow[n].top) : nullptr; }

using ManagerAndScreen = std::tuple<WindowManager, const char *>;

class SixPlotWindows : public EveryDialog, public ::testing::WithParamInterface<ManagerAndScreen> {
protected:
    const ManagedScreen &managed_ =
        shared_managed_screen(std::string(std::get<1>(GetParam())) + "x24", std::get<0>(GetParam()));
    // Misc > New window five times, each from the newest window, checking
    // the titles after each.
    void open_five_and_check();
};

// Window 1 as the program starts (the read dialog closed), then Misc > New
// window five times, each from the newest window: after each, every
// earlier window's title and menu titles lie under no frame stacked above
// its own, and the new frame stands inside the work area.
TEST_P(SixPlotWindows, EveryEarlierWindowKeepsItsTitleAndMenuTitlesInView)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    open_five_and_check();
}

// The same with window 1 first moved by another client to the top left of
// the work area: the cascade from there still leaves every earlier
// window's titles in view (a fourth step down a column that has room for
// it would leave windows 5 and 6 no place).
TEST_P(SixPlotWindows, FromAFirstWindowAtTheTopEveryEarlierWindowKeepsItsTitles)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    const ScreenArea a = announced_work_area(display);
    Display *other = XOpenDisplay(DisplayString(display));
    ASSERT_NE(other, nullptr);
    XMoveWindow(other, XtWindow(plot_shell(1)), a.x, a.y);
    XSync(other, False);
    XCloseDisplay(other);
    ASSERT_TRUE(settle_under_manager());
    open_five_and_check();
}

void SixPlotWindows::open_five_and_check()
{
    const ScreenArea a = announced_work_area(display);
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        {
            const ArdDialogInUse in_use(mainplotwindow[n - 1].drawing_area);
            Plot_newwindow();
        }
        ASSERT_TRUE(pump_until([n] { return plot_shell(n) && viewable(plot_shell(n)); }));
        ASSERT_TRUE(settle_under_manager());
        const ShellBox now = frame_of(plot_shell(n));
        EXPECT_TRUE(now.x >= a.x && now.y >= a.y && now.x + now.width <= a.x + a.width &&
                    now.y + now.height <= a.y + a.height)
            << where(now);
        for (int k = 1; k < n; ++k)
            for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
                for (int above = 1; above <= n; ++above)
                    if (above != k && stack_place(plot_shell(above)) > stack_place(plot_shell(k))) {
                        EXPECT_FALSE(overlaps(part, frame_of(plot_shell(above))))
                            << "window " << k << where(frame_of(plot_shell(k))) << ": its " << name << where(part)
                            << " under window " << above << where(frame_of(plot_shell(above)));
                    }
    }
}

// Settings > Axis setting opened from window 1 and left open, then Misc >
// New window: window 1's title and menu titles lie under no dialog (the
// dialog stands above window 1 wherever window 1 goes), and the new
// window's under no window.
TEST_P(SixPlotWindows, ASecondWindowLeavesTheFirstsTitlesClearOfADialogShown)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    {
        const ArdDialogInUse in_use(area1());
        Plot_axesettingX(area1());
    }
    Widget axis = dialog_shell(ARD_DLG_AXIS);
    ASSERT_TRUE(pump_until([axis] { return axis && viewable(axis); }));
    ASSERT_TRUE(settle_under_manager());
    {
        const ArdDialogInUse in_use(area1());
        Plot_newwindow();
    }
    ASSERT_TRUE(pump_until([] { return plot_shell(2) && viewable(plot_shell(2)); }));
    ASSERT_TRUE(settle_under_manager());
    for (int k = 1; k <= 2; ++k)
        for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
            for (Widget above : shown_shells())
                if (above != plot_shell(k) && stack_place(above) > stack_place(plot_shell(k))) {
                    EXPECT_FALSE(overlaps(part, frame_of(above)))
                        << "window " << k << where(frame_of(plot_shell(k))) << ": its " << name << where(part)
                        << " under " << XtName(above) << where(frame_of(above));
                }
}

INSTANTIATE_TEST_SUITE_P(Screens, SixPlotWindows,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("1024x768", "1280x1024")),
                         [](const ::testing::TestParamInfo<ManagerAndScreen> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace six_windows
