// The program-wide message report and the message window's handlers.
// Without display a message goes to standard output; with one it replaces
// the text of the message window, which is built on first use.
#include "app/message.h"

#include "app/dialog_runtime.h"
#include "app/globals.h"
#include "app/pending_services.h"
#include "app/startup.h"

#include <Xm/Xm.h>

#include <cstdio>

ArdenoMessContext *UxArdeno_messContext;
XmString label_mess;

void Plot_message(const char *text)
{
    if (!text)
        text = "";
    if (NODISPLAY || !UxTopLevel) {
        std::printf("\n %s \n", text);
        std::fflush(stdout);
        return;
    }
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
}

void Plot_messok() { Ard_dialog_close(ARD_DLG_MESSAGE); }

void Plot_messdestroy() { Ard_dialog_destroyed(ARD_DLG_MESSAGE); }
