// Clicks in a window of a given title as soon as the server maps it (see
// click_while_shown in support/xvfb.h).
#include "support/process.h"
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace ardeno_test {
namespace {

bool titled(Display *d, Window w, const std::string &title)
{
    char *name = nullptr;
    const bool same = XFetchName(d, w, &name) && name && title == name;
    if (name)
        XFree(name);
    return same;
}

bool viewable(Display *d, Window w)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// A viewable child of the root window with that title, or 0.
Window shown_now(Display *d, const std::string &title)
{
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i)
        if (viewable(d, children[i]) && titled(d, children[i], title))
            found = children[i];
    if (children)
        XFree(children);
    return found;
}

void watch_and_click(Display *d, const std::string &name, const std::string &title, int x, int y)
{
    const auto click = [&] {
        RunOptions opt;
        opt.env["DISPLAY"] = name;
        opt.timeout_seconds = 20;
        run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, opt);
    };
    // One already shown when the watch began is clicked at once.
    Window shown = shown_now(d, title);
    if (shown)
        click();
    for (;;) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            const int ready = poll(&p, 1, 60000);
            if (ready < 0)
                break;
            if (ready == 0) {
                if (!shown)
                    break;
                // The window is ready for the click once the server maps it
                // (the program maps its parts first), so the click was lost.
                ADD_FAILURE() << "\"" << title << "\" still shown a minute after its click";
                click();
                continue;
            }
        }
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == MapNotify && !shown && titled(d, ev.xmap.window, title)) {
            shown = ev.xmap.window;
            click();
        } else if ((ev.type == UnmapNotify && ev.xunmap.window == shown) ||
                   (ev.type == DestroyNotify && ev.xdestroywindow.window == shown)) {
            break;
        }
    }
    XCloseDisplay(d);
}

// The watches started, joined when the program ends: before the test's
// own Xvfb stops (it was started before them, so it is stopped after), so
// that no watch outlives its server.
struct Watches {
    std::vector<std::thread> threads;
    ~Watches()
    {
        for (std::thread &t : threads)
            if (t.joinable())
                t.join();
    }
};

Watches &watches()
{
    static Watches w;
    return w;
}

}  // namespace

bool click_while_shown(const std::string &display, const std::string &title, int x, int y)
{
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    // Watching before the caller goes on, so that no map is missed.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    watches().threads.emplace_back(watch_and_click, d, display, title, x, y);
    return true;
}

}  // namespace ardeno_test
