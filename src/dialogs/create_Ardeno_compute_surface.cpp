// Widgets of the compute-surface dialog; its handlers are in
// app/compute_surface_dialog.cpp.
#include "app/compute_surface_dialog.h"
#include "dialogs/dialog_parts.h"

namespace {

using namespace dialog_parts;

// The client data is ignored: the context comes from the global pointer, and the widget is passed
// on to Ux_callback.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_compute_surfaceContext, w, Handler);
}

Widget _Uxbuild_Ardeno_compute_surface()
{
    ArdenoComputeSurfaceContext *c = UxArdeno_compute_surfaceContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_compute_surface", 470, 330, 247, 332);
    Widget top = w[0];
    w[1] = button("pushButton138", "Apply", top, {8, 268, 230, 25});
    w[2] = button("pushButton139", "Close", top, {8, 298, 230, 25});
    w[3] = label("label190", "Surface box parameters", top, {8, 38, 230, 22}, "blue", XmALIGNMENT_CENTER);
    // The fields form a grid with X at x = 8, Y at x = 126, and rows for start, end and step.
    // Slots don't follow the screen: X uses w[6], w[9], w[13] and Y uses w[4], w[8], w[12], so
    // look a field up by its position rather than its number.
    w[4] = field("text130", top, {126, 66, 62, 25});
    w[5] = label("label191", "Y start", top, {190, 66, 52, 25});
    w[6] = field("text131", top, {8, 66, 62, 25});
    w[7] = label("label192", "X start", top, {72, 66, 52, 25});
    w[8] = field("text132", top, {126, 96, 62, 25});
    w[9] = field("text133", top, {8, 96, 62, 25});
    w[10] = label("label193", "X end", top, {72, 96, 52, 25});
    w[11] = label("label194", "Y end", top, {190, 96, 52, 25});
    w[12] = field("text134", top, {126, 126, 62, 25});
    w[13] = field("text135", top, {8, 126, 62, 25});
    w[14] = label("label195", "Y step", top, {190, 126, 52, 25});
    w[15] = label("label196", "X step", top, {72, 126, 52, 25});
    w[16] = toggle("toggleButton17", "Freeze editor values", top, {8, 238, 230, 23}, "green");
    w[17] = label("label197", "Surface box parameters...........................", top, {8, 160, 230, 70}, "black",
                  XmALIGNMENT_CENTER);
    // Created last but placed at the top of the board, at y = 8.
    w[18] = toggle("toggleButton18", "Z units (% of dots within a box)", top, {8, 8, 230, 23}, "green");

    // Needs all slots from w[0] to w[18] filled, so it follows the last widget.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_compsurfdestroy>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Plot_applycompsurf>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Plot_quitcompsurf>, c);
    // A toggle reports changes through this callback list, not the activate list. The other
    // toggle, w[16], gets no callback here.
    XtAddCallback(w[18], XmNvalueChangedCallback, forward<Plot_surfacetype>, c);
    return top;
}

Widget _Ux_create_Ardeno_compute_surface()
{
    // Must be assigned before the build, which copies the pointer into a local.
    UxArdeno_compute_surfaceContext = Ard_new_context<ArdenoComputeSurfaceContext>();
    return _Uxbuild_Ardeno_compute_surface();
}

}  // namespace

Widget create_Ardeno_compute_surface() { return _Ux_create_Ardeno_compute_surface(); }
