// Widgets of the file preview; its handlers are in app/read_dialog.cpp. A
// form: the text area fills it above the controls, which keep to its
// bottom edge.
#include "app/dialog_runtime.h"
#include "app/preview_dialog.h"
#include "app/read_dialog.h"
#include "app/startup.h"
#include "base/globals.h"

#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>

#include <cstring>

namespace {

// A child of the form held at `bottom` pixels above its bottom edge and
// `left` from its left edge (right: from the right edge instead).
void place(Widget w, int bottom, int left, bool right = false)
{
    // Only the bottom and one side are attached, so a control keeps its own size and moves with
    // the bottom edge when the form is resized. Before zooming, a 28 high button at 5 reaches up
    // to 33, which leaves a gap under the separator at 38.
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, Ard_zoom_y(bottom), nullptr);
    if (right)
        XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, Ard_zoom_x(left), nullptr);
    else
        XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, Ard_zoom_x(left), nullptr);
}

// The width is fixed by the caller and XmNrecomputeSize is off, so the text does not change the
// layout. Position is left to place(), which must be called separately.
Widget button(const char *name, const char *text, Widget parent, int width)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNwidth, Ard_zoom_width(width),
                                       XmNheight, Ard_zoom_height(28), XmNrecomputeSize, False, XmNlabelString, s,
                                       XtVaTypedArg, XmNforeground, XmRString, "black", 6, nullptr);
    // The widget keeps its own copy of a compound string, so this one is released as soon as the
    // widget exists. The label and menu item helpers do the same.
    XmStringFree(s);
    return w;
}

// Differs from button() in its height of 20, its left-aligned text and its choice of colour. The
// colour's size counts the terminating null, so "black" is passed as 6.
Widget label(const char *name, const char *text, Widget parent, int width, const char *colour)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNwidth, Ard_zoom_width(width), XmNheight,
                                       Ard_zoom_height(20), XmNrecomputeSize, False, XmNalignment,
                                       XmALIGNMENT_BEGINNING, XmNlabelString, s, XtVaTypedArg, XmNforeground,
                                       XmRString, colour, static_cast<int>(std::strlen(colour) + 1), nullptr);
    XmStringFree(s);
    return w;
}

// Both column fields come from here and share one size. They start empty, and no callback is
// attached to them in this dialog's build step.
Widget field(const char *name, Widget parent)
{
    return XtVaCreateManagedWidget(name, xmTextWidgetClass, parent, XmNwidth, Ard_zoom_width(60), XmNheight,
                                   Ard_zoom_height(28), XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth,
                                   WIDGET_MARGIN, XmNborderWidth, 1, XtVaTypedArg, XmNborderColor, XmRString, "red",
                                   4, nullptr);
}

// Menu entries are gadgets, which have no window of their own, and they get no size or place
// because the pulldown menu arranges them.
Widget item(const char *name, const char *text, Widget menu)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonGadgetClass, menu, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// The pulldown must exist first, since it is handed over at creation as the submenu.
// XmCreateOptionMenu returns an unmanaged widget, hence the XtManageChild call; the pulldown
// itself is left unmanaged, as it appears only when posted.
Widget option(const char *name, Widget parent, Widget pulldown)
{
    Arg args[1];
    XtSetArg(args[0], XmNsubMenuId, pulldown);
    Widget m = XmCreateOptionMenu(parent, const_cast<char *>(name), args, 1);
    XtManageChild(m);
    return m;
}

// Returns a reference to the global pointer itself, so the create function can assign through it
// and the build step can read the same variable.
ArdenoPreviewContext *&ctx() { return UxArdeno_previewContext; }

// Turns a handler without arguments into a toolkit callback at compile time, with the preview's
// context type and global already filled in.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<ArdenoPreviewContext, UxArdeno_previewContext, Handler>;
// As above, but with a number fixed per instance, so several entries can share one handler:
// forward_code<Plot_drawsingle, 2> and forward_code<Plot_drawsingle, 3> are two separate
// callbacks.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc forward_code = Ux_forward_code<ArdenoPreviewContext, UxArdeno_previewContext, Handler, Code>;
// Calls its handler directly, without the context forwarding that the button and menu callbacks
// use.
void destroyCB_Ardeno_preview(Widget, XtPointer, XtPointer) { Plot_previewdestroy(); }

// Slots of c->w are filled in creation order, and the callbacks at the end refer to them by
// number. Inserting a widget in the middle means renumbering both, along with any other use of
// those slots.
Widget _Uxbuild_Ardeno_preview()
{
    ArdenoPreviewContext *c = ctx();
    Widget shell = XtVaCreatePopupShell("Ardeno_preview_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(150), XmNy, Ard_zoom_y(60), XmNwidth, Ard_zoom_width(700),
                                        XmNheight, Ard_zoom_height(560), XmNtitle, "Ardeno_preview", XmNiconName,
                                        "Ardeno_preview", nullptr);
    Widget f = XtVaCreateManagedWidget("Ardeno_preview", xmFormWidgetClass, shell, XmNwidth, Ard_zoom_width(700),
                                       XmNheight, Ard_zoom_height(560), XmNunitType, XmPIXELS, nullptr);
    c->w[0] = f;
    c->w[1] = button("pushButton11", "Close", f, 150);
    place(c->w[1], 5, 5, true);
    c->w[2] = button("pushButton13", "Plot selection", f, 150);
    place(c->w[2], 5, 5);
    c->w[3] = XtVaCreateManagedWidget("separator2", xmSeparatorWidgetClass, f, XmNleftAttachment, XmATTACH_FORM,
                                      XmNrightAttachment, XmATTACH_FORM, nullptr);
    place(c->w[3], 38, 0);
    // The column row fits together from left to right: a field from 5 to 65, its label from 70 to
    // 140, the second field from 145 to 205, its label from 210 to 280, then the option menu at
    // 290. Labels sit at 49 and fields at 45 because their heights of 20 and 28 then share a
    // centre at 59.
    c->w[4] = field("text117", f);
    place(c->w[4], 45, 5);
    c->w[5] = label("label109", "X column", f, 70, "black");
    place(c->w[5], 49, 70);
    c->w[6] = label("label184", "Y column", f, 70, "black");
    place(c->w[6], 49, 210);
    c->w[7] = field("text118", f);
    place(c->w[7], 45, 145);
    // A pulldown lives in its own menu shell, so it takes no room in the form and is not placed;
    // only the option menu that opens it is.
    c->w[8] = XmCreatePulldownMenu(f, const_cast<char *>("menu1_p5"), nullptr, 0);
    c->w[9] = item("menu1_p1_b13", "New set", c->w[8]);
    c->w[10] = item("menu1_p1_b14", "Add Mode", c->w[8]);
    c->w[11] = item("menu1_p2_b1", "Replace Mode", c->w[8]);
    c->w[12] = item("menu1_p2_b2", "Merge Mode", c->w[8]);
    c->w[13] = option("menu31", f, c->w[8]);
    place(c->w[13], 42, 290);
    c->w[14] = XmCreatePulldownMenu(f, const_cast<char *>("menu1_p6"), nullptr, 0);
    c->w[15] = item("menu1_p1_b15", "Line Plot", c->w[14]);
    c->w[16] = item("menu1_p1_b16", "Scatter Plot", c->w[14]);
    c->w[17] = item("menu1_p1_b17", "Error bars X", c->w[14]);
    c->w[18] = item("menu1_p1_b18", "Error bars Y", c->w[14]);
    c->w[19] = item("menu1_p1_b19", "Step plot", c->w[14]);
    c->w[20] = option("menu32", f, c->w[14]);
    place(c->w[20], 42, 470);
    // Starts at 165, ten past the end of "Plot selection", which runs from 5 to 155.
    c->w[21] = button("pushButton21", "Statistics", f, 150);
    place(c->w[21], 5, 165);
    c->w[22] = label("label179",
                     "Read All File......................................................................", f, 520,
                     "red");
    place(c->w[22], 84, 5);
    c->w[23] = button("pushButton31", "Read all file", f, 150);
    place(c->w[23], 80, 5, true);
    c->w[24] = XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, f, XmNleftAttachment, XmATTACH_FORM,
                                       XmNrightAttachment, XmATTACH_FORM, nullptr);
    place(c->w[24], 114, 0);
    // This area takes up whatever height is left when the form is resized, because it is attached
    // on all four sides. Its lower edge hangs on the upper separator, which must therefore be
    // created first.
    c->w[25] = XtVaCreateManagedWidget(
        "scrolledWindow12", xmScrolledWindowWidgetClass, f, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
        XmNvisualPolicy, XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, XmNshadowThickness, 0, XmNtopAttachment,
        XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
        XmATTACH_WIDGET, XmNbottomWidget, c->w[24], nullptr);
    // Word wrap takes effect only while horizontal scrolling is off, so these two settings belong
    // together.
    c->w[26] = XtVaCreateManagedWidget("scrolledText10", xmTextWidgetClass, c->w[25], XmNeditMode,
                                       XmMULTI_LINE_EDIT, XmNeditable, True, XmNwordWrap, True, XmNscrollHorizontal,
                                       False, XmNautoShowCursorPosition, True, nullptr);
    // Runs after the last creation because it walks the whole array; a slot still unset would be
    // passed on as it is.
    for (Widget w : c->w)
        UxPutContext(w, c);
    Ard_dialog_destroy_callbacks(f, destroyCB_Ardeno_preview, c);
    XtAddCallback(c->w[1], XmNactivateCallback, forward<Plot_previewexit>, c);
    XtAddCallback(c->w[2], XmNactivateCallback, forward<Plot_previewplot>, c);
    // The four entries send 1 to 4 in menu order.
    XtAddCallback(c->w[9], XmNactivateCallback, forward_code<Plot_drawsingle, 1>, c);
    XtAddCallback(c->w[10], XmNactivateCallback, forward_code<Plot_drawsingle, 2>, c);
    XtAddCallback(c->w[11], XmNactivateCallback, forward_code<Plot_drawsingle, 3>, c);
    XtAddCallback(c->w[12], XmNactivateCallback, forward_code<Plot_drawsingle, 4>, c);
    // These codes do not follow the menu order throughout: "Error bars Y" is fourth in the menu
    // but sends 5, and "Step plot" is fifth but sends 4. Keep the pairs when rearranging entries.
    XtAddCallback(c->w[15], XmNactivateCallback, forward_code<Plot_drawlines, 1>, c);
    XtAddCallback(c->w[16], XmNactivateCallback, forward_code<Plot_drawlines, 2>, c);
    XtAddCallback(c->w[17], XmNactivateCallback, forward_code<Plot_drawlines, 3>, c);
    XtAddCallback(c->w[18], XmNactivateCallback, forward_code<Plot_drawlines, 5>, c);
    XtAddCallback(c->w[19], XmNactivateCallback, forward_code<Plot_drawlines, 4>, c);
    XtAddCallback(c->w[21], XmNactivateCallback, forward<Plot_previewstat>, c);
    XtAddCallback(c->w[23], XmNactivateCallback, forward<Plot_previewreadall>, c);
    return f;
}

// The new record is stored before the build step reads it, and it replaces the one from an earlier
// preview in the global.
Widget _Ux_create_Ardeno_preview()
{
    ctx() = Ard_new_context<ArdenoPreviewContext>();
    return _Uxbuild_Ardeno_preview();
}

}  // namespace

// Returns the form, not the shell around it; the shell is kept only in a local variable, so
// callers reach it as the form's parent.
Widget create_Ardeno_preview() { return _Ux_create_Ardeno_preview(); }
