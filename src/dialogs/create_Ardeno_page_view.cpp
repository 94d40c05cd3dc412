// Widgets of the page view: a top-level shell holding a form with the
// drawing area of the page above a full-width "Close" button. The handlers
// are in app/page_view.cpp.
#include "app/dialog_runtime.h"
#include "app/page_view.h"
#include "app/startup.h"
#include "dialogs/dialog_parts.h"

#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>

#include <algorithm>

namespace {

using Ctx = ArdenoPageViewContext;

// Xt fixes the callback signature, so the handler is a template argument and each handler gets its
// own function with that signature. The client data is ignored: the context comes from
// UxArdeno_page_viewContext when the event arrives.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_page_viewContext, w, Handler);
}

// Stores the widget in the context slot given by word and attaches the context to the widget
// itself. Returning the widget lets each creation call be wrapped in place, so no widget is built
// without both steps.
Widget record(Ctx *c, int word, Widget w)
{
    c->w[word] = w;
    UxPutContext(w, c);
    return w;
}

// Needs UxArdeno_page_viewContext to be set already. It returns the form, not the shell; the shell
// has no slot in the context and is reached as the form's parent.
Widget _Uxbuild_Ardeno_page_view()
{
    Ctx *c = UxArdeno_page_viewContext;
    // A popup shell stays off the screen until it is popped up, which does not happen here.
    Widget shell = XtVaCreatePopupShell("Ardeno_page_view_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(131), XmNy, Ard_zoom_y(0), XmNwidth, Ard_zoom_width(302),
                                        XmNheight, Ard_zoom_height(365), XmNtitle, "Ardeno_page_view", XmNiconName,
                                        "Ardeno_page_view", nullptr);
    // With XmRESIZE_NONE the form keeps its given size instead of growing or shrinking around its
    // children, and XmPIXELS makes the sizes below plain pixels.
    Widget form = record(c, PGV_FORM,
                         XtVaCreateManagedWidget("Ardeno_page_view", xmFormWidgetClass, shell, XmNwidth,
                                                 Ard_zoom_width(302), XmNheight, Ard_zoom_height(365), XmNresizePolicy,
                                                 XmRESIZE_NONE, XmNunitType, XmPIXELS, nullptr));
    // The string is freed only after its height has been measured further down; the button keeps
    // its own copy of the label.
    XmString s = XmStringCreateLocalized(const_cast<char *>("Close"));
    // There is no top attachment, so the button's height comes from XmNheight alone.
    // XmNrecomputeSize is off so that the label does not resize the button by itself.
    Widget close = record(c, PGV_CLOSE,
                          XtVaCreateManagedWidget("pushButton50", xmPushButtonWidgetClass, form, XmNlabelString, s,
                                                  XmNrecomputeSize, False, XmNmarginHeight, 0, XmNleftAttachment,
                                                  XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                                  XmNbottomAttachment, XmATTACH_FORM, nullptr));
    // 22 pixels high, or as high as its text needs inside its shadow and
    // highlight where the font (or a small zoom) asks for more: the page
    // above it gives up the room.
    Dimension shadow = 0, highlight = 0;
    XmRenderTable fonts = nullptr;
    XtVaGetValues(close, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, XmNrenderTable, &fonts,
                  nullptr);
    // For example, text 15 pixels high with a shadow of 2 and a highlight of 2 needs 15 + 2 * (2 +
    // 2) = 23 pixels, which beats a zoomed height of 22.
    const int text_height = XmStringHeight(fonts, s) + 2 * (shadow + highlight);
    XmStringFree(s);
    XtVaSetValues(close, XmNheight, std::max(Ard_zoom_height(22), text_height), nullptr);
    dialog_parts::colour(close, XmNforeground, "black");
    // The bottom edge is attached to the button, so the button has to exist first. The other three
    // edges follow the form, which makes this the widget that takes up any change in the form's
    // size.
    Widget area = record(c, PGV_AREA,
                         XtVaCreateManagedWidget("drawingArea5", xmDrawingAreaWidgetClass, form, XmNborderWidth, 0,
                                                 XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth, 0, XmNmarginHeight,
                                                 0, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                                 XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                                 XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, close,
                                                 XmNbottomOffset, 0, nullptr));
    dialog_parts::colour(area, XmNborderColor, "red");
    // Callbacks are added once both children exist, so a resize during construction does not reach
    // the handlers.
    Ard_dialog_destroy_callbacks(form, forward<Plot_destroypagview>, c);
    XtAddCallback(close, XmNactivateCallback, forward<Plot_pageannoviewexit>, c);
    XtAddCallback(area, XmNresizeCallback, forward<Ardeno_view_annoresize>, c);
    XtAddCallback(area, XmNexposeCallback, forward<Ardeno_view_annoexpose>, c);
    return form;
}

// The context must be stored before the build, which reads it from the global pointer. A further
// call points the global at a new context.
Widget _Ux_create_Ardeno_page_view()
{
    UxArdeno_page_viewContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_page_view();
}

}  // namespace

Widget create_Ardeno_page_view() { return _Ux_create_Ardeno_page_view(); }
