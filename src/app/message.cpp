// The message window and its handlers: a message replaces the text of the
// window, which is built on first use.
#include "app/message.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/placement.h"
#include "app/window_services.h"
#include "app/startup.h"

#include <Xm/Xm.h>

#include <algorithm>

ArdenoMessContext *UxArdeno_messContext;
XmString label_mess;

std::vector<std::string> Ard_wrap_message(std::string_view text, int width,
                                          const std::function<int(std::string_view)> &measure)
{
    // A break never falls inside a UTF-8 sequence.
    const auto boundary = [&](size_t i) {
        return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
    };
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // The longest run from start that fits, one character at least.
        size_t end = start + 1;
        while (!boundary(end))
            ++end;
        size_t fits = end;
        while (end < text.size()) {
            size_t next = end + 1;
            while (!boundary(next))
                ++next;
            if (measure(text.substr(start, next - start)) > width)
                break;
            fits = end = next;
        }
        if (fits < text.size()) {
            // Broken after the last blank of the run, when it has one.
            const size_t blank = text.substr(start, fits - start).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0)
                fits = start + blank + 1;
        }
        lines.emplace_back(text.substr(start, fits - start));
        start = fits;
    }
    return lines;
}

namespace {

// The message, broken into lines that fit the label, as a compound string
// with a separator between the lines.
XmString wrapped_string(Widget label, const char *text)
{
    XmRenderTable table = nullptr;
    Dimension width = 0, margin = 0, left = 0, right = 0, shadow = 0, highlight = 0;
    XtVaGetValues(label, XmNrenderTable, &table, XmNwidth, &width, XmNmarginWidth, &margin, XmNmarginLeft, &left,
                  XmNmarginRight, &right, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, nullptr);
    const int room = static_cast<int>(width) - 2 * (margin + shadow + highlight) - left - right;
    const auto measure = [&](std::string_view piece) {
        const std::string s(piece);
        XmString one = XmStringCreate(const_cast<char *>(s.c_str()), const_cast<char *>(""));
        const int w = table ? XmStringWidth(table, one) : 0;
        XmStringFree(one);
        return w;
    };
    XmString all = nullptr;
    for (const std::string &line : Ard_wrap_message(text, room, measure)) {
        XmString one = XmStringCreate(const_cast<char *>(line.c_str()), const_cast<char *>(""));
        if (all) {
            XmString separator = XmStringSeparatorCreate();
            all = XmStringConcatAndFree(all, separator);
            all = XmStringConcatAndFree(all, one);
        } else {
            all = one;
        }
    }
    return all ? all : XmStringCreate(const_cast<char *>(""), const_cast<char *>(""));
}

// The label as tall as its lines need (never less than built), the Close
// button below it and the window around both; no taller than the screen.
void fit_height(ArdenoMessContext *c)
{
    XmRenderTable table = nullptr;
    Dimension margin = 0, top = 0, bottom = 0, shadow = 0, highlight = 0;
    XtVaGetValues(c->label63, XmNrenderTable, &table, XmNmarginHeight, &margin, XmNmarginTop, &top,
                  XmNmarginBottom, &bottom, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, nullptr);
    const int built = Ard_zoom_height(40);
    const int needed = (table && label_mess ? XmStringHeight(table, label_mess) : 0) +
                       2 * (margin + shadow + highlight) + top + bottom;
    const int screen = HeightOfScreen(XtScreen(c->Ardeno_mess));
    const int board = Ard_zoom_height(111);
    const int extra = std::clamp(needed - built, 0, std::max(0, screen - board));
    Dimension label = 0, now = 0;
    XtVaGetValues(c->label63, XmNheight, &label, nullptr);
    XtVaGetValues(c->Ardeno_mess, XmNheight, &now, nullptr);
    if (label == built + extra && now == board + extra)
        return;
    // The board takes no child beyond its edges: it grows first, and
    // shrinks last.
    const auto window = [&] {
        XtVaSetValues(XtParent(c->Ardeno_mess), XmNheight, board + extra, nullptr);
        XtVaSetValues(c->Ardeno_mess, XmNheight, board + extra, nullptr);
    };
    if (now < board + extra)
        window();
    XtVaSetValues(c->pushButton67, XmNy, Ard_zoom_y(80) + extra, nullptr);
    XtVaSetValues(c->label63, XmNheight, built + extra, nullptr);
    if (now > board + extra)
        window();
}

}  // namespace

bool Ard_show_message_window(const char *text)
{
    if (!UxTopLevel)
        return false;
    DialogState &d = W_plotstate[ARD_DLG_MESSAGE];
    d.use_count += 1;
    if (d.created == 0)
        d.interface = create_Ardeno_mess();
    if (d.shown == 0) {
        UxPopupInterface(d.interface, XtGrabNone);
        Ard_keep_on_top_at_start(d.interface);
        d.shown = 1;
    }
    if (d.created == 0) {
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
    auto *context = static_cast<ArdenoMessContext *>(UxGetContext(d.interface));
    if (label_mess)
        XmStringFree(label_mess);
    if (context) {
        label_mess = wrapped_string(context->label63, text);
        XtVaSetValues(context->label63, XmNlabelString, label_mess, nullptr);
        fit_height(context);
    } else {
        label_mess = XmStringCreate(const_cast<char *>(text), const_cast<char *>(""));
    }
    return true;
}

void Plot_messok() { Ard_dialog_close(ARD_DLG_MESSAGE); }

void Plot_messdestroy() { Ard_dialog_destroyed(ARD_DLG_MESSAGE); }
