// The file preview: the read dialog's file as text, and a plot or the
// statistics of the selected part of it.
#include "app/preview_dialog.h"

#include "app/analysis_dialogs.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/read_fields.h"
#include "app/read_warning_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/graph.h"
#include "read/read_panel.h"
#include "read/readers.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cfloat>
#include <string>

ArdenoPreviewContext *UxArdeno_previewContext = nullptr;

namespace {

Widget PV(int pos) { return UxArdeno_previewContext && pos >= 0 && pos < 27 ? UxArdeno_previewContext->w[pos] : nullptr; }

void open_preview() { Ard_read_open_state(ARD_DLG_PREVIEW, create_Ardeno_preview, true); }

void preset_preview_menus()
{
    Plot_widget_add_prev_type(0);
    if (LINES_SCATT)
        Plot_widget_add_prev_type(1);
    if (BARS_FLAGX)
        Plot_widget_add_prev_type(2);
    if (BARS_FLAGY)
        Plot_widget_add_prev_type(4);
    if (HIST_FLAG)
        Plot_widget_add_prev_type(3);
    Plot_widget_add_prev(codeplotmode);
}

// The selected text of the preview, or all of it when at most one
// character is selected; "" when there is none.
std::string preview_text()
{
    Widget t = PV(PV_TEXT);
    if (!t)
        return std::string();
    char *sel = XmTextGetSelection(t);
    std::string s = sel ? sel : "";
    XtFree(sel);
    if (s.size() <= 1)
        s = Ard_text_of(t);
    return s;
}

// The text and the X and Y columns "Plot selection" and "Statistics" work
// on; false, after "Wrong selection", when the text is too short.
bool preview_input(std::string *text, int *x, int *y)
{
    *text = preview_text();
    if (text->size() <= 1) {
        Plot_message("Wrong selection");
        return false;
    }
    *x = Ard_field_int(Ard_text_of(PV(PV_XCOLUMN)).c_str(), 1);
    *y = Ard_field_int(Ard_text_of(PV(PV_YCOLUMN)).c_str(), 0);
    return true;
}

float preview_undef()
{
    if (Ard_dialog_shown(ARD_DLG_READ))
        return Ard_field_real(Ard_text_of(Ard_read_widget(RD_UNDEF)).c_str(), FLT_MAX);
    return FLT_MAX;
}

}  // namespace

void Plot_preview()
{
    open_preview();
    Ard_read_show(PV(PV_READ_ALL), false);
    Plot_prevread(1);
    preset_preview_menus();
}

void Plot_preview2()
{
    open_preview();
    Ard_read_show(PV(PV_READ_ALL), false);
    preset_preview_menus();
}

void Plot_previefildata(const char *text) { Ard_read_set_text(PV(PV_TEXT), text); }

int Plot_prevread(int limited)
{
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return 0;
    const PreviewLoad p = Ard_preview_load(path, limited != 0);
    if (p.status < 0)
        return -1;
    Ard_read_set_text(PV(PV_TEXT), p.text.c_str());
    if (p.binary)
        return 1;
    Set_label(PV(PV_INFO), p.info.c_str());
    Ard_read_show(PV(PV_READ_ALL), limited && p.more);
    return 1;
}

void Plot_previewreadall() { Plot_prevread(0); }

void Plot_previewplot()
{
    std::string text;
    int x = 1, y = 0;
    if (!preview_input(&text, &x, &y))
        return;
    const int r = Ard_preview_plot(text.c_str(), x, y, preview_undef());
    Ard_show_window_changes(windownum);
    if (r == 0 || r == -1)
        Plot_message("Wrong selection ReadGraFile");
    else if (r != 2)
        Plot_SetWarnPanel();
}

void Plot_previewstat()
{
    std::string text;
    int x = 1, y = 0;
    if (!preview_input(&text, &x, &y))
        return;
    Ard_preview_statistics(text.c_str(), x, y, preview_undef());
}

void Plot_previewexit() { Ard_dialog_close(ARD_DLG_PREVIEW); }

void Plot_previewdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_PREVIEW);
    UxArdeno_previewContext = nullptr;
}

void Plot_widget_add_prev(int mode)
{
    if (mode >= 0 && mode <= 3)
        Ard_read_set_history(PV(PV_MODE_MENU), PV(PV_MODE_NEW + mode));
}

void Plot_widget_add_prev_type(int style)
{
    // Items: 15 line, 16 scatter, 17 X bars, 18 Y bars, 19 step.
    static const int items[5] = {15, 16, 17, 19, 18};
    if (style >= 0 && style <= 4)
        Ard_read_set_history(PV(PV_STYLE_MENU), PV(items[style]));
}
