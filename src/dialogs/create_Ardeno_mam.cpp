// Widgets of the user-equation fit dialog; its handlers are in
// app/smooth_dialog.cpp.
#include "app/smooth_dialog.h"
#include "dialogs/dialog_parts.h"

#include <string>

namespace {

using namespace dialog_parts;

// Builds the board of a fit dialog: an equation text on top, starting conditions and numeric
// limits in the middle, a second scrolled text under the syntax hints, and a stop toggle above
// Close and Apply. The callbacks pass no values on; they run their handler with the record in
// UxArdeno_mamContext, through which the input widgets can be reached. That global is set before
// the build and read again at each callback.
void activateCB_pushButton84(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_mamContext, w, Plot_mamexit); }
void activateCB_pushButton85(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_mamContext, w, Plot_mamapply); }
void valueChangedCB_toggleButton47(Widget w, XtPointer, XtPointer)
{
    // Runs when the toggle is set and also when it is cleared. The new state in the call data is
    // not passed on.
    Ux_callback(UxArdeno_mamContext, w, Plot_mamterm);
}
void destroyCB_Ardeno_mam(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_mamContext, w, Plot_mamdestroy); }

Widget _Uxbuild_Ardeno_mam()
{
    ArdenoMamContext *c = UxArdeno_mamContext;
    c->Ardeno_mam = Ard_dialog_board("Ardeno_mam", 498, 323, 470, 615);
    Widget b = c->Ardeno_mam;
    c->pushButton84 = button("pushButton84", "Close", b, {6, 588, 190, 25});
    std::string caption = "Fit equation: y=f(x,p1...pn)";
    // Pads the caption to 82 characters: the text has 28, so 54 spaces follow. A caption longer
    // than 82 would be cut here.
    caption.resize(82, ' ');
    c->label131 = label("label131", caption.c_str(), b, {10, 32, 397, 20}, "red");
    border(c->label131, "red");
    c->label132 = label("label132", "Operands : pi, X, Y, any user string", b, {6, 328, 398, 20});
    c->label133 = label("label133", "Operators: + - * / = ( ) ** & | ^", b, {6, 348, 396, 20});
    c->label134 = label("label134", "Functions: log log10 exp sqrt rnd abs int sign sin cos tan asin,sinh,asinh..",
                        b, {6, 368, 460, 20});
    // Yields two widgets: the text is returned, and the scrolled window around it is written
    // through the last argument. Both fields belong to the record and need a context below.
    c->scrolledText3 = scrolled_text("scrolledWindow6", "scrolledText3", b, 6, 388, 376, 150, &c->scrolledWindow6);
    c->label135 = label("label135", "Levenberg Marquardt method", b, {10, 10, 399, 20}, "black", XmALIGNMENT_CENTER);
    c->label136 = label("label136", "User initial conditions (ex: a=1,b=2.5...)", b, {12, 186, 398, 20}, "red");
    c->text87 = field("text87", b, {8, 208, 395, 25});
    c->pushButton85 = button("pushButton85", "Apply", b, {210, 588, 190, 25});
    c->text88 = field("text88", b, {6, 298, 120, 25}, "1.0e-5");
    c->label137 = label("label137", "Allowable relative error", b, {137, 301, 234, 21});
    c->toggleButton47 = toggle("toggleButton47", "Terminate fit loop", b, {6, 561, 388, 23}, "red");
    // Starts at 100 points, while text87 and the X step field text125 are given no starting value
    // here.
    c->text89 = field("text89", b, {7, 237, 120, 25}, "100");
    c->label138 = label("label138", "Number of output points", b, {138, 241, 236, 20});
    c->scrolledText7 = scrolled_text("scrolledWindow10", "scrolledText7", b, 10, 60, 386, 104, &c->scrolledWindow10);
    c->text125 = field("text125", b, {9, 266, 120, 25});
    c->label189 = label("label189", "X step", b, {140, 275, 83, 15});
    c->label190 = label("label190", "or", b, {153, 260, 83, 15}, "black", XmALIGNMENT_CENTER);

    // Relies on the order of fields in the record: label190 has to stay the last Widget of the
    // run, so a new field goes before it.
    for (Widget *w = &c->Ardeno_mam; w <= &c->label190; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(c->Ardeno_mam, destroyCB_Ardeno_mam, c);
    XtAddCallback(c->pushButton84, XmNactivateCallback, activateCB_pushButton84, c);
    XtAddCallback(c->pushButton85, XmNactivateCallback, activateCB_pushButton85, c);
    XtAddCallback(c->toggleButton47, XmNvalueChangedCallback, valueChangedCB_toggleButton47, c);
    return c->Ardeno_mam;
}

Widget _Ux_create_Ardeno_mam()
{
    // The record has to be in place before the build, which stores each widget in it.
    UxArdeno_mamContext = Ard_new_context<ArdenoMamContext>();
    return _Uxbuild_Ardeno_mam();
}

}  // namespace

Widget create_Ardeno_mam() { return _Ux_create_Ardeno_mam(); }
