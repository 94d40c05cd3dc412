// The pages of the current project (pagebase, currentPageA) and the page
// code's working copy of the current project's plot index.
#pragma once

#include "model/page_patch.h"

#include <cstdint>

inline constexpr int ARD_MAXPAGES = 50;      // pages of a project
inline constexpr int ARD_PAGE_CELLS = 36;    // cells of a page

// One cell of a page; height 0 means the cell is unused. The cell owns its
// linked plot name (malloc'd, relative to the base directory, or null).
struct PageCell {
    int16_t flags;           // 1 rotate, 2 fit
    float x, y, width, height;   // centimetres
    char *plot;
};

// One page of the current project. id 1: in use, 0: free.
struct PageLayout {
    int32_t id;
    PageCell cell[ARD_PAGE_CELLS];
    PagePatchItem item[ARD_PAGE_PATCHES];
    int32_t landscape;
    int32_t second_page;     // reserved: no operation uses it
    int32_t logo_shown;
    float logo_x, logo_y;    // centimetres
    float logo_xfactor, logo_yfactor;
};

extern PageLayout pagebase[ARD_MAXPAGES];
extern int currentPageA;     // index of the current page, -1 for none

// Empties every page: ids, landscape and logo words 0, logo x factor -1,
// items free (texts freed), cells unused (plot names freed).
void Ard_reset_pages();

// Empties the page-setting dialog's index of the other selectable project.
// Stand-in until the page-setting dialog is built: does nothing.
void init_page_data_base();
// Refreshes the page-setting dialog's paper size and plot list when it is
// shown. Stand-in until the page-setting dialog is built: does nothing.
void Plot_testpageproj();
// Refreshes the page-setting dialog after a project change. Stand-in until
// the page-setting dialog is built: does nothing.
void Plot_drawrefrselect2();

// Copies the current project's plot index into the page code's working copy
// and names it after the current window's project. Stand-in until the pages
// are built: copies nothing.
void Load_BASELOC();
