// Ignores the errors of windows that vanish under a ForeignDisplay.
#include "support/foreign_windows.h"

#include <X11/Xproto.h>

#include <algorithm>
#include <vector>

namespace ardeno_test {
namespace {

// The open foreign connections, and the handler in force before the first.
std::vector<Display *> &foreign()
{
    // Built at the first call, so it is ready whenever a connection is opened.
    static std::vector<Display *> list;
    return list;
}
XErrorHandler previous = nullptr;

// BadMatch has many causes, so it counts as a vanished window for GetImage alone.
bool window_gone(const XErrorEvent &e)
{
    return e.error_code == BadWindow || e.error_code == BadDrawable ||
           (e.error_code == BadMatch && e.request_code == X_GetImage);
}

// Xlib has one error handler for the whole process, so the connection must be looked up before an
// error is dropped.
int ignore_vanished(Display *d, XErrorEvent *e)
{
    const auto &list = foreign();
    if (window_gone(*e) && std::find(list.begin(), list.end(), d) != list.end())
        return 0;
    return previous ? previous(d, e) : 0;
}

}  // namespace

ForeignDisplay::ForeignDisplay(const std::string &name) : display_(XOpenDisplay(name.c_str()))
{
    if (!display_)
        return;
    // Installed for the first connection only; a second time, previous would become this handler
    // and call itself without end.
    if (foreign().empty())
        previous = XSetErrorHandler(ignore_vanished);
    foreign().push_back(display_);
}

ForeignDisplay::~ForeignDisplay()
{
    if (!display_)
        return;
    XSync(display_, False);
    auto &list = foreign();
    list.erase(std::find(list.begin(), list.end(), display_));
    // Connections may close in any order; the last one restores the handler.
    if (list.empty())
        XSetErrorHandler(previous);
    XCloseDisplay(display_);
}

void send_client_message(Display *d, Window window, Atom type, std::initializer_list<long> data)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    // A message of format 32 holds five values: missing ones stay zero, further ones are dropped.
    int n = 0;
    for (long datum : data)
        if (n < 5)
            ev.xclient.data.l[n++] = datum;
    XSendEvent(d, window, False, NoEventMask, &ev);
}

}  // namespace ardeno_test
