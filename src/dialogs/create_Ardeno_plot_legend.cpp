// Widgets of the legend dialog; its handlers are in app/legend_dialog.cpp.
#include "app/legend_dialog.h"
#include "dialogs/dialog_parts.h"

#include <utility>

namespace {

using namespace dialog_parts;

// Binds the legend's context type and pointer, leaving only the handler to be named at each
// registration.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<ArdenoPlotLegendContext, UxArdeno_plot_legendContext, Handler>;

// Carries the number in the template arguments, so a handler that takes an int can be used without
// putting the number in the client data, which holds the context.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc code = Ux_forward_code<ArdenoPlotLegendContext, UxArdeno_plot_legendContext, Handler, Code>;

// Expands to one registration for each index, with the code one higher than the index: colour[0],
// "Red", sends 1 and colour[12], "Turquoise", sends 13.
template <int... Codes>
void colour_callbacks(ArdenoPlotLegendContext *c, std::integer_sequence<int, Codes...>)
{
    (XtAddCallback(c->colour[Codes], XmNactivateCallback, code<Plot_legend_colour, Codes + 1>, c), ...);
}

// Reads the context from the global pointer, which must be set first. Widgets are created, then
// tied to the context, and only then given callbacks.
Widget _Uxbuild_Ardeno_plot_legend()
{
    ArdenoPlotLegendContext *c = UxArdeno_plot_legendContext;
    c->Ardeno_plot_legend = Ard_dialog_board("Ardeno_plot_legend", 552, 0, 317, 340);
    Widget top = c->Ardeno_plot_legend;
    c->pushButton89 = button("pushButton89", "Close", top, {6, 308, 304, 26});
    c->bulletinBoard28 = panel("bulletinBoard28", top, {6, 78, 304, 114});
    XtVaSetValues(c->bulletinBoard28, XmNborderWidth, 2, nullptr);
    Widget p = c->bulletinBoard28;
    c->menu6_p4 = pulldown("menu6_p4", p);
    // Entry i of both lists describes colour[i]. The count 13 appears in both arrays, the loop and
    // the sequence passed to colour_callbacks, so adding a colour means changing all of them.
    const char *names[13] = {"menu6_p1_b18", "menu6_p1_b19", "menu6_p1_b20", "menu6_p1_b21", "menu6_p1_b22",
                             "menu6_p4_b6",  "menu6_p4_b7",  "menu6_p4_b8",  "menu6_p4_b9",  "menu6_p4_b10",
                             "menu6_p4_b11", "menu6_p4_b12", "menu6_p4_b13"};
    const char *texts[13] = {"Red           ", "Blue",   "Magenta", "Black", "Green", "Forest",   "Sienna",
                             "Yellow",         "Coral",  "Violet",  "Plum",  "Cyan",  "Turquoise"};
    for (int i = 0; i < 13; ++i) {
        c->colour[i] = menu_gadget(names[i], texts[i], c->menu6_p4);
    }
    c->menu16 = option_menu("menu16", p, c->menu6_p4, 4, 22);
    c->label111 = label("label111", "Rotation (degrees)", p, {100, 60, 196, 18});
    c->label142 = label("label142", "Label height (factor)", p, {100, 88, 196, 18});
    c->text90 = field("text90", p, {4, 84, 90, 26});
    c->text91 = field("text91", p, {4, 56, 90, 26});
    c->toggleButton49 = toggle("toggleButton49", "Bold", p, {200, 26, 96, 25}, "red");
    c->label143 = label("label143", "Label style", p, {4, 2, 290, 18}, "red", XmALIGNMENT_CENTER);
    c->pushButton90 = button("pushButton90", "Move Legend", top, {6, 278, 304, 26});
    c->text92 = field("text92", top, {6, 24, 304, 28});
    c->label144 = label("label144", "Legend label", top, {6, 4, 304, 18}, "red");
    c->label140 = label("label140", "Annotation type.....................", top, {6, 56, 304, 18});
    c->bulletinBoard42 = panel("bulletinBoard42", top, {6, 198, 304, 72});
    // From here p is the lower panel, so the positions below count from its corner; the two arrows
    // share its top row with the "Show next label" text.
    p = c->bulletinBoard42;
    c->pushButton88 = button("pushButton88", "Add/Replace", p, {160, 38, 136, 26});
    c->toggleButton59 = toggle("toggleButton59", "Masked", p, {4, 38, 120, 25}, "red");
    c->arrowButton11 = arrow_button("arrowButton11", p, {170, 4, 40, 28}, XmARROW_LEFT);
    c->arrowButton12 = arrow_button("arrowButton12", p, {220, 4, 40, 28}, XmARROW_RIGHT);
    c->label225 = label("label225", "Show next label", p, {4, 8, 150, 20});

    // Steps through the context's members from the board to label225, which must be declared
    // consecutively and all be Widgets. A widget created later than label225 needs the end of the
    // loop moved if its member follows it.
    for (Widget *w = &c->Ardeno_plot_legend; w <= &c->label225; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_destroylegend>, c);
    XtAddCallback(c->pushButton89, XmNactivateCallback, forward<Plot_legend_close>, c);
    // The sequence supplies indexes 0 to 12, one for each entry made in the loop above.
    colour_callbacks(c, std::make_integer_sequence<int, 13>{});
    XtAddCallback(c->toggleButton49, XmNvalueChangedCallback, forward<Plot_legendbold>, c);
    XtAddCallback(c->pushButton90, XmNactivateCallback, forward<Plot_legend_move>, c);
    XtAddCallback(c->pushButton88, XmNactivateCallback, forward<Plot_legend_add>, c);
    XtAddCallback(c->toggleButton59, XmNvalueChangedCallback, forward<Plot_legend_mask>, c);
    // Left sends 0 and right sends 1 to the same browse handler.
    XtAddCallback(c->arrowButton11, XmNactivateCallback, code<Plot_legend_browse, 0>, c);
    XtAddCallback(c->arrowButton12, XmNactivateCallback, code<Plot_legend_browse, 1>, c);
    return top;
}

// The new context goes into the global pointer first, since the build starts by reading it.
Widget _Ux_create_Ardeno_plot_legend()
{
    UxArdeno_plot_legendContext = Ard_new_context<ArdenoPlotLegendContext>();
    return _Uxbuild_Ardeno_plot_legend();
}

}  // namespace

Widget create_Ardeno_plot_legend() { return _Ux_create_Ardeno_plot_legend(); }
