// The column data filter dialog: opened from the read dialog's toggle, it
// edits the rules text and shows what the analysis of it found.
#include "app/column_filter_dialog.h"

#include "app/dialog_runtime.h"
#include "app/read_fields.h"
#include "app/widget_utils.h"
#include "read/colfilter.h"
#include "read/read_panel.h"

#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <string>

// Turns the column filter on and off with the read dialog's toggle and moves the rules text
// between CFILTER, the editor and the summary. Switching on opens the dialog, loads the rules,
// shows them and has them analysed, in that order. Widgets are reached through the current
// context, which is null at the start and after a destroy.
ArdenoFilterContext *UxArdeno_column_data_read_filterContext = nullptr;

namespace {

Widget CF(int pos)
{
    // The bound 9 is the size of w in ArdenoFilterContext and must change with it.
    return UxArdeno_column_data_read_filterContext && pos >= 0 && pos < 9
               ? UxArdeno_column_data_read_filterContext->w[pos]
               : nullptr;
}

// The read dialog's "column data filter" toggle.
bool filter_toggle_on()
{
    Widget w = Ard_read_widget(RD_FILTER_TOGGLE);
    return w && XmToggleButtonGetState(w);
}

}  // namespace

void CDRF_setting()
{
    if (filter_toggle_on()) {
        Ard_read_open_state(ARD_DLG_FILTER, create_Ardeno_column_data_read_filter, false);
        Ard_CDRFLoad();
        // Empty stored rules leave the editor's text as it stands.
        if (CFILTER.rules && CFILTER.rules[0])
            Ard_read_set_text(CF(CF_EDITOR), CFILTER.rules);
        Ard_CDRFAnal();
        SET_COLUMN_FILTER = 1;
    } else {
        SET_COLUMN_FILTER = 0;
        Ard_CDRFexit();
    }
}

void Ard_CDRFApply()
{
    const std::string text = Ard_text_of(CF(CF_EDITOR));
    Ard_filter_apply_text(text.c_str());
    if (text.empty())
        Ard_read_set_text(CF(CF_SUMMARY), "");
}

void Ard_CDRFexit()
{
    if (Ard_dialog_shown(ARD_DLG_FILTER))
        Ard_dialog_close(ARD_DLG_FILTER);
}

void Ardeno_CDERFdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_FILTER);
    // From here CF answers null instead of reading the old record.
    UxArdeno_column_data_read_filterContext = nullptr;
}

int Ard_filter_show_summary(const char *summary)
{
    if (!Ard_dialog_shown(ARD_DLG_FILTER) || !CF(CF_SUMMARY))
        return 0;
    Ard_read_set_text(CF(CF_SUMMARY), summary);
    return 1;
}
