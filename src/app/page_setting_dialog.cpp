// The page-setting dialog (see page_setting_dialog.h): opening, closing and
// destruction, and the one step that shows the page code's record
// (page_dialogs.setting) in the widgets.
#include "app/page_setting_dialog.h"

#include "app/dialog_runtime.h"
#include "app/page_view.h"
#include "app/plot_window.h"
#include "app/project_dialog.h"
#include "app/startup.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "page/page_annotations.h"
#include "page/page_base.h"
#include "page/page_cells.h"
#include "page/page_dialogs.h"
#include "page/page_lists.h"
#include "print/paper.h"
#include "project/plot_icons.h"

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Keeps the dialog's widgets and the record page_dialogs.setting in step. A user action first
// copies the editors and toggles into the record, then runs the page code on it, and at the end
// Ard_page_setting_show writes back what changed. The static copy `shown` tells which fields
// differ from the widgets, and all_anew forces a full write after a build. The order matters:
// without the reading step the page code would work on values older than what the user typed.
ArdenoPageSettingContext *UxArdeno_page_settingContext;

namespace {

PageSettingView &view() { return page_dialogs.setting; }

// A widget of the built dialog; null while it is not built (its context
// is freed when it is destroyed).
Widget W(int pos)
{
    // The created flag and the context are tested before the array is touched, so callers may use
    // W at any time if they handle null.
    if (!W_plotstate[ARD_DLG_PAGE_SETTING].created || !UxArdeno_page_settingContext || pos < 0 ||
        pos >= ARD_PAGE_SETTING_WIDGETS)
        return nullptr;
    return UxArdeno_page_settingContext->w[pos];
}

// What the widgets show, as last written or read; after a build every
// field is written once (all_anew).
PageSettingView shown;
// Set when the widgets are new or destroyed, because `shown` then describes widgets that no longer
// exist. Cleared at the end of Ard_page_setting_show.
bool all_anew = true;

// True when `now` has to be written (and it is taken as shown).
template <class T>
bool changed(const T &now, T &was)
{
    // With all_anew set, even equal values are reported, so a fresh widget gets its text although
    // `shown` already holds the same string.
    if (!all_anew && now == was)
        return false;
    was = now;
    return true;
}

// Ties a text widget to its field. The member pointer works on both the record and `shown`, so one
// loop can read or write all the editors.
struct Editor {
    int pos;
    std::string PageSettingView::*field;
};
// Only texts that are read back from the widgets belong here. The chosen plot is missing because
// its widget is not editable and is only written.
constexpr Editor kEditors[] = {
    {PS_X_START, &PageSettingView::x_start},      {PS_Y_START, &PageSettingView::y_start},
    {PS_WIDTH, &PageSettingView::width},          {PS_HEIGHT, &PageSettingView::height},
    {PS_LOGO_X, &PageSettingView::logo_x},        {PS_LOGO_Y, &PageSettingView::logo_y},
    {PS_LOGO_W, &PageSettingView::logo_wfactor},  {PS_LOGO_H, &PageSettingView::logo_hfactor},
};
struct Toggle {
    int pos;
    int PageSettingView::*field;
};
constexpr Toggle kToggles[] = {
    {PS_CELL_LANDSCAPE, &PageSettingView::cell_landscape},
    {PS_CELL_FIT, &PageSettingView::cell_fit},
    {PS_PAGE_LANDSCAPE, &PageSettingView::page_landscape},
    {PS_ANNOTATION, &PageSettingView::page_annotation},
};
// The widgets the confirmation box covers while it is shown.
constexpr int kCoveredByConfirmation[] = {PS_CONTENT_BOX, PS_LOGO_BOX,       PS_CLOSE,     PS_ANNOTATION,
                                          PS_PAGE_LANDSCAPE, PS_PAPER_MENU, PS_LINK_LABEL};
constexpr int kLogoWidgets[] = {PS_LOGO_X, PS_LOGO_Y, PS_LOGO_X_LABEL, PS_LOGO_Y_LABEL,
                                PS_LOGO_W, PS_LOGO_H, PS_LOGO_W_LABEL, PS_LOGO_H_LABEL};

// The editors and toggles as the user left them.
void read_widgets()
{
    if (!W(PS_TOP))
        return;
    PageSettingView &v = view();
    // Both copies get the widget's text, so the next show rewrites an editor only if the operation
    // changed it. If the user types 12 and the operation makes it 10, the record differs from
    // `shown` and 10 is written; if it stays 12, the widget is left alone.
    for (const Editor &e : kEditors)
        shown.*e.field = v.*e.field = Ard_text_of(W(e.pos));
    for (const Toggle &t : kToggles)
        shown.*t.field = v.*t.field = XmToggleButtonGetState(W(t.pos)) ? 1 : 0;
}

// A label through one of the shared label strings.
void set_shared_label(int pos, XmString *shared, const std::string &text)
{
    Ard_replace_label(shared, text.c_str());
    XtVaSetValues(W(pos), XmNlabelString, *shared, nullptr);
}

// Replaces the whole content of a list. Motif copies the items it is given, so the compound
// strings made here are freed at the end.
void fill_list(Widget list, const std::vector<std::string> &items)
{
    XmListSetPos(list, 1);
    XmListDeleteAllItems(list);
    std::vector<XmString> strings;
    strings.reserve(items.size());
    for (const std::string &s : items)
        strings.push_back(XmStringCreateLocalized(const_cast<char *>(s.c_str())));
    // An empty vector leaves the list empty after the deletion.
    if (!strings.empty())
        XmListAddItems(list, strings.data(), static_cast<int>(strings.size()), 1);
    for (XmString s : strings)
        XmStringFree(s);
}

// Pops the page-annotation dialog down and turns its toggle off.
void close_annotation_dialog() { Plot_pageannoexit(); }

}  // namespace

void Ard_page_setting_show()
{
    if (!W(PS_TOP))
        return;
    const PageSettingView &v = view();
    PageSettingView &s = shown;
    for (const Editor &e : kEditors)
        if (changed(v.*e.field, s.*e.field))
            Ard_set_text(W(e.pos), v.*e.field);
    if (changed(v.chosen_plot, s.chosen_plot))
        Ard_set_text(W(PS_CHOSEN_PLOT), v.chosen_plot);
    // The last argument False sets the toggle without calling its value-changed callbacks, so
    // showing the record does not look like a click by the user.
    for (const Toggle &t : kToggles)
        if (changed(v.*t.field, s.*t.field))
            XmToggleButtonSetState(W(t.pos), v.*t.field ? True : False, False);
    if (changed(v.page_label, s.page_label))
        set_shared_label(PS_PAGE_LABEL, &over_label53, v.page_label);
    if (changed(v.cell_label, s.cell_label))
        set_shared_label(PS_CELL_LABEL, &over_label90, v.cell_label);
    if (changed(v.link_label, s.link_label))
        set_shared_label(PS_LINK_LABEL, &over_label54, v.link_label);
    if (changed(v.confirm_label, s.confirm_label))
        Set_label(W(PS_CONFIRM_LABEL), v.confirm_label.c_str());
    if (changed(v.main_project, s.main_project))
        Set_label(W(PS_MAIN_PROJECT), v.main_project.c_str());
    if (changed(v.plot_list_title, s.plot_list_title))
        Set_label(W(PS_PLOTS_TITLE), v.plot_list_title.c_str());
    if (changed(v.paper_width_label, s.paper_width_label))
        Set_label(W(PS_PAPER_WIDTH), v.paper_width_label.c_str());
    if (changed(v.paper_height_label, s.paper_height_label))
        Set_label(W(PS_PAPER_HEIGHT), v.paper_height_label.c_str());
    // The menu buttons must keep six consecutive positions from PS_PAPER_A4 on: paper_menu 2
    // selects the widget at PS_PAPER_A4 + 2. Any other value leaves the menu as it is, but is
    // still recorded as shown.
    if (changed(v.paper_menu, s.paper_menu) && v.paper_menu >= 0 && v.paper_menu <= 5)
        XtVaSetValues(W(PS_PAPER_MENU), XmNmenuHistory, W(PS_PAPER_A4 + v.paper_menu), nullptr);
    if (changed(v.paper_size_shown, s.paper_size_shown)) {
        Ard_map_window(W(PS_PAPER_WIDTH), v.paper_size_shown);
        Ard_map_window(W(PS_PAPER_HEIGHT), v.paper_size_shown);
    }
    if (changed(v.logo_editors_shown, s.logo_editors_shown))
        for (int pos : kLogoWidgets)
            Ard_map_window(W(pos), v.logo_editors_shown);
    // The box and the widgets it covers are mapped in opposite states, so either the box or the
    // normal controls can be seen.
    if (changed(v.confirm_shown, s.confirm_shown)) {
        for (int pos : kCoveredByConfirmation)
            Ard_map_window(W(pos), !v.confirm_shown);
        Ard_map_window(W(PS_CONFIRM_BOX), v.confirm_shown);
    }
    // The lists are compared by serial number and not by content. Code that changes projects or
    // plots must change the serial too, or the old items stay on the screen.
    if (changed(v.projects_serial, s.projects_serial))
        fill_list(W(PS_PROJECTS), v.projects);
    if (changed(v.plots_serial, s.plots_serial)) {
        fill_list(W(PS_PLOTS), v.plots);
        // plots_top is applied only when the list is refilled; 1 needs no call because fill_list
        // starts at the top.
        if (v.plots_top > 1)
            XmListSetPos(W(PS_PLOTS), v.plots_top);
    }
    // Cleared only after the last field, since every changed() call of this pass depends on it.
    all_anew = false;
}

// Wraps a page operation between reading and showing. While the dialog is not built both outer
// steps do nothing, and the operation still runs on the record.
void Ard_page_setting_run(void (*operation)())
{
    read_widgets();
    operation();
    Ard_page_setting_show();
}

void Plot_pageset(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (NODISPLAY || !UxTopLevel)
        return;
    // Has to be read before Ard_dialog_open, which builds the dialog when it does not exist yet.
    const bool first = W_plotstate[ARD_DLG_PAGE_SETTING].created == 0;
    Ard_dialog_open(ARD_DLG_PAGE_SETTING, create_Ardeno_page_setting);
    view().shown = true;
    if (first) {
        all_anew = true;
        // With an interval of 0, two quick clicks on an item are not joined into a double click.
        XtVaSetValues(W(PS_PLOTS), XmNdoubleClickInterval, 0, nullptr);
        XtVaSetValues(W(PS_PROJECTS), XmNdoubleClickInterval, 0, nullptr);
        Plot_set_label(W(PS_X_START_LABEL), "X start");
        Plot_set_label(W(PS_Y_START_LABEL), "Y start");
        Plot_set_label(W(PS_WIDTH_LABEL), "Width");
        Plot_set_label(W(PS_HEIGHT_LABEL), "Height");
        // The logo's position is shown in the unit of the cells.
        Plot_set_label(W(PS_LOGO_X_LABEL), "X ");
        Plot_set_label(W(PS_LOGO_Y_LABEL), "Y");
        XtVaSetValues(W(PS_CHOSEN_PLOT), XmNeditable, False, nullptr);
    } else {
        // An existing dialog may hold input not yet read, so it is taken over before the calls
        // below use the record. New widgets hold nothing of the user's and are not read.
        read_widgets();
    }
    Plot_change_widget_papersize(PAPER.type);
    Ard_page_setting_opening(first);
    if (first)
        Plot_widget_print_paperpage(PAPER.type);
    Set_page_view();
    Plot_setpageshow();
    // Comes last so that it shows whatever the calls above left in the record.
    Ard_page_setting_show();
}

// Only the popping down depends on the shown flag; the record is marked and the annotation dialog
// closed in any case. The widgets and `shown` remain for the next opening.
void Plot_pagesetexit()
{
    if (W_plotstate[ARD_DLG_PAGE_SETTING].shown)
        Ard_dialog_close(ARD_DLG_PAGE_SETTING);
    view().shown = false;
    close_annotation_dialog();
}

void Plot_destroypageset()
{
    Ard_dialog_destroyed(ARD_DLG_PAGE_SETTING);
    view().shown = false;
    // The context is freed with the widgets, so the pointer must not outlive them; from here on W
    // gives null.
    UxArdeno_page_settingContext = nullptr;
    all_anew = true;
    close_annotation_dialog();
}

void Plot_drawnewproj() { Plot_drawbase2(1); }

// List callback for a plot. Motif counts item positions from 1, so 0 stands for a call without
// callback data.
void Ard_page_plot_chosen(Widget, void *, void *call)
{
    auto *cb = static_cast<XmListCallbackStruct *>(call);
    read_widgets();
    Plot_getsavelistps(cb ? cb->item_position : 0, Ard_list_item_text(call));
    Ard_page_setting_show();
}

void Ard_page_project_chosen(Widget, void *, void *call)
{
    read_widgets();
    Plot_getpagelistprj(Ard_list_item_text(call));
    Ard_page_setting_show();
}

// The same read, operate and show sequence as Ard_page_setting_run, written out because Plot_paper
// takes an argument.
void Ard_page_paper(int code)
{
    read_widgets();
    Plot_paper(code);
    Ard_page_setting_show();
}

// False also when the dialog is not built.
bool Ard_page_annotation_toggle()
{
    Widget t = W(PS_ANNOTATION);
    return t && XmToggleButtonGetState(t);
}

// Changes the widget alone, without callbacks. The record and `shown` take the new state over at
// the next read_widgets.
void Ard_set_page_annotation_toggle(bool on)
{
    if (Widget t = W(PS_ANNOTATION))
        XmToggleButtonSetState(t, on ? True : False, False);
}

void Ard_page_plot_icon(const char *plot)
{
    Widget area = W(PS_PREVIEW);
    // The area has no window before it is realized, and XClearWindow needs one.
    if (!area || !XtIsRealized(area))
        return;
    // Cleared before the icon is read, so a null plot or a failed read leaves the preview empty
    // instead of showing the previous icon.
    XClearWindow(XtDisplay(area), XtWindow(area));
    uint8_t *pixels = nullptr;
    int width = 0, height = 0;
    if (plot && PlotGraReadIcon(plot, &pixels, &width, &height))
        drop_icon_on_widget(area, pixels, width, height);
}

// Does not read the widgets first. Input not yet read stays in its editor as long as the record's
// field still equals `shown`.
void Ard_page_setting_paper(int type)
{
    if (!W_plotstate[ARD_DLG_PAGE_SETTING].created)
        return;
    Plot_widget_print_paperpage(type);
    Ard_page_setting_show();
}
