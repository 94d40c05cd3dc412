// A plot window's X window as the shell sees it (see screen_window.h).
#include "xdevice/screen_window.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/animation.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/screen_redraw.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "model/limits.h"

#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>

// Keeps a plot window's X window in step with its drawing target: prepares and maps it, answers
// exposures, runs animations on it, resizes it to a proportion, and saves or restores its raster.
// X_prepare_window selects the Expose input that later leads to xplot_expose_window, which either
// copies the back pixmap or redraws, depending on the size stored in the target. AnimatePlot
// finishes by spoiling that stored size, so the next exposure redraws. The functions share the
// per-window tables and the current window and target globals, so the order in which those are set
// matters.
void xplot_expose_window(Window xwin)
{
    if (!imageGc || !disp)
        return;
    const int saved = windownum;
    const int w = get_windownum(xwin);
    LocalWindow *target = w > 0 ? Ard_window_target(w) : nullptr;
    if (!target || !target->dev.screen)
        return;
    Ard_set_current_window(w);
    gra_win_info = target;

    int width = 0, height = 0;
    if (Ard_drawn_size(xwin, &width, &height)) {
        // Compared before the new size is stored, or a change would never show. Both sides are
        // drawn sizes: a window shrunk from 140 to 120 wide still counts as 150, so the pixmap is
        // copied. The width bumped by XCLeararea differs here and forces the redraw.
        const bool changed = width != target->dev.area_width || height != target->dev.area_height;
        target->dev.area_width = width;
        target->dev.area_height = height;
        const PlotWindowWidgets &p = mainplotwindow[w];
        if (!changed && p.back_pixmap)
            XCopyArea(disp, p.back_pixmap, xwin, imageGc, 0, 0, static_cast<unsigned>(p.pixmap_width),
                      static_cast<unsigned>(p.pixmap_height), 0, 0);
        else
            DrawWindowX(target, redraw_alldata(target));
    }
    // The whole picture has just been painted, so one pass answers all Exposes already queued,
    // including the several that XCLeararea sends.
    free_next_expose(xwin);
    Ard_set_current_window(saved);
    // Set again after the switch back, so that it names the exposed window's target whatever the
    // switch did to it.
    gra_win_info = target;
}

int QUERYPointer(Window xwin, Window *root, Window *child, int *root_x, int *root_y, int *win_x, int *win_y,
                 unsigned int *state, int clear)
{
    if (!disp)
        return 0;
    const int result = XQueryPointer(disp, xwin, root, child, root_x, root_y, win_x, win_y, state);
    // The low eight bits hold Shift, Lock, Control and Mod1 to Mod5; buttons start at bit 8.
    // Control with button 1, 0x104, becomes 0x100.
    if (clear)
        *state &= ~0xFFu;
    return result;
}

void AnimatePlot(int step)
{
    const int w = windownum;
    if (!Ard_valid_window(w) || is_3d(w) || !disp)
        return;
    LocalWindow *target = Ard_window_target(w);
    const Window xwin = xplot_windows[w];
    int width = 0, height = 0;
    if (!target || !xwin || !Ard_drawn_size(xwin, &width, &height))
        return;
    gra_win_info = target;
    target->dev.area_width = width;
    target->dev.area_height = height;
    set_X_drawable(&target->dev, xwin);
    // Zero width and height reach to the window's edges; False keeps the clear from queueing
    // Exposes of its own.
    XClearArea(disp, xwin, 0, 0, 0, 0, False);
    AnimateDrawWindowX(target, Ard_screen_background(), step);
    // The window may be closed or given another target during the run; target must not be touched
    // then.
    if (xplot_windows[w] != xwin || Ard_window_target(w) != target)
        return;
    // XCLeararea bumps the width of the current target, so this one has to be current first.
    gra_win_info = target;
    XCLeararea(xwin);
}

void xplot_set_proportion(int window, int a, int b)
{
    if (NODISPLAYFROMNET || !disp || window < 1 || window >= ARD_MAXWIN || !xplot_windows[window])
        return;
    const PlotWindowWidgets &p = mainplotwindow[window];
    if (!p.top)
        return;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(disp, xplot_windows[window], &attrs))
        return;
    int width = 0, height = 0;
    if (!xplot_proportion_size(attrs.width, attrs.height, a, b, &width, &height))
        return;
    // Comes last, so the size limits win over the proportion.
    Ard_clamp_window_size(&width, &height);
    shell_hooks.resize_window_shell(window, width, height);
}

bool X_restore_raster_snapshot(int w)
{
    const PlotWindowWidgets &p = mainplotwindow[w];
    if (!disp || !imageGc || !localimageMap[w] || !p.back_pixmap || p.pixmap_width <= 0 || p.pixmap_height <= 0)
        return false;
    XPutImage(disp, p.back_pixmap, imageGc, localimageMap[w], 0, 0, 0, 0, static_cast<unsigned>(p.pixmap_width),
              static_cast<unsigned>(p.pixmap_height));
    return true;
}

void X_take_raster_snapshot(int w)
{
    // The slot is emptied first: if there is no pixmap or XGetImage fails,
    // X_restore_raster_snapshot finds null and returns false instead of putting back an old
    // raster.
    if (localimageMap[w]) {
        XDestroyImage(localimageMap[w]);
        localimageMap[w] = nullptr;
    }
    const PlotWindowWidgets &p = mainplotwindow[w];
    if (disp && p.back_pixmap && p.pixmap_width > 0 && p.pixmap_height > 0)
        localimageMap[w] = XGetImage(disp, p.back_pixmap, 0, 0, static_cast<unsigned>(p.pixmap_width),
                                     static_cast<unsigned>(p.pixmap_height), AllPlanes, ZPixmap);
}

void X_await_input()
{
    // XPending also flushes pending requests and counts events Xlib has already read, which
    // polling the socket alone would miss.
    if (disp && XPending(disp) == 0) {
        pollfd p{ConnectionNumber(disp), POLLIN, 0};
        poll(&p, 1, 1);
    }
}

bool X_screen_size(int *width, int *height)
{
    if (!display)
        return false;
    *width = DisplayWidth(display, screen);
    *height = DisplayHeight(display, screen);
    return true;
}

namespace {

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

int X_prepare_window(unsigned long xwin, const char *title, DeviceInfo *dev)
{
    XWindowAttributes a;
    if (!xwin || !disp || !XGetWindowAttributes(disp, xwin, &a))
        return 0;
    describe_window(xwin, title, std::max(a.width, ARD_MIN_DRAWN_SIZE), std::max(a.height, ARD_MIN_DRAWN_SIZE));
    set_X(xwin, dev);
    // The toolkit's own events on the drawing area stay selected.
    XSelectInput(disp, xwin,
                 a.your_event_mask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                     ExposureMask);
    set_echoGC(xwin);
    // Looked at only after the pointer tools were requested; without a cursor the window shows its
    // parent's.
    if (theCursor)
        XDefineCursor(disp, xwin, theCursor);
    return 1;
}

void X_map_window(unsigned long xwin)
{
    if (disp && xwin)
        XMapWindow(disp, xwin);
}

// The echo context has one maker, the shell's pointer selection set-up
// (which start-up runs before any plot window exists).
void set_echoGC(unsigned long xwin)
{
    // Runs for each window prepared, so the test for an existing context is left to the hook.
    if (disp && xwin)
        shell_hooks.make_pointer_tools();
}

void free_next_expose(unsigned long xwin)
{
    if (!disp || !xwin)
        return;
    XEvent event;
    // Never waits, and leaves other event types and other windows' events queued in order.
    while (XCheckTypedWindowEvent(disp, xwin, Expose, &event)) {
    }
}
