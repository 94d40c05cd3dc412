// The X toolbox: objects drawn with Xlib, their registry and the layout
// engine. Owns the toolbox settings, its one graphics context and every
// object record (freed by the object's delete operation).
#include "xdevice/xtoolbox.h"

#include "xdevice/xdefaults.h"

#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Set as a whole by xtb_init, which must run before any object is made: every drawing, window and
// registry call below reads the display from here. The font may be null, in which case text
// measures as zero.
struct Settings {
    Display *disp = nullptr;
    int screen = 0;
    unsigned long fg = 0, bg = 0;
    XFontStruct *font = nullptr;
} tb;

GC tb_gc;
Display *gc_display;
// One key serves all objects. Xlib's context table maps a window and this key to its Registration.
XContext registry_key;
bool registry_made;

// Owned by the registry and deleted by xtb_unregister. The data it points to belongs to the
// object's own code, which deletes it after unregistering.
struct Registration {
    ToolboxHandler handler;
    void *data;
};

// The shared context, made on first use on the window, set up for each
// drawing.
GC gc_for(Window win, unsigned long fg, unsigned long bg, XFontStruct *font)
{
    // A context belongs to one display connection, so a change of display needs a new one. On the
    // same display, windows of the same root and depth can share it.
    if (!tb_gc || gc_display != tb.disp) {
        tb_gc = Ard_text_gc(tb.disp, win, fg, bg, font);
        gc_display = tb.disp;
    } else {
        XSetForeground(tb.disp, tb_gc, fg);
        XSetBackground(tb.disp, tb_gc, bg);
        // With a null font the context keeps the font of the drawing before.
        if (font)
            XSetFont(tb.disp, tb_gc, font->fid);
    }
    return tb_gc;
}

int text_width(XFontStruct *font, const char *text, size_t n)
{
    return font ? XTextWidth(font, text, static_cast<int>(n)) : 0;
}
int ascent() { return tb.font ? tb.font->ascent : 0; }
int descent() { return tb.font ? tb.font->descent : 0; }

Window simple_window(Window parent, int width, int height, unsigned border, unsigned long border_pixel,
                     unsigned long background, long events)
{
    // X refuses a window of width or height 0, so both are raised to at least 1. All windows start
    // at 0,0 and get their place later from xtb_mv_frames or their row.
    Window w = XCreateSimpleWindow(tb.disp, parent, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                                   static_cast<unsigned>(std::max(height, 1)), border, border_pixel, background);
    XSelectInput(tb.disp, w, events);
    return w;
}

void fill_frame(ToolboxFrame *frame, Window w, int width, int height)
{
    if (frame)
        *frame = {w, 0, 0, width, height};
}

// ---- Push buttons -------------------------------------------------------------

struct Button {
    ToolboxButtonCallback callback;
    std::string label;
    int state;
    int line_y, line_len;
    void *data;
};

void button_draw(Window w, const Button &b)
{
    // A button that is on is drawn with the two colours swapped. XDrawImageString also fills the
    // box behind the letters, so the old look needs no clearing first.
    const unsigned long fg = b.state ? tb.bg : tb.fg, bg = b.state ? tb.fg : tb.bg;
    GC gc = gc_for(w, fg, bg, tb.font);
    XDrawImageString(tb.disp, w, gc, 3, ascent() + 2, b.label.c_str(), static_cast<int>(b.label.size()));
}

// Draws the line in the foreground when the pointer enters and draws over it in the background
// when it leaves. Both calls must get the same position and length, or part of the line stays.
void underline(Window w, int x, int y, int len, bool on)
{
    GC gc = gc_for(w, on ? tb.fg : tb.bg, tb.bg, tb.font);
    XDrawLine(tb.disp, w, gc, x, y, x + len, y);
}

ToolboxHandlerCode button_handler(XEvent *e, void *data)
{
    Button *b = static_cast<Button *>(data);
    const Window w = e->xany.window;
    switch (e->type) {
    case Expose:
        button_draw(w, *b);
        return XTB_HANDLED;
    case EnterNotify:
    case LeaveNotify:
        underline(w, 3, b->line_y, b->line_len, e->type == EnterNotify);
        return XTB_HANDLED;
    case ButtonPress:
        return XTB_HANDLED;
    case ButtonRelease:
        // The button acts on release, not on press. Nothing reads the record after the callback
        // returns, so a callback may delete its own button.
        return b->callback ? b->callback(w, b->state, b->data) : XTB_HANDLED;
    default:
        return XTB_NOTHANDLED;
    }
}

// ---- Button rows ------------------------------------------------------------------

struct Row {
    Window win;
    // Index into buttons; a value outside 0 to count - 1, such as -1, means that none is on.
    int selected;
    int count;
    ToolboxRowCallback callback;
    void *data;
    std::vector<Window> buttons;
};

// The callback that xtb_br_new gives to each button, with the row as its data. It turns the old
// button off and the clicked one on, then tells the row's callback both indices. A click on the
// selected button reports the same index twice.
ToolboxHandlerCode row_select(Window button, int, void *data)
{
    Row *r = static_cast<Row *>(data);
    const int previous = r->selected;
    if (previous >= 0 && previous < r->count)
        xtb_bt_set(r->buttons[static_cast<size_t>(previous)], 0, nullptr);
    for (int i = 0; i < r->count; ++i)
        if (r->buttons[static_cast<size_t>(i)] == button)
            r->selected = i;
    if (r->selected >= 0 && r->selected < r->count)
        xtb_bt_set(r->buttons[static_cast<size_t>(r->selected)], 1, nullptr);
    return r->callback ? r->callback(r->win, previous, r->selected, r->data) : XTB_HANDLED;
}

// ---- Text outputs -------------------------------------------------------------------

struct Output {
    std::string text;
    XFontStruct *font;
};

ToolboxHandlerCode output_handler(XEvent *e, void *data)
{
    if (e->type != Expose)
        return XTB_NOTHANDLED;
    Output *o = static_cast<Output *>(data);
    GC gc = gc_for(e->xany.window, tb.fg, tb.bg, o->font);
    XDrawImageString(tb.disp, e->xany.window, gc, 1, (o->font ? o->font->ascent : 0) + 1, o->text.c_str(),
                     static_cast<int>(o->text.size()));
    return XTB_HANDLED;
}

// ---- Text inputs ----------------------------------------------------------------------

struct Input {
    ToolboxKeyCallback callback;
    // Counts the terminating null, so the text holds at most max_length - 1 characters: 9 for a
    // max_length of 10.
    int max_length;
    std::string text;
    // Width of text in the toolbox font. Whatever changes text must change this too, as the cursor
    // and the next character are placed by it.
    int pixel_width;
    int line_y, line_len;
    int focus;
    void *data;
};

// The bar stands one pixel right of the text's end, since text starts at x 2. It is two pixels
// wide with focus and one without, so it must be erased before focus or pixel_width changes, while
// the old shape and place are still known.
void cursor(Window w, const Input &in, bool shown)
{
    GC gc = gc_for(w, shown ? tb.fg : tb.bg, tb.bg, tb.font);
    XFillRectangle(tb.disp, w, gc, in.pixel_width + 3, 2, in.focus ? 2u : 1u,
                   static_cast<unsigned>(std::max(ascent() + descent() - 1, 1)));
}

void input_draw(Window w, const Input &in)
{
    GC gc = gc_for(w, tb.fg, tb.bg, tb.font);
    XDrawImageString(tb.disp, w, gc, 2, ascent() + 2, in.text.c_str(), static_cast<int>(in.text.size()));
    cursor(w, in, true);
}

const char *focus_mode(int mode)
{
    switch (mode) {
    case NotifyNormal: return "NotifyNormal";
    case NotifyGrab: return "NotifyGrab";
    case NotifyUngrab: return "NotifyUngrab";
    // Values not listed, such as NotifyWhileGrabbed, give an empty string, so the printf in
    // input_handler gets a valid pointer.
    default: return "";
    }
}

const char *focus_detail(int detail)
{
    switch (detail) {
    case NotifyAncestor: return "NotifyAncestor";
    case NotifyVirtual: return "NotifyVirtual";
    case NotifyInferior: return "NotifyInferior";
    case NotifyNonlinear: return "NotifyNonLinear";
    case NotifyNonlinearVirtual: return "NotifyNonLinearVirtual";
    case NotifyPointer: return "NotifyPointer";
    case NotifyPointerRoot: return "NotifyPointerRoot";
    case NotifyDetailNone: return "NotifyDetailNone";
    default: return "";
    }
}

ToolboxHandlerCode input_handler(XEvent *e, void *data)
{
    Input *in = static_cast<Input *>(data);
    const Window w = e->xany.window;
    switch (e->type) {
    case KeyPress: {
        char keys[10];
        KeySym sym;
        // One key press can yield several characters or none, as with a shift key; the count n
        // decides, because the buffer is not terminated.
        const int n = XLookupString(&e->xkey, keys, sizeof keys, &sym, nullptr);
        ToolboxHandlerCode result = XTB_HANDLED;
        for (int i = 0; i < n; ++i) {
            // The callback sees a fresh copy for each character, so writing to it changes nothing;
            // edits go through xtb_ti_set, xtb_ti_ins or xtb_ti_dch. A callback that deletes the
            // input must return XTB_STOP, because the loop otherwise reads the record again for
            // the next character.
            std::string copy = in->text;
            result = in->callback ? in->callback(w, static_cast<unsigned char>(keys[i]), copy.data(), in->data)
                                  : XTB_HANDLED;
            if (result == XTB_STOP)
                break;
        }
        return result;
    }
    case ButtonRelease:
        // The click only asks for the focus; the cursor changes when the FocusIn event arrives.
        XSetInputFocus(tb.disp, w, RevertToParent, CurrentTime);
        return XTB_HANDLED;
    case ButtonPress:
        return XTB_HANDLED;
    case EnterNotify:
    case LeaveNotify:
        underline(w, 2, in->line_y, in->line_len, e->type == EnterNotify);
        return XTB_HANDLED;
    case FocusIn:
    case FocusOut:
        std::printf("%s, detail = %s\n", focus_mode(e->xfocus.mode), focus_detail(e->xfocus.detail));
        // NotifyPointer events only tell that the pointer is inside a window while focus is set
        // elsewhere, so they leave the cursor as it is.
        if (e->xfocus.detail != NotifyPointer) {
            cursor(w, *in, false);
            in->focus = e->type == FocusIn ? 1 : 0;
            cursor(w, *in, true);
        }
        return XTB_HANDLED;
    case Expose:
        input_draw(w, *in);
        return XTB_HANDLED;
    default:
        return XTB_NOTHANDLED;
    }
}

}  // namespace

void xtb_init(Display *display, int screen, unsigned long foreground, unsigned long background, XFontStruct *font)
{
    tb = {display, screen, foreground, background, font};
}

// ---- Registry ------------------------------------------------------------------------

void xtb_register(Window win, ToolboxHandler handler, void *data)
{
    if (!registry_made) {
        registry_key = static_cast<XContext>(XrmUniqueQuark());
        registry_made = true;
    }
    // The registry takes over the new Registration but not data. xtb_init must have set the
    // display, as the entry is stored under it.
    XSaveContext(tb.disp, win, registry_key, reinterpret_cast<XPointer>(new Registration{handler, data}));
}

namespace {

Registration *registration(Window win)
{
    XPointer p = nullptr;
    // XFindContext returns 0 when it finds an entry. The earlier tests keep it from being called
    // with no key made or no display set.
    if (!registry_made || !tb.disp || XFindContext(tb.disp, win, registry_key, &p) != 0)
        return nullptr;
    return reinterpret_cast<Registration *>(p);
}

// The cast is not checked: the window must be of the kind T stands for, as a button's window read
// as an Input would be misread.
template <class T>
T *record(Window win)
{
    Registration *r = registration(win);
    return r ? static_cast<T *>(r->data) : nullptr;
}

}  // namespace

void *xtb_lookup(Window win)
{
    Registration *r = registration(win);
    return r ? r->data : nullptr;
}

// Passes the event to the handler of its window. Rows are registered without a handler and blanks
// not at all, so their events come back as XTB_NOTHANDLED for the caller to deal with.
ToolboxHandlerCode xtb_dispatch(XEvent *event)
{
    Registration *r = registration(event->xany.window);
    if (!r || !r->handler)
        return XTB_NOTHANDLED;
    return r->handler(event, r->data);
}

// Removes the entry and hands the object's record back through data; the caller then has to free
// it. The delete operations call this first, so a window that is not registered makes them do
// nothing.
int xtb_unregister(Window win, void **data)
{
    Registration *r = registration(win);
    if (!r)
        return 0;
    if (data)
        *data = r->data;
    XDeleteContext(tb.disp, win, registry_key);
    delete r;
    return 1;
}

// ---- Push buttons -------------------------------------------------------------------

void xtb_bt_new(Window parent, const char *label, ToolboxButtonCallback callback, void *data,
                ToolboxFrame *frame)
{
    const char *text = label ? label : "";
    const int width = text_width(tb.font, text, std::strlen(text)) + 6;
    // With ascent 11 and descent 3 the height is 19: the text box covers rows 2 to 15 and the
    // underline lies on row 17, clear of the label.
    const int height = ascent() + descent() + 5;
    const Window w = simple_window(parent, width, height, 1, tb.fg, tb.bg,
                                   ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                                       ExposureMask);
    xtb_register(w, button_handler, new Button{callback, text, 0, height - 2, width - 6, data});
    XMapWindow(tb.disp, w);
    // The frame includes the border of 1 on each side, so that the layout leaves room for it.
    fill_frame(frame, w, width + 2, height + 2);
}

int xtb_bt_get(Window win, void **data)
{
    Button *b = record<Button>(win);
    if (!b)
        return 0;
    if (data)
        *data = b->data;
    return b->state;
}

// Any nonzero state is stored as 1. A null data keeps the old pointer, so this call can't clear
// it. The return value 0 means either off or no such button.
int xtb_bt_set(Window win, int state, void *data)
{
    Button *b = record<Button>(win);
    if (!b)
        return 0;
    b->state = state ? 1 : 0;
    if (data)
        b->data = data;
    button_draw(win, *b);
    XFlush(tb.disp);
    return b->state;
}

int xtb_bt_del(Window win, void **data)
{
    void *p = nullptr;
    if (!xtb_unregister(win, &p))
        return 0;
    Button *b = static_cast<Button *>(p);
    // The user's pointer is handed back, not freed; only the button's own record is deleted.
    if (data)
        *data = b->data;
    delete b;
    XDestroyWindow(tb.disp, win);
    return 1;
}

// ---- Button rows ----------------------------------------------------------------------

void xtb_br_new(Window parent, int count, const char **labels, int initial, ToolboxRowCallback callback,
                void *data, ToolboxFrame *frame)
{
    count = std::max(count, 0);
    // Made with size 1 x 1 because its real size is known only once the buttons have been
    // measured; it is resized and mapped at the end.
    const Window row = simple_window(parent, 1, 1, 0, tb.bg, tb.bg, 0);
    Row *r = new Row{row, initial, count, callback, data, {}};
    xtb_register(row, nullptr, r);
    int x = 2, tallest = 0;
    for (int i = 0; i < count; ++i) {
        ToolboxFrame f{};
        xtb_bt_new(row, labels[i], row_select, r, &f);
        XMoveWindow(tb.disp, f.win, x, 2);
        // Leaves 2 pixels before, between and after the buttons: frames 30 and 40 wide go to x 2
        // and 34, and the row becomes 76 wide.
        x += f.width + 2;
        tallest = std::max(tallest, f.height);
        r->buttons.push_back(f.win);
    }
    if (initial >= 0 && initial < count)
        xtb_bt_set(r->buttons[static_cast<size_t>(initial)], 1, nullptr);
    XResizeWindow(tb.disp, row, static_cast<unsigned>(x), static_cast<unsigned>(tallest + 4));
    XMapWindow(tb.disp, row);
    fill_frame(frame, row, x, tallest + 4);
}

int xtb_br_get(Window row)
{
    Row *r = record<Row>(row);
    return r ? r->selected : -1;
}

void xtb_br_del(Window row)
{
    void *p = nullptr;
    if (!xtb_unregister(row, &p))
        return;
    Row *r = static_cast<Row *>(p);
    // The buttons go first, while the row's record still lists them. Destroying the row's window
    // alone would take their windows along but leave their records and registry entries.
    for (Window b : r->buttons)
        xtb_bt_del(b, nullptr);
    delete r;
    XDestroyWindow(tb.disp, row);
}

// ---- Text outputs -------------------------------------------------------------------

void xtb_to_new(Window parent, const char *text, XFontStruct *font, ToolboxFrame *frame)
{
    const char *t = text ? text : "";
    const size_t n = std::strlen(t);
    int width = text_width(font, t, n) + 2, height = 2;
    if (font) {
        int dir = 0, asc = 0, desc = 0;
        XCharStruct overall{};
        // The height follows the ink of this very text, not the font's full ascent and descent.
        // Without a font the window is 2 x 2 for any text.
        XTextExtents(font, t, static_cast<int>(n), &dir, &asc, &desc, &overall);
        height = overall.ascent + overall.descent + 2;
    }
    const Window w = simple_window(parent, width, height, 0, tb.bg, tb.bg, ExposureMask);
    xtb_register(w, output_handler, new Output{t, font});
    XMapWindow(tb.disp, w);
    fill_frame(frame, w, width, height);
}

void xtb_to_del(Window win)
{
    void *p = nullptr;
    if (!xtb_unregister(win, &p))
        return;
    delete static_cast<Output *>(p);
    XDestroyWindow(tb.disp, win);
}

// ---- Text inputs ------------------------------------------------------------------------

void xtb_ti_new(Window parent, const char *text, int max_length, ToolboxKeyCallback callback, void *data,
                ToolboxFrame *frame)
{
    if (max_length >= XTB_MAX_INPUT || max_length < 1) {
        // A length out of range makes no window; the caller can tell by the zero win in the frame,
        // which xtb_mv_frames skips.
        fill_frame(frame, 0, 0, 0);
        return;
    }
    std::string t = text ? text : "";
    if (static_cast<int>(t.size()) >= max_length)
        t.resize(static_cast<size_t>(max_length - 1));
    // The digit 8 serves as the typical character width. With a cell of 7 and max_length 10 the
    // window is 74 wide, and its frame 78 with the border of 2 on each side.
    const int cell = text_width(tb.font, "8", 1);
    const int width = max_length * cell + 4, height = ascent() + descent() + 5;
    const Window w = simple_window(parent, width, height, 2, tb.fg, tb.bg,
                                   KeyPressMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                                       LeaveWindowMask | ExposureMask | FocusChangeMask);
    const int pixels = text_width(tb.font, t.data(), t.size());
    xtb_register(w, input_handler, new Input{callback, max_length, t, pixels, height - 2, width - 4, 0, data});
    XMapWindow(tb.disp, w);
    fill_frame(frame, w, width + 4, height + 4);
}

void xtb_ti_get(Window win, char *text, void **data)
{
    Input *in = record<Input>(win);
    if (!in)
        return;
    // Copies the terminator as well, so the caller's buffer needs room for max_length bytes.
    if (text)
        std::memcpy(text, in->text.c_str(), in->text.size() + 1);
    if (data)
        *data = in->data;
}

int xtb_ti_set(Window win, const char *text, void *data)
{
    Input *in = record<Input>(win);
    const char *t = text ? text : "";
    // A text that does not fit is refused whole, not cut, and both the old text and the data stay.
    if (!in || static_cast<int>(std::strlen(t)) >= in->max_length)
        return 0;
    in->text = t;
    in->pixel_width = text_width(tb.font, in->text.data(), in->text.size());
    if (data)
        in->data = data;
    // Drawing covers only the new text's own box, so the rest of a longer old text and the old
    // cursor must be cleared first.
    XClearWindow(tb.disp, win);
    input_draw(win, *in);
    return 1;
}

int xtb_ti_ins(Window win, int ch)
{
    Input *in = record<Input>(win);
    if (!in || static_cast<int>(in->text.size()) >= in->max_length - 1)
        return 0;
    const char c = static_cast<char>(ch);
    // The old cursor is erased before pixel_width moves on; then only the new character is drawn,
    // at the end of the text, without redrawing the rest.
    cursor(win, *in, false);
    GC gc = gc_for(win, tb.fg, tb.bg, tb.font);
    XDrawImageString(tb.disp, win, gc, in->pixel_width + 2, ascent() + 2, &c, 1);
    in->text.push_back(c);
    in->pixel_width += text_width(tb.font, &c, 1);
    cursor(win, *in, true);
    return 1;
}

int xtb_ti_dch(Window win)
{
    Input *in = record<Input>(win);
    if (!in || in->text.empty())
        return 0;
    cursor(win, *in, false);
    const char c = in->text.back();
    in->text.pop_back();
    const int w = text_width(tb.font, &c, 1);
    in->pixel_width -= w;
    // pixel_width is already the shorter width here. If it falls from 30 to 24, the 7 columns from
    // x 26 to 32 are cleared, and the cursor is drawn again at 27.
    XClearArea(tb.disp, win, in->pixel_width + 2, 2, static_cast<unsigned>(w + 1),
               static_cast<unsigned>(std::max(ascent() + descent(), 1)), False);
    cursor(win, *in, true);
    return 1;
}

void xtb_ti_del(Window win, void **data)
{
    void *p = nullptr;
    if (!xtb_unregister(win, &p))
        return;
    Input *in = static_cast<Input *>(p);
    if (data)
        *data = in->data;
    delete in;
    XDestroyWindow(tb.disp, win);
}

// ---- Blanks ------------------------------------------------------------------------------

void xtb_bk_new(Window parent, unsigned width, unsigned height, ToolboxFrame *frame)
{
    // Foreground serves as both border and background, so the server paints the blank itself and
    // it needs no events, handler or record. It must therefore be deleted with xtb_bk_del, which
    // does not look in the registry.
    const Window w = simple_window(parent, static_cast<int>(width), static_cast<int>(height), 0, tb.fg, tb.fg, 0);
    XMapWindow(tb.disp, w);
    fill_frame(frame, w, static_cast<int>(width), static_cast<int>(height));
}

void xtb_bk_del(Window win) { XDestroyWindow(tb.disp, win); }

// ---- Layout ----------------------------------------------------------------------------------

struct ToolboxNode {
    bool group;
    ToolboxFrame *frame;      // leaf
    int vertical;             // group
    int margin, interspace, justify;
    std::vector<ToolboxNode *> children;
    int width, height;
};

ToolboxNode *xtb_w(ToolboxFrame *frame) { return new ToolboxNode{false, frame, 0, 0, 0, 0, {}, 0, 0}; }

namespace {

ToolboxNode *group(int vertical, int justify, int margin, int interspace, va_list ap)
{
    ToolboxNode *g = new ToolboxNode{true, nullptr, vertical, margin, interspace, justify, {}, 0, 0};
    bool told = false;
    // The argument list must end with a null ToolboxNode pointer; a null in the middle cuts off
    // the children behind it.
    while (ToolboxNode *child = va_arg(ap, ToolboxNode *)) {
        if (static_cast<int>(g->children.size()) < XTB_MAX_CHILDREN) {
            g->children.push_back(child);
        } else {
            if (!told)
                std::fputs("too many branches\n", stderr);
            told = true;
            // A child beyond the limit is freed here since the group would otherwise have owned
            // it; the loop goes on so that all the extra ones are freed.
            xtb_fmt_free(child);
        }
    }
    return g;
}

// shift adds to the positions already in the frames, so they must start at zero. Without this a
// second layout of the same tree would add to the first.
void clear_positions(ToolboxNode *n)
{
    if (!n->group) {
        if (n->frame)
            n->frame->x = n->frame->y = 0;
        return;
    }
    for (ToolboxNode *c : n->children)
        clear_positions(c);
}

// Moves all frames below a node, because measure has placed them relative to that node's own
// corner.
void shift(ToolboxNode *n, int dx, int dy)
{
    if (!n->group) {
        if (n->frame) {
            n->frame->x += dx;
            n->frame->y += dy;
        }
        return;
    }
    for (ToolboxNode *c : n->children)
        shift(c, dx, dy);
}

// Computes the size of every node bottom-up, shifting the frames below each
// group into place.
void measure(ToolboxNode *n)
{
    if (!n->group) {
        n->width = n->frame ? n->frame->width : 0;
        n->height = n->frame ? n->frame->height : 0;
        return;
    }
    const int p = n->margin, s = n->interspace;
    const int count = static_cast<int>(n->children.size());
    int largest = 0, sum = 0;
    for (ToolboxNode *c : n->children) {
        // Children are measured first, so their sizes are known and their own frames are in place
        // before this group moves them.
        measure(c);
        largest = std::max(largest, n->vertical ? c->width : c->height);
        sum += n->vertical ? c->height : c->width;
    }
    int along = p;
    for (ToolboxNode *c : n->children) {
        const int across = n->vertical ? c->width : c->height;
        int offset;
        if ((!n->vertical && n->justify == XTB_TOP) || (n->vertical && n->justify == XTB_LEFT))
            offset = p;
        else if ((!n->vertical && n->justify == XTB_BOTTOM) || (n->vertical && n->justify == XTB_RIGHT))
            offset = largest + p - across;
        else
            offset = p + (largest - across) / 2;
        if (n->vertical)
            shift(c, offset, along);
        else
            shift(c, along, offset);
        along += (n->vertical ? c->height : c->width) + s;
    }
    const int length = 2 * p + s * (count - 1) + sum;
    n->width = n->vertical ? largest + 2 * p : length;
    n->height = n->vertical ? length : largest + 2 * p;
}

}  // namespace

ToolboxNode *xtb_hort(int justify, int margin, int interspace, ...)
{
    va_list ap;
    va_start(ap, interspace);
    ToolboxNode *g = group(0, justify, margin, interspace, ap);
    va_end(ap);
    return g;
}

ToolboxNode *xtb_vert(int justify, int margin, int interspace, ...)
{
    va_list ap;
    va_start(ap, interspace);
    ToolboxNode *g = group(1, justify, margin, interspace, ap);
    va_end(ap);
    return g;
}

// The frames must hold their sizes before this call. It only writes positions into them;
// xtb_mv_frames then moves the windows. The tree stays the caller's, to be freed with
// xtb_fmt_free.
ToolboxNode *xtb_fmt_do(ToolboxNode *root, int *width, int *height)
{
    if (!root)
        return nullptr;
    clear_positions(root);
    measure(root);
    if (width)
        *width = root->width;
    if (height)
        *height = root->height;
    return root;
}

// Frees the nodes from the children up but leaves the frames alone, so their positions can still
// be used afterwards.
void xtb_fmt_free(ToolboxNode *root)
{
    if (!root)
        return;
    for (ToolboxNode *c : root->children)
        xtb_fmt_free(c);
    delete root;
}

void xtb_mv_frames(int count, ToolboxFrame frames[])
{
    for (int i = 0; i < count; ++i)
        if (frames[i].win)
            XMoveWindow(tb.disp, frames[i].win, frames[i].x, frames[i].y);
}
