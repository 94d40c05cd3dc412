// The wait at the end of a window resize: with no button held it returns
// after one look at the pointer; without a window it only reports; inside
// a pointer tool's loop it leaves the tool its buttons and its events.
#include <gtest/gtest.h>

#include "support/xvfb.h"

#include "app/window_services.h"
#include "draw/screen.h"
#include "pointer_drive.h"
#include "toolkit_session.h"

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <string>

namespace {

TEST(ResizeWait, ReturnsWhenNoButtonIsHeld)
{
    int w = 7, h = 7;
    CHECK_RESIZE(nullptr, 0, &w, &h);  // no window, no widget
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(IS_CHECK_RESIZE, 0);

    ARDENO_NEED_DISPLAY(name, 24);
    display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    Window win = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    w = h = 7;
    CHECK_RESIZE(nullptr, win, &w, &h);
    EXPECT_EQ(IS_CHECK_RESIZE, 0);
    EXPECT_EQ(w, 7);  // nothing asked of a widget that is not there
    XDestroyWindow(display, win);
    XCloseDisplay(display);
    display = nullptr;
}

// What the dispatcher below saw: the test's message handed to the toolkit.
struct ToolEventTaken {
    std::string display_name;
    Atom message = 0;
    bool taken = false;
    XtEventDispatchProc previous = nullptr;
};
ToolEventTaken tool_event_taken;

// Takes the test's message, and lets the button go so that a wait for it
// ends.
Boolean take_tool_event(XEvent *event)
{
    ToolEventTaken &t = tool_event_taken;
    if (event->type == ClientMessage && event->xclient.message_type == t.message) {
        t.taken = true;
        ardeno_test::xdotool_on(t.display_name, {"mouseup", "1"});
        return True;
    }
    return t.previous ? t.previous(event) : False;
}

// A pointer tool that hands the toolkit an event not its own (the resize
// of its window, say) while a button is held: the button is the tool's, and
// so is what waits in the queue behind that event (the tool's motions, its
// release). The wait returns at once and takes none of it.
TEST(ResizeWait, LeavesAPointerToolItsButtonAndItsEvents)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    if (!ardeno_test::have_xdotool())
        ARDENO_MISSING("xdotool");
    ASSERT_TRUE(ardeno_test::open_toolkit(name));
    ToolEventTaken &t = tool_event_taken;
    t = ToolEventTaken{name, XInternAtom(display, "_ARDENO_TOOL_EVENT", False)};
    t.previous = XtSetEventDispatcher(display, ClientMessage, take_tool_event);
    const Window win = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = t.message;
    ev.xclient.format = 32;
    XSendEvent(display, win, False, 0, &ev);
    ASSERT_EQ(ardeno_test::xdotool_on(name, {"mousedown", "1"}).status, 0);
    XSync(display, False);   // the message is in the queue
    {
        const PointerToolLoop tool;
        CHECK_RESIZE(nullptr, win, nullptr, nullptr);
    }
    EXPECT_FALSE(t.taken);
    EXPECT_EQ(IS_CHECK_RESIZE, 0);
    XEvent queued{};
    EXPECT_TRUE(XCheckTypedWindowEvent(display, win, ClientMessage, &queued));
    if (!t.taken) {
        ASSERT_EQ(ardeno_test::xdotool_on(name, {"mouseup", "1"}).status, 0);
    }
    XtSetEventDispatcher(display, ClientMessage, t.previous);
    XDestroyWindow(display, win);
    XSync(display, False);
}

}  // namespace
