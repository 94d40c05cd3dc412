// The widgets the two colour-scale editors share, at their place in a
// dialog of width W and height H: both show, from top to bottom, the list
// caption and list, the colour menu, the side toggle, the no-tick toggle,
// the format and height fields and three full-width buttons.
#pragma once

#include "app/colour_scale_editors.h"
#include "dialogs/dialog_parts.h"

#include <utility>

namespace scale_editor_parts {

using namespace dialog_parts;

inline Widget caption(const char *name, Widget top, int W)
{
    return label(name, "Box list\n(Z value, label value or \"string\")", top, {5, 4, W - 10, 36});
}
inline Widget list_caption(const char *name, Widget top, int W)
{
    return label(name, "Label list\n(Z value, label value or \"string\")", top, {5, 4, W - 10, 36});
}
// The scrolled list (its window stored in *window).
inline Widget list(const char *window_name, const char *text_name, Widget top, Widget *window)
{
    return scrolled_text(window_name, text_name, top, 8, 44, 223, 179, window);
}
inline Widget height_field(const char *name, Widget top, int W) { return field(name, top, {150, 376, W - 158, 28}); }
inline Widget format_field(const char *name, Widget top, int W) { return field(name, top, {150, 343, W - 158, 28}); }
inline Widget height_label(const char *name, Widget top)
{
    return label(name, "Label height (factor)", top, {8, 376, 140, 28});
}
inline Widget format_label(const char *name, Widget top) { return label(name, "Label C format", top, {8, 343, 140, 28}); }
// The colour pane's 14 items, named names[0..13], in menu order.
inline void colour_items(Widget pane, const char *const (&names)[14], Widget *out)
{
    for (int i = 0; i < 14; ++i)
        out[i] = menu_gadget(names[i], kScaleColourItems[i], pane);
}
inline Widget colour_menu(const char *name, Widget top, Widget pane) { return option_menu(name, top, pane, 110, 242); }
inline Widget colour_label(const char *name, Widget top) { return label(name, "Label color", top, {8, 244, 100, 28}); }
inline Widget side_toggle(const char *name, Widget top, int W)
{
    return toggle(name, "Up/Left side", top, {110, 278, W - 118, 25}, "black");
}
inline Widget side_label(const char *name, Widget top) { return label(name, "Label position", top, {8, 278, 100, 25}); }
inline Widget no_ticks_toggle(const char *name, Widget top, int W)
{
    return toggle(name, "No ticks drawing", top, {8, 308, W - 16, 25}, "black");
}
// "Redraw", "Apply" and "Close" at the bottom, each the dialog's width.
inline Widget redraw_button(const char *name, Widget top, int W, int H)
{
    return button(name, "Redraw", top, {0, H - 84, W, 26});
}
inline Widget apply_button(const char *name, Widget top, int W, int H)
{
    return button(name, "Apply", top, {0, H - 56, W, 26});
}
inline Widget close_button(const char *name, Widget top, int W, int H)
{
    return button(name, "Close", top, {0, H - 28, W, 26});
}

// Each colour item passes its menu code to Handler.
template <class Ctx, Ctx *&Current, void (*Handler)(int), size_t... I>
void colour_callbacks(Widget const *items, Ctx *c, std::index_sequence<I...>)
{
    (XtAddCallback(items[I], XmNactivateCallback, Ux_forward_code<Ctx, Current, Handler, kScaleColourCodes[I]>, c),
     ...);
}

}  // namespace scale_editor_parts
