// A connection to an X display for looking at other clients' windows.
//
// Another client may destroy or unmap its windows at any moment (a program
// ends, a menu pops down), between the moment a test lists them and the
// moment it asks about one. While a ForeignDisplay is open, the errors that
// only say so -- BadWindow and BadDrawable, and BadMatch from GetImage of a
// window no longer viewable -- are ignored on its connection: the Xlib call
// returns its failure value (0, or a null image) and the test sees no such
// window. Every other error, and every error of another connection, goes to
// the handler that was in force before.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>

namespace ardeno_test {

class ForeignDisplay {
public:
    explicit ForeignDisplay(const std::string &name);
    // Waits for the replies to what was sent (so that late errors are still
    // ignored), then closes the connection.
    ~ForeignDisplay();
    ForeignDisplay(const ForeignDisplay &) = delete;
    ForeignDisplay &operator=(const ForeignDisplay &) = delete;

    Display *get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    Display *display_ = nullptr;
};

// Sends `window` a client message of type `type` (format 32) holding
// `data`; the client that made the window gets it, whatever it selects.
void send_client_message(Display *d, Window window, Atom type, std::initializer_list<long> data = {});

}  // namespace ardeno_test
