// The quit confirmation (dialog state 12) and the user's ways to quit.
#pragma once

struct _WidgetRec;

// The user asked to quit ("Quit", or "Close" in the last plot window):
// opens the quit confirmation; it does not end the program by itself.
void Plot_exit();
// Opens the quit confirmation, bringing it to the front when shown.
void Plot_quitcreate();
// Its Cancel button: hides it; the program goes on.
void Plot_quitok();
// Its destroy handler: the next Quit builds it anew.
void Plot_quitdestroy();
// Quit confirmed (its "Confirm quit" button, the command language's quit,
// the end of a batch run): ends the program through the exit path.
[[noreturn]] void Plot_quitquit();

// Widget handles of one quit confirmation, in creation order.
struct ArdenoQuitContext {
    _WidgetRec *Ardeno_quit;    // bulletin board, the top widget
    _WidgetRec *pushButton53;   // "Cancel"
    _WidgetRec *pushButton81;   // "Confirm quit"
};
extern ArdenoQuitContext *UxArdeno_quitContext;

// Builds a quit confirmation and returns its top widget (src/dialogs).
_WidgetRec *create_Ardeno_quit();
