// The message window (dialog state 11): where the message report
// (base/message.h) shows its text while the program has a display.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`
union __XmStringRec;   // Motif's XmString is `union __XmStringRec *`

// The shell's show_message hook: without an application shell returns
// false and shows nothing; otherwise shows the text in the non-modal
// message window, replacing the text shown before (the window is built
// once, popped up when hidden, and never raised when already shown), and
// returns true. A text wider than the window is broken into lines that fit
// (Ard_wrap_message), and the window grows to show them all (up to the
// screen's height). Never waits for the user.
bool Ard_show_message_window(const char *text);
// The text of a message broken into lines no wider than width, as measure
// gives the width of a piece of text: each line is the longest run that
// fits (one character at least), broken after its last blank when it has
// one, else where it stops fitting (a long file name), never inside a
// UTF-8 sequence. The lines together are the text, every byte kept.
std::vector<std::string> Ard_wrap_message(std::string_view text, int width,
                                          const std::function<int(std::string_view)> &measure);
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
