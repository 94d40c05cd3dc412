// Widgets of the message window; its handlers are in app/message.cpp.
#include "app/dialog_runtime.h"
#include "app/message.h"
#include "app/startup.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <X11/Shell.h>

#include <cstring>

namespace {

void activateCB_pushButton67(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_messContext, w, Plot_messok);
}

void destroyCB_Ardeno_mess(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_messContext, w, Plot_messdestroy);
}

Widget _Uxbuild_Ardeno_mess()
{
    ArdenoMessContext *c = UxArdeno_messContext;
    Widget shell = XtVaCreatePopupShell(
        "Ardeno_mess_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(576), XmNy, Ard_zoom_y(118),
        XmNwidth, Ard_zoom_width(438), XmNheight, Ard_zoom_height(111), XmNtitle, "Ardeno_mess", XmNiconName,
        "Ardeno_mess", nullptr);
    c->Ardeno_mess = XtVaCreateManagedWidget("Ardeno_mess", xmBulletinBoardWidgetClass, shell, XmNwidth,
                                             Ard_zoom_width(438), XmNheight, Ard_zoom_height(111), XmNunitType,
                                             XmPIXELS, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    UxPutContext(c->Ardeno_mess, c);

    XmString warning = XmStringCreateLocalized(const_cast<char *>("WARNING......................"));
    c->label63 = XtVaCreateManagedWidget(
        "label63", xmLabelWidgetClass, c->Ardeno_mess, XmNx, Ard_zoom_x(10), XmNy, Ard_zoom_y(40), XmNwidth,
        Ard_zoom_width(420), XmNheight, Ard_zoom_height(40), XmNalignment, XmALIGNMENT_BEGINNING,
        XmNrecomputeSize, False, XmNlabelString, warning, XtVaTypedArg, XmNforeground, XmRString, "Red", 4,
        nullptr);
    XmStringFree(warning);
    UxPutContext(c->label63, c);

    XmString close = XmStringCreateLocalized(const_cast<char *>("Close"));
    c->pushButton67 = XtVaCreateManagedWidget(
        "pushButton67", xmPushButtonWidgetClass, c->Ardeno_mess, XmNx, Ard_zoom_x(26), XmNy, Ard_zoom_y(80),
        XmNwidth, Ard_zoom_width(380), XmNheight, Ard_zoom_height(25), XmNrecomputeSize, False, XmNlabelString,
        close, XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    XmStringFree(close);
    UxPutContext(c->pushButton67, c);

    XmString happy = XmStringCreateLocalized(const_cast<char *>("Don't worry, be happy !..."));
    c->label80 = XtVaCreateManagedWidget(
        "label80", xmLabelWidgetClass, c->Ardeno_mess, XmNx, Ard_zoom_x(20), XmNy, Ard_zoom_y(0), XmNwidth,
        Ard_zoom_width(400), XmNheight, Ard_zoom_height(20), XmNrecomputeSize, False, XmNlabelString, happy,
        XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    XmStringFree(happy);
    UxPutContext(c->label80, c);

    XtAddCallback(c->Ardeno_mess, XmNdestroyCallback, UxFreeClientDataCB, c);
    XtAddCallback(c->Ardeno_mess, XmNdestroyCallback, destroyCB_Ardeno_mess, c);
    XtAddCallback(c->pushButton67, XmNactivateCallback, activateCB_pushButton67, c);
    return c->Ardeno_mess;
}

Widget _Ux_create_Ardeno_mess()
{
    UxArdeno_messContext = reinterpret_cast<ArdenoMessContext *>(XtCalloc(1, sizeof(ArdenoMessContext)));
    return _Uxbuild_Ardeno_mess();
}

}  // namespace

Widget create_Ardeno_mess() { return _Ux_create_Ardeno_mess(); }
