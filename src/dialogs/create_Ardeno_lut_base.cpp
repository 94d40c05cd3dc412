// Widgets of the LUT base dialog; its handlers are in app/lut_base.cpp.
#include "app/dialog_runtime.h"
#include "app/lut_base.h"
#include "dialogs/dialog_parts.h"

#include <Xm/List.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

namespace {

using namespace dialog_parts;

// Builds a board with two columns: a selectable list with Close below it on the left, and a
// read-only text with Apply below it on the right. A choice in the list goes to Ard_lutbaseselect
// with the Motif call data, while the buttons run handlers that get no call data. They share the
// record in UxArdeno_lut_baseContext, which must be set before the build starts.
void activateCB_pushButton226(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_lut_baseContext, w, Ard_lutbaseexit);
}
void activateCB_pushButton147(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_lut_baseContext, w, Ard_lutbase_apply_button);
}
void selectionCB_scrolledList6(Widget w, XtPointer client, XtPointer call)
{
    // The lambda holds references to this function's parameters, so it may run only before this
    // function returns and must not be stored for later.
    Ux_callback(UxArdeno_lut_baseContext, w, [&] { Ard_lutbaseselect(w, client, call); });
}
void destroyCB_Ardeno_lut_base(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_lut_baseContext, w, Ardeno_destroylutbase);
}

// Uses only the x and y of the geometry; callers pass 0 for width and height because the list or
// text inside sets the size. The application-defined policy leaves the scroll bars to that child.
Widget scrolled(const char *name, Widget parent, Geometry g)
{
    Widget w = XtVaCreateManagedWidget(name, xmScrolledWindowWidgetClass, parent, XmNscrollingPolicy,
                                       XmAPPLICATION_DEFINED, XmNvisualPolicy, XmVARIABLE,
                                       XmNscrollBarDisplayPolicy, XmSTATIC, XmNshadowThickness, 0, nullptr);
    XtVaSetValues(w, XmNx, Ard_zoom_x(g.x), XmNy, Ard_zoom_y(g.y), nullptr);
    return w;
}

Widget _Uxbuild_Ardeno_lut_base()
{
    ArdenoLutBaseContext *c = UxArdeno_lut_baseContext;
    c->Ardeno_lut_base = Ard_dialog_board("Ardeno_lut_base", 480, 260, 438, 313);
    c->pushButton226 = button("pushButton226", "Close", c->Ardeno_lut_base, {10, 278, 189, 28});
    c->scrolledWindow = scrolled("scrolledWindow", c->Ardeno_lut_base, {10, 36, 0, 0});
    // Single selection lets a click on the chosen item clear it, so the list can end up with no
    // choice.
    c->scrolledList6 = XtVaCreateManagedWidget(
        "scrolledList6", xmListWidgetClass, c->scrolledWindow, XmNwidth, Ard_zoom_width(189), XmNheight,
        Ard_zoom_height(204), XmNselectionPolicy, XmSINGLE_SELECT, XmNlistSizePolicy, XmCONSTANT,
        XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
    c->label1 = label("label1", "LUT base content", c->Ardeno_lut_base, {10, 8, 189, 24});
    c->pushButton147 = button("pushButton147", "Apply", c->Ardeno_lut_base, {236, 278, 189, 28});
    c->scrolledWindow2 = scrolled("scrolledWindow2", c->Ardeno_lut_base, {236, 36, 0, 0});
    // XmNeditable blocks typing, but the program can still replace the content.
    c->scrolledText20 = XtVaCreateManagedWidget(
        "scrolledText20", xmTextWidgetClass, c->scrolledWindow2, XmNwidth, Ard_zoom_width(180), XmNheight,
        Ard_zoom_height(203), XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable, False, XmNscrollVertical, True,
        XmNscrollHorizontal, True, XmNwordWrap, True, XmNcursorPositionVisible, True, nullptr);
    c->label2 = label("label2", "File dump", c->Ardeno_lut_base, {236, 8, 189, 24});
    // Ardeno_lut_base must be the first and label2 the last of an unbroken run of Widget fields in
    // the record.
    for (Widget *w = &c->Ardeno_lut_base; w <= &c->label2; ++w)
        UxPutContext(*w, c);

    Ard_dialog_destroy_callbacks(c->Ardeno_lut_base, destroyCB_Ardeno_lut_base, c);
    XtAddCallback(c->pushButton226, XmNactivateCallback, activateCB_pushButton226, c);
    XtAddCallback(c->pushButton147, XmNactivateCallback, activateCB_pushButton147, c);
    // The list's XmSINGLE_SELECT policy triggers this callback. The browse callback below has the
    // same handler and would take over if the policy became XmBROWSE_SELECT.
    XtAddCallback(c->scrolledList6, XmNsingleSelectionCallback, selectionCB_scrolledList6, c);
    XtAddCallback(c->scrolledList6, XmNbrowseSelectionCallback, selectionCB_scrolledList6, c);
    return c->Ardeno_lut_base;
}

Widget _Ux_create_Ardeno_lut_base()
{
    // Allocated anew for each creation, and set first because the build function takes the record
    // from here.
    UxArdeno_lut_baseContext = Ard_new_context<ArdenoLutBaseContext>();
    return _Uxbuild_Ardeno_lut_base();
}

}  // namespace

Widget create_Ardeno_lut_base() { return _Ux_create_Ardeno_lut_base(); }
