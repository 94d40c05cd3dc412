// What a window of a TrueColor screen shows, in RGB, once it is mapped,
// for comparison with a reference picture.
#pragma once

#include "support/ghostscript.h"
#include "support/process.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>

namespace ardeno_test {

inline bool window_viewable(Widget w)
{
    XWindowAttributes a{};
    return XtWindow(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

// Where a widget's window is on the screen.
struct Rect {
    int x, y, width, height;
};
inline Rect screen_rect(Widget w)
{
    Display *d = XtDisplay(w);
    XWindowAttributes a{};
    XGetWindowAttributes(d, XtWindow(w), &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, XtWindow(w), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Clicks button 1 in the middle of the widget's window with xdotool on the
// named display: "" when xdotool did it, else what it said.
inline std::string click_middle(const std::string &display_name, Widget w)
{
    const Rect r = screen_rect(w);
    RunOptions options;
    options.env["DISPLAY"] = display_name;
    const RunResult res = run({"xdotool", "mousemove", std::to_string(r.x + r.width / 2),
                               std::to_string(r.y + r.height / 2), "click", "1"},
                              options);
    return res.status == 0 ? "" : "xdotool: " + res.err;
}

inline Image grab_window(Widget w)
{
    Image img;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a))
        return img;
    XImage *x = XGetImage(XtDisplay(w), XtWindow(w), 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!x)
        return img;
    img.width = a.width;
    img.height = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < a.width; ++i) {
            const unsigned long p = XGetPixel(x, i, y);
            img.rgb.push_back(static_cast<uint8_t>((p & x->red_mask) >> 16));
            img.rgb.push_back(static_cast<uint8_t>((p & x->green_mask) >> 8));
            img.rgb.push_back(static_cast<uint8_t>(p & x->blue_mask));
        }
    XDestroyImage(x);
    return img;
}

}  // namespace ardeno_test
