// Widgets of the page-annotation dialog: counter, type menu, text group and
// the store and browse buttons on the left, the editor group on the right,
// "Delete all annotations" and "Create with mouse" below, "Close" across
// the bottom, and the confirmation group over the lower part. Its handlers
// are in app/page_annotation_dialog.cpp and page/page_annotations.cpp.
#include "app/page_annotation_dialog.h"
#include "dialogs/dialog_parts.h"
#include "page/page_annotations.h"

#include <utility>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoPageAnnotationContext;

// Builds the annotation dialog and binds its widgets to operations at compile time. Templates turn
// each operation, with a fixed number where it takes one, into a plain Xt callback that works on
// the record in UxArdeno_page_annotationContext. The build function creates the groups one after
// another, registers the context for the widgets, and then adds the callbacks. The three menus
// keep their entries in arrays, and an entry's place in its array determines the number its
// operation receives.
template <void (*Op)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_page_annotationContext, Ard_page_annotation_do<Op>>;

// As above, for an operation that takes a number. Code is part of the type, so each value gets a
// function of its own and the client data stays free for the record.
template <void (*Op)(int), int Code>
constexpr XtCallbackProc code =
    Ux_forward<Ctx, UxArdeno_page_annotationContext, Ard_page_annotation_do_code<Op, Code>>;

// Items[i] passes First + i to Op.
template <void (*Op)(int), int First, int... I>
void item_callbacks(Ctx *c, _WidgetRec *const *items, std::integer_sequence<int, I...>)
{
    (XtAddCallback(items[I], XmNactivateCallback, code<Op, First + I>, c), ...);
}

// Fills out[0] to out[n - 1] in menu order. The three arrays need at least n elements; nothing
// here checks that. The order matters later, because item_callbacks derives the code from the
// index.
void items(Widget pane, Widget *out, const char *const *names, const char *const *texts, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = menu_gadget(names[i], texts[i], pane);
}

// Calls the handler directly instead of through the context wrapper that the other callbacks use.
void destroyCB_Ardeno_page_annotation(Widget, XtPointer, XtPointer) { Ard_page_annotation_destroyed(); }

Widget _Uxbuild_Ardeno_page_annotation()
{
    Ctx *c = UxArdeno_page_annotationContext;
    c->Ardeno_page_annotation = Ard_dialog_board("Ardeno_page_annotation", 250, 143, 456, 376);
    Widget top = c->Ardeno_page_annotation;

    c->label55 = label("label55", "Annotation type", top, {6, 6, 220, 22});
    // The pane has to exist before the option menu that shows it, and its entries are added in
    // between. The colour and line menus follow the same order.
    c->menu10_p3 = shell_pulldown("menu10_p3", top);
    {
        // Widget names run parallel to the texts below: entry 3 is menu10_p3_b4 with the text
        // "Arrow". A new type needs a line in both arrays, a larger count in the call, a slot in
        // c->type and a longer sequence where the callbacks are added.
        const char *names[] = {"menu10_p3_b3", "menu10_p1_b11", "menu10_p1_b12", "menu10_p3_b4"};
        const char *texts[] = {"Text    ", "Line", "Box", "Arrow"};
        items(c->menu10_p3, c->type, names, texts, 4);
    }
    c->menu12 = option_menu("menu12", top, c->menu10_p3, 6, 32);

    c->bulletinBoard33 = panel("bulletinBoard33", top, {6, 70, 220, 168});
    // p is the parent for the lines that follow and is set again for each group. Moving a widget
    // line past one of those assignments would put it in another group, with coordinates meant for
    // the first.
    Widget p = c->bulletinBoard33;
    // Also stores the surrounding scrolled window in the record, through the last argument.
    c->scrolledText5 = scrolled_text("scrolledWindow8", "scrolledText5", p, 4, 4, 186, 76, &c->scrolledWindow8);
    c->pushButton91 = button("pushButton91", "Clear editor", p, {4, 110, 210, 24});
    c->label67 = label("label67", "Text style", p, {4, 142, 96, 20}, "red");
    c->toggleButton24 = toggle("toggleButton24", "Bold", p, {104, 140, 110, 22}, "green");

    c->pushButton36 = button("pushButton36", "Delete all annotations", top, {6, 312, 220, 26});

    c->bulletinBoard3 = panel("bulletinBoard3", top, {232, 6, 218, 300});
    p = c->bulletinBoard3;
    c->text35 = field("text35", p, {4, 40, 72, 26});
    c->label59 = label("label59", "Rotation (degrees)", p, {80, 44, 134, 20});
    c->text46 = field("text46", p, {4, 70, 72, 26}, "0.5");
    c->label66 = label("label66", "Text height (cm)       ", p, {80, 74, 134, 20});
    c->menu6_p3 = shell_pulldown("menu6_p3", p);
    {
        const char *names[] = {"menu6_p1_b11", "menu6_p1_b12", "menu6_p1_b13", "menu6_p1_b14", "menu6_p1_b15",
                               "menu6_p3_b6",  "menu6_p3_b7",  "menu6_p3_b8",  "menu6_p3_b9",  "menu6_p3_b10",
                               "menu6_p3_b11", "menu6_p3_b12", "menu6_p3_b13"};
        const char *texts[] = {"Red       ", "Blue",   "Magenta", "Black", "Green", "Forest",   "Sienna",
                               "Yellow",     "Coral",  "Violet",  "Plum",  "Cyan",  "Turquoise"};
        // The count 13 must match both arrays and the sequence length used for the colour
        // callbacks.
        items(c->menu6_p3, c->colour, names, texts, 13);
    }
    c->menu15 = option_menu("menu15", p, c->menu6_p3, 4, 4);
    c->label57 = label("label57", "Color", p, {140, 8, 74, 20});
    c->text47 = field("text47", p, {4, 172, 72, 26});
    c->text48 = field("text48", p, {4, 202, 72, 26});
    c->text49 = field("text49", p, {4, 232, 72, 26});
    c->text50 = field("text50", p, {4, 262, 72, 26});
    c->text51 = field("text51", p, {4, 138, 72, 26}, "0.01");
    c->menu4_p3 = shell_pulldown("menu4_p3", p);
    {
        const char *names[] = {"menu4_p1_b19", "menu4_p1_b20", "menu4_p1_b21", "menu4_p1_b22",
                               "menu4_p1_b23", "menu4_p1_b24", "menu4_p1_b25", "menu4_p1_b26"};
        const char *texts[] = {"Solid     ", "No line",   "Micro dash", "Small dash",
                               "Dash",       "Long dash", "Dash dot",   "Line dot"};
        // Eight entries, again matched by hand with the sequence length below.
        items(c->menu4_p3, c->line, names, texts, 8);
    }
    c->menu13 = option_menu("menu13", p, c->menu4_p3, 4, 102);
    c->label56 = label("label56", "Line type", p, {140, 106, 74, 20});
    c->label72 = label("label72", "Line thickness(cm)       ", p, {80, 142, 134, 20});
    c->label58 = label("label58", "X start (cm)       ", p, {80, 176, 134, 20});
    c->label69 = label("label69", "Y start (cm)       ", p, {80, 206, 134, 20});
    c->label70 = label("label70", "X end (cm)       ", p, {80, 236, 134, 20});
    c->label71 = label("label71", "Y end (cm)       ", p, {80, 266, 134, 20});

    c->bulletinBoard49 = panel("bulletinBoard49", top, {6, 274, 220, 34});
    p = c->bulletinBoard49;
    c->pushButton51 = button("pushButton51", "Add", p, {3, 3, 68, 26});
    c->pushButton52 = button("pushButton52", "Replace", p, {75, 3, 68, 26});
    c->pushButton122 = button("pushButton122", "Delete", p, {147, 3, 68, 26});

    c->arrowButton1 = arrow_button("arrowButton1", top, {6, 244, 106, 26}, XmARROW_LEFT);
    c->arrowButton2 = arrow_button("arrowButton2", top, {120, 244, 106, 26}, XmARROW_RIGHT);
    c->pushButton29 = button("pushButton29", "Close", top, {6, 344, 444, 26});
    c->pushButton106 = button("pushButton106", "Create with mouse", top, {232, 312, 218, 26});

    // Covers the same area as the lower controls: it spans y 244 to 370, from the top of the arrow
    // buttons to the bottom edge of Close at 344 + 26. Moving those controls means adjusting this
    // panel too.
    c->bulletinBoard50 = panel("bulletinBoard50", top, {6, 244, 444, 126});
    p = c->bulletinBoard50;
    c->pushButton38 = button("pushButton38", "Do it!", p, {8, 80, 206, 30});
    c->pushButton49 = button("pushButton49", "Cancel", p, {228, 80, 206, 30});
    // The "?" only holds the place of the question, in a label wide enough for a full line.
    c->label222 = label("label222", "?", p, {8, 16, 426, 40}, "red", XmALIGNMENT_CENTER);

    // Steps through memory from the board to label222, so whatever lies between them in the
    // record, arrays included, must consist of Widgets that have been created by now.
    for (Widget *w = &c->Ardeno_page_annotation; w <= &c->label222; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, destroyCB_Ardeno_page_annotation, c);
    // Types count from 0: "Text" sends 0 and "Arrow" sends 3.
    item_callbacks<Plot_pageType, 0>(c, c->type, std::make_integer_sequence<int, 4>{});
    XtAddCallback(c->pushButton91, XmNactivateCallback, forward<Plot_pagecleartext>, c);
    XtAddCallback(c->toggleButton24, XmNvalueChangedCallback, forward<Plot_pageannobold>, c);
    // Runs Plot_pageclear, not the deletion handler DeleteAllAnnotDoit, which is bound to "Do it!"
    // further down.
    XtAddCallback(c->pushButton36, XmNactivateCallback, forward<Plot_pageclear>, c);
    // Colours and line types count from 1, unlike the types: "Red" sends 1 and "Turquoise" 0-based
    // index 12 plus 1, so 13. Inserting an entry in the middle shifts the codes of those after it.
    item_callbacks<Ard_page_annotation_colour, 1>(c, c->colour, std::make_integer_sequence<int, 13>{});
    item_callbacks<Ard_page_annotation_line, 1>(c, c->line, std::make_integer_sequence<int, 8>{});
    XtAddCallback(c->pushButton51, XmNactivateCallback, forward<Plot_pageannotextadd>, c);
    XtAddCallback(c->pushButton52, XmNactivateCallback, forward<Plot_pageannotextrep>, c);
    XtAddCallback(c->pushButton122, XmNactivateCallback, forward<Plot_pageclearanno>, c);
    // Both arrows share one operation; 0 stands for the left arrow and 1 for the right.
    XtAddCallback(c->arrowButton1, XmNactivateCallback, code<Plot_pageshownext, 0>, c);
    XtAddCallback(c->arrowButton2, XmNactivateCallback, code<Plot_pageshownext, 1>, c);
    XtAddCallback(c->pushButton29, XmNactivateCallback, forward<Plot_pageannoexit>, c);
    XtAddCallback(c->pushButton106, XmNactivateCallback, forward<Plot_pageannotextfilleditors>, c);
    XtAddCallback(c->pushButton38, XmNactivateCallback, forward<DeleteAllAnnotDoit>, c);
    XtAddCallback(c->pushButton49, XmNactivateCallback, forward<DeleteAllAnnotaCancel>, c);
    return top;
}

Widget _Ux_create_Ardeno_page_annotation()
{
    // Set before the build, which reads it at once; the callbacks read it again each time they
    // fire.
    UxArdeno_page_annotationContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_page_annotation();
}

}  // namespace

Widget create_Ardeno_page_annotation() { return _Ux_create_Ardeno_page_annotation(); }
