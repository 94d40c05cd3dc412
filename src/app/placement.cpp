// Where the program's shells open: the frame a window manager puts
// around each, the watching of a placed shell's frame until it stands
// where it was placed, the dialog in use and the windows one action of
// the user opens (see the header), and the shells shown again to a
// manager that comes after their map request was lost.
#include "app/placement.h"

#include "app/dialog_runtime.h"
#include "draw/screen.h"
#include "model/limits.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace {
// The shell of the dialog whose callback runs (ArdDialogInUse); it may
// have gone since, so it is only used while a live dialog has it.
Widget in_use_shell = nullptr;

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

// The extents of the last frame seen around each shell itself: a manager
// may frame windows of one program differently (thinner borders for one
// it takes for a dialog), so a shell shown again is placed by its own. The
// extents the manager announced on the shell are kept over those measured
// around it, which may be taken while the manager is still changing the
// frame. Only the shells watched are recorded: the record goes with the
// shell.
struct OwnExtents {
    FrameExtents extents;
    bool announced = false;
};
std::map<Widget, OwnExtents> own_extents;
// The shells whose structure events are watched.
std::vector<Widget> hooked;

void saw_own_extents(Widget shell, const FrameExtents &e, bool announced)
{
    saw_extents(XtDisplay(shell), e, announced);
    if (std::find(hooked.begin(), hooked.end(), shell) == hooked.end())
        return;
    OwnExtents &own = own_extents[shell];
    if (announced || !own.announced)
        own = {e, announced};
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

// The extents the manager announces on a mapped shell. Those on a shell
// not shown tell nothing of its next frame: a manager may leave them at 0
// when the shell is popped down (openbox does).
bool announced_extents(Widget shell, FrameExtents *extents)
{
    if (!is_mapped(shell) ||
        !Ard_frame_extents_announced(long_property(shell, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4), extents))
        return false;
    saw_own_extents(shell, *extents, true);
    return true;
}

// The rectangle on the root window of what holds a mapped shell: its
// frame, or the shell itself when none was put around it; false when the
// shell is not mapped. The extents of a frame are noted: those the
// manager announces on the shell, else those measured.
bool mapped_frame(Widget shell, ShellBox *frame)
{
    if (!is_mapped(shell))
        return false;
    Display *d = XtDisplay(shell);
    const Window top = top_window(d, XtWindow(shell));
    if (!root_box(d, top, frame))
        return false;
    ShellBox own{};
    FrameExtents e;
    if (top != XtWindow(shell) && !announced_extents(shell, &e) && root_box(d, XtWindow(shell), &own) &&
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

// ---- Placed shells -----------------------------------------------------------

// A shell placed under a manager: where its frame was placed, and where
// it was when last popped down. The record goes with the shell.
struct Placed {
    ShellBox frame;        // where its frame was placed
    ShellBox asked;        // the shell's position asked for and its size inside its border
    int moves = 0;         // moves asked for since, after the frame was seen elsewhere
    bool watching = false; // until its frame has been seen where it was placed
    bool left = false;     // popped down since it was placed
    ShellBox left_frame{}; // its frame then
    bool reframe = false;  // placed where its first frame is seen, moved into the work area
};
std::map<Widget, Placed> placed;
// The shells a manager has put in a frame at least once.
std::vector<Widget> framed_before;

// The outermost ArdDialogInUse: one action of the user. The dialog in use
// when it began, and the shells it popped up, in order.
int action_depth = 0;
Widget action_in_use = nullptr;
Widget action_control = nullptr;   // the control that began it, when no shell
std::vector<Widget> action_opened;

// The plot window placed last: the next one cascades from it.
Widget last_plot = nullptr;
// Dialogs that ask the user something at start-up (Ard_keep_on_top).
std::vector<Widget> on_top;
// The plot window whose title bar and menu bar stay clear of the dialog
// that opened with it at start-up (Ard_keep_bars_clear), until the user
// acts.
struct StartUpBars {
    Widget plot = nullptr, dialog = nullptr;
};
StartUpBars start_up_bars;

// The plot windows laid out one after another (Ard_plot_layout), for the
// first six: where the first stood when the second was placed. Off until
// then, and again when a plot window opens with none shown.
constexpr int kLaidOut = 6;
struct Layout {
    bool on = false;
    int x = 0, y = 0;
};
Layout layout;

// A plot window placed at a free place of the layout goes under the plot
// windows of later places that it would cover (`over`), and stays above
// the others it covers (`beneath`), once mapped: as it would stand had it
// opened in its turn.
//
// The stack is read only once the manager has answered all the program
// asked before: a manager stacks a frame as it maps it, and handles a
// restack some time after it was asked, so a stack read meanwhile is one
// on the way (a step asked for again then is handled after the next one,
// and undoes it). The answer is that of `probe`, a window never mapped,
// asked to grow by a pixel after the program's requests: the manager makes
// the change once it has handled those before, and the server tells of it
// then.
struct Under {
    std::vector<Widget> over, beneath;
    int asks = 0;
    bool raising = false;   // the manager took "under" for "to the bottom"
    Window probe = None;    // asked, not answered yet
};
std::map<Widget, Under> under;
// Asks the manager, while a shell stands otherwise, to stack it as Under
// says.
void keep_under(Widget shell, bool answered = false);
// The shell whose Under waits on window w's answer; null when none.
Widget awaiting_answer(Window w)
{
    for (const auto &[shell, u] : under)
        if (u.probe == w)
            return shell;
    return nullptr;
}

// A shell that goes under none any more; the probe it waits on goes.
void forget_under(Widget shell)
{
    const auto it = under.find(shell);
    if (it == under.end())
        return;
    if (it->second.probe != None)
        XDestroyWindow(XtDisplay(shell), it->second.probe);
    under.erase(it);
}

// A manager may put a frame a few pixels off the place asked for, or be
// larger than the margin kept for it: the shell is moved (and cut) until
// its frame stands where it was placed, at most this many times.
constexpr int kFrameMoves = 3;

// The size inside its border of a realized shell's window, as the server
// has it now.
bool window_size(Widget shell, int *width, int *height)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a))
        return false;
    *width = a.width;
    *height = a.height;
    return true;
}

// Structure events of a placed shell: once it is mapped and framed, its
// frame is brought to where it was placed, at the frame's own size. A
// frame found elsewhere is moved there; a frame larger than the one
// planned (a manager whose extents were not known yet) keeps the shell's
// size and is only moved wholly onto the screen; a frame larger than the
// screen cuts the shell by what is too much. Each move asks for the
// frame's place itself (the manager puts the frame's corner where the
// shell asks to be), not for a step from where the frame is seen: until
// the manager has handled a move, the frame is seen where it was, and
// the same move is not asked for twice.
//
// A shell shown before any manager ran is framed where it stands when one
// comes, the frame growing past the screen's edge: framed for the first
// time, and not placed by a frame then, it is watched the same way, its
// place being where its frame is first seen, moved into the work area.
void first_frame(Widget shell, const XReparentEvent &e)
{
    if (e.parent == RootWindowOfScreen(XtScreen(shell)) ||
        std::find(framed_before.begin(), framed_before.end(), shell) != framed_before.end())
        return;
    framed_before.push_back(shell);
    Placed &p = placed[shell];
    if (p.watching)
        return;   // placed by its frame already
    p.watching = p.reframe = true;
    p.moves = 0;
}

// ---- Frames kept inside the work area ---------------------------------------
//
// A manager frames a window, announces its frame's extents and its work
// area each in an order of its own, and one started after the program
// frames the windows shown where they stand: a frame may grow past the
// screen's edge or under a panel at any of these steps, after the frame
// was first seen. So the frame of every shell shown is watched too (its
// ConfigureNotify), and at each of these steps (the shell framed or
// mapped, the frame resized, the extents or the work area announced or
// changed) a frame that is not wholly inside the work area is moved (and
// cut) into it, until it stands there.
//
// A frame moved by someone else (the user dragging it, a pager, another
// client) is the user's: it is not moved again, at any step, until the
// program places its shell anew (Ard_place_shell, a dialog shown again).
// The program knows its own moves: those the watch of a placed shell asks
// for, and those asked for here. So a frame seen elsewhere at its own
// size while neither is under way (the manager had put it where the
// program wanted) was moved by another. A frame that changes size is the
// manager's doing (framed again, other extents), not a move.
struct Fit {
    bool on = false;         // a step was seen, the frame not yet inside
    bool moved = false;      // moved by another since the program placed it
    int moves = 0;           // moves asked for since
    ShellBox seen{};         // the frame as last seen
    ShellBox asked_at{};     // the frame when the last move was asked for
    ShellBox asked{};        // what that move asked for
    Window frame = 0;        // the frame whose events are watched
};
std::map<Widget, Fit> fits;
// A manager that never puts the frame where it is asked is asked at most
// this many times at each step.
constexpr int kFitMoves = 4;

void keep_in_area(Widget shell, bool step);

// Whether another (the user, a pager) has moved a shell's frame since the
// program last placed the shell.
bool moved_by_another(Widget shell)
{
    const auto it = fits.find(shell);
    return it != fits.end() && it->second.moved;
}

// The shell whose frame is window w; null when none.
Widget shell_of_frame(Window w)
{
    for (const auto &[shell, fit] : fits)
        if (fit.frame == w)
            return shell;
    return nullptr;
}

// Watches the frame now holding a realized shell (its structure events).
void watch_frame_window(Widget shell)
{
    Display *d = XtDisplay(shell);
    const Window top = top_window(d, XtWindow(shell));
    Fit &f = fits[shell];
    if (top == XtWindow(shell) || top == f.frame)
        return;
    f.frame = top;
    XSelectInput(d, top, StructureNotifyMask);
}

// A manager may put the frame a few pixels off the place a window asks
// for, the same few at each request (twm: by its border, up and left). The
// largest such slip believed; a larger difference is a request the
// manager has not handled yet.
constexpr int kFrameSlip = 8;

// What a shell of inside size width x height asks for to get frame `want`,
// the frame being `frame` after it asked for `asked`: the slip seen then
// taken off.
ShellBox corrected(const ShellBox &want, const ShellBox &frame, const ShellBox &asked, int width, int height)
{
    ShellBox ask{want.x, want.y, std::max(1, width - (frame.width - want.width)),
                 std::max(1, height - (frame.height - want.height))};
    const int dx = frame.x - asked.x, dy = frame.y - asked.y;
    if (std::abs(dx) <= kFrameSlip && std::abs(dy) <= kFrameSlip) {
        ask.x -= dx;
        ask.y -= dy;
    }
    return ask;
}

// Raises a mapped shell's frame and gives it the focus: asked of the
// manager (twm, openbox), and by the message of the desktop's conventions
// that makes it the active window (_NET_ACTIVE_WINDOW, from an
// application), for one that only raises at that message (fluxbox).
void raise_shell(Widget shell)
{
    Display *d = XtDisplay(shell);
    XRaiseWindow(d, XtWindow(shell));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = XtWindow(shell);
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;   // from an application
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, RootWindowOfScreen(XtScreen(shell)), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
}

// A window shown later goes under a dialog that asks at start-up: at the
// map of the window and at that of its frame (fluxbox stacks the frame
// when it maps it, after the window).
void under_askers(Widget shell)
{
    if (std::find(on_top.begin(), on_top.end(), shell) == on_top.end())
        for (Widget w : on_top)
            if (is_mapped(w))
                raise_shell(w);
}

// The start-up rule (Ard_keep_bars_clear), run again as the frames of its
// windows change.
void keep_start_up_bars(Widget shell);

void follow_frame(Widget shell, XEvent *event)
{
    if (event->type == ReparentNotify)
        first_frame(shell, event->xreparent);
    if (event->type != MapNotify && event->type != ConfigureNotify && event->type != ReparentNotify)
        return;
    if (event->type != ConfigureNotify && XtIsRealized(shell)) {
        watch_frame_window(shell);
        keep_in_area(shell, true);
    }
    if (event->type == MapNotify)
        under_askers(shell);
    const auto it = placed.find(shell);
    if (it == placed.end() || !it->second.watching) {
        keep_in_area(shell, false);
        return;
    }
    Placed &p = it->second;
    Display *d = XtDisplay(shell);
    ShellBox frame{};
    int width = 0, height = 0;
    if (!mapped_frame(shell, &frame) || Ard_same_box(frame, shell_root_box(shell)) ||
        !window_size(shell, &width, &height))
        return;   // not framed yet
    // Where the program's own moves bring it: no one else's.
    fits[shell].seen = frame;
    if (p.reframe) {
        p.frame = frame;
        p.reframe = false;
    }
    const ShellBox want =
        Ard_onto_area({p.frame.x, p.frame.y, frame.width, frame.height}, work_area(XtScreen(shell)));
    p.frame = want;
    if (Ard_same_box(frame, want)) {
        p.watching = false;
        return;
    }
    const ShellBox ask = corrected(want, frame, p.asked, width, height);
    if (p.moves > 0 && Ard_same_box(ask, p.asked))
        return;   // asked for already: the manager has not handled it yet
    if (p.moves >= kFrameMoves) {
        p.watching = false;
        return;
    }
    ++p.moves;
    p.asked = ask;
    if (ask.width != width || ask.height != height)
        XMoveResizeWindow(d, XtWindow(shell), ask.x, ask.y, static_cast<unsigned>(ask.width),
                          static_cast<unsigned>(ask.height));
    else
        XMoveWindow(d, XtWindow(shell), ask.x, ask.y);
}

void watch_frame(Widget shell, XtPointer, XEvent *event, Boolean *)
{
    follow_frame(shell, event);
    keep_start_up_bars(shell);
    keep_under(shell);
}

// A step of the manager (`step`), or another event of a shell whose frame
// is being brought into the work area: a frame not wholly inside is moved
// there. A placed shell whose frame is still watched is left to that watch;
// a frame another has moved, where it is.
void keep_in_area(Widget shell, bool step)
{
    if (!XtIsRealized(shell))
        return;
    Fit &f = fits[shell];
    ShellBox frame{};
    int width = 0, height = 0;
    Screen *s = XtScreen(shell);
    const bool framed = mapped_frame(shell, &frame) && top_window(XtDisplay(shell), XtWindow(shell)) != XtWindow(shell);
    const auto it = placed.find(shell);
    const bool watched = it != placed.end() && it->second.watching;
    if (framed && !f.on && !watched && frame.width == f.seen.width && frame.height == f.seen.height &&
        (frame.x != f.seen.x || frame.y != f.seen.y) && manager_running(s))
        f.moved = true;
    if (step || (framed && (frame.width != f.seen.width || frame.height != f.seen.height))) {
        f.on = true;
        f.moves = 0;
    }
    if (framed)
        f.seen = frame;
    if (f.moved) {
        f.on = false;
        return;
    }
    if (!f.on || !framed || !manager_running(s) || !window_size(shell, &width, &height) || watched)
        return;
    const ShellBox want = Ard_onto_area(frame, work_area(s));
    if (Ard_same_box(frame, want)) {
        f.on = false;
        return;
    }
    const ShellBox ask = f.moves > 0 ? corrected(want, frame, f.asked, width, height)
                                     : ShellBox{want.x, want.y, std::max(1, width - (frame.width - want.width)),
                                                std::max(1, height - (frame.height - want.height))};
    // Asked for already, and the manager has not moved the frame since.
    if (f.moves > 0 && Ard_same_box(ask, f.asked) && Ard_same_box(frame, f.asked_at))
        return;
    if (f.moves >= kFitMoves) {
        f.on = false;
        return;
    }
    ++f.moves;
    f.asked = ask;
    f.asked_at = frame;
    Display *d = XtDisplay(shell);
    if (ask.width != width || ask.height != height)
        XMoveResizeWindow(d, XtWindow(shell), ask.x, ask.y, static_cast<unsigned>(ask.width),
                          static_cast<unsigned>(ask.height));
    else
        XMoveWindow(d, XtWindow(shell), ask.x, ask.y);
}

// The structure events of a watched frame, and the properties of a shell
// (the extents its manager announces on it).
XtEventDispatchProc previous_configure_dispatch = nullptr, previous_map_dispatch = nullptr;

Boolean frame_dispatch(XEvent *event)
{
    if (event->type == ConfigureNotify && event->xconfigure.event == event->xconfigure.window) {
        if (Widget shell = awaiting_answer(event->xconfigure.window))
            keep_under(shell, true);
        else if (Widget shell = shell_of_frame(event->xconfigure.window)) {
            Boolean unused = False;
            watch_frame(shell, nullptr, event, &unused);
        }
    }
    if (event->type == MapNotify && event->xmap.event == event->xmap.window)
        if (Widget shell = shell_of_frame(event->xmap.window)) {
            under_askers(shell);
            keep_under(shell);
        }
    const XtEventDispatchProc previous =
        event->type == MapNotify ? previous_map_dispatch : previous_configure_dispatch;
    return previous ? previous(event) : False;
}

void watch_properties(Widget shell, XtPointer, XEvent *event, Boolean *)
{
    if (event->type == PropertyNotify &&
        event->xproperty.atom == XInternAtom(event->xany.display, "_NET_FRAME_EXTENTS", False))
        keep_in_area(shell, true);
    keep_start_up_bars(shell);
}

// Notes where the frame of a placed shell about to be popped down is.
void note_leaving(Widget shell)
{
    const auto it = placed.find(shell);
    if (it != placed.end() && mapped_frame(shell, &it->second.left_frame))
        it->second.left = true;
}

void forget_map_watch(Widget shell);

void forget_shell(Widget shell, XtPointer, XtPointer)
{
    placed.erase(shell);
    fits.erase(shell);
    own_extents.erase(shell);
    std::erase(on_top, shell);
    if (start_up_bars.plot == shell || start_up_bars.dialog == shell)
        start_up_bars = {};
    if (last_plot == shell)
        last_plot = nullptr;
    forget_under(shell);
    for (auto &[below, u] : under) {
        std::erase(u.over, shell);
        std::erase(u.beneath, shell);
    }
    std::erase(hooked, shell);
    std::erase(framed_before, shell);
    forget_map_watch(shell);
    std::erase(action_opened, shell);
    if (action_in_use == shell)
        action_in_use = nullptr;
}

// Where a shell's frame is, or will be: where it was placed while that is
// not seen yet; where it is when mapped; else its rectangle with a frame.
ShellBox frame_box(Widget shell)
{
    const auto it = placed.find(shell);
    if (it != placed.end() && it->second.watching)
        return it->second.frame;
    ShellBox frame{};
    if (mapped_frame(shell, &frame))
        return frame;
    return Ard_frame_of(shell_box(shell), manager_running(XtScreen(shell)) ? extents_of(shell) : FrameExtents{});
}

// Moves a shell popped up by the action under way so that its frame is
// `frame`. It may be mapped already, or about to be: the window is moved
// at once (the toolkit learns its place from the notice that follows).
void move_frame(Widget shell, const ShellBox &frame)
{
    Screen *s = XtScreen(shell);
    const bool managed = manager_running(s);
    const ShellBox asked = Ard_shell_for_frame(frame, managed ? extents_of(shell) : FrameExtents{});
    XMoveWindow(XtDisplay(shell), XtWindow(shell), asked.x, asked.y);
    if (const auto it = placed.find(shell); managed && it != placed.end()) {
        it->second.frame = frame;
        it->second.asked.x = asked.x;
        it->second.asked.y = asked.y;
        it->second.moves = 0;
        it->second.watching = true;
    }
}

// The dialog state whose shell is `shell`; null for none (a plot window).
DialogState *dialog_of(Widget shell)
{
    for (DialogState &d : W_plotstate)
        if (d.created && d.interface && GetTrueToplevel(d.interface) == shell)
            return &d;
    return nullptr;
}

// ---- A manager that comes ---------------------------------------------------
//
// A shell popped up is mapped by the manager once it handles the map
// request. A manager that goes before it has (one replaced, or stopped
// while it starts) leaves the shell an unmapped child of the root window,
// and a manager that starts later maps only the windows it finds mapped:
// the shell would never be shown. So when a manager announces itself on
// the screen (the MANAGER message of the ICCCM for its WM_S<n> selection,
// or _NET_SUPPORTING_WM_CHECK set on the root window), every shell the
// program shows that is not mapped, and not iconified, asks to be mapped
// again.

std::vector<Display *> root_watched;
XtEventDispatchProc previous_property_dispatch = nullptr, previous_client_dispatch = nullptr;

bool is_iconic(Widget shell)
{
    const std::vector<long> state = long_property(shell, "WM_STATE", None, 1);
    return state.size() == 1 && state[0] == IconicState;
}

// The shells the program shows: the shown dialogs' and the plot windows'.
std::vector<Widget> shells_shown()
{
    std::vector<Widget> shells;
    for (const DialogState &st : W_plotstate)
        if (st.shown && st.interface)
            shells.push_back(GetTrueToplevel(st.interface));
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top)
            shells.push_back(XtParent(mainplotwindow[n].top));
    return shells;
}

// A shell the program shows that is neither mapped nor iconified.
bool lost(Widget shell)
{
    return shell && XtIsWMShell(shell) && XtIsRealized(shell) && !is_mapped(shell) && !is_iconic(shell);
}

void map_shown_shells(Display *d)
{
    for (Widget shell : shells_shown())
        if (lost(shell) && XtDisplay(shell) == d)
            XMapWindow(d, XtWindow(shell));
}

// A manager that is itself still starting may lose a map request too,
// after it has announced itself (openbox now and then). So a shell about
// to be shown is looked at again some time later: when it is still one
// the program shows and neither mapped nor iconified, it asks to be
// mapped again, and is looked at again after twice the wait, a few times
// at most. A manager that was only slow gets a second request for a
// window it has mapped meanwhile, which maps nothing new.
constexpr unsigned long kFirstMapLook = 500;   // milliseconds
constexpr int kMapLooks = 5;                   // the last after 15.5 s in all

struct MapWatch {
    XtIntervalId timer = 0;
    int looks = 0;
};
std::map<Widget, MapWatch> map_watches;

void look_at_map(XtPointer client, XtIntervalId *)
{
    Widget shell = static_cast<Widget>(client);
    const auto it = map_watches.find(shell);
    if (it == map_watches.end())
        return;
    MapWatch &w = it->second;
    w.timer = 0;
    const std::vector<Widget> shown = shells_shown();
    // One in a frame is being handled by the manager.
    if (++w.looks > kMapLooks || std::find(shown.begin(), shown.end(), shell) == shown.end() || !lost(shell) ||
        top_window(XtDisplay(shell), XtWindow(shell)) != XtWindow(shell)) {
        map_watches.erase(it);
        return;
    }
    XMapWindow(XtDisplay(shell), XtWindow(shell));
    w.timer = XtAppAddTimeOut(XtWidgetToApplicationContext(shell), kFirstMapLook << w.looks, look_at_map, shell);
}

// Starts the looks at a shell about to be shown.
void watch_map(Widget shell)
{
    MapWatch &w = map_watches[shell];
    if (w.timer)
        XtRemoveTimeOut(w.timer);
    w.looks = 0;
    w.timer = XtAppAddTimeOut(XtWidgetToApplicationContext(shell), kFirstMapLook, look_at_map, shell);
}

void forget_map_watch(Widget shell)
{
    if (const auto it = map_watches.find(shell); it != map_watches.end()) {
        if (it->second.timer)
            XtRemoveTimeOut(it->second.timer);
        map_watches.erase(it);
    }
}

bool is_root(Display *d, Window w)
{
    for (int i = 0; i < ScreenCount(d); ++i)
        if (RootWindow(d, i) == w)
            return true;
    return false;
}

// The work area of each screen as last announced: a manager announces it
// again with the value it had (openbox when it reads its settings again),
// and announces the desktop at every switch.
std::map<Screen *, ShellBox> areas_seen;

// Notes the work area of each screen of d; true when one differs from the
// one noted before.
bool note_areas(Display *d)
{
    bool changed = false;
    for (int i = 0; i < ScreenCount(d); ++i) {
        Screen *s = ScreenOfDisplay(d, i);
        const ShellBox area = work_area(s);
        const auto [it, added] = areas_seen.try_emplace(s, area);
        if (!added && !Ard_same_box(it->second, area)) {
            it->second = area;
            changed = true;
        }
    }
    return changed;
}

// The work area or the desktop announced: a placed shell still watched
// goes on to its place in the work area; where the area has changed, every
// other frame is brought into it (a frame the user moved stays).
void area_changed(Display *d)
{
    const bool changed = note_areas(d);
    const std::vector<Widget> shells = hooked;
    for (Widget shell : shells) {
        if (XtDisplay(shell) != d || !XtIsRealized(shell))
            continue;
        if (const auto it = placed.find(shell); it != placed.end() && it->second.watching) {
            it->second.moves = 0;
            XEvent e{};
            e.type = ConfigureNotify;
            Boolean unused = False;
            watch_frame(shell, nullptr, &e, &unused);
        } else {
            if (changed)
                keep_in_area(shell, true);
            keep_start_up_bars(shell);
        }
    }
}

Boolean root_dispatch(XEvent *event)
{
    Display *d = event->xany.display;
    const bool property = event->type == PropertyNotify;
    if (is_root(d, event->xany.window)) {
        const bool comes = property
                               ? event->xproperty.atom == XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False) &&
                                     event->xproperty.state == PropertyNewValue
                               : event->xclient.message_type == XInternAtom(d, "MANAGER", False);
        if (comes) {
            // A new manager frames the windows its own way.
            std::erase_if(own_extents, [&](const auto &own) { return XtDisplay(own.first) == d; });
            if (extents_display == d)
                extents_display = nullptr;
            map_shown_shells(d);
        }
        if (property && (event->xproperty.atom == XInternAtom(d, "_NET_WORKAREA", False) ||
                         event->xproperty.atom == XInternAtom(d, "_NET_CURRENT_DESKTOP", False)))
            area_changed(d);
    }
    const XtEventDispatchProc previous = property ? previous_property_dispatch : previous_client_dispatch;
    return previous ? previous(event) : False;
}

// Watches the root windows of d for a manager that comes (once per
// display).
void watch_for_managers(Display *d)
{
    if (std::find(root_watched.begin(), root_watched.end(), d) != root_watched.end())
        return;
    root_watched.push_back(d);
    for (int i = 0; i < ScreenCount(d); ++i)
        areas_seen.erase(ScreenOfDisplay(d, i));
    note_areas(d);
    for (int i = 0; i < ScreenCount(d); ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, RootWindow(d, i), &a))
            XSelectInput(d, RootWindow(d, i), a.your_event_mask | PropertyChangeMask | StructureNotifyMask);
    }
    const XtEventDispatchProc configure = XtSetEventDispatcher(d, ConfigureNotify, frame_dispatch);
    if (configure != frame_dispatch)
        previous_configure_dispatch = configure;
    const XtEventDispatchProc map = XtSetEventDispatcher(d, MapNotify, frame_dispatch);
    if (map != frame_dispatch)
        previous_map_dispatch = map;
    const XtEventDispatchProc property = XtSetEventDispatcher(d, PropertyNotify, root_dispatch);
    const XtEventDispatchProc client = XtSetEventDispatcher(d, ClientMessage, root_dispatch);
    // The toolkit's own dispatcher is the same on every display.
    if (property != root_dispatch)
        previous_property_dispatch = property;
    if (client != root_dispatch)
        previous_client_dispatch = client;
}

}  // namespace

namespace {

// Widget w's rectangle in the window of its shell, which the program has
// set (the shell's own place on the root window is the manager's to make,
// and may not be made yet); false when it has no window yet.
bool box_in_shell(Widget shell, Widget w, ShellBox *box)
{
    // A gadget stands in its parent's window.
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    Position gx = 0, gy = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XtNx, &gx, XtNy, &gy, XtNwidth, &width, XtNheight, &height, nullptr);
    const int dx = XtIsWidget(w) ? 0 : gx, dy = XtIsWidget(w) ? 0 : gy;
    int x = 0, y = 0;
    Window child = 0;
    if (!XtIsRealized(holder) ||
        !XTranslateCoordinates(XtDisplay(holder), XtWindow(holder), XtWindow(shell), dx, dy, &x, &y, &child))
        return false;
    *box = {x, y, width, height};
    return true;
}

// Calls visit for every managed widget under a realized shell, the shell
// first.
template <class Visit>
void each_managed(Widget shell, Visit &&visit)
{
    std::vector<Widget> todo{shell};
    while (!todo.empty()) {
        Widget w = todo.back();
        todo.pop_back();
        if (w != shell && !XtIsManaged(w))
            continue;
        visit(w);
        if (XtIsComposite(w)) {
            WidgetList children = nullptr;
            Cardinal count = 0;
            XtVaGetValues(w, XtNchildren, &children, XtNnumChildren, &count, nullptr);
            for (Cardinal i = 0; i < count; ++i)
                if (XtIsRectObj(children[i]))
                    todo.push_back(children[i]);
        }
    }
}

bool is_push_button(Widget w) { return XmIsPushButton(w) || XmIsPushButtonGadget(w); }

}  // namespace

bool Ard_button_within(Widget shell, ShellBox at, const ShellBox &box)
{
    if (!shell || !XtIsRealized(shell))
        return false;
    bool within = false;
    each_managed(shell, [&](Widget w) {
        ShellBox b{};
        if (!within && is_push_button(w) && box_in_shell(shell, w, &b) &&
            Ard_overlap({at.x + b.x, at.y + b.y, b.width, b.height}, box) > 0)
            within = true;
    });
    return within;
}

namespace {

// Where the inside of a shell's window stands on the root window when its
// frame is `frame`.
ShellBox window_place(Widget shell, const ShellBox &frame)
{
    const FrameExtents e = manager_running(XtScreen(shell)) ? extents_of(shell) : FrameExtents{};
    Dimension border = 0;
    XtVaGetValues(shell, XtNborderWidth, &border, nullptr);
    return {frame.x + e.left + border, frame.y + e.top + border, frame.width, frame.height};
}

// Whether a button's label reads "Close".
bool is_close_button(Widget w)
{
    if (!is_push_button(w))
        return false;
    XmString label = nullptr;
    XtVaGetValues(w, XmNlabelString, &label, nullptr);
    if (!label)
        return false;
    char *text = static_cast<char *>(
        XmStringUnparse(label, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    XmStringFree(label);
    const bool close = text && std::string_view(text) == "Close";
    XtFree(text);
    return close;
}

// The parts of a realized shell whose frame is `frame` that a window
// opened over it leaves in view, on the root window: the frame's title
// bar, the entries of a menu bar, its Close buttons and `control` (the
// control the user just used) when it holds it.
void parts_in_view(Widget shell, const ShellBox &frame, Widget control, std::vector<ShellBox> &parts)
{
    if (!shell || !XtIsRealized(shell))
        return;
    const bool managed = manager_running(XtScreen(shell));
    if (const int top = managed ? extents_of(shell).top : 0; top > 0)
        parts.push_back({frame.x, frame.y, frame.width, top});
    const ShellBox at = window_place(shell, frame);
    auto add = [&](const ShellBox &b) { parts.push_back({at.x + b.x, at.y + b.y, b.width, b.height}); };
    each_managed(shell, [&](Widget w) {
        ShellBox b{};
        if (w == control || is_close_button(w)) {
            if (box_in_shell(shell, w, &b))
                add(b);
            return;
        }
        unsigned char type = 0;
        if (!XmIsRowColumn(w) || (XtVaGetValues(w, XmNrowColumnType, &type, nullptr), type != XmMENU_BAR))
            return;
        // The entries, not the empty rest of the bar.
        int right = 0;
        ShellBox bar{};
        WidgetList children = nullptr;
        Cardinal count = 0;
        XtVaGetValues(w, XtNchildren, &children, XtNnumChildren, &count, nullptr);
        for (Cardinal i = 0; i < count; ++i)
            if (XtIsManaged(children[i]) && box_in_shell(shell, children[i], &b)) {
                if (right == 0)
                    bar = b;
                right = std::max(right, b.x + b.width);
                bar.x = std::min(bar.x, b.x);
                bar.y = std::min(bar.y, b.y);
                bar.height = std::max(bar.height, b.height);
            }
        if (right > 0) {
            bar.width = right - bar.x;
            add(bar);
        }
    });
}

// The end of an action: when a window it opened covers the dialog that was
// in use when it began (shown still), or without one the first window it
// opened, that one is raised.
void end_action()
{
    Widget lead = nullptr;
    if (action_in_use) {
        if (const DialogState *d = dialog_of(action_in_use); d && d->shown)
            lead = action_in_use;
    } else if (!action_opened.empty()) {
        lead = action_opened.front();
    }
    if (!lead || !XtIsRealized(lead))
        return;
    const ShellBox at = frame_box(lead);
    bool covered = false;
    for (Widget w : action_opened) {
        if (w == lead || !XtIsRealized(w))
            continue;
        // Where its frame was placed, or is seen once mapped.
        const ShellBox frame = frame_box(w);
        if (Ard_overlap(frame, at) > 0) {
            // A window that would lose some of a button under the dialog
            // in use stays on top: the read warning's Close, the page
            // annotation's right column; so does one that would lose its
            // title bar or menu bar (the advanced fit's formula list).
            if (action_in_use && Ard_button_within(w, window_place(w, frame), at))
                return;
            std::vector<ShellBox> parts;
            parts_in_view(w, frame, nullptr, parts);
            if (std::any_of(parts.begin(), parts.end(), [&](const ShellBox &p) { return Ard_overlap(p, at) > 0; }))
                return;
            covered = true;
        }
    }
    if (covered)
        XRaiseWindow(XtDisplay(lead), XtWindow(lead));
}

// The bottom of the title bar and menu bar of a realized shell whose
// frame is `frame`, from the frame's top; 0 when it shows neither.
int bars_depth(Widget shell, const ShellBox &frame, std::vector<ShellBox> &bars)
{
    parts_in_view(shell, frame, nullptr, bars);
    int depth = 0;
    for (const ShellBox &b : bars)
        depth = std::max(depth, b.y + b.height - frame.y);
    return depth;
}

// The width of a plot window's title as its manager may write it: the
// title in the font of its menu titles (`entry`'s), and three fifths more
// (a manager's title font is often larger, or bold: icewm's is half as
// wide again).
int title_guess(Widget plot, Widget entry)
{
    char *title = nullptr;
    XmRenderTable table = nullptr;
    XtVaGetValues(plot, XtNtitle, &title, nullptr);
    XtVaGetValues(entry, XmNrenderTable, &table, nullptr);
    if (!title || !table)
        return 0;
    XmString text = XmStringCreateLocalized(title);
    const int width = XmStringWidth(table, text);
    XmStringFree(text);
    return width * 8 / 5;
}

// The parts of a plot window whose frame is `frame` that a plot window
// opened over it leaves in view, on the root window: the titles of the
// menus that can be used (the greyed one left out), and its title bar
// from the left up to their end and up to the end of its title as a
// manager that centres it in the title bar writes it (most do; the others
// write it at the left). `width` (when asked for) is how far from the
// frame's left edge these reach.
std::vector<ShellBox> titles_in_view(Widget plot, const ShellBox &frame, int *width = nullptr)
{
    std::vector<ShellBox> parts;
    if (width)
        *width = 0;
    if (!XtIsRealized(plot))
        return parts;
    const ShellBox at = window_place(plot, frame);
    int right = 0, guess = 0;
    each_managed(plot, [&](Widget w) {
        unsigned char type = 0;
        if (!XmIsRowColumn(w) || (XtVaGetValues(w, XmNrowColumnType, &type, nullptr), type != XmMENU_BAR))
            return;
        WidgetList children = nullptr;
        Cardinal count = 0;
        XtVaGetValues(w, XtNchildren, &children, XtNnumChildren, &count, nullptr);
        ShellBox b{};
        for (Cardinal i = 0; i < count; ++i)
            if (XtIsManaged(children[i]) && XtIsSensitive(children[i]) && box_in_shell(plot, children[i], &b)) {
                parts.push_back({at.x + b.x, at.y + b.y, b.width, b.height});
                right = std::max(right, at.x + b.x + b.width);
                if (guess == 0)
                    guess = title_guess(plot, children[i]);
            }
    });
    const int top = manager_running(XtScreen(plot)) ? extents_of(plot).top : 0;
    if (top > 0 && guess > 0)
        right = std::max(right, frame.x + (frame.width + guess + 1) / 2);
    if (top > 0 && right > frame.x)
        parts.push_back({frame.x, frame.y, right - frame.x, top});
    if (width)
        *width = std::max(0, right - frame.x);
    return parts;
}

// Where a shell's frame stands among the children of the root window, 0 at
// the bottom; -1 when not found.
int stack_index(Widget shell)
{
    Display *d = XtDisplay(shell);
    const Window top = top_window(d, XtWindow(shell));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    int index = -1;
    if (XQueryTree(d, RootWindowOfScreen(XtScreen(shell)), &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n; ++i)
            if (children[i] == top)
                index = static_cast<int>(i);
    if (children)
        XFree(children);
    return index;
}

// Whether the manager running on the screen announces `what` among the
// conventions it supports (_NET_SUPPORTED).
bool manager_supports(Screen *s, const char *what)
{
    Display *d = DisplayOfScreen(s);
    const Atom atom = XInternAtom(d, what, True);
    if (atom == None)
        return false;
    const std::vector<long> atoms = window_longs(d, RootWindowOfScreen(s), "_NET_SUPPORTED", XA_ATOM, 1024);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(atom)) != atoms.end();
}

// Asks the manager to restack a mapped shell's frame: under another's
// (`sibling`, with `mode` Below), or to the top (no sibling, Above), not
// giving it the focus. By the desktop's conventions' message where the
// manager supports it (as a pager sends it: the sender the managers heed),
// else by a request to restack the shell's window (ICCCM), which a manager
// applies to the frames.
void restack(Widget shell, Widget sibling, int mode)
{
    Display *d = XtDisplay(shell);
    Screen *s = XtScreen(shell);
    if (manager_supports(s, "_NET_RESTACK_WINDOW")) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = XtWindow(shell);
        e.xclient.message_type = XInternAtom(d, "_NET_RESTACK_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;
        e.xclient.data.l[1] = sibling ? static_cast<long>(XtWindow(sibling)) : 0;
        e.xclient.data.l[2] = mode;
        XSendEvent(d, RootWindowOfScreen(s), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        return;
    }
    XWindowChanges changes{};
    changes.sibling = sibling ? XtWindow(sibling) : None;
    changes.stack_mode = mode;
    XReconfigureWMWindow(d, XtWindow(shell), XScreenNumberOfScreen(s), (sibling ? CWSibling : 0) | CWStackMode,
                         &changes);
}

// Asks the manager for an answer (Under's probe) after the requests sent
// before: a window of the root's, never mapped, asked to grow by a pixel.
Window ask_answer(Widget shell)
{
    Display *d = XtDisplay(shell);
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(d, RootWindowOfScreen(XtScreen(shell)), 0, 0, 1, 1, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWEventMask, &attributes);
    XWindowChanges grown{};
    grown.width = 2;
    XConfigureWindow(d, probe, CWWidth, &grown);
    XFlush(d);
    return probe;
}

// A shell to stack as Under says. At an event of its own or its frame's,
// once mapped and framed, it asks the manager for an answer; each answer
// reads the stack. While it stands above one it should go under, it is
// asked to go right under the lowest of those. Once it is seen under one
// it should stay above (a manager that takes that for "to the bottom":
// openbox), it is raised instead, then those it should go under, in the
// order of their places (again while it stands above some of those). Each
// step waits for its answer, a few steps at most; forgotten once it stands
// as it should.
void keep_under(Widget shell, bool answered)
{
    const auto it = under.find(shell);
    if (it == under.end())
        return;
    Under &u = it->second;
    if (answered) {
        XDestroyWindow(XtDisplay(shell), u.probe);
        u.probe = None;
    }
    std::erase_if(u.over, [](Widget w) { return !w || !is_mapped(w); });
    std::erase_if(u.beneath, [](Widget w) { return !w || !is_mapped(w); });
    if (!is_mapped(shell) || u.over.empty()) {
        if (u.over.empty())
            forget_under(shell);
        return;
    }
    if (u.probe != None)
        return;   // the manager has not answered yet
    const int mine = stack_index(shell);
    std::vector<int> seen{mine};
    bool high = false, low = false;
    for (Widget w : u.over) {
        seen.push_back(stack_index(w));
        high = high || seen.back() < mine;
    }
    for (Widget w : u.beneath) {
        seen.push_back(stack_index(w));
        low = low || seen.back() > mine;
    }
    if (std::find(seen.begin(), seen.end(), -1) != seen.end())
        return;   // not framed yet
    if (!answered) {
        u.probe = ask_answer(shell);
        return;
    }
    if ((!high && !low) || u.asks >= 2 * kFrameMoves) {
        forget_under(shell);
        return;
    }
    ++u.asks;
    // The lowest of those to go under.
    std::vector<std::pair<int, Widget>> over;
    for (size_t i = 0; i < u.over.size(); ++i)
        over.emplace_back(seen[1 + i], u.over[i]);
    std::sort(over.begin(), over.end());
    if (low)
        u.raising = true;
    if (!u.raising) {
        restack(shell, over.front().second, Below);
    } else {
        // Those to go under raised after it, in the order of their places.
        if (low)
            restack(shell, nullptr, Above);
        for (Widget w : u.over)
            restack(w, nullptr, Above);
    }
    u.probe = ask_answer(shell);
}

// Whether a frame `box` stands at `place` (within the few
// pixels a manager may put a frame off its place).
bool stands_at(const ShellBox &box, const ShellBox &place)
{
    return std::abs(box.x - place.x) <= kFrameSlip && std::abs(box.y - place.y) <= kFrameSlip;
}

// Where the frame `frame` of a new plot window `shell` goes after plot
// window `previous`. The first six stand in the layout of Ard_plot_layout,
// from where the first window stood when the second was placed; each new
// one takes the first place of it that no plot window shown stands at,
// that is inside the work area and that covers the titles (titles_in_view)
// of none of the windows it goes over: it goes under those of later places
// it would cover, as it would stand had it opened in its turn. So at 1024
// x 768 six plot windows stand in two columns of three, each one's title
// and menu titles in view, and one opened after the user closed some takes
// a place they left. A second plot window that finds no room right of the
// first, or no room below it for the column, which the program placed and
// nobody moved since, has the first moved to the left edge of the work
// area (or up), to make room for the layout (unless a dialog shown there
// would hide its titles).
// Past the layout: a step down and right of the previous window, the step
// being the depth of its title bar and menu bar, so that both stay in
// view; where that place is not inside the work area, or hides the titles
// of a plot window shown, a step straight down; else the first place, from
// the top of the work area down and from its left, that hides none of
// them. Past that the cascade wraps inside the work area: back to its left
// edge where it would pass the right one, back to its top where it would
// pass the bottom; a wrapped place that would hide the previous window's
// bars goes where it hides least of its menu titles and of the part of
// its title bar above them (where its title is written), then least of
// the rest of its title bar.
ShellBox cascade_place(Widget shell, Widget previous, const ShellBox &frame, const ShellBox &area)
{
    ShellBox last = frame_box(previous);
    std::vector<ShellBox> bars;
    const int step = std::max(bars_depth(previous, last, bars), 1);
    int titles_width = 0;
    titles_in_view(previous, last, &titles_width);
    auto inside = [&](const ShellBox &p) {
        return p.x >= area.x && p.y >= area.y && p.x + p.width <= area.x + area.width &&
               p.y + p.height <= area.y + area.height;
    };
    // The plot windows shown.
    std::vector<Widget> others;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (Widget top = mainplotwindow[n].top; top && XtParent(top) != shell && is_mapped(XtParent(top)))
            others.push_back(XtParent(top));
    if (!layout.on) {
        ShellBox to = last;
        if (others.size() == 1 && others[0] == previous && !moved_by_another(previous)) {
            if (last.x > area.x && last.x + step + frame.width > area.x + area.width)
                to.x = area.x;
            to.y = Ard_plot_layout_row(to, area, step, kLaidOut);
        }
        if (!Ard_same_box(to, last)) {
            // Not with its titles under a dialog shown (they stand above it).
            const std::vector<ShellBox> moved_titles = titles_in_view(previous, to);
            bool hidden = false;
            for (Widget w : shells_shown())
                if (!is_plot_window_shell(w) && is_mapped(w))
                    for (const ShellBox &t : moved_titles)
                        hidden = hidden || Ard_overlap(t, frame_box(w)) > 0;
            if (!hidden && inside(to) && inside({to.x + step, to.y + step, frame.width, frame.height})) {
                move_frame(previous, to);
                last = to;
                bars.clear();
                bars_depth(previous, last, bars);
            }
        }
        layout = {true, last.x, last.y};
    }
    // Where the windows shown stand (the previous one where it goes).
    auto box_of = [&](Widget w) { return w == previous ? last : frame_box(w); };
    const std::vector<ShellBox> places =
        Ard_plot_layout({layout.x, layout.y, frame.width, frame.height}, area, step, titles_width, kLaidOut);
    std::vector<int> place_of(others.size(), -1);
    for (size_t i = 0; i < others.size(); ++i)
        for (size_t j = 0; j < places.size() && place_of[i] < 0; ++j)
            if (stands_at(box_of(others[i]), places[j]))
                place_of[i] = static_cast<int>(j);
    for (size_t j = 0; j < places.size(); ++j) {
        const ShellBox &p = places[j];
        if (!inside(p) || std::find(place_of.begin(), place_of.end(), static_cast<int>(j)) != place_of.end())
            continue;
        bool clear = true;
        Under u;
        std::vector<std::pair<int, Widget>> over;   // those that stay above, by place
        for (size_t i = 0; i < others.size() && clear; ++i) {
            const ShellBox b = box_of(others[i]);
            if (Ard_overlap(p, b) == 0)
                continue;
            if (place_of[i] > static_cast<int>(j)) {
                over.emplace_back(place_of[i], others[i]);
                continue;
            }
            u.beneath.push_back(others[i]);
            for (const ShellBox &t : titles_in_view(others[i], b))
                clear = clear && Ard_overlap(p, t) == 0;
        }
        if (!clear)
            continue;
        std::sort(over.begin(), over.end());
        for (const auto &[at, w] : over)
            u.over.push_back(w);
        if (!u.over.empty())
            under[shell] = std::move(u);
        return p;
    }
    std::vector<ShellBox> titles;
    for (Widget w : others) {
        const std::vector<ShellBox> parts = titles_in_view(w, box_of(w));
        titles.insert(titles.end(), parts.begin(), parts.end());
    }
    auto clear = [&](const ShellBox &p) {
        return inside(p) &&
               std::none_of(titles.begin(), titles.end(), [&](const ShellBox &t) { return Ard_overlap(p, t) > 0; });
    };
    for (const ShellBox &p : {ShellBox{last.x + step, last.y + step, frame.width, frame.height},
                              ShellBox{last.x, last.y + step, frame.width, frame.height}})
        if (clear(p))
            return p;
    std::vector<long> xs{area.x}, ys{area.y};
    for (const ShellBox &t : titles) {
        xs.push_back(long{t.x} + t.width);
        ys.push_back(long{t.y} + t.height);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (long y : ys)
        for (long x : xs)
            if (const ShellBox p{static_cast<int>(x), static_cast<int>(y), frame.width, frame.height}; clear(p))
                return p;
    ShellBox to{last.x + step, last.y + step, frame.width, frame.height};
    bool wrapped = false;
    if (to.x + to.width > area.x + area.width)
        to.x = area.x, wrapped = true;
    if (to.y + to.height > area.y + area.height)
        to.y = area.y, wrapped = true;
    to = Ard_onto_area(to, area);
    if (!wrapped)
        return to;
    // The title bar is the part at the frame's top, the menu titles the
    // others.
    std::vector<ShellBox> first;
    const auto title = std::find_if(bars.begin(), bars.end(), [&](const ShellBox &b) { return b.y == last.y; });
    for (const ShellBox &b : bars)
        if (b.y != last.y) {
            first.push_back(b);
            if (title != bars.end())
                first.push_back({title->x, title->y, std::max(1, b.x + b.width - title->x), title->height});
        }
    if (first.empty())
        first = bars;
    return Ard_group_place_in(to, area, {}, {}, {}, first, bars).box;
}

// The plot window moved up until its title bar and menu bar stand above
// the dialog's frame, where the work area has room.
void clear_bars(Widget plot, Widget dialog)
{
    const ShellBox over = frame_box(dialog), frame = frame_box(plot);
    std::vector<ShellBox> bars;
    const int depth = bars_depth(plot, frame, bars);
    if (std::none_of(bars.begin(), bars.end(), [&](const ShellBox &b) { return Ard_overlap(b, over) > 0; }))
        return;
    // Clear of the dialog by the few pixels a manager may put either frame
    // off its place.
    const ShellBox area = work_area(XtScreen(plot));
    const int y = std::max(area.y, over.y - depth - kFrameSlip);
    if (y + depth <= over.y) {
        move_frame(plot, Ard_onto_area({frame.x, y, frame.width, frame.height}, area));
        return;
    }
    // No room above the dialog where it stands (it was put high, clear of
    // a dialog that asks at start-up): the plot window goes to the top of
    // the work area and the dialog down below its bars, where the area
    // has room for it there.
    const ShellBox below{over.x, area.y + depth + kFrameSlip, over.width, over.height};
    if (below.y + below.height > area.y + area.height)
        return;
    move_frame(plot, Ard_onto_area({frame.x, area.y, frame.width, frame.height}, area));
    move_frame(dialog, below);
}

// The frames of the start-up windows are final only once the manager has
// settled: one started after the program (or with it) frames them, pulls
// them into its work area and announces its extents in an order of its
// own. So the rule runs again at each of these steps of either window,
// until the user moves one of them.
void keep_start_up_bars(Widget shell)
{
    const auto [plot, dialog] = start_up_bars;
    if (!plot || (shell != plot && shell != dialog) || !is_mapped(plot) || !is_mapped(dialog))
        return;
    if (moved_by_another(plot) || moved_by_another(dialog)) {
        start_up_bars = {};
        return;
    }
    clear_bars(plot, dialog);
}

// The application context whose actions are watched for the user's
// first press.
XtAppContext hooked_app = nullptr;

// The first press of a button or a key of the user's ends the start-up:
// the windows shown after it may go over the dialog that asked, and the
// plot window stays where the user leaves it. The hook stays: the toolkit
// runs the hooks it found for each action of a translation, so one
// removed within it would be run again, freed.
void user_acts(Widget, XtPointer, String, XEvent *event, String *, Cardinal *)
{
    if (!event || (event->type != ButtonPress && event->type != KeyPress))
        return;
    on_top.clear();
    start_up_bars = {};
}

void until_user_acts(Widget shell)
{
    const XtAppContext app = XtWidgetToApplicationContext(shell);
    if (app == hooked_app)
        return;
    XtAppAddActionHook(app, user_acts, nullptr);
    hooked_app = app;
}

}  // namespace

void Ard_keep_bars_clear(Widget plot, Widget dialog)
{
    if (!plot || !dialog || !XtIsRealized(plot) || !XtIsRealized(dialog))
        return;
    start_up_bars = {plot, dialog};
    until_user_acts(plot);
    clear_bars(plot, dialog);
}

void Ard_keep_on_top(Widget shell)
{
    shell = wm_shell_of(shell);
    if (!shell || std::find(on_top.begin(), on_top.end(), shell) != on_top.end())
        return;
    on_top.push_back(shell);
    until_user_acts(shell);
}

void Ard_shell_leaving(Widget shell)
{
    std::erase(action_opened, shell);
    std::erase(on_top, shell);
    if (start_up_bars.plot == shell || start_up_bars.dialog == shell)
        start_up_bars = {};
    note_leaving(shell);
}

void Ard_place_shell(Widget shell)
{
    if (!shell || !XtIsWMShell(shell))
        return;
    watch_for_managers(XtDisplay(shell));
    if (XtIsRealized(shell)) {
        // A window already shown (raised again) stays where it is.
        if (is_mapped(shell))
            return;
    } else {
        Dimension width = 0, height = 0;
        XtVaGetValues(shell, XtNwidth, &width, XtNheight, &height, nullptr);
        if (width == 0 || height == 0)
            XtRealizeWidget(shell);  // its size comes from its children
    }
    // Its frame and its mapping are watched.
    if (std::find(hooked.begin(), hooked.end(), shell) == hooked.end()) {
        hooked.push_back(shell);
        XtAddEventHandler(shell, StructureNotifyMask, False, watch_frame, nullptr);
        XtAddEventHandler(shell, PropertyChangeMask, False, watch_properties, nullptr);
        XtAddCallback(shell, XtNdestroyCallback, forget_shell, nullptr);
    }
    watch_map(shell);
    // Placed anew: the program's to keep in the work area again.
    if (const auto it = fits.find(shell); it != fits.end())
        it->second.moved = false;
    const ShellBox own = shell_box(shell);
    Dimension border = 0;
    XtVaGetValues(shell, XtNborderWidth, &border, nullptr);
    if (own.width <= 2 * border || own.height <= 2 * border)
        return;  // no size yet: nothing to place
    // Where it stands: where its frame was when it was popped down, when
    // it has been shown (the shell's own position may be that of the
    // window in the frame, or the manager may not have handled the pop-down
    // yet).
    ShellBox box = own;
    if (const auto it = placed.find(shell); it != placed.end() && it->second.left) {
        box.x = it->second.left_frame.x;
        box.y = it->second.left_frame.y;
    }
    // The windows to stand beside: the dialog in use, then those the same
    // action opened before, which may move to make room.
    std::vector<ShellBox> fixed, movable;
    std::vector<Widget> movers;
    // The dialog the action began in stays too, when a dialog it opened is
    // in use now (the advanced fit's formula list opens beside the fit
    // formula dialog and the Smooth dialog).
    // Where it cannot stand clear of them, it leaves their title bars,
    // menu bars, Close buttons and the control the action began at in
    // view.
    std::vector<ShellBox> shown_parts;
    auto beside = [&](std::vector<ShellBox> &list, Widget w) {
        list.push_back(frame_box(w));
        parts_in_view(w, list.back(), action_control, shown_parts);
    };
    Widget anchor = Ard_dialog_in_use(), origin = nullptr;
    if (anchor && anchor != shell)
        beside(fixed, anchor);
    if (action_in_use && action_in_use != anchor && action_in_use != shell && is_mapped(action_in_use)) {
        origin = action_in_use;
        beside(fixed, origin);
    }
    for (Widget w : action_opened)
        if (w != shell && w != anchor && w != origin) {
            movers.push_back(w);
            beside(movable, w);
        }
    // A dialog that asks the user something at start-up: those shown after
    // it stand clear of it where there is room.
    for (Widget w : on_top)
        if (w != shell && w != anchor && w != origin && is_mapped(w))
            beside(fixed, w);
    // The plot windows shown: a dialog keeps their title bars and menu bars
    // in sight where it can, and stands off them where the screen has room.
    std::vector<ShellBox> plots, plot_bars;
    const bool plot_window = is_plot_window_shell(shell);
    Widget previous = nullptr;   // the plot window a new one cascades from
    for (int n = 1; n < ARD_MAXWIN; ++n) {
        Widget top = mainplotwindow[n].top;
        Widget plot = top ? XtParent(top) : nullptr;
        if (plot && plot != shell && is_mapped(plot)) {
            // The one placed last, else the last shown.
            if (plot_window && (plot == last_plot || previous != last_plot))
                previous = plot;
            plots.push_back(frame_box(plot));
            parts_in_view(plot, plots.back(), nullptr, plot_bars);
        }
    }
    Screen *s = XtScreen(shell);
    const bool managed = manager_running(s);
    const FrameExtents extents = managed ? extents_of(shell) : FrameExtents{};
    const ShellBox frame = Ard_frame_of(box, extents);
    const ShellBox area = work_area(s);
    GroupPlace group{};
    // Placed anew: it goes under none until the layout says so.
    forget_under(shell);
    if (plot_window && !previous)
        layout = {};
    if (plot_window && previous) {
        group.box = cascade_place(shell, previous, frame, area);
    } else {
        if (plot_window)
            plots.clear(), plot_bars.clear();
        group = Ard_group_place_in(frame, area, fixed, movable, plots, shown_parts, plot_bars);
    }
    for (size_t i = 0; i < group.moved.size(); ++i)
        if (!Ard_same_box(group.moved[i], movable[i]))
            move_frame(movers[i], group.moved[i]);
    if (plot_window)
        last_plot = shell;
    const ShellBox to = group.box;
    const ShellBox asked = Ard_shell_for_frame(to, extents);
    // A realized shell here is not mapped: no manager manages its window,
    // so none answers its move, and the toolkit would wait its whole
    // time-out (5 s) for the answer before the shell is shown.
    Boolean wait = False;
    XtVaGetValues(shell, XtNwaitForWm, &wait, nullptr);
    const bool unwaited = wait && XtIsRealized(shell);
    if (unwaited)
        XtVaSetValues(shell, XtNwaitForWm, False, nullptr);
    if (asked.x != own.x || asked.y != own.y)
        XtVaSetValues(shell, XtNx, static_cast<Position>(asked.x), XtNy, static_cast<Position>(asked.y), nullptr);
    if (asked.width != own.width || asked.height != own.height)
        XtVaSetValues(shell, XtNwidth, static_cast<Dimension>(std::max(1, asked.width - 2 * border)), XtNheight,
                      static_cast<Dimension>(std::max(1, asked.height - 2 * border)), nullptr);
    if (unwaited)
        XtVaSetValues(shell, XtNwaitForWm, True, nullptr);
    if (action_depth > 0 && std::find(action_opened.begin(), action_opened.end(), shell) == action_opened.end())
        action_opened.push_back(shell);
    if (!managed)
        return;
    // Its frame is compared with its place once mapped.
    Dimension width = 0, height = 0;
    XtVaGetValues(shell, XtNwidth, &width, XtNheight, &height, nullptr);
    placed[shell] = Placed{to, {asked.x, asked.y, width, height}, 0, true};
}

ArdDialogInUse::ArdDialogInUse(Widget widget) : saved_(in_use_shell)
{
    Widget shell = wm_shell_of(widget);
    in_use_shell = shell && !is_plot_window_shell(shell) ? shell : nullptr;
    if (action_depth++ == 0) {
        action_in_use = in_use_shell;
        action_control = in_use_shell && widget != in_use_shell ? widget : nullptr;
        action_opened.clear();
    }
}

ArdDialogInUse::~ArdDialogInUse()
{
    in_use_shell = saved_;
    if (--action_depth == 0) {
        end_action();
        action_in_use = nullptr;
        action_control = nullptr;
        action_opened.clear();
    }
}

void Ard_join_action(Widget shell)
{
    if (action_depth > 0 && shell && is_mapped(shell) &&
        std::find(action_opened.begin(), action_opened.end(), shell) == action_opened.end())
        action_opened.push_back(shell);
}

Widget Ard_dialog_in_use()
{
    if (!in_use_shell)
        return nullptr;
    return dialog_of(in_use_shell) ? in_use_shell : nullptr;
}
