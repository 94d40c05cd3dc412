// The modal error box of the drawing and hardcopy path. With the engine's
// display open, err_box_modal shows the message in a box (title "ArDeno
// Error", one text line per message line, a Continue button) drawn
// directly with Xlib, centred on the screen above other windows, and
// waits until Continue is pressed; events of other windows are dropped
// meanwhile. Without a display (or before the fonts are loaded) it shows
// nothing and makes no X call.
#include "xdevice/error_box.h"

#include "base/globals.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

std::vector<std::string> err_box_lines(const char *message)
{
    std::vector<std::string> lines;
    const char *p = message ? message : "";
    while (*p) {
        const char *end = std::strchr(p, '\n');
        if (!end) {
            lines.emplace_back(p);
            break;
        }
        lines.emplace_back(p, size_t(end - p));
        p = end + 1;
    }
    return lines;
}

ErrBoxLayout err_box_layout(int title_width, int title_height, const std::vector<ErrBoxFrame> &line_sizes,
                            int button_width, int button_height)
{
    ErrBoxLayout l;
    int widest = std::max(title_width, button_width);
    for (const ErrBoxFrame &f : line_sizes)
        widest = std::max(widest, f.width);
    l.width = widest + 6;
    l.title = {l.width / 2 - title_width / 2, 3, title_width, title_height};
    int y = title_height + 4;
    for (const ErrBoxFrame &f : line_sizes) {
        l.lines.push_back({3, y, f.width, f.height});
        y += f.height + 1;
    }
    l.button = {l.width / 2 - button_width / 2, y, button_width, button_height};
    l.height = y + button_height + 3;
    return l;
}

struct ErrorBox {
    Display *d = nullptr;
    Window window = 0;
    Window button = 0;
    GC gc = nullptr;
    std::string title;
    std::vector<std::string> lines;
    ErrBoxLayout layout;
    bool on = false;   // the button drawn reversed (pressed)
};

namespace {

constexpr int kBorder = 2;
constexpr char kContinue[] = "Continue";

int text_width(XFontStruct *font, const std::string &text)
{
    return XTextWidth(font, text.c_str(), static_cast<int>(text.size()));
}

int font_height(XFontStruct *font) { return font->ascent + font->descent; }

// A text output: the text at x 1, its baseline the font's ascent + 1.
void draw_text(ErrorBox &b, XFontStruct *font, const ErrBoxFrame &f, const std::string &text)
{
    XSetFont(b.d, b.gc, font->fid);
    XSetForeground(b.d, b.gc, normPixel);
    XSetBackground(b.d, b.gc, bgPixel);
    XDrawImageString(b.d, b.window, b.gc, f.x + 1, f.y + font->ascent + 1, text.c_str(),
                     static_cast<int>(text.size()));
}

void draw_box(ErrorBox &b)
{
    draw_text(b, titleFont, b.layout.title, b.title);
    for (size_t i = 0; i < b.lines.size(); ++i)
        draw_text(b, axisFont, b.layout.lines[i], b.lines[i]);
}

// The button's label at x 3, baseline ascent + 2: foreground on background,
// reversed while it is on.
void draw_button(ErrorBox &b)
{
    XSetFont(b.d, b.gc, axisFont->fid);
    XSetForeground(b.d, b.gc, b.on ? bgPixel : normPixel);
    XSetBackground(b.d, b.gc, b.on ? normPixel : bgPixel);
    XDrawImageString(b.d, b.button, b.gc, 3, axisFont->ascent + 2, kContinue, int(sizeof kContinue - 1));
}

// The underline of the label, drawn on entering and erased on leaving.
void underline(ErrorBox &b, bool shown)
{
    const int inner_width = b.layout.button.width - 2, inner_height = b.layout.button.height - 2;
    const int y = inner_height - 2;
    XSetForeground(b.d, b.gc, shown ? normPixel : bgPixel);
    XDrawLine(b.d, b.button, b.gc, 3, y, 3 + inner_width - 6, y);
}

}  // namespace

ErrorBox *err_box_open(const char *message, const char *title)
{
    if (!disp || !titleFont || !axisFont)
        return nullptr;
    std::printf("XCreate window from drawlib (make_err_box)\n");
    std::fflush(stdout);
    auto b = std::make_unique<ErrorBox>();
    b->d = disp;
    b->title = title ? title : "";
    b->lines = err_box_lines(message);

    // Text outputs are 2 wider and higher than their text; the button is
    // 6 wider and 5 higher than its label, inside a 1-pixel border.
    std::vector<ErrBoxFrame> sizes;
    for (const std::string &line : b->lines)
        sizes.push_back({0, 0, text_width(axisFont, line) + 2, font_height(axisFont) + 2});
    b->layout = err_box_layout(text_width(titleFont, b->title) + 2, font_height(titleFont) + 2, sizes,
                               text_width(axisFont, kContinue) + 6 + 2, font_height(axisFont) + 5 + 2);
    const ErrBoxLayout &l = b->layout;

    const int scr = DefaultScreen(b->d);
    XSetWindowAttributes wa{};
    wa.background_pixel = bgPixel;
    wa.border_pixel = bdrPixel;
    wa.override_redirect = True;
    wa.save_under = True;
    wa.colormap = cmap ? cmap : DefaultColormap(b->d, scr);
    wa.event_mask = ExposureMask;
    const int frame_width = l.width + 2 * kBorder, frame_height = l.height + 2 * kBorder;
    const int x = DisplayWidth(b->d, scr) / 2 - frame_width / 2;
    const int y = DisplayHeight(b->d, scr) / 2 - frame_height / 2;
    b->window = XCreateWindow(b->d, RootWindow(b->d, scr), x, y, unsigned(l.width), unsigned(l.height), kBorder,
                              CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWSaveUnder | CWColormap |
                                  CWEventMask,
                              &wa);
    XStoreName(b->d, b->window, "Error Dialog");
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = l.width;
    hints.height = l.height;
    XSetWMNormalHints(b->d, b->window, &hints);

    XSetWindowAttributes ba{};
    ba.background_pixel = bgPixel;
    ba.border_pixel = normPixel;
    ba.event_mask = ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask | ExposureMask;
    b->button = XCreateWindow(b->d, b->window, l.button.x, l.button.y, unsigned(l.button.width - 2),
                              unsigned(l.button.height - 2), 1, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWBorderPixel | CWEventMask, &ba);
    b->gc = XCreateGC(b->d, b->window, 0, nullptr);
    XMapWindow(b->d, b->button);
    XMapRaised(b->d, b->window);
    XFlush(b->d);
    return b.release();
}

int err_box_event(ErrorBox *b, XEvent *ev)
{
    if (!b || !ev)
        return 0;
    const Window w = ev->xany.window;
    if (w == b->window) {
        if (ev->type != Expose)
            return 0;
        draw_box(*b);
        return 1;
    }
    if (w != b->button)
        return 0;
    switch (ev->type) {
    case Expose:
        draw_button(*b);
        return 1;
    case EnterNotify:
        underline(*b, true);
        return 1;
    case LeaveNotify:
        underline(*b, false);
        return 1;
    case ButtonPress:
        return 1;
    case ButtonRelease:
        // Continue: a flash of the button, then the box is done.
        b->on = true;
        draw_button(*b);
        XFlush(b->d);
        b->on = false;
        draw_button(*b);
        XFlush(b->d);
        return 2;
    default:
        return 0;
    }
}

void err_box_close(ErrorBox *b)
{
    if (!b)
        return;
    XFreeGC(b->d, b->gc);
    XDestroyWindow(b->d, b->window);   // the button with it
    XFlush(b->d);
    delete b;
}

Window err_box_window(const ErrorBox *b) { return b ? b->window : 0; }
Window err_box_button(const ErrorBox *b) { return b ? b->button : 0; }
const ErrBoxLayout &err_box_geometry(const ErrorBox *b) { return b->layout; }

bool err_box_modal(const char *message)
{
    ErrorBox *box = NODISPLAY ? nullptr : err_box_open(message, "ArDeno Error");
    if (!box)
        return false;
    // The modal loop: events of other windows are taken and dropped.
    XEvent ev;
    int result = 0;
    while (result != 2) {
        XNextEvent(box->d, &ev);
        result = err_box_event(box, &ev);
    }
    err_box_close(box);
    return true;
}
