// The hardcopy options dialog: a modal window drawn with the X toolbox in
// which a user picks a device of hard_devices, a disposition (to the
// device's spooler or to a file), the file or printer name, the largest
// plot dimension and the title and axis fonts, and then prints the window
// through do_hardcopy. No menu opens it; ho_dialog does.
//
// The dialog is built once, at its first opening, and kept: unmapped
// between openings. The device entries it edits keep the edited names,
// sizes and fonts.
#pragma once

#include <X11/Xlib.h>

#include "print/ps_device.h"
#include "xdevice/xtoolbox.h"

// The data of the dialog's buttons: what to print and the windows of the
// fields.
struct HardcopyOptions {
    char plot_name[256];     // the window's name, replaced at each opening
    LocalWindow *target;     // the window to print, replaced at each opening
    Window device_row;       // one button per entry of hard_devices
    Window disposition_row;  // "To Device", "To File"
    Window name;             // file or printer name, 35 characters
    Window max_dimension;    // cm, 10 characters
    Window title_family, title_size;
    Window axis_family, axis_size;
};

// Dispositions, as the row shows them.
inline constexpr int HO_TO_DEVICE = 0;
inline constexpr int HO_TO_FILE = 1;

// Builds the dialog (once) on the toolbox's display and returns its frame.
ToolboxFrame make_dialog(const char *plot_name, LocalWindow *target);
// Opens the dialog centred over `parent` for the given window, runs it
// until Ok has printed or Cancel was pressed, and unmaps it. Events of
// other windows are dropped meanwhile. Nothing happens without a display.
void ho_dialog(Window parent, const char *plot_name, LocalWindow *target);

// The steps of ho_dialog one by one: open (build once, place, raise and
// map), one event (the toolbox's answer: 2 once Ok or Cancel ends the
// dialog) and close (unmap). ho_dialog_open is false without a display.
bool ho_dialog_open(Window parent, const char *plot_name, LocalWindow *target);
ToolboxHandlerCode ho_dialog_event(XEvent *event);
void ho_dialog_close();
// Deletes the dialog and its objects, before the display closes; the next
// opening builds it again.
void ho_dialog_destroy();

// The dialog's record and its Ok and Cancel buttons (null and 0 before it
// is built).
HardcopyOptions *ho_options();
Window ho_ok_button();
Window ho_cancel_button();
