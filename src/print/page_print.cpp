// Printing the current page of cells, the off-screen target its cells are
// drawn through, the EPS box of a page and the window fingerprints.
#include "print/page_print.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/limits.h"
#include "model/page_patch.h"
#include "page/page_base.h"
#include "print/hardcopy.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_device.h"
#include "project/plot_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

WindowFingerprint save_settings[12];

namespace {

// A cell takes part in a print when it has a size and a saved plot.
bool used(const PageCell &c) { return c.width > 0 && c.plot; }

// The cell flags: 2 and above fit the frame to the cell, what remains
// turns the plot.
void cell_flags(const PageCell &c, int *rotate, int *fit)
{
    int f = c.flags;
    *fit = f >= 2;
    if (*fit)
        f -= 2;
    *rotate = f != 0;
}

// Lengths for the page box: centimetres, inches under the inch unit.
double box_unit(double cm) { return INCH ? cm / 2.54 : cm; }

// A widening of a page box by the rectangle of corners (x1, y1), (x2, y2)
// in page coordinates (cm, Y up from the paper's foot).
using BoxWiden = void (*)(double x1, double y1, double x2, double y2);

// The page box before the page is drawn, in the page box's units.
void box_rect(double x1, double y1, double x2, double y2)
{
    psLimit_pageannot(box_unit(x1), box_unit(y1), box_unit(x2), box_unit(y2));
}

// A page text's estimated extent: from its anchor 0.6 x height per
// character along the text and one height above it, turned by `angle`
// degrees about the anchor.
void box_text(double x, double y, double height, double angle, const char *text, BoxWiden widen)
{
    const double along = 0.6 * height * static_cast<double>(std::strlen(text));
    const double a = angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double corners[4][2] = {{0, 0}, {along, 0}, {0, height}, {along, height}};
    double lx = x, ly = y, hx = x, hy = y;
    for (const auto &p : corners) {
        const double px = x + p[0] * c - p[1] * s, py = y + p[0] * s + p[1] * c;
        lx = std::min(lx, px), hx = std::max(hx, px);
        ly = std::min(ly, py), hy = std::max(hy, py);
    }
    if (std::isfinite(lx) && std::isfinite(ly) && std::isfinite(hx) && std::isfinite(hy))
        widen(lx, ly, hx, hy);
}

// Widens a page box by the page annotations of `items` where the closing
// pass draws them (turned a quarter on a landscape page): the box, line
// and arrow annotations by their two corners, grown by `line_pad` x half
// their line (an arrow by half its head), the texts by their estimate.
void items_box(const PagePatchItem *items, int landscape, BoxWiden widen, double line_pad)
{
    const double H = PAPER.height;
    for (int k = 0; k < ARD_PAGE_PATCHES; ++k) {
        const PagePatchItem &a = items[k];
        if (a.kind == 0) {
            if (!a.text)
                continue;
            // Turned pages draw their texts a quarter turn further.
            if (landscape)
                box_text(a.y1, a.x1, a.size, a.angle + 90.0, a.text, widen);
            else
                box_text(a.x1, H - a.y1, a.size, a.angle, a.text, widen);
        } else if (a.kind >= 1 && a.kind <= 3) {
            // An arrow's head is 0.2 cm wider than its line, or 7 points
            // for a thin one.
            const double line = a.kind == 3 ? (a.size > 0.3f ? a.size + 0.2 : std::max<double>(a.size, 7 * 2.54 / 72))
                                            : a.size;
            const double pad = std::isfinite(line) && line > 0 ? line_pad * line / 2 : 0;
            double x1 = a.x1, y1 = H - a.y1, x2 = a.x2, y2 = H - a.y2;
            if (landscape)
                x1 = a.y1, y1 = a.x1, x2 = a.y2, y2 = a.x2;
            // An arrow is filled, no wider than its head across its length.
            double px = pad, py = pad;
            const double length = std::hypot(x2 - x1, y2 - y1);
            if (a.kind == 3 && length > 0) {
                px = pad * std::fabs(y2 - y1) / length;
                py = pad * std::fabs(x2 - x1) / length;
            }
            widen(std::min(x1, x2) - px, std::min(y1, y2) - py, std::max(x1, x2) + px, std::max(y1, y2) + py);
        }
    }
}

// What a page print changes and gives back.
struct SavedPrintState {
    int window = windownum;
    LocalWindow *target = gra_win_info;
    int replace = REPLACE_PLOT, add = ADD_NEWPLOT, merge = MERGE_PLOT, rotate = ROTATE;
    LogoSettings logo = Main_Logo;
};

// Renders the page into `path` (appending): the cells, then the closing
// pass. Returns false when the document could not be written whole
// (reported by the device, and the document taken out of the file).
bool render_page(PageLayout &page, int type, int copies, const char *path, bool to_file)
{
    SavedPrintState saved;
    Ard_set_current_window(0);
    REPLACE_PLOT = ADD_NEWPLOT = MERGE_PLOT = 0;
    DRAW_PAGE_ANNOT = 1;
    PLOT_SETTING = 1;
    if (to_file)
        ROTATE = page.landscape;
    if (page.logo_shown)
        Main_Logo = LogoSettings{1, page.logo_x, page.logo_y, page.logo_xfactor, page.logo_yfactor};
    else
        Main_Logo.on = 0;
    if (to_file && EPS) {
        Main_Logo.on = 0;
        define_bb(ROTATE);
    }

    bool drawn = false;
    for (const PageCell &cell : page.cell) {
        if (!used(cell))
            continue;
        Paper_pos[0] = cell.x;
        Paper_pos[1] = cell.y;
        Paper_pos[2] = cell.width;
        Paper_pos[3] = cell.height;
        Ard_empty_window0();
        int rotate = 0, fit = 0;
        cell_flags(cell, &rotate, &fit);
        if (!PlotGraRead(cell.plot)) {
            Plot_message("UNLOADABLE SAVED PLOT");
            continue;
        }
        Plot_init_local_win();
        Paper_set(rotate, fit, page.landscape, 1);
        gra_postcript(0, copies, Paper_pos[2], path, type, 0);
        drawn = true;
    }

    // The closing pass draws through the last cell's target; with no cell
    // drawn, through one made from the empty window.
    if (!drawn)
        Plot_init_local_win();
    ROTATE = page.landscape;
    PLOT_SETTING_CLOSE = 1;
    gra_postcript(0, copies, Paper_pos[2], path, type, 0);
    const bool written = ps_document_error() == 0;

    PLOT_SETTING = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    Ard_empty_window0();
    Main_Logo = saved.logo;
    REPLACE_PLOT = saved.replace;
    ADD_NEWPLOT = saved.add;
    MERGE_PLOT = saved.merge;
    ROTATE = saved.rotate;
    Ard_set_current_window(saved.window);
    gra_win_info = saved.target;
    return written;
}

// The page to print, its annotations in page_patch: null when there is no
// current page or no used cell whose saved plot opens.
PageLayout *printable_page()
{
    PageLayout *page = Ard_current_page();
    if (!page)
        return nullptr;
    cop_patch(page->item);
    for (const PageCell &cell : page->cell)
        if (used(cell) && PlotCheckGraset(cell.plot))
            return page;
    return nullptr;
}

}  // namespace

void Ard_empty_window0()
{
    clear_all_all(0);
    xplot_init_winmcurve(0);
    std::fill(std::begin(fit_curves[0]), std::end(fit_curves[0]), int16_t(-1));
}

// ---------------------------------------------------------------------------
// Off-screen drawing target

void Ard_local_target(int window, int width, int height)
{
    gra_win_info = &local_win;
    const int w = Ard_valid_window(window) ? window : 0;
    // The target has a plot window's metrics; it never draws itself (the
    // hardcopy draws a copy of it on the PostScript device).
    local_win.dev = screen_metrics(0, 0);
    local_win.dev.area_width = width;
    local_win.dev.area_height = height;
    const GraphWindow &g = GRAPH[w];
    Ard_init_window(&local_win, g.xmin, g.ymin, g.xmax, g.ymax, w);
    local_win.x_units = (local_win.ps_high_x - local_win.ps_low_x) / static_cast<float>(width);
    local_win.y_units = (local_win.ps_high_y - local_win.ps_low_y) / static_cast<float>(height);
    switch_axis();
    TransformCompute(&local_win, 0);
}

void Plot_init_local_win() { Ard_local_target(windownum, 640, 640); }

// ---------------------------------------------------------------------------
// Window fingerprints

namespace {

WindowFingerprint fingerprint_of_current()
{
    const GraphWindow &g = *GRWIN;
    return WindowFingerprint{g.axis[AXIS_X].type, g.axis[AXIS_Y].type, get_plotwin_no(windownum),
                             g.xmin, g.xmax, g.ymin, g.ymax};
}

}  // namespace

void upload_settings()
{
    if (Ard_valid_window(windownum))
        save_settings[windownum] = fingerprint_of_current();
}

int find_windownum()
{
    if (!Ard_valid_window(windownum))
        return windownum;
    const WindowFingerprint now = fingerprint_of_current();
    for (int i = 0; i < ARD_MAXWIN; ++i) {
        const WindowFingerprint &s = save_settings[i];
        if (s.curves == now.curves && s.xmin == now.xmin && s.xmax == now.xmax && s.ymin == now.ymin &&
            s.ymax == now.ymax && s.xtype == now.xtype && s.ytype == now.ytype)
            return i;
    }
    return windownum;
}

// ---------------------------------------------------------------------------
// Page print

void define_bb(int landscape)
{
    ps_init_limit();
    const PageLayout *page = Ard_current_page();
    if (!page)
        return;
    const double H = PAPER.height;
    for (const PageCell &c : page->cell) {
        if (!used(c))
            continue;
        int rotate = 0, fit = 0;
        cell_flags(c, &rotate, &fit);
        if (landscape)
            psLimit_pageset(box_unit(c.y), box_unit(c.x), box_unit(c.height), box_unit(c.width), 1, rotate, fit);
        else
            psLimit_pageset(box_unit(c.x), box_unit(H - c.height - c.y), box_unit(c.width), box_unit(c.height), 0,
                            rotate, fit);
    }
    if (DRAW_PAGE_ANNOT)
        items_box(page->item, landscape, box_rect, 0);
}

void Ard_page_annotations_ink(int landscape) { items_box(page_patch, landscape, psLimit_pageink, 1); }

std::string Plot_todiskfile3(int type, int copies, const char *field)
{
    PageLayout *page = printable_page();
    if (!page)
        return {};
    char name[4096];
    Ard_strlcpy(name, Plot_field_file_name(field).c_str());
    // The page is written through the descriptor of the file reserved for
    // it (do_hardcopy finds it by its name).
    std::optional<StagedFile> file;
    if (!Plot_reserve_file_name(name, EPS ? ".eps" : ".ps", file)) {
        const std::string msg = "Unable to open: " + Ard_visible(name) + " (" + Ard_error_text(errno) + ")";
        Plot_message(msg.c_str());
        return {};
    }
    if (!render_page(*page, type, copies, name, true))
        return {};   // reported, and the file removed
    if (!file->keep()) {
        Plot_message(Ard_write_failed_text(name, errno).c_str());
        return {};
    }
    char msg[4200];
    std::snprintf(msg, sizeof msg, "Page nr: %d on file name: %s", currentPageA + 1, Ard_visible(name).c_str());
    Plot_message(msg);
    return name;
}

void Plot_tospooler3(int type, int copies, const char *command)
{
    PageLayout *page = printable_page();
    if (!page)
        return;
    std::optional<StagedFile> temporary;
    if (!Ardeno_open_tmp("PS", temporary)) {
        Plot_message("Unable to open temporary file");
        return;
    }
    // Written through the descriptor held on it; removed when done.
    if (!render_page(*page, type, copies, temporary->name().c_str(), false))
        return;   // reported; nothing goes to the printer
    const int status = Ard_run_on_temporary(command, *temporary);
    if (status == ARD_COMMAND_NOT_RUN) {
        Plot_message(Ard_command_not_run_text(*temporary).c_str());
        return;
    }
    if (status != 0) {
        Plot_message("Print command failed");
        return;
    }
    char msg[64];
    std::snprintf(msg, sizeof msg, "Page nr: %d on printer", currentPageA + 1);
    Plot_message(msg);
}
