// Widgets of the 3-D view dialog; its handlers are in app/view3d_dialog.cpp.
// A form: the two buttons and the control panel keep to its bottom edge,
// the preview area fills the rest between the stretch bar (left) and the
// shift bar (right).
#include "app/startup.h"
#include "app/view3d_dialog.h"
#include "dialogs/dialog_parts.h"

#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/ScrollBar.h>
#include <Xm/Separator.h>

namespace {

using namespace dialog_parts;

using Ctx = ArdenoThreeDViewContext;

// Builds the 3-D view dialog in its own popup shell and connects its widgets to the handlers. The
// create function stores a fresh context in the global pointer, then the build function fills the
// context's array w by slot number and adds the callbacks. When a widget fires, the forwarders
// ignore the client data and hand Ux_callback the global context pointer, the widget and the
// handler. The two menus come from tables whose row order fixes both the order on screen and the
// slots in w.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_3D_viewContext, w, Handler);
}

// Handler and code are template arguments, so the lambda captures nothing and can stand where
// forward passes a plain function. Every pair of handler and code used in the tables becomes a
// callback of its own.
template <void (*Handler)(int), int Code>
void forward_code(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_3D_viewContext, w, [] { Handler(Code); });
}

// The Add menu: name, label (null: a separator) and code.
struct AddEntry {
    // A null label goes with a null activate: the build loop makes a separator from the first and
    // adds no callback because of the second.
    const char *name, *label;
    XtCallbackProc activate;
};
// Row i becomes w[15 + i], so a new or moved row shifts the slots behind it. The adding codes 0 to
// 5 follow the words of do_adding_3D, 3 being Surface in both. The clearing codes 20 to 25 follow
// the menu instead, so they are not the adding code plus a constant: Surface is 3 and 20, the top
// surface 0 and 21.
const AddEntry kAdd[16] = {
    {"menu1_p1_b25", "Add:", forward_code<Plot_3Daddings, -1>},
    {"menu1_p10_b6", "Surface", forward_code<Plot_3Daddings, 3>},
    {"menu1_p10_b10", "Top surface", forward_code<Plot_3Daddings, 0>},
    {"menu1_p10_b7", "Bottom surface", forward_code<Plot_3Daddings, 1>},
    {"menu1_p10_b4", "Grids", forward_code<Plot_3Daddings, 2>},
    {"menu1_p10_b16", "Top curves", forward_code<Plot_3Daddings, 4>},
    {"menu1_p10_b17", "Bottom curves", forward_code<Plot_3Daddings, 5>},
    {"menu1_p10_b5", nullptr, nullptr},
    {"menu1_p10_b8", "Clear all addings", forward_code<Plot_3Daddings, 88>},
    {"menu1_p10_b15", nullptr, nullptr},
    {"menu1_p10_b11", "Clear Surface", forward_code<Plot_3Daddings, 20>},
    {"menu1_p10_b12", "Clear top surface", forward_code<Plot_3Daddings, 21>},
    {"menu1_p10_b13", "Clear bottom surface", forward_code<Plot_3Daddings, 22>},
    {"menu1_p10_b14", "Clear grids", forward_code<Plot_3Daddings, 23>},
    {"menu1_p10_b18", "Clear top curves", forward_code<Plot_3Daddings, 24>},
    {"menu1_p10_b19", "Clear bottom curves", forward_code<Plot_3Daddings, 25>},
};

// The grid colour menu: the program-wide colour code of each entry.
const AddEntry kColour[14] = {
    {"menu6_p1_b104", "Red           ", forward_code<Plot_colorcurve3D, 1>},
    {"menu6_p1_b105", "Blue", forward_code<Plot_colorcurve3D, 2>},
    {"menu6_p1_b106", "Magenta", forward_code<Plot_colorcurve3D, 3>},
    {"menu6_p1_b107", "White", forward_code<Plot_colorcurve3D, 17>},
    {"menu6_p1_b108", "Black", forward_code<Plot_colorcurve3D, 4>},
    {"menu6_p1_b114", "Green", forward_code<Plot_colorcurve3D, 5>},
    {"menu6_p1_b115", "Forest", forward_code<Plot_colorcurve3D, 6>},
    {"menu6_p1_b116", "Sienna", forward_code<Plot_colorcurve3D, 7>},
    {"menu6_p1_b117", "Yellow", forward_code<Plot_colorcurve3D, 8>},
    {"menu6_p1_b118", "Coral", forward_code<Plot_colorcurve3D, 9>},
    {"menu6_p1_b119", "Violet", forward_code<Plot_colorcurve3D, 10>},
    {"menu6_p1_b120", "Plum", forward_code<Plot_colorcurve3D, 11>},
    {"menu6_p1_b121", "Cyan", forward_code<Plot_colorcurve3D, 12>},
    {"menu6_p1_b122", "Turquoise", forward_code<Plot_colorcurve3D, 13>},
};

// A form child held `bottom` units above the form's bottom edge, across
// the whole width less the margins, `height` units high.
void along_bottom(Widget w, int bottom, int height)
{
    // The offset counts from the bottom edge, so a strip keeps its height and place there when the
    // form is resized. Before zooming, the strips stack as 5 to 30, 32 to 57 and 62 to 237; a
    // change to one height means moving the strips above it.
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, Ard_zoom_x(10), XmNrightAttachment,
                  XmATTACH_FORM, XmNrightOffset, Ard_zoom_x(10), XmNbottomAttachment, XmATTACH_FORM,
                  XmNbottomOffset, Ard_zoom_y(bottom), XmNheight, Ard_zoom_height(height), nullptr);
}

// A vertical bar 0..100 (slider 2), maximum at the top, along one side of
// the form between its top and the control panel.
Widget side_bar(const char *name, Widget form, Widget panel, bool left, int value)
{
    // A Motif scroll bar's value stops at maximum less slider size, so 102 with a slider of 2
    // gives 0 to 100. The panel is the widget the bar's lower end attaches to, so it must exist
    // before this call.
    Widget w = XtVaCreateManagedWidget(name, xmScrollBarWidgetClass, form, XmNorientation, XmVERTICAL,
                                       XmNprocessingDirection, XmMAX_ON_TOP, XmNminimum, 0, XmNmaximum, 102,
                                       XmNsliderSize, 2, XmNvalue, value, XmNwidth, Ard_zoom_width(18),
                                       XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, Ard_zoom_y(5),
                                       XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, panel,
                                       XmNbottomOffset, Ard_zoom_y(5), nullptr);
    // One side is attached and the other left free, so the bar keeps its own width when the form
    // is resized.
    if (left)
        XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, Ard_zoom_x(5), nullptr);
    else
        XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, Ard_zoom_x(5), nullptr);
    colour(w, XmNforeground, "red");
    return w;
}

// Expects the global context to be set already and returns the form, not the shell around it. The
// order of creation matters where a widget names another: the panel comes before the bars, and the
// bars before the drawing area.
Widget _Uxbuild_Ardeno_3D_view()
{
    Ctx *c = UxArdeno_3D_viewContext;
    Widget *w = c->w;
    // The shell is created here but not popped up.
    Widget shell = XtVaCreatePopupShell("Ardeno_3D_view_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(300), XmNy, Ard_zoom_y(100), XmNwidth, Ard_zoom_width(500),
                                        XmNheight, Ard_zoom_height(600), XmNtitle, "Ardeno_3D_view", XmNiconName,
                                        "Ardeno_3D_view", nullptr);
    // Pixel units make the zoomed offsets count as pixels, and the resize policy stops the form
    // from changing its size to suit its children.
    w[0] = XtVaCreateManagedWidget("Ardeno_3D_view", xmFormWidgetClass, shell, XmNwidth, Ard_zoom_width(500),
                                   XmNheight, Ard_zoom_height(600), XmNunitType, XmPIXELS, XmNresizePolicy,
                                   XmRESIZE_NONE, nullptr);
    Widget top = w[0];
    // The position and sizes in the braces serve for creation; along_bottom then attaches the
    // button to both sides and the bottom.
    w[1] = button("pushButton149", "Close", top, {0, 0, 480, 25});
    along_bottom(w[1], 5, 25);
    w[2] = button("pushButton148", "Apply to main window", top, {0, 0, 480, 25});
    along_bottom(w[2], 32, 25);
    w[3] = panel("bulletinBoard74", top, {0, 0, 480, 175});
    along_bottom(w[3], 62, 175);

    Widget p = w[3];
    w[4] = field("text209", p, {75, 5, 60, 25});
    w[5] = field("text210", p, {225, 5, 60, 25});
    w[6] = label("label326", "Right/Left", p, {145, 5, 80, 25});
    w[7] = label("label328", "Up/Down", p, {5, 5, 70, 25});
    w[8] = button("pushButton150", "Show 3D", p, {295, 5, 175, 25});
    w[9] = field("text211", p, {120, 60, 100, 25});
    w[10] = label("label327", "", p, {5, 60, 105, 20});
    w[11] = label("label330", "", p, {5, 80, 105, 20});
    w[12] = label("label329", "Z min,max", p, {5, 40, 105, 20});
    w[13] = label("label331", "Ground level", p, {120, 40, 100, 20});

    w[14] = pulldown("menu1_p10", p);
    // The sixteen rows fill w[15] to w[30], separators included, and the option menu follows at
    // w[31].
    for (int i = 0; i < 16; ++i) {
        const AddEntry &e = kAdd[i];
        w[15 + i] = e.label ? menu_item(e.name, e.label, w[14])
                            : XtVaCreateManagedWidget(e.name, xmSeparatorWidgetClass, w[14], nullptr);
    }
    // The option menu takes the finished pulldown as its pane, so it is made after the items.
    w[31] = option_menu("menu54", p, w[14], 5, 108);
    w[32] = label("label333", "", p, {50, 145, 180, 20}, "red");

    w[33] = panel("bulletinBoard23", p, {240, 40, 230, 128});
    Widget g = w[33];
    w[34] = field("text20", g, {85, 28, 60, 25});
    w[35] = field("text23", g, {85, 58, 60, 25});
    w[36] = pulldown("menu6_p11", g);
    // The fourteen colours fill w[37] to w[50]. Their codes are one above the index in COLOR_TYPE:
    // Red is 1 here and entry 0 there, White 17 here and entry 16 there.
    for (int i = 0; i < 14; ++i)
        w[37 + i] = menu_item(kColour[i].name, kColour[i].label, w[36]);
    w[51] = option_menu("menu20", g, w[36], 5, 90);
    w[52] = label("label332", "Grid", g, {5, 3, 100, 20});
    w[53] = label("label334", "Size", g, {5, 28, 75, 25});
    w[54] = label("label335", "Thickness", g, {5, 58, 75, 25});
    w[55] = label("label336", "Add:", p, {5, 145, 40, 20});

    // The left bar starts at the top of its range and the right one at the bottom.
    w[56] = side_bar("scrollBar2", top, w[3], true, 100);
    w[57] = side_bar("scrollBar3", top, w[3], false, 0);
    w[58] = XtVaCreateManagedWidget("drawingArea1", xmDrawingAreaWidgetClass, top, XmNresizePolicy, XmRESIZE_NONE,
                                    XmNmarginWidth, 0, XmNmarginHeight, 0, XmNwidth, Ard_zoom_width(965),
                                    XmNheight, Ard_zoom_height(683), nullptr);
    // Attached on all four sides, the area takes its size from the form, the panel and the bars,
    // and so grows and shrinks with the window whatever size was asked for at creation.
    XtVaSetValues(w[58], XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, Ard_zoom_y(5), XmNbottomAttachment,
                  XmATTACH_WIDGET, XmNbottomWidget, w[3], XmNbottomOffset, Ard_zoom_y(5), XmNleftAttachment,
                  XmATTACH_WIDGET, XmNleftWidget, w[56], XmNleftOffset, Ard_zoom_x(3), XmNrightAttachment,
                  XmATTACH_WIDGET, XmNrightWidget, w[57], XmNrightOffset, Ard_zoom_x(3), nullptr);
    colour(w[58], XmNbackground, "white");

    // Runs once the slots above are filled, so that the widgets carry their context before a
    // callback can fire.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Ardeno_destroys3d>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Ardeno_3Dexit>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Ardeno_apply_3D>, c);
    XtAddCallback(w[8], XmNactivateCallback, forward<Ardeno_show3D>, c);
    // Separators have no activate entry and are passed over here.
    for (int i = 0; i < 16; ++i)
        if (kAdd[i].activate)
            XtAddCallback(w[15 + i], XmNactivateCallback, kAdd[i].activate, c);
    for (int i = 0; i < 14; ++i)
        XtAddCallback(w[37 + i], XmNactivateCallback, kColour[i].activate, c);
    // Motif reports movement with the mouse button held through the drag callback, and the
    // release, arrow clicks and trough clicks through the value-changed one. With one of them
    // missing, the handler would miss part of the moves.
    XtAddCallback(w[56], XmNdragCallback, forward<Ardeno_3Dup>, c);
    XtAddCallback(w[56], XmNvalueChangedCallback, forward<Ardeno_3Dup>, c);
    XtAddCallback(w[57], XmNdragCallback, forward<Ardeno_3Ddown>, c);
    XtAddCallback(w[57], XmNvalueChangedCallback, forward<Ardeno_3Ddown>, c);
    XtAddCallback(w[58], XmNexposeCallback, forward<stretch_3D_expose>, c);
    XtAddCallback(w[58], XmNresizeCallback, forward<stretch_3D_resize>, c);
    return top;
}

Widget _Ux_create_Ardeno_3D_view()
{
    // The context must be in the global pointer before the build function runs, as that function
    // takes no argument and reads it from there.
    UxArdeno_3D_viewContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_3D_view();
}

}  // namespace

Widget create_Ardeno_3D_view() { return _Ux_create_Ardeno_3D_view(); }
