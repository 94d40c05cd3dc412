// Widgets of the colour-table drawing dialog; its handlers are in
// app/rgb_drawing.cpp and, for the four channel buttons, in each program.
#include "app/rgb_drawing.h"
#include "dialogs/dialog_parts.h"

namespace {

using namespace dialog_parts;

// Builds the small dialog for drawing the colour table: four channel buttons on an inner panel, a
// lines toggle and a Close button. The context is created first and put in the global pointer,
// which both the build function and the callback forwarder read. Widgets are kept in the array w
// under the RGBD_ indexes.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_RGB_drawingContext, w, Handler);
}

// The four buttons share their left edge and size, so a caller gives just the height on the board
// and the text colour.
Widget channel_button(const char *name, const char *label, const char *fg, Widget board, int y)
{
    Widget w = button(name, label, board, {8, y, 118, 25});
    colour(w, XmNforeground, fg);
    return w;
}

Widget _Uxbuild_Ardeno_RGB_drawing()
{
    ArdenoRGBDrawingContext *c = UxArdeno_RGB_drawingContext;
    Widget *w = c->w;
    w[RGBD_TOP] = Ard_dialog_board("Ardeno_RGB_drawing", 490, 261, 162, 212);
    Widget top = w[RGBD_TOP];
    w[RGBD_CLOSE] = button("pushButton126", "Close", top, {10, 184, 142, 25});
    w[RGBD_BOARD] = panel("ORBETABoard40", top, {10, 27, 136, 127});
    w[RGBD_RED] = channel_button("ORBETAButton103", "Red", "red", w[RGBD_BOARD], 3);
    w[RGBD_GREEN] = channel_button("ORBETAButton104", "Green", "green", w[RGBD_BOARD], 37);
    w[RGBD_BLUE] = channel_button("ORBETAButton105", "Blue", "blue", w[RGBD_BOARD], 64);
    w[RGBD_GREY] = channel_button("ORBETAButton106", "Grey", "black", w[RGBD_BOARD], 93);
    w[RGBD_CAPTION] = label("ORBETAlab164", "Drawing", top, {10, 10, 138, 15}, "red");
    // No callback is attached to this toggle here, unlike the buttons.
    w[RGBD_LINES] = toggle("ORBETAtoggle56", "Draw  with lines", top, {10, 157, 138, 23}, "red");

    // Visits the whole array, so each slot must have been filled above.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Ardeno_destroyRGBDRAW>, c);
    XtAddCallback(w[RGBD_CLOSE], XmNactivateCallback, forward<Ard_RGBDRAWexit>, c);
    XtAddCallback(w[RGBD_RED], XmNactivateCallback, forward<Plot_LUT_draw_red>, c);
    XtAddCallback(w[RGBD_GREEN], XmNactivateCallback, forward<Plot_LUT_draw_green>, c);
    XtAddCallback(w[RGBD_BLUE], XmNactivateCallback, forward<Plot_LUT_draw_blue>, c);
    XtAddCallback(w[RGBD_GREY], XmNactivateCallback, forward<Plot_LUT_draw_grey>, c);
    return top;
}

Widget _Ux_create_Ardeno_RGB_drawing()
{
    // Replaces the global pointer before building, since the build function fills whatever context
    // it points to.
    UxArdeno_RGB_drawingContext = Ard_new_context<ArdenoRGBDrawingContext>();
    return _Uxbuild_Ardeno_RGB_drawing();
}

}  // namespace

Widget create_Ardeno_RGB_drawing() { return _Ux_create_Ardeno_RGB_drawing(); }
