// Widgets of the export dialog; its handlers are in app/extract_dialog.cpp.
#include "app/extract_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/RowColumn.h>

#include <initializer_list>

namespace {

using namespace dialog_parts;

// Makes one Xt callback per handler. The context comes from the global at the time of the event,
// so the client data is not used.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_extractContext, w, Handler);
}

// Binds the menu entry's number at compile time, which lets the lambda go without a capture and
// call Plot_dataextra(Kind).
template <int Kind>
void data_kind(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_extractContext, w, [] { Plot_dataextra(Kind); });
}

Widget _Uxbuild_Ardeno_extract()
{
    ArdenoExtractContext *c = UxArdeno_extractContext;
    c->Ardeno_extract = Ard_dialog_board("Ardeno_extract", 583, 125, 344, 188);
    Widget top = c->Ardeno_extract;
    c->bulletinBoard20 = panel("bulletinBoard20", top, {0, 2, 327, 88});
    c->label5 = label("label5", "Data file name", c->bulletinBoard20, {11, 11, 306, 20});
    // Created directly with an empty value, then given its geometry by place and its red frame by
    // border.
    c->text42 = XtVaCreateManagedWidget("text42", xmTextWidgetClass, c->bulletinBoard20, XmNmarginWidth,
                                        WIDGET_MARGIN, XmNmarginHeight, WIDGET_MARGIN, XmNvalue, "", nullptr);
    place(c->text42, {11, 32, 303, 25});
    border(c->text42, "red");
    c->pushButton87 = button("pushButton87", "Select a curve zone with the mouse", c->bulletinBoard20,
                             {9, 61, 306, 25});
    c->pushButton20 = button("pushButton20", "Close", top, {6, 159, 329, 25});
    c->pushButton5 = button("pushButton5", "Create new file", top, {10, 132, 176, 25});
    c->pushButton99 = button("pushButton99", "Data preview", top, {6, 105, 175, 25});
    // The order is fixed by Motif: the pulldown must exist before its entries, which are its
    // children, and before the option menu that shows it. The pulldown and the option menu share
    // the parent top, as Motif requires for an option menu.
    c->menu10_p16 = pulldown("menu10_p16", top);
    c->menu10_p1_b41 = menu_item("menu10_p1_b41", "Curves data", c->menu10_p16);
    c->menu10_p1_b42 = menu_item("menu10_p1_b42", "Surface data", c->menu10_p16);
    c->menu53 = option_menu("menu53", top, c->menu10_p16, 197, 111);

    // The widgets are listed by name, so a new widget must be added to this list as well, or it
    // gets no context.
    for (Widget w : {c->Ardeno_extract, c->bulletinBoard20, c->label5, c->text42, c->pushButton87, c->pushButton20,
                     c->pushButton5, c->pushButton99, c->menu10_p16, c->menu10_p1_b41, c->menu10_p1_b42, c->menu53})
        UxPutContext(w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_destroyextract>, c);
    XtAddCallback(c->pushButton87, XmNactivateCallback, forward<Plot_extractselectzone>, c);
    XtAddCallback(c->pushButton20, XmNactivateCallback, forward<Plot_extractexit>, c);
    XtAddCallback(c->pushButton5, XmNactivateCallback, forward<Plot_extract>, c);
    XtAddCallback(c->pushButton99, XmNactivateCallback, forward<Plot_datapreview>, c);
    // Kind 0 stands for curves data and 1 for surface data, matching the order of the entries.
    XtAddCallback(c->menu10_p1_b41, XmNactivateCallback, data_kind<0>, c);
    XtAddCallback(c->menu10_p1_b42, XmNactivateCallback, data_kind<1>, c);
    return top;
}

// Stores the new context in the global before building, since the build function and the callbacks
// both take it from there.
Widget _Ux_create_Ardeno_extract()
{
    UxArdeno_extractContext = Ard_new_context<ArdenoExtractContext>();
    return _Uxbuild_Ardeno_extract();
}

}  // namespace

// The public entry; it returns the top board of the dialog.
Widget create_Ardeno_extract() { return _Ux_create_Ardeno_extract(); }
