// Widgets of the surface view window: a top-level shell holding a main
// window with its menu bar ("Drawing_area", "Color_palette", "Objects"),
// the drawing area of the picture and the hidden value field. The handlers
// are in app/surface_view_window.cpp.
#include "app/dialog_runtime.h"
#include "app/lut_base.h"
#include "app/startup.h"
#include "app/surface_view_window.h"
#include "base/globals.h"
#include "dialogs/menu_rows.h"
#include "surface/lut.h"

#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/MainW.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

namespace {

using Ctx = ArdenoSurfaceViewContext;

// For handlers that want the widget that was activated. The widget is captured by value, so the
// lambda does not depend on this function's parameter.
template <void (*Handler)(Widget)>
void with_widget(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_surface_viewContext, w, [w] { Handler(w); });
}

template <void (*Handler)()>
void plain(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_surface_viewContext, w, Handler);
}

// Passes both the menu entry and a mode to Set_triangles. In the table below, 0 clears, 1 to 3
// draw triangles, region or points, and 4 draws all of them.
template <int Mode>
void objects(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_surface_viewContext, w, [w] { Set_triangles(w, Mode); });
}

// Serves Rainbow1 to Rainbow4 with the matching number. Rainbow0 does not come through here; it
// has its own handler, Set_color2.
template <int N>
void rainbow(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_surface_viewContext, w, [] { Set_rainbow(N); });
}

using namespace menu_rows;

// Menu rows name their parent by slot number, not by widget, because the table is set up before
// any widget exists. The rows take slots 2 to 33, so the SV_ indexes must stay clear of that
// range.
constexpr int BAR = SV_MENUBAR;

// The menu bar in creation order: each pane, its items, then its cascade.
const MenuRow kMenu[] = {
    pane(2, "menu25_p5", BAR),
    push(3, 2, "menu25_p5_b6", "Zoom", with_widget<Plot_zoomsurfaceview>),
    push(4, 2, "menu25_p5_b7", "Show values", with_widget<Plot_valuesurfaceview>),
    push(5, 2, "menu25_p5_b8", "Rescale", with_widget<Plot_defaultssurfaceview>),
    push(6, 2, "menu25_p11_b5", "Up side down", with_widget<Plot_defaultssurfaceviewups>),
    push(7, 2, "menu25_p11_b7", "Left side right", with_widget<Plot_defaultssurfaceviewlsr>),
    push(8, 2, "menu25_p11_b6", "Close", plain<Plot_closesurfaceview>),
    cascade(9, BAR, "menu25_top_b5", "Drawing_area", 2),
    pane(10, "menu39_p2", BAR),
    push(11, 10, "menu39_p2_b1", "User LUT base", plain<Set_lutdatabase>),
    push(12, 10, "menu39_p2_b11", "Grey scale", plain<Set_grey1>),
    push(13, 10, "menu39_p2_b2", "Rainbow0", plain<Set_color2>),
    push(14, 10, "menu39_p2_b12", "Rainbow1", rainbow<1>),
    push(15, 10, "menu39_p2_b13", "Rainbow2", rainbow<2>),
    push(16, 10, "menu39_p2_b14", "Rainbow3", rainbow<3>),
    push(17, 10, "menu39_p2_b15", "Rainbow4", rainbow<4>),
    push(18, 10, "menu39_p2_b4", "Geodesic", plain<Set_unigeo>),
    push(19, 10, "menu39_p2_b5", "Seismic", plain<Set_unisei>),
    push(20, 10, "menu39_p2_b6", "Topographic", plain<Set_unitop>),
    push(21, 10, "menu39_p2_b7", "Additive", plain<Set_addexp>),
    push(22, 10, "menu39_p2_b8", "CEE", plain<Set_intec>),
    push(23, 10, "menu39_p2_b3", "X11 (64 colors)", plain<Set_colsp>),
    push(24, 10, "menu39_p2_b9", "Gray scale (16 levels)", plain<Set_grey2>),
    push(25, 10, "menu39_p2_b10", "Rainbow0 (16 colors)", plain<Set_color1>),
    cascade(26, BAR, "menu39_top_b2", "Color_palette", 10),
    pane(27, "menu39_p3", BAR),
    push(28, 27, "menu39_p3_b7", "Clear all", objects<0>),
    push(29, 27, "menu39_p3_b8", "Draw triangles", objects<1>),
    push(30, 27, "menu39_p3_b9", "Draw region", objects<2>),
    push(31, 27, "menu39_p3_b10", "Draw points", objects<3>),
    push(32, 27, "menu39_p3_b11", "Draw all", objects<4>),
    cascade(33, BAR, "menu39_top_b3", "Objects", 27),
};

// Stores the widget and ties it to the context in one step, so no loop over the array is needed at
// the end. Returning the widget lets the caller use it as a parent straight away.
Widget record(Ctx *c, int word, Widget w)
{
    c->w[word] = w;
    UxPutContext(w, c);
    return w;
}

void destroyCB_Ardeno_surface_view(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_surface_viewContext, w, Plot_destroysurfaceview);
}

// Builds from the outside in: shell, main window, menu bar, menu rows, drawing area and value
// field. It returns the main window; the shell is its parent and still has to be popped up by
// other code.
Widget _Uxbuild_Ardeno_surface_view()
{
    Ctx *c = UxArdeno_surface_viewContext;
    Widget shell = XtVaCreatePopupShell("Ardeno_surface_view_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(461), XmNy, Ard_zoom_y(21), XmNwidth, Ard_zoom_width(417),
                                        XmNheight, Ard_zoom_height(432), XmNtitle, "Ardeno_surface_view",
                                        XmNiconName, "Ardeno_surface_view", nullptr);
    Widget main = record(c, SV_MAIN,
                         XtVaCreateManagedWidget("Ardeno_surface_view", xmMainWindowWidgetClass, shell, XmNwidth,
                                                 Ard_zoom_width(417), XmNheight, Ard_zoom_height(432),
                                                 XmNunitType, XmPIXELS, nullptr));
    // Runs when the main window is recorded but the menu bar, drawing area and value field are not
    // yet made, so it cannot count on those slots.
    Plot_createplotsurfaceview();
    // The bar must be recorded before the table is processed, since the rows look it up by its
    // slot. XmMENU_BAR is the type by which the main window recognises its menu bar, and F10 is
    // the key that moves to it.
    record(c, SV_MENUBAR,
           XtVaCreateManagedWidget("menu39", xmRowColumnWidgetClass, main, XmNrowColumnType, XmMENU_BAR,
                                   XmNmenuAccelerator, "<KeyUp>F10", nullptr));
    // Row order matters: a pane has to exist before its entries and before the cascade button that
    // opens it. For example, slot 2 is created first, then 3 to 8 inside it, then cascade 9, which
    // refers back to 2.
    for (const MenuRow &r : kMenu)
        build_menu_row(c->w, c, r);
    // Has no size of its own because the main window lays out its work area. XmRESIZE_NONE keeps
    // the area from changing size to suit the value field inside it.
    Widget area = record(c, SV_AREA,
                         XtVaCreateManagedWidget("drawingArea4", xmDrawingAreaWidgetClass, main, XmNmarginWidth, 0,
                                                 XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, nullptr));
    // A child of the drawing area, so while it is visible it covers part of the picture near the
    // top left corner.
    record(c, SV_VALUE_FIELD,
           XtVaCreateManagedWidget("text146", xmTextFieldWidgetClass, area, XmNx, Ard_zoom_x(10), XmNy,
                                   Ard_zoom_y(10), XmNwidth, Ard_zoom_width(258), XmNheight, Ard_zoom_height(30),
                                   nullptr));
    Ard_dialog_destroy_callbacks(main, destroyCB_Ardeno_surface_view, c);
    // Resize and expose are separate events with separate handlers. Making a window smaller need
    // not produce an expose event, so the resize handler cannot count on one to follow.
    XtAddCallback(area, XmNresizeCallback, plain<Plot_resizesurfaceviewmain>, c);
    XtAddCallback(area, XmNexposeCallback, plain<Plot_exposepsurfaceview>, c);
    return main;
}

Widget _Ux_create_Ardeno_surface_view()
{
    // Comes first because record() and the menu rows write into the context that the builder takes
    // from this global.
    UxArdeno_surface_viewContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_surface_view();
}

}  // namespace

Widget create_Ardeno_surface_view() { return _Ux_create_Ardeno_surface_view(); }
