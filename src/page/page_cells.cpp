// The page-setting dialog's operations (see page_cells.h).
#include "page/page_cells.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "base/units.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "page/cell_icons.h"
#include "page/page_annotations.h"
#include "page/page_base.h"
#include "page/page_dialogs.h"
#include "page/page_lists.h"
#include "project/page_files.h"
#include "project/plot_index.h"
#include "project/saved_plots.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Carries out the page-setting dialog's commands on the pages and cells of the project. Editor
// texts are converted to centimetres, clamped to the paper, stored in the selected cell, shown
// again and written to the page file. sell_cellnb and currentPageA say what a command works on,
// and commands that remove something search for the next cell or page afterwards. A cell is in use
// while its width is not 0, and a page while its id is not 0; each owns its link and annotation
// texts. Deleting a page or all cells first records the request in DELETE_PAGECELL and waits for
// confirmation.
PageSettingView &view() { return page_dialogs.setting; }

bool in_use(const PageCell &c) { return c.width != 0; }

// The selected cell of the current page, or null.
PageCell *selected_cell()
{
    PageLayout *p = Ard_current_page();
    if (!p || sell_cellnb < 0 || sell_cellnb >= ARD_PAGE_CELLS)
        return nullptr;
    return &p->cell[sell_cellnb];
}

std::string format(const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

std::string shown_length(float cm, const char *fmt) { return format(fmt, static_cast<double>(CmToInch(cm))); }

void clear_cell(PageCell &c)
{
    // The width of 0 is what makes the cell free again; the link is freed because the cell owns
    // it.
    c.flags = 0;
    c.x = c.y = c.width = c.height = 0.0f;
    std::free(c.plot);
    c.plot = nullptr;
}

// A length editor into *cm when it holds a number (read in the unit shown).
void read_length(const std::string &text, float *cm)
{
    float v;
    // Text that holds no number leaves *cm alone. cell_from_editors relies on this to keep the
    // cell's old value, and Plot_addQEV to keep its -1.
    if (!Ard_read_editor(text, v))
        return;
    InchToCm(&v);
    *cm = v;
}

// Steps 3 to 5 of creating a cell, on cell c.
void cell_from_editors(PageCell &c)
{
    read_length(view().x_start, &c.x);
    read_length(view().y_start, &c.y);
    read_length(view().width, &c.width);
    read_length(view().height, &c.height);
    // Clamped after all four values are in, since the cuts depend on position and size together.
    // Showing the cell next puts the clamped values back into the editors, and the file gets the
    // same ones.
    Ard_test(&c.x, &c.y, &c.width, &c.height);
    Plot_setpageshow();
    PlotWritePagesetBase();
}

// The lists that show link counts, after a cell lost or gained a link.
void refresh_lists()
{
    Plot_fillsavefilelist();
    shell_hooks.saved_plot_list_changed();
    Plot_reset_saveList3();
}

// Frees what a page slot owns (links and texts) before it is overwritten.
void free_page_texts(PageLayout &p)
{
    for (PageCell &c : p.cell) {
        // The null pointers matter as much as the frees: the slot can be released again without
        // freeing a text twice.
        std::free(c.plot);
        c.plot = nullptr;
    }
    for (PagePatchItem &it : p.item) {
        std::free(it.text);
        it.text = nullptr;
    }
}

}  // namespace

void Ard_set_page_label() { view().page_label = format("Page number:%2d  Total:%2d", get_page_nocur(), get_page_no()); }

void Plot_filllabel54()
{
    const PageCell *c = selected_cell();
    // The page number here is the slot plus one, whereas the page label shows the rank among the
    // pages in use: with pages in slots 0 and 4 and slot 4 current, this says 5 and the label says
    // 2.
    if (c && c->plot && PlotCheckGraset(c->plot))
        view().link_label = format("Page nr:%2d Cell nr:%2d PLink: %s", currentPageA + 1, sell_cellnb + 1, c->plot);
    else
        view().link_label = std::string(53, ' ');
}

void Plot_setpageshow()
{
    if (!Ard_current_page())
        return;
    PageSettingView &v = view();
    const PageCell *c = selected_cell();
    if (!c) {
        v.cell_label = "No cell" + std::string(19, ' ');
        Plot_filllabel54();
        Plot_drawsettbigpage();
        v.cell_landscape = v.cell_fit = 0;
        return;
    }
    // A selected cell that is not in use leaves the label and the editors as they were.
    if (in_use(*c)) {
        v.cell_label = format("Cell number:%2d  Total:%2d", sell_cellnb + 1, get_cell_no());
        Plot_filllabel54();
        v.x_start = shown_length(c->x, "%.2f");
        v.y_start = shown_length(c->y, "%.2f");
        v.width = shown_length(c->width, "%.2f");
        v.height = shown_length(c->height, "%.2f");
    }
    // Bit 0 is landscape and bit 1 is fit, so flags 2 shows landscape off and fit on. Flags
    // outside 0..3 leave both toggles unchanged.
    if (c->flags >= 0 && c->flags <= 3) {
        v.cell_landscape = c->flags & 1;
        v.cell_fit = (c->flags >> 1) & 1;
    }
    Plot_drawsettbigpage();
}

void Plot_pagesetnextcell(int forward)
{
    const PageLayout *p = Ard_current_page();
    const int from = sell_cellnb >= -1 && sell_cellnb < ARD_PAGE_CELLS ? sell_cellnb : -1;
    int found = -1;
    if (p && forward == 1) {
        for (int i = from + 1; i < ARD_PAGE_CELLS && found < 0; ++i)
            if (in_use(p->cell[i]))
                found = i;
        // Starts over from cell 0 when nothing follows the selection: with cells 0 and 7 in use
        // and 7 selected, this finds 0. A lone cell finds itself.
        for (int i = 0; i < ARD_PAGE_CELLS && found < 0; ++i)
            if (in_use(p->cell[i]))
                found = i;
    } else if (p) {
        // From cell 0, or without a selection, the backward search begins at the last cell.
        const int start = from <= 0 ? ARD_PAGE_CELLS : from;
        for (int i = start - 1; i >= 0 && found < 0; --i)
            if (in_use(p->cell[i]))
                found = i;
        for (int i = ARD_PAGE_CELLS - 1; i >= 0 && found < 0; --i)
            if (in_use(p->cell[i]))
                found = i;
    }
    // Becomes -1 when no cell is in use or there is no page, and Plot_setpageshow then shows "No
    // cell".
    sell_cellnb = found;
    Plot_setpageshow();
}

void Plot_settapply()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    sell_cellnb = -1;
    // The new cell takes the lowest free slot, which may lie before cells made earlier. When all
    // are in use, nothing is stored and no cell is selected.
    for (int i = 0; i < ARD_PAGE_CELLS; ++i)
        if (!in_use(p->cell[i])) {
            sell_cellnb = i;
            break;
        }
    if (sell_cellnb < 0)
        return;
    cell_from_editors(p->cell[sell_cellnb]);
}

void Plot_settpageapply()
{
    if (PageCell *c = selected_cell())
        cell_from_editors(*c);
}

void Plot_settfillwithm()
{
    if (!Ard_current_page())
        return;
    float x1, y1, x2, y2;
    if (!shell_hooks.page_get_box(&x1, &y1, &x2, &y2))
        return;
    // The hook's far corner is a pixel inside the box, so it is moved one further before
    // subtracting: pixels 10 to 19 then give 20 - 10 = 10 pixels of width.
    x2 += 1;
    y2 += 1;
    const PageViewGeometry &g = Pageannot;
    x1 = Ard_page_view_cm(x1, g.origin_x, g.cm_per_pixel_x);
    x2 = Ard_page_view_cm(x2, g.origin_x, g.cm_per_pixel_x);
    y1 = Ard_page_view_cm(y1, g.origin_y, g.cm_per_pixel_y);
    y2 = Ard_page_view_cm(y2, g.origin_y, g.cm_per_pixel_y);
    PageSettingView &v = view();
    v.x_start = shown_length(x1, "%g");
    v.y_start = shown_length(y1, "%g");
    v.width = shown_length(x2 - x1, "%g");
    v.height = shown_length(y2 - y1, "%g");
    // The cell is made from the editors just filled, so it goes through the same reading and
    // clamping as typed values.
    Plot_settapply();
}

void Plot_settfillselec()
{
    const int entry = currentLOCPlotSel;
    PageCell *c = selected_cell();
    // The chosen entry must have a title, and the cell must already have a size; a link is not put
    // into an unused cell.
    if (entry < 0 || entry >= 100 || !BASELOC.index.title[entry] || !c || !in_use(*c))
        return;
    std::free(c->plot);
    // The link is relative to the base directory: name "demo.prj/" and number 7 give
    // "demo.prj/PlotFile007".
    c->plot = Ard_strdup(format("%sPlotFile%3.3d", BASELOC.name, BASELOC.index.number[entry]).c_str());
    ++BASELOC.index.links[entry];
    PlotWritePagesetBase();
    // The icon is read through the cell's link, so this has to follow the assignment above, and it
    // comes before the redraw in Plot_setpageshow.
    load_one_cellicon(currentPageA, sell_cellnb);
    refresh_lists();
    Plot_setpageshow();
}

void Plot_settfillcellcurren()
{
    PageCell *c = selected_cell();
    if (nothing_to_draw(windownum) || !c)
        return;
    char name[256];
    // Emptied first, so that a save that puts no name here leads to a null link below instead of a
    // read of an unset buffer.
    name[0] = 0;
    Plot_savedraw2(name, sizeof name);
    std::free(c->plot);
    c->plot = name[0] ? Ard_strdup(name) : nullptr;
    PlotWritePagesetBase();
    Plot_fillsavefilelistLOC();
    load_one_cellicon(currentPageA, sell_cellnb);
    Plot_testpageproj();
    Plot_setpageshow();
    shell_hooks.upload_settings();
}

void Plot_cellrotate2()
{
    PageCell *c = selected_cell();
    if (!c)
        return;
    // Packs both toggles the way Plot_setpageshow unpacks them: landscape gives 1, fit 2, both 3.
    // As both are read each time, one function can serve either toggle.
    c->flags = static_cast<int16_t>((view().cell_landscape ? 1 : 0) + 2 * (view().cell_fit ? 1 : 0));
    PlotWritePagesetBase();
    Plot_drawsettbigpage();
}

void Plot_cellfit() { Plot_cellrotate2(); }

void Plot_pagesetclearcell()
{
    PageCell *c = selected_cell();
    if (!c)
        return;
    clear_cell(*c);
    // The cell is already free, so the search passes over it and goes on to the next one in use,
    // or to none.
    Plot_pagesetnextcell(1);
    PlotWritePagesetBase();
    refresh_lists();
}

void Plot_clearallpageset()
{
    set_doit();
    // Only records the request; Ardeno_pageDeleteDoit reads this number to choose between clearing
    // the cells and deleting the page.
    DELETE_PAGECELL = 2;
    view().confirm_label = "Delete all cells!!";
}

void Plot_clearallpagesetdoit()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    for (PageCell &c : p->cell)
        if (in_use(c))
            clear_cell(c);
    sell_cellnb = -1;
    Plot_pagesetnextcell(1);
    PlotWritePagesetBase();
    refresh_lists();
}

void Plot_createnewps()
{
    int slot = -1;
    // Pages reuse the lowest free slot, so a new page can come before older ones in the order.
    for (int i = 0; i < ARD_MAXPAGES && slot < 0; ++i)
        if (pagebase[i].id == 0)
            slot = i;
    if (slot < 0) {
        Plot_message(format("%d pages maximum!!", ARD_MAXPAGES).c_str());
        return;
    }
    const PageLayout *old = Ard_current_page();
    PageLayout &p = pagebase[slot];
    p.id = 1;
    // Without a current page there is no layout to copy, and the slot keeps what it held apart
    // from its id.
    if (old) {
        // The layout of the old page without its plots: every text its own.
        free_page_texts(p);
        p = *old;
        // The assignment copied the old page's pointers. The links are dropped without a free,
        // because the old page still owns them, and the annotation texts are duplicated so that
        // each page can free its own.
        for (PageCell &c : p.cell)
            c.plot = nullptr;
        for (PagePatchItem &it : p.item)
            if (it.text)
                it.text = Ard_strdup(it.text);
    }
    // Switched only now, after copying from the old page; the label and the cell search below work
    // on the new one.
    currentPageA = slot;
    Ard_set_page_label();
    sell_cellnb = -1;
    Plot_pagesetnextcell(1);
    PlotWritePagesetBase();
    PlotWritePageAnoBase();
}

void Plot_pagesetnextps(int forward)
{
    const int from = currentPageA >= 0 && currentPageA < ARD_MAXPAGES ? currentPageA : -1;
    int found = -1;
    if (forward == 1) {
        for (int i = from + 1; i < ARD_MAXPAGES && found < 0; ++i)
            if (pagebase[i].id != 0)
                found = i;
        for (int i = 0; i < ARD_MAXPAGES && found < 0; ++i)
            if (pagebase[i].id != 0)
                found = i;
    } else {
        const int start = from <= 0 ? ARD_MAXPAGES : from;
        for (int i = start - 1; i >= 0 && found < 0; --i)
            if (pagebase[i].id != 0)
                found = i;
        for (int i = ARD_MAXPAGES - 1; i >= 0 && found < 0; --i)
            if (pagebase[i].id != 0)
                found = i;
    }
    currentPageA = found;
    // currentPageA is -1 at this point, so the new page is made without a layout to copy. A
    // project without pages thus gets one as soon as it is browsed.
    if (found < 0)
        Plot_createnewps();
    const PageLayout *p = Ard_current_page();
    if (!p)
        return;
    Ard_set_page_label();
    view().page_landscape = p->landscape ? 1 : 0;
    // The icons are loaded before Plot_pagesetnextcell, which redraws the page view.
    load_cellicon(currentPageA);
    sell_cellnb = -1;
    Plot_pagesetnextcell(1);
    pageshownext = -1;
    // Selects the new page's first annotation in the open dialog; no redraw is asked for, since
    // the cell search above has just drawn the page.
    if (page_dialogs.annotation.shown)
        Plot_pageshownextdraw(1, 0);
}

void Plot_pagesetclearps()
{
    set_doit();
    DELETE_PAGECELL = 1;
    view().confirm_label = "Delete the current Page setting!!";
}

void Plot_pagesetclearpsdoit()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    // Both calls find their page through Ard_current_page, so they must run while the id is still
    // not 0.
    Plot_clearallpagesetdoit();
    Plot_pagecleardoit();
    p->id = 0;
    p->landscape = 0;
    p->logo_shown = 0;
    p->logo_xfactor = -1.0f;
    for (PagePatchItem &it : p->item) {
        it.kind = 255;
        std::free(it.text);
        it.text = nullptr;
    }
    PlotWritePagesetBase();
    // The annotation file names pages by their rank among the pages: it is
    // written again without the deleted page, so that the pages after it
    // keep their own annotations.
    PlotWritePageAnoBase();
    // The search starts from the slot just freed, so the page after it becomes current, or the
    // first one after wrapping round. If none is left, a new page is made.
    Plot_pagesetnextps(1);
}

void Plot_rotate2()
{
    PageLayout *p = Ard_current_page();
    if (!p) {
        // With no page to turn, the toggle is put back to off.
        view().page_landscape = 0;
        return;
    }
    p->landscape = view().page_landscape ? 1 : 0;
    Plot_drawsettbigpage();
    PlotWritePagesetBase();
}

void Plot_addQEV()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    PageSettingView &v = view();
    if (!p->logo_shown) {
        v.logo_editors_shown = true;
        // The editors take the main logo's values only while the page has no positive width factor
        // of its own, as after a page was deleted in this slot.
        if (!(p->logo_xfactor > 0)) {
            v.logo_x = shown_length(Main_Logo.x, "%.2f");
            v.logo_y = shown_length(Main_Logo.y, "%.2f");
            v.logo_wfactor = format("%.2f", static_cast<double>(Main_Logo.scale_x));
            v.logo_hfactor = format("%.2f", static_cast<double>(Main_Logo.scale_y));
        }
    }
    // The start value -1 fails the tests below, so a position editor without a number leaves the
    // page's stored value in place.
    float x = -1, y = -1, wf = -1, hf = -1;
    read_length(v.logo_x, &x);
    read_length(v.logo_y, &y);
    Ard_read_editor(v.logo_wfactor, wf);
    Ard_read_editor(v.logo_hfactor, hf);
    if (x > 0)
        p->logo_x = x;
    if (y > 0)
        p->logo_y = y;
    if (wf > 0)
        p->logo_xfactor = wf;
    if (hf > 0)
        p->logo_yfactor = hf;
    p->logo_shown = 1;
    Plot_setpageshow();
    PlotWritePagesetBase();
}

void plot_clearQEV()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    // The editors are hidden only if the logo was shown; the page keeps its position and factors
    // for the next time.
    if (p->logo_shown)
        view().logo_editors_shown = false;
    p->logo_shown = 0;
    Plot_setpageshow();
    PlotWritePagesetBase();
}

void set_doit() { view().confirm_shown = true; }

void Ardeno_pageDeleteDoit()
{
    if (DELETE_PAGECELL == 1)
        Plot_pagesetclearpsdoit();
    else if (DELETE_PAGECELL == 2)
        Plot_clearallpagesetdoit();
    // Reset so that a second confirmation without a new request deletes nothing.
    DELETE_PAGECELL = 0;
    Ardeno_pageDeleteCancel();
}

void Ardeno_pageDeleteCancel() { view().confirm_shown = false; }
