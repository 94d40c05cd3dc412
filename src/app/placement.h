// Where the program's shells open. A window manager puts each shell in a
// frame (title bar, borders), and a shell is placed by that frame: it is
// the frame that must stand wholly on the screen and clear of the other
// windows. The manager puts the frame's top left corner where the shell
// asks to be (north-west gravity). The plain geometry (extents, frame
// rectangles, the places tried) is in app/place_geometry.h and runs
// without a display; Ard_place_shell and the dialog in use work on the
// program's shells.
#pragma once

#include "app/place_geometry.h"

#include <X11/Intrinsic.h>

// Moves a shell about to be shown so that its frame opens at its place by
// Ard_group_place on its screen, beside the dialog in use when there is
// one (and it is another shell) and the windows the same action opened
// before it (which move, where that makes room) and, when it must move and
// is no plot window itself, off the plot windows shown where the screen
// has room. The frame is known by the
// extents the manager announces on the shell, else by the frame of a
// window of the program it has put in one, else a margin is kept for it;
// once the shell is mapped, a frame found elsewhere than placed is moved
// there. Override-redirect shells (menus) are left alone. Every pop-up
// goes through it (UxPopupInterface).
void Ard_place_shell(Widget shell);
// The dialog in use for the life of the object: the window-manager shell
// of `widget` (any widget of a dialog), unless it is a plot window's.
// Shells popped up meanwhile open beside it. The previous one comes back
// when the object goes, so nested callbacks restore it.
//
// The outermost of these objects is one action of the user: the windows
// it opens are placed clear of one another where the screen has room.
// When it ends and one of them covers the dialog that was in use when it
// began (or, without one, the first window it opened), that dialog is
// raised: it is the one the user works in next.
class ArdDialogInUse {
public:
    explicit ArdDialogInUse(Widget widget);
    ~ArdDialogInUse();
    ArdDialogInUse(const ArdDialogInUse &) = delete;
    ArdDialogInUse &operator=(const ArdDialogInUse &) = delete;

private:
    Widget saved_;
};
// Whether a push button of `shell` (a realized shell) shows some of itself
// within `box` (on the root window) when the inside of the shell's window
// stands at at.x, at.y on the root window.
bool Ard_button_within(Widget shell, ShellBox at, const ShellBox &box);
// The shell of the dialog in use; null when none.
Widget Ard_dialog_in_use();
// A shown shell that goes with the windows the action under way opens
// (the page view with the page annotation dialog): those placed after it
// stand clear of it, and it may move to make room. Nothing outside an
// action or for a shell not shown.
void Ard_join_action(Widget shell);

// A plot window `plot` whose title bar or menu bar a dialog's frame
// covers (the read dialog that opens with the first plot window) moves up
// until both stand above the dialog, where the work area has room. The
// rule holds until the user presses a button or a key, or either window
// goes: it runs again whenever the manager frames, moves or resizes
// either frame, or announces its extents or its work area (a manager
// started after the program frames the windows late).
void Ard_keep_bars_clear(Widget plot, Widget dialog);
// A dialog that asks the user something at start-up (the project
// recovery the loader opens): the windows shown after it, until the user
// presses a button or a key, stand clear of it where the screen has room
// and go under it.
void Ard_keep_on_top(Widget shell);
// The same for a window shown before any plot window is (a message of
// the start-up), which would otherwise go under the first one.
void Ard_keep_on_top_at_start(Widget shell);

// A placed shell about to be popped down: where its frame stands is kept
// for its next opening, and it is no longer one of the windows the action
// under way opened.
void Ard_shell_leaving(Widget shell);
