// The read-warning panel (dialog state 19): what the last read passed
// over, shown after a read when the panel is wanted.
#pragma once

// Plot_SetWarnPanel, which the server or the programs call too, is in
// app/shell_calls.h.
#include "app/shell_calls.h"

struct _WidgetRec;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_file_read_warning();

struct ArdenoWarningContext {
    _WidgetRec *w[10];
};
extern ArdenoWarningContext *UxArdeno_file_read_warningContext;
void Plot_frwcreate();
void Plot_frwok();
void Plot_frwdestroy();
