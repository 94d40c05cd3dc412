// Widgets of the quit confirmation; its handlers are in app/quit.cpp.
#include "app/dialog_runtime.h"
#include "app/quit.h"

#include <Xm/PushB.h>

namespace {

// Builds the quit confirmation, a small board with two push buttons, and forwards its events to
// the quit handlers. Handler names do not match the labels at first sight: Cancel runs
// Plot_quitok, and Confirm quit runs Plot_quitquit. The global record is set before the board is
// built, and each widget is tagged with it right after creation.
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
    // Turning off XmNrecomputeSize keeps the zoomed 154 by 40 size whatever the label needs.
    // XtVaTypedArg has Xt convert the colour name to a pixel; its size, 6, is the five letters of
    // "black" plus the ending null.
    Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                       Ard_zoom_y(y), XmNwidth, Ard_zoom_width(154), XmNheight, Ard_zoom_height(40),
                                       XmNrecomputeSize, False, XmNlabelString, s, XtVaTypedArg, XmNforeground,
                                       XmRString, "black", 6, nullptr);
    // The button keeps its own copy of the label, so the string is released here.
    XmStringFree(s);
    return b;
}

Widget _Uxbuild_Ardeno_quit()
{
    ArdenoQuitContext *c = UxArdeno_quitContext;
    c->Ardeno_quit = Ard_dialog_board("Ardeno_quit", 278, 43, 172, 104);
    UxPutContext(c->Ardeno_quit, c);
    c->pushButton53 = push_button("pushButton53", "Cancel", c->Ardeno_quit, 6, 59);
    UxPutContext(c->pushButton53, c);
    c->pushButton81 = push_button("pushButton81", "Confirm quit", c->Ardeno_quit, 10, 10);
    UxPutContext(c->pushButton81, c);

    Ard_dialog_destroy_callbacks(c->Ardeno_quit, destroyCB_Ardeno_quit, c);
    XtAddCallback(c->pushButton53, XmNactivateCallback, activateCB_pushButton53, c);
    XtAddCallback(c->pushButton81, XmNactivateCallback, activateCB_pushButton81, c);
    return c->Ardeno_quit;
}

Widget _Ux_create_Ardeno_quit()
{
    UxArdeno_quitContext = Ard_new_context<ArdenoQuitContext>();
    return _Uxbuild_Ardeno_quit();
}

}  // namespace

Widget create_Ardeno_quit() { return _Ux_create_Ardeno_quit(); }
