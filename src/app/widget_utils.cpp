// Window size, label, unit and busy-button services (see the header).
#include "app/widget_utils.h"

#include "app/colour_setup.h"
#include "app/window_services.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/graph.h"

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>

// Gives the dialogs shared services for the current plot window and for single widgets. The size
// functions act on the window that windownum selects, after one common check that it is open and
// realized, and pass width and height as a single decimal number. Label texts go through
// Ard_replace_label, which frees and remakes the strings held in these globals, so Set_label and
// Plot_set_label share over_man. The busy colouring keeps each button's former background in
// background_color between the on call and the off call.
XmString over_man;
XmString over_log, over_label27, over_label124;
XmString over_label90, over_label52, over_label53, over_label54, over_label55, over_label122;
int background_color[64] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// The current window's plot-window record when it has an open window.
PlotWindowWidgets *current_plot_window()
{
    // Plot windows are numbered from 1 to ARD_MAXWIN - 1. The range is tested first because the
    // number indexes mainplotwindow next.
    if (windownum < 1 || windownum >= ARD_MAXWIN || !display)
        return nullptr;
    PlotWindowWidgets &p = mainplotwindow[windownum];
    // A widget has an X window only once it is realized, and the callers hand that window straight
    // to XGetWindowAttributes.
    if (!p.created || !p.drawing_area || !XtIsRealized(p.drawing_area))
        return nullptr;
    return &p;
}

}  // namespace

void get_windowWH(int *packed)
{
    *packed = 0;
    PlotWindowWidgets *p = current_plot_window();
    if (!p)
        return;
    XWindowAttributes a;
    // An area of 640 by 480 is stored as 6400480. If the query fails, the 0 stored at the start
    // remains.
    if (XGetWindowAttributes(display, XtWindow(p->drawing_area), &a))
        *packed = a.width * 10000 + a.height;
}

void set_windowWH(int packed)
{
    if (ADD_NEWPLOT || REPLACE_PLOT || MERGE_PLOT)
        return;
    PlotWindowWidgets *p = current_plot_window();
    if (!p)
        return;
    // 6400480 splits into 640 and 480. A packed 0 gives width 0 and is turned away by the next
    // test.
    const int width = packed / 10000, height = packed % 10000;
    if (width < 30 || width > 2000 || height < 30)
        return;
    Widget shell = XtParent(p->top);
    Dimension shell_w = 0, shell_h = 0;
    XtVaGetValues(shell, XmNwidth, &shell_w, XmNheight, &shell_h, nullptr);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, XtWindow(p->drawing_area), &a))
        return;
    // The shell's present excess over the drawing area is added to the wanted size: with a shell
    // 700 wide around an area of 640, a wanted width of 800 asks for a shell of 860.
    int w = (width + (shell_w - a.width)) % 65536;
    int h = (height + (shell_h - a.height)) % 65536;
    Ard_clamp_window_size(&w, &h);
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(w), XmNheight, static_cast<Dimension>(h),
                  XmNborderWidth, 0, nullptr);
}

void Ard_replace_label(XmString *label, const char *text)
{
    // *label must be null or own its string, and a copy of the old pointer must not be used
    // afterwards. The shared strings start as null, so their first replacement frees nothing.
    if (*label)
        XmStringFree(*label);
    *label = XmStringCreate(const_cast<char *>(text ? text : ""), const_cast<char *>(""));
}

void Plot_init_labels()
{
    Ard_make_graphG2();
    for (XmString *s : {&over_man, &over_log, &over_label27, &over_label124})
        Ard_replace_label(s, "curve no: 000");
    for (XmString *s : {&over_label90, &over_label52, &over_label53, &over_label54, &over_label55, &over_label122})
        Ard_replace_label(s, "Cell  no: 000");
}

void Set_label(Widget widget, const char *text)
{
    Ard_replace_label(&over_man, text);
    // A Motif label keeps its own copy of the string, so the next call can free over_man while
    // this widget still shows its text.
    if (widget)
        XtVaSetValues(widget, XmNlabelString, over_man, nullptr);
}

void Ard_map_window(Widget w, bool on)
{
    if (!w || !XtIsRealized(w))
        return;
    if (on)
        XtMapWidget(w);
    else
        XtUnmapWidget(w);
}

void Plot_set_label(Widget widget, const char *text)
{
    if (INCH != 1)
        return;
    char label[147 + 5];
    // 146 characters, the 5 of " (in)" and the terminating null fill the 152 bytes exactly.
    std::snprintf(label, sizeof label, "%.146s (in)", text ? text : "");
    Set_label(widget, label);
}

void set_red_button(Widget button, int slot, int on)
{
    if (!button || slot < 0 || slot >= 64)
        return;
    const Pixel red = graphic_colors[2].pixel;
    if (on == 1) {
        Pixel background = 0;
        XtVaGetValues(button, XmNbackground, &background, nullptr);
        // A second on call finds the button already red; remembering that colour would make the
        // off call restore red.
        if (background != red)
            background_color[slot] = static_cast<int>(background);
        XtVaSetValues(button, XmNbackground, red, nullptr);
    } else {
        XtVaSetValues(button, XmNbackground, static_cast<Pixel>(background_color[slot]), nullptr);
    }
    just_a_look();
}

std::string Ard_text_of(Widget text)
{
    if (!text)
        return {};
    char *s = XmTextGetString(text);
    std::string v = s ? s : "";
    // XmTextGetString allocates the text, so it is freed here once copied. XtFree accepts null.
    XtFree(s);
    return v;
}

void Ard_set_text(Widget text, const std::string &value) { XmTextSetString(text, const_cast<char *>(value.c_str())); }

std::string Ard_list_item_text(void *list_callback_data)
{
    auto *cb = static_cast<XmListCallbackStruct *>(list_callback_data);
    std::string v;
    char *s = nullptr;
    if (cb && cb->item && XmStringGetLtoR(cb->item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &s) && s)
        v = s;
    XtFree(s);
    return v;
}
