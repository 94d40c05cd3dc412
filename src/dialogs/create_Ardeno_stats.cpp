// Widgets of the statistics window; its handlers are in app/stats_dialog.cpp.
#include "app/analysis_dialogs.h"
#include "app/startup.h"
#include "dialogs/dialog_parts.h"

#include <X11/Shell.h>
#include <Xm/Form.h>

namespace {

using namespace dialog_parts;

// Wraps a handler without arguments as an Xt callback, for both the close button and the
// destruction of the window.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_statsContext, w, Handler);
}

// Creates a shell of its own instead of using Ard_dialog_board. The popup shell stays off the
// screen until it is popped up. The form is returned and stored, not the shell, which can be
// reached as the form's parent.
Widget _Uxbuild_Ardeno_stats()
{
    ArdenoStatsContext *c = UxArdeno_statsContext;
    Widget *w = c->w;
    // The window is a form, so the text grows with it.
    Widget shell = XtVaCreatePopupShell("Ardeno_stats_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(538), XmNy, Ard_zoom_y(510), XmNwidth, Ard_zoom_width(379),
                                        XmNheight, Ard_zoom_height(290), XmNtitle, "Ardeno_stats", XmNiconName,
                                        "Ardeno_stats", nullptr);
    w[0] = XtVaCreateManagedWidget("Ardeno_stats", xmFormWidgetClass, shell, XmNresizePolicy, XmRESIZE_NONE,
                                   XmNunitType, XmPIXELS, XmNwidth, Ard_zoom_width(379), XmNheight,
                                   Ard_zoom_height(290), nullptr);
    Widget top = w[0];
    w[1] = label("label155", "Statistics of selected area or file", top, {2, 4, 345, 25});
    w[2] = button("pushButton100", "Close", top, {4, 215, 340, 25});
    // Tied to the bottom and both sides, the button keeps its height and follows the lower edge
    // when the window is resized.
    XtVaSetValues(w[2], XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_FORM, nullptr);
    // Returns the text for w[4] and stores the scrolled window in w[3]. The window is the form's
    // direct child, so the attachments below go on w[3]; on the text they would have no effect.
    w[4] = scrolled_text("scrolledWindow11", "scrolledText8", top, 3, 29, 343, 161, &w[3]);
    // The window fills the space between the label and the close button, so both must exist by
    // now. Any added height goes to the text.
    XtVaSetValues(w[3], XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                  XmATTACH_WIDGET, XmNtopWidget, w[1], XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, w[2],
                  nullptr);
    // Stops typing by the user; the program can still set the text.
    XtVaSetValues(w[4], XmNeditable, False, nullptr);

    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_statsdestroy>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Plot_statsexit>, c);
    return top;
}

Widget _Ux_create_Ardeno_stats()
{
    UxArdeno_statsContext = Ard_new_context<ArdenoStatsContext>();
    return _Uxbuild_Ardeno_stats();
}

}  // namespace

Widget create_Ardeno_stats() { return _Ux_create_Ardeno_stats(); }
