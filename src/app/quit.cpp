// The quit confirmation's opening and handlers.
#include "app/quit.h"

#include "app/dialog_runtime.h"
#include "base/exit.h"

// Opens, hides and forgets the quit confirmation through the shared dialog functions; only
// Plot_quitquit goes on to end the program.
ArdenoQuitContext *UxArdeno_quitContext;

void Plot_exit() { Plot_quitcreate(); }

void Plot_quitcreate() { Ard_dialog_open(ARD_DLG_QUIT, create_Ardeno_quit); }

void Plot_quitok() { Ard_dialog_close(ARD_DLG_QUIT); }

void Plot_quitdestroy() { Ard_dialog_destroyed(ARD_DLG_QUIT); }

void Plot_quitquit() { Plot_exitquit(); }
