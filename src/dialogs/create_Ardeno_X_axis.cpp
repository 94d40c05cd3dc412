// Widgets of the axis dialog; its handlers are in app/axis_dialog.cpp.
#include "app/axis_dialog.h"
#include "dialogs/dialog_parts.h"

namespace {

using namespace dialog_parts;
using Ctx = ArdenoXAxisContext;

// Builds the axis dialog: tick settings, scale, grid, colour and axis menus, a panel for domain
// and sampling, and an annotation list. The create function sets the global context, the build
// function makes the widgets and stores them in named members, then attaches the callbacks.
// Toggles and buttons call their handler without an argument, while menu items pass a fixed code
// to a handler shared by the whole menu. The tick panel and the annotation panel occupy the same
// place, and the dialog starts with the first one showing.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<ArdenoXAxisContext, UxArdeno_X_axisContext, Handler>;

// The code is part of the callback's type arguments, so menu items that share a handler still get
// separate callbacks and the client data stays free for the context.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc code = Ux_forward_code<ArdenoXAxisContext, UxArdeno_X_axisContext, Handler, Code>;

// Works on the context the global pointer holds at the time of the call. The local p is aimed at
// three panels in turn, so a widget line moved past one of those assignments would land on another
// panel.
Widget _Uxbuild_Ardeno_X_axis()
{
    Ctx *c = UxArdeno_X_axisContext;
    c->Ardeno_X_axis = Ard_dialog_board("Ardeno_X_axis", 264, 155, 303, 649);
    Widget top = c->Ardeno_X_axis;

    // Shares its corner and width with bulletinBoard15 further down; the two take turns in the
    // same space.
    c->bulletinBoard29 = panel("bulletinBoard29", top, {8, 42, 284, 299});
    Widget p = c->bulletinBoard29;
    // The rows are 29 apart, from 6 to 267, and each label sits 4 below the top of its field: Mini
    // has its field at 64 and its label at 68. The lines are not in screen order; the top row is
    // text66 with the label Title.
    c->text59 = field("text59", p, {6, 64, 90, 25});
    c->text60 = field("text60", p, {6, 93, 90, 25});
    c->text63 = field("text63", p, {6, 209, 90, 25});
    c->text64 = field("text64", p, {6, 238, 90, 25});
    c->text65 = field("text65", p, {6, 151, 90, 25});
    c->label94 = label("label94", "Mini", p, {100, 68, 180, 20});
    c->label95 = label("label95", "Maxi", p, {100, 97, 180, 20});
    c->label96 = label("label96", "Label step (ticks)", p, {100, 213, 180, 20});
    c->label97 = label("label97", "Tick step (0 no [tick,frame])", p, {100, 242, 180, 20});
    c->label98 = label("label98", "Label C format", p, {100, 155, 180, 20});
    c->label99 = label("label99", "Title", p, {100, 10, 180, 20});
    c->pushButton70 = button("pushButton70", "Default", p, {196, 267, 82, 25});
    c->text66 = field("text66", p, {6, 6, 90, 25});
    c->text67 = field("text67", p, {6, 267, 90, 25});
    // This label is 90 wide where the others have 180, because it has to end at 190, before the
    // Default button that starts at 196.
    c->label100 = label("label100", "Ref. value", p, {100, 271, 90, 20});
    c->text78 = field("text78", p, {6, 35, 90, 25});
    c->label68 = label("label68", "Title height (factor)", p, {100, 39, 180, 20});
    c->text83 = field("text83", p, {6, 180, 90, 25});
    c->label118 = label("label118", "Label height (factor)", p, {100, 184, 180, 20});
    c->text22 = field("text22", p, {6, 122, 90, 25});
    c->label34 = label("label34", "Label rotation (degrees)", p, {100, 126, 180, 20});

    c->pushButton71 = button("pushButton71", "Apply", top, {8, 594, 140, 24});
    c->toggleButton32 = toggle("toggleButton32", "Scale to frame", top, {156, 594, 136, 24}, "green");
    c->pushButton72 = button("pushButton72", "Close", top, {8, 622, 287, 24});

    // The pulldown is made first as parent of the items, and the option menu last, as it takes the
    // pulldown as its pane. The other menus below follow the same order.
    c->menu10_p6 = pulldown("menu10_p6", top);
    c->menu10_p1_b18 = menu_item("menu10_p1_b18", "Apply linear scale", c->menu10_p6);
    c->menu10_p1_b19 = menu_item("menu10_p1_b19", "Apply logarithmics", c->menu10_p6);
    c->menu10_p6_b4 = menu_item("menu10_p6_b4", "Apply time scale", c->menu10_p6);
    c->menu10_p6_b5 = menu_item("menu10_p6_b5", "Apply degrees scale", c->menu10_p6);
    c->menu10_p1_b20 = menu_item("menu10_p1_b20", "User formula", c->menu10_p6);
    c->menu22 = option_menu("menu22", top, c->menu10_p6, 4, 412);

    c->menu10_p9 = pulldown("menu10_p9", top);
    c->menu10_p1_b27 = menu_item("menu10_p1_b27", "Std grid", c->menu10_p9);
    c->menu10_p1_b28 = menu_item("menu10_p1_b28", "Light grid", c->menu10_p9);
    c->menu10_p7_b1 = menu_item("menu10_p7_b1", "No grid", c->menu10_p9);
    c->menu27 = option_menu("menu27", top, c->menu10_p9, 184, 412);

    c->bulletinBoard56 = panel("bulletinBoard56", top, {8, 446, 285, 142});
    // From here p means the lower panel with the formula, domain and sampling fields.
    p = c->bulletinBoard56;
    c->text114 = field("text114", p, {6, 6, 271, 25});
    c->text160 = field("text160", p, {6, 36, 90, 25});
    c->text161 = field("text161", p, {187, 36, 90, 25});
    c->label248 = label("label248", "New domain", p, {100, 40, 84, 20}, "black", XmALIGNMENT_CENTER);
    c->bulletinBoard60 = panel("bulletinBoard60", p, {4, 66, 275, 70});
    // Positions on s count from the corner of this inner panel: the Y field at 140, 30 lies at
    // 144, 96 on bulletinBoard56, before zooming.
    Widget s = c->bulletinBoard60;
    c->label93 = label("label93", "Surface sampling factor", s, {4, 2, 265, 20}, "black", XmALIGNMENT_CENTER);
    // Each letter stands to the right of its field, so text170 belongs to Y and text166 to X,
    // though Y is created first.
    c->text170 = field("text170", s, {140, 30, 90, 25});
    c->label254 = label("label254", "Y", s, {234, 34, 20, 20});
    c->text166 = field("text166", s, {6, 30, 90, 25});
    c->label255 = label("label255", "X", s, {100, 34, 20, 20});

    c->toggleButton30 = toggle("toggleButton30", "No label", top, {8, 380, 136, 25}, "green");

    c->menu10_p18 = pulldown("menu10_p18", top);
    c->menu10_p1_b44 = menu_item("menu10_p1_b44", ".... X axis ....", c->menu10_p18);
    c->menu10_p18_b4 = menu_item("menu10_p18_b4", ".... Y axis ....", c->menu10_p18);
    c->menu10_p18_b5 = menu_item("menu10_p18_b5", ".... Z axis ....", c->menu10_p18);
    c->menu55 = option_menu("menu55", top, c->menu10_p18, 4, 4);

    c->text17 = field("text17", top, {8, 348, 60, 25});
    c->label29 = label("label29", "Thickness (factor)", top, {72, 352, 120, 20});

    c->menu6_p12 = pulldown("menu6_p12", top);
    c->menu6_p1_b109 = menu_item("menu6_p1_b109", "Red", c->menu6_p12);
    c->menu6_p1_b110 = menu_item("menu6_p1_b110", "Blue", c->menu6_p12);
    c->menu6_p1_b111 = menu_item("menu6_p1_b111", "Magenta", c->menu6_p12);
    c->menu6_p1_b112 = menu_item("menu6_p1_b112", "Black", c->menu6_p12);
    c->menu6_p1_b113 = menu_item("menu6_p1_b113", "Green", c->menu6_p12);
    c->menu30 = option_menu("menu30", top, c->menu6_p12, 196, 346);

    c->toggleButton28 = toggle("toggleButton28", "No axis", top, {156, 380, 136, 25}, "green");
    c->toggleButton33 = toggle("toggleButton33", "Free labels", top, {176, 8, 116, 25}, "green");

    // Lies over the tick panel at the same corner, 293 high against 299, so the two must not be
    // mapped together.
    c->bulletinBoard15 = panel("bulletinBoard15", top, {8, 42, 284, 293});
    p = c->bulletinBoard15;
    c->label33 = label("label33", "Annotation list\n(axe value, label value or \"string\")", p, {6, 4, 272, 36},
                       "black", XmALIGNMENT_CENTER);
    // The call returns the text widget and hands back the scrolled window around it through the
    // last argument, so both members are filled here.
    c->scrolledText22 = scrolled_text("scrolledWindow29", "scrolledText22", p, 6, 44, 252, 226, &c->scrolledWindow29);

    // The context must declare its widgets as one unbroken run from Ardeno_X_axis to
    // scrolledText22. A new member belongs between these two and has to be created before this
    // loop.
    for (Widget *w = &c->Ardeno_X_axis; w <= &c->scrolledText22; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_destroyaxesX>, c);
    XtAddCallback(c->pushButton70, XmNactivateCallback, forward<Plot_axis_default>, c);
    XtAddCallback(c->pushButton71, XmNactivateCallback, forward<Plot_axesapplyX>, c);
    // Motif toggles report a change of state through the value-changed callback, where push
    // buttons and menu items use activate.
    XtAddCallback(c->toggleButton32, XmNvalueChangedCallback, forward<Plot_axis_unpad>, c);
    XtAddCallback(c->pushButton72, XmNactivateCallback, forward<Plot_axesexitX>, c);
    // The codes follow the order on screen, from 0 for linear to 4 for the user formula, and not
    // the numbers in the widget names. A code must stay with its label, as it is all the handler
    // is given.
    XtAddCallback(c->menu10_p1_b18, XmNactivateCallback, code<Plot_axis_scale, 0>, c);
    XtAddCallback(c->menu10_p1_b19, XmNactivateCallback, code<Plot_axis_scale, 1>, c);
    XtAddCallback(c->menu10_p6_b4, XmNactivateCallback, code<Plot_axis_scale, 2>, c);
    XtAddCallback(c->menu10_p6_b5, XmNactivateCallback, code<Plot_axis_scale, 3>, c);
    XtAddCallback(c->menu10_p1_b20, XmNactivateCallback, code<Plot_axis_scale, 4>, c);
    // 0 is the standard grid, 1 the light one and 2 no grid.
    XtAddCallback(c->menu10_p1_b27, XmNactivateCallback, code<Plot_axis_grid, 0>, c);
    XtAddCallback(c->menu10_p1_b28, XmNactivateCallback, code<Plot_axis_grid, 1>, c);
    XtAddCallback(c->menu10_p7_b1, XmNactivateCallback, code<Plot_axis_grid, 2>, c);
    XtAddCallback(c->toggleButton30, XmNvalueChangedCallback, forward<Plot_axis_nolabel>, c);
    // The axes count from 0: X is 0, Y is 1 and Z is 2.
    XtAddCallback(c->menu10_p1_b44, XmNactivateCallback, code<Plot_gridaxix, 0>, c);
    XtAddCallback(c->menu10_p18_b4, XmNactivateCallback, code<Plot_gridaxix, 1>, c);
    XtAddCallback(c->menu10_p18_b5, XmNactivateCallback, code<Plot_gridaxix, 2>, c);
    // The colours count from 1, with the same codes as in the grid colour menu of the 3-D view:
    // Red 1, Blue 2, Magenta 3, Black 4, Green 5.
    XtAddCallback(c->menu6_p1_b109, XmNactivateCallback, code<Plot_axis_colour, 1>, c);
    XtAddCallback(c->menu6_p1_b110, XmNactivateCallback, code<Plot_axis_colour, 2>, c);
    XtAddCallback(c->menu6_p1_b111, XmNactivateCallback, code<Plot_axis_colour, 3>, c);
    XtAddCallback(c->menu6_p1_b112, XmNactivateCallback, code<Plot_axis_colour, 4>, c);
    XtAddCallback(c->menu6_p1_b113, XmNactivateCallback, code<Plot_axis_colour, 5>, c);
    XtAddCallback(c->toggleButton28, XmNvalueChangedCallback, forward<Plot_axis_noaxis>, c);
    XtAddCallback(c->toggleButton33, XmNvalueChangedCallback, forward<Free_Xlabels_toggle>, c);
    // "Free labels" starts off: the tick panel shows.
    XtSetMappedWhenManaged(c->bulletinBoard15, False);
    return top;
}

Widget _Ux_create_Ardeno_X_axis()
{
    // Must come before the build call, which takes no argument and fills the context found in the
    // global pointer.
    UxArdeno_X_axisContext = Ard_new_context<ArdenoXAxisContext>();
    return _Uxbuild_Ardeno_X_axis();
}

}  // namespace

// The one name here that other code can link to; the helpers above are local, which lets the other
// dialogs use names such as forward for their own.
Widget create_Ardeno_X_axis() { return _Ux_create_Ardeno_X_axis(); }
