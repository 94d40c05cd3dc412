// Widgets of the surface-geometry dialog; its handlers are in
// app/surface_geometry_dialog.cpp and the logic in surface/geometry_panel.cpp.
#include "app/contour_dialog.h"
#include "app/surface_geometry_dialog.h"
#include "app/view3d_menu.h"
#include "dialogs/dialog_parts.h"
#include "surface/geometry_panel.h"

#include <Xm/Separator.h>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoSurfaceGeometryContext;

// The global context variable itself is the template argument, not the value it holds at the time.
// The callback therefore works with the context that is current when it runs.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<Ctx, UxArdeno_surface_geometryContext, Handler>;

// As forward, but with a fixed number for Ard_object_menu_item, so the eight object entries share
// one handler.
template <int Kind>
constexpr XtCallbackProc overlay = Ux_forward_code<Ctx, UxArdeno_surface_geometryContext, Ard_object_menu_item, Kind>;

// The pane's title: a label the option menu shows between two choices.
Widget title_item(const char *name, const char *text, Widget pane)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, pane, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// Adapts Plot_surface3D, which takes an argument, to the handler form without arguments that
// forward requires.
void perspective() { Plot_surface3D(nullptr); }

// A limit field with its caption on its left, in the limits column.
Widget limit_field(const char *name, Widget top, int row)
{
    // Rows are 30 apart and 27 high, which leaves a gap of 3. Row 0 starts at y 27, and row 5 at
    // 27 + 150 = 177, ending at 204.
    return field(name, top, {390, 27 + 30 * row, 105, 27});
}
Widget limit_label(const char *name, const char *text, Widget top, int row)
{
    // Uses the same row formula as limit_field, and the two must stay in step. The caption ends at
    // 330 + 60 = 390, exactly where the field begins.
    return label(name, text, top, {330, 27 + 30 * row, 60, 27});
}

// Slots are bare numbers that other users of the context depend on. Fields, captions and menu
// entries are numbered in creation order, and the separator in w[33] takes a number as well, so
// inserting a widget in the middle would shift those after it.
Widget _Uxbuild_Ardeno_surface_geometry()
{
    Ctx *c = UxArdeno_surface_geometryContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_surface_geometry", 205, 89, 506, 285);
    Widget top = w[0];
    w[1] = label("label247", "Surface interpolation", top, {9, 5, 248, 20});
    w[2] = field("text153", top, {9, 27, 120, 27});
    w[3] = field("text154", top, {137, 27, 120, 27});
    w[4] = label("label236", "Lines", top, {9, 55, 120, 18});
    w[5] = label("label237", "Columns", top, {137, 55, 120, 18});
    w[6] = field("text135", top, {9, 78, 120, 27});
    w[7] = label("label245", "X/Y Ratio", top, {9, 106, 120, 18});
    w[8] = field("text136", top, {137, 78, 120, 27});
    w[9] = label("label246", "Region distance factor", top, {129, 106, 136, 18});
    // The captions stand below these fields, not beside them: "Region distance factor" at y 106
    // belongs to this field, which ends at 78 + 27 = 105.
    w[10] = button("pushButton123", "Apply", top, {9, 248, 140, 28});
    w[11] = limit_field("text126", top, 0);
    w[12] = limit_field("text127", top, 1);
    w[13] = limit_label("label193", "X Min   ", top, 0);
    w[14] = limit_label("label194", "X Max   ", top, 1);
    w[15] = limit_field("text128", top, 2);
    w[16] = limit_field("text129", top, 3);
    w[17] = limit_label("label195", "Y Min   ", top, 2);
    w[18] = limit_label("label196", "Y Max   ", top, 3);
    w[19] = limit_field("text147", top, 4);
    w[20] = limit_field("text148", top, 5);
    w[21] = limit_label("label223", "Z Min   ", top, 4);
    w[22] = limit_label("label224", "Z Max   ", top, 5);
    w[23] = label("label192", "Optional X/Y/Z limits", top, {330, 5, 165, 20});
    // The bottom row is laid out by position, not by slot: Apply covers 9 to 149, the contour
    // button 151 to 291 and Close 293 to 433.
    w[24] = button("pushButton129", "Close", top, {293, 248, 140, 28});
    w[25] = button("pushButton130", "Show contour panel", top, {151, 248, 140, 28});
    // No callback is added for this toggle or for the text fields here, so changing them does not
    // start the apply handler; the Apply button does.
    w[26] = toggle("toggleButton31", "Nearest pixel interpolation", top, {9, 132, 248, 25}, "black");
    w[27] = pulldown("menu4_p5", top);
    // Created before the other entries so that it heads the pane.
    w[28] = title_item("menu4_p5_b9", "Add  object (Surface, Region, Dots, Triangles)", w[27]);
    w[29] = menu_gadget("menu4_p1_b36", "Add surface", w[27]);
    w[30] = menu_gadget("menu4_p1_b35", "Add region         ", w[27]);
    w[31] = menu_gadget("menu4_p1_b37", "Add dots", w[27]);
    w[32] = menu_gadget("menu4_p5_b10", "Add triangles", w[27]);
    w[33] = XtVaCreateManagedWidget("menu4_p5_b7", xmSeparatorWidgetClass, w[27], nullptr);
    w[34] = menu_gadget("menu4_p5_b8", "Clear surface", w[27]);
    w[35] = menu_gadget("menu4_p5_b12", "Clear region", w[27]);
    w[36] = menu_gadget("menu4_p5_b13", "Clear dots", w[27]);
    w[37] = menu_gadget("menu4_p5_b14", "Clear triangles", w[27]);
    w[38] = option_menu("menu42", top, w[27], 9, 164);
    w[39] = button("pushButton32", "Show perspective panel", top, {9, 212, 248, 28});

    // Needs every slot filled, so it follows the last widget and comes before the callbacks are
    // added.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_contourgeomdestroy>, c);
    XtAddCallback(w[10], XmNactivateCallback, forward<Ard_surface_geometry_apply>, c);
    XtAddCallback(w[24], XmNactivateCallback, forward<Plot_surfgeomclose>, c);
    XtAddCallback(w[25], XmNactivateCallback, forward<Plot_surfintercontpanel>, c);
    // The numbers follow neither the menu order nor a fixed step between adding and clearing.
    // Surface is 1 and 5, region 0 and 7, dots 2 and 8, triangles 3 and 9. Take the number from
    // Ard_object_menu_item when adding an entry, not from its place in the menu.
    XtAddCallback(w[29], XmNactivateCallback, overlay<1>, c);
    XtAddCallback(w[30], XmNactivateCallback, overlay<0>, c);
    XtAddCallback(w[31], XmNactivateCallback, overlay<2>, c);
    XtAddCallback(w[32], XmNactivateCallback, overlay<3>, c);
    XtAddCallback(w[34], XmNactivateCallback, overlay<5>, c);
    XtAddCallback(w[35], XmNactivateCallback, overlay<7>, c);
    XtAddCallback(w[36], XmNactivateCallback, overlay<8>, c);
    XtAddCallback(w[37], XmNactivateCallback, overlay<9>, c);
    XtAddCallback(w[39], XmNactivateCallback, forward<perspective>, c);
    return top;
}

Widget _Ux_create_Ardeno_surface_geometry()
{
    // Has to precede the build call, which starts by reading this pointer.
    UxArdeno_surface_geometryContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_surface_geometry();
}

}  // namespace

Widget create_Ardeno_surface_geometry() { return _Ux_create_Ardeno_surface_geometry(); }
