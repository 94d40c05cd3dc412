// Widgets of the histogram dialog; its handlers are in app/stats_dialog.cpp.
#include "app/analysis_dialogs.h"
#include "dialogs/dialog_parts.h"

#include <Xm/RowColumn.h>

namespace {

using namespace dialog_parts;

// Xt callbacks have a fixed signature, so the handler comes in as a template argument and each one
// yields its own function.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_compute_histogramContext, w, Handler);
}

// Item is a template argument, which lets the lambda name it without a capture. For "Bars",
// style<1> ends in Plot_histotype(1).
template <int Item>
void style(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_compute_histogramContext, w, [] { Plot_histotype(Item); });
}

Widget _Uxbuild_Ardeno_compute_histogram()
{
    ArdenoComputeHistogramContext *c = UxArdeno_compute_histogramContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_compute_histogram", 452, 386, 269, 244);
    Widget top = w[0];
    w[1] = button("pushButton19", "Apply", top, {9, 190, 252, 25});
    w[2] = toggle("toggleButton1", "Freeze editor values", top, {9, 161, 247, 23}, "green");
    // Slot order differs from the order on screen: the fields are w[3], w[5] and w[6] from top to
    // bottom, with their labels in w[4], w[7] and w[8].
    w[3] = field("text120", top, {9, 72, 110, 25});
    border(w[3], "red");
    w[4] = label("label180", "Class size", top, {127, 73, 130, 25});
    w[5] = field("text121", top, {9, 102, 110, 25});
    border(w[5], "red");
    w[6] = field("text122", top, {9, 131, 110, 25});
    border(w[6], "red");
    w[7] = label("label181", "Minimum", top, {126, 102, 130, 25});
    w[8] = label("label182", "Maximum", top, {125, 131, 130, 25});
    w[9] = toggle("toggleButton8", "Cumulative", top, {9, 41, 113, 23}, "green");
    w[10] = toggle("toggleButton9", "Y unit (%)", top, {126, 41, 120, 23}, "green");
    w[11] = button("pushButton76", "Close", top, {9, 215, 252, 25});
    // The pane is left unmanaged, since the option menu that refers to it posts it when needed.
    w[12] = XmCreatePulldownMenu(top, const_cast<char *>("menu10_p13"), nullptr, 0);
    // Reads w[12] as the parent when called, so the pane must already be stored there.
    auto item = [c](const char *name, const char *text) {
        XmString s = XmStringCreateLocalized(const_cast<char *>(text));
        Widget x = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, c->w[12], XmNlabelString, s, nullptr);
        XmStringFree(s);
        return x;
    };
    w[13] = item("menu10_p1_b35", "Steps                     ");
    w[14] = item("menu10_p1_b36", "Bars");
    w[15] = item("menu10_p7_b7", "Bars with gap");
    // Exactly six resources are set below; a seventh needs a larger array. The counter is raised
    // in separate statements because the XtSetArg macro evaluates its first argument twice.
    Arg args[6];
    int n = 0;
    XtSetArg(args[n], XmNsubMenuId, w[12]);
    ++n;
    XtSetArg(args[n], XmNx, Ard_zoom_x(8));
    ++n;
    XtSetArg(args[n], XmNy, Ard_zoom_y(2));
    ++n;
    XtSetArg(args[n], XmNspacing, 0);
    ++n;
    XtSetArg(args[n], XmNmarginWidth, 0);
    ++n;
    XtSetArg(args[n], XmNmarginHeight, 0);
    ++n;
    w[16] = XmCreateOptionMenu(top, const_cast<char *>("menu34"), args, n);
    // XmCreateOptionMenu returns an unmanaged widget, which would stay invisible without this
    // call.
    XtManageChild(w[16]);

    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_comphistdestroy>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Plot_applycomphist>, c);
    XtAddCallback(w[11], XmNactivateCallback, forward<Plot_quitcomphist>, c);
    // The numbers follow the menu: 0 for "Steps", 1 for "Bars", 2 for "Bars with gap".
    XtAddCallback(w[13], XmNactivateCallback, style<0>, c);
    XtAddCallback(w[14], XmNactivateCallback, style<1>, c);
    XtAddCallback(w[15], XmNactivateCallback, style<2>, c);
    return top;
}

Widget _Ux_create_Ardeno_compute_histogram()
{
    // Set first because both the build and every callback go through this pointer.
    UxArdeno_compute_histogramContext = Ard_new_context<ArdenoComputeHistogramContext>();
    return _Uxbuild_Ardeno_compute_histogram();
}

}  // namespace

Widget create_Ardeno_compute_histogram() { return _Ux_create_Ardeno_compute_histogram(); }
