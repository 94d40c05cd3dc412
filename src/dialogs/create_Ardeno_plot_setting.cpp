// Widgets of the plot-setting dialog; its handlers are in
// app/plot_setting_dialog.cpp and the logic in annotate/plot_settings.cpp.
#include "annotate/plot_settings.h"
#include "app/plot_setting_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/Separator.h>

#include <utility>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoPlotSettingContext;

// Registrations for handlers without an argument; the context type and pointer are already filled
// in.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_plot_settingContext, Handler>;

// Each code gives a separate function, so the number needs no storage of its own and the client
// data stays free for the context.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc code = Ux_forward_code<Ctx, UxArdeno_plot_settingContext, Handler, Code>;

// A dividing line inside a menu pane. It takes no callback and is not counted in the arrays of
// entries, so it does not shift any code.
Widget separator(const char *name, Widget pane)
{
    return XtVaCreateManagedWidget(name, xmSeparatorWidgetClass, pane, nullptr);
}

// Both lists must have the same length N, or the call does not compile. The size of out is not
// checked: it needs room for N widgets. Entries are stored in list order, which the callback
// helpers below rely on.
template <size_t N>
void items(Widget pane, const char *const (&names)[N], const char *const (&labels)[N], Widget *out)
{
    for (size_t i = 0; i < N; ++i)
        out[i] = menu_gadget(names[i], labels[i], pane);
}

// Each item of a menu passes its code: first + its position, or the code
// table's entry.
template <void (*Handler)(int), int First, size_t... I>
void numbered_callbacks(Widget const *w, Ctx *c, std::index_sequence<I...>)
{
    (XtAddCallback(w[I], XmNactivateCallback, code<Handler, First + static_cast<int>(I)>, c), ...);
}
template <size_t... I>
void colour_callbacks(Widget const *w, Ctx *c, std::index_sequence<I...>)
{
    (XtAddCallback(w[I], XmNactivateCallback, code<Plot_colorcurve, kPlotSetColourCodes[I]>, c), ...);
}

// Builds the mark, line and colour menus on panel p. Each pane gets its list, then a separator and
// a "Current" entry, and is finally handed to its option menu. "Current" is kept out of the arrays
// because it sends a code of its own.
void style_menus(Ctx *c, Widget p)
{
    c->menu5_p1 = pulldown("menu5_p1", p);
    // Ten open marks, sending 1 to 10 by position; the last one's name ends in b28, which has no
    // bearing on its code.
    items(c->menu5_p1,
          {"menu5_p1_b1", "menu5_p1_b2", "menu5_p1_b3", "menu5_p1_b4", "menu5_p1_b5", "menu5_p1_b6", "menu5_p1_b7",
           "menu5_p1_b8", "menu5_p1_b9", "menu5_p1_b28"},
          {"No mark       ", "Big dot", "Small dot", "Cross", "X", "Square", "Diamond", "Triangle up",
           "Triangle down", "Circle"},
          c->mark_open);
    {
        // A heading that cannot be chosen, placed between the open and the filled marks by being
        // created between them. The label copies the string, so it is freed at once.
        XmString s = XmStringCreateLocalized(const_cast<char *>("--Filled--"));
        c->menu5_p1_b19 = XtVaCreateManagedWidget("menu5_p1_b19", xmLabelWidgetClass, c->menu5_p1, XmNlabelString,
                                                  s, nullptr);
        XmStringFree(s);
    }
    // Held in a separate array so that its codes can start at 11, right after the ten open marks.
    items(c->menu5_p1, {"menu5_p1_b29", "menu5_p1_b30", "menu5_p1_b31", "menu5_p1_b32", "menu5_p1_b33"},
          {"Square", "Diamond", "Triangle up", "Triangle down", "Circle"}, c->mark_filled);
    c->menu5_p1_b21 = separator("menu5_p1_b21", c->menu5_p1);
    c->menu5_p1_b20 = menu_gadget("menu5_p1_b20", "Current", c->menu5_p1);
    c->menu5 = option_menu("menu5", p, c->menu5_p1, 4, 130);

    c->menu4_p1 = pulldown("menu4_p1", p);
    // The name ending in b5 comes seventh, after b6 and b7, and so "Dash dot" sends 7.
    items(c->menu4_p1,
          {"menu4_p1_b1", "menu4_p1_b2", "menu4_p1_b3", "menu4_p1_b4", "menu4_p1_b6", "menu4_p1_b7", "menu4_p1_b5",
           "menu4_p1_b8"},
          {"Solid         ", "No line", "Micro dash", "Small Dash", "Dash", "Long dash", "Dash dot", "Line dot"},
          c->line);
    c->menu4_p1_b18 = separator("menu4_p1_b18", c->menu4_p1);
    c->menu4_p1_b9 = menu_gadget("menu4_p1_b9", "Current", c->menu4_p1);
    c->menu4 = option_menu("menu4", p, c->menu4_p1, 4, 66);

    c->menu6_p1 = pulldown("menu6_p1", p);
    // Fourteen colours: "White" stands fourth, which moves "Black" to fifth. Positions here
    // therefore cannot serve as codes counted from 1 in the way the legend and annotation menus do
    // it.
    items(c->menu6_p1,
          {"menu6_p1_b1", "menu6_p1_b2", "menu6_p1_b3", "menu6_p1_b4", "menu6_p1_b49", "menu6_p1_b5", "menu6_p1_b28",
           "menu6_p1_b29", "menu6_p1_b30", "menu6_p1_b31", "menu6_p1_b32", "menu6_p1_b33", "menu6_p1_b34",
           "menu6_p1_b35"},
          {"Red           ", "Blue", "Magenta", "White", "Black", "Green", "Forest", "Sienna", "Yellow", "Coral",
           "Violet", "Plum", "Cyan", "Turquoise"},
          c->colour);
    c->menu6_p1_b17 = separator("menu6_p1_b17", c->menu6_p1);
    c->menu6_p1_b16 = menu_gadget("menu6_p1_b16", "Current", c->menu6_p1);
    c->menu6 = option_menu("menu6", p, c->menu6_p1, 4, 34);
}

// Creates everything first, then attaches the context, then registers the callbacks, since both
// later steps read the members filled in here. UxArdeno_plot_settingContext must already point to
// the context.
Widget _Uxbuild_Ardeno_plot_setting()
{
    Ctx *c = UxArdeno_plot_settingContext;
    c->Ardeno_plot_setting = Ard_dialog_board("Ardeno_plot_setting", 774, 0, 378, 660);
    Widget top = c->Ardeno_plot_setting;
    c->label1 = label("label1", "Plot title", top, {6, 122, 200, 18}, "red");
    c->text1 = field("text1", top, {6, 142, 270, 28});
    c->pushButton1 = button("pushButton1", "Apply", top, {282, 142, 90, 28});
    c->label3 = label("label3", "Plot mode", top, {6, 4, 200, 18}, "red");

    c->bulletinBoard1 = panel("bulletinBoard1", top, {6, 24, 366, 92});
    Widget p = c->bulletinBoard1;
    c->toggleButton4 = toggle("toggleButton4", "No X-label", p, {4, 33, 116, 25}, "green");
    c->toggleButton15 = toggle("toggleButton15", "No Y-label", p, {124, 33, 116, 25}, "green");
    c->toggleButton41 = toggle("toggleButton41", "No X grid", p, {4, 4, 116, 25}, "green");
    c->toggleButton42 = toggle("toggleButton42", "No Y grid", p, {124, 4, 116, 25}, "green");
    c->toggleButton7 = toggle("toggleButton7", "Show legend", p, {244, 62, 118, 25}, "green");
    c->toggleButton17 = toggle("toggleButton17", "No Frame", p, {244, 33, 118, 25}, "green");
    c->toggleButton16 = toggle("toggleButton16", "No Background", p, {244, 4, 118, 25}, "green");

    c->label43 = label("label43", "Curve style", top, {6, 208, 200, 18}, "red");
    c->bulletinBoard11 = panel("bulletinBoard11", top, {6, 228, 360, 390});
    XtVaSetValues(c->bulletinBoard11, XmNborderWidth, 3, nullptr);
    p = c->bulletinBoard11;
    c->toggleButton3 = toggle("toggleButton3", "Overlap", p, {4, 4, 100, 25}, "green");
    // A panel within a panel, so positions add up: "Delete" at 144 in this one lies at 100 + 144 =
    // 244 in bulletinBoard11.
    c->bulletinBoard16 = panel("bulletinBoard16", p, {100, 34, 250, 34});
    c->pushButton30 = button("pushButton30", "Delete", c->bulletinBoard16, {144, 3, 100, 27});
    c->toggleButton5 = toggle("toggleButton5", "Mask", c->bulletinBoard16, {4, 4, 100, 25}, "red");

    // The rows of this panel are 32 apart, starting at 2. The fields take 2, 98, 162, 194 and 226,
    // and style_menus puts its menus in the gaps at 34, 66 and 130. Moving a row here means moving
    // the matching menu there.
    c->bulletinBoard4 = panel("bulletinBoard4", p, {4, 74, 346, 306});
    Widget s = c->bulletinBoard4;
    c->label44 = label("label44", "Line thickness (factor)", s, {170, 102, 170, 20});
    c->label47 = label("label47", "Plotting step (points)", s, {170, 6, 170, 20});
    c->text31 = field("text31", s, {4, 98, 90, 28});
    c->text32 = field("text32", s, {4, 2, 90, 28});
    // Called with the inner panel as parent; the labels for the three menus follow below at the
    // same rows.
    style_menus(c, s);
    c->label48 = label("label48", "Line type", s, {170, 70, 170, 20});
    c->label45 = label("label45", "Mark type", s, {170, 134, 170, 20});
    c->label46 = label("label46", "Color", s, {170, 38, 170, 20});
    c->pushButton4 = button("pushButton4", "Apply", s, {4, 266, 336, 30});
    c->text44 = field("text44", s, {4, 162, 90, 28});
    c->label64 = label("label64", "Mark size (factor)", s, {170, 166, 170, 20});
    c->text61 = field("text61", s, {4, 194, 90, 28});
    c->label104 = label("label104", "Arrow (factor)", s, {170, 198, 170, 20});
    c->text62 = field("text62", s, {4, 226, 90, 28});
    c->label105 = label("label105", "Arrow length (factor)", s, {170, 230, 170, 20});

    c->arrowButton3 = arrow_button("arrowButton3", p, {4, 36, 40, 30}, XmARROW_LEFT);
    c->arrowButton4 = arrow_button("arrowButton4", p, {50, 36, 40, 30}, XmARROW_RIGHT);
    // The trailing blanks are part of the starting text, which is longer than the words and the
    // three digits need.
    c->label27 = label("label27", "Curve number: 000                   ", p, {110, 6, 240, 20});
    c->pushButton15 = button("pushButton15", "Close", top, {6, 628, 366, 26});
    c->text81 = field("text81", top, {6, 174, 80, 28});
    c->label116 = label("label116", "Text height (factor)", top, {90, 178, 180, 20});
    c->pushButton3 = button("pushButton3", "Clear title", top, {282, 174, 90, 28});

    // Treats the members from the board to pushButton3 as one run of Widgets, so their declaration
    // order in the context matters. pushButton3 is the last one created as well as the end of the
    // run; a member declared after it would get no context here.
    for (Widget *w = &c->Ardeno_plot_setting; w <= &c->pushButton3; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_plotsetdestroy>, c);
    XtAddCallback(c->pushButton1, XmNactivateCallback, forward<Plot_plotset_title_apply>, c);
    XtAddCallback(c->pushButton3, XmNactivateCallback, forward<Plot_plotset_cleartitle>, c);
    // One handler serves all seven toggles and tells them apart by number. The numbers do not
    // follow the layout: the label toggles in the second row are 0 and 1, and the grid toggles
    // above them are 2 and 3.
    XtAddCallback(c->toggleButton4, XmNvalueChangedCallback, code<Plot_plotset_toggle, 0>, c);
    XtAddCallback(c->toggleButton15, XmNvalueChangedCallback, code<Plot_plotset_toggle, 1>, c);
    XtAddCallback(c->toggleButton41, XmNvalueChangedCallback, code<Plot_plotset_toggle, 2>, c);
    XtAddCallback(c->toggleButton42, XmNvalueChangedCallback, code<Plot_plotset_toggle, 3>, c);
    XtAddCallback(c->toggleButton7, XmNvalueChangedCallback, code<Plot_plotset_toggle, 4>, c);
    XtAddCallback(c->toggleButton17, XmNvalueChangedCallback, code<Plot_plotset_toggle, 5>, c);
    XtAddCallback(c->toggleButton16, XmNvalueChangedCallback, code<Plot_plotset_toggle, 6>, c);
    XtAddCallback(c->toggleButton3, XmNvalueChangedCallback, forward<Plot_plotset_overlap>, c);
    XtAddCallback(c->pushButton30, XmNactivateCallback, forward<Plot_plotset_delete>, c);
    XtAddCallback(c->toggleButton5, XmNvalueChangedCallback, forward<Plot_plotset_mask>, c);
    // The two calls together give an unbroken range: mark_open[9], "Circle", sends 10 and
    // mark_filled[0], "Square", sends 11.
    numbered_callbacks<Plot_symbcurve, 1>(c->mark_open, c, std::make_index_sequence<10>{});
    numbered_callbacks<Plot_symbcurve, 11>(c->mark_filled, c, std::make_index_sequence<5>{});
    // "Current" sends 99, well clear of the 1 to 15 used by the marks and the 1 to 8 used by the
    // lines, so new entries can be added to either list without meeting it.
    XtAddCallback(c->menu5_p1_b20, XmNactivateCallback, code<Plot_symbcurve, 99>, c);
    numbered_callbacks<Plot_typecurve, 1>(c->line, c, std::make_index_sequence<8>{});
    XtAddCallback(c->menu4_p1_b9, XmNactivateCallback, code<Plot_typecurve, 99>, c);
    // The 14 must equal the number of colours created in style_menus, and the code table must have
    // at least as many entries.
    colour_callbacks(c->colour, c, std::make_index_sequence<14>{});
    XtAddCallback(c->menu6_p1_b16, XmNactivateCallback, code<Plot_colorcurve, 99>, c);
    // This is the "Apply" of the curve panel. The button with the same text beside the title is
    // pushButton1 and has a handler of its own.
    XtAddCallback(c->pushButton4, XmNactivateCallback, forward<Plot_redrawover>, c);
    // The direction is passed as a number: 0 for the left arrow, 1 for the right.
    XtAddCallback(c->arrowButton3, XmNactivateCallback, code<Plot_plotset_browse, 0>, c);
    XtAddCallback(c->arrowButton4, XmNactivateCallback, code<Plot_plotset_browse, 1>, c);
    XtAddCallback(c->pushButton15, XmNactivateCallback, forward<Plot_plotsetexit>, c);
    return top;
}

// Allocation comes first: the build function takes no argument and finds its context through the
// global pointer set here.
Widget _Ux_create_Ardeno_plot_setting()
{
    UxArdeno_plot_settingContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_plot_setting();
}

}  // namespace

// Entry point for the rest of the program; it returns the dialog's board, with its children and
// callbacks in place.
Widget create_Ardeno_plot_setting() { return _Ux_create_Ardeno_plot_setting(); }
