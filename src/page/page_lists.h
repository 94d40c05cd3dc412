// The project and plot lists of the page-setting dialog: the main
// project's label, the list of the base's projects, the list of the saved
// plots of the other selectable project (BASELOC) with its title, the
// chosen plot and its preview, and the refreshes that the project code
// asks for after a plot was saved or the main project changed. They fill
// page_dialogs.setting; the dialog shows it.
#pragma once

#include <string>

// The first item of the plot list when the project has plots (it stands
// for no plot), and the only one when it has none.
extern const char *const kPageNoPlotItem;   // "No Page Cell Title" and 17 blanks
extern const char *const kPageEmptyBase;    // "Empty base"

// While the dialog is shown: the main project's label shows name, the
// plot list's title "Selected (<name>) plot files". `label` is one of the
// two (page_dialogs.setting.main_project or .plot_list_title).
void Plot_set_labelPROJ(std::string &label, const char *name);
// The project list: every project of the base, in order.
void Plot_reset_saveList5();
// The plot list: "Empty base" alone, or the header then every line of
// BASELOC; from 12 lines on, item count - 9 is the one on top.
void Plot_reset_saveList3();
// A choice in the project list (item text ".Ardeno/<name>/"): that
// project's index becomes BASELOC and its plots are listed; no plot is
// chosen.
void Plot_getpagelistprj(const std::string &item);
// A choice in the plot list at position (1 = the header): the chosen
// plot's line and its preview; the header chooses no plot.
void Plot_getsavelistps(int position, const std::string &item);
// The preview shows the icon of BASELOC's entry `index`; cleared only for
// an index that is not a listed entry.
void load_drawingarea7(int index);
// After a plot of the main project was saved or replaced, while the
// dialog is shown: the paper file is read again and, when the other
// project is the main project, its plots are listed anew.
void Plot_testpageproj();
// After the main project changed, while the dialog is shown: the project
// list and the main project's label, a current page (a blank one when the
// project has no page), its icons, page label and orientation, and its
// first cell in use selected; no plot chosen.
void Plot_drawrefrselect2();
// What the dialog shows when it opens (first: the first opening since it
// was built): the main project's label, the lists with the main project's
// plots, a current page with its orientation and logo editors, the cell
// shown. The shell opens the page view between the last two steps.
void Ard_page_setting_opening(bool first);
// Shows the paper type 0..5 in the paper menu, with the custom size in the
// two size labels for type 5 (both hidden otherwise; a type out of range
// leaves the menu as it is).
void Plot_widget_print_paperpage(int type);
