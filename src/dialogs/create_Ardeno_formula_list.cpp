// Widgets of the formula history viewer; its handlers are in app/formula_dialog.cpp.
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "base/globals.h"
#include "app/startup.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <X11/Shell.h>

namespace {

// Builds a popup shell holding a multi-line text above a Close button, and ties the button and the
// form's destruction to Plot_fmlistexit and Plot_fmlistdestroy. Creation allocates the record,
// stores it in UxArdeno_formula_listContext and then fills its widget fields. The callbacks read
// that global when they fire and ignore their client data, so it has to name this dialog's record
// while the dialog lives.
void activateCB_pushButton125(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_formula_listContext, w, Plot_fmlistexit);
}
void destroyCB_Ardeno_formula_list(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_formula_listContext, w, Plot_fmlistdestroy);
}

Widget _Uxbuild_Ardeno_formula_list()
{
    ArdenoFormulaListContext *c = UxArdeno_formula_listContext;
    // A popup shell stays off the screen until it is popped up, and nothing here does that.
    Widget shell = XtVaCreatePopupShell(
        "Ardeno_formula_list_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(523), XmNy,
        Ard_zoom_y(189), XmNwidth, Ard_zoom_width(400), XmNheight, Ard_zoom_height(230), XmNtitle,
        "Ardeno_formula_list", XmNiconName, "Ardeno_formula_list", nullptr);
    c->Ardeno_formula_list = XtVaCreateManagedWidget(
        "Ardeno_formula_list", xmFormWidgetClass, shell, XmNwidth, Ard_zoom_width(400), XmNheight,
        Ard_zoom_height(230), XmNunitType, XmPIXELS, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    // Created before the scrolled window, which names it as XmNbottomWidget. The attachments
    // decide the final place: y 630 lies outside the 230-high form, yet the bottom attachment puts
    // the button on the lower edge. The 6 counts the five letters of "Close" plus the terminating
    // zero.
    c->pushButton125 = XtVaCreateManagedWidget(
        "pushButton125", xmPushButtonWidgetClass, c->Ardeno_formula_list, XmNx, Ard_zoom_x(1), XmNy, Ard_zoom_y(630),
        XmNwidth, Ard_zoom_width(553), XmNheight, Ard_zoom_height(25), XmNleftAttachment, XmATTACH_FORM,
        XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XtVaTypedArg, XmNlabelString,
        XmRString, "Close", 6, XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    c->scrolledWindow18 = XtVaCreateManagedWidget(
        "scrolledWindow18", xmScrolledWindowWidgetClass, c->Ardeno_formula_list, XmNx, 0, XmNy, Ard_zoom_y(3),
        XmNshadowThickness, 0, XmNscrollBarDisplayPolicy, XmSTATIC, XmNvisualPolicy, XmVARIABLE,
        XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
        XmNbottomWidget, c->pushButton125, nullptr);
    c->scrolledText13 = XtVaCreateManagedWidget("scrolledText13", xmTextWidgetClass, c->scrolledWindow18, XmNwidth,
                                                Ard_zoom_width(537), XmNheight, Ard_zoom_height(606), XmNeditMode,
                                                XmMULTI_LINE_EDIT, nullptr);
    // Walks the record like an array, so the fields from Ardeno_formula_list to scrolledText13
    // must be adjacent Widget members; one placed outside that range gets no context.
    for (Widget *w = &c->Ardeno_formula_list; w <= &c->scrolledText13; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(c->Ardeno_formula_list, destroyCB_Ardeno_formula_list, c);
    XtAddCallback(c->pushButton125, XmNactivateCallback, activateCB_pushButton125, c);
    return c->Ardeno_formula_list;
}

Widget _Ux_create_Ardeno_formula_list()
{
    // Must be set before the build function runs, which reads its record from this global.
    UxArdeno_formula_listContext = Ard_new_context<ArdenoFormulaListContext>();
    return _Uxbuild_Ardeno_formula_list();
}

}  // namespace

Widget create_Ardeno_formula_list() { return _Ux_create_Ardeno_formula_list(); }
