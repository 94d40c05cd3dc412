// Widgets of the plot annotation dialog; its handlers are in
// app/annot_dialog.cpp.
#include "app/annot_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>

#include <utility>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoPlotAnnotationContext;

// Gives a ready callback for a handler without arguments. The context type and pointer are bound
// here, so the registrations below name only the handler.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_plot_annotationContext, Handler>;

// The number is part of the function's type, so each handler and code pair is a separate callback.
// It must therefore be a compile-time constant, which is why the menus are wired with integer
// sequences and not with a run-time loop.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc code = Ux_forward_code<Ctx, UxArdeno_plot_annotationContext, Handler, Code>;

// Items[i] passes First + i to Handler.
template <void (*Handler)(int), int First, int... I>
void item_callbacks(Ctx *c, _WidgetRec *const *items, std::integer_sequence<int, I...>)
{
    (XtAddCallback(items[I], XmNactivateCallback, code<Handler, First + I>, c), ...);
}

// The button is created without a size, and place then sets its geometry. The direction is one of
// Motif's XmARROW_ values.
Widget arrow(const char *name, Widget parent, Geometry g, unsigned char direction)
{
    Widget w = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection, direction, nullptr);
    place(w, g);
    colour(w, XmNforeground, "red");
    return w;
}

// Creates n entries in pane and stores them in out in the same order. All three arrays must hold
// at least n elements, as nothing checks it. The position in out matters later, because
// item_callbacks derives the code from it.
void items(Widget pane, Widget *out, const char *const *names, const char *const *texts, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = menu_item(names[i], texts[i], pane);
}

// Works in three passes: create the widgets, attach the context to them, then add the callbacks.
// The later passes read the context's members, so a new widget has to be created before the loop
// near the end. The global context pointer must be set before the call.
Widget _Uxbuild_Ardeno_plot_annotation()
{
    Ctx *c = UxArdeno_plot_annotationContext;
    c->Ardeno_plot_annotation = Ard_dialog_board("Ardeno_plot_annotation", 169, 10, 329, 672);
    Widget top = c->Ardeno_plot_annotation;
    c->pushButton33 = button("pushButton33", "Add", top, {6, 562, 150, 28});

    // Each pulldown pane is created and filled before its option menu, since option_menu takes the
    // finished pane as an argument.
    c->menu10_p1 = pulldown("menu10_p1", top);
    {
        // The sixth name ends in b9, but the numbers in the names play no part: "Extra axis" is at
        // index 5 and so passes code 6.
        const char *names[] = {"menu10_p1_b1", "menu10_p1_b2", "menu10_p1_b3",
                               "menu10_p1_b4", "menu10_p1_b5", "menu10_p1_b9"};
        const char *texts[] = {"Text    ", "Mark", "Line", "Box", "Arrow", "Extra axis"};
        items(c->menu10_p1, c->type, names, texts, 6);
    }
    c->menu10 = option_menu("menu10", top, c->menu10_p1, 180, 4);
    c->label52 = label("label52", "Annotation type", top, {6, 8, 170, 20});

    // From here to the toggles, p is this panel and positions are relative to it. It spans 262 to
    // 552 in the dialog, just above the "Add" button at 562.
    c->bulletinBoard19 = panel("bulletinBoard19", top, {6, 262, 316, 290});
    Widget p = c->bulletinBoard19;
    c->label49 = label("label49", "Mark type", p, {200, 176, 110, 20});
    c->label50 = label("label50", "Color", p, {200, 8, 110, 20});
    c->label51 = label("label51", "Line type", p, {200, 108, 110, 20});
    c->menu4_p2 = pulldown("menu4_p2", p);
    {
        // Names, texts and codes are matched by position only. The entry named b14 stands seventh,
        // so "Dash dot" passes 7, while b15 and b16 pass 5 and 6. Moving an entry changes the code
        // it sends.
        const char *names[] = {"menu4_p1_b10", "menu4_p1_b11", "menu4_p1_b12", "menu4_p1_b13",
                               "menu4_p1_b15", "menu4_p1_b16", "menu4_p1_b14", "menu4_p1_b17"};
        const char *texts[] = {"Solid          ", "No line", "Micro dash", "Small dash",
                               "Dash",            "Long dash", "Dash dot", "Line dot"};
        items(c->menu4_p2, c->line, names, texts, 8);
    }
    c->menu7 = option_menu("menu7", p, c->menu4_p2, 4, 104);
    c->menu5_p2 = pulldown("menu5_p2", p);
    {
        // Open marks come first in the pane and send codes 1 to 10. The filled ones are added to
        // the same pane below, in their own array.
        const char *names[] = {"menu5_p1_b10", "menu5_p1_b11", "menu5_p1_b12", "menu5_p1_b13", "menu5_p1_b14",
                               "menu5_p1_b15", "menu5_p1_b16", "menu5_p1_b17", "menu5_p1_b18", "menu5_p2_b10"};
        const char *texts[] = {"No mark        ", "Big dot", "Small dot",   "Cross",         "X",
                               "Square",          "Diamond", "Triangle up", "Triangle down", "Circle"};
        items(c->menu5_p2, c->mark, names, texts, 10);
    }
    {
        // A plain label acts as a heading inside the menu: it has no activate callback and cannot
        // be chosen. It is created between the two groups because a menu shows its children in
        // creation order.
        XmString s = XmStringCreateLocalized(const_cast<char *>("Filled"));
        c->menu5_p2_b16 = XtVaCreateManagedWidget("menu5_p2_b16", xmLabelWidgetClass, c->menu5_p2, XmNlabelString,
                                                  s, nullptr);
        XmStringFree(s);
        // These texts repeat five of the open marks, so only the array and the code tell them
        // apart: open "Square" sends 6, filled "Square" sends 11.
        const char *names[] = {"menu5_p2_b11", "menu5_p2_b12", "menu5_p2_b13", "menu5_p2_b14", "menu5_p2_b15"};
        const char *texts[] = {"Square", "Diamond", "Triangle up", "Triangle down", "Circle"};
        items(c->menu5_p2, c->filled, names, texts, 5);
    }
    c->menu8 = option_menu("menu8", p, c->menu5_p2, 4, 172);
    c->text43 = field("text43", p, {4, 140, 90, 26}, "1");
    c->label24 = label("label24", "Line thickness (factor)", p, {100, 144, 206, 20});
    c->text45 = field("text45", p, {4, 208, 90, 26}, "2");
    c->label65 = label("label65", "Mark size (factor)", p, {100, 212, 206, 20});
    c->label112 = label("label112", "Text height (factor)", p, {100, 76, 206, 20});
    c->menu6_p2 = pulldown("menu6_p2", p);
    {
        // Thirteen colours, sending 1 to 13. The first five are in the same order as the shorter
        // axis colour menu further down, which shares the handler, so both menus send the same
        // code for the same colour.
        const char *names[] = {"menu6_p1_b6", "menu6_p1_b7",  "menu6_p1_b8",  "menu6_p1_b9",  "menu6_p1_b10",
                               "menu6_p2_b6", "menu6_p2_b7",  "menu6_p2_b8",  "menu6_p2_b9",  "menu6_p2_b10",
                               "menu6_p2_b11", "menu6_p2_b12", "menu6_p2_b13"};
        const char *texts[] = {"Red            ", "Blue",   "Magenta", "Black", "Green", "Forest",   "Sienna",
                               "Yellow",          "Coral",  "Violet",  "Plum",  "Cyan",  "Turquoise"};
        items(c->menu6_p2, c->colour, names, texts, 13);
    }
    c->menu9 = option_menu("menu9", p, c->menu6_p2, 4, 4);
    c->label141 = label("label141", "Rotation (degrees)", p, {100, 44, 206, 20});
    c->text76 = field("text76", p, {4, 72, 90, 26}, "1.00");
    c->text77 = field("text77", p, {4, 40, 90, 26}, "0.00");
    c->toggleButton2 = toggle("toggleButton2", "Keep X", p, {4, 252, 140, 25}, "green");
    c->toggleButton6 = toggle("toggleButton6", "Keep Y", p, {164, 252, 140, 25}, "green");

    c->pushButton43 = button("pushButton43", "Close", top, {6, 634, 316, 30});
    c->pushButton79 = button("pushButton79", "Replace", top, {6, 598, 100, 28});
    c->pushButton80 = button("pushButton80", "Delete", top, {222, 598, 100, 28});

    // This panel covers 66 to 256 and the one with the mark and line settings starts at 262, so
    // the two fit one above the other.
    c->bulletinBoard32 = panel("bulletinBoard32", top, {6, 66, 316, 190});
    p = c->bulletinBoard32;
    // The call returns the text widget and hands back the enclosing scrolled window through the
    // last argument, so both end up in the context.
    c->scrolledText4 = scrolled_text("scrolledWindow7", "scrolledText4", p, 4, 4, 282, 100, &c->scrolledWindow7);
    XtVaSetValues(c->scrolledText4, XmNeditable, True, nullptr);
    c->pushButton83 = button("pushButton83", "Clear", p, {4, 128, 306, 26});
    c->label113 = label("label113", "Text style", p, {4, 162, 120, 20}, "red");
    c->toggleButton38 = toggle("toggleButton38", "Bold", p, {164, 160, 140, 25}, "green");
    c->pushButton101 = button("pushButton101", "Redraw", top, {114, 598, 100, 28});

    // Covers 66 to 552, the same area as the text panel and the mark and line panel together.
    // Those two and this one are alternatives for one space, so a change to the size of one
    // affects the others.
    c->bulletinBoard40 = panel("bulletinBoard40", top, {6, 66, 316, 486});
    Widget x = c->bulletinBoard40;
    // Takes the lower part of the axis panel, with exactly the same geometry as bulletinBoard14
    // below; keep the two equal. Within it p is the parent, while x remains the axis panel.
    c->bulletinBoard41 = panel("bulletinBoard41", x, {4, 194, 306, 286});
    p = c->bulletinBoard41;
    c->text102 = field("text102", p, {4, 60, 120, 25});
    c->text103 = field("text103", p, {4, 88, 120, 25});
    // The steps here and the reference value below start as "-1", while the limits and the title
    // start without a text.
    c->text104 = field("text104", p, {4, 200, 120, 25}, "-1");
    c->text105 = field("text105", p, {4, 228, 120, 25}, "-1");
    c->text106 = field("text106", p, {4, 144, 120, 25});
    c->label166 = label("label166", "Title", p, {130, 8, 170, 20});
    c->label167 = label("label167", "Mini", p, {130, 64, 170, 20});
    c->label168 = label("label168", "Maxi", p, {130, 92, 170, 20});
    c->label169 = label("label169", "Label C format", p, {130, 148, 170, 20});
    c->label170 = label("label170", "Label step (ticks)", p, {130, 204, 170, 20});
    c->label171 = label("label171", "Tick X step", p, {130, 232, 170, 20});
    c->text107 = field("text107", p, {4, 4, 120, 25});
    c->text108 = field("text108", p, {4, 256, 120, 25}, "-1");
    c->label172 = label("label172", "Ref. value", p, {130, 260, 170, 20});
    c->text109 = field("text109", p, {4, 32, 120, 25}, "1.50");
    c->label173 = label("label173", "Title height (factor)", p, {130, 36, 170, 20});
    c->text110 = field("text110", p, {4, 172, 120, 25}, "1.00");
    c->label174 = label("label174", "Label height (factor)", p, {130, 176, 170, 20});
    c->text21 = field("text21", p, {4, 116, 120, 25}, "0.00");
    c->label32 = label("label32", "Label rotation (degrees)", p, {130, 120, 170, 20});

    c->toggleButton57 = toggle("toggleButton57", "No label", x, {4, 66, 140, 25}, "green");
    c->label175 = label("label175", "Axis position", x, {180, 8, 130, 20});
    // The order shown is not the order of the codes: the position callbacks below are written out
    // one by one for that reason.
    c->menu10_p2 = pulldown("menu10_p2", x);
    {
        const char *names[] = {"menu10_p1_b6", "menu10_p1_b7", "menu10_p2_b6", "menu10_p2_b7", "menu10_p1_b8"};
        const char *texts[] = {"Right axis", "Top axis", "Left axis", "Bottom axis", "Mouse defined"};
        items(c->menu10_p2, c->position, names, texts, 5);
    }
    c->menu17 = option_menu("menu17", x, c->menu10_p2, 4, 4);
    // Only five colours here, against thirteen in the other menu. They must stay the first five of
    // that list, in that order, as long as both use Plot_coloranno with codes counted from 1.
    c->menu6_p5 = pulldown("menu6_p5", x);
    {
        const char *names[] = {"menu6_p1_b23", "menu6_p1_b24", "menu6_p1_b25", "menu6_p1_b26", "menu6_p1_b27"};
        const char *texts[] = {"Red", "Blue", "Magenta", "Black", "Green"};
        items(c->menu6_p5, c->axis_colour, names, texts, 5);
    }
    c->menu19 = option_menu("menu19", x, c->menu6_p5, 4, 160);
    c->text111 = field("text111", x, {120, 160, 60, 26}, "1");
    c->label177 = label("label177", "Thickness (factor)", x, {184, 164, 126, 20});
    c->label178 = label("label178", "Label position", x, {4, 38, 140, 20});
    c->toggleButton58 = toggle("toggleButton58", "Up/Right", x, {164, 36, 140, 25}, "green");
    c->text116 = field("text116", x, {4, 128, 306, 26});
    // As with the positions, these entries send codes out of order, so each has its own
    // registration below.
    c->menu10_p8 = pulldown("menu10_p8", x);
    {
        const char *names[] = {"menu10_p1_b24", "menu10_p1_b25", "menu10_p8_b4", "menu10_p8_b5", "menu10_p1_b26"};
        const char *texts[] = {"Linear scale", "Logarithmics", "Time scale", "Degrees scale", "User formula"};
        items(c->menu10_p8, c->scale, names, texts, 5);
    }
    c->menu24 = option_menu("menu24", x, c->menu10_p8, 4, 96);
    c->toggleButton29 = toggle("toggleButton29", "Free labels", x, {180, 96, 130, 25}, "green");
    c->bulletinBoard14 = panel("bulletinBoard14", x, {4, 194, 306, 286});
    p = c->bulletinBoard14;
    // The line break splits the label in two, which is why it is 36 high where the one-line labels
    // are 20.
    c->label31 = label("label31", "Annotation list\n(axe value, label value or \"string\")", p, {4, 4, 296, 36},
                       "black", XmALIGNMENT_CENTER);
    // The form is made without a geometry and then placed. It is the parent of the scrolled text,
    // so the 0, 0 position below counts from the form's corner and not the panel's.
    c->form2 = XtVaCreateManagedWidget("form2", xmFormWidgetClass, p, nullptr);
    place(c->form2, {4, 44, 296, 236});
    c->scrolledText21 = scrolled_text("scrolledWindow28", "scrolledText21", c->form2, 0, 0, 272, 210,
                                      &c->scrolledWindow28);

    c->arrowButton9 = arrow("arrowButton9", top, {200, 562, 54, 28}, XmARROW_LEFT);
    c->arrowButton10 = arrow("arrowButton10", top, {266, 562, 54, 28}, XmARROW_RIGHT);
    // These two entries send 0 and 1, not 1 and 2 as the type, line and mark menus would.
    c->menu10_p15 = pulldown("menu10_p15", top);
    {
        const char *names[] = {"menu10_p1_b39", "menu10_p1_b40"};
        const char *texts[] = {"Position relative to drawing", "Position relative to real coordinates"};
        items(c->menu10_p15, c->relative, names, texts, 2);
    }
    c->menu52 = option_menu("menu52", top, c->menu10_p15, 4, 34);

    // Walks the context as if it were an array, from the board to menu52. This relies on those
    // members being declared one after another, all of them of type Widget. A new widget belongs
    // between these two ends, or the end of the loop must move; a member of another type in
    // between would be taken for a widget. The loop has to follow the last creation, since it
    // reads the members as they are now.
    for (Widget *w = &c->Ardeno_plot_annotation; w <= &c->menu52; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_destroyplotanno>, c);
    XtAddCallback(c->pushButton33, XmNactivateCallback, forward<Plot_annot_add>, c);
    // Six entries counted from 1: type[0], "Text", sends 1 and type[5], "Extra axis", sends 6. The
    // sequence length must match the number of entries created above.
    item_callbacks<Plot_annoType, 1>(c, c->type, std::make_integer_sequence<int, 6>{});
    item_callbacks<Plot_typeanno, 1>(c, c->line, std::make_integer_sequence<int, 8>{});
    item_callbacks<Plot_symbanno, 1>(c, c->mark, std::make_integer_sequence<int, 10>{});
    // Continues where the open marks stop, so one handler can tell all fifteen apart: filled[0]
    // sends 11 and filled[4] sends 15.
    item_callbacks<Plot_symbanno, 11>(c, c->filled, std::make_integer_sequence<int, 5>{});
    item_callbacks<Plot_coloranno, 1>(c, c->colour, std::make_integer_sequence<int, 13>{});
    XtAddCallback(c->pushButton43, XmNactivateCallback, forward<Plot_plotannoexit>, c);
    XtAddCallback(c->pushButton79, XmNactivateCallback, forward<Plot_annot_replace>, c);
    XtAddCallback(c->pushButton80, XmNactivateCallback, forward<Plot_annot_delete>, c);
    XtAddCallback(c->pushButton83, XmNactivateCallback, forward<Plot_annotcleartext>, c);
    // Toggles report through the value-changed callback, which fires when they are set and when
    // they are cleared. The handler is not told which, as it takes no argument.
    XtAddCallback(c->toggleButton38, XmNvalueChangedCallback, forward<Plot_plotannobold>, c);
    XtAddCallback(c->pushButton101, XmNactivateCallback, forward<Plot_annot_restyle>, c);
    // Entry to code: right 1, top 2, left 4, bottom 5, mouse defined 3. The first two and the last
    // two edges are numbered around the mouse entry, so item_callbacks, which counts upward,
    // cannot be used.
    XtAddCallback(c->position[0], XmNactivateCallback, code<Plot_annot_position, 1>, c);
    XtAddCallback(c->position[1], XmNactivateCallback, code<Plot_annot_position, 2>, c);
    XtAddCallback(c->position[2], XmNactivateCallback, code<Plot_annot_position, 4>, c);
    XtAddCallback(c->position[3], XmNactivateCallback, code<Plot_annot_position, 5>, c);
    XtAddCallback(c->position[4], XmNactivateCallback, code<Plot_annot_position, 3>, c);
    item_callbacks<Plot_coloranno, 1>(c, c->axis_colour, std::make_integer_sequence<int, 5>{});
    // Codes start at 0 here, and the last entry breaks the sequence: linear 0, logarithmic 1, time
    // 3, degrees 4, user formula 2.
    XtAddCallback(c->scale[0], XmNactivateCallback, code<Plot_annot_scale, 0>, c);
    XtAddCallback(c->scale[1], XmNactivateCallback, code<Plot_annot_scale, 1>, c);
    XtAddCallback(c->scale[2], XmNactivateCallback, code<Plot_annot_scale, 3>, c);
    XtAddCallback(c->scale[3], XmNactivateCallback, code<Plot_annot_scale, 4>, c);
    XtAddCallback(c->scale[4], XmNactivateCallback, code<Plot_annot_scale, 2>, c);
    XtAddCallback(c->toggleButton29, XmNvalueChangedCallback, forward<Plot_annot_free_labels>, c);
    // Both arrows share one handler; 0 stands for the left arrow and 1 for the right.
    XtAddCallback(c->arrowButton9, XmNactivateCallback, code<Plot_annot_browse, 0>, c);
    XtAddCallback(c->arrowButton10, XmNactivateCallback, code<Plot_annot_browse, 1>, c);
    XtAddCallback(c->relative[0], XmNactivateCallback, code<Plot_relative, 0>, c);
    XtAddCallback(c->relative[1], XmNactivateCallback, code<Plot_relative, 1>, c);
    return top;
}

// Sets the global context before building, because the build function and the callbacks all go
// through that pointer. The result is the dialog's board.
Widget _Ux_create_Ardeno_plot_annotation()
{
    UxArdeno_plot_annotationContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_plot_annotation();
}

}  // namespace

// The one function visible outside this source; everything else has internal linkage.
Widget create_Ardeno_plot_annotation() { return _Ux_create_Ardeno_plot_annotation(); }
