// The pages of the current project and the page code's copy of the plot
// index (see page_base.h).
#include "page/page_base.h"

#include <cstdlib>

PageLayout pagebase[ARD_MAXPAGES];
int currentPageA = -1;

void Ard_reset_pages()
{
    for (PageLayout &p : pagebase) {
        p.id = 0;
        p.landscape = 0;
        p.second_page = 0;
        p.logo_shown = 0;
        p.logo_xfactor = -1.0f;
        for (PagePatchItem &item : p.item) {
            item.kind = 255;
            std::free(item.text);
            item.text = nullptr;
        }
        for (PageCell &c : p.cell) {
            c.flags = 0;
            c.x = c.y = c.width = c.height = 0.0f;
            std::free(c.plot);
            c.plot = nullptr;
        }
    }
}

// STAND-IN(page): copies the current project's plot index into the page
// code's working copy.
void Load_BASELOC() {}

// STAND-IN(page): empties the page-setting dialog's other-project index.
void init_page_data_base() {}
// STAND-IN(page): refreshes the page-setting dialog's paper size and plot
// list when it is shown.
void Plot_testpageproj() {}
// STAND-IN(page): refreshes the page-setting dialog after a project change.
void Plot_drawrefrselect2() {}
