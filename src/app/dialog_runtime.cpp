// The generated-dialog runtime: dialog states, context association,
// pop-up/pop-down/destroy of a dialog's shell, geometry scale and the
// common opening and closing steps (see the header).
#include "app/dialog_runtime.h"

#include "app/colour_setup.h"
#include "app/window_services.h"
#include "app/startup.h"
#include "base/globals.h"

#include <X11/Shell.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Xm.h>

#include <cstdio>

// Drives the dialogs through one table of states and a few common steps. Ard_dialog_open builds a
// dialog once and pops it up, closing only pops it down, and the destroy step resets its flags so
// that the next opening builds it anew. Shell operations go from a dialog's top widget to its
// shell and treat Motif dialog shells differently from other shells. Separately, an X context
// table links widgets to their dialog's record, under one key shared by the program.
DialogState W_plotstate[ARD_DLG_COUNT];

namespace {

// The program-wide key of the context association; 0 until first used.
XContext context_key = 0;

// The cast truncates toward zero: 15 at zoom 0.5 is 7.5 and becomes 7.
int scale_position(int v, float zoom) { return static_cast<int>(static_cast<float>(v) * zoom); }

int scale_size(int v, float zoom)
{
    int s = static_cast<int>(static_cast<float>(v) * zoom);
    // X does not accept a window of zero width or height, so 1 at zoom 0.5 gives 1, not 0.
    return s < 1 ? 1 : s;
}

bool valid_index(int index) { return index >= 0 && index < ARD_DLG_COUNT; }

}  // namespace

int UxPutContext(Widget widget, void *context)
{
    if (context_key == 0)
        context_key = XUniqueContext();
    if (!widget)
        return -1;
    // The widget's address serves as the resource ID, so a widget can be registered before it has
    // a window. Nonzero means failure, and no destroy callback is added then.
    if (XSaveContext(XtDisplayOfObject(widget), reinterpret_cast<XID>(widget), context_key,
                     static_cast<XPointer>(context)) != 0)
        return -1;
    // Without this the entry would outlive the widget, and a new widget at the same address could
    // find the old context.
    XtAddCallback(widget, XmNdestroyCallback, DeleteContextCB, nullptr);
    return 0;
}

void *UxGetContext(Widget widget)
{
    if (!widget)
        return nullptr;
    // Reads the display from the widget, which must therefore still exist.
    return UxGetContext(XtDisplayOfObject(widget), widget);
}

void *UxGetContext(Display *display, Widget widget)
{
    // A key of 0 means that nothing has been attached yet.
    if (!display || !widget || context_key == 0)
        return nullptr;
    XPointer found = nullptr;
    if (XFindContext(display, reinterpret_cast<XID>(widget), context_key, &found) != 0)
        return nullptr;
    return found;
}

void DeleteContextCB(Widget widget, XtPointer, XtPointer)
{
    // Removes only the table entry; the record belongs to the whole dialog and is freed by
    // UxFreeClientDataCB.
    if (widget && context_key != 0)
        XDeleteContext(XtDisplayOfObject(widget), reinterpret_cast<XID>(widget), context_key);
}

void UxFreeClientDataCB(Widget, XtPointer client_data, XtPointer)
{
    // The memory must come from the Xt allocator, as Ard_new_context provides.
    if (client_data)
        XtFree(static_cast<char *>(client_data));
}

Widget GetTrueToplevel(Widget widget)
{
    if (!widget || XtIsShell(widget))
        return widget;
    // Goes up one level only, so callers pass a dialog's top widget, not one deeper inside it.
    return XtParent(widget);
}

int handle_dialog_child(Widget shell, void (*op)(Widget))
{
    WidgetList children = nullptr;
    Cardinal count = 0;
    // Xt hands out the shell's own child list, not a copy: it must not be freed.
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
    // Managing the child of a Motif dialog shell pops the shell up by itself; grab is used only
    // when there is no such child.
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
    // Placed before the pop-up, so the shell does not first appear elsewhere.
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
    // Called while the shell is still up.
    Ard_shell_leaving(shell);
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
    // Xt may put off the actual destruction until the current event has been dispatched, so the
    // destroy callbacks can run after this returns.
    XtDestroyWidget(shell);
    return 0;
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
    // On a reopening the flags and the widget are kept; only the pop-down and pop-up are repeated.
    if (d.shown == 1)
        UxPopdownInterface(d.interface);
    UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    if (d.created == 0) {
        // Comes after the pop-up, when the shell has been realized. created is set last, so it is
        // still 0 while create runs.
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
    return d.interface;
}

void Ard_dialog_close(int index)
{
    if (!valid_index(index))
        return;
    // The widget stays in the table, so the next opening skips create and the fields keep their
    // contents.
    UxPopdownInterface(W_plotstate[index].interface);
    W_plotstate[index].shown = 0;
}

void Ard_dialog_destroyed(int index)
{
    if (!valid_index(index))
        return;
    // interface is left as it is but must not be used until the next opening replaces it.
    // use_count is kept, since it covers the whole run.
    W_plotstate[index].created = 0;
    W_plotstate[index].shown = 0;
}

int Ard_dialog_shown(int index) { return valid_index(index) ? W_plotstate[index].shown : 0; }
