// Place-holder of the read dialog until reading files from the dialog is
// built: a window saying so. It is dialog state 0's top widget, so the
// programs open, count and sample it as they will the real one.
#include "app/dialog_runtime.h"
#include "app/pending_services.h"

#include <Xm/Label.h>

#include <cstring>

// STAND-IN(read): builds the read dialog.
Widget create_Ardeno_read()
{
    Widget board = Ard_dialog_board("Ardeno_read", 40, 80, 420, 120);
    const char *text = "Reading files: not available yet";
    XtVaCreateManagedWidget("label1", xmLabelWidgetClass, board, XmNx, Ard_zoom_x(10), XmNy, Ard_zoom_y(40),
                            XmNwidth, Ard_zoom_width(400), XmNheight, Ard_zoom_height(30), XmNrecomputeSize,
                            False, XtVaTypedArg, XmNlabelString, XmRString, text,
                            static_cast<int>(std::strlen(text) + 1), nullptr);
    XtAddCallback(board, XmNdestroyCallback,
                  [](Widget, XtPointer, XtPointer) { Ard_dialog_destroyed(ARD_DLG_READ); }, nullptr);
    return board;
}
