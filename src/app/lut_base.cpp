// The LUT base dialog's handlers, the palette menu's action and the read
// dialog's "Import a new LUT". Everything the dialog shows comes from the
// LUT base directory of the per-user directory (BASE.base_dir).
#include "app/lut_base.h"

#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/read_fields.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "read/dirlist.h"
#include "surface/lut.h"

#include <Xm/List.h>
#include <Xm/Text.h>

#include <cstring>

// Keeps the LUT base list and text widgets in step with a directory on disk. Opening the dialog
// lists the directory into ldirlut and from there into the list widget; picking an item passes its
// name to the file test, whose result is either shown and selected or reported as a message. Apply
// takes no argument, so it depends on the selection made by that earlier step. Handlers fetch
// widgets through one guarded lookup and skip the display part when it gives null.
ArdenoLutBaseContext *UxArdeno_lut_baseContext = nullptr;
std::vector<std::string> ldirlut;

namespace {

constexpr int kListMax = 512;

// Takes a pointer to member, so the check for a built dialog comes before the context is
// dereferenced. Callers must test the result for null.
Widget lut_widget(Widget ArdenoLutBaseContext::*field)
{
    if (!W_plotstate[ARD_DLG_LUT_BASE].interface || !UxArdeno_lut_baseContext)
        return nullptr;
    return UxArdeno_lut_baseContext->*field;
}

}  // namespace

void init_lutbase() { ldirlut.clear(); }

// An n outside 0 to 14 still changes the current window but does nothing else.
void Set_newlut(Widget drawing_area, int n)
{
    Ard_make_current(drawing_area);
    if (n == 0)
        Set_lutdatabase();
    else if (n >= 1 && n <= 14)
        conv_drop_lut(n);
}

void Set_lutdatabase()
{
    // Read before the open call, so the one-time widget settings below run just when no dialog
    // existed beforehand.
    const bool first = W_plotstate[ARD_DLG_LUT_BASE].created == 0;
    Ard_dialog_open(ARD_DLG_LUT_BASE, create_Ardeno_lut_base);
    if (first) {
        if (Widget list = lut_widget(&ArdenoLutBaseContext::scrolledList6))
            XtVaSetValues(list, XmNdoubleClickInterval, 0, nullptr);
        if (Widget text = lut_widget(&ArdenoLutBaseContext::scrolledText20))
            XtVaSetValues(text, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                          XmNcursorPositionVisible, True, nullptr);
    }
    Orb_load_list15();
}

void Orb_load_list15()
{
    char path[ARD_DIRNAME_MAX + 1] = "";
    const std::string dir = Ard_lutbase_dir(BASE.base_dir);
    Ard_strlcpy(path, dir.c_str(), sizeof path);
    ListDir(path, sizeof path, ldirlut, kListMax);
    Widget list = lut_widget(&ArdenoLutBaseContext::scrolledList6);
    // ldirlut is already filled here, so the listing is usable without a dialog.
    if (!list)
        return;
    XmListSetPos(list, 1);
    XmListDeleteAllItems(list);
    int position = 1;
    for (const std::string &name : ldirlut) {
        if (position > kListMax)
            break;
        XmString item = XmStringCreateLocalized(const_cast<char *>(name.c_str()));
        // Motif list positions start at 1, so ldirlut[0] goes to position 1. The list keeps its
        // own copy of the item, which is why it is freed right after.
        XmListAddItemUnselected(list, item, position++);
        XmStringFree(item);
    }
}

int Ard_lutbase_select_name(const char *name)
{
    const std::string path = Ard_lutbase_dir(BASE.base_dir) + "/" + (name ? name : "");
    std::string text(ARD_LUT_TEXT, '\0');
    const int kind = Ard_lut_file(path.c_str(), text.data(), text.size());
    // The buffer is cut at its first NUL; it holds the file's text or, for a negative kind, the
    // message.
    text.resize(std::strlen(text.c_str()));
    if (kind < 0) {
        Plot_message(text.c_str());
        return kind;
    }
    if (Widget shown = lut_widget(&ArdenoLutBaseContext::scrolledText20))
        XmTextSetString(shown, text.data());
    Ard_lut_select(path.c_str(), kind);
    return kind;
}

void Ard_lutbaseselect(Widget, void *, void *call_data)
{
    const auto *cbs = static_cast<XmListCallbackStruct *>(call_data);
    if (!cbs || !cbs->item)
        return;
    char *name = nullptr;
    // The tag matches the one XmStringCreateLocalized gave the items. The extracted name is
    // allocated for the caller, hence the XtFree below.
    if (!XmStringGetLtoR(cbs->item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &name) || !name)
        return;
    Ard_lutbase_select_name(name);
    XtFree(name);
}

void Ard_lutbase_apply_button() { Ard_lutbaseApply(); }

void Ard_lutbaseexit() { Ard_dialog_close(ARD_DLG_LUT_BASE); }

void Ardeno_destroylutbase() { Ard_dialog_destroyed(ARD_DLG_LUT_BASE); }

void Plot_readlutbase()
{
    Widget field = UxArdeno_readContext ? UxArdeno_readContext->w[RD_FILE] : nullptr;
    const std::string name = Ard_text_of(field);
    // No separator is added between the two parts.
    const std::string path = std::string(dirName) + name;
    // Reopening also lists the directory again; any nonzero result leaves the list as it was.
    if (Ard_lutbase_import(BASE.base_dir, path.c_str(), name.c_str()) == 0)
        Set_lutdatabase();
}
