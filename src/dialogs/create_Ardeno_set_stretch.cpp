// Widgets of the stretch dialog; its handlers are in app/stretch_dialog.cpp.
#include "app/stretch_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/DrawingA.h>

namespace {

using namespace dialog_parts;

// One function is generated per handler, so the same wrapper serves the buttons, the expose event
// and the destruction of the dialog. Handlers get no arguments and must find their widgets through
// the context.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_set_stretchContext, w, Handler);
}

// Widgets are stored by bare number, and other code that uses this context depends on those
// positions. Renumbering a slot here means changing its users as well. The braces hold x, y, width
// and height in design units, relative to the parent.
Widget _Uxbuild_Ardeno_set_stretch()
{
    ArdenoSetStretchContext *c = UxArdeno_set_stretchContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_set_stretch", 259, 125, 491, 413);
    Widget top = w[0];
    w[1] = button("pushButton127", "Apply", top, {10, 362, 478, 23});
    w[2] = button("pushButton128", "Close", top, {10, 385, 478, 23});
    w[3] = panel("bulletinBoard64", top, {10, 28, 195, 200});
    // Creation order does not show which field is which; the positions do. This field at y 55
    // lines up with the "Min." label in w[10], and w[6] at y 110 with the "Max." label in w[7].
    w[4] = field("text174", w[3], {50, 55, 135, 25});
    w[5] = label("label250", "Image data values", w[3], {5, 85, 180, 20});
    w[6] = field("text175", w[3], {50, 110, 135, 25});
    w[7] = label("label263", "Max.", w[3], {5, 110, 40, 25});
    // The LUT limits share one row: w[8] at x 50 follows "Min." at x 5, and w[9] at x 140 follows
    // "Max." at x 100. The colour scale fields w[17] and w[18] are arranged the same way.
    w[8] = field("text176", w[3], {50, 165, 45, 25});
    w[9] = field("text177", w[3], {140, 165, 45, 25});
    w[10] = label("label274", "Min.", w[3], {5, 55, 40, 25});
    w[11] = label("label275", "LUT values (0->255)", w[3], {5, 140, 180, 20});
    w[12] = label("label265", "Max.", w[3], {100, 165, 40, 25});
    w[13] = label("label266", "Min.", w[3], {5, 165, 40, 25});
    w[14] = label("label324", "Image data values", w[3], {5, 5, 180, 20});
    w[15] = label("label325", "Image data values", w[3], {5, 30, 180, 20});
    w[16] = panel("bulletinBoard65", top, {10, 258, 195, 40});
    w[17] = field("text180", w[16], {45, 8, 50, 25});
    w[18] = field("text181", w[16], {140, 8, 50, 25});
    w[19] = label("label270", "Max.", w[16], {100, 8, 40, 25});
    w[20] = label("label271", "Min.", w[16], {5, 8, 40, 25});
    w[21] = label("label273", "Image stretch", top, {10, 5, 190, 20});
    w[22] = label("label269", "Color scale stretch", top, {10, 235, 190, 20});
    // Created without a geometry and positioned by place() afterwards. It ends at 10 + 321 = 331,
    // just above the mouse selection button at 334.
    w[23] = XtVaCreateManagedWidget("drawingArea8", xmDrawingAreaWidgetClass, top, XmNresizePolicy, XmRESIZE_NONE,
                                    XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    place(w[23], {212, 10, 268, 321});
    w[24] = button("pushButton151", "Mouse cut-off selection", top, {212, 334, 268, 25});

    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Ardeno_destroysetstretch>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Ardeno_apply_stretch>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Ardeno_stretchexit>, c);
    // X does not keep the contents of a window that was covered, so the histogram has to be
    // redrawn on each expose event.
    XtAddCallback(w[23], XmNexposeCallback, forward<stretch_histo_expose>, c);
    XtAddCallback(w[24], XmNactivateCallback, forward<Ardeno_histo_stretch>, c);
    return top;
}

Widget _Ux_create_Ardeno_set_stretch()
{
    // Must come before the build call, which reads the context pointer from this global.
    UxArdeno_set_stretchContext = Ard_new_context<ArdenoSetStretchContext>();
    return _Uxbuild_Ardeno_set_stretch();
}

}  // namespace

Widget create_Ardeno_set_stretch() { return _Ux_create_Ardeno_set_stretch(); }
