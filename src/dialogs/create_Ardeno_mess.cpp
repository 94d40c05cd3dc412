// Widgets of the message window; its handlers are in app/message.cpp.
#include "app/dialog_runtime.h"
#include "app/message.h"

#include <Xm/Label.h>
#include <Xm/PushB.h>

namespace {

// Builds a small board with a fixed line on top, a message label in the middle and a Close button
// below. Each widget is stored in the record and given its context right after creation, and the
// callbacks are added last. The button and the board's destruction run Plot_messok and
// Plot_messdestroy with the record in UxArdeno_messContext.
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
    c->Ardeno_mess = Ard_dialog_board("Ardeno_mess", 576, 118, 438, 111);
    // Contexts are set one by one here instead of in a loop over the record, so a widget added
    // later needs its own UxPutContext call.
    UxPutContext(c->Ardeno_mess, c);

    XmString warning = XmStringCreateLocalized(const_cast<char *>("WARNING......................"));
    // Without XmNrecomputeSize set to False, a new text would resize the label; this way it keeps
    // its 420 by 40 area whatever the length of the message.
    c->label63 = XtVaCreateManagedWidget(
        "label63", xmLabelWidgetClass, c->Ardeno_mess, XmNx, Ard_zoom_x(10), XmNy, Ard_zoom_y(40), XmNwidth,
        Ard_zoom_width(420), XmNheight, Ard_zoom_height(40), XmNalignment, XmALIGNMENT_BEGINNING,
        XmNrecomputeSize, False, XmNlabelString, warning, XtVaTypedArg, XmNforeground, XmRString, "Red", 4,
        nullptr);
    // The label keeps its own copy of the compound string, so this one must be freed here or it
    // leaks. The same holds for the two strings below.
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

    Ard_dialog_destroy_callbacks(c->Ardeno_mess, destroyCB_Ardeno_mess, c);
    XtAddCallback(c->pushButton67, XmNactivateCallback, activateCB_pushButton67, c);
    return c->Ardeno_mess;
}

Widget _Ux_create_Ardeno_mess()
{
    // Needed first, since both the build function and the callbacks find the record through this
    // global.
    UxArdeno_messContext = Ard_new_context<ArdenoMessContext>();
    return _Uxbuild_Ardeno_mess();
}

}  // namespace

Widget create_Ardeno_mess() { return _Ux_create_Ardeno_mess(); }
