// Widgets of the help window; its handlers are in app/help.cpp.
#include "app/dialog_runtime.h"
#include "app/help.h"
#include "app/startup.h"
#include "base/globals.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <X11/Shell.h>

namespace {

// Builds a popup shell with a large text, a search line with a Find button beside it, and a Close
// button along the bottom. The form's attachments chain the widgets upwards from Close, so their
// creation order follows that chain. User actions reach the handlers through Ux_callback with the
// record in UxArdeno_helpContext, which creation sets before any widget is built.
void activateCB_pushButton48(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_helpContext, w, Plot_helpexit);
}
void activateCB_pushButton75(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_helpContext, w, Plot_helpfind);
}
void valueChangedCB_text69(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_helpContext, w, Ard_helpchange);
}
void destroyCB_Ardeno_help(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_helpContext, w, Plot_helpdestroy);
}

Widget _Uxbuild_Ardeno_help()
{
    ArdenoHelpContext *c = UxArdeno_helpContext;
    // The title and icon name go to the window manager, since a top-level shell gets a window of
    // its own. The function returns the form inside it, so a caller reaches the shell as the
    // form's parent.
    Widget shell = XtVaCreatePopupShell("Ardeno_help_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(507), XmNy, Ard_zoom_y(155), XmNwidth, Ard_zoom_width(563),
                                        XmNheight, Ard_zoom_height(662), XmNtitle, "Ardeno_help", XmNiconName,
                                        "Ardeno_help", XmNshellUnitType, XmPIXELS, nullptr);
    c->Ardeno_help = XtVaCreateManagedWidget("Ardeno_help", xmFormWidgetClass, shell, XmNwidth,
                                             Ard_zoom_width(563), XmNheight, Ard_zoom_height(662), XmNunitType,
                                             XmPIXELS, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    // Anchor of the layout: attached to three sides of the form and named as the bottom neighbour
    // of both the Find button and the search line. It therefore has to exist before them.
    c->pushButton48 = XtVaCreateManagedWidget(
        "pushButton48", xmPushButtonWidgetClass, c->Ardeno_help, XmNx, Ard_zoom_x(1), XmNy, Ard_zoom_y(630),
        XmNwidth, Ard_zoom_width(553), XmNheight, Ard_zoom_height(25), XmNleftAttachment, XmATTACH_FORM,
        XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XtVaTypedArg, XmNlabelString,
        XmRString, "Close", 6, XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    // Fixed to the right edge and directly on top of Close. With no left attachment it keeps its
    // own width, and the search line takes what remains of the row.
    c->pushButton75 = XtVaCreateManagedWidget(
        "pushButton75", xmPushButtonWidgetClass, c->Ardeno_help, XmNx, Ard_zoom_x(463), XmNy, Ard_zoom_y(612),
        XmNwidth, Ard_zoom_width(99), XmNheight, Ard_zoom_height(25), XmNrightAttachment, XmATTACH_FORM,
        XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, c->pushButton48, XmNbottomOffset, 0,
        XtVaTypedArg, XmNlabelString, XmRString, "Find", 5, XtVaTypedArg, XmNforeground, XmRString, "black", 6,
        XtVaTypedArg, XmNhighlightColor, XmRString, "black", 6, nullptr);
    // Stretches from the left edge to 2 pixels before Find, so the width of 437 is not final: with
    // unchanged zoom values about 563 - 99 - 2 = 462 remain. In multi-line mode the Return key
    // inserts a newline instead of activating, so it reaches the program as a value change.
    c->text69 = XtVaCreateManagedWidget(
        "text69", xmTextWidgetClass, c->Ardeno_help, XmNx, Ard_zoom_x(0), XmNy, Ard_zoom_y(610), XmNwidth,
        Ard_zoom_width(437), XmNheight, Ard_zoom_height(22), XmNeditMode, XmMULTI_LINE_EDIT, XmNmarginHeight,
        WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, XmNborderWidth, 1, XtVaTypedArg, XmNborderColor, XmRString,
        "red", 4, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget,
        c->pushButton75, XmNrightOffset, 2, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
        c->pushButton48, XmNbottomOffset, 2, nullptr);
    // Attached on four sides, so it takes up the height left above the search line, whatever
    // XmNheight says. With the application-defined policy the window makes no scroll bars itself;
    // the text created inside it supplies them.
    c->scrolledWindow4 = XtVaCreateManagedWidget(
        "scrolledWindow4", xmScrolledWindowWidgetClass, c->Ardeno_help, XmNx, 0, XmNy, Ard_zoom_y(3), XmNheight,
        Ard_zoom_height(300), XmNshadowThickness, 0, XmNscrollBarDisplayPolicy, XmSTATIC, XmNvisualPolicy,
        XmVARIABLE, XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNleftAttachment, XmATTACH_FORM,
        XmNtopAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
        XmNbottomWidget, c->text69, XmNbottomOffset, 4, nullptr);
    c->scrolledText2 = XtVaCreateManagedWidget("scrolledText2", xmTextWidgetClass, c->scrolledWindow4, XmNwidth,
                                               Ard_zoom_width(537), XmNheight, Ard_zoom_height(606), XmNeditMode,
                                               XmMULTI_LINE_EDIT, nullptr);
    // Depends on the record's layout: the Widget fields from Ardeno_help to scrolledText2 must be
    // adjacent, and must have been filled by now.
    for (Widget *w = &c->Ardeno_help; w <= &c->scrolledText2; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(c->Ardeno_help, destroyCB_Ardeno_help, c);
    XtAddCallback(c->pushButton48, XmNactivateCallback, activateCB_pushButton48, c);
    XtAddCallback(c->pushButton75, XmNactivateCallback, activateCB_pushButton75, c);
    // Fires after any change of the text, including one made by the program with XmTextSetString,
    // so Ard_helpchange also runs when another handler rewrites the line.
    XtAddCallback(c->text69, XmNvalueChangedCallback, valueChangedCB_text69, c);
    return c->Ardeno_help;
}

Widget _Ux_create_Ardeno_help()
{
    // Replaces the global that the callbacks read, so they serve the dialog created last.
    UxArdeno_helpContext = Ard_new_context<ArdenoHelpContext>();
    return _Uxbuild_Ardeno_help();
}

}  // namespace

Widget create_Ardeno_help() { return _Ux_create_Ardeno_help(); }
