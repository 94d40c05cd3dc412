// The state a screen shared by the cases of a program is checked against:
// what a case leaves there is found, and ending a client's windows brings
// the screen back as it was.
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) clash with it.
#include <gtest/gtest.h>

#include "support/foreign_windows.h"
#include "support/needs.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

using namespace ardeno_test;

TEST(SharedScreenState, WhatACaseLeavesIsFoundAndAClientsWindowsAreEnded)
{
    ManagedScreen screen("640x480x24", WindowManager::Twm);
    if (screen.name().empty())
        ARDENO_MISSING("a screen under twm (" << screen.fault() << ")");
    ASSERT_EQ(screen.left_over(), "");

    // A program's window, which the manager frames, and a menu of its own
    // over the screen.
    Display *program = XOpenDisplay(screen.name().c_str());
    ASSERT_TRUE(program);
    const Window root = DefaultRootWindow(program);
    const Window managed = XCreateSimpleWindow(program, root, 10, 10, 100, 80, 0, 0, 0);
    XStoreName(program, managed, "left behind");
    // Where it asks to be (twm would let the user place it).
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = hints.y = 10;
    hints.width = 100;
    hints.height = 80;
    XSetWMNormalHints(program, managed, &hints);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window menu = XCreateWindow(program, root, 200, 200, 50, 50, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(program, managed);
    XMapWindow(program, menu);
    ASSERT_TRUE(window_manager_round_trip(program));
    const std::string left = screen.left_over();
    EXPECT_NE(left.find("managed now"), std::string::npos) << left;
    EXPECT_NE(left.find("\"left behind\""), std::string::npos) << left;
    EXPECT_NE(left.find("shown on the root window now"), std::string::npos) << left;
    EXPECT_EQ(screen.end_windows_of(program), "");
    XCloseDisplay(program);

    // What the manager announces, changed by a client.
    struct Case {
        const char *what;
        const char *property;
        std::vector<long> values;
        const char *found;
    };
    const Case cases[] = {
        {"another desktop current", "_NET_CURRENT_DESKTOP", {1}, "the current desktop"},
        {"a work area that shrank", "_NET_WORKAREA", {0, 0, 640, 400}, "the work area"},
    };
    for (const Case &c : cases) {
        ForeignDisplay d(screen.name());
        ASSERT_TRUE(d) << c.what;
        const Atom property = XInternAtom(d.get(), c.property, False);
        XChangeProperty(d.get(), DefaultRootWindow(d.get()), property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(c.values.data()), static_cast<int>(c.values.size()));
        XSync(d.get(), False);
        const std::string changed = screen.left_over();
        EXPECT_NE(changed.find(c.found), std::string::npos) << c.what << ":" << changed;
        XDeleteProperty(d.get(), DefaultRootWindow(d.get()), property);
        XSync(d.get(), False);
        EXPECT_EQ(screen.left_over(), "") << c.what;
    }
}

// The wait for a manager to settle looks again after each change of a root
// window's property. A change that comes while it looks (its round trips
// read the event in with their answers) is looked at at once, not after a
// silence of the connection: here another client changes a property and
// the look makes a round trip after it, so the event is already read in
// when the look says "not yet".
TEST(SharedScreenState, AChangeThatComesWhileTheWaitLooksIsLookedAtAtOnce)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    Display *d = XOpenDisplay(name.c_str());
    Display *other = XOpenDisplay(name.c_str());
    ASSERT_TRUE(d && other);
    const Window root = DefaultRootWindow(other);
    const Atom mark = XInternAtom(other, "ARDENO_TEST_SETTLE_MARK", False);
    int looks = 0;
    const bool settled = until_root_settles(
        d,
        [&] {
            if (++looks > 1)
                return true;
            const long value = 1;
            XChangeProperty(other, root, mark, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(&value), 1);
            XSync(other, False);
            XSync(d, False);
            return false;
        },
        10000);
    EXPECT_TRUE(settled) << "the change read in while looking was waited for again";
    EXPECT_EQ(looks, 2);
    XDeleteProperty(other, root, mark);
    XCloseDisplay(other);
    XCloseDisplay(d);
}
