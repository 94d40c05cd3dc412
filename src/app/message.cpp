// The message window and its handlers: a message replaces the text of the
// window, which is built on first use.
#include "app/message.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/startup.h"

#include <Xm/Xm.h>

ArdenoMessContext *UxArdeno_messContext;
XmString label_mess;

bool Ard_show_message_window(const char *text)
{
    if (!UxTopLevel)
        return false;
    DialogState &d = W_plotstate[ARD_DLG_MESSAGE];
    d.use_count += 1;
    if (d.created == 0)
        d.interface = create_Ardeno_mess();
    if (d.shown == 0) {
        UxPopupInterface(d.interface, XtGrabNone);
        d.shown = 1;
    }
    if (d.created == 0) {
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
    auto *context = static_cast<ArdenoMessContext *>(UxGetContext(d.interface));
    if (label_mess)
        XmStringFree(label_mess);
    label_mess = XmStringCreate(const_cast<char *>(text), const_cast<char *>(""));
    if (context)
        XtVaSetValues(context->label63, XmNlabelString, label_mess, nullptr);
    return true;
}

void Plot_messok() { Ard_dialog_close(ARD_DLG_MESSAGE); }

void Plot_messdestroy() { Ard_dialog_destroyed(ARD_DLG_MESSAGE); }
