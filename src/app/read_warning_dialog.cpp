// The read-warning panel: filled from the texts of the last read.
#include "app/read_warning_dialog.h"

#include "app/dialog_runtime.h"
#include "app/read_fields.h"
#include "app/widget_utils.h"
#include "read/read_panel.h"

// Opens the warning panel when it is wanted and rewrites its labels through this record, which is
// null at start and again once the panel is destroyed.
ArdenoWarningContext *UxArdeno_file_read_warningContext = nullptr;

void Plot_SetWarnPanel()
{
    if (!Ard_warning_wanted(Ard_dialog_shown(ARD_DLG_WARNING) != 0))
        return;
    // Must precede reading the record, because the first open runs the builder.
    Plot_frwcreate();
    ArdenoWarningContext *c = UxArdeno_file_read_warningContext;
    if (!c)
        return;
    const WarningTexts t = Ard_warning_texts();
    Set_label(c->w[3], t.caption.c_str());
    Set_label(c->w[2], t.first_line.c_str());
    Set_label(c->w[5], t.skipped.c_str());
    Set_label(c->w[6], t.starred.c_str());
    Set_label(c->w[7], t.longest.c_str());
    Set_label(c->w[8], t.translated.c_str());
    Set_label(c->w[9], t.overflow.c_str());
}

// With pop_again false, a panel already shown is not popped down and up again, so a refill only
// changes its labels.
void Plot_frwcreate() { Ard_read_open_state(ARD_DLG_WARNING, create_Ardeno_file_read_warning, false); }

void Plot_frwok() { Ard_dialog_close(ARD_DLG_WARNING); }

void Plot_frwdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_WARNING);
    // Keeps a later fill from reaching widgets that no longer exist.
    UxArdeno_file_read_warningContext = nullptr;
}
