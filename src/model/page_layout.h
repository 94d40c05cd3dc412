// The pages of the current project (pagebase, currentPageA): the records
// that the page operations edit, the project's page files store, and page
// printing and the command language read.
#pragma once

#include "model/page_patch.h"

#include <cstdint>

inline constexpr int ARD_MAXPAGES = 50;      // pages of a project
inline constexpr int ARD_PAGE_CELLS = 36;    // cells of a page

// One cell of a page; a cell is in use while its width is not 0. The cell
// owns its linked plot name (malloc'd, relative to the base directory, or
// null).
struct PageCell {
    int16_t flags;           // 1 rotate, 2 fit
    float x, y, width, height;   // centimetres
    char *plot;
};

// One page of the current project. id not 0: in use, 0: free.
struct PageLayout {
    int32_t id;
    PageCell cell[ARD_PAGE_CELLS];
    PagePatchItem item[ARD_PAGE_PATCHES];
    int32_t landscape;
    int32_t second_page;     // reserved: no operation uses it
    int32_t logo_shown;
    float logo_x, logo_y;    // centimetres
    float logo_xfactor, logo_yfactor;   // x factor 0 or less: no logo values yet
};

extern PageLayout pagebase[ARD_MAXPAGES];
extern int currentPageA;     // index of the current page, -1 for none

// Empties every page: ids, landscape and logo words 0, logo x factor -1,
// items free (texts freed), cells unused (plot names freed).
void Ard_reset_pages();
