// A dialog chosen again from the menus while it is shown, with the window
// manager behind the program: the manager is held (stopped) while the
// program asks, then let go, so it finds everything the program sent at
// once, as a manager on a loaded machine does. The dialog ends shown, in
// its frame, where it stood, above the plot window (also when the plot
// window had been raised over it).
#include "every_dialog.h"


using namespace ardeno_test;

namespace {

// A shell shown as a manager shows it: mapped, in a frame, Normal.
bool in_frame(Widget shell)
{
    return shell && viewable(shell) && top_window_of(shell) != XtWindow(shell) &&
           wm_state(display, XtWindow(shell)) == NormalState;
}

// The manager of `screen` stopped while `ask` runs and the program's
// requests reach the server, then let go.
template <class Ask>
void with_manager_held(const ManagedScreen &screen, Ask &&ask)
{
    const ManagerHold hold(screen.manager_pid(), {display});
    ask();
}

// The plot window's frame raised over the dialog, as a click on it does:
// asked of the manager, and by the message that makes it the active window
// (the one fluxbox heeds).
void raise_plot_window()
{
    Widget plot = XtParent(mainplotwindow[1].top);
    XRaiseWindow(display, XtWindow(plot));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = XtWindow(plot);
    e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;   // from a pager: what a click on the frame does
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

class ReopenedDialog : public EveryDialog, public ::testing::WithParamInterface<WindowManager> {};

TEST_P(ReopenedDialog, ChosenAgainWhileShownItStaysShownWhereItStood)
{
    ManagedScreen managed("1024x768x24", GetParam());
    ASSERT_NO_FATAL_FAILURE(open_under(managed));
    // Each road by which a dialog is opened: the read dialog's own, the
    // one most dialogs share, and the read helpers' (the preview is shown
    // again each time it is asked for).
    for (const char *name : {"read", "axis", "legend", "statistics", "preview"}) {
        SCOPED_TRACE(name);
        const Opening *o = std::find_if(std::begin(kOpenings), std::end(kOpenings),
                                        [&](const Opening &k) { return std::string(k.name) == name; });
        ASSERT_NE(o, std::end(kOpenings));
        {
            const ArdDialogInUse in_use(area1());
            o->open();
        }
        ASSERT_TRUE(settle_under_manager());
        Widget shell = dialog_shell(o->index);
        ASSERT_TRUE(in_frame(shell)) << "not shown at first";
        const ShellBox stood = frame_of(shell);
        Widget plot = XtParent(mainplotwindow[1].top);
        for (int again = 0; again < 2; ++again) {
            // The second time the plot window stands over it first.
            if (again == 1) {
                raise_plot_window();
                ASSERT_TRUE(settle_under_manager());
                ASSERT_GT(stack_place(plot), stack_place(shell)) << "the plot window was not raised";
            }
            with_manager_held(managed, [&] {
                const ArdDialogInUse in_use(area1());
                o->open();
            });
            ASSERT_TRUE(settle_under_manager());
            EXPECT_TRUE(in_frame(shell)) << "chosen again: not shown (viewable " << viewable(shell) << ", state "
                                         << wm_state(display, XtWindow(shell)) << ")";
            EXPECT_TRUE(same(frame_of(shell), stood)) << "stood" << where(stood) << ", now" << where(frame_of(shell));
            EXPECT_GT(stack_place(shell), stack_place(plot)) << "under the plot window";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, ReopenedDialog, ::testing::ValuesIn(kPlacementManagers),
                         [](const ::testing::TestParamInfo<WindowManager> &info) {
                             return std::string(window_manager_name(info.param));
                         });

}  // namespace
