// A small toolbox of interface objects drawn with Xlib alone, outside the
// Motif dialogs: push buttons, rows of exclusive buttons, text outputs,
// one-line text inputs, blanks, the registry that routes each X event to
// the object owning its window, and a layout engine that places frames in
// nested horizontal and vertical groups. The modal error box and the
// hardcopy options dialog are built from it.
//
// Every object is a child X window of its own; its record lives until its
// delete operation. The layout engine only computes positions and needs no
// display.
#pragma once

#include <X11/Xlib.h>

// What a handler did with an event: not handled, handled, or "stop" (ends
// the modal loop of the error box).
enum ToolboxHandlerCode { XTB_NOTHANDLED = 0, XTB_HANDLED = 1, XTB_STOP = 2 };

// Filled by every constructor: the object's window, its position (0, 0)
// and its outer size, border included.
struct ToolboxFrame {
    Window win;
    int x, y;
    int width, height;
};

// The settings objects are drawn with; the drawing engine sets them each
// time it opens or redraws a plot window.
void xtb_init(Display *display, int screen, unsigned long foreground, unsigned long background,
              XFontStruct *font);

// ---- Registry ----------------------------------------------------------------
using ToolboxHandler = ToolboxHandlerCode (*)(XEvent *event, void *data);
// Registers the window with a handler (or none, to hold data only).
void xtb_register(Window win, ToolboxHandler handler, void *data);
// The data registered for the window, null when none.
void *xtb_lookup(Window win);
// The handler's answer for the event's window; not handled without one.
ToolboxHandlerCode xtb_dispatch(XEvent *event);
// 1 with the data handed back, 0 when the window was not registered.
int xtb_unregister(Window win, void **data);

// ---- Push buttons ---------------------------------------------------------------
using ToolboxButtonCallback = ToolboxHandlerCode (*)(Window win, int state, void *data);
void xtb_bt_new(Window parent, const char *label, ToolboxButtonCallback callback, void *data,
                ToolboxFrame *frame);
// The state (0 off, 1 on); the data too when `data` is not null.
int xtb_bt_get(Window win, void **data);
// Stores the state (any non-zero is 1) and the data (null keeps it),
// redraws; the new state.
int xtb_bt_set(Window win, int state, void *data);
// 0 when the window was not a registered button.
int xtb_bt_del(Window win, void **data);

// ---- Button rows ------------------------------------------------------------------
using ToolboxRowCallback = ToolboxHandlerCode (*)(Window row, int previous, int selected, void *data);
void xtb_br_new(Window parent, int count, const char **labels, int initial, ToolboxRowCallback callback,
                void *data, ToolboxFrame *frame);
int xtb_br_get(Window row);
void xtb_br_del(Window row);

// ---- Text outputs -----------------------------------------------------------------
void xtb_to_new(Window parent, const char *text, XFontStruct *font, ToolboxFrame *frame);
void xtb_to_del(Window win);

// ---- Text inputs ------------------------------------------------------------------
// Inputs hold fewer than XTB_MAX_INPUT characters.
inline constexpr int XTB_MAX_INPUT = 1024;
using ToolboxKeyCallback = ToolboxHandlerCode (*)(Window win, int ch, char *text, void *data);
// A maximum length of XTB_MAX_INPUT or more creates nothing (frame window 0).
void xtb_ti_new(Window parent, const char *text, int max_length, ToolboxKeyCallback callback, void *data,
                ToolboxFrame *frame);
// Copies the text into `text` (XTB_MAX_INPUT bytes), the data into `data`
// when not null.
void xtb_ti_get(Window win, char *text, void **data);
// 1, or 0 when the text is not shorter than the maximum length.
int xtb_ti_set(Window win, const char *text, void *data);
// Appends a character: 1, or 0 when the input is full (maximum length - 1).
int xtb_ti_ins(Window win, int ch);
// Drops the last character: 1, or 0 when the input is empty.
int xtb_ti_dch(Window win);
void xtb_ti_del(Window win, void **data);

// ---- Blanks -------------------------------------------------------------------------
void xtb_bk_new(Window parent, unsigned width, unsigned height, ToolboxFrame *frame);
void xtb_bk_del(Window win);

// ---- Layout ---------------------------------------------------------------------------
// Justification of a group's children: centred by default; a vertical group
// also takes left and right, a horizontal one top and bottom.
enum ToolboxJustify { XTB_CENTER = 0, XTB_LEFT = 1, XTB_RIGHT = 2, XTB_TOP = 3, XTB_BOTTOM = 4 };
inline constexpr int XTB_MAX_CHILDREN = 50;
struct ToolboxNode;
// A leaf over a frame (not owned).
ToolboxNode *xtb_w(ToolboxFrame *frame);
// Groups of the children that follow, closed by a null pointer. Children
// beyond XTB_MAX_CHILDREN are left out with the message "too many
// branches".
ToolboxNode *xtb_hort(int justify, int margin, int interspace, ...);
ToolboxNode *xtb_vert(int justify, int margin, int interspace, ...);
// Places every frame of the tree (x, y) and gives the root's size.
ToolboxNode *xtb_fmt_do(ToolboxNode *root, int *width, int *height);
// Frees the nodes, not the frames.
void xtb_fmt_free(ToolboxNode *root);
// Moves each frame's window to its x and y.
void xtb_mv_frames(int count, ToolboxFrame frames[]);
