// In-process X toolkit for the plot-window tests: opens the toolkit on a
// test Xvfb the way start-up does (application context, display, shell),
// resets the window records, and offers event pumping with a deadline.
#pragma once

#include <gtest/gtest.h>

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "draw/windows.h"
#include "draw/graph.h"
#include "support/xvfb.h"

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <chrono>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>

namespace ardeno_test {

// Opens the toolkit on the named display; false when it cannot be opened.
inline bool open_toolkit(const std::string &name)
{
    static char program[] = "Ardeno";
    static char *argv[] = {program, nullptr};
    int argc = 1;
    XtToolkitInitialize();
    UxAppContext = XtCreateApplicationContext();
    display = XtOpenDisplay(UxAppContext, name.c_str(), "Ardeno", "Ardeno.ad", nullptr, 0, &argc, argv);
    if (!display)
        return false;
    screen = DefaultScreen(display);
    UxTopLevel = XtVaAppCreateShell("Ardeno", "Ardeno.ad", applicationShellWidgetClass, display, nullptr);
    // Nothing left from an earlier test of the same process.
    for (DialogState &d : W_plotstate)
        d = DialogState{};
    for (PlotWindowWidgets &p : mainplotwindow)
        p = PlotWindowWidgets{};
    for (unsigned long &x : xplot_windows)
        x = 0;
    INITC = ColourSetup{};
    xplot_plot();
    Ard_set_current_window(1);
    return true;
}

// Dispatches events until cond holds; false when it does not within the
// deadline (generous: a loaded two-core machine under the sanitizers is
// slow, and only a fault uses it up). Between looks it sleeps in the
// toolkit until there is something to handle (an X event, an input
// source, a timer of the program's or the deadline's own), so it wakes on
// the event itself. cond must only change through what the toolkit
// handles (events, timers, inputs, or requests the round trip completes).
inline bool pump_until(const std::function<bool()> &cond, int timeout_ms = 30000)
{
    bool expired = false;
    const XtIntervalId deadline = XtAppAddTimeOut(
        UxAppContext, static_cast<unsigned long>(timeout_ms),
        [](XtPointer flag, XtIntervalId *) { *static_cast<bool *>(flag) = true; }, &expired);
    for (;;) {
        XSync(display, False);
        just_a_look();
        if (cond()) {
            if (!expired)
                XtRemoveTimeOut(deadline);
            return true;
        }
        if (expired)
            return false;
        XtAppProcessEvent(UxAppContext, XtIMAll);
    }
}

// Waits until the display has something for this client (an event
// queued, or bytes arriving on its connection), at most timeout_ms without
// a word from the server; false then. For loops that hand each X event to
// a hook of their own before dispatching it.
inline bool wait_for_x_input(int timeout_ms = 30000)
{
    if (XEventsQueued(display, QueuedAfterFlush) > 0)
        return true;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    return poll(&p, 1, timeout_ms) > 0;
}

// Dispatches everything pending after a round trip to the server.
inline void settle()
{
    XSync(display, False);
    just_a_look();
}

// The child of the root window that holds w's window (its shell's, or the
// frame a window manager put around it).
inline Window top_window_of(Widget w)
{
    Window top = XtWindow(w), root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    while (XQueryTree(display, top, &root, &parent, &children, &n)) {
        XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    return top;
}

// Whether the top-level window holding w is the highest one shown.
inline bool stacked_on_top(Widget w)
{
    const Window top = top_window_of(w);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n))
        return false;
    bool on_top = false;
    for (unsigned int i = n; i-- > 0;) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        on_top = children[i] == top;
        break;
    }
    XFree(children);
    return on_top;
}

// Raises the top-level window holding w above every other one, for a test
// that reads what w shows where a dialog may lie over it: true once the
// server stacks it highest and the Exposes the raise sent (they come before
// the reply that shows the new order) are handled.
inline bool raise_unobscured(Widget w)
{
    XRaiseWindow(display, top_window_of(w));
    if (!pump_until([&] { return stacked_on_top(w); }))
        return false;
    settle();
    return true;
}

// The text of a text field.
inline std::string text_of(Widget w)
{
    char *s = XmTextGetString(w);
    std::string v = s ? s : "";
    XtFree(s);
    return v;
}

// Whether a widget is set to show when managed (how the dialogs hide the
// fields that do not apply).
inline bool mapped_when_managed(Widget w)
{
    Boolean on = False;
    XtVaGetValues(w, XmNmappedWhenManaged, &on, nullptr);
    return on == True;
}

// Plot window n's drawing area, and the record of the window's widgets.
inline Window area_window(int n) { return XtWindow(mainplotwindow[n].drawing_area); }
inline ArdenoPlotWindowContext *plot_window_context(int n)
{
    return static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
}

}  // namespace ardeno_test

// Opens the toolkit on an Xvfb of the given depth or skips the test.
#define ARDENO_OPEN_TOOLKIT(depth) ARDENO_OPEN_TOOLKIT_ON(ARDENO_NEED_DISPLAY, depth)
// The same on an Xvfb of this test alone, for a test that reads what a
// window shows or waits for its Exposes: on the shared servers the windows
// of tests running beside it may cover it.
#define ARDENO_OPEN_PRIVATE_TOOLKIT(depth) ARDENO_OPEN_TOOLKIT_ON(ARDENO_NEED_PRIVATE_DISPLAY, depth)
#define ARDENO_OPEN_TOOLKIT_ON(need, depth)                                         \
    need(ardeno_display_name_, depth);                                              \
    ASSERT_TRUE(::ardeno_test::open_toolkit(ardeno_display_name_)) << "cannot open " \
                                                                   << ardeno_display_name_
