// What a window of a TrueColor screen shows, in RGB, once it is mapped,
// for comparison with a reference picture.
#pragma once

#include "support/ghostscript.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace ardeno_test {

inline bool window_viewable(Widget w)
{
    XWindowAttributes a{};
    return XtWindow(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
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
