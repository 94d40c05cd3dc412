// Widgets of the colour-scale bar's label editor; its handlers are in
// app/colour_scale_editors.cpp.
#include "app/colour_scale_editors.h"
#include "dialogs/scale_editor_parts.h"
#include "surface/color_scale_editor.h"

#include <utility>

namespace {

using namespace scale_editor_parts;
using Ctx = ArdenoColorScaleLabelContext;

// Gives each handler its own callback, bound to this dialog's context variable; the colour-scale
// editor has a separate one for its own.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_color_scale_labelContext, Handler>;

// Changing the board's size here also changes what the part builders receive, since they are given
// the same W and H.
constexpr int W = 264, H = 496;

Widget _Uxbuild_Ardeno_color_scale_label()
{
    Ctx *c = UxArdeno_color_scale_labelContext;
    // Slots 3 to 9 are ordered differently from the colour-scale editor: the height and format
    // fields come first here, the caption and list last. From w[10] on, both dialogs use the same
    // slots.
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_color_scale_label", 556, 222, W, H);
    Widget top = w[0];
    w[1] = apply_button("pushButton140", top, W, H);
    w[2] = close_button("pushButton141", top, W, H);
    w[3] = height_field("text206", top, W);
    w[4] = format_field("text207", top, W);
    w[5] = height_label("label313", top);
    w[6] = format_label("label314", top);
    w[7] = list_caption("label306", top, W);
    // The result is the text widget; its scrolled window lands in w[8].
    w[9] = list("scrolledWindow25", "scrolledText18", top, &w[8]);
    w[10] = pulldown("menu6_p9", top);
    // The fourteen names occupy w[11] to w[24] in list order, and that order decides which colour
    // callback an item gets.
    colour_items(w[10],
                 {"menu6_p1_b78", "menu6_p1_b79", "menu6_p1_b80", "menu6_p1_b81", "menu6_p1_b82",
                  "menu6_p1_b83", "menu6_p1_b84", "menu6_p1_b85", "menu6_p1_b86", "menu6_p1_b87",
                  "menu6_p1_b88", "menu6_p1_b89", "menu6_p1_b90", "menu6_p6_b1"},
                 &w[11]);
    w[25] = colour_menu("menu48", top, w[10]);
    w[26] = colour_label("label310", top);
    w[27] = side_toggle("toggleButton46", top, W);
    w[28] = side_label("label311", top);
    w[29] = redraw_button("pushButton146", top, W, H);
    w[30] = no_ticks_toggle("toggleButton51", top, W);

    // Registers the context for every slot, the colour items included, before any callback is
    // connected.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_compcollabdestroy>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Ard_collab_apply>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Plot_quitcollab>, c);
    XtAddCallback(w[29], XmNactivateCallback, forward<Ard_collab_redraw>, c);
    // &w[11] must be the slot where colour_items began, otherwise the colours shift against their
    // codes.
    colour_callbacks<Ctx, UxArdeno_color_scale_labelContext, Plot_colorcontourlab>(&w[11], c,
                                                                                   std::make_index_sequence<14>{});
    return top;
}

Widget _Ux_create_Ardeno_color_scale_label()
{
    // Has to precede the build, which would otherwise work on the previous pointer.
    UxArdeno_color_scale_labelContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_color_scale_label();
}

}  // namespace

Widget create_Ardeno_color_scale_label() { return _Ux_create_Ardeno_color_scale_label(); }
