// Frames read from the server: the shell holding a widget, the frame a
// window manager put around a shell and its extents (announced or
// measured), a window's rectangle on the root window and its properties,
// and the work area the manager announces.
#include "app/place_internal.h"

#include "draw/screen.h"
#include "model/limits.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <map>
#include <vector>

namespace place {

// The window-manager shell holding widget; null when none.
Widget wm_shell_of(Widget widget)
{
    while (widget && !XtIsWMShell(widget))
        widget = XtParent(widget);
    return widget;
}

bool is_plot_window_shell(Widget shell)
{
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top && XtParent(mainplotwindow[n].top) == shell)
            return true;
    return false;
}

ShellBox shell_box(Widget shell)
{
    Position x = 0, y = 0;
    Dimension width = 0, height = 0, border = 0;
    XtVaGetValues(shell, XtNx, &x, XtNy, &y, XtNwidth, &width, XtNheight, &height, XtNborderWidth, &border,
                  nullptr);
    return {x, y, width + 2 * border, height + 2 * border};
}

// ---- Frames ----------------------------------------------------------------

// Kept for a frame not seen yet: room for a title bar and borders.
constexpr FrameExtents kFrameMargin{6, 6, 32, 6};

// The extents of the last frame seen around a window of the program, on
// the display named; none before. Once a manager has announced the
// extents of a frame, those measured are no longer taken: a frame may be
// measured while the manager is still changing it, or be one the manager
// does not announce (drawn otherwise).
Display *extents_display = nullptr;
FrameExtents seen_extents;
bool seen_announced = false;

void saw_extents(Display *d, const FrameExtents &e, bool announced)
{
    if (!announced && seen_announced && extents_display == d)
        return;
    extents_display = d;
    seen_extents = e;
    seen_announced = announced;
}

void saw_own_extents(Widget shell, const FrameExtents &e, bool announced)
{
    saw_extents(XtDisplay(shell), e, announced);
    if (std::find(hooked.begin(), hooked.end(), shell) == hooked.end())
        return;
    OwnExtents &own = own_extents[shell];
    if (announced || !own.announced)
        own = {e, announced};
}

void forget_frames_seen(Display *d)
{
    std::erase_if(own_extents, [&](const auto &own) { return XtDisplay(own.first) == d; });
    if (extents_display == d)
        extents_display = nullptr;
}

// Whether a window manager runs on the screen: a client redirects the
// root window's children.
bool manager_running(Screen *s)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(DisplayOfScreen(s), RootWindowOfScreen(s), &a) &&
           (a.all_event_masks & SubstructureRedirectMask) != 0;
}

// The child of the root window that holds window w: the manager's frame,
// or w itself when none was put around it.
Window top_window(Display *d, Window w)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return w;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

// Window w's rectangle on the root window, borders included.
bool root_box(Display *d, Window w, ShellBox *box)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, a.root, -a.border_width, -a.border_width, &x, &y, &child);
    *box = {x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    return true;
}

bool is_mapped(Widget shell)
{
    XWindowAttributes a{};
    return XtIsRealized(shell) && XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) &&
           a.map_state != IsUnmapped;
}

// The values of window w's property `name` of type `type` (the name's
// own atom when `type` is None) and format 32, at most `count`; none when
// the name was never made, the property is absent or of another type.
std::vector<long> window_longs(Display *d, Window w, const char *name, Atom type, long count)
{
    // Only asked for when some client has made the name.
    const Atom atom = XInternAtom(d, name, True);
    if (atom == None)
        return {};
    if (type == None)
        type = atom;
    Atom got = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    // Values of format 32 come as longs.
    if (XGetWindowProperty(d, w, atom, 0, count, False, type, &got, &format, &n, &after, &data) ==
            Success &&
        got == type && format == 32 && data)
        values.assign(reinterpret_cast<const long *>(data), reinterpret_cast<const long *>(data) + n);
    if (data)
        XFree(data);
    return values;
}

// The same of a realized shell's window.
std::vector<long> long_property(Widget shell, const char *name, Atom type, long count)
{
    return window_longs(XtDisplay(shell), XtWindow(shell), name, type, count);
}

// The work area of screen s: the one the manager running announces for
// the current desktop (_NET_WORKAREA), the whole screen where none does.
// A manager that has gone may have left its announcement behind: it is
// only believed while one runs.
ShellBox work_area(Screen *s)
{
    if (!manager_running(s))
        return {0, 0, WidthOfScreen(s), HeightOfScreen(s)};
    Display *d = DisplayOfScreen(s);
    const Window root = RootWindowOfScreen(s);
    const std::vector<long> desktop = window_longs(d, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
    // Four values a desktop, for as many desktops as a manager keeps.
    const std::vector<long> areas = window_longs(d, root, "_NET_WORKAREA", XA_CARDINAL, 4 * 64);
    return Ard_work_area(areas, desktop.empty() ? 0 : desktop[0], WidthOfScreen(s), HeightOfScreen(s));
}

// The extents the manager announces on a shell known to be mapped.
bool announced_on_mapped(Widget shell, FrameExtents *extents)
{
    if (!Ard_frame_extents_announced(long_property(shell, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4), extents))
        return false;
    saw_own_extents(shell, *extents, true);
    return true;
}

// The extents the manager announces on a mapped shell. Those on a shell
// not shown tell nothing of its next frame: a manager may leave them at 0
// when the shell is popped down (openbox does).
bool announced_extents(Widget shell, FrameExtents *extents)
{
    return is_mapped(shell) && announced_on_mapped(shell, extents);
}

// The rectangle on the root window of what holds a mapped shell: its
// frame, or the shell itself when none was put around it (`framed`
// tells which); false when the shell is not mapped. The extents of a
// frame are noted: those the manager announces on the shell, else those
// measured.
bool mapped_frame(Widget shell, ShellBox *frame, bool *framed)
{
    if (framed)
        *framed = false;
    if (!is_mapped(shell))
        return false;
    Display *d = XtDisplay(shell);
    const Window top = top_window(d, XtWindow(shell));
    if (!root_box(d, top, frame))
        return false;
    if (top == XtWindow(shell))
        return true;
    if (framed)
        *framed = true;
    ShellBox own{};
    FrameExtents e;
    if (!announced_on_mapped(shell, &e) && root_box(d, XtWindow(shell), &own) &&
        Ard_frame_extents_measured(*frame, own, &e))
        saw_own_extents(shell, e, false);
    return true;
}

// A realized shell's own rectangle on the root window.
ShellBox shell_root_box(Widget shell)
{
    ShellBox box{};
    root_box(XtDisplay(shell), XtWindow(shell), &box);
    return box;
}

// Notes the extents of a frame of the program's shown windows (dialogs
// and plot windows), when none is known yet for this display.
void look_for_extents(Display *d)
{
    if (extents_display == d)
        return;
    auto look = [&](Widget shell) {
        FrameExtents e;
        ShellBox frame{};
        if (shell && XtIsRealized(shell) && XtDisplay(shell) == d && !announced_extents(shell, &e))
            mapped_frame(shell, &frame);
        return extents_display == d;
    };
    for (const DialogState &s : W_plotstate)
        if (s.created && s.interface && look(GetTrueToplevel(s.interface)))
            return;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top && look(XtParent(mainplotwindow[n].top)))
            return;
}

// What the manager running adds around `shell`: the extents it announces
// on the shell, else those of the last frame seen around the shell
// itself, else (a shell not framed yet) those of a frame seen around
// another window of the program, else a margin.
FrameExtents extents_of(Widget shell)
{
    FrameExtents e;
    if (announced_extents(shell, &e))
        return e;
    if (const auto it = own_extents.find(shell); it != own_extents.end())
        return it->second.extents;
    look_for_extents(XtDisplay(shell));
    return extents_display == XtDisplay(shell) ? seen_extents : kFrameMargin;
}

FrameExtents managed_extents(Widget shell)
{
    return manager_running(XtScreen(shell)) ? extents_of(shell) : FrameExtents{};
}

}  // namespace place
