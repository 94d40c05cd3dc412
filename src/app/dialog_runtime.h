// The runtime every generated dialog is driven through: the steps over the
// 40 dialog states (W_plotstate), the association of a dialog instance's
// widget-handle record with each of its widgets, the pop-up, pop-down and
// destroy operations whatever kind of shell a dialog has (each placed by
// app/placement.h as it pops up), the dialog geometry scale, and the
// common opening, closing and destroy steps.
//
// A dialog instance's record of widget handles (its context) is a plain
// struct of Widget fields in creation order, allocated with XtCalloc by the
// dialog's builder, attached to each of its widgets with UxPutContext and
// freed by UxFreeClientDataCB when its top widget is destroyed. Each dialog
// kind has one current-context global; its callbacks go through
// Ux_callback, which makes the calling widget's context current for the
// handler and restores the previous one afterwards.
#pragma once

#include "app/placement.h"

#include <X11/Intrinsic.h>

// Indexes of W_plotstate; the order is part of the usage file's format.
enum DialogIndex {
    ARD_DLG_READ = 0,
    ARD_DLG_PRINT = 1,
    ARD_DLG_PROJECT = 3,
    ARD_DLG_MESSAGE = 11,
    ARD_DLG_QUIT = 12,
    ARD_DLG_HELP = 18,
    ARD_DLG_CONTOUR = 24,
    ARD_DLG_LUT_BASE = 29,
    ARD_DLG_COUNT = 40
};

// The state of each dialog kind, by dialog index (0 read, 1 print, 2 fits,
// 3 projects, ... 39 column-data read filter).
struct DialogState {
    Widget interface;   // top widget from the dialog's builder; null until created
    int created;        // created and popped up once (colour map installed)
    int shown;          // popped up
    int use_count;      // openings in this run, added to the usage file at exit
};
extern DialogState W_plotstate[ARD_DLG_COUNT];


// ---- Context association ------------------------------------------------
// Attaches context to widget (the key is made on first use) and registers
// DeleteContextCB as the widget's destroy callback. 0, or -1 for a null
// widget or when the context manager refuses.
int UxPutContext(Widget widget, void *context);
// The context attached to widget; null for a null widget or none attached.
void *UxGetContext(Widget widget);
// The same lookup on the widget's display, without reading the widget
// itself: safe for a widget that may already have been destroyed.
void *UxGetContext(Display *display, Widget widget);
// Destroy callback: removes the widget's association.
void DeleteContextCB(Widget widget, XtPointer client_data, XtPointer call_data);
// Destroy callback of a dialog's top widget: frees the client data (the
// instance's context) when it is not null.
void UxFreeClientDataCB(Widget widget, XtPointer client_data, XtPointer call_data);

// ---- Shells -------------------------------------------------------------
// The widget itself when it is null or a shell, else its parent.
Widget GetTrueToplevel(Widget widget);
// Applies op to the first child of shell that is a rectangle object
// (widget or gadget); 0, or -1 when it has none.
int handle_dialog_child(Widget shell, void (*op)(Widget));
// Manages the first child of a dialog shell; pops the shell up with grab
// when it has none.
void popup_dialog(Widget shell, XtGrabKind grab);
// Unmanages the first child; pops the shell down when it has none.
void popdown_dialog(Widget shell);
// Pops up the shell above widget (a Motif dialog shell through
// popup_dialog, any other shell with the toolkit's pop-up). -1 for null.
int UxPopupInterface(Widget widget, XtGrabKind grab);
// Pops it down the same way. -1 for null.
int UxPopdownInterface(Widget widget);
// Destroys the shell above widget. -1 for null.
int UxDestroyInterface(Widget widget);

// ---- Dialog geometry ----------------------------------------------------
// Design sizes and positions scaled by WIDGET_ZOOM_X / WIDGET_ZOOM_Y and
// truncated; a width or height below 1 becomes 1, a position has no bound.
int Ard_zoom_x(int x);
int Ard_zoom_y(int y);
int Ard_zoom_width(int width);
int Ard_zoom_height(int height);

// ---- Building ------------------------------------------------------------
// A new, zeroed context record of a dialog instance (XtCalloc; freed by
// UxFreeClientDataCB when the top widget goes).
template <class Context>
Context *Ard_new_context()
{
    return reinterpret_cast<Context *>(XtCalloc(1, sizeof(Context)));
}
// The top-level shell "<name>_shell" of a dialog, a pop-up child of
// UxTopLevel at the scaled design geometry, titled name, and its managed
// bulletin board `name` (pixels, no resizing), which is returned.
Widget Ard_dialog_board(const char *name, int x, int y, int width, int height);
// Registers the destroy callbacks of a dialog's top widget: the context
// record is freed first, then the dialog's own destroy wrapper runs.
void Ard_dialog_destroy_callbacks(Widget top, XtCallbackProc destroy, void *context);

// ---- Common steps -------------------------------------------------------
// Opens dialog `index`: counts a use, builds it with create when not
// created, pops it down first when shown (so it comes back on top), pops
// it up without a grab, and the first time installs the colour map and
// sets created. Returns its top widget. The caller then fills its fields.
Widget Ard_dialog_open(int index, Widget (*create)());
// Close, Exit, Cancel or OK: pops the dialog down; it is kept.
void Ard_dialog_close(int index);
// The dialog's destroy handler: created and shown become 0.
void Ard_dialog_destroyed(int index);
// Shown flag of dialog `index` (0 for an index out of range).
int Ard_dialog_shown(int index);
// What every menu handler that takes a drawing area does first: makes
// that area's plot window current (set_windownum); nothing for a null or
// unrealized widget. Defined with the plot windows (plot_window.cpp).
void Ard_make_current(Widget drawing_area);
// The end of every handler that changes what a plot window holds: when
// the window's picture is behind its record (its data layer is marked
// stale and no full redraw followed), it is redrawn now, so that it never
// goes on showing what is gone. Nothing without the display.
void Ard_show_window_changes(int window);

// Runs handler with the context attached to `widget` current in the
// dialog kind's current-context global and widget's dialog in use, then
// restores the previous ones.
template <class Context, class Handler>
void Ux_callback(Context *&current, Widget widget, Handler &&handler)
{
    Context *saved = current;
    const ArdDialogInUse in_use(widget);
    current = static_cast<Context *>(UxGetContext(widget));
    handler();
    current = saved;
}
// Xt callbacks that run a handler (with a fixed code) through Ux_callback
// with the dialog kind's current-context global.
template <class Context, Context *&Current, void (*Handler)()>
void Ux_forward(Widget widget, XtPointer, XtPointer)
{
    Ux_callback(Current, widget, Handler);
}
template <class Context, Context *&Current, void (*Handler)(int), int Code>
void Ux_forward_code(Widget widget, XtPointer, XtPointer)
{
    Ux_callback(Current, widget, [] { Handler(Code); });
}
