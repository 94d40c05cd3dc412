// "Drawing_area" entries of the pointer tools and the value-extraction
// dialog's handlers (see pointer_menu.h).
#include "app/pointer_menu.h"

#include "app/axis_dialog.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "xdevice/pointer_tools.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "print/ps_device.h"

#include <X11/Intrinsic.h>
#include <Xm/Text.h>

#include <cstring>
#include <optional>
#include <string>

// The drawing-area handlers first make the clicked window current, then test windownum before
// starting a pointer tool on it. Value extraction takes two steps: Plot_valuextract1 shows the
// dialog with the name held in Plot_values, and Plot_valuextract2 reserves a file for the typed
// name, runs the picking into it and closes the dialog.
ArdenoExtractValuesContext *UxArdeno_extract_valuesContext;

void Plot_zoom(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_emptywin(windownum) != 0)
        xplot_zoom(windownum, 0, 0, 0, 0, 0);
    // Outside the test, so the limit fields are refreshed for the new current window even when no
    // zoom ran.
    Plot_setaxes();
}

void Plot_clearzone(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    xplot_clearzone(windownum);
    if (!NODISPLAY)
        xplot_redrawindow(windownum);
}

void Plot_value(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_emptywin(windownum) > 0)
        xplot_value(windownum);
}

void Plot_valuextract1(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    DialogState &d = W_plotstate[ARD_DLG_EXTRACT_VALUES];
    d.use_count += 1;
    // created stays 0 until the colormap step below, which tests it again; setting it here would
    // skip that step.
    if (d.created == 0) {
        d.interface = create_Ardeno_extract_values();
        d.shown = 0;
    }
    if (d.shown == 0)
        UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    if (UxArdeno_extract_valuesContext && UxArdeno_extract_valuesContext->text53)
        XmTextSetString(UxArdeno_extract_valuesContext->text53, Plot_values);
    if (d.created == 0) {
        setwindowcolormap(0, d.interface, nullptr);
        d.created = 1;
    }
}

int Ard_value_file(const char *typed, char *name, size_t size, std::optional<StagedFile> &file)
{
    // Blanks go from inside the name too: "run 1" becomes "run1", which is remembered without the
    // ".data" added later.
    std::string base;
    for (const char *p = typed ? typed : ""; *p; ++p)
        if (*p != ' ' && *p != '\t')
            base += *p;
    if (base.empty())
        base = "./values";
    // A longer name is still used for the file, but Plot_values keeps the previous one.
    if (base.size() < sizeof Plot_values)
        Ard_strlcpy(Plot_values, base.c_str());
    if (base.size() >= size)
        return 0;
    Ard_strlcpy(name, base.c_str(), size);
    return Plot_reserve_file_name(name, size, ".data", file);
}

void Plot_valuextract2()
{
    ArdenoExtractValuesContext *c = UxArdeno_extract_valuesContext;
    const std::string typed = Ard_text_of(c ? c->text53 : nullptr);
    char name[4096];
    std::optional<StagedFile> file;
    const int made = Ard_value_file(typed.c_str(), name, sizeof name, file);
    // name and file are used only on success; an overlong name returns before name is written.
    if (made) {
        if (c && c->text53)
            XmTextSetString(c->text53, name);
        xplot_valuextract(windownum, *file);
    } else {
        Plot_message("Unable to open file!!");
    }
    Plot_extractvaluexit();
}

void Plot_extractvaluexit() { Ard_dialog_close(ARD_DLG_EXTRACT_VALUES); }

void Plot_destroyextractval() { Ard_dialog_destroyed(ARD_DLG_EXTRACT_VALUES); }
