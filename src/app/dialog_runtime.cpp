// The generated-dialog runtime: dialog states, context association,
// pop-up/pop-down/destroy of a dialog's shell, geometry scale and the
// common opening and closing steps (see the header).
#include "app/dialog_runtime.h"

#include "app/colour_setup.h"
#include "app/window_services.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/screen.h"
#include "model/limits.h"

#include <X11/Shell.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

DialogState W_plotstate[ARD_DLG_COUNT];

namespace {

// The program-wide key of the context association; 0 until first used.
XContext context_key = 0;

int scale_position(int v, float zoom) { return static_cast<int>(static_cast<float>(v) * zoom); }

int scale_size(int v, float zoom)
{
    int s = static_cast<int>(static_cast<float>(v) * zoom);
    return s < 1 ? 1 : s;
}

bool valid_index(int index) { return index >= 0 && index < ARD_DLG_COUNT; }

// The shell of the dialog whose callback runs (ArdDialogInUse); it may
// have gone since, so it is only used while a live dialog has it.
Widget in_use_shell = nullptr;

// The window-manager shell holding widget; null when none.
Widget wm_shell_of(Widget widget)
{
    while (widget && !XtIsWMShell(widget))
        widget = XtParent(widget);
    return widget;
}

bool is_plot_window_shell(Widget shell)
{
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top && XtParent(mainplotwindow[n].top) == shell)
            return true;
    return false;
}

long overlap(const ShellBox &a, const ShellBox &b)
{
    const long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

ShellBox shell_box(Widget shell)
{
    Position x = 0, y = 0;
    Dimension width = 0, height = 0, border = 0;
    XtVaGetValues(shell, XtNx, &x, XtNy, &y, XtNwidth, &width, XtNheight, &height, XtNborderWidth, &border,
                  nullptr);
    return {x, y, width + 2 * border, height + 2 * border};
}

}  // namespace

int UxPutContext(Widget widget, void *context)
{
    if (context_key == 0)
        context_key = XUniqueContext();
    if (!widget)
        return -1;
    if (XSaveContext(XtDisplayOfObject(widget), reinterpret_cast<XID>(widget), context_key,
                     static_cast<XPointer>(context)) != 0)
        return -1;
    XtAddCallback(widget, XmNdestroyCallback, DeleteContextCB, nullptr);
    return 0;
}

void *UxGetContext(Widget widget)
{
    if (!widget)
        return nullptr;
    return UxGetContext(XtDisplayOfObject(widget), widget);
}

void *UxGetContext(Display *display, Widget widget)
{
    if (!display || !widget || context_key == 0)
        return nullptr;
    XPointer found = nullptr;
    if (XFindContext(display, reinterpret_cast<XID>(widget), context_key, &found) != 0)
        return nullptr;
    return found;
}

void DeleteContextCB(Widget widget, XtPointer, XtPointer)
{
    if (widget && context_key != 0)
        XDeleteContext(XtDisplayOfObject(widget), reinterpret_cast<XID>(widget), context_key);
}

void UxFreeClientDataCB(Widget, XtPointer client_data, XtPointer)
{
    if (client_data)
        XtFree(static_cast<char *>(client_data));
}

Widget GetTrueToplevel(Widget widget)
{
    if (!widget || XtIsShell(widget))
        return widget;
    return XtParent(widget);
}

int handle_dialog_child(Widget shell, void (*op)(Widget))
{
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(shell, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; ++i)
        if (XtIsRectObj(children[i])) {
            op(children[i]);
            return 0;
        }
    return -1;
}

void popup_dialog(Widget shell, XtGrabKind grab)
{
    if (handle_dialog_child(shell, XtManageChild) != 0)
        XtPopup(shell, grab);
}

void popdown_dialog(Widget shell)
{
    if (handle_dialog_child(shell, XtUnmanageChild) != 0)
        XtPopdown(shell);
}

int UxPopupInterface(Widget widget, XtGrabKind grab)
{
    Widget shell = GetTrueToplevel(widget);
    if (!shell)
        return -1;
    Ard_place_shell(shell);
    if (XmIsDialogShell(shell))
        popup_dialog(shell, grab);
    else
        XtPopup(shell, grab);
    return 0;
}

int UxPopdownInterface(Widget widget)
{
    Widget shell = GetTrueToplevel(widget);
    if (!shell)
        return -1;
    if (XmIsDialogShell(shell))
        popdown_dialog(shell);
    else
        XtPopdown(shell);
    return 0;
}

int UxDestroyInterface(Widget widget)
{
    Widget shell = GetTrueToplevel(widget);
    if (!shell)
        return -1;
    XtDestroyWidget(shell);
    return 0;
}

ShellBox Ard_shell_place(ShellBox box, int screen_width, int screen_height, const ShellBox *beside,
                         std::span<const ShellBox> keep_clear)
{
    screen_width = std::max(screen_width, 1);
    screen_height = std::max(screen_height, 1);
    const ShellBox designed = box;
    box.width = std::clamp(box.width, 1, screen_width);
    box.height = std::clamp(box.height, 1, screen_height);
    auto on_screen = [&](long x, long y) {
        return ShellBox{static_cast<int>(std::clamp<long>(x, 0, screen_width - box.width)),
                        static_cast<int>(std::clamp<long>(y, 0, screen_height - box.height)), box.width,
                        box.height};
    };
    const ShellBox here = on_screen(box.x, box.y);
    // Wholly on the screen and clear of the dialog in use: it stays.
    const bool kept = here.x == designed.x && here.y == designed.y && here.width == designed.width &&
                      here.height == designed.height;
    if (kept && (!beside || overlap(here, *beside) == 0))
        return here;
    // What a place covers: of the dialog in use first, then of the rest.
    struct Cost {
        long in_use, others;
        bool operator<(const Cost &o) const { return in_use != o.in_use ? in_use < o.in_use : others < o.others; }
    };
    auto cost = [&](const ShellBox &p) {
        Cost c{beside ? overlap(p, *beside) : 0, 0};
        for (const ShellBox &r : keep_clear)
            c.others += overlap(p, r);
        return c;
    };
    ShellBox best = here;
    Cost best_cost = cost(here);
    auto consider = [&](const ShellBox &p) {
        const Cost c = cost(p);
        if (c < best_cost)
            best = p, best_cost = c;
    };
    if (beside) {
        const ShellBox &b = *beside;
        consider(on_screen(long{b.x} + b.width, box.y));
        consider(on_screen(long{b.x} - box.width, box.y));
        consider(on_screen(box.x, long{b.y} + b.height));
        consider(on_screen(box.x, long{b.y} - box.height));
    }
    if (best_cost.in_use == 0 && best_cost.others == 0)
        return best;
    // Room elsewhere: the shell's edges against the screen's and the
    // obstacles' edges, nearest its own place first.
    std::vector<long> xs{here.x, 0, screen_width - box.width}, ys{here.y, 0, screen_height - box.height};
    auto edges_of = [&](const ShellBox &r) {
        xs.insert(xs.end(), {long{r.x} + r.width, long{r.x} - box.width});
        ys.insert(ys.end(), {long{r.y} + r.height, long{r.y} - box.height});
    };
    if (beside)
        edges_of(*beside);
    for (const ShellBox &r : keep_clear)
        edges_of(r);
    std::vector<ShellBox> places;
    places.reserve(xs.size() * ys.size());
    for (long x : xs)
        for (long y : ys)
            places.push_back(on_screen(x, y));
    auto distance = [&](const ShellBox &p) { return std::labs(long{p.x} - here.x) + std::labs(long{p.y} - here.y); };
    std::stable_sort(places.begin(), places.end(),
                     [&](const ShellBox &a, const ShellBox &b) { return distance(a) < distance(b); });
    for (const ShellBox &p : places)
        consider(p);
    return best;
}

void Ard_place_shell(Widget shell)
{
    if (!shell || !XtIsWMShell(shell))
        return;
    if (XtIsRealized(shell)) {
        // A window already shown (raised again) stays where it is.
        XWindowAttributes a{};
        if (XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) && a.map_state != IsUnmapped)
            return;
    } else {
        Dimension width = 0, height = 0;
        XtVaGetValues(shell, XtNwidth, &width, XtNheight, &height, nullptr);
        if (width == 0 || height == 0)
            XtRealizeWidget(shell);  // its size comes from its children
    }
    const ShellBox box = shell_box(shell);
    Dimension border = 0;
    XtVaGetValues(shell, XtNborderWidth, &border, nullptr);
    if (box.width <= 2 * border || box.height <= 2 * border)
        return;  // no size yet: nothing to place
    Widget anchor = Ard_dialog_in_use();
    ShellBox beside{};
    if (anchor && anchor != shell)
        beside = shell_box(anchor);
    // The plot windows shown; a plot window itself may open over others.
    std::vector<ShellBox> plots;
    if (!is_plot_window_shell(shell))
        for (int n = 1; n < ARD_MAXWIN; ++n) {
            Widget top = mainplotwindow[n].top;
            Widget plot = top ? XtParent(top) : nullptr;
            XWindowAttributes a{};
            if (plot && XtIsRealized(plot) && XGetWindowAttributes(XtDisplay(plot), XtWindow(plot), &a) &&
                a.map_state != IsUnmapped)
                plots.push_back(shell_box(plot));
        }
    Screen *s = XtScreen(shell);
    const ShellBox to = Ard_shell_place(box, WidthOfScreen(s), HeightOfScreen(s),
                                        anchor && anchor != shell ? &beside : nullptr, plots);
    if (to.x != box.x || to.y != box.y)
        XtVaSetValues(shell, XtNx, static_cast<Position>(to.x), XtNy, static_cast<Position>(to.y), nullptr);
    if (to.width != box.width || to.height != box.height)
        XtVaSetValues(shell, XtNwidth, static_cast<Dimension>(to.width - 2 * border), XtNheight,
                      static_cast<Dimension>(to.height - 2 * border), nullptr);
}

ArdDialogInUse::ArdDialogInUse(Widget widget) : saved_(in_use_shell)
{
    Widget shell = wm_shell_of(widget);
    in_use_shell = shell && !is_plot_window_shell(shell) ? shell : nullptr;
}

ArdDialogInUse::~ArdDialogInUse() { in_use_shell = saved_; }

Widget Ard_dialog_in_use()
{
    if (!in_use_shell)
        return nullptr;
    for (const DialogState &d : W_plotstate)
        if (d.created && d.interface && GetTrueToplevel(d.interface) == in_use_shell)
            return in_use_shell;
    return nullptr;
}

int Ard_zoom_x(int x) { return scale_position(x, WIDGET_ZOOM_X); }
int Ard_zoom_y(int y) { return scale_position(y, WIDGET_ZOOM_Y); }
int Ard_zoom_width(int width) { return scale_size(width, WIDGET_ZOOM_X); }
int Ard_zoom_height(int height) { return scale_size(height, WIDGET_ZOOM_Y); }

Widget Ard_dialog_board(const char *name, int x, int y, int width, int height)
{
    char shell_name[128];
    std::snprintf(shell_name, sizeof shell_name, "%s_shell", name);
    Widget shell = XtVaCreatePopupShell(shell_name, topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(x), XmNy,
                                        Ard_zoom_y(y), XmNwidth, Ard_zoom_width(width), XmNheight,
                                        Ard_zoom_height(height), XmNtitle, name, XmNiconName, name, nullptr);
    // No margins: the board would move its children that stand nearer its
    // edges than them, over their neighbours.
    return XtVaCreateManagedWidget(name, xmBulletinBoardWidgetClass, shell, XmNwidth, Ard_zoom_width(width),
                                   XmNheight, Ard_zoom_height(height), XmNunitType, XmPIXELS, XmNresizePolicy,
                                   XmRESIZE_NONE, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
}

void Ard_dialog_destroy_callbacks(Widget top, XtCallbackProc destroy, void *context)
{
    XtAddCallback(top, XmNdestroyCallback, UxFreeClientDataCB, context);
    XtAddCallback(top, XmNdestroyCallback, destroy, context);
}

Widget Ard_dialog_open(int index, Widget (*create)())
{
    if (!valid_index(index))
        return nullptr;
    DialogState &d = W_plotstate[index];
    d.use_count += 1;
    if (d.created == 0)
        d.interface = create();
    if (d.shown == 1)
        UxPopdownInterface(d.interface);
    UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    if (d.created == 0) {
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
    return d.interface;
}

void Ard_dialog_close(int index)
{
    if (!valid_index(index))
        return;
    UxPopdownInterface(W_plotstate[index].interface);
    W_plotstate[index].shown = 0;
}

void Ard_dialog_destroyed(int index)
{
    if (!valid_index(index))
        return;
    W_plotstate[index].created = 0;
    W_plotstate[index].shown = 0;
}

int Ard_dialog_shown(int index) { return valid_index(index) ? W_plotstate[index].shown : 0; }
