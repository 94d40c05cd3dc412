// The watches at the edge of the shells' placement: a placed shell's
// frame followed until it stands where it was placed, every shown frame
// kept inside the work area until another moves it, the root windows
// watched for work areas and for a manager that comes (the shells shown
// again whose map request was lost), and the shells about to be shown
// looked at again. Each calls the rule (place_rule.cpp) again as the
// manager's steps come.
#include "app/place_internal.h"

#include "app/dialog_runtime.h"
#include "draw/screen.h"
#include "model/limits.h"

#include <X11/Shell.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace place {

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
    if (is_plot_window_shell(shell)) {
        stack_dialogs();
        if (shell == last_plot && !dialog_levels.empty()) {
            shown_plot.plot = shell;
            await_answer(shell, shown_plot.probe);
        }
    }
    if (std::find(on_top.begin(), on_top.end(), shell) == on_top.end())
        for (Widget w : on_top)
            if (is_mapped(w))
                raise_shell(w);
}

void map_again_when_let_go(Widget shell, const XReparentEvent &e);

// The shell of `records` (placed, fits) whose last move window w answers;
// null when none.
template <class Records>
Widget answered_by(const Records &records, Window w)
{
    for (const auto &[shell, r] : records)
        if (r.answer == w)
            return shell;
    return nullptr;
}

void follow_frame(Widget shell, XEvent *event)
{
    if (event->type == ReparentNotify) {
        first_frame(shell, event->xreparent);
        map_again_when_let_go(shell, event->xreparent);
    }
    if (event->type != MapNotify && event->type != ConfigureNotify && event->type != ReparentNotify)
        return;
    // From its reparenting into a frame until the frame is shown, the
    // frame's moves are the manager's framing (openbox puts a new frame at
    // the corner first, and moves it to the window before it shows it), no
    // one else's: the user cannot move a frame not yet shown. The shell's
    // own map does not end it: a shell mapped before the manager came is
    // mapped again at once as it is reparented, into a frame still at the
    // corner (keep_in_area ends it).
    if (event->type == ReparentNotify)
        fits[shell].framing = event->xreparent.parent != RootWindowOfScreen(XtScreen(shell));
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
    // Until the manager has answered the program's last move, a frame seen
    // may answer one asked before it (a manager held while it frames the
    // shell handles late the moves asked meanwhile): it tells nothing of
    // the manager's slip on the last (taken for it, the frame would be
    // asked off its place, and that move, made once the frame had stood
    // there, taken for another's), nor is the frame at its place final.
    // The frame is looked at again at the answer.
    const bool answered = p.answer == None;
    if (Ard_same_box(frame, want)) {
        p.watching = !answered;
        return;
    }
    // Until the manager has handled the last move, the frame is seen where
    // it stood when the move was asked for, and tells nothing of the
    // manager's slip: each of the events still queued from before would
    // otherwise ask for another move, the frame ending by the slip beside
    // its place (and that last move, made once the frame stood where it
    // was placed, taken for another's). A frame the manager has resized
    // there meanwhile (its extents applied as it frames the shell) is no
    // nearer: the move is asked again at the new size, with no slip taken
    // off.
    const bool unmoved = p.moves > 0 && frame.x == p.asked_at.x && frame.y == p.asked_at.y;
    if (unmoved && Ard_same_box(frame, p.asked_at))
        return;
    const ShellBox ask =
        corrected(want, frame, unmoved || !answered ? ShellBox{frame.x, frame.y, 0, 0} : p.asked, width, height);
    // Asked for already, the manager not having handled it yet (the move
    // asked by move_frame is compared at the window's size now: it keeps
    // the size recorded before).
    const bool again = ask.x == p.asked.x && ask.y == p.asked.y && ask.width == width && ask.height == height;
    if ((p.moves > 0 && Ard_same_box(ask, p.asked)) || (!answered && again))
        return;
    if (p.moves >= kFrameMoves) {
        p.watching = !answered;
        return;
    }
    ++p.moves;
    p.asked = ask;
    p.asked_at = frame;
    if (ask.width != width || ask.height != height)
        XMoveResizeWindow(d, XtWindow(shell), ask.x, ask.y, static_cast<unsigned>(ask.width),
                          static_cast<unsigned>(ask.height));
    else
        XMoveWindow(d, XtWindow(shell), ask.x, ask.y);
    await_answer(shell, p.answer);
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
    bool framed = false;
    mapped_frame(shell, &frame, &framed);
    const auto it = placed.find(shell);
    const bool watched = it != placed.end() && it->second.watching;
    // Until the manager has answered the last move asked here, the frame
    // may still be on its way through the moves asked before (and that
    // one): no one else's.
    const bool answered = f.answer == None;
    if (framed && !f.on && !watched && !f.framing && answered && frame.width == f.seen.width &&
        frame.height == f.seen.height && (frame.x != f.seen.x || frame.y != f.seen.y) && manager_running(s))
        f.moved = true;
    // Its frame seen shown: the manager's framing has ended, a step of its
    // own (the frame may have moved past the edge meanwhile).
    XWindowAttributes a{};
    if (f.framing && framed && XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) &&
        a.map_state == IsViewable) {
        f.framing = false;
        step = true;
    }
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
    // Asked for already, and the manager has not moved the frame since: a
    // frame seen from before the move tells nothing of the slip. Nor does
    // one seen before the manager has answered the last move: it may
    // stand where a move asked before that one put it (a work area
    // announced twice while the manager was behind: a frame at the first
    // area's edge, taken for a slip on the move to the second's, was asked
    // past it). It is looked at again at the answer; a step asks anew.
    if (f.moves > 0 && (Ard_same_box(frame, f.asked_at) || !answered))
        return;
    const ShellBox ask = f.moves > 0 ? corrected(want, frame, f.asked, width, height)
                                     : ShellBox{want.x, want.y, std::max(1, width - (frame.width - want.width)),
                                                std::max(1, height - (frame.height - want.height))};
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
    await_answer(shell, f.answer);
}

// The structure events of a watched frame, and the properties of a shell
// (the extents its manager announces on it).
XtEventDispatchProc previous_configure_dispatch = nullptr, previous_map_dispatch = nullptr;

Boolean frame_dispatch(XEvent *event)
{
    if (event->type == ConfigureNotify && event->xconfigure.event == event->xconfigure.window) {
        if (shown_plot.probe != None && event->xconfigure.window == shown_plot.probe) {
            // The manager has handled what it did at the plot window's map
            // (a raise of the new frame included).
            forget_shown_plot(event->xany.display);
            stack_dialogs();
        } else if (Widget shell = awaiting_answer(event->xconfigure.window))
            keep_under(shell, true);
        else if (Widget moved = answered_by(placed, event->xconfigure.window)) {
            drop_answer(event->xany.display, placed[moved].answer);
            XEvent e{};
            e.type = ConfigureNotify;
            Boolean unused = False;
            watch_frame(moved, nullptr, &e, &unused);
            // The watch ended there: the frame is kept inside the work
            // area from now on, as at the next event of an unwatched one.
            if (const auto it = placed.find(moved); it != placed.end() && !it->second.watching)
                keep_in_area(moved, false);
        } else if (Widget fitted = answered_by(fits, event->xconfigure.window)) {
            // The manager has handled the moves asked into the work area:
            // the frame stands where they put it.
            drop_answer(event->xany.display, fits[fitted].answer);
            keep_in_area(fitted, false);
        } else if (Widget shell = shell_of_frame(event->xconfigure.window)) {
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
    if (const auto it = placed.find(shell); it != placed.end())
        drop_answer(XtDisplay(shell), it->second.answer);
    placed.erase(shell);
    if (const auto it = fits.find(shell); it != fits.end())
        drop_answer(XtDisplay(shell), it->second.answer);
    fits.erase(shell);
    own_extents.erase(shell);
    std::erase(on_top, shell);
    if (start_up_bars.plot == shell || start_up_bars.dialog == shell)
        start_up_bars = {};
    if (last_plot == shell)
        last_plot = nullptr;
    forget_under(shell);
    if (shown_plot.plot == shell)
        forget_shown_plot(XtDisplay(shell));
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
    if (dialog_used == shell)
        dialog_used = nullptr;
    std::erase_if(dialog_levels, [shell](const DialogUnder &d) { return d.dialog == shell; });
    for (DialogUnder &d : dialog_levels) {
        std::erase(d.above, shell);
        std::erase(d.beneath, shell);
    }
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
    return Ard_frame_of(shell_box(shell), managed_extents(shell));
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
        await_answer(shell, it->second.answer);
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

// A shell shown again (popped down and up at once: a dialog chosen again
// from the menus) while the manager was behind the program: the manager
// may handle the withdrawal after the new map request, which then names a
// frame it has let go of, and drop that request (icewm), leaving the
// shell an unmapped child of the root window. So when a manager gives
// back to the root window a shell the program shows, neither mapped nor
// iconified, the shell asks to be mapped again at once. Where the manager
// kept the request, the second one maps nothing new.
void map_again_when_let_go(Widget shell, const XReparentEvent &e)
{
    if (!is_root(e.display, e.parent) || !lost(shell) || !manager_running(XtScreen(shell)))
        return;
    const std::vector<Widget> shown = shells_shown();
    if (std::find(shown.begin(), shown.end(), shell) != shown.end())
        XMapWindow(e.display, XtWindow(shell));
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
            // The watch may ask its moves again, but a move asked for and
            // not yet handled stays asked: until the manager handles it the
            // frame is seen where it stood before, and taken for a slip it
            // would have the frame asked off its place again. (fluxbox
            // announces its work area while it frames the windows it found:
            // a frame at 444 asked to 442 was asked on to 440 and 438, and
            // those last moves, made after the frame had stood at its
            // place, were taken for the user's.)
            it->second.moves = std::min(it->second.moves, 1);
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
            forget_frames_seen(d);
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

}  // namespace place
