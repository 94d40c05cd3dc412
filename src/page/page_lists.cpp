// The page-setting dialog's project and plot lists and its opening steps
// (see page_lists.h).
#include "page/page_lists.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "base/units.h"
#include "draw/graph.h"
#include "page/cell_icons.h"
#include "page/page_base.h"
#include "page/page_cells.h"
#include "page/page_dialogs.h"
#include "project/page_files.h"
#include "project/project_base.h"

#include <cstdio>
#include <cstring>

// Fills the page-setting record from BASE, BASELOC and the current page: the project list, the
// plot list and what is shown on opening. A project choice loads that project's index into
// BASELOC, which the plot list, its title and the preview then read, so the load has to come
// before those refreshes. The refreshes after a saved plot or a changed main project do nothing
// while the dialog is not shown.
const char *const kPageNoPlotItem = "No Page Cell Title                 ";
const char *const kPageEmptyBase = "Empty base";

namespace {

PageSettingView &view() { return page_dialogs.setting; }

std::string two_decimals(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The main project's label: MainProjName, or the current window's project
// (which then becomes the main project) when it is empty.
void show_main_project()
{
    if (!MainProjName[0]) {
        // A window number outside 0..11 falls back to window 0.
        const int w = windownum >= 0 && windownum < 12 ? windownum : 0;
        Ard_strlcpy(MainProjName, BASE.window_project[w]);
    }
    Plot_set_labelPROJ(view().main_project, MainProjName);
}

void no_plot_chosen()
{
    view().chosen_plot.clear();
    currentLOCPlotSel = -1;
}

}  // namespace

void Plot_set_labelPROJ(std::string &label, const char *name)
{
    if (!view().shown)
        return;
    // The label is recognised by its address, not its text, so a copy of main_project passed here
    // would get the plot list's wording.
    if (&label == &view().main_project)
        label = name;
    else
        label = std::string("Selected (") + name + ") plot files";
}

void Plot_reset_saveList5()
{
    PageSettingView &v = view();
    v.projects.clear();
    // The list ends at the first null entry, or after 512.
    for (int i = 0; i < 512 && BASE.projects[i]; ++i)
        v.projects.emplace_back(BASE.projects[i]);
    ++v.projects_serial;
}

void Plot_reset_saveList3()
{
    PageSettingView &v = view();
    v.plots.clear();
    ++v.plots_serial;
    v.plots_top = 1;
    const int count = BASELOC.count < 0 ? 0 : BASELOC.count > 100 ? 100 : BASELOC.count;
    if (count == 0) {
        v.plots.emplace_back(kPageEmptyBase);
        return;
    }
    v.plots.emplace_back(kPageNoPlotItem);
    for (int i = 0; i < count; ++i)
        v.plots.emplace_back(BASELOC.lines[i] ? BASELOC.lines[i] : "");
    // The header makes count + 1 items, so this top leaves the last 11 in view: 12 plots give 13
    // items and top item 3.
    if (count > 11)
        v.plots_top = count - 9;
}

void Plot_getpagelistprj(const std::string &item)
{
    // Only the part up to the first slash is dropped; a closing slash stays in the name:
    // ".Ardeno/abc/" gives "abc/".
    const size_t slash = item.find('/');
    const std::string name = slash == std::string::npos ? item : item.substr(slash + 1);
    PlotGraReadTabLoc(name.c_str());
    Plot_reset_saveList3();
    Plot_set_labelPROJ(view().plot_list_title, BASELOC.name);
    no_plot_chosen();
}

void Plot_getsavelistps(int position, const std::string &item)
{
    view().chosen_plot = item;
    // Positions count from 1 and the header takes the first, so position 2 is entry 0 and the
    // header gives -1.
    currentLOCPlotSel = position - 2;
    load_drawingarea7(currentLOCPlotSel);
}

void load_drawingarea7(int index)
{
    // Clearing comes first, so a rejected index leaves no old icon standing.
    shell_hooks.show_page_plot_icon(nullptr);
    if (index < 0 || index >= BASELOC.count || index >= 100 || !BASELOC.index.title[index])
        return;
    char name[sizeof BASELOC.name + 32];
    // The number is padded to three digits: entry number 7 ends the name in "PlotFile007". The 32
    // extra bytes hold this suffix for any int.
    std::snprintf(name, sizeof name, "%sPlotFile%3.3d", BASELOC.name, BASELOC.index.number[index]);
    shell_hooks.show_page_plot_icon(name);
}

void Plot_testpageproj()
{
    if (!view().shown)
        return;
    read_papercustomfile();
    // BASELOC is read again only when it is the main project; the list is refilled from it either
    // way.
    if (std::strcmp(BASELOC.name, MainProjName) == 0)
        Load_BASELOC();
    Plot_reset_saveList3();
    shell_hooks.show_page_setting();
}

void Plot_drawrefrselect2()
{
    if (!view().shown)
        return;
    Plot_reset_saveList5();
    show_main_project();
    // A project without pages gets a blank one; one whose current page is
    // not a page shows its first page (making a page there would add a
    // blank page to the project).
    if (get_page_no() == 0) {
        // With no current page there is nothing to copy, so the new page starts blank.
        currentPageA = -1;
        Plot_createnewps();
    } else if (!Ard_current_page()) {
        for (int i = 0; i < ARD_MAXPAGES; ++i)
            if (pagebase[i].id != 0) {
                currentPageA = i;
                break;
            }
    }
    if (const PageLayout *p = Ard_current_page()) {
        load_cellicon(currentPageA);
        Ard_set_page_label();
        view().page_landscape = p->landscape ? 1 : 0;
    }
    no_plot_chosen();
    // Starting before cell 0 makes the forward step find the first cell in use.
    sell_cellnb = -1;
    Plot_pagesetnextcell(1);
    shell_hooks.show_page_setting();
}

void Ard_page_setting_opening(bool first)
{
    PageSettingView &v = view();
    // This runs first because it may set MainProjName, which the loading below reads.
    show_main_project();
    Plot_testpageproj();
    // Later openings skip this refresh and so keep the current page and the selected cell.
    if (first) {
        v.logo_editors_shown = false;
        v.confirm_shown = false;
        Plot_drawrefrselect2();
    }
    // The other selectable project is the main project again.
    PlotGraReadTabLoc(MainProjName);
    Plot_reset_saveList3();
    Plot_reset_saveList5();
    Plot_set_labelPROJ(v.plot_list_title, BASELOC.name);
    if (!Ard_current_page())
        Plot_pagesetnextps(1);
    pageshownext = -1;
    no_plot_chosen();
    const PageLayout *p = Ard_current_page();
    if (!p)
        return;
    v.page_landscape = p->landscape ? 1 : 0;
    v.logo_editors_shown = p->logo_shown != 0;
    if (p->logo_shown) {
        // Positions pass through CmToInch, while the factors are shown as stored. Without a logo
        // the editors keep their earlier texts, hidden.
        v.logo_x = two_decimals(CmToInch(p->logo_x));
        v.logo_y = two_decimals(CmToInch(p->logo_y));
        v.logo_wfactor = two_decimals(p->logo_xfactor);
        v.logo_hfactor = two_decimals(p->logo_yfactor);
    }
}

void Plot_widget_print_paperpage(int type)
{
    PageSettingView &v = view();
    if (type < 0 || type > 5) {
        v.paper_size_shown = false;
        return;
    }
    v.paper_menu = type;
    v.paper_size_shown = type == 5;
    if (type == 5) {
        float paper[3];
        shell_hooks.get_custom_paper(paper);
        v.paper_width_label = "Page width : " + two_decimals(paper[0]);
        v.paper_height_label = "     height: " + two_decimals(paper[1]);
    }
}
