// The runtime every generated dialog is driven through: the steps over the
// 40 dialog states (W_plotstate), the association of a dialog instance's
// widget-handle record with each of its widgets, the pop-up, pop-down and
// destroy operations whatever kind of shell a dialog has, the dialog
// geometry scale, and the common opening, closing and destroy steps.
//
// A dialog instance's record of widget handles (its context) is a plain
// struct of Widget fields in creation order, allocated with XtCalloc by the
// dialog's builder, attached to each of its widgets with UxPutContext and
// freed by UxFreeClientDataCB when its top widget is destroyed. Each dialog
// kind has one current-context global; its callbacks go through
// Ux_callback, which makes the calling widget's context current for the
// handler and restores the previous one afterwards.
#pragma once

#include <X11/Intrinsic.h>

#include <span>
#include <vector>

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

// ---- Placement -----------------------------------------------------------
// A window manager puts each shell in a frame (title bar, borders), and a
// shell is placed by that frame: it is the frame that must stand wholly
// on the screen and clear of the other windows. The manager puts the
// frame's top left corner where the shell asks to be (north-west gravity).
//
// A shell's rectangle on the screen: position and outer size (borders
// included), in pixels.
struct ShellBox {
    int x, y, width, height;
};
// What the manager adds on each side of a shell, in pixels; all 0 where
// no manager runs.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
// The largest extent believed on one side; a larger one is taken for a
// fault of the manager.
inline constexpr int kMaxFrameExtent = 200;
// The extents announced in a _NET_FRAME_EXTENTS property (left, right,
// top, bottom, as read: longs); none when there are not four values or one
// is negative or above kMaxFrameExtent.
bool Ard_frame_extents_announced(std::span<const long> values, FrameExtents *extents);
// The extents of a frame seen on the screen, from the frame's and the
// shell's rectangles on the root window; false when the frame does not
// hold the shell or a side is above kMaxFrameExtent.
bool Ard_frame_extents_measured(ShellBox frame, ShellBox shell, FrameExtents *extents);
// The frame of a shell asking for rectangle `shell`, and the rectangle a
// shell asks for to get frame `frame` (its size at least 1 x 1).
ShellBox Ard_frame_of(ShellBox shell, FrameExtents extents);
ShellBox Ard_shell_for_frame(ShellBox frame, FrameExtents extents);
// Where a frame of rectangle `box` opens on a screen_width x screen_height
// screen. A frame wholly on the screen and clear of every rectangle of
// `beside` (the dialog in use and the windows opened before by the same
// action) stays where it is. Any other is moved wholly onto the screen
// (cut to the screen's size when it is larger) to the place, of those
// tried, that covers least of `beside` together, then, among those, least
// of the rectangles of `keep_clear` together (the plot windows shown); the
// first such place in this order wins: its own place; right of each of
// `beside` in turn, left of it, below it, above it (each at the frame's
// own row or column); then the places along the screen's edges and along
// the edges of every rectangle of `beside` and `keep_clear`, nearest its
// own place first. Every place is moved onto the screen before it is
// weighed.
ShellBox Ard_shell_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> beside,
                         std::span<const ShellBox> keep_clear = {});
// Where a frame `box` opens clear of `fixed` (the dialog in use) and of
// `movable` (the frames of the windows the same action opened before it),
// moving those where that makes room. It goes to its place by
// Ard_shell_place beside all of them when that is clear of them. Else the
// places along the screen's edges and along the edges of `fixed` and
// `keep_clear`, nearest its own place first, are tried: the first that is
// clear of `fixed` and where each of `movable` in turn finds a place by
// Ard_shell_place clear of `fixed`, of it and of those placed before
// wins, with those places. When none does, it takes its place by
// Ard_shell_place and nothing else moves. `moved` holds the frames of
// `movable`, moved or not, in their order.
struct GroupPlace {
    ShellBox box;
    std::vector<ShellBox> moved;
};
GroupPlace Ard_group_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> fixed,
                           std::span<const ShellBox> movable, std::span<const ShellBox> keep_clear = {});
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
// The shell of the dialog in use; null when none.
Widget Ard_dialog_in_use();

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
