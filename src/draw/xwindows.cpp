// The X half of the plot-window registry: the drawing targets of plot
// windows on the screen (one made at every redraw entry, owned here and
// freed when the next one replaces it), the echo context's creation, the
// removal of queued Expose events and the proportional resize of a plot
// window.
#include "draw/windows.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/xdefaults.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <memory>

namespace {

// The target NewWindow made last for each window number.
struct OwnedTarget {
    std::unique_ptr<LocalWindow> target;
    ~OwnedTarget()
    {
        if (target)
            release_X(&target->dev);
    }
};
OwnedTarget made[ARD_MAXWIN];

// Tells the window manager the program's position and size of the window
// and its name.
void describe_window(Window xwin, const char *title, int width, int height)
{
    XSizeHints size{};
    size.flags = PPosition | PSize;
    size.x = 0;
    size.y = 0;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(disp, xwin, &size);
    const char *name = title ? title : "";
    XStoreName(disp, xwin, name);
    XSetIconName(disp, xwin, name);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(disp, xwin, &hints);
}

}  // namespace

int NewWindow(const char *title, double x0, double y0, double x1, double y1, double, int window)
{
    if (!Ard_valid_window(window))
        return 0;
    switch_axis();
    auto target = std::make_unique<LocalWindow>();
    Ard_init_window(target.get(), x0, y0, x1, y1, window);
    const Window xwin = xplot_windows[window];
    XWindowAttributes a;
    if (!xwin || !disp || !XGetWindowAttributes(disp, xwin, &a))
        return 0;
    describe_window(xwin, title, std::max(a.width, ARD_MIN_DRAWN_SIZE), std::max(a.height, ARD_MIN_DRAWN_SIZE));
    shell_hooks.screen_device(xwin, &target->dev);
    // The toolkit's own events on the drawing area stay selected.
    XSelectInput(disp, xwin,
                 a.your_event_mask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                     ExposureMask);
    set_echoGC(xwin);
    if (theCursor)
        XDefineCursor(disp, xwin, theCursor);

    // The replaced target goes only once the current target is the new one.
    std::unique_ptr<LocalWindow> old = std::move(made[window].target);
    made[window].target = std::move(target);
    Ard_attach_window_target(window, made[window].target.get());
    gra_win_info = made[window].target.get();
    if (old)
        release_X(&old->dev);
    XMapWindow(disp, xwin);
    return 1;
}

// The echo context has one maker, the shell's pointer selection set-up
// (which start-up runs before any plot window exists).
void set_echoGC(unsigned long xwin)
{
    if (disp && xwin)
        shell_hooks.make_pointer_tools();
}

void free_next_expose(unsigned long xwin)
{
    if (!disp || !xwin)
        return;
    XEvent event;
    while (XCheckTypedWindowEvent(disp, xwin, Expose, &event)) {
    }
}
