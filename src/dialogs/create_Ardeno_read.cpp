// Place-holder of the read dialog until reading files from the dialog is
// built: a window saying so. It is dialog state 0's top widget, so the
// programs open, count and sample it as they will the real one.
#include "app/dialog_runtime.h"
#include "app/pending_services.h"
#include "app/startup.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <X11/Shell.h>

#include <cstring>

Widget create_Ardeno_read()
{
    Widget shell = XtVaCreatePopupShell("Ardeno_read_shell", topLevelShellWidgetClass, UxTopLevel, XmNx,
                                        Ard_zoom_x(40), XmNy, Ard_zoom_y(80), XmNwidth, Ard_zoom_width(420),
                                        XmNheight, Ard_zoom_height(120), XmNtitle, "Ardeno_read", XmNiconName,
                                        "Ardeno_read", nullptr);
    Widget board = XtVaCreateManagedWidget("Ardeno_read", xmBulletinBoardWidgetClass, shell, XmNwidth,
                                           Ard_zoom_width(420), XmNheight, Ard_zoom_height(120), XmNunitType,
                                           XmPIXELS, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    const char *text = "Reading files: not available yet";
    XtVaCreateManagedWidget("label1", xmLabelWidgetClass, board, XmNx, Ard_zoom_x(10), XmNy, Ard_zoom_y(40),
                            XmNwidth, Ard_zoom_width(400), XmNheight, Ard_zoom_height(30), XmNrecomputeSize,
                            False, XtVaTypedArg, XmNlabelString, XmRString, text,
                            static_cast<int>(std::strlen(text) + 1), nullptr);
    XtAddCallback(board, XmNdestroyCallback,
                  [](Widget, XtPointer, XtPointer) { Ard_dialog_destroyed(ARD_DLG_READ); }, nullptr);
    return board;
}
