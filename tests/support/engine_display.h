// The drawing engine's X set-up and fonts on a test display, and their
// release before the display closes. Header-only: the engine's symbols
// come from the test program's own libraries.
#pragma once

#include <gtest/gtest.h>

#include "base/globals.h"
#include "draw/screen.h"
#include "xdevice/screen_colors.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "xdevice/xfonts.h"

#include <X11/Xlib.h>

#include <string>

namespace ardeno_test {

// Opens `name` as the engine's display with its colours and fonts (the X
// set-up alone: no logo, signature or file defaults). Fails the test when
// the display cannot be opened.
inline void open_engine_display(const std::string &name)
{
    display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    StackWindowInit(1);
    xplot_Xsets(0);
    testing::internal::CaptureStdout();
    Plot_load_fonts();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(disp, nullptr);
}

// Forgets the engine's display with its cursors and error handlers; the
// connection itself stays open for its owner to close.
inline void forget_engine_display()
{
    zoomCursor = theCursor = 0;
    dotMap = 0;
    disp = nullptr;
    display = nullptr;
    XSetErrorHandler(nullptr);
    XSetIOErrorHandler(nullptr);
}

// Releases what open_engine_display set up and closes the display.
inline void close_engine_display()
{
    if (!display)
        return;
    close_X_contexts();
    Plot_free_fonts();
    Display *d = display;
    forget_engine_display();
    XCloseDisplay(d);
}

}  // namespace ardeno_test
