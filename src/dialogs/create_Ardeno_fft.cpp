// Widgets of the FFT dialog; its handlers are in app/fft_dialog.cpp.
#include "app/analysis_dialogs.h"
#include "dialogs/dialog_parts.h"

namespace {

using namespace dialog_parts;

// Turns a handler without arguments into an Xt callback. The context is looked up in the global
// when the event arrives.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_fftContext, w, Handler);
}

// The widgets are kept in an array, so a widget is known by its index. Inserting one in the middle
// shifts the later indices, and the parents and callbacks below that use them must follow.
Widget _Uxbuild_Ardeno_fft()
{
    ArdenoFftContext *c = UxArdeno_fftContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_fft", 192, 0, 377, 526);
    Widget top = w[0];
    w[1] = label("label145", "Fast Fourier Transform", top, {10, 10, 341, 20}, "red", XmALIGNMENT_CENTER);
    // Fills two slots: the text widget goes to w[3] by the return value, the scrolled window to
    // w[2] through the pointer.
    w[3] = scrolled_text("scrolledWindow9", "scrolledText6", top, 10, 35, 339, 180, &w[2]);
    w[4] = button("pushButton92", "Close", top, {12, 496, 344, 25});
    w[5] = button("pushButton93", "Clear FFT & inverse FFT", top, {177, 267, 176, 25});
    w[6] = button("pushButton94", "Apply", top, {13, 267, 160, 25});
    w[7] = toggle("toggleButton52", "Compute X = f(Y)", top, {15, 239, 340, 23}, "green");
    colour(w[7], XmNhighlightColor, "red");
    // From here widgets have w[8] or, further down, w[13] as parent, and their coordinates count
    // from that panel's corner.
    w[8] = panel("bulletinBoard34", top, {15, 295, 336, 82});
    w[9] = field("text33", w[8], {9, 49, 163, 25});
    border(w[9], "red");
    w[10] = button("pushButton96", "Apply", w[8], {190, 50, 128, 25});
    w[11] = label("label146", "Reduce spectrum", w[8], {9, 6, 321, 15}, "red", XmALIGNMENT_CENTER);
    w[12] = label("label154", "Allowable correlation", w[8], {8, 28, 303, 20});
    w[13] = panel("bulletinBoard35", top, {14, 383, 336, 109});
    w[14] = field("text36", w[13], {15, 50, 146, 25});
    border(w[14], "red");
    w[15] = button("pushButton95", "Do", w[13], {13, 80, 152, 25});
    w[16] = button("pushButton97", "Undo", w[13], {170, 80, 152, 25});
    w[17] = label("label147", "Delete a component", w[13], {1, 4, 321, 20}, "red", XmALIGNMENT_CENTER);
    w[18] = field("text95", w[13], {172, 50, 145, 25});
    border(w[18], "red");
    w[19] = label("label152", "Curve no.", w[13], {14, 30, 152, 20}, "black", XmALIGNMENT_CENTER);
    w[20] = label("label153", "Component no.", w[13], {173, 32, 162, 20}, "black", XmALIGNMENT_CENTER);

    // Covers the whole array, so each slot must have been filled above, including w[2].
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_fft_Destroy>, c);
    XtAddCallback(w[4], XmNactivateCallback, forward<Plot_fftexit>, c);
    XtAddCallback(w[5], XmNactivateCallback, forward<Plot_fftclearplots>, c);
    XtAddCallback(w[6], XmNactivateCallback, forward<Plot_fftapply>, c);
    // A toggle reports through XmNvalueChangedCallback, while the push buttons use
    // XmNactivateCallback.
    XtAddCallback(w[7], XmNvalueChangedCallback, forward<Plot_fftXFY>, c);
    XtAddCallback(w[10], XmNactivateCallback, forward<Plot_fftreduce>, c);
    XtAddCallback(w[15], XmNactivateCallback, forward<Plot_fftdo>, c);
    XtAddCallback(w[16], XmNactivateCallback, forward<Plot_fftundo>, c);
    return top;
}

// The build function reads the global, so the new context has to be stored there first.
Widget _Ux_create_Ardeno_fft()
{
    UxArdeno_fftContext = Ard_new_context<ArdenoFftContext>();
    return _Uxbuild_Ardeno_fft();
}

}  // namespace

// Gives other source files access to the dialog; the rest has internal linkage.
Widget create_Ardeno_fft() { return _Ux_create_Ardeno_fft(); }
