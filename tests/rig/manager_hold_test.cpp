// A window manager held back by a test: a manager stopped inside a server
// grab of its own must not leave the program waiting on the server for
// ever.
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) clash with it.
#include <gtest/gtest.h>

#include "support/needs.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace ardeno_test;

namespace {

// Changes a property of w and waits for the PropertyNotify the server sends
// back once it has done it; false when none comes within a minute (a
// bound for a server that never answers, not a wait).
bool property_answered(Display *d, Window w, Atom name)
{
    const long value = 1;
    XChangeProperty(d, w, name, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&value), 1);
    XFlush(d);
    for (;;) {
        XEvent e;
        if (XCheckTypedWindowEvent(d, w, PropertyNotify, &e))
            return true;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        if (poll(&fd, 1, 60000) <= 0 || (fd.revents & (POLLERR | POLLHUP)))
            return false;
        XEventsQueued(d, QueuedAfterReading);
    }
}

}  // namespace

// Every manager grabs the server while it frames a window or restacks; a
// hold that stops it there would freeze every other client. Here a process
// that never draws stands for the manager (a real one may grab the server
// on its own at any time, which the test could not tell from the fault),
// it is held, and another connection takes the grab: the program's
// request must still be answered, and once the grab has ended, again.
TEST(ManagerHold, TheProgramIsAnsweredThroughAGrabTheManagerHeld)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    Display *program = XOpenDisplay(name.c_str());
    Display *grabber = XOpenDisplay(name.c_str());
    ASSERT_TRUE(program && grabber);
    const pid_t manager = fork();
    ASSERT_GE(manager, 0);
    if (manager == 0) {
        for (;;)
            pause();
    }
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window w = XCreateWindow(program, DefaultRootWindow(program), 0, 0, 10, 10, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWEventMask, &attributes);
    const Atom probe = XInternAtom(program, "_ARDENO_HOLD_PROBE", False);
    EXPECT_TRUE(property_answered(program, w, probe));

    {
        const ManagerHold hold(manager, {program});
        // The grab stands for the one the manager was stopped in.
        XGrabServer(grabber);
        XSync(grabber, False);
        const bool answered = property_answered(program, w, probe);
        EXPECT_TRUE(answered) << "the program waited on the grab while the manager was held";
        if (!answered) {
            XUngrabServer(grabber);
            XSync(grabber, False);
        }
    }
    XUngrabServer(grabber);
    XSync(grabber, False);
    EXPECT_TRUE(property_answered(program, w, probe));
    kill(manager, SIGKILL);
    waitpid(manager, nullptr, 0);
    XCloseDisplay(grabber);
    XCloseDisplay(program);
}
