// The drawing targets of plot windows on the screen: one made at every
// redraw entry, owned here and freed when the next one replaces it. The X
// side of a fresh target (the X window's size, name, input, cursor and
// mapping) is the X device's, reached through the hook record.
#include "draw/windows.h"

#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/layout.h"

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

}  // namespace

int NewWindow(const char *title, double x0, double y0, double x1, double y1, double, int window)
{
    if (!Ard_valid_window(window))
        return 0;
    switch_axis();
    auto target = std::make_unique<LocalWindow>();
    Ard_init_window(target.get(), x0, y0, x1, y1, window);
    const unsigned long xwin = xplot_windows[window];
    if (!xwin || !shell_hooks.prepare_window(xwin, title, &target->dev))
        return 0;

    // The replaced target goes only once the current target is the new one.
    std::unique_ptr<LocalWindow> old = std::move(made[window].target);
    made[window].target = std::move(target);
    Ard_attach_window_target(window, made[window].target.get());
    gra_win_info = made[window].target.get();
    if (old)
        release_X(&old->dev);
    shell_hooks.map_window(xwin);
    return 1;
}
