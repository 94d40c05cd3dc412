// Widgets of the boxed colour-scale editor; its handlers are in
// app/colour_scale_editors.cpp.
#include "app/colour_scale_editors.h"
#include "dialogs/scale_editor_parts.h"
#include "surface/color_scale_editor.h"

#include <utility>

namespace {

using namespace scale_editor_parts;
using Ctx = ArdenoColorScaleEditContext;

// The context is named as a variable, not as a value, so these callbacks follow the global pointer
// when it is assigned later.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_color_scale_editContext, Handler>;

// Size of the board, also handed to the part builders, so that the board and its parts work from
// the same numbers.
constexpr int W = 258, H = 502;

Widget _Uxbuild_Ardeno_color_scale_edit()
{
    Ctx *c = UxArdeno_color_scale_editContext;
    // The slot numbers are the only link between a widget and its callback below; renumbering one
    // means changing both places.
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_color_scale_edit", 227, 193, W, H);
    Widget top = w[0];
    w[1] = apply_button("pushButton143", top, W, H);
    w[2] = close_button("pushButton144", top, W, H);
    w[3] = caption("label317", top, W);
    // One call fills two slots: the text widget goes to w[5] and its scrolled window to w[4].
    w[5] = list("scrolledWindow26", "scrolledText19", top, &w[4]);
    w[6] = height_field("text204", top, W);
    w[7] = format_field("text205", top, W);
    w[8] = height_label("label315", top);
    w[9] = format_label("label316", top);
    w[10] = pulldown("menu6_p10", top);
    // Fills w[11] to w[24] with fourteen items, which is why the option menu continues at w[25].
    // The names are listed because the last one breaks the numbering.
    colour_items(w[10],
                 {"menu6_p1_b91", "menu6_p1_b92", "menu6_p1_b93", "menu6_p1_b94", "menu6_p1_b95",
                  "menu6_p1_b96", "menu6_p1_b97", "menu6_p1_b98", "menu6_p1_b99", "menu6_p1_b100",
                  "menu6_p1_b101", "menu6_p1_b102", "menu6_p1_b103", "menu6_p6_b2"},
                 &w[11]);
    w[25] = colour_menu("menu51", top, w[10]);
    w[26] = colour_label("label318", top);
    w[27] = side_toggle("toggleButton50", top, W);
    w[28] = side_label("label319", top);
    w[29] = redraw_button("pushButton145", top, W, H);
    w[30] = no_ticks_toggle("toggleButton54", top, W);

    // Covers the whole array, so it has to follow the last assignment to a slot.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_compcolleddestroy>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Ard_colled_apply>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Plot_quitcolled>, c);
    XtAddCallback(w[29], XmNactivateCallback, forward<Ard_colled_redraw>, c);
    // Starts at the first colour item, w[11]; the sequence length must equal the number of names
    // given to colour_items.
    colour_callbacks<Ctx, UxArdeno_color_scale_editContext, Plot_colorcontourlab2>(&w[11], c,
                                                                                   std::make_index_sequence<14>{});
    return top;
}

Widget _Ux_create_Ardeno_color_scale_edit()
{
    // The build function takes the context from this pointer, so the assignment comes first.
    UxArdeno_color_scale_editContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_color_scale_edit();
}

}  // namespace

Widget create_Ardeno_color_scale_edit() { return _Ux_create_Ardeno_color_scale_edit(); }
