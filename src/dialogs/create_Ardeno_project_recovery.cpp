// Widgets of the project recovery dialog; its handlers are in
// app/recovery_dialog.cpp.
#include "app/recovery_dialog.h"
#include "app/startup.h"
#include "dialogs/dialog_parts.h"

#include <Xm/List.h>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoProjectRecoveryContext;

// Builds the project recovery dialog: a list of project directories with a text field on the left,
// a report area on the right, and Close and Apply buttons. The widgets live in one array of the
// record, indexed by the PR_ constants, which also serve to look up parents. The entry point sets
// the global record before the builder runs, and the callbacks read that global again when an
// event arrives.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_project_recoveryContext, w, Handler);
}
// Unlike the other handlers, this one needs the widget and the raw callback data, where Motif puts
// the selected item. The lambda captures them by reference, so it may run only while this function
// is still active.
void browseSelectionCB_scrolledList7(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_project_recoveryContext, w, [&] { Plot_getfilelistrecover(w, client, call); });
}

Widget _Uxbuild_Ardeno_project_recovery()
{
    Ctx *c = UxArdeno_project_recoveryContext;
    Widget *w = c->w;
    w[PR_TOP] = Ard_dialog_board("Ardeno_project_recovery", 391, 112, 649, 302);
    XtVaSetValues(w[PR_TOP], XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    w[PR_PANEL] = panel("bulletinBoard66", w[PR_TOP], {10, 10, 304, 256});
    w[PR_DIRECTORY_LABEL] = label("label284", "Directory", w[PR_PANEL], {6, 194, 120, 14}, "red");
    w[PR_LIST_LABEL] = label("label285", "Data base project directories", w[PR_PANEL], {3, 4, 229, 14}, "red");
    // With the application-defined policy the window does not scroll its child itself; the list
    // created inside it does its own scrolling.
    w[PR_LIST_WINDOW] = XtVaCreateManagedWidget(
        "scrolledWindow20", xmScrolledWindowWidgetClass, w[PR_PANEL], XmNx, Ard_zoom_x(5), XmNy, Ard_zoom_y(27),
        XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNvisualPolicy, XmVARIABLE, XmNscrollBarDisplayPolicy,
        XmSTATIC, XmNshadowThickness, 0, nullptr);
    // XmCONSTANT keeps the list at its given width when an entry is longer. Browse selection holds
    // one item at a time and is the policy under which Motif calls the browse callback added
    // below.
    w[PR_LIST] = XtVaCreateManagedWidget("scrolledList7", xmListWidgetClass, w[PR_LIST_WINDOW], XmNwidth,
                                         Ard_zoom_width(262), XmNheight, Ard_zoom_height(141), XmNselectionPolicy,
                                         XmBROWSE_SELECT, XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy,
                                         XmSTATIC, nullptr);
    w[PR_PROJECT] = XtVaCreateManagedWidget("text189", xmTextWidgetClass, w[PR_PANEL], XmNmarginHeight,
                                            WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, nullptr);
    place(w[PR_PROJECT], {6, 211, 280, 25});
    border(w[PR_PROJECT], "red");
    w[PR_CLOSE] = button("pushButton136", "Close", w[PR_TOP], {322, 272, 313, 25});
    w[PR_APPLY] = button("pushButton137", "Apply", w[PR_TOP], {10, 272, 304, 25});
    // Fills two slots at once: the result goes to PR_REPORT and the enclosing window is written
    // through the last argument.
    w[PR_REPORT] = scrolled_text("scrolledWindow21", "scrolledText14", w[PR_TOP], 324, 10, 294, 237,
                                 &w[PR_REPORT_WINDOW]);

    // Visits every slot of the array, so a new PR_ position needs its widget created above this
    // loop.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(w[PR_TOP], forward<Plot_destroyprojrecov>, c);
    XtAddCallback(w[PR_LIST], XmNbrowseSelectionCallback, browseSelectionCB_scrolledList7, c);
    XtAddCallback(w[PR_CLOSE], XmNactivateCallback, forward<Plot_recoveryexit>, c);
    XtAddCallback(w[PR_APPLY], XmNactivateCallback, forward<Plot_Applyrecovery>, c);
    return w[PR_TOP];
}

}  // namespace

Widget create_Ardeno_project_recovery()
{
    UxArdeno_project_recoveryContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_project_recovery();
}
