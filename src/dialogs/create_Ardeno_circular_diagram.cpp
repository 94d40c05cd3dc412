// Widgets of the circular-diagram dialog; its handlers are in
// app/circular_dialog.cpp and the polar logic in axes/circular_settings.cpp.
#include "app/circular_dialog.h"
#include "axes/circular_settings.h"
#include "dialogs/dialog_parts.h"


#include <string>
#include <utility>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoCircularDiagramContext;

// Turns a handler without arguments into an Xt callback at compile time. The context is assigned
// at run time, so the template argument has to bind to the variable itself, and the callback works
// with whichever context it holds.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_circular_diagramContext, Handler>;

// Same as forward, but with a fixed int built into the callback: code<Plot_gridcir, 1> is a
// callback of its own that stands for the value 1. Code therefore has to be a compile-time
// constant.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc code = Ux_forward_code<Ctx, UxArdeno_circular_diagramContext, Handler, Code>;

// The order must follow kCircularColourCodes, because colour_callbacks pairs label and code by
// index alone. The trailing blanks are part of the first label and make it longer than any other.
constexpr const char *kColourLabels[14] = {"Red           ", "Blue",  "Magenta", "White",  "Black",
                                           "Green",          "Forest", "Sienna", "Yellow", "Coral",
                                           "Violet",         "Plum",  "Cyan",    "Turquoise"};

// The fourteen colour items of a pane, named <prefix><first> onwards.
void colour_items(Widget pane, int first, Widget *items)
{
    // The caller's array needs room for fourteen widgets. With first = 50 the names run from
    // menu6_p1_b50 to menu6_p1_b63.
    for (int i = 0; i < 14; ++i) {
        const std::string name = "menu6_p1_b" + std::to_string(first + i);
        items[i] = menu_gadget(name.c_str(), kColourLabels[i], pane);
    }
}

// The codes are template arguments, so a run-time loop can't supply them; the index pack is
// expanded into one XtAddCallback per item instead. For I = 3 the White item gets code<Handler,
// kCircularColourCodes[3]>.
template <void (*Handler)(int), size_t... I>
void colour_callbacks(Widget const *items, Ctx *c, std::index_sequence<I...>)
{
    (XtAddCallback(items[I], XmNactivateCallback, code<Handler, kCircularColourCodes[I]>, c), ...);
}

// A list editor with its scrolled window, both scroll bars always shown.
Widget list_editor(const char *window_name, const char *text_name, Widget parent, Geometry g, Widget *window)
{
    // Returns the text widget and hands the scrolled window back through the last argument, which
    // must not be null because the next statement dereferences it.
    Widget t = scrolled_text(window_name, text_name, parent, g.x, g.y, g.width, g.height, window);
    XtVaSetValues(*window, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
    return t;
}

// Creates the widgets first and connects the callbacks last. It takes its context from the global
// pointer, so _Ux_create_Ardeno_circular_diagram must have set that before the call.
Widget _Uxbuild_Ardeno_circular_diagram()
{
    Ctx *c = UxArdeno_circular_diagramContext;
    c->Ardeno_circular_diagram = Ard_dialog_board("Ardeno_circular_diagram", 211, 138, 602, 516);
    Widget top = c->Ardeno_circular_diagram;
    c->pushButton133 = button("pushButton133", "Close", top, {10, 484, 580, 26});
    c->pushButton132 = button("pushButton132", "Draw diagram", top, {390, 452, 200, 28});

    // Centre panel.
    c->bulletinBoard54 = panel("bulletinBoard54", top, {10, 6, 580, 86});
    // Short name for the panel being filled. It is pointed at the next panel further down, so
    // moving a line across such an assignment changes the parent of its widget.
    Widget p = c->bulletinBoard54;
    c->text178 = field("text178", p, {4, 46, 96, 28});
    c->label272 = label("label272", "Center Coordinates", p, {4, 4, 200, 18}, "red");
    c->label276 = label("label276", "X", p, {102, 50, 20, 20});
    c->text179 = field("text179", p, {124, 46, 96, 28});
    c->label277 = label("label277", "Y", p, {222, 50, 20, 20});
    c->text182 = field("text182", p, {250, 46, 120, 28});
    c->label278 = label("label278", "Max. circle radius", p, {250, 26, 140, 18});
    c->pushButton135 = button("pushButton135", "Default", p, {378, 46, 74, 28});
    // The pane has to exist before its two gadgets, which are its children, and before the option
    // menu that shows it.
    c->menu10_p14 = pulldown("menu10_p14", p);
    c->menu10_p1_b37 = menu_gadget("menu10_p1_b37", "Std grid", c->menu10_p14);
    c->menu10_p1_b38 = menu_gadget("menu10_p1_b38", "Light grid", c->menu10_p14);
    c->menu45 = option_menu("menu45", p, c->menu10_p14, 462, 6);
    c->toggleButton34 = toggle("toggleButton34", "Axis formula", p, {460, 48, 114, 25}, "green");

    // Radial panel.
    c->bulletinBoard67 = panel("bulletinBoard67", top, {10, 96, 580, 208});
    p = c->bulletinBoard67;
    c->text183 = field("text183", p, {4, 28, 80, 28});
    c->label279 = label("label279", "Radial   axis", p, {4, 4, 160, 18}, "red");
    c->label280 = label("label280", "Delta Theta", p, {88, 32, 90, 20});
    c->text185 = field("text185", p, {4, 92, 80, 28});
    c->label282 = label("label282", "Delta radius", p, {88, 96, 90, 20});
    c->label281 = label("label281", "Or", p, {88, 64, 40, 20});
    // The text widget is the result, while the enclosing scrolled window is stored through the
    // pointer. Both are members of the context and both are needed by the loop that registers it.
    c->scrolledText15 = list_editor("scrolledWindow22", "scrolledText15", p, {180, 24, 84, 150},
                                    &c->scrolledWindow22);
    c->scrolledText16 = list_editor("scrolledWindow23", "scrolledText16", p, {288, 24, 84, 150},
                                    &c->scrolledWindow23);
    c->label283 = label("label283", "Theta list", p, {180, 4, 100, 18});
    c->label286 = label("label286", "Radius list", p, {288, 4, 100, 18});

    c->bulletinBoard70 = panel("bulletinBoard70", p, {400, 4, 174, 198});
    border(c->bulletinBoard70, "red");
    // The red-bordered box lies inside the radial panel, so coordinates given with q count from
    // the box and not from the panel.
    Widget q = c->bulletinBoard70;
    c->label292 = label("label292", "Lab step", q, {68, 78, 100, 20});
    c->label293 = label("label293", "Lab height factor", q, {66, 112, 106, 20});
    c->toggleButton36 = toggle("toggleButton36", "No labels", q, {4, 4, 120, 25}, "green");
    c->menu6_p7 = pulldown("menu6_p7", q);
    // Uses the numbers 50 to 63; the azimuthal pane goes on from 64, which keeps the item names of
    // the two panes distinct.
    colour_items(c->menu6_p7, 50, c->colour_r);
    c->menu46 = option_menu("menu46", q, c->menu6_p7, 4, 36);
    c->text184 = field("text184", q, {4, 74, 60, 28});
    c->text188 = field("text188", q, {4, 108, 60, 28});
    c->label294 = label("label294", "Label position", q, {4, 142, 160, 18});
    c->text192 = field("text192", q, {4, 162, 80, 28});
    // Belongs to the panel p, although the lines before it fill the box q.
    c->toggleButton39 = toggle("toggleButton39", "Upper view", p, {4, 174, 120, 25}, "green");

    // Azimuthal panel.
    c->bulletinBoard68 = panel("bulletinBoard68", top, {10, 308, 580, 138});
    p = c->bulletinBoard68;
    c->text187 = field("text187", p, {4, 28, 80, 28});
    c->label288 = label("label288", "Azimuthal axis", p, {4, 4, 160, 18}, "red");
    c->label289 = label("label289", "Delta Phi", p, {88, 32, 90, 20});
    c->label287 = label("label287", "Phi list", p, {180, 4, 100, 18});
    c->scrolledText17 = list_editor("scrolledWindow24", "scrolledText17", p, {180, 24, 190, 95},
                                    &c->scrolledWindow24);

    c->bulletinBoard69 = panel("bulletinBoard69", p, {400, 4, 174, 128});
    border(c->bulletinBoard69, "red");
    q = c->bulletinBoard69;
    c->toggleButton37 = toggle("toggleButton37", "No labels", q, {4, 4, 120, 25}, "green");
    c->menu6_p8 = pulldown("menu6_p8", q);
    colour_items(c->menu6_p8, 64, c->colour_az);
    c->menu47 = option_menu("menu47", q, c->menu6_p8, 4, 34);
    c->text186 = field("text186", q, {4, 64, 56, 28});
    c->label290 = label("label290", "Lab step", q, {64, 68, 106, 20});
    c->text190 = field("text190", q, {4, 96, 56, 28});
    c->label291 = label("label291", "Lab height factor", q, {64, 100, 106, 20});
    c->toggleButton40 = toggle("toggleButton40", "Clock wise", p, {4, 100, 150, 25}, "green");
    c->toggleButton43 = toggle("toggleButton43", "Left side right", p, {4, 68, 150, 25}, "green");
    // Shares the row at y = 452 with "Draw diagram": it covers x 10 to 210, the other 390 to 590.
    // Its member also ends the range of the loop below.
    c->pushButton134 = button("pushButton134", "Clear diagram", top, {10, 452, 200, 28});

    // Walks the widget members in declaration order, from the board to pushButton134. The context
    // must keep them contiguous, with the board first and this button last, and a widget declared
    // outside that range is not registered. It runs once all widgets exist, so that no unset
    // member is passed on.
    for (Widget *w = &c->Ardeno_circular_diagram; w <= &c->pushButton134; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_destroycirdia>, c);
    XtAddCallback(c->pushButton133, XmNactivateCallback, forward<Plot_cirdiaexit>, c);
    XtAddCallback(c->pushButton132, XmNactivateCallback, forward<Plot_cirdia_draw>, c);
    XtAddCallback(c->pushButton135, XmNactivateCallback, forward<Plot_cirdia_default>, c);
    XtAddCallback(c->pushButton134, XmNactivateCallback, forward<Plot_cirdia_clear>, c);
    // The code tells the shared handler which entry was picked: 0 for "Std grid", 1 for "Light
    // grid".
    XtAddCallback(c->menu10_p1_b37, XmNactivateCallback, code<Plot_gridcir, 0>, c);
    XtAddCallback(c->menu10_p1_b38, XmNactivateCallback, code<Plot_gridcir, 1>, c);
    // Toggles report through XmNvalueChangedCallback, unlike the push buttons above. The codes 0
    // to 5 identify the toggle within the shared handler and don't follow the order of creation:
    // "Axis formula", radial "No labels", azimuthal "No labels", "Upper view", "Clock wise", "Left
    // side right".
    XtAddCallback(c->toggleButton34, XmNvalueChangedCallback, code<Plot_circular_toggle, 0>, c);
    XtAddCallback(c->toggleButton36, XmNvalueChangedCallback, code<Plot_circular_toggle, 1>, c);
    XtAddCallback(c->toggleButton37, XmNvalueChangedCallback, code<Plot_circular_toggle, 2>, c);
    XtAddCallback(c->toggleButton39, XmNvalueChangedCallback, code<Plot_circular_toggle, 3>, c);
    XtAddCallback(c->toggleButton40, XmNvalueChangedCallback, code<Plot_circular_toggle, 4>, c);
    XtAddCallback(c->toggleButton43, XmNvalueChangedCallback, code<Plot_circular_toggle, 5>, c);
    // Both panes use the same colour codes and differ only in the handler, which keeps the radial
    // and azimuthal choices apart. The length 14 must match the loop in colour_items.
    colour_callbacks<Plot_colorcirzen>(c->colour_r, c, std::make_index_sequence<14>{});
    colour_callbacks<Plot_colorcirazi>(c->colour_az, c, std::make_index_sequence<14>{});
    return top;
}

Widget _Ux_create_Ardeno_circular_diagram()
{
    // Must come before the build, which reads this pointer. Another call replaces it with a new
    // context.
    UxArdeno_circular_diagramContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_circular_diagram();
}

}  // namespace

Widget create_Ardeno_circular_diagram() { return _Ux_create_Ardeno_circular_diagram(); }
