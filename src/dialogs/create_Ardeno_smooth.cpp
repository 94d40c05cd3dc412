// Widgets of the smooth and fit dialog; its handlers are in
// app/smooth_dialog.cpp.
#include "app/smooth_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

namespace {

using namespace dialog_parts;

template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_smoothContext, w, Handler);
}

// Carries the number of a fit method into Plot_smoothfittype, so the five menu entries share one
// handler. The number is part of the function's type, which leaves the client data free for the
// context.
template <int Method>
void method(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_smoothContext, w, [] { Plot_smoothfittype(Method); });
}

// Fills named members of the context instead of an array. The variable p stands for the panel
// being filled and is reassigned at each new panel, so a widget added in the wrong stretch of code
// would land in another panel.
Widget _Uxbuild_Ardeno_smooth()
{
    ArdenoSmoothContext *c = UxArdeno_smoothContext;
    c->Ardeno_smooth = Ard_dialog_board("Ardeno_smooth", 230, 69, 314, 600);
    Widget top = c->Ardeno_smooth;

    // The three method panels overlap: this one, bulletinBoard9 and bulletinBoard27 each start at
    // y 50. This is the tallest and ends at 50 + 275 = 325, just above the separator at 330. All
    // are created here, and choosing which one is seen is not part of building them.
    c->bulletinBoard8 = panel("bulletinBoard8", top, {6, 50, 292, 275});
    Widget p = c->bulletinBoard8;
    c->label14 = label("label14", "Polynomial regression", p, {6, 2, 280, 15}, "red", XmALIGNMENT_CENTER);
    // The last argument is the field's starting text, here order 4 and, in the next field, 100
    // output points. The "X step" field gets none, and the "or" label marks it as the alternative
    // to the number of points.
    c->text10 = field("text10", p, {8, 28, 90, 25}, "4");
    c->text11 = field("text11", p, {9, 56, 90, 25}, "100");
    c->pushButton6 = button("pushButton6", "Apply", p, {87, 244, 100, 25});
    c->label16 = label("label16", "Polynomial order", p, {108, 35, 180, 19});
    c->label17 = label("label17", "Number of output points", p, {108, 60, 180, 20});
    // Makes two widgets: the text is returned and its scrolled window is stored through the last
    // argument. Both need a member in the context.
    c->scrolledText1 = scrolled_text("scrolledWindow3", "scrolledText1", p, 9, 118, 260, 106, &c->scrolledWindow3);
    c->text124 = field("text124", p, {9, 87, 90, 25});
    c->label187 = label("label187", "X step", p, {110, 94, 83, 15});
    c->label188 = label("label188", "or", p, {130, 80, 83, 15}, "black", XmALIGNMENT_CENTER);

    c->bulletinBoard9 = panel("bulletinBoard9", top, {10, 50, 290, 92});
    p = c->bulletinBoard9;
    c->label15 = label("label15", "Smooth", p, {12, 4, 269, 17}, "red", XmALIGNMENT_CENTER);
    c->text12 = field("text12", p, {9, 30, 90, 25}, "10.0");
    c->label18 = label("label18", "Window size (points)", p, {108, 33, 180, 20});
    c->pushButton7 = button("pushButton7", "Apply", p, {93, 61, 100, 25});

    c->pushButton22 = button("pushButton22", "Clear fits", top, {10, 523, 130, 25});
    // These two buttons are stacked without a gap: "Replace curves" runs from 516 to 541, where
    // "Add to graph" begins.
    c->pushButton23 = button("pushButton23", "Add to graph", top, {157, 541, 130, 25});
    c->pushButton24 = button("pushButton24", "Replace curves", top, {157, 516, 130, 25});
    c->toggleButton14 = toggle("toggleButton14", "Fit curves as X = f(Y)", top, {8, 348, 290, 25}, "green");
    c->pushButton46 = button("pushButton46", "Close", top, {10, 567, 292, 25});

    c->bulletinBoard27 = panel("bulletinBoard27", top, {10, 50, 290, 120});
    p = c->bulletinBoard27;
    c->label86 = label("label86", "Spline", p, {10, 2, 269, 16}, "red", XmALIGNMENT_CENTER);
    c->pushButton69 = button("pushButton69", "Apply", p, {86, 90, 100, 25});
    c->text41 = field("text41", p, {10, 26, 90, 25}, "100");
    c->label92 = label("label92", "Number of output points", p, {107, 31, 180, 20});
    c->label217 = label("label217", "X step", p, {110, 67, 83, 15});
    c->text144 = field("text144", p, {10, 58, 90, 25});
    c->label218 = label("label218", "or", p, {148, 52, 83, 15}, "black", XmALIGNMENT_CENTER);

    c->bulletinBoard2 = panel("bulletinBoard2", top, {10, 429, 289, 78});
    p = c->bulletinBoard2;
    c->label121 = label("label121", "Optional fit interval", p, {7, 2, 269, 17}, "red", XmALIGNMENT_CENTER);
    c->text39 = field("text39", p, {11, 47, 114, 25});
    c->text40 = field("text40", p, {160, 47, 114, 25});
    c->label87 = label("label87", "X Start   ", p, {16, 25, 60, 20});
    c->label91 = label("label91", "X End   ", p, {159, 26, 61, 20});
    c->toggleButton45 = toggle("toggleButton45", "One fit for all visible curves", top, {8, 379, 290, 25}, "green");

    // The pane has to be filled before option_menu() ties it to the visible menu. The entries
    // appear in the order they are created, which is not the order of their method numbers.
    c->menu1_p4 = pulldown("menu1_p4", top);
    c->menu1_p1_b10 = menu_item("menu1_p1_b10", "Polynomial regression       ", c->menu1_p4);
    c->menu1_p1_b11 = menu_item("menu1_p1_b11", "Smooth", c->menu1_p4);
    c->menu1_p4_b5 = menu_item("menu1_p4_b5", "Smooth (Bezier)", c->menu1_p4);
    c->menu1_p1_b12 = menu_item("menu1_p1_b12", "Spline", c->menu1_p4);
    c->menu1_p4_b4 = menu_item("menu1_p4_b4", "More advanced fit method", c->menu1_p4);
    c->menu26 = option_menu("menu26", top, c->menu1_p4, 16, 5);
    c->separator4 = XtVaCreateManagedWidget("separator4", xmSeparatorWidgetClass, top, nullptr);
    place(c->separator4, {8, 330, 293, 14});

    // Walks the context from member to member by pointer, so it relies on the declaration in the
    // header: the widgets must lie next to each other, with Ardeno_smooth first and separator4
    // last. A widget declared after separator4 would be skipped, and a member of another type in
    // between would be taken for a widget.
    for (Widget *w = &c->Ardeno_smooth; w <= &c->separator4; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_smooth_Destroy>, c);
    XtAddCallback(c->pushButton6, XmNactivateCallback, forward<Plot_applyreg>, c);
    XtAddCallback(c->pushButton7, XmNactivateCallback, forward<Plot_applysmo>, c);
    XtAddCallback(c->pushButton22, XmNactivateCallback, forward<Plot_smooth_clearfits>, c);
    XtAddCallback(c->pushButton23, XmNactivateCallback, forward<Plot_smooth_addtograph>, c);
    XtAddCallback(c->pushButton24, XmNactivateCallback, forward<Plot_smooth_replacegraph>, c);
    // Toggles report through XmNvalueChangedCallback, which fires both when they are switched on
    // and when they are switched off. The handler gets no arguments, so it has to find out the new
    // state itself.
    XtAddCallback(c->toggleButton14, XmNvalueChangedCallback, forward<Plot_XFY>, c);
    XtAddCallback(c->pushButton46, XmNactivateCallback, forward<Plot_smoothexit>, c);
    XtAddCallback(c->pushButton69, XmNactivateCallback, forward<Plot_applyspline>, c);
    XtAddCallback(c->toggleButton45, XmNvalueChangedCallback, forward<Plot_mergeall>, c);
    // Numbers belong to methods, not to menu positions: "Smooth (Bezier)" is the third entry but
    // sends 4, while "Spline", the fourth, sends 2. Keep these pairs when entries are moved or
    // added.
    XtAddCallback(c->menu1_p1_b10, XmNactivateCallback, method<0>, c);
    XtAddCallback(c->menu1_p1_b11, XmNactivateCallback, method<1>, c);
    XtAddCallback(c->menu1_p1_b12, XmNactivateCallback, method<2>, c);
    XtAddCallback(c->menu1_p4_b4, XmNactivateCallback, method<3>, c);
    XtAddCallback(c->menu1_p4_b5, XmNactivateCallback, method<4>, c);
    return top;
}

Widget _Ux_create_Ardeno_smooth()
{
    // The builder dereferences this global at once, so the context must be in place before it is
    // called.
    UxArdeno_smoothContext = Ard_new_context<ArdenoSmoothContext>();
    return _Uxbuild_Ardeno_smooth();
}

}  // namespace

Widget create_Ardeno_smooth() { return _Ux_create_Ardeno_smooth(); }
