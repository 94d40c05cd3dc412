// The read dialog's widget record and the services the dialogs around it
// share with it (see the header).
#include "app/read_fields.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/widget_utils.h"
#include "read/compress.h"
#include "read/dirlist.h"

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <string>

ArdenoReadContext *UxArdeno_readContext = nullptr;

namespace {

// While above 0 the field handlers pass over the changes the program makes
// to the directory, file and filter fields itself.
int quiet_fields = 0;

}  // namespace

Widget Ard_read_widget(int pos)
{
    if (!UxArdeno_readContext || pos < 0 || pos >= ARD_READ_WIDGETS)
        return nullptr;
    return UxArdeno_readContext->w[pos];
}

int Ard_comp_file(char *path, unsigned long pathSize, char *given, unsigned long givenSize)
{
    const std::string name = Ard_text_of(Ard_read_widget(RD_FILE));
    if (name.empty())
        return 0;
    if (!Ard_join_dirname(name.c_str(), path, pathSize))
        return 0;
    return Ard_file_read_Z(path, pathSize, given, givenSize) < 0 ? 0 : 1;
}

void Ard_read_set_text(Widget field, const char *text)
{
    if (!field)
        return;
    ++quiet_fields;
    XmTextSetString(field, const_cast<char *>(text ? text : ""));
    --quiet_fields;
}

bool Ard_read_setting_text() { return quiet_fields > 0; }

void Ard_read_show(Widget widget, bool on)
{
    if (widget)
        XtSetMappedWhenManaged(widget, on ? True : False);
}

void Ard_read_set_history(Widget menu, Widget item)
{
    if (menu && item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

void Ard_read_open_state(int index, Widget (*create)(), bool pop_again)
{
    DialogState &d = W_plotstate[index];
    d.use_count += 1;
    const bool first = d.created == 0;
    if (first)
        d.interface = create();
    if (pop_again && d.shown)
        UxPopdownInterface(d.interface);
    if (pop_again || !d.shown)
        UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    if (first) {
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
}
