// Widgets of the value-extraction dialog; its handlers are in
// app/pointer_menu.cpp.
#include "app/dialog_runtime.h"
#include "app/pointer_menu.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

namespace {

// The three callbacks pass the global context, the widget and a handler without arguments to
// Ux_callback; the client data given at registration is not used.
void activateCB_pushButton55(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_extract_valuesContext, w, Plot_valuextract2);
}

void activateCB_pushButton56(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_extract_valuesContext, w, Plot_extractvaluexit);
}

void destroyCB_Ardeno_extract_values(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_extract_valuesContext, w, Plot_destroyextractval);
}

// Position and size are given in unscaled units and go through the Ard_zoom functions here, so
// callers must not scale them first. With XmNrecomputeSize False the label keeps this size when
// its text changes.
Widget label(const char *name, const char *text, Widget parent, int x, int y, int width, int height)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
                                       XmNwidth, Ard_zoom_width(width), XmNheight, Ard_zoom_height(height),
                                       XmNalignment, XmALIGNMENT_BEGINNING, XmNrecomputeSize, False,
                                       XmNlabelString, s, XtVaTypedArg, XmNforeground, XmRString, "black", 6,
                                       nullptr);
    // The widget made its own copy of the string when it was created, so this one must be freed
    // here.
    XmStringFree(s);
    return w;
}

// Works like label, but with a fixed height of 25 before scaling. The 6 after "black" is the size
// of the string with its closing zero byte, which XtVaTypedArg needs for the conversion to a
// colour.
Widget push_button(const char *name, const char *text, Widget parent, int x, int y, int width)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                       Ard_zoom_y(y), XmNwidth, Ard_zoom_width(width), XmNheight,
                                       Ard_zoom_height(25), XmNrecomputeSize, False, XmNlabelString, s,
                                       XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    XmStringFree(s);
    return w;
}

// Here each widget gets its context right after it is created, instead of in a loop at the end; a
// widget added later needs its own UxPutContext call.
Widget _Uxbuild_Ardeno_extract_values()
{
    ArdenoExtractValuesContext *c = UxArdeno_extract_valuesContext;
    c->Ardeno_extract_values = Ard_dialog_board("Ardeno_extract_values", 248, 52, 366, 157);
    UxPutContext(c->Ardeno_extract_values, c);

    // XmRESIZE_NONE keeps the panel at 349 by 92 whatever its children ask for. It starts at y 30,
    // where the hint label above it ends (10 + 20), and ends at 122, before the Close button at
    // 127.
    c->bulletinBoard21 = XtVaCreateManagedWidget(
        "bulletinBoard21", xmBulletinBoardWidgetClass, c->Ardeno_extract_values, XmNx, Ard_zoom_x(10), XmNy,
        Ard_zoom_y(30), XmNwidth, Ard_zoom_width(349), XmNheight, Ard_zoom_height(92), XmNborderWidth, 1,
        XmNresizePolicy, XmRESIZE_NONE, XtVaTypedArg, XmNborderColor,
        XmRString, "green", 6, nullptr);
    UxPutContext(c->bulletinBoard21, c);

    c->label75 = label("label75", "Data file name", c->bulletinBoard21, 10, 12, 333, 20);
    UxPutContext(c->label75, c);

    // The size after "red" is 4, three letters and the zero byte; it must change with the colour
    // name. WIDGET_MARGIN sets the inner margins in both directions, and the value starts empty.
    c->text53 = XtVaCreateManagedWidget(
        "text53", xmTextWidgetClass, c->bulletinBoard21, XmNx, Ard_zoom_x(9), XmNy, Ard_zoom_y(34), XmNwidth,
        Ard_zoom_width(334), XmNheight, Ard_zoom_height(25), XmNmarginWidth, WIDGET_MARGIN, XmNmarginHeight,
        WIDGET_MARGIN, XmNborderWidth, 1, XmNvalue, "", XtVaTypedArg, XmNborderColor, XmRString, "red", 4,
        nullptr);
    UxPutContext(c->text53, c);

    c->pushButton55 = push_button("pushButton55", "Apply", c->bulletinBoard21, 11, 66, 336);
    UxPutContext(c->pushButton55, c);

    c->pushButton56 = push_button("pushButton56", "Close", c->Ardeno_extract_values, 8, 127, 353);
    UxPutContext(c->pushButton56, c);

    // This hint is a child of the top board, not of the panel, so its coordinates count from the
    // corner of the dialog although it is created last.
    c->label74 = label("label74", "Push LeftHandButton to store. Push RightHB to quit", c->Ardeno_extract_values,
                       10, 10, 346, 20);
    UxPutContext(c->label74, c);

    // Callbacks are added once all the widgets exist and have their context, so a handler cannot
    // meet a half-built dialog.
    Ard_dialog_destroy_callbacks(c->Ardeno_extract_values, destroyCB_Ardeno_extract_values, c);
    XtAddCallback(c->pushButton55, XmNactivateCallback, activateCB_pushButton55, c);
    XtAddCallback(c->pushButton56, XmNactivateCallback, activateCB_pushButton56, c);
    return c->Ardeno_extract_values;
}

// Allocates the context and puts it in the global, then builds; the build function takes no
// argument and depends on this order.
Widget _Ux_create_Ardeno_extract_values()
{
    UxArdeno_extract_valuesContext = Ard_new_context<ArdenoExtractValuesContext>();
    return _Uxbuild_Ardeno_extract_values();
}

}  // namespace

// The only name here visible to other source files; it returns the top board.
Widget create_Ardeno_extract_values() { return _Ux_create_Ardeno_extract_values(); }
