// Widgets of the digitizer dialog: the column of the steps' panels on the
// left with Close below them; on the right the canvas, and under it the
// picture's tools beside the message area. The whole dialog is 694 pixels
// high, so that it fits a 768-row screen with a window manager's title
// bar. Its handlers are in app/digitizer_window.cpp.
#include "app/digitizer_window.h"
#include "dialogs/dialog_parts.h"

#include <Xm/DrawingA.h>
#include <Xm/Separator.h>

namespace {

using namespace dialog_parts;

// The handler is a template argument, so forward<Plot_digiexit> and forward<Plot_Digitzoom> are
// separate functions with the signature Xt wants for a callback. The client data and call data are
// dropped, and the context is read from the global when the event arrives, not when the callback
// was added.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_digitizerContext, w, Handler);
}

// Adapts Plot_Digittopy, which takes an int, to the callable without arguments that Ux_callback
// gets elsewhere. Which is a compile-time constant, so the lambda needs no capture.
template <int Which>
void calibration(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_digitizerContext, w, [] { Plot_Digittopy(Which); });
}

// Builds the widget tree in three stages: create the widgets and store them in the context, attach
// the context to them, then add the callbacks. Returns the top board.
Widget _Uxbuild_Ardeno_digitizer()
{
    // The global must already hold a new context here; _Ux_create_Ardeno_digitizer sets it just
    // before the call.
    ArdenoDigitizerContext *c = UxArdeno_digitizerContext;
    // Positions below are relative to this 896 by 694 board. The lowest widget, the grab button,
    // starts at 665 and is 28 high, so it ends at 693, just inside.
    c->Ardeno_digitizer = Ard_dialog_board("Ardeno_digitizer", 299, 44, 896, 694);
    Widget top = c->Ardeno_digitizer;

    c->pushButton107 = button("pushButton107", "Close", top, {158, 662, 72, 28});
    // The separator is created without a geometry and gets its position and size from place, in
    // the same units as the other widgets.
    c->separator5 = XtVaCreateManagedWidget("separator5", xmSeparatorWidgetClass, top, nullptr);
    place(c->separator5, {5, 402, 225, 8});

    // From here p is the panel being filled, and the coordinates of its children count from the
    // panel's own corner. The panel ends at 434 + 94 = 528 and the next one starts at 532; keep
    // such gaps when changing a height.
    c->bulletinBoard44 = panel("bulletinBoard44", top, {5, 434, 225, 94});
    Widget p = c->bulletinBoard44;
    c->label202 = label("label202", "Smooth curve", p, {5, 2, 213, 18}, "red", XmALIGNMENT_CENTER);
    c->text133 = field("text133", p, {5, 24, 80, 30}, "5.0");
    c->label203 = label("label203", "Window size (points)", p, {90, 30, 130, 20});
    c->pushButton108 = button("pushButton108", "Apply", p, {5, 60, 100, 28});
    c->pushButton119 = button("pushButton119", "Undo", p, {115, 60, 100, 28});

    c->bulletinBoard47 = panel("bulletinBoard47", top, {5, 532, 225, 126});
    p = c->bulletinBoard47;
    c->label211 = label("label211", "Resample curve", p, {5, 2, 213, 18}, "red", XmALIGNMENT_CENTER);
    // Each field lies directly under its caption: the X Start label covers y 22 to 40 and this
    // field starts at 40; X Step covers 74 to 92 and its field starts at 92.
    c->text138 = field("text138", p, {5, 40, 100, 30});
    c->text139 = field("text139", p, {115, 40, 100, 30});
    c->label212 = label("label212", "X Start   ", p, {5, 22, 100, 18});
    c->label213 = label("label213", "X End   ", p, {115, 22, 100, 18});
    c->text134 = field("text134", p, {5, 92, 100, 30});
    c->label204 = label("label204", "X Step", p, {5, 74, 100, 18});
    c->pushButton109 = button("pushButton109", "Apply", p, {112, 92, 52, 28});
    c->pushButton120 = button("pushButton120", "Undo", p, {167, 92, 52, 28});

    c->pushButton111 = button("pushButton111", "Switch image (BW/Color)", top, {235, 565, 225, 28});
    c->label206 = label("label206", "First step initialization", top, {5, 4, 225, 20}, "red", XmALIGNMENT_CENTER);
    // The caption has a line break, hence a height of 46 against 28 for the one-line buttons.
    // pushButton73 takes the same y and height to form a pair with it.
    c->pushButton112 = button("pushButton112", "Start\ndigitalization", top, {5, 352, 108, 46});

    c->bulletinBoard45 = panel("bulletinBoard45", top, {5, 26, 225, 130});
    p = c->bulletinBoard45;
    c->label205 = label("label205", "Axes definition (pixel unit)", p, {5, 2, 213, 18}, "red", XmALIGNMENT_CENTER);
    c->pushButton110 = button("pushButton110", "Top of Y axis", p, {5, 24, 110, 30});
    c->pushButton113 = button("pushButton113", "Graph origin", p, {5, 58, 110, 30});
    c->pushButton114 = button("pushButton114", "End of X axis", p, {5, 92, 110, 30});
    // The three labels start with the same text and stand to the right of the three axis buttons,
    // each 4 pixels below the top of its button: 28 against 24, 62 against 58, 96 against 92.
    c->label241 = label("label241", "Axes definition (pixel unit)", p, {120, 28, 100, 22});
    c->label242 = label("label242", "Axes definition (pixel unit)", p, {120, 62, 100, 22});
    c->label243 = label("label243", "Axes definition (pixel unit)", p, {120, 96, 100, 22});

    // The left column is stacked by hand: the axes panel ends at 156, the log toggles cover 160 to
    // 186, and this panel runs from 190 to 322, before the second step's title at 328. A taller
    // panel means moving everything under it.
    c->bulletinBoard46 = panel("bulletinBoard46", top, {5, 190, 225, 132});
    p = c->bulletinBoard46;
    c->text140 = field("text140", p, {5, 42, 100, 30});
    c->text141 = field("text141", p, {115, 42, 100, 30});
    c->label208 = label("label208", "X Start   ", p, {5, 22, 100, 18});
    c->label209 = label("label209", "X End   ", p, {115, 22, 100, 18});
    c->text142 = field("text142", p, {5, 96, 100, 30});
    c->label210 = label("label210", "Y Start", p, {5, 76, 100, 18});
    c->text143 = field("text143", p, {115, 96, 100, 30});
    c->label214 = label("label214", "Y End", p, {115, 76, 100, 18});
    c->label207 = label("label207", "Axes scales (user unit)", p, {5, 2, 213, 18}, "red", XmALIGNMENT_CENTER);

    c->label215 = label("label215", "Second step digitalization", top, {5, 328, 225, 20}, "red", XmALIGNMENT_CENTER);
    c->label216 = label("label216", "Last step (Optional)", top, {5, 410, 225, 20}, "red", XmALIGNMENT_CENTER);

    // A grid of three columns, 70 wide with gaps of 3, so they start at 3, 76 and 149. The clear
    // button spans the last two columns: 70 + 3 + 70 = 143.
    c->bulletinBoard48 = panel("bulletinBoard48", top, {235, 597, 225, 64});
    p = c->bulletinBoard48;
    c->pushButton115 = button("pushButton115", "Zoom", p, {3, 3, 70, 27});
    c->pushButton116 = button("pushButton116", "UnZoom", p, {76, 3, 70, 27});
    c->pushButton117 = button("pushButton117", "US Down", p, {149, 3, 70, 27});
    c->pushButton118 = button("pushButton118", "LS Right", p, {3, 33, 70, 27});
    c->pushButton74 = button("pushButton74", "Clear pixel area", p, {76, 33, 143, 27});

    // One call fills two fields: the text widget is the return value, and the scrolled window
    // around it is stored through the last argument.
    c->scrolledText12 =
        scrolled_text("scrolledWindow15", "scrolledText12", top, 465, 565, 410, 108, &c->scrolledWindow15);
    // Zero margins and XmRESIZE_NONE keep the canvas at the size given by place, whatever children
    // it may get. It reaches the right edge of the board (235 + 661 = 896) and ends at 560, 5
    // above the tools.
    c->drawingArea3 = XtVaCreateManagedWidget("drawingArea3", xmDrawingAreaWidgetClass, top, XmNmarginWidth, 0,
                                              XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    place(c->drawingArea3, {235, 0, 661, 560});
    c->toggleButton10 = toggle("toggleButton10", "X log", top, {5, 160, 108, 26}, "green");
    c->toggleButton11 = toggle("toggleButton11", "Y log", top, {120, 160, 108, 26}, "green");
    c->pushButton44 = button("pushButton44", "Grab image from display", top, {235, 665, 225, 28});
    c->pushButton73 = button("pushButton73", "Stop\ndigitalization", top, {120, 352, 108, 46});

    // Walks the context as a run of Widget fields from Ardeno_digitizer up to and including
    // pushButton73. The fields between the two must all be Widgets and be set by now; a new widget
    // has to be declared inside that run to get its context.
    for (Widget *w = &c->Ardeno_digitizer; w <= &c->pushButton73; ++w)
        UxPutContext(*w, c);
    // Destruction of the top board goes through the same forwarding as the buttons. The c passed
    // here and below is the client data, which forward ignores.
    Ard_dialog_destroy_callbacks(top, forward<Plot_digitizerdestroy>, c);
    XtAddCallback(c->pushButton107, XmNactivateCallback, forward<Plot_digiexit>, c);
    XtAddCallback(c->pushButton108, XmNactivateCallback, forward<Plot_digismooth>, c);
    XtAddCallback(c->pushButton119, XmNactivateCallback, forward<Plot_digismoothun>, c);
    XtAddCallback(c->pushButton109, XmNactivateCallback, forward<Plot_digisample>, c);
    XtAddCallback(c->pushButton120, XmNactivateCallback, forward<Plot_digisampleun>, c);
    XtAddCallback(c->pushButton111, XmNactivateCallback, forward<Plot_DigitColorSwitch>, c);
    XtAddCallback(c->pushButton112, XmNactivateCallback, forward<Plot_Digitstart>, c);
    // The argument tells the axis points apart, in the order of the buttons from top to bottom: 0
    // is the top of the Y axis, 1 the graph origin, 2 the end of the X axis.
    XtAddCallback(c->pushButton110, XmNactivateCallback, calibration<0>, c);
    XtAddCallback(c->pushButton113, XmNactivateCallback, calibration<1>, c);
    XtAddCallback(c->pushButton114, XmNactivateCallback, calibration<2>, c);
    XtAddCallback(c->pushButton115, XmNactivateCallback, forward<Plot_Digitzoom>, c);
    XtAddCallback(c->pushButton116, XmNactivateCallback, forward<Plot_Digitunzoom>, c);
    XtAddCallback(c->pushButton117, XmNactivateCallback, forward<Plot_Digitups>, c);
    XtAddCallback(c->pushButton118, XmNactivateCallback, forward<Plot_Digitlsr>, c);
    XtAddCallback(c->pushButton74, XmNactivateCallback, forward<Plot_digicleararea>, c);
    // Added after place has sized the canvas, so that first sizing does not reach the handler.
    // Neither handler receives the event or the exposed area, because forward drops the call data.
    XtAddCallback(c->drawingArea3, XmNresizeCallback, forward<Plot_resizedigiwindowmain>, c);
    XtAddCallback(c->drawingArea3, XmNexposeCallback, forward<Plot_exposedigiwindow>, c);
    XtAddCallback(c->pushButton44, XmNactivateCallback, forward<Plot_Digitgrab>, c);
    XtAddCallback(c->pushButton73, XmNactivateCallback, forward<Plot_Digitstop>, c);
    return top;
}

// The order matters: the context is stored in the global first, because the build function reads
// it from there. After a further call the global holds the newer context.
Widget _Ux_create_Ardeno_digitizer()
{
    UxArdeno_digitizerContext = Ard_new_context<ArdenoDigitizerContext>();
    return _Uxbuild_Ardeno_digitizer();
}

}  // namespace

// The one function here with external linkage; everything above is in the unnamed namespace, so
// names such as forward can be reused by the other dialogs.
Widget create_Ardeno_digitizer() { return _Ux_create_Ardeno_digitizer(); }
