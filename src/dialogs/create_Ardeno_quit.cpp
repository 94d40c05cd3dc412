// Widgets of the quit confirmation; its handlers are in app/quit.cpp.
#include "app/dialog_runtime.h"
#include "app/quit.h"
#include "app/startup.h"

#include <Xm/BulletinB.h>
#include <Xm/PushB.h>
#include <X11/Shell.h>

namespace {

void activateCB_pushButton53(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_quitContext, w, Plot_quitok); }

void activateCB_pushButton81(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_quitContext, w, Plot_quitquit);
}

void destroyCB_Ardeno_quit(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_quitContext, w, Plot_quitdestroy);
}

Widget push_button(const char *name, const char *label, Widget parent, int x, int y)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(label));
    Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                       Ard_zoom_y(y), XmNwidth, Ard_zoom_width(154), XmNheight, Ard_zoom_height(40),
                                       XmNrecomputeSize, False, XmNlabelString, s, XtVaTypedArg, XmNforeground,
                                       XmRString, "black", 6, nullptr);
    XmStringFree(s);
    return b;
}

Widget _Uxbuild_Ardeno_quit()
{
    ArdenoQuitContext *c = UxArdeno_quitContext;
    Widget shell = XtVaCreatePopupShell(
        "Ardeno_quit_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(278), XmNy, Ard_zoom_y(43),
        XmNwidth, Ard_zoom_width(172), XmNheight, Ard_zoom_height(104), XmNtitle, "Ardeno_quit", XmNiconName,
        "Ardeno_quit", nullptr);
    c->Ardeno_quit = XtVaCreateManagedWidget("Ardeno_quit", xmBulletinBoardWidgetClass, shell, XmNwidth,
                                             Ard_zoom_width(172), XmNheight, Ard_zoom_height(104), XmNunitType,
                                             XmPIXELS, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    UxPutContext(c->Ardeno_quit, c);
    c->pushButton53 = push_button("pushButton53", "Cancel", c->Ardeno_quit, 6, 59);
    UxPutContext(c->pushButton53, c);
    c->pushButton81 = push_button("pushButton81", "Confirm quit", c->Ardeno_quit, 10, 10);
    UxPutContext(c->pushButton81, c);

    XtAddCallback(c->Ardeno_quit, XmNdestroyCallback, UxFreeClientDataCB, c);
    XtAddCallback(c->Ardeno_quit, XmNdestroyCallback, destroyCB_Ardeno_quit, c);
    XtAddCallback(c->pushButton53, XmNactivateCallback, activateCB_pushButton53, c);
    XtAddCallback(c->pushButton81, XmNactivateCallback, activateCB_pushButton81, c);
    return c->Ardeno_quit;
}

Widget _Ux_create_Ardeno_quit()
{
    UxArdeno_quitContext = reinterpret_cast<ArdenoQuitContext *>(XtCalloc(1, sizeof(ArdenoQuitContext)));
    return _Uxbuild_Ardeno_quit();
}

}  // namespace

Widget create_Ardeno_quit() { return _Ux_create_Ardeno_quit(); }
