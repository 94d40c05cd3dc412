// Widgets of the print dialog; its handlers are in app/print_dialog.cpp.
#include "app/print_dialog.h"
#include "dialogs/dialog_parts.h"
#include "print/paper.h"

namespace {

using namespace dialog_parts;

// Builds the widget tree of the print dialog and connects its controls to the Plot_ handlers. The
// entry point allocates a record, stores it in the global UxArdeno_printContext, and the builder
// then fills that record, so the global has to be set first. Widgets are created parent before
// child, then tagged with the record, and callbacks are added last, when the widgets they hang on
// exist. Each callback is a template instance with its handler built in, and it passes the global
// record and the widget to Ux_callback when the event fires.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_printContext, w, Handler);
}

// The code is a template argument because an Xt callback has a fixed signature and the client data
// slot already carries the record. The lambda needs no capture for the same reason:
// forward_code<Plot_paper, 3> is a function of its own that ends in Plot_paper(3).
template <void (*Handler)(int), int Code>
void forward_code(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_printContext, w, [] { Handler(Code); });
}

Widget _Uxbuild_Ardeno_print()
{
    ArdenoPrintContext *c = UxArdeno_printContext;
    c->Ardeno_print = Ard_dialog_board("Ardeno_print", 300, 150, 343, 476);
    Widget top = c->Ardeno_print;

    c->bulletinBoard10 = panel("bulletinBoard10", top, {10, 118, 322, 112});
    // p is the parent for the widgets that follow and is switched to the second panel further
    // down, so a line moved across that switch lands in the other panel. Coordinates count from
    // the parent's corner, not from the dialog's.
    Widget p = c->bulletinBoard10;
    c->text13 = field("text13", p, {6, 6, 80, 25}, "1");
    c->text14 = field("text14", p, {6, 40, 80, 25}, "15.0");
    c->label20 = label("label20", "Number of copies", p, {94, 10, 140, 18});
    c->label21 = label("label21", "Plot size (cm)        ", p, {94, 44, 92, 18});
    c->menu3_p1 = pulldown("menu3_p1", p);
    c->menu3_p1_b1 = menu_item("menu3_p1_b1", "Black & White", c->menu3_p1);
    c->menu3_p1_b2 = menu_item("menu3_p1_b2", "Gray scale", c->menu3_p1);
    c->menu3_p1_b3 = menu_item("menu3_p1_b3", "Color", c->menu3_p1);
    // An option menu takes its pulldown as an argument, so the pulldown must already exist here.
    // The same order holds for menu18 and menu11.
    c->menu3 = option_menu("menu3", p, c->menu3_p1, 2, 74);
    c->label123 = label("label123", "Print type", p, {200, 80, 110, 18});
    c->toggleButton35 = toggle("toggleButton35", "Square frame", p, {190, 40, 126, 25}, "green");

    c->bulletinBoard7 = panel("bulletinBoard7", top, {10, 270, 322, 128});
    p = c->bulletinBoard7;
    // Both fields have the rectangle {6, 24, 308, 25}, and label22 and label23 share {6, 4, 200,
    // 18}. The two pairs lie on top of each other, and nothing in this builder picks which one
    // shows.
    c->text15 = field("text15", p, {6, 24, 308, 25});
    c->text16 = field("text16", p, {6, 24, 308, 25});
    c->label22 = label("label22", "Spooler shell", p, {6, 4, 200, 18});
    c->label23 = label("label23", "PostScript file", p, {6, 4, 200, 18});
    c->menu3_p3 = pulldown("menu3_p3", p);
    // Field names do not tell which menu an entry is in: menu3_p1_b7 and menu3_p2_b1 both belong
    // to menu3_p3. Go by the last argument.
    c->menu3_p1_b7 = menu_item("menu3_p1_b7", "Send to printer", c->menu3_p3);
    c->menu3_p2_b1 = menu_item("menu3_p2_b1", "Save as PostScript file", c->menu3_p3);
    c->menu3_p1_b8 = menu_item("menu3_p1_b8", "Save as Encapsulated PostScript file", c->menu3_p3);
    c->menu3_p1_b9 = menu_item("menu3_p1_b9", "Save settings as command file", c->menu3_p3);
    c->menu18 = option_menu("menu18", p, c->menu3_p3, 2, 70);

    c->toggleButton21 = toggle("toggleButton21", "Round  Line Join", top, {10, 238, 155, 25}, "green");
    c->toggleButton22 = toggle("toggleButton22", "Landscape", top, {10, 62, 155, 25}, "green");
    c->pushButton45 = button("pushButton45", "Close", top, {10, 442, 322, 25});
    c->label19 = label("label19", "PostScript options", top, {10, 4, 322, 18}, "red", XmALIGNMENT_CENTER);
    c->toggleButton27 = toggle("toggleButton27", "Use page setting", top, {10, 90, 155, 25}, "green");
    c->menu3_p2 = pulldown("menu3_p2", top);
    // The entries follow paper_table from row 0 to row 5, so the table's order is the order on
    // screen. The paper callbacks below depend on it too.
    c->menu3_p1_b4 = menu_item("menu3_p1_b4", paper_table[0].label, c->menu3_p2);
    c->menu3_p2_b5 = menu_item("menu3_p2_b5", paper_table[1].label, c->menu3_p2);
    c->menu3_p1_b5 = menu_item("menu3_p1_b5", paper_table[2].label, c->menu3_p2);
    c->menu3_p1_b6 = menu_item("menu3_p1_b6", paper_table[3].label, c->menu3_p2);
    c->menu3_p2_b4 = menu_item("menu3_p2_b4", paper_table[4].label, c->menu3_p2);
    c->menu3_p2_b6 = menu_item("menu3_p2_b6", paper_table[5].label, c->menu3_p2);
    c->menu11 = option_menu("menu11", top, c->menu3_p2, 8, 26);
    c->pushButton25 = button("pushButton25", "Apply", top, {10, 408, 322, 25});
    c->toggleButton19 = toggle("toggleButton19", "No logo", top, {177, 238, 155, 25}, "green");
    c->text70 = field("text70", top, {190, 26, 60, 25});
    c->text71 = field("text71", top, {190, 56, 60, 25});
    c->label107 = label("label107", "Cm", top, {256, 44, 40, 18});
    c->label108 = label("label108", "Width ", top, {130, 30, 58, 18});
    c->label114 = label("label114", "Height ", top, {130, 60, 58, 18});

    // Walks the record's fields from Ardeno_print to label114 in declaration order, so a widget
    // field declared outside that span gets no context here.
    for (Widget *w = &c->Ardeno_print; w <= &c->label114; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_Print_destroy>, c);
    XtAddCallback(c->menu3_p1_b1, XmNactivateCallback, forward_code<Plot_printstyle, 1>, c);
    XtAddCallback(c->menu3_p1_b2, XmNactivateCallback, forward_code<Plot_printstyle, 2>, c);
    XtAddCallback(c->menu3_p1_b3, XmNactivateCallback, forward_code<Plot_printstyle, 3>, c);
    XtAddCallback(c->toggleButton35, XmNvalueChangedCallback, forward<Plot_SQUARE>, c);
    // These codes start at 0, while the print styles above and the paper sizes below start at 1.
    XtAddCallback(c->menu3_p1_b7, XmNactivateCallback, forward_code<Plot_mode_print, 0>, c);
    XtAddCallback(c->menu3_p2_b1, XmNactivateCallback, forward_code<Plot_mode_print, 1>, c);
    XtAddCallback(c->menu3_p1_b8, XmNactivateCallback, forward_code<Plot_mode_print, 2>, c);
    XtAddCallback(c->menu3_p1_b9, XmNactivateCallback, forward_code<Plot_mode_print, 3>, c);
    XtAddCallback(c->toggleButton21, XmNvalueChangedCallback, forward<Plot_miterjoin>, c);
    XtAddCallback(c->toggleButton22, XmNvalueChangedCallback, forward<Plot_rotate>, c);
    XtAddCallback(c->pushButton45, XmNactivateCallback, forward<Plot_printexit>, c);
    XtAddCallback(c->toggleButton27, XmNvalueChangedCallback, forward<Plot_printpagesetting>, c);
    // The code is the row in paper_table plus one: the entry labelled from row 2 calls
    // Plot_paper(3). Reordering the table without these lines would pair a label with another
    // size's code.
    XtAddCallback(c->menu3_p1_b4, XmNactivateCallback, forward_code<Plot_paper, 1>, c);
    XtAddCallback(c->menu3_p2_b5, XmNactivateCallback, forward_code<Plot_paper, 2>, c);
    XtAddCallback(c->menu3_p1_b5, XmNactivateCallback, forward_code<Plot_paper, 3>, c);
    XtAddCallback(c->menu3_p1_b6, XmNactivateCallback, forward_code<Plot_paper, 4>, c);
    XtAddCallback(c->menu3_p2_b4, XmNactivateCallback, forward_code<Plot_paper, 5>, c);
    XtAddCallback(c->menu3_p2_b6, XmNactivateCallback, forward_code<Plot_paper, 6>, c);
    XtAddCallback(c->pushButton25, XmNactivateCallback, forward<Plot_start_print_dialog>, c);
    XtAddCallback(c->toggleButton19, XmNvalueChangedCallback, forward<Plot_QUICKLOGO>, c);
    return top;
}

// The builder reads the record through the global, so the assignment must come first. Each call
// replaces the global with a new record.
Widget _Ux_create_Ardeno_print()
{
    UxArdeno_printContext = Ard_new_context<ArdenoPrintContext>();
    return _Uxbuild_Ardeno_print();
}

}  // namespace

Widget create_Ardeno_print() { return _Ux_create_Ardeno_print(); }
