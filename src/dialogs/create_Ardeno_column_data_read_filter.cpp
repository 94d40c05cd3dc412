// Widgets of the column data filter dialog; its handlers are in
// app/read_dialog.cpp.
#include "app/dialog_runtime.h"
#include "app/column_filter_dialog.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

namespace {

// Position and size are given unscaled and pass through the Ard_zoom functions here, so callers
// must not scale them. The height is fixed at 28 before scaling.
Widget button(const char *name, const char *text, Widget parent, int x, int y, int width)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                       Ard_zoom_y(y), XmNwidth, Ard_zoom_width(width), XmNheight,
                                       Ard_zoom_height(28), XmNlabelString, s, nullptr);
    // The widget keeps its own copy of the label string, so the local one is released here.
    XmStringFree(s);
    return w;
}

// XmStringCreateLtoR turns a newline in the text into a line break, which the two-line heading of
// the filter editor needs. XmNrecomputeSize is off, so the label keeps the given size whatever its
// text.
Widget label(const char *name, const char *text, Widget parent, int x, int y, int width, int height)
{
    XmString s = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
                                       XmNwidth, Ard_zoom_width(width), XmNheight, Ard_zoom_height(height),
                                       XmNrecomputeSize, False, XmNalignment, XmALIGNMENT_BEGINNING, XmNlabelString,
                                       s, nullptr);
    XmStringFree(s);
    return w;
}

// No width or height is set: the window takes its size from the text widget created inside it.
// With XmAPPLICATION_DEFINED, scrolling is left to that text widget.
Widget scrolled(const char *name, Widget parent, int x, int y)
{
    return XtVaCreateManagedWidget(name, xmScrolledWindowWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                   Ard_zoom_y(y), XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNvisualPolicy,
                                   XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, XmNshadowThickness, 0, nullptr);
}

// The parent must be a window made by scrolled. An editable text keeps long lines and scrolls
// sideways; a read-only one wraps at words instead. The two settings go together, because Motif
// ignores word wrap while horizontal scrolling is on.
Widget editor(const char *name, Widget parent, int width, int height, bool editable)
{
    return XtVaCreateManagedWidget(name, xmTextWidgetClass, parent, XmNwidth, Ard_zoom_width(width), XmNheight,
                                   Ard_zoom_height(height), XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable,
                                   editable ? True : False, XmNwordWrap, editable ? False : True,
                                   XmNscrollHorizontal, editable ? True : False, XmNautoShowCursorPosition, True,
                                   nullptr);
}

// Ignores the client data and works with the global context pointer.
void activateCB_pushButton40(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_column_data_read_filterContext, w, Ard_CDRFexit);
}
void activateCB_pushButton41(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_column_data_read_filterContext, w, Ard_CDRFApply);
}
// Calls the handler directly instead of going through Ux_callback like the two button callbacks,
// so it neither uses the widget nor passes on a context.
void destroyCB_Ardeno_column_data_read_filter(Widget, XtPointer, XtPointer) { Ardeno_CDERFdestroy(); }

Widget _Uxbuild_Ardeno_column_data_read_filter()
{
    // Set by create_Ardeno_column_data_read_filter just before this call.
    ArdenoFilterContext *c = UxArdeno_column_data_read_filterContext;
    Widget top = Ard_dialog_board("Ardeno_column_data_read_filter", 200, 100, 470, 560);
    c->w[0] = top;
    c->w[1] = button("pushButton40", "Close", top, 10, 522, 450);
    c->w[2] = label("label2", "User filter editor : value <= CColumnNb <= value\n # comment the line ", top, 10, 5,
                    450, 40);
    // The scrolled window comes before its editor, which takes it as parent. The same holds for
    // w[6] and w[7].
    c->w[3] = scrolled("scrolledWindow29", top, 10, 48);
    c->w[4] = editor("scrolledText19", c->w[3], 440, 194, true);
    c->w[5] = button("pushButton41", "Analyze user filter editor", top, 10, 262, 450);
    c->w[6] = scrolled("scrolledWindow30", top, 10, 318);
    // The final argument makes this the read-only, wrapping text for the result of the analysis,
    // while w[4] is the one the user types in.
    c->w[7] = editor("scrolledText20", c->w[6], 440, 195, false);
    c->w[8] = label("label3", "Analyzed filter", top, 10, 295, 450, 20);
    // By now w[0] to w[8] are filled; a new widget has to be created above this loop to be
    // registered.
    for (Widget w : c->w)
        UxPutContext(w, c);
    Ard_dialog_destroy_callbacks(top, destroyCB_Ardeno_column_data_read_filter, c);
    XtAddCallback(c->w[1], XmNactivateCallback, activateCB_pushButton40, c);
    XtAddCallback(c->w[5], XmNactivateCallback, activateCB_pushButton41, c);
    return top;
}

}  // namespace

Widget create_Ardeno_column_data_read_filter()
{
    // The builder and the button callbacks all reach the context through this pointer, so it is
    // set first.
    UxArdeno_column_data_read_filterContext = Ard_new_context<ArdenoFilterContext>();
    return _Uxbuild_Ardeno_column_data_read_filter();
}
