// The wait at the end of an interactive window resize: events are
// dispatched until the pointer buttons are released, so the window is
// redrawn once, at its final size.
#include "app/window_services.h"

#include "app/startup.h"
#include "draw/expose.h"
#include "draw/screen.h"
#include "xdevice/screen_window.h"

#include <Xm/Xm.h>

int IS_CHECK_RESIZE;
int POINTER_TOOL_LOOPS;

void CHECK_RESIZE(Widget widget, unsigned long other_window, int *width, int *height)
{
    const Window win = widget ? XtWindow(widget) : other_window;
    auto report = [&] {
        Dimension w = 0, h = 0;
        if (widget)
            XtVaGetValues(widget, XmNwidth, &w, XmNheight, &h, nullptr);
        if (width)
            *width = w;
        if (height)
            *height = h;
    };
    // Inside a pointer tool's loop (PointerToolLoop) the wait would take
    // the tool's press, motions and release, and hold the tool until the
    // button it waits on is let go.
    if (!win || !display || POINTER_TOOL_LOOPS > 0) {
        report();
        return;
    }
    IS_CHECK_RESIZE = 1;
    for (;;) {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned int mask = 0;
        QUERYPointer(win, &root, &child, &rx, &ry, &wx, &wy, &mask, 1);
        if (UxAppContext)
            while (XtAppPending(UxAppContext))
                XtAppProcessEvent(UxAppContext, XtIMAll);
        if (mask == 0)
            break;
    }
    if (widget && (width || height))
        report();
    IS_CHECK_RESIZE = 0;
}
