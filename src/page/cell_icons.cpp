// Icons of the cells of the current page.
#include "page/cell_icons.h"

#include "page/page_base.h"
#include "project/plot_icons.h"

#include <cstdlib>

// Keeps one icon for each cell of a page, loaded singly or all together; the array owns the
// pixels.
CellIconImage CellIcon[36];

void load_one_cellicon(int page, int cell)
{
    if (cell < 0 || cell >= ARD_PAGE_CELLS)
        return;
    CellIconImage &icon = CellIcon[cell];
    std::free(icon.pixels);
    // Cleared before the page is checked, so a bad page or a missing plot leaves no icon and no
    // freed pointer.
    icon = CellIconImage{};
    if (page < 0 || page >= ARD_MAXPAGES)
        return;
    const PageCell &c = pagebase[page].cell[cell];
    if (c.width > 0 && c.plot && PlotCheckGraset(c.plot))
        PlotGraReadIcon(c.plot, &icon.pixels, &icon.width, &icon.height);
}

void load_cellicon(int page)
{
    for (int cell = 0; cell < ARD_PAGE_CELLS; ++cell)
        load_one_cellicon(page, cell);
}
