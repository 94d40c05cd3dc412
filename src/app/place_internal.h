// What the files of the shells' placement (see app/placement.h) share:
// the records of the shells placed, of the action under way, of the
// start-up rules and of the plot windows' layout and stack, and the steps
// each file offers the others. placement.cpp watches the frames, the root
// windows and the maps; place_frames.cpp reads frames, their extents and
// work areas from the server; place_rule.cpp holds the rule of where a
// shell goes, on the geometry of app/place_geometry.h.
#pragma once

#include "app/dialog_runtime.h"
#include "app/placement.h"

#include <X11/Intrinsic.h>

#include <map>
#include <vector>

namespace place {

// The shell of the dialog whose callback runs (ArdDialogInUse); it may
// have gone since, so it is only used while a live dialog has it.
inline Widget in_use_shell = nullptr;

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
    ShellBox asked_at{};   // the frame when the last move was asked for
    Window answer = None;  // asked to change after the last move, not answered yet
};
inline std::map<Widget, Placed> placed;
// The shells a manager has put in a frame at least once.
inline std::vector<Widget> framed_before;

// The outermost ArdDialogInUse: one action of the user. The dialog in use
// when it began, and the shells it popped up, in order.
inline int action_depth = 0;
inline Widget action_in_use = nullptr;
inline Widget action_control = nullptr;   // the control that began it, when no shell
inline std::vector<Widget> action_opened;

// The dialog the user worked in last: the one in use at the last action,
// or the last one an action opened.
inline Widget dialog_used = nullptr;

// The plot window placed last: the next one cascades from it.
inline Widget last_plot = nullptr;
// Dialogs that ask the user something at start-up (Ard_keep_on_top).
inline std::vector<Widget> on_top;
// The plot window whose title bar and menu bar stay clear of the dialog
// that opened with it at start-up (Ard_keep_bars_clear), until the user
// acts.
struct StartUpBars {
    Widget plot = nullptr, dialog = nullptr;
};
inline StartUpBars start_up_bars;

// The plot windows laid out one after another (Ard_plot_layout), for the
// first six: where the first stood when the second was placed. Off until
// then, and again when a plot window opens with none shown.
constexpr int kLaidOut = 6;
struct Layout {
    bool on = false;
    int x = 0, y = 0;
};
inline Layout layout;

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
inline std::map<Widget, Under> under;
// A window never mapped, asked to change after the requests the program
// sent before: the manager answers once it has handled those.
Window ask_answer(Widget shell);
// Gives up an answer awaited (its window destroyed).
inline void drop_answer(Display *d, Window &answer)
{
    if (answer != None)
        XDestroyWindow(d, answer);
    answer = None;
}
// After a move the program asks of a shell, the manager is asked to change
// a window (ask_answer): its answer tells that the move has been handled,
// and replaces that of a move asked before.
inline void await_answer(Widget shell, Window &answer)
{
    drop_answer(XtDisplay(shell), answer);
    answer = ask_answer(shell);
}
// Asks the manager, while a shell stands otherwise, to stack it as Under
// says.
void keep_under(Widget shell, bool answered = false);
// The shell whose Under waits on window w's answer; null when none.
inline Widget awaiting_answer(Window w)
{
    for (const auto &[shell, u] : under)
        if (u.probe == w)
            return shell;
    return nullptr;
}

// A shell that goes under none any more; the probe it waits on goes.
inline void forget_under(Widget shell)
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

// A manager may put the frame a few pixels off the place a window asks
// for, the same few at each request (twm: by its border, up and left). The
// largest such slip believed; a larger difference is a request the
// manager has not handled yet.
constexpr int kFrameSlip = 8;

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
inline std::map<Widget, OwnExtents> own_extents;
// The shells whose structure events are watched.
inline std::vector<Widget> hooked;

// A frame kept inside the work area (placement.cpp).
struct Fit {
    bool on = false;         // a step was seen, the frame not yet inside
    bool moved = false;      // moved by another since the program placed it
    bool framing = false;    // reparented into a frame, the frame not yet seen shown
    int moves = 0;           // moves asked for since
    ShellBox seen{};         // the frame as last seen
    ShellBox asked_at{};     // the frame when the last move was asked for
    ShellBox asked{};        // what that move asked for
    Window frame = 0;        // the frame whose events are watched
    Window answer = None;    // asked to change after the last move, not answered yet
};
inline std::map<Widget, Fit> fits;

// ---- place_frames.cpp --------------------------------------------------------

// A new manager frames the windows its own way: the extents of the frames
// seen on display d are forgotten.
void forget_frames_seen(Display *d);
// The window-manager shell holding widget; null when none.
Widget wm_shell_of(Widget widget);
bool is_plot_window_shell(Widget shell);
ShellBox shell_box(Widget shell);
// Whether a window manager runs on the screen.
bool manager_running(Screen *s);
// The child of the root window that holds window w.
Window top_window(Display *d, Window w);
bool is_mapped(Widget shell);
// Window w's (or a realized shell's) property `name` of type `type` and
// format 32, at most `count` values.
std::vector<long> window_longs(Display *d, Window w, const char *name, Atom type, long count);
std::vector<long> long_property(Widget shell, const char *name, Atom type, long count);
// The work area of screen s.
ShellBox work_area(Screen *s);
// The frame on the root window of a mapped shell (`framed` where the
// manager put one around it); false when not mapped.
bool mapped_frame(Widget shell, ShellBox *frame, bool *framed = nullptr);
// A realized shell's own rectangle on the root window.
ShellBox shell_root_box(Widget shell);
// What the manager running adds around `shell`.
FrameExtents extents_of(Widget shell);
// The same where a manager runs on the shell's screen; none where none
// does.
FrameExtents managed_extents(Widget shell);

// ---- placement.cpp -----------------------------------------------------------

// The watches of a shell's structure events and properties, and of its
// mapping; forgetting a shell that goes.
void watch_frame(Widget shell, XtPointer, XEvent *event, Boolean *);
void watch_properties(Widget shell, XtPointer, XEvent *event, Boolean *);
void watch_map(Widget shell);
void forget_shell(Widget shell, XtPointer, XtPointer);
// Watches the root windows of d for a manager that comes.
void watch_for_managers(Display *d);
// Raises a mapped shell's frame and makes it the active window.
void raise_shell(Widget shell);
// Whether another has moved a shell's frame since the program placed it.
bool moved_by_another(Widget shell);
// Notes where the frame of a placed shell about to be popped down is.
void note_leaving(Widget shell);
// Where a shell's frame is, or will be.
ShellBox frame_box(Widget shell);
// Moves a shell popped up by the action under way so that its frame is
// `frame`.
void move_frame(Widget shell, const ShellBox &frame);
// The dialog state whose shell is `shell`; null for none.
DialogState *dialog_of(Widget shell);
// The shells the program shows.
std::vector<Widget> shells_shown();

// ---- place_rule.cpp ----------------------------------------------------------

// The dialogs shown when a plot window was placed last, each with the
// plot windows that stand above it (bottom first; none: it stands above
// them all), kept so at the plot windows' maps (Ard_dialog_among_plots).
struct DialogUnder {
    Widget dialog = nullptr;
    std::vector<Widget> above, beneath;
};
inline std::vector<DialogUnder> dialog_levels;
// Restacks the dialogs of dialog_levels as they say.
void stack_dialogs();
// A manager may raise a plot window's new frame only some time after it
// has shown it at the bottom of the stack (openbox), when the dialogs
// were stacked at its map already: at the maps (its own and its frame's)
// of the plot window placed last, while dialog_levels has dialogs to
// keep, the manager is asked for an answer (ask_answer), and at that
// answer the dialogs are restacked again. The plot window whose map
// asked, and the answer awaited.
struct ShownPlot {
    Widget plot = nullptr;
    Window probe = None;
};
inline ShownPlot shown_plot;
// Gives up the answer awaited for a plot window's map.
inline void forget_shown_plot(Display *d)
{
    drop_answer(d, shown_plot.probe);
    shown_plot.plot = nullptr;
}

// The start-up rule (Ard_keep_bars_clear), run again as the frames of its
// windows change.
void keep_start_up_bars(Widget shell);

}  // namespace place
