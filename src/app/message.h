// The message window (dialog state 11): where the message report
// (base/message.h) shows its text while the program has a display.
#pragma once

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`
union __XmStringRec;   // Motif's XmString is `union __XmStringRec *`

// The shell's show_message hook: without an application shell returns
// false and shows nothing; otherwise shows the text in the non-modal
// message window, replacing the text shown before (the window is built
// once, popped up when hidden, and never raised when already shown), and
// returns true. Never waits for the user.
bool Ard_show_message_window(const char *text);
// The message window's Close button: hides it.
void Plot_messok();
// The message window's destroy handler: the next message builds it anew.
void Plot_messdestroy();

// Widget handles of one message window, in creation order.
struct ArdenoMessContext {
    _WidgetRec *Ardeno_mess;    // bulletin board, the top widget
    _WidgetRec *label63;        // the message
    _WidgetRec *pushButton67;   // "Close"
    _WidgetRec *label80;        // the line at the top
};
extern ArdenoMessContext *UxArdeno_messContext;
// The compound string the message label shows; owned here.
extern __XmStringRec *label_mess;

// Builds a message window and returns its top widget (src/dialogs).
_WidgetRec *create_Ardeno_mess();
