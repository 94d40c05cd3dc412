// The page model of the current project: the pages (model/page_layout.h),
// the selection every page operation works on, the counting functions, the
// clamp of a cell to the paper, and the page code's copy of a plot index
// (BASELOC): the index of the project chosen in the page-setting dialog's
// project list, whose plots can fill a cell.
//
// A currentPageA that names a free slot (the page file can leave it so)
// counts as no current page: Ard_current_page() is the one test of it.
#pragma once

#include "model/page_layout.h"
#include "project/project_base.h"

#include <cstdint>

// The plot index of the other selectable project: its display lines
// (count of them, lines[0..count-1]), its name ("<dir>.prj/") and its
// entries, filled from 0 upward without gaps.
struct OtherProjectIndex {
    int32_t count;
    char name[64];
    PlotIndexTable index;
    char *lines[100];        // malloc'd
};
extern OtherProjectIndex BASELOC;

// Selection (each -1 for none): the selected cell 0..35 of the current
// page, the selected annotation slot 0..63, the chosen entry of BASELOC.
extern int sell_cellnb;
extern int pageshownext;
extern int currentLOCPlotSel;
// The deletion waiting for confirmation: 0 none, 1 the current page, 2 all
// cells of the current page.
extern int DELETE_PAGECELL;

// The current page, or null when currentPageA is -1, out of range or names
// a free slot.
PageLayout *Ard_current_page();

// Number of pages in use.
int get_page_no();
// Number of pages among slots 0..currentPageA: the 1-based ordinal of the
// current page; all pages when there is no current page.
int get_page_nocur();
// Number of cells in use (width not 0) on the current page; 0 without one.
int get_cell_no();

// 1 when the saved plot `link` (relative to the base directory) can be
// opened for reading, else 0 (also for a null link).
int PlotCheckGraset(const char *link);

// Clamps a cell rectangle (cm) to the paper of the current page (paper
// width across, height down; swapped on a landscape page): x or y off the
// paper becomes 0, a negative width or height the whole side, and the
// rectangle is cut at the paper's right and bottom edges. NaN stays.
void Ard_test(float *x, float *y, float *width, float *height);

// Start-up: BASELOC empty (nothing freed).
void init_page_data_base();
// BASELOC becomes a copy of the current project's index and display lines,
// named after the current window's project.
void Load_BASELOC();
// Reads the plot index of project (relative to the base directory, ending
// in "/") into BASELOC: 1, or 0 (BASELOC empty) when the index cannot be
// read or its header has no count or a negative one. A damaged or
// corrupted index opens the recovery dialog; the entries before the
// first damaged one are kept, and never more than 100.
int PlotGraReadTabLoc(const char *project);
// Rebuilds BASELOC's display lines from its entries.
void Plot_fillsavefilelistLOC();

// Redraws the page view (paper, grid, cells with their icons, logo and
// annotations) when it is shown and a page is current, through the view's
// drawing (shell_hooks.draw_page_view); nothing without a view.
void Plot_drawsettbigpage();
