// Widgets of the read-warning panel; its handlers are in app/read_dialog.cpp.
#include "app/dialog_runtime.h"
#include "app/read_warning_dialog.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include <cstring>

namespace {

// Makes a left-aligned label of fixed height 20, scaled by the Ard_zoom functions. The colour
// varies between calls, so its size for XtVaTypedArg is computed with the zero byte: 4 for "red",
// 6 for "black". The compound string is freed afterwards because the widget holds its own copy.
Widget label(const char *name, const char *text, Widget parent, int x, int y, int width, const char *colour)
{
    XmString s = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
                                       XmNwidth, Ard_zoom_width(width), XmNheight, Ard_zoom_height(20),
                                       XmNrecomputeSize, False, XmNalignment, XmALIGNMENT_BEGINNING, XmNlabelString,
                                       s, XtVaTypedArg, XmNforeground, XmRString, colour,
                                       static_cast<int>(std::strlen(colour) + 1), nullptr);
    XmStringFree(s);
    return w;
}

// Close goes through Ux_callback with the dialog's context.
void activateCB_pushButton82(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_file_read_warningContext, w, Plot_frwok);
}
// Unlike the Close callback, this one calls its handler directly, without Ux_callback or the
// context.
void destroyCB_Ardeno_file_read_warning(Widget, XtPointer, XtPointer) { Plot_frwdestroy(); }

// Reads the context from the global, which must be set before the call, and fills its array w by
// index: 0 is the top board, 1 the Close button, 4 the framed panel, the others are labels.
Widget _Uxbuild_Ardeno_file_read_warning()
{
    ArdenoWarningContext *c = UxArdeno_file_read_warningContext;
    Widget top = Ard_dialog_board("Ardeno_file_read_warning", 120, 120, 470, 250);
    c->w[0] = top;
    XmString close = XmStringCreateLocalized(const_cast<char *>("Close"));
    c->w[1] = XtVaCreateManagedWidget("pushButton82", xmPushButtonWidgetClass, top, XmNx, Ard_zoom_x(10), XmNy,
                                      Ard_zoom_y(212), XmNwidth, Ard_zoom_width(450), XmNheight, Ard_zoom_height(28),
                                      XmNlabelString, close, nullptr);
    // The string can go as soon as the button exists, since the button has copied it.
    XmStringFree(close);
    c->w[2] = label("label129",
                    "First file line.....012345678901234567890123456789.................................", top, 10,
                    32, 450, "black");
    // Lies above w[2] although it has the higher index: y 8 against 32. Index order is not screen
    // order here.
    c->w[3] = label("label130", "First line of the file .........................................................",
                    top, 10, 8, 450, "black");
    // The frame for the five count labels. It must be created before them, as it is their parent,
    // and XmRESIZE_NONE keeps its height at 145 whatever they ask for.
    c->w[4] = XtVaCreateManagedWidget("bulletinBoard18", xmBulletinBoardWidgetClass, top, XmNx, Ard_zoom_x(10), XmNy,
                                      Ard_zoom_y(60), XmNwidth, Ard_zoom_width(450), XmNheight, Ard_zoom_height(145),
                                      XmNresizePolicy, XmRESIZE_NONE, XmNborderWidth, 1, XtVaTypedArg, XmNborderColor,
                                      XmRString, "green", 6, nullptr);
    // The rows are children of w[4] and 27 apart: 5, 32, 59, 86, 113. The last one ends at 113 +
    // 20 = 133, so a sixth row at 140 would not fit in the height of 145.
    c->w[5] = label("label124", "Skip lines number:................................", c->w[4], 5, 5, 430, "red");
    c->w[6] = label("label125", "Skip lines with ****** number:...........................", c->w[4], 5, 32, 430,
                    "red");
    c->w[7] = label("label126", "Maximun line length:.................................", c->w[4], 5, 59, 430, "red");
    c->w[8] = label("label127", "Translated characters number:..............................", c->w[4], 5, 86, 430,
                    "red");
    c->w[9] = label("label128", "Overflow corrected number:............................", c->w[4], 5, 113, 430,
                    "red");
    // Runs over the whole array, so it must come after the last slot has been filled.
    for (Widget w : c->w)
        UxPutContext(w, c);
    Ard_dialog_destroy_callbacks(top, destroyCB_Ardeno_file_read_warning, c);
    XtAddCallback(c->w[1], XmNactivateCallback, activateCB_pushButton82, c);
    return top;
}

}  // namespace

// Does both steps in one function: store a new context in the global, then build from it. The
// build function would otherwise find no context of its own to fill.
Widget create_Ardeno_file_read_warning()
{
    UxArdeno_file_read_warningContext = Ard_new_context<ArdenoWarningContext>();
    return _Uxbuild_Ardeno_file_read_warning();
}
