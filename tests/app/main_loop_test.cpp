// The main loop's turn: an event is handled, what fell due with it runs,
// and the loop reaches its idle point without another event.
#include "toolkit_session.h"
#include "support/report_socket.h"

#include <X11/Xlib.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ardeno_test;

struct Due {
    int timers_left = 0;  // timers still to add, each from the last one
    int ran = 0;
};

void run_due(XtPointer data, XtIntervalId *)
{
    auto *due = static_cast<Due *>(data);
    ++due->ran;
    if (due->timers_left-- > 0)
        XtAppAddTimeOut(UxAppContext, 0, run_due, due);
}

// A client message to the shell adds a timer due at once, as the
// handlers of the program's windows do (a frame to place, a redraw to
// finish).
void add_timer(Widget, XtPointer data, XEvent *event, Boolean *)
{
    if (event->type == ClientMessage)
        XtAppAddTimeOut(UxAppContext, 0, run_due, data);
}

}  // namespace

// A timer that an event's handler adds runs in the same turn, and the turn
// ends at the idle point: the loop does not wait for another X event
// before it does its idle work (which a driver waits for). A chain of
// timers, each adding the next, runs through too.
TEST(MainLoop, ATurnRunsWhatFellDueWithItsEventAndEndsIdle)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaAppCreateShell("loop", "Loop", applicationShellWidgetClass, display, XtNwidth, 10,
                                      XtNheight, 10, XtNmappedWhenManaged, False, nullptr);
    XtRealizeWidget(shell);
    for (const int chain : {0, 3}) {
        SCOPED_TRACE(chain);
        Due due;
        due.timers_left = chain;
        XtAddEventHandler(shell, NoEventMask, True, add_timer, &due);
        settle();
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = XtWindow(shell);
        message.xclient.message_type = XInternAtom(display, "_LOOP_TEST", False);
        message.xclient.format = 32;
        XSendEvent(display, XtWindow(shell), False, NoEventMask, &message);
        XSync(display, False);
        EXPECT_TRUE(Ard_main_loop_turn());
        EXPECT_EQ(due.ran, chain + 1);
        EXPECT_EQ(XtAppPending(UxAppContext), 0u);
        XtRemoveEventHandler(shell, NoEventMask, True, add_timer, &due);
        settle();  // what a failed turn left runs while `due` lives
    }
    XtDestroyWidget(shell);
    settle();
}

// Reports that a lagging driver's socket had no room for (the idle pass
// after a burst of a grab loop's reports, say) go out while the loop
// waits for its next event, as the driver makes room: the driver may be
// waiting on the last of them before it sends anything more.
TEST(MainLoop, ReportsBeyondTheSocketsRoomGoOutWhileTheLoopWaits)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaAppCreateShell("loop", "Loop", applicationShellWidgetClass, display, XtNwidth, 10,
                                      XtNheight, 10, XtNmappedWhenManaged, False, nullptr);
    XtRealizeWidget(shell);
    settle();
    Ard_watch_waiting_reports();
    OwnReports reports;
    ASSERT_TRUE(reports.taken());
    constexpr int kBurst = 1000;   // the socket holds some 280 such reports
    OwnReports::report_burst(kBurst);
    const Window window = XtWindow(shell);
    const std::string name = DisplayString(display);
    std::vector<std::string> got;
    std::thread driver([&] { got = reports.read_then_wake(kBurst, name, window, 6); });
    Ard_main_loop_turn();
    driver.join();
    EXPECT_TRUE(got == OwnReports::burst(kBurst)) << got.size() << " of " << kBurst << " reports came"
                                                  << (got.empty() ? "" : ", the last \"" + got.back() + "\"");
    // Nothing waits any more, and the loop no longer watches the socket.
    EXPECT_EQ(Ard_report_waiting_fd(), -1);
    EXPECT_EQ(XtAppPending(UxAppContext), 0u);
    XtDestroyWidget(shell);
    settle();
}
