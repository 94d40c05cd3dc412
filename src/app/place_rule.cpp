// The rule of where the program's shells open (see app/placement.h): the
// parts of a window that must stay in view, the plot windows' cascade and
// layout with the stacking of one opened at a free place, the start-up
// bars kept clear, the dialog in use and the windows one action of the
// user opens, on the geometry of app/place_geometry.h.
#include "app/place_internal.h"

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
#include <string_view>
#include <utility>
#include <vector>

using namespace place;

namespace place {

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

}  // namespace place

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

namespace place {

// Where the inside of a shell's window stands on the root window when its
// frame is `frame`.
ShellBox window_place(Widget shell, const ShellBox &frame)
{
    const FrameExtents e = managed_extents(shell);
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
    if (const int top = managed_extents(shell).top; top > 0)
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
    const int top = managed_extents(plot).top;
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
        stack_dialogs();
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
        stack_dialogs();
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
// of none of the windows it goes over (Ard_free_place): it goes under
// those of later places it would cover, as it would stand had it opened in
// its turn, and under a window the user moved whose titles it would cover
// where that one leaves its own in view. So at 1024
// x 768 six plot windows stand in two columns of three, each one's title
// and menu titles in view, and one opened after the user closed some takes
// a place they left. A second plot window that finds no room right of the
// first, or no room below it for the column, which the program placed and
// nobody moved since, has the first moved to the left edge of the work
// area (or up), to make room for the layout.
// Past the layout it cascades (Ard_cascade_past_layout) from the previous
// window, the step being the depth of its title bar and menu bar, keeping
// the titles of the plot windows shown in view.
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
        // (A dialog shown over its titles there moves, or goes under it:
        // dialogs_among_plots.)
        if (!Ard_same_box(to, last)) {
            if (inside(to) && inside({to.x + step, to.y + step, frame.width, frame.height})) {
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
    std::vector<LaidOut> shown(others.size());
    for (size_t i = 0; i < others.size(); ++i) {
        shown[i].frame = box_of(others[i]);
        shown[i].titles = titles_in_view(others[i], shown[i].frame);
        for (size_t j = 0; j < places.size() && shown[i].place < 0; ++j)
            if (stands_at(shown[i].frame, places[j]))
                shown[i].place = static_cast<int>(j);
    }
    // Its titles stand where the previous one's do in its frame.
    std::vector<ShellBox> mine = titles_in_view(previous, last);
    for (ShellBox &t : mine)
        t = {t.x - last.x, t.y - last.y, t.width, t.height};
    if (const FreePlace free = Ard_free_place(places, area, shown, mine); free.place >= 0) {
        Under u;
        for (size_t i : free.over)
            u.over.push_back(others[i]);
        for (size_t i : free.beneath)
            u.beneath.push_back(others[i]);
        if (!u.over.empty())
            under[shell] = std::move(u);
        return places[static_cast<size_t>(free.place)];
    }
    std::vector<ShellBox> titles;
    for (const LaidOut &w : shown)
        titles.insert(titles.end(), w.titles.begin(), w.titles.end());
    return Ard_cascade_past_layout(last, frame, area, step, titles, bars);
}

// A new plot window `plot` placed at `to` after `previous`: the dialog the
// user worked in last, shown (but not one that asks at start-up, which
// stays on top), takes its place and level among the plot windows by
// Ard_dialog_among_plots, the new window above the others (or under those
// Under says), so that no window above it hides its buttons and it hides
// no plot window's titles where the work area has such a place; the stack
// is made so at the plot windows' maps and once the new one stands as
// Under says (stack_dialogs). The other dialogs go under the new window.
void dialogs_among_plots(Widget plot, const ShellBox &to, Widget previous)
{
    dialog_levels.clear();
    std::vector<std::pair<int, Widget>> order;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (Widget top = mainplotwindow[n].top; top && XtParent(top) != plot && is_mapped(XtParent(top)))
            order.emplace_back(stack_index(XtParent(top)), XtParent(top));
    std::sort(order.begin(), order.end());
    // The titles with the few pixels a manager may put a frame off its
    // place, or its window off the extents announced (fluxbox).
    auto titles_of = [](Widget w, const ShellBox &f) {
        std::vector<ShellBox> titles = titles_in_view(w, f);
        for (ShellBox &t : titles)
            t = {t.x - kFrameSlip, t.y - kFrameSlip, t.width + 2 * kFrameSlip, t.height + 2 * kFrameSlip};
        return titles;
    };
    std::vector<Widget> stack;
    std::vector<StackedPlot> plots;
    for (const auto &[at, w] : order) {
        stack.push_back(w);
        const ShellBox f = frame_box(w);
        plots.push_back({f, titles_of(w, f)});
    }
    StackedPlot mine{to, titles_of(plot, to)};
    if (mine.titles.empty() && previous) {
        // Not laid out yet: its titles stand where the previous one's do.
        const ShellBox from = frame_box(previous);
        for (ShellBox t : titles_of(previous, from)) {
            t.x += to.x - from.x;
            t.y += to.y - from.y;
            mine.titles.push_back(t);
        }
    }
    // The new one goes under those of later places it covers (Under).
    size_t at = stack.size();
    if (const auto u = under.find(plot); u != under.end())
        for (size_t i = 0; i < stack.size(); ++i)
            if (std::find(u->second.over.begin(), u->second.over.end(), stack[i]) != u->second.over.end())
                at = std::min(at, i);
    stack.insert(stack.begin() + static_cast<long>(at), plot);
    plots.insert(plots.begin() + static_cast<long>(at), mine);
    const ShellBox area = work_area(XtScreen(plot));
    // In the order they stand in, which stack_dialogs keeps.
    std::vector<std::pair<int, Widget>> dialogs;
    for (Widget d : shells_shown())
        if (d == dialog_used && is_mapped(d) && std::find(on_top.begin(), on_top.end(), d) == on_top.end())
            dialogs.emplace_back(stack_index(d), d);
    std::sort(dialogs.begin(), dialogs.end());
    for (const auto &entry : dialogs) {
        const Widget d = entry.second;
        const ShellBox frame = frame_box(d), at = window_place(d, frame);
        std::vector<ShellBox> buttons;
        each_managed(d, [&](Widget w) {
            ShellBox b{};
            if (is_push_button(w) && box_in_shell(d, w, &b))
                buttons.push_back({at.x - frame.x + b.x, at.y - frame.y + b.y, b.width, b.height});
        });
        const DialogLevel level = Ard_dialog_among_plots(frame, area, buttons, plots);
        if (!Ard_same_box(level.box, frame))
            move_frame(d, level.box);
        dialog_levels.push_back({d, std::vector<Widget>(stack.begin() + level.level, stack.end()),
                                 std::vector<Widget>(stack.begin(), stack.begin() + level.level)});
    }
}

// Each dialog that does not stand as it should is raised (and made the
// active window: a manager may ignore a restack to the top: fluxbox)
// where it stands above all, else put right above the highest of the
// program's shells, then those to stand above it each right above the one
// before.
void stack_dialogs()
{
    for (const DialogUnder &d : dialog_levels) {
        if (!is_mapped(d.dialog))
            continue;
        // Left alone where it stands as it should.
        const int mine = stack_index(d.dialog);
        const bool too_low = std::any_of(d.beneath.begin(), d.beneath.end(),
                                         [&](Widget w) { return is_mapped(w) && stack_index(w) > mine; }),
                   too_high = std::any_of(d.above.begin(), d.above.end(),
                                          [&](Widget w) { return is_mapped(w) && stack_index(w) < mine; });
        if (!too_low && !too_high)
            continue;
        Widget highest = nullptr;
        int high = stack_index(d.dialog);
        for (Widget w : shells_shown())
            if (w != d.dialog && is_mapped(w))
                if (const int at = stack_index(w); at > high)
                    high = at, highest = w;
        Widget below = d.dialog;
        if (highest && d.above.empty())
            raise_shell(d.dialog);
        else if (highest)
            restack(d.dialog, highest, Above);
        else
            below = nullptr;
        // Those above it in the order they stand in now.
        std::vector<std::pair<int, Widget>> above;
        for (Widget w : d.above)
            if (is_mapped(w))
                above.emplace_back(stack_index(w), w);
        std::sort(above.begin(), above.end());
        for (const auto &[at, w] : above) {
            restack(w, below ? below : d.dialog, Above);
            below = w;
        }
    }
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

}  // namespace place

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

void Ard_keep_on_top_at_start(Widget shell)
{
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (Widget top = mainplotwindow[n].top; top && is_mapped(XtParent(top)))
            return;
    Ard_keep_on_top(shell);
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
    if (plot_window && managed)
        dialogs_among_plots(shell, to, previous);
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
    if (const auto it = placed.find(shell); it != placed.end())
        drop_answer(XtDisplay(shell), it->second.answer);
    placed[shell] = Placed{to, {asked.x, asked.y, width, height}, 0, true};
}

ArdDialogInUse::ArdDialogInUse(Widget widget) : saved_(in_use_shell)
{
    Widget shell = wm_shell_of(widget);
    in_use_shell = shell && !is_plot_window_shell(shell) ? shell : nullptr;
    if (in_use_shell && dialog_of(in_use_shell))
        dialog_used = in_use_shell;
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
        for (Widget w : action_opened)
            if (!is_plot_window_shell(w) && dialog_of(w))
                dialog_used = w;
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
